// The stock form opened on a sale to return or a credit sale, and on a material purchase: the lines pages,
// the return editor, the instalment schedule and its editor, the material picker and editor, by mouse and
// keyboard, grabbed at both window sizes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "app/backoffice/kredit_pembayaran.h"
#include "app/backoffice/po_product_list_add.h"
#include "app/backoffice/produk_list.h"
#include "app/backoffice/produk_masuk_add.h"
#include "app/backoffice/produk_masuk_add_produk.h"
#include "app/backoffice/produk_masuk_add_return.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/spinner_costume.h"
#include "app/router/set_action.h"
#include "support/form_page.h"
#include "support/sale_rows.h"
#include "support/scripted_scanner.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// Builds the settings the form is opened with for a sale of transaction type 7. Label, target
// screen and status menu vary per test. The label comes back in the texts the tests expect, so
// "Return Penjualan" gives "Total Return Penjualan= Rp...".
Json params(const char* label, const char* add, Json menu) {
  return {{"label", label}, {"kode", "PJ-"}, {"add", add}, {"id_jenis_pembayaran", 7}, {"status", "MASUK"},
          {"tabel", "t_minimarket_produk"}, {"menu", menu}, {"where", "id_jenis_transaksi=7"}};
}

// A window with an open shop and the product, menu dish and salesperson that the sale lines refer
// to by id: product 1, menu 4, sales 3. Lines added with other ids need their own rows first.
struct SaleWindow : lumora::testing::FormPage {
  explicit SaleWindow(QSize size = {1366, 768}, const std::string& kode = "10003") : FormPage(size) {
    lumora::testing::openShop(*ctx, kode);
    // word has to be filled before the first insert, because insert() builds its table names from
    // it.
    word = ctx->pos.tabel_kode;
    insert("_produk", lumora::testing::produkRow(1, "Kopi Susu Gula Aren 250 ml", 12000, 10));
    insert("_menu", {{"id", 4}, {"nama", "Nasi Goreng Spesial"}, {"gambar", "menu/4.png"}, {"harga_jual", 25000}});
    insert("_sales", {{"id", 3}, {"nama_sales", "Bima Prakoso"}});
  }
  std::string word;
  // Joins the shop's word and the suffix into a table name. With the default shop "_produk"
  // becomes t_resto_produk, which is why the tests query t_resto_ tables directly.
  void insert(const std::string& suffix, const Json& row) {
    lumora::testing::insertRow(ctx->db(), "t_" + word + suffix, row);
  }
  // Stores one row of the sale. Rows that share an id are shown as one entry, so a product, its
  // discount and its bonus are three calls with the same id.
  void line(int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, Json extra, const std::string& status) {
    Json l = lumora::testing::saleLine(id, nama, jumlah, harga, status, extra);
    // Set after the extra fields are merged, so the row stays tied to the PJ-1 header whatever
    // extra contains.
    l["kode_transaksi"] = "PJ-1";
    insert("_transaksi_log", l);
  }
  // Stores the sale's header and also returns it, so a test can pass the very same row to open().
  // A tenor of 0 means no instalments and zeroes total_kredit; any other tenor sets 20000 a month.
  Json header(const std::string& status, int64_t tenor, int64_t total) {
    Json h = {{"id", 500}, {"kode_transaksi", "PJ-1"}, {"nama_transaksi", "Meja 3"}, {"id_jenis_transaksi", 7},
              {"total", total}, {"status", "MASUK"}, {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", status},
              {"tgl", "2024-03-01"}, {"tenor_kredit", tenor}, {"total_kredit", tenor ? 20000 : 0}};
    insert("_transaksi", h);
    return h;
  }
  // Opens the screen named by the "add" setting. With a row the form shows that stored sale, with
  // nullopt it starts empty. The cast yields null if another kind of screen came up, so callers
  // assert the result before using it.
  ProdukMasukAdd* open(const Json& p, const std::optional<Json>& row) {
    QWidget* w = setAction(*ctx, QString::fromStdString(p["add"].get<std::string>()), p,
                           row ? ActionData(*row) : ActionData());
    Navigate(page, w);
    settle();
    return qobject_cast<ProdukMasukAdd*>(w);
  }
  QWidget* top() { return root->dialogs()->topCard(); }
  // Looks only inside the topmost dialog card and gives null when there is none. The tests use
  // that null to tell that an editor has closed, and a card lying above the editor hides it from
  // this lookup too.
  template <typename T>
  T* inTop(const QString& name) {
    return top() ? top()->findChild<T*>(name) : nullptr;
  }
  // Clicks the middle of a widget and lets the window settle, so the next line can read the
  // result. A null widget records a failure and returns from this helper only; the calling test
  // carries on.
  void click(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  void grab(const QString& name) {
    settle();
    EXPECT_TRUE(lumora::testing::saveGrab(root.get(), name));
  }
  // The width goes into the picture names, so the grabs at 1366 and 1024 do not overwrite each
  // other.
  std::string sizeName() const { return std::to_string(root->width()); }
};

TEST(ReturnScreen, ListsTheSaleAndMarksALine) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    // A new window for each size: the test changes stored rows, and the second pass must start
    // from the unchanged sale.
    SaleWindow w(size);
    const Json h = w.header("Tersimpan", 0, 79500);
    // Six rows become four entries: the three with id 10 fold into one, and 20, 30 and 40 stand
    // alone. Quantity times price over the rows gives 74500 while the header says 79500, so the
    // total expected below can only be the header's.
    w.line(10, "Potongan Kopi Susu Gula Aren 250 ml", 1, -2000, {{"id_produk", 1}}, "Tersimpan");
    w.line(10, "Kopi Susu Gula Aren 250 ml", 2, 12000, {{"id_produk", 1}, {"id_sales", 3}, {"persen_komisi", 2}}, "Tersimpan");
    w.line(10, "Bonus Kopi Susu Gula Aren 250 ml", 1, 0, {{"id_produk", 1}}, "Tersimpan");
    w.line(20, "Nasi Goreng Spesial", 2, 25000, {{"id_menu", 4}}, "Tersimpan");
    // The whole-sale discount and the tax carry negative product ids that match no product
    // inserted here, yet each must still show as an entry of its own.
    w.line(30, "Potongan Harga Keseluruhan", 1, -5000, {{"id_produk", -1}}, "Tersimpan");
    w.line(40, "PPN 11% - PJ-1", 1, 7500, {{"id_produk", -10}}, "Tersimpan");
    ProdukMasukAdd* form = w.open(params("Return Penjualan", "return", {"Tersimpan", "Return"}), h);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->deleteButton()) << "a sale is not deleted from here";
    form->tabBar()->setCurrentIndex(1);
    auto* page = qobject_cast<ProdukMasukAddReturn*>(form->page(1));
    ASSERT_TRUE(page);
    w.settle();
    ASSERT_EQ(page->entries().size(), 4u);
    ASSERT_TRUE(page->totalLabel());
    EXPECT_EQ(page->totalLabel()->text(), "Total Return Penjualan= Rp79.500");
    EXPECT_FALSE(page->header()->deleteAllButton()) << "a stored sale keeps its lines";
    EXPECT_TRUE(page->entries()[0]->findChild<QLabel*>("rowBonus"));
    // Put together from the product row's id_sales 3, looked up in the sales table, and its
    // persen_komisi 2.
    EXPECT_EQ(page->entries()[0]->findChild<QLabel*>("rowSales")->text(), "Sales Bima Prakoso / 2 %");
    EXPECT_EQ(page->entries()[2]->findChild<QLabel*>("rowNama")->text(), "Potongan Harga Keseluruhan");
    w.grab(QString::fromStdString("return_lines_" + w.sizeName() + ".png"));

    // The search narrows the lines; the total stays the header's.
    QTest::keyClicks(page->header()->searchField(), "Nasi");
    w.settle();
    ASSERT_EQ(page->entries().size(), 1u);
    EXPECT_EQ(page->totalLabel()->text(), "Total Return Penjualan= Rp79.500");
    // The filter has to go before the next step, since entries()[0] must again be the Kopi Susu
    // line and not the single match for "Nasi".
    w.click(page->header()->clearButton());
    ASSERT_EQ(page->entries().size(), 4u);

    // The first line returned: its three rows, by keyboard in the editor.
    w.click(page->entries()[0]);
    ASSERT_TRUE(w.inTop<QWidget>("EditProductReturn"));
    // Slot 20 holds quantity times price, 2 x 12000; the 2000 discount stored beside it is not
    // taken off here.
    EXPECT_EQ(w.ctx->formSlots.EditTextku(20), "24000");
    auto* status = w.inTop<Spinner>("statusReturn");
    ASSERT_TRUE(status);
    w.grab(QString::fromStdString("return_editor_" + w.sizeName() + ".png"));
    ChoiceList* choices = status->open();
    ASSERT_TRUE(choices);
    // The choice is made by sending the list's own signal instead of clicking in it. Indexes count
    // from zero, so 1 is the second status of the menu.
    emit choices->chosen(1);  // "Return"
    w.settle();
    EXPECT_EQ(w.ctx->formSlots.getSpinnertxt("21"), "Return");
    w.click(w.inTop<QAbstractButton>("simpanReturn"));
    EXPECT_FALSE(w.inTop<QWidget>("EditProductReturn"));
    // The discount, the product and the bonus share id 10, so one save in the editor must move the
    // three rows to the new status together.
    for (const auto& r : w.ctx->db().query("select status_transaksi from t_resto_transaksi_log where id_transaksi = 10"))
      EXPECT_EQ(r["status_transaksi"], "Return");
    EXPECT_EQ(page->entries()[0]->findChild<QLabel*>("rowStatus")->text(), "Data Produk Return");
    // Escape closes an editor without saving.
    w.click(page->entries()[1]);
    ASSERT_TRUE(w.inTop<QWidget>("EditProductReturn"));
    QTest::keyClick(w.top(), Qt::Key_Escape);
    w.settle();
    EXPECT_FALSE(w.inTop<QWidget>("EditProductReturn"));
  }
}

TEST(ReturnScreen, AHeldSaleTakesAProductByCamera) {
  SaleWindow w({1024, 600});
  w.insert("_produk", lumora::testing::produkRow(2, "Teh Melati 350 ml", 6000, 10));
  const Json h = w.header("Draft", 0, 24000);
  w.line(10, "Kopi Susu Gula Aren 250 ml", 2, 12000, {{"id_produk", 1}}, "Draft");
  Json p = params("Return Penjualan", "return", {"Tersimpan", "Return"});
  // These two settings name the product columns that a scanned line takes its name and price from;
  // slots 17 and 19 show the outcome below.
  p["fild_nama_transaksi"] = "nama";
  p["fild_total"] = "harga_jual";
  ProdukMasukAdd* form = w.open(p, h);
  ASSERT_TRUE(form);
  form->tabBar()->setCurrentIndex(1);
  auto* page = qobject_cast<ProdukMasukAddReturn*>(form->page(1));
  ASSERT_TRUE(page);
  w.settle();
  ASSERT_EQ(page->entries().size(), 1u);
  QAbstractButton* scan = page->header()->scanButton();
  ASSERT_TRUE(scan) << "a held sale offers the camera";
  EXPECT_EQ(scan->toolTip(), "Scan Produk");
  // The scanner hands out one code per scan: the first click gets PRD2, which finds product 2, and
  // the second gets XYZ-404, which finds nothing.
  w.ctx->setBarcodeScanner(std::make_shared<lumora::testing::ScriptedScanner>(std::deque<std::string>{"PRD2", "XYZ-404"}));
  w.click(scan);
  ASSERT_TRUE(w.inTop<QWidget>("EditProductReturn")) << "the editor opens on the scanned line";
  EXPECT_EQ(w.ctx->formSlots.EditTextku(17), "Teh Melati 350 ml");
  EXPECT_EQ(w.ctx->formSlots.EditTextku(19), "6000") << "at its selling price";
  w.grab("return_scan_editor_1024.png");
  QTest::keyClick(w.top(), Qt::Key_Escape);
  w.settle();
  // The line is stored before its editor opens, so Escape drops only the edit and the sale goes
  // from one entry to two.
  EXPECT_EQ(page->entries().size(), 2u) << "the scanned product is a line of the sale";
  // An unknown code adds nothing and opens nothing.
  w.click(scan);
  EXPECT_FALSE(w.inTop<QWidget>("EditProductReturn"));
  EXPECT_EQ(page->entries().size(), 2u);
}

TEST(KreditScreens, LinesScheduleAndAPayment) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SaleWindow w(size);
    // Six months at 20000 each. The total is 6 x 12000 for the coffee plus 60000 interest, 132000.
    const Json h = w.header("Kredit", 6, 132000);
    w.line(10, "Kopi Susu Gula Aren 250 ml", 6, 12000, {{"id_produk", 1}}, "Kredit");
    w.line(11, "Bunga Kredit", 1, 60000, {}, "Kredit");
    // Two months already paid. Rows with status "Terbayar" belong to the schedule, which counts
    // them as paid, and the lines page leaves them out.
    w.line(90, "Pembayaran Bulan Ke 1  / PJ-1", 1, 20000, {{"tgl", "2024-04-01"}}, "Terbayar");
    w.line(91, "Pembayaran Bulan Ke 2  / PJ-1", 1, 20000, {{"tgl", "2024-05-02"}}, "Terbayar");
    ProdukMasukAdd* form = w.open(params("Kredit Penjualan", "kredit", {"Kredit", "Lunas", "Return Kredit"}), h);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->tabBar()->count(), 3);
    EXPECT_EQ(form->tabBar()->tabText(2), "* Pembayaran Kredit Penjualan");
    form->tabBar()->setCurrentIndex(1);
    auto* lines = qobject_cast<ProdukMasukAddKredit*>(form->page(1));
    ASSERT_TRUE(lines);
    w.settle();
    ASSERT_EQ(lines->entries().size(), 2u) << "payments are not lines";
    EXPECT_EQ(lines->entries()[1]->findChild<QLabel*>("rowStatus")->text(), "Data Produk Kredit");
    EXPECT_TRUE(lines->header()->searchField()->hasFocus());
    w.grab(QString::fromStdString("kredit_lines_" + w.sizeName() + ".png"));

    form->tabBar()->setCurrentIndex(2);
    auto* schedule = qobject_cast<SetKreditPembayaran*>(form->page(2));
    ASSERT_TRUE(schedule);
    w.settle();
    // One row per month of the tenor, paid or not: two come with a stored payment and four
    // without. The total adds up only what was paid, 2 x 20000.
    ASSERT_EQ(schedule->rows().size(), 6u);
    EXPECT_EQ(schedule->totalLabel()->text(), "Total Di Bayarkan= Rp40.000");
    EXPECT_EQ(schedule->rows()[0]->findChild<QLabel*>("rowSubtitle")->text(), "Sudah Di Bayar Tanggal 01/04/2024");
    EXPECT_EQ(schedule->rows()[2]->findChild<QLabel*>("rowSubtitle")->text(), "Belum Di Bayar");
    w.grab(QString::fromStdString("kredit_schedule_" + w.sizeName() + ".png"));

    // Month 3 paid on the proposed date (today).
    w.click(schedule->rows()[2]);
    ASSERT_TRUE(w.inTop<QWidget>("EditPembayaranProduk"));
    EXPECT_FALSE(w.inTop<QAbstractButton>("hapusPembayaran")) << "nothing to delete for an unpaid month";
    // The name and the amount are fixed: the keyboard stays on "Simpan Data", where the editor puts it
    // (no read-only field takes it away once the sheet shows).
    w.settle();
    // focusWidget() tells which child of the window holds the keyboard even when the window is not
    // the active one, so the check does not depend on the desktop.
    EXPECT_EQ(w.root->focusWidget(), w.inTop<QAbstractButton>("simpanPembayaran"));
    EXPECT_EQ(w.ctx->formSlots.EditTextku(18), "20000");
    w.grab(QString::fromStdString("kredit_payment_" + w.sizeName() + ".png"));
    w.click(w.inTop<QAbstractButton>("simpanPembayaran"));
    EXPECT_FALSE(w.inTop<QWidget>("EditPembayaranProduk"));
    ASSERT_EQ(schedule->rows().size(), 6u);
    // The expected date is written out, so this holds only while the test's idea of today is 7
    // March 2024. The third payment lifts the total from 40000 to 60000.
    EXPECT_EQ(schedule->rows()[2]->findChild<QLabel*>("rowSubtitle")->text(), "Sudah Di Bayar Tanggal 07/03/2024");
    EXPECT_EQ(schedule->totalLabel()->text(), "Total Di Bayarkan= Rp60.000");
    // Deleted again after the question.
    w.click(schedule->rows()[2]);
    w.click(w.inTop<QAbstractButton>("hapusPembayaran"));
    // The question lies above the editor, so its button is found through the top card. Confirming
    // must close both and turn the month back to unpaid.
    w.click(w.inTop<QPushButton>("alertYes"));
    EXPECT_FALSE(w.inTop<QWidget>("EditPembayaranProduk"));
    EXPECT_EQ(schedule->rows()[2]->findChild<QLabel*>("rowSubtitle")->text(), "Belum Di Bayar");
  }
}

TEST(KreditScreens, ASettledSaleOpensNoMonthAndASaleWithoutMonthsShowsTheNotice) {
  SaleWindow w;
  Json h = w.header("Lunas", 2, 40000);
  w.line(10, "Kopi Susu Gula Aren 250 ml", 1, 40000, {{"id_produk", 1}}, "Lunas");
  ProdukMasukAdd* form = w.open(params("Kredit Penjualan", "kredit", {"Kredit", "Lunas", "Return Kredit"}), h);
  auto* schedule = qobject_cast<SetKreditPembayaran*>(form->page(2));
  ASSERT_TRUE(schedule);
  form->tabBar()->setCurrentIndex(2);
  w.settle();
  ASSERT_EQ(schedule->rows().size(), 2u);
  // The sale is "Lunas", so clicking a month must leave the editor closed.
  w.click(schedule->rows()[0]);
  EXPECT_FALSE(w.inTop<QWidget>("EditPembayaranProduk"));
  // Only the stored header changes; the row the form was opened with still says 2 months. The
  // empty schedule therefore shows that setDataKredit() reads the tenor from the database again.
  w.ctx->db().exec("UPDATE t_resto_transaksi SET tenor_kredit = 0");
  schedule->setDataKredit();
  EXPECT_TRUE(schedule->rows().empty());
  ASSERT_TRUE(schedule->notice());
  w.grab("kredit_notice.png");
}

TEST(BahanScreen, PickEditAndSearchMaterials) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SaleWindow w(size);
    w.insert("_bahan", {{"id", 1}, {"nama_bahan", "Beras"}, {"harga", 65000}, {"satuan", "Karung"}, {"jumlah", 5},
                        {"gambar", "bahan/1.png"}});
    w.insert("_bahan", {{"id", 2}, {"nama_bahan", "Ayam Potong"}, {"harga", 90000}, {"satuan", "Kg"}, {"jumlah", 3}});
    // Materials use transaction type 13 and take their name and price from nama_bahan and harga,
    // so the picked lines start at 65000 and 90000.
    Json p = {{"label", "Pembelian Bahan"}, {"kode", "BM-"}, {"add", "add_bahan_masuk"}, {"id_jenis_pembayaran", 13},
              {"status", "KELUAR"}, {"tabel", "t_minimarket_bahan"}, {"menu", {"Tersimpan", "Kredit", "Draft"}},
              {"where", "id_jenis_transaksi=13"}, {"fild_nama_transaksi", "nama_bahan"}, {"fild_total", "harga"}};
    ProdukMasukAdd* form = w.open(p, std::nullopt);
    ASSERT_TRUE(form);
    form->tabBar()->setCurrentIndex(1);
    auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->header()->scanButton()) << "materials carry no barcode";
    EXPECT_FALSE(page->wedge());
    // Nothing picked: the sheet stays with its message.
    w.click(page->addButton());
    ASSERT_TRUE(w.inTop<produk::PoBahanListAdd>("PoBahanListAdd"));
    w.click(w.inTop<QAbstractButton>("simpanPilihan"));
    // The message ends with the label from the settings, and the sheet must still be open for the
    // picking that follows.
    EXPECT_EQ(w.ui.toasts.back(), "Pilih Dulu Data Pembelian Bahan");
    SpinnerCostumeDialog* list = w.inTop<produk::PoBahanListAdd>("PoBahanListAdd")->picker()->open();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->shownCount(), 2);
    for (int row = 0; row < 2; ++row) list->toggleShown(row);
    w.click(list->okButton());
    // The picked ids are kept in one slot as a single text, joined by "_!_".
    EXPECT_EQ(w.ctx->formSlots.getSpinnertxt(SpinnerCostume::kSlot), "1_!_2");
    w.grab(QString::fromStdString("bahan_picker_" + w.sizeName() + ".png"));
    w.click(w.inTop<QAbstractButton>("simpanPilihan"));
    ASSERT_EQ(page->entries().size(), 2u);
    // 2 x 5000 less 1000 on the first line, by the keyboard in its editor.
    w.click(page->entries()[0]);
    auto* editor = w.inTop<produk::PoEditProduct>("PoEditProduct");
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->field(20)) << "a material has no selling price";
    // Slot 18 is the quantity, 19 the price, 22 the discount and 21 the bonus quantity. The first
    // element spells out std::pair to give the list its element type.
    for (auto [slot, text] : {std::pair{18, "2"}, {19, "5000"}, {22, "1000"}, {21, "1"}}) {
      QLineEdit* e = editor->field(slot)->lineEdit();
      // Typing replaces a selected text; without this the digits would be added to the value
      // already in the field.
      e->selectAll();
      QTest::keyClicks(e, text);
    }
    w.grab(QString::fromStdString("bahan_editor_" + w.sizeName() + ".png"));
    w.click(w.inTop<QAbstractButton>("simpanLine"));
    ASSERT_EQ(page->entries().size(), 2u);
    // The edited line gives 2 x 5000 - 1000 = 9000, and the untouched one adds 90000.
    EXPECT_EQ(page->totalLabel()->text(), "Total Pembelian Bahan= Rp99.000");
    QTest::keyClicks(page->header()->searchField(), "Bonus");
    w.settle();
    ASSERT_EQ(page->entries().size(), 1u);
    // Unlike on the return page, the total here follows the search. Only the bonus row matches,
    // and it costs nothing, so the sum is 0 although its entry also has a paid row.
    EXPECT_EQ(page->totalLabel()->text(), "Total Pembelian Bahan= Rp0");
    // Brings both entries back; with the filter on there would be no entries()[1] to click below.
    w.click(page->header()->clearButton());
    w.grab(QString::fromStdString("bahan_lines_" + w.sizeName() + ".png"));
    // A refused edit keeps what was typed.
    w.click(page->entries()[1]);
    // Fetched again because the earlier editor closed when its line was saved.
    editor = w.inTop<produk::PoEditProduct>("PoEditProduct");
    editor->field(18)->lineEdit()->selectAll();
    QTest::keyClicks(editor->field(18)->lineEdit(), "0");
    w.click(w.inTop<QAbstractButton>("simpanLine"));
    EXPECT_EQ(w.ui.toasts.back(), "Jumlah Tidak Boleh Kosong Atau Angka 0");
    EXPECT_EQ(editor->field(18)->lineEdit()->text(), "0");
  }
}

TEST(SaleRowViews, RentalAndPlainRows) {
  SaleWindow w;
  // Lists the row's named labels as "name=text". Sorting makes the comparison independent of the
  // order in which the labels were created, and labels without a name are left out.
  auto labels = [](QWidget* row) {
    std::vector<std::string> out;
    for (auto* l : row->findChildren<QLabel*>())
      if (!l->objectName().isEmpty()) out.push_back(l->objectName().toStdString() + "=" + l->text().toStdString());
    std::sort(out.begin(), out.end());
    return out;
  };
  using Texts = std::vector<std::string>;
  // The expected texts must be written in sorted order. The price 150000.4 loses its fraction, and
  // the total is the stored 300000, not 2 x 150000.4. An empty worker, sales or discount text
  // drops its label, while an empty period keeps a blank one. A discount of "x" is not empty, so
  // its label stays and reads Rp0.
  struct Case {
    const char* name;
    Json line;
    QString teknisi, sales, potongan, periode;
    Texts shown;
  } cases[] = {
      {"price rounded",
       {{"nama_transaksi", "Kamera"}, {"jumlah", 2}, {"harga", 150000.4}, {"total", 300000}},
       "Andi, Rudi", "Sales Bima / 2 %", "5000", "10/01/2026 08:00 Sampai 11/01/2026 08:00",
       {"rowDikerjakan=Dikerjakan Oleh : Andi, Rudi", "rowJumlah=2 x Rp150.000 = Rp300.000", "rowNama=Kamera",
        "rowPeriode=10/01/2026 08:00 Sampai 11/01/2026 08:00", "rowPotongan=Potongan Harga : Rp5.000",
        "rowSales=Sales Bima / 2 %"}},
      {"texts empty", {{"nama_transaksi", "Andi"}, {"jumlah", 1}, {"harga", 150000}, {"total", 150000}}, "", "", "", "",
       {"rowJumlah=1 x Rp150.000 = Rp150.000", "rowNama=Andi", "rowPeriode="}},
      {"not numbers", {{"nama_transaksi", "Lama"}, {"jumlah", 1}, {"harga", "abc"}, {"total", "x"}}, "", "", "x", "",
       {"rowJumlah=1 x Rp0 = Rp0", "rowNama=Lama", "rowPeriode=", "rowPotongan=Potongan Harga : Rp0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No page takes the row in, so the test owns it and deletes it at the end of each case.
    std::unique_ptr<QWidget> row(produk_list::setListViewRental(*w.ctx, c.line, c.teknisi, c.sales, c.potongan, c.periode, ""));
    EXPECT_EQ(labels(row.get()), c.shown);
  }
  // The plain row: its total, and the status tag blue once settled.
  for (auto [status, blue] : {std::pair{"Kredit", false}, {"Lunas", true}, {"Lunas Tenor", true}, {"Return", false}}) {
    std::unique_ptr<QWidget> row(produk_list::setListViewKredit(
        *w.ctx, {{"nama_transaksi", "Bunga Kredit"}, {"total", 60000}, {"status_transaksi", status}}));
    EXPECT_EQ(labels(row.get()), (Texts{"rowNama=Bunga Kredit", std::string("rowStatus=Data Produk ") + status,
                                        "rowTotal=Total = Rp60.000"}));
    const QString style = row->findChild<QLabel*>("rowStatus")->styleSheet();
    // The tag's colour is read from its style sheet. "Lunas" and "Lunas Tenor" both count as
    // settled, "Kredit" and "Return" do not.
    EXPECT_EQ(style.contains("0256b1", Qt::CaseInsensitive), blue) << status << " " << style.toStdString();
  }
}

}  // namespace
}  // namespace lumora::app
