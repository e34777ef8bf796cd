// The other-transactions hub, the stock transaction form, its lines page, picker and editor, driven by
// mouse and keyboard and grabbed at both window sizes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "app/backoffice/po_product_list_add.h"
#include "app/backoffice/produk_list.h"
#include "app/backoffice/produk_masuk_add.h"
#include "app/backoffice/produk_masuk_add_produk.h"
#include "app/backoffice/transaksi_lainnya.h"
#include "app/common/barcode_listener.h"
#include "app/common/camera_scanner.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/spinner_costume.h"
#include "app/router/set_action.h"
#include "app/sales/transaksi.h"
#include "support/backoffice_shop.h"
#include "support/choice_pick.h"
#include "support/form_page.h"
#include "support/pane_window.h"
#include "support/scripted_scanner.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// A retail shop's window with a page the screens are opened from.
struct BackofficeWindow : lumora::testing::FormPage {
  // The window opens the shop first and then fills its tables. The four products cost 1000 to
  // 4000, and the totals expected further down rest on these prices: a freshly picked line comes
  // out at four fifths of them, so products 1 to 4 give 800, 1600, 2400 and 3200. Changing a price
  // here changes those totals.
  explicit BackofficeWindow(QSize size = {1366, 768}) : FormPage(size) {
    lumora::testing::openShop(*ctx, "10002");
    for (int64_t id = 1; id <= 4; ++id)
      lumora::testing::insertRow(ctx->db(), "t_retail_produk",
                                 lumora::testing::produkRow(id, "Barang " + std::to_string(id), 1000 * id, 10));
    // Two suppliers share one name on purpose, so that a choice can be checked by its id alone.
    lumora::testing::insertRow(ctx->db(), "t_retail_suplier", {{"id", 31}, {"nama_suplier", "CV Sumber Rejeki"}});
    lumora::testing::insertRow(ctx->db(), "t_retail_suplier", {{"id", 32}, {"nama_suplier", "CV Sumber Rejeki"}});
  }
  QWidget* top() { return root->dialogs()->topCard(); }
  template <typename T>
  T* inTop(const QString& name) {
    // With no card open this gives null, as it does for a missing child, so a test can assert on
    // the result either way.
    return top() ? top()->findChild<T*>(name) : nullptr;
  }
  // A question must be the top card when this is called, since the button found is passed on
  // without a check. The same holds for the no answer.
  void yes() { QTest::mouseClick(inTop<QPushButton>("alertYes"), Qt::LeftButton); }
  void no() { QTest::mouseClick(inTop<QPushButton>("alertNo"), Qt::LeftButton); }
  // The stock-in list opened as the hub's row does, and its add button's form.
  ProdukMasukAdd* newForm(const Json& params) {
    // The route hangs on the exact spelling of the value under "add", which differs from the
    // route's own name; other values open the purchase list. The key must be present, because
    // reading a missing key of a const json object is undefined.
    QWidget* list = setAction(*ctx, QString::fromStdString(params["add"] == "inventroy" ? "inventori" : "produk_masuk"),
                              params, ActionData());
    Navigate(page, list);
    settle();
    // The cast is unchecked, so the route has to yield a Transaksi. An empty optional means that
    // no stored row is handed over, which gives a new form.
    static_cast<Transaksi*>(list)->onAddData(std::nullopt);
    settle();
    // Null tells the caller that no form came up, which is why the tests assert on the result
    // before using it.
    return top() ? top()->findChild<ProdukMasukAdd*>() : nullptr;
  }
  void click(QWidget* w) {
    // A failed assertion here leaves this helper, not the test that called it; the test goes on
    // with its next line.
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  void grab(const QString& name) {
    settle();
    EXPECT_TRUE(lumora::testing::saveGrab(root.get(), name));
  }
  // The header fields a user fills before the save.
  void fillHeader(const std::string& status) {
    // The values go straight into the slots the open form reads, without touching its widgets, so
    // a form must be open. Slot 3 needs both text and id, as the name alone fits two suppliers;
    // slot 4 is the payment and slot 6 the status.
    auto& fs = ctx->formSlots;
    fs.setEdit(2)->setText("Belanja Mingguan");
    fs.setSpinnertxt(3, "CV Sumber Rejeki");
    fs.setSpinnerId(3, "31");
    fs.setSpinnertxt(4, "TUNAI");
    fs.setSpinnertxt(6, status);
  }
  std::vector<std::string> lines(const std::string& kode) {
    // Reads what is stored, not what is drawn: one "name:amount:total" string per row, in the
    // order of the row ids. Bonuses and discounts are rows of their own, so a single line on
    // screen can give three strings here.
    std::vector<std::string> out;
    for (const auto& r : ctx->db().query("select nama_transaksi, jumlah, total from t_retail_transaksi_log where "
                                         "kode_transaksi = ? order by id_t_retail_transaksi_log",
                                         {kode}))
      out.push_back(r["nama_transaksi"].get<std::string>() + ":" + r["jumlah"].dump() + ":" + r["total"].dump());
    return out;
  }
};

TEST(TransaksiLainnyaScreen, ShowsTheTotalsAndReadsThemAgainOnReturn) {
  // Each pass builds its own window, so the rows inserted in the first do not add to the totals of
  // the second.
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    BackofficeWindow w(size);
    auto& db = w.ctx->db();
    // The three rows separate what counts from what does not: the incoming 1,250,000 and the
    // expired 999 show up in the totals, while the draft's 5 is left out.
    for (auto [status, st, total] : {std::tuple{"MASUK", "Tersimpan", 1250000}, std::tuple{"KELUAR", "Expired", 999},
                                     std::tuple{"KELUAR", "Draft", 5}})
      db::insertSqlite(db, "t_retail_transaksi_log", "status, status_transaksi, total", "?, ?, ?",
                       {std::string(status), std::string(st), int64_t{total}});
    // Lists of pairs that begin with a string become json objects, and the outer list, whose
    // elements are such objects, becomes an array. The rows appear in this order.
    const Json entries = {{{"label", "Pembelian Produk"}, {"isi", "Stok dari suplier"}, {"action", "produk_masuk"},
                           {"data", lumora::testing::pembelianProduk()}},
                          {{"label", "Barang Keluar"}, {"isi", "Produk rusak"}, {"action", "inventori"},
                           {"data", lumora::testing::barangKeluar()}}};
    auto* hub = new TransaksiLainnya(*w.ctx, entries);
    Navigate(w.page, hub);
    w.settle();
    // The hub writes amounts with a dot after "Rp" and commas between thousands, unlike the form's
    // "Rp3.200", so the two kinds of expected text can't be swapped.
    EXPECT_EQ(hub->pemasukan(), "Rp.1,250,000");
    EXPECT_EQ(hub->pengeluaran(), "Rp.999");
    ASSERT_EQ(hub->rows().size(), 2u);
    EXPECT_EQ(hub->rows()[0]->findChild<QLabel*>("rowLabel")->text(), "Pembelian Produk");
    EXPECT_EQ(hub->rows()[1]->findChild<QLabel*>("rowIsi")->text(), "Produk rusak");
    EXPECT_TRUE(lumora::testing::clippedLabels(hub).isEmpty()) << lumora::testing::clippedLabels(hub).join("; ").toStdString();
    w.grab(QString("backoffice_hub_%1.png").arg(size.width()));

    // By keyboard: the second row opens its list; saving there and coming back shows the new totals.
    hub->rows()[1]->setFocus();
    QTest::keyClick(hub->rows()[1], Qt::Key_Return);
    w.settle();
    ASSERT_TRUE(qobject_cast<Transaksi*>(w.root->navigator()->top()));
    // The row is written behind the hub's back, in place of a save made in the list, so the new
    // total can come only from reading the table again.
    db::insertSqlite(db, "t_retail_transaksi_log", "status, status_transaksi, total", "'KELUAR', 'Rusak', 1001");
    // Closing the list brings the hub back on top, and that return sets off the new read: 999 +
    // 1001 = 2,000, with the draft's 5 still left out.
    Finish(w.root->navigator()->top());
    w.settle();
    EXPECT_EQ(hub->pengeluaran(), "Rp.2,000");
  }
  // No entries: the band alone; a failed read: the error page in its place.
  BackofficeWindow w;
  // Dropping the table before the hub is made lets its first read of the totals fail.
  w.ctx->db().exec("DROP TABLE t_retail_transaksi_log");
  auto* hub = new TransaksiLainnya(*w.ctx, Json::array());
  Navigate(w.page, hub);
  w.settle();
  EXPECT_TRUE(hub->rows().empty());
  // An empty text, not a zero amount, so a failed read can't be taken for a shop without
  // transactions.
  EXPECT_EQ(hub->pemasukan(), "");
  EXPECT_TRUE(hub->findChild<QWidget*>("totalBandError"));
}

TEST(ProdukMasukAddScreen, ANewStockInChecksItsFieldsAndAsksBeforeLeaving) {
  BackofficeWindow w;
  ProdukMasukAdd* form = w.newForm(lumora::testing::pembelianProduk());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->findChild<QLabel*>("produkMasukTitle")->text(), "Tambah Pembelian Produk");
  EXPECT_EQ(form->tabBar()->tabText(0), "* Informasi");
  EXPECT_EQ(form->tabBar()->tabText(1), "* Data Pembelian Produk");
  EXPECT_EQ(form->kodeField()->text(), "PB-12240307090503");
  EXPECT_TRUE(form->kodeField()->isReadOnly());
  // A new form has no delete button at all: the accessor gives null, not a hidden button.
  EXPECT_FALSE(form->deleteButton());
  auto* status = form->findChild<SpinnerStandar*>("statusTransaksi");
  ASSERT_TRUE(status);
  // A new transaction offers four entries in the status list; the same form on a stored one offers
  // two, as the next test checks.
  EXPECT_EQ(status->comboBox()->count(), 4);
  EXPECT_TRUE(form->findChild<Spinner*>("pilihSuplier"));
  EXPECT_TRUE(form->findChild<SpinnerStandar*>("jenisPembayaran"));
  w.grab("backoffice_form_new.png");

  // The first refusal, and what was typed stays.
  w.ui.toasts.clear();
  QTest::keyClicks(form->namaField()->lineEdit(), "Belanja Mingguan");
  w.click(form->saveButton());
  // Payment and status are empty too, yet a single message comes: the save stops at the first
  // field that fails. The order is supplier, payment, status, and the steps below fill them one at
  // a time to reach the next refusal.
  EXPECT_EQ(w.ui.toasts, std::vector<std::string>{"Suplier Belum Di Pilih"});
  EXPECT_EQ(form->namaField()->text(), "Belanja Mingguan");
  auto* supplier = form->findChild<Spinner*>("pilihSuplier");
  ChoiceList* list = supplier->open();
  ASSERT_TRUE(list);
  // Both suppliers of one name are offered, told apart by their ids; the second is chosen.
  ASSERT_EQ(list->shownIndexes().size(), 2u);
  // Positions count from zero, so 1 is the second supplier, with id 32. The signal stands for the
  // user's tap on that entry.
  emit list->chosen(1);
  w.settle();
  EXPECT_EQ(w.ctx->formSlots.getSpinnerId(3), "32");
  w.click(form->saveButton());
  // The messages are not cleared between the saves, so from here on the newest one is compared and
  // not the whole list.
  EXPECT_EQ(w.ui.toasts.back(), "Jenis Pembayaran Belum Di Pilih");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "TUNAI");
  w.click(form->saveButton());
  EXPECT_EQ(w.ui.toasts.back(), "Status Transaksi Belum Di Pilih");

  // The lines tab: two products picked.
  form->tabBar()->setCurrentIndex(1);
  w.settle();
  auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
  ASSERT_TRUE(page);
  // Slot 16 holds the ids of the picked products, joined by "_!_". Filling it before the picker
  // opens makes products 1 and 3 count as chosen without ticking them.
  w.ctx->formSlots.setSpinnertxt(16, "1_!_3");
  QWidget* sheet = page->addProduct();
  ASSERT_TRUE(sheet);
  w.grab("backoffice_picker.png");
  w.click(sheet->findChild<QAbstractButton*>("simpanPilihan"));
  EXPECT_EQ(page->entries().size(), 2u);
  ASSERT_TRUE(page->totalLabel());
  // Amount 1 of each product: 800 + 2400 = 3200.
  EXPECT_EQ(page->totalLabel()->text(), "Total Pembelian Produk= Rp3.200");

  // Escape asks; "Tidak" keeps the form, "Ya" deletes its lines and closes it.
  const std::string kode = form->kodeField()->text().toStdString();
  QTest::keyClick(form->namaField()->lineEdit(), Qt::Key_Escape);
  w.settle();
  EXPECT_TRUE(w.inTop<QLabel>("alertText")->text().startsWith("Yakin Untuk Keluar Dari Halaman Ini ?"));
  w.no();
  // The picked lines are in the database although the form was not saved. That is why leaving has
  // to ask, and why a "Ya" must delete them or they would stay behind without a transaction.
  EXPECT_EQ(w.lines(kode).size(), 2u);
  w.click(form->backButton());
  w.yes();
  EXPECT_TRUE(w.lines(kode).empty());
  // Zero means that the question and the form under it are both gone.
  EXPECT_EQ(w.root->dialogs()->openCount(), 0);
}

TEST(ProdukMasukAddScreen, TheLineEditorByKeyboardAndTheSave) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    BackofficeWindow w(size);
    ProdukMasukAdd* form = w.newForm(lumora::testing::pembelianProduk());
    ASSERT_TRUE(form);
    const std::string kode = form->kodeField()->text().toStdString();
    form->tabBar()->setCurrentIndex(1);
    auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
    // The picker opened from the add button, two products ticked in its list.
    w.click(page->addButton());
    auto* picker = w.top()->findChild<produk::PoProductListAdd*>();
    ASSERT_TRUE(picker);
    // The summary's object name carries its state: this one while nothing is picked,
    // "produkDipilih" once the list has been confirmed.
    EXPECT_EQ(picker->summary()->objectName(), "produkBelumDipilih");
    w.grab(QString("backoffice_picker_sheet_%1.png").arg(size.width()));
    SpinnerCostumeDialog* list = picker->picker()->open();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->shownCount(), 4);
    // These are positions in the list, not ids: 1 and 3 are the products with ids 2 and 4, as slot
    // 16 shows after the confirmation.
    list->toggleShown(1);
    list->toggleShown(3);
    w.grab(QString("backoffice_picker_list_%1.png").arg(size.width()));
    w.click(list->okButton());
    EXPECT_EQ(w.ctx->formSlots.getSpinnertxt(16), "2_!_4");
    EXPECT_EQ(picker->summary()->objectName(), "produkDipilih");
    w.grab(QString("backoffice_picker_summary_%1.png").arg(size.width()));
    w.click(w.top()->findChild<QAbstractButton*>("simpanPilihan"));
    ASSERT_EQ(page->entries().size(), 2u);

    // Enter on a line opens its editor; the fields are typed in and the check saves.
    page->entries()[0]->setFocus();
    QTest::keyClick(page->entries()[0], Qt::Key_Return);
    w.settle();
    auto* editor = w.top()->findChild<produk::PoEditProduct*>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->field(17)->isReadOnly());
    EXPECT_EQ(editor->field(19)->label(), "Harga Beli");
    EXPECT_TRUE(w.top()->findChild<QAbstractButton*>("hapusLine"));
    auto type = [&](int slot, const char* text) {
      QLineEdit* e = editor->field(slot)->lineEdit();
      // Selecting the old text makes the typed one replace it. Without this, a 0 typed behind an
      // amount of 1 would read 10 and the refusal below would not come.
      e->selectAll();
      QTest::keyClicks(e, text);
    };
    type(18, "0");
    w.ui.toasts.clear();
    w.click(w.top()->findChild<QAbstractButton*>("simpanLine"));
    // The refusal leaves the editor open, so the typing goes on in the same fields.
    EXPECT_EQ(w.ui.toasts, std::vector<std::string>{"Jumlah Tidak Boleh Kosong Atau Angka 0"});
    // Amount 3 at a price of 1000 gives the line's 3000; the bonus of 1 and the discount of 500
    // become rows of their own with totals 0 and -500. The 2500 in slot 20 enters none of these
    // totals.
    type(18, "3");
    type(19, "1000");
    type(20, "2500");
    type(21, "1");
    type(22, "500");
    w.grab(QString("backoffice_editor_%1.png").arg(size.width()));
    w.click(w.top()->findChild<QAbstractButton*>("simpanLine"));
    EXPECT_EQ(w.lines(kode), (std::vector<std::string>{"Barang 2:3:3000", "Barang 4:1:3200", "Bonus Barang 2:1:0",
                                                       "Potongan Barang 2:1:-500"}));
    // Four stored rows make two entries, because a bonus and a discount are drawn inside the entry
    // of their product.
    ASSERT_EQ(page->entries().size(), 2u);
    // 3000 + 3200 - 500 = 5700; the bonus adds nothing.
    EXPECT_EQ(page->totalLabel()->text(), "Total Pembelian Produk= Rp5.700");
    EXPECT_EQ(page->entries()[0]->findChild<QLabel*>("rowBonus")->text(), "Bonus 1");
    EXPECT_EQ(page->entries()[0]->findChild<QLabel*>("rowPotongan")->text(), "Potongan Rp500");
    // A search by the header shows the line alone and its total.
    QTest::keyClicks(page->header()->searchField(), "Barang 2");
    w.settle();
    EXPECT_EQ(page->entries().size(), 1u);
    // The total follows the search and keeps the discount of the line found: 3000 - 500 = 2500.
    EXPECT_EQ(page->totalLabel()->text(), "Total Pembelian Produk= Rp2.500");
    w.grab(QString("backoffice_lines_%1.png").arg(size.width()));
    w.click(page->header()->clearButton());
    EXPECT_EQ(page->entries().size(), 2u);

    // Saved as "Tersimpan": the form closes, the list shows the new transaction.
    form->tabBar()->setCurrentIndex(0);
    w.fillHeader("Tersimpan");
    w.click(form->saveButton());
    // The save asks first, and nothing is stored as "Tersimpan" until the question is answered.
    w.yes();
    EXPECT_EQ(w.ui.toasts.back(), "Data Berhasil Tersimpan");
    EXPECT_EQ(w.root->dialogs()->openCount(), 0);
    auto* list2 = qobject_cast<Transaksi*>(w.root->navigator()->top());
    ASSERT_TRUE(list2);
    w.settle();
    ASSERT_EQ(list2->tiles().size(), 1u);
    EXPECT_EQ(list2->tiles()[0]->judul().toStdString(), kode);

    // Opened again from the list: stored, so the lines are read-only and the delete offered.
    w.click(list2->tiles()[0]);
    auto* stored = w.top()->findChild<ProdukMasukAdd*>();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->deleteButton());
    EXPECT_EQ(stored->findChild<SpinnerStandar*>("statusTransaksi")->comboBox()->count(), 2);
    stored->tabBar()->setCurrentIndex(1);
    auto* storedPage = qobject_cast<ProdukMasukAddProduk*>(stored->page(1));
    // On a stored transaction both buttons are missing, not merely disabled, so the accessors give
    // null.
    EXPECT_FALSE(storedPage->addButton());
    EXPECT_FALSE(storedPage->header()->deleteAllButton());
    w.grab(QString("backoffice_form_stored_%1.png").arg(size.width()));
    w.click(stored->backButton());
    // No question here, unlike on a new form, whose lines would be lost by leaving.
    EXPECT_EQ(w.root->dialogs()->openCount(), 0) << "a stored form closes at once";
  }
}

TEST(ProdukMasukAddScreen, AStockOutHasNoSupplierPaymentBonusOrPrice) {
  BackofficeWindow w(QSize(1024, 600));
  ProdukMasukAdd* form = w.newForm(lumora::testing::barangKeluar());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->findChild<QLabel*>("produkMasukTitle")->text(), "Tambah Barang Keluar");
  EXPECT_FALSE(form->findChild<Spinner*>("pilihSuplier"));
  EXPECT_FALSE(form->findChild<SpinnerStandar*>("jenisPembayaran"));
  EXPECT_EQ(form->kodeField()->text().left(3), "BK-");
  w.grab("backoffice_form_stockout_1024.png");
  form->tabBar()->setCurrentIndex(1);
  auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
  // A single id stands in the slot without a separator.
  w.ctx->formSlots.setSpinnertxt(16, "2");
  ASSERT_TRUE(page->addProduct());
  w.click(w.top()->findChild<QAbstractButton*>("simpanPilihan"));
  ASSERT_EQ(page->entries().size(), 1u);
  w.click(page->entries()[0]);
  auto* editor = w.top()->findChild<produk::PoEditProduct*>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->field(19)->label(), "Harga");
  EXPECT_TRUE(editor->field(19)->isReadOnly());
  // The field accessor gives null for a slot the editor did not build; on a stock-out that goes
  // for the bonus and the discount.
  EXPECT_FALSE(editor->field(21));
  EXPECT_FALSE(editor->field(22));
  w.grab("backoffice_editor_stockout_1024.png");
  // Escape closes the editor; the delete of a draft line needs no question.
  QTest::keyClick(editor->field(18)->lineEdit(), Qt::Key_Escape);
  w.settle();
  // Escape closes one card, so the form is now the top card and can be searched for the editor.
  EXPECT_FALSE(w.top()->findChild<produk::PoEditProduct*>());
  w.click(page->entries()[0]);
  w.click(w.top()->findChild<QAbstractButton*>("hapusLine"));
  EXPECT_TRUE(page->entries().empty());
  EXPECT_TRUE(page->findChild<QLabel*>("linesEmpty"));
}

// However many lines a stock-in holds and wherever the list is scrolled, the add button stands under
// them: no line's amount lies beneath it, at either window size.
TEST(ProdukMasukAddScreen, TheAddButtonCoversNoLinesAmount) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    BackofficeWindow w(size);
    // Ten more products make fourteen with the window's own four, enough to have the list
    // scrolled. The high price gives long amounts, which reach furthest across a row.
    for (int64_t id = 5; id <= 14; ++id)
      lumora::testing::insertRow(w.ctx->db(), "t_retail_produk",
                                 lumora::testing::produkRow(id, "Minyak Goreng Kemasan " + std::to_string(id),
                                                            118500000, 10));
    ProdukMasukAdd* form = w.newForm(lumora::testing::pembelianProduk());
    ASSERT_TRUE(form);
    form->tabBar()->setCurrentIndex(1);
    w.settle();
    auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
    ASSERT_TRUE(page);
    w.click(page->addButton());
    auto* picker = w.top()->findChild<produk::PoProductListAdd*>();
    ASSERT_TRUE(picker);
    SpinnerCostumeDialog* list = picker->picker()->open();
    ASSERT_TRUE(list);
    // The ticks cover whatever the list shows, and the count of 14 entries below proves that none
    // was missed.
    for (int i = 0; i < list->shownCount(); ++i) list->toggleShown(i);
    w.click(list->okButton());
    w.click(w.top()->findChild<QAbstractButton*>("simpanPilihan"));
    ASSERT_EQ(page->entries().size(), 14u);
    w.grab(QString("backoffice_lines_add_button_%1.png").arg(size.width()));
    QList<QLabel*> amounts;
    for (QWidget* entry : page->entries())
      for (const char* name : {"rowJumlah", "rowPotongan"})
        if (auto* l = entry->findChild<QLabel*>(name)) amounts << l;
    // Both label names are looked for, but no line has a discount, so fourteen labels are found
    // and not twenty-eight. The count matters: with an empty list the check for covered labels
    // would pass without testing anything.
    ASSERT_EQ(amounts.size(), 14);
    auto* bar = page->findChild<QScrollArea*>("produkLines")->verticalScrollBar();
    // Top, middle and end of the scroll range, since a button floating over the list could cover a
    // different line at each place.
    for (int at : {bar->minimum(), bar->maximum() / 2, bar->maximum()}) {
      bar->setValue(at);
      w.settle();
      EXPECT_TRUE(lumora::testing::coversNone(page->addButton(), amounts)) << "scrolled to " << at;
    }
  }
}

// A new stock-in's lines tab in an active window, with a scanner whose keys come a millisecond apart.
struct ScanWindow : BackofficeWindow {
  ProdukMasukAdd* form = nullptr;
  ProdukMasukAddProduk* page = nullptr;
  std::string kode;
  // The time the scanner listener sees, in milliseconds. It moves only when a test or the typing
  // helper adds to it, so slow test runs can't break a code apart.
  qint64 now = 0;

  explicit ScanWindow(QSize size = {1366, 768}, const Json& params = lumora::testing::pembelianProduk())
      : BackofficeWindow(size) {
    // Keys are sent to the window and reach whatever holds the focus in it, which needs the window
    // to be active.
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
    form = newForm(params);
    // A constructor can't use the fatal assertions, so a form that did not open leaves the
    // pointers null for the tests to check.
    if (!form) return;
    kode = form->kodeField()->text().toStdString();
    form->tabBar()->setCurrentIndex(1);
    settle();
    page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
    // The clock captures this object, so a ScanWindow must stay where it was built. A page without
    // a listener is left as it is.
    if (page && page->wedge()) page->wedge()->setClock([this] { return now; });
  }
  QWindow* window() { return root->windowHandle(); }
  void type(const QString& text, qint64 gap = 1) {
    for (QChar c : text) {
      // The gap is added before the key, the first one included, so it also separates this text
      // from the one typed before.
      now += gap;
      QTest::keyClick(window(), c.toLatin1());
    }
  }
  void scan(const QString& code, Qt::Key enter = Qt::Key_Return) {
    type(code);
    // The keypad's Enter carries the keypad modifier, as a real one does, so both kinds of Enter
    // are covered. No time passes between the last character and Enter.
    QTest::keyClick(window(), enter, enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    settle();
  }
  // Hides the base method of the same name and binds it to this form's code.
  std::vector<std::string> lines() { return BackofficeWindow::lines(kode); }
};

TEST(StockLinesScan, TheWedgeAddsOrRaisesALineWhateverHasTheFocusOnThePage) {
  ScanWindow w;
  ASSERT_TRUE(w.page && w.page->wedge());
  // The search field has the focus: its keys count, and the code does not stay there as a search.
  ASSERT_EQ(QApplication::focusWidget(), w.page->header()->searchField());
  w.scan("PRD2");
  w.scan("PRD2", Qt::Key_Enter);
  // One row with amount 2, not two rows: the second scan raised the line, 2 x 1600 = 3200.
  EXPECT_EQ(w.lines(), std::vector<std::string>{"Barang 2:2:3200"});
  EXPECT_EQ(w.page->header()->searchField()->text(), "");
  EXPECT_EQ(w.ctx->formSlots.EditTextku(11), "");
  ASSERT_EQ(w.page->entries().size(), 1u);
  EXPECT_EQ(w.page->totalLabel()->text(), "Total Pembelian Produk= Rp3.200");

  // The cases share one window and run in order, so their expected lines build on each other: the
  // first adds Barang 3, the middle ones must leave it alone and the last raises it to 2. They
  // can't be reordered or run singly.
  struct Case {
    const char* name;
    std::function<void()> keys;
    std::vector<std::string> lines;
    std::vector<std::string> toasts;
  } cases[] = {
      {"a pause over 200 ms starts again",
       [&] {
         w.type("99");
         // Together with the gap before the next key this makes a pause of 401 ms, so the "99" is
         // dropped and PRD3 is looked up alone.
         w.now += 201;
         w.type("PRD3", 200);  // exactly 200 ms still joins
         QTest::keyClick(w.window(), Qt::Key_Return);
       },
       {"Barang 2:2:3200", "Barang 3:1:2400"}, {}},
      {"keys slower than a scanner never make a code",
       [&] {
         // At 250 ms apart, each key starts the code again, so at Enter just the last one is left.
         // The message therefore names "4", although a product with the code PRD4 exists.
         w.type("PRD4", 250);
         QTest::keyClick(w.window(), Qt::Key_Return);
       },
       {"Barang 2:2:3200", "Barang 3:1:2400"}, {"Produk Barcode 4 Tidak Di Temukan"}},
      {"Enter alone", [&] { QTest::keyClick(w.window(), Qt::Key_Return); }, {"Barang 2:2:3200", "Barang 3:1:2400"}, {}},
      {"an unknown code", [&] { w.scan("XYZ-404"); }, {"Barang 2:2:3200", "Barang 3:1:2400"},
       {"Produk Barcode XYZ-404 Tidak Di Temukan"}},
      // The Enter that ends a code is the scan's: the focused line does not open its editor.
      {"a line has the focus", [&] {
         // The scan leaves a focused line's editor shut and raises Barang 3 to 2 x 2400 = 4800;
         // the count of open cards after the case would be 2 if the editor had come up.
         w.page->entries().at(0)->setFocus();
         w.scan("PRD3");
       },
       {"Barang 2:2:3200", "Barang 3:2:4800"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.ui.toasts.clear();
    // Text left in the search field would filter the lines for the next case, so it is cleared and
    // the focus put back where a fresh page has it.
    w.click(w.page->header()->clearButton());
    w.page->header()->searchField()->setFocus();
    c.keys();
    w.settle();
    EXPECT_EQ(w.lines(), c.lines);
    EXPECT_EQ(w.ui.toasts, c.toasts);
    EXPECT_EQ(w.root->dialogs()->openCount(), 1) << "the form alone";
  }
}

TEST(StockLinesScan, NoScanInASheetBehindTheOtherTabOrInAStoredTransaction) {
  ScanWindow w;
  ASSERT_TRUE(w.page && w.page->wedge());
  w.scan("PRD1");
  ASSERT_EQ(w.lines(), std::vector<std::string>{"Barang 1:1:800"});
  // Keys typed into the editor over the page are the editor's.
  w.click(w.page->entries().at(0));
  auto* editor = w.top()->findChild<produk::PoEditProduct*>();
  ASSERT_TRUE(editor);
  editor->field(18)->lineEdit()->setFocus();
  w.type("PRD1");
  // Nothing is pending even before Enter, so the listener did not see the keys at all, rather than
  // seeing them and dropping the code later.
  EXPECT_EQ(w.page->wedge()->pending(), "");
  QTest::keyClick(editor->field(18)->lineEdit(), Qt::Key_Escape);
  w.settle();
  EXPECT_EQ(w.lines(), std::vector<std::string>{"Barang 1:1:800"});
  // Behind the form's first tab the page is not on screen.
  w.form->tabBar()->setCurrentIndex(0);
  w.settle();
  // The listener belongs to the page, which still exists behind the first tab; the scan must have
  // no effect merely because the page is not shown.
  w.scan("PRD1");
  EXPECT_EQ(w.lines(), std::vector<std::string>{"Barang 1:1:800"});

  // A stored purchase: no camera scan, no listener; its keys change nothing.
  w.form->tabBar()->setCurrentIndex(1);
  w.fillHeader("Tersimpan");
  w.click(w.form->saveButton());
  w.yes();
  auto* list = qobject_cast<Transaksi*>(w.root->navigator()->top());
  ASSERT_TRUE(list);
  w.settle();
  w.click(list->tiles().at(0));
  // From here on the window's form and page members belong to the closed form, so the test works
  // through the stored one. The code stays the same, so the lines are still read by it.
  auto* stored = w.top()->findChild<ProdukMasukAdd*>();
  ASSERT_TRUE(stored);
  stored->tabBar()->setCurrentIndex(1);
  w.settle();
  auto* storedPage = qobject_cast<ProdukMasukAddProduk*>(stored->page(1));
  EXPECT_FALSE(storedPage->wedge());
  EXPECT_FALSE(storedPage->header()->scanButton());
  w.scan("PRD1");
  w.scan("PRD2");
  // Both a product that is on the transaction and one that is not are scanned: neither is the
  // first raised nor the second added.
  EXPECT_EQ(w.lines(), std::vector<std::string>{"Barang 1:1:800"});
}

TEST(StockLinesScan, TheCameraOpensTheEditorOnItsLine) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    ScanWindow w(size);
    ASSERT_TRUE(w.page);
    // The scripted codes are used up in order, one per press of the scan button: the known product
    // first, the unknown code second.
    auto scanner = std::make_shared<lumora::testing::ScriptedScanner>(std::deque<std::string>{"PRD2", "XYZ-404"});
    w.ctx->setBarcodeScanner(scanner);
    QAbstractButton* scan = w.page->header()->scanButton();
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->toolTip(), "Scan Produk");
    w.grab(QString("backoffice_scan_lines_%1.png").arg(size.width()));
    // By keyboard: the button takes the focus by Tab and Space presses it.
    EXPECT_TRUE(scan->focusPolicy() & Qt::TabFocus);
    scan->setFocus();
    QTest::keyClick(scan, Qt::Key_Space);
    w.settle();
    // The top card is checked for null first, so a missing card fails the assertion below instead
    // of crashing the test.
    auto* editor = w.top() ? w.top()->findChild<produk::PoEditProduct*>() : nullptr;
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->field(17)->lineEdit()->text(), "Barang 2");
    w.grab(QString("backoffice_scan_editor_%1.png").arg(size.width()));
    QTest::keyClick(editor->field(18)->lineEdit(), Qt::Key_Escape);
    w.settle();
    // The line was written before its editor opened, with amount 1 at 1600, so leaving the editor
    // by Escape does not take it away again.
    EXPECT_EQ(w.lines(), std::vector<std::string>{"Barang 2:1:1600"});
    ASSERT_EQ(w.page->entries().size(), 1u);
    // An unknown code: the camera's message, no editor, nothing added.
    w.click(scan);
    // The camera's message leaves out the code, while the keyboard scanner's names it.
    EXPECT_EQ(w.ui.toasts.back(), "Produk Tidak Di Temukan");
    EXPECT_FALSE(w.top()->findChild<produk::PoEditProduct*>());
    EXPECT_EQ(w.lines(), std::vector<std::string>{"Barang 2:1:1600"});
  }
}

TEST(StockLinesScan, WithoutACameraTheScanPageClosesQuietly) {
  ScanWindow w(QSize(1024, 600));
  ASSERT_TRUE(w.page);
  // One line is scanned beforehand, so that the check at the end can show it unchanged.
  w.scan("PRD1");
  // The host widget is asked for through a function that refers to this window, so the window has
  // to outlive the scanner's use.
  w.ctx->setBarcodeScanner(std::make_shared<QtBarcodeScanner>([&w]() -> QWidget* { return w.root.get(); }));
  w.ui.toasts.clear();
  // The scanning page opens over the form; Escape closes it without a code.
  QTimer::singleShot(0, [&w] {
    // This is queued before the click because the line after the click already expects the scan
    // page to be gone. The assertion leaves just this function, so without a page no Escape is
    // sent.
    auto* page = w.root->findChild<CameraScanPage*>();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->hasCamera());
    EXPECT_TRUE(lumora::testing::saveGrab(w.root.get(), "backoffice_scan_nocamera_1024.png"));
    QTest::keyClick(page, Qt::Key_Escape);
  });
  w.click(w.page->header()->scanButton());
  EXPECT_FALSE(w.top()->findChild<produk::PoEditProduct*>());
  // Closing without a code is no failed lookup: no message comes, unlike for an unknown code.
  EXPECT_TRUE(w.ui.toasts.empty());
  EXPECT_EQ(w.lines(), std::vector<std::string>{"Barang 1:1:800"});
  EXPECT_TRUE(w.top()->findChild<ProdukMasukAdd*>()) << "the form stays open";
}

}  // namespace
}  // namespace lumora::app
