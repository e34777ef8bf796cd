// The payroll year view, the payroll form with its lines, picker and editor, the salary and commission
// hub and the income form, driven by mouse and keyboard and grabbed at both window sizes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "app/backoffice/gaji.h"
#include "app/backoffice/gaji_add_karyawan.h"
#include "app/backoffice/gaji_dan_komisi.h"
#include "app/backoffice/pemasukan_pengeluaran.h"
#include "app/backoffice/set_gaji.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/spinner_costume.h"
#include "app/router/set_action.h"
#include "app/sales/transaksi.h"
#include "support/backoffice_shop.h"
#include "support/choice_pick.h"
#include "support/form_page.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// The table here is t_minimarket_karyawan, while PayrollWindow fills t_retail_karyawan. The picker
// must still list the three retail rows, so the name in the parameters is not the table finally
// read.
Json gajiKaryawan() {
  return {{"label", "Gaji Karyawan"}, {"kode", "GK-"}, {"add", "penggajian"}, {"id_jenis_pembayaran", 1},
          {"status", "KELUAR"}, {"tabel", "t_minimarket_karyawan"}, {"menu", {"Tersimpan", "Draft"}},
          {"where", "id_jenis_transaksi=1"}, {"fild_judul", "kode_transaksi"}, {"fild_isi", "nama_transaksi"},
          {"fild_kanan", "total"}, {"flag_add", true}, {"fild_nama_transaksi", "nama_karyawan"},
          {"fild_total", "total_gaji"}};
}
Json komisiSales() {
  // Starts from the payroll parameters, so a key changed there, such as "menu" or "status",
  // changes here too. The kind 8 is set twice, as a number and inside "where", and the two must
  // agree.
  Json p = gajiKaryawan();
  p["label"] = "Komisi Sales";
  p["kode"] = "KS-";
  p["add"] = "komisi";
  p["id_jenis_pembayaran"] = 8;
  p["where"] = "id_jenis_transaksi=8";
  p["tabel"] = "t_minimarket_sales";
  p["fild_nama_transaksi"] = "nama_sales";
  p["fild_total"] = "komisi";
  return p;
}
// Has no fild_nama_transaksi or fild_total: the amount of this form is typed in and not gathered
// from staff lines.
Json pemasukanLainnya() {
  return {{"label", "Pemasukan Lainnya"}, {"kode", "PML-"}, {"add", "add_transaksi_lainnya"}, {"id_jenis_pembayaran", 3},
          {"status", "MASUK"}, {"tabel", "t_retail_transaksi"}, {"menu", {"Tersimpan"}},
          {"where", "id_jenis_transaksi=3"}, {"fild_judul", "kode_transaksi"}, {"fild_isi", "nama_transaksi"},
          {"fild_kanan", "total"}, {"flag_add", true}};
}

// A plain object and not a test fixture, so that a test can build a new one for each window size
// and start each round with its own context and rows.
struct PayrollWindow : lumora::testing::FormPage {
  explicit PayrollWindow(QSize size = {1366, 768}) : FormPage(size) {
    // The shop is opened before the rows go in, since they are written to its tables.
    lumora::testing::openShop(*ctx, "10002");
    auto row = [&](const char* table, const Json& r) { lumora::testing::insertRow(ctx->db(), table, r); };
    // The three salaries differ, so a total shows which persons were picked.
    row("t_retail_karyawan", {{"id", 41}, {"nama_karyawan", "Dewi Lestari"}, {"total_gaji", 2200000}});
    row("t_retail_karyawan", {{"id", 42}, {"nama_karyawan", "Agus Santoso"}, {"total_gaji", 2500000}});
    row("t_retail_karyawan", {{"id", 43}, {"nama_karyawan", "Rina Marlina"}, {"total_gaji", 1900000}});
    row("t_retail_sales", {{"id", 51}, {"nama_sales", "Bima Prakoso"}, {"komisi", 350000}});
    row("t_retail_sales", {{"id", 52}, {"nama_sales", "Bima Prakoso"}, {"komisi", 275000}});
  }
  QWidget* top() { return root->dialogs()->topCard(); }
  // Null when no dialog is open or the top one holds no such widget. EXPECT_FALSE on it therefore
  // says that the form is no longer on top, not that it was destroyed.
  template <typename T>
  T* inTop(const QString& name = QString()) {
    return top() ? top()->findChild<T*>(name) : nullptr;
  }
  void yes() { click(inTop<QPushButton>("alertYes")); }
  void click(QWidget* w) {
    // A fatal check in a helper leaves only the helper: the failure is recorded and the test goes
    // on with its next line. Tests that use a pointer again therefore check it themselves.
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    // Lets the work a click has queued finish, so the next line sees the dialog opened or closed.
    settle();
  }
  void grab(const QString& name) {
    settle();
    EXPECT_TRUE(lumora::testing::saveGrab(root.get(), name));
  }
  // Goes through setAction as the app's menus do, so the action name is tested too. Null when the
  // name leads to another kind of screen.
  SetGaji* yearView(const Json& params) {
    QWidget* screen = setAction(*ctx, "gaji_karyawan", params, ActionData());
    Navigate(page, screen);
    settle();
    return qobject_cast<SetGaji*>(screen);
  }
  void type(SetEditTex* field, const char* text) {
    ASSERT_TRUE(field && field->lineEdit());
    // Selects the old text so that the first key replaces it.
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), text);
  }
};

TEST(SetGajiScreen, RowsOpenTheFormOfTheirPeriodAndTheViewReadsAgain) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    PayrollWindow w(size);
    // The row goes in before the view is opened, which reads its periods and total at that point.
    lumora::testing::insertRow(w.ctx->db(), "t_retail_transaksi",
                               {{"kode_transaksi", "GK-1"}, {"nama_transaksi", "Bulan Januari 2024"},
                                {"id_jenis_transaksi", 1}, {"total", 4700000}, {"status", "KELUAR"},
                                {"jenis_pembayaran", "TUNAI"}, {"status_transaksi", "Tersimpan"}, {"tgl", "2024-01-25"}});
    SetGaji* view = w.yearView(gajiKaryawan());
    ASSERT_TRUE(view);
    // Twelve months and, as the last row at index 12, the allowance.
    ASSERT_EQ(view->rows().size(), 13u);
    EXPECT_EQ(view->totalText(), "Total :  Rp4.700.000");
    EXPECT_EQ(view->yearText(), "Tahun :  2024");
    // The subtitle joins the code and the date, with 2024-01-25 turned into 25/01/2024.
    EXPECT_EQ(view->rows()[0]->findChild<QLabel*>("periodSubtitle")->text(), "GK-1 / 25/01/2024");
    EXPECT_EQ(view->findChild<QLabel*>("setGajiHalaman")->text(), "Halaman Tersimpan");
    // The clipped labels are joined into the message, so a failure names them.
    EXPECT_TRUE(lumora::testing::clippedLabels(view).isEmpty()) << lumora::testing::clippedLabels(view).join("; ").toStdString();
    w.grab(QString("payroll_year_%1.png").arg(size.width()));

    // The year menu: 2023 to this year.
    QMenu* menu = view->openYearMenu();
    w.settle();
    QStringList years;
    for (QAction* a : menu->actions()) years << a->text();
    // "This year" is 2024 in the expected list, and a later test expects 2024-03-07 as the current
    // day: these tests need a clock that is held at that date.
    EXPECT_EQ(years, (QStringList{"Tahun 2023", "Tahun 2024"}));
    menu->close();

    // March by keyboard: a new form for the month, its code and name read-only, its dates the month's.
    view->rows()[2]->setFocus();
    QTest::keyClick(view->rows()[2], Qt::Key_Return);
    w.settle();
    Gaji* form = w.inTop<Gaji>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "Tambah Gaji Karyawan");
    // A period without a saved record has nothing to delete, so the form offers no such button.
    EXPECT_FALSE(form->deleteButton());
    EXPECT_TRUE(form->kodeField()->isReadOnly());
    EXPECT_TRUE(form->namaField()->isReadOnly());
    EXPECT_EQ(form->namaField()->text(), "Bulan Maret 2024");
    EXPECT_EQ(form->dateField()->firstDate(), QDate(2024, 3, 1));
    EXPECT_EQ(form->dateField()->lastDate(), QDate(2024, 3, 31));
    // Slot 5 carries the form's first date as ISO text, whatever way the field displays it.
    EXPECT_EQ(w.ctx->formSlots.getDateku(5), "2024-03-01");
    w.grab(QString("payroll_form_%1.png").arg(size.width()));

    // Refused: the message, and what was entered stays.
    lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "TUNAI");
    w.ui.toasts.clear();
    w.click(form->saveButton());
    EXPECT_EQ(w.ui.toasts, Strings{"Status Transaksi Belum Di Pilih"});
    // Slot 4 still holds the payment, so a refusal has not reset the form.
    EXPECT_EQ(w.ctx->formSlots.getSpinnertxt(4), "TUNAI");
    lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("statusTransaksi"), "Tersimpan");
    w.ui.toasts.clear();
    w.click(form->saveButton());
    EXPECT_EQ(w.ui.toasts, Strings{"Data Gaji Karyawan Belum Di Tambahkan"});

    // The lines tab: the picker sheet, two persons ticked.
    form->tabBar()->setCurrentIndex(1);
    w.settle();
    GajiAddKaryawan* lines = form->lines();
    w.click(lines->addButton());
    auto* picker = w.top()->findChild<gaji::PoProductListAdd*>();
    ASSERT_TRUE(picker);
    SpinnerCostumeDialog* list = picker->picker()->open();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->shownCount(), 3);
    // Ticks the first and third of the list as shown. The total of Rp4.100.000 below is 2,200,000
    // + 1,900,000, so these are Dewi and Rina: the list follows the ids. Sorted by name it would
    // give Agus and Rina, 4,400,000.
    list->toggleShown(0);
    list->toggleShown(2);
    w.click(list->okButton());
    // The summary is another widget once somebody is chosen, which its object name tells.
    EXPECT_EQ(picker->summary()->objectName(), "staffDipilih");
    w.grab(QString("payroll_picker_%1.png").arg(size.width()));
    w.click(w.top()->findChild<QAbstractButton*>("simpanPilihan"));
    ASSERT_EQ(lines->rows().size(), 2u);
    EXPECT_EQ(lines->totalLabel()->text(), "Total Gaji Karyawan= Rp4.100.000");
    // The line carries a draft mark, because the form it belongs to has not been saved yet.
    EXPECT_TRUE(lines->rows()[0]->findChild<QLabel*>("lineDraft"));
    w.grab(QString("payroll_lines_%1.png").arg(size.width()));

    // The editor by keyboard: a salary amount is typed; "0" is refused.
    lines->rows()[1]->setFocus();
    QTest::keyClick(lines->rows()[1], Qt::Key_Return);
    w.settle();
    auto* editor = w.top()->findChild<gaji::PoEditGaji*>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->nama()->isReadOnly());
    EXPECT_FALSE(editor->total()->isReadOnly());
    // Zero counts as empty. The editor has to stay open after the refusal, since the next amount
    // is typed into the same field.
    w.type(editor->total(), "0");
    w.ui.toasts.clear();
    w.click(w.top()->findChild<QAbstractButton*>("simpanLine"));
    EXPECT_EQ(w.ui.toasts, Strings{"Total Gaji Karyawan Tidak Boleh Kosong"});
    w.type(editor->total(), "2000000");
    w.grab(QString("payroll_editor_%1.png").arg(size.width()));
    w.click(w.top()->findChild<QAbstractButton*>("simpanLine"));
    // 2,200,000 + 2,000,000 = 4,200,000: the typed amount replaces the salary in the line.
    EXPECT_EQ(lines->totalLabel()->text(), "Total Gaji Karyawan= Rp4.200.000");

    // Saved: the form closes and the view shows the month and the grown total.
    w.click(form->saveButton());
    // Saving asks for confirmation first, and the form closes only after it.
    w.yes();
    EXPECT_FALSE(w.inTop<Gaji>());
    // 4,700,000 of January plus 4,200,000 of March. The view was not opened again, so it must have
    // read its rows anew when the form closed.
    EXPECT_EQ(view->totalText(), "Total :  Rp8.900.000");
    EXPECT_EQ(view->rows()[2]->findChild<QLabel*>("periodAmount")->text(), "Rp4.200.000");
  }
}

TEST(SetGajiScreen, LeavingANewFormAsksAndRemovesItsLines) {
  PayrollWindow w;
  SetGaji* view = w.yearView(gajiKaryawan());
  w.click(view->rows()[12]);  // the allowance
  Gaji* form = w.inTop<Gaji>();
  ASSERT_TRUE(form);
  // The allowance starts at the current day and may run to the end of the year, while a month
  // starts at its own first day.
  EXPECT_EQ(w.ctx->formSlots.getDateku(5), "2024-03-07");
  EXPECT_EQ(form->dateField()->lastDate(), QDate(2024, 12, 31));
  // Copied now, because the form is gone by the time the log is searched for this code.
  const std::string kode = form->kodeField()->text().toStdString();
  // Slot 16 takes the person's id as text, and AddGaji reads it from there. This adds the line
  // without going through the picker.
  w.ctx->formSlots.setSpinnertxt(16, "41");
  ASSERT_TRUE(backoffice::AddGaji(*w.ctx, form->gaji()));
  QTest::keyClick(form, Qt::Key_Escape);
  w.settle();
  // With a line added, Escape must ask and not simply close the form.
  EXPECT_TRUE(w.inTop<QPushButton>("alertYes"));
  w.yes();
  EXPECT_FALSE(w.inTop<Gaji>());
  // Looks for the code of this form alone: after "yes" no line may be left under it.
  EXPECT_TRUE(w.ctx->db().query("select 1 from t_retail_transaksi_log where kode_transaksi = ?", {kode}).empty());
}

TEST(GajidanKomisiScreen, OneCardPerEntryAndATapHandsTheEntryOn) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    PayrollWindow w(size);
    auto& db = w.ctx->db();
    // Two rows of kind 1 with different states and one of kind 8. The expected 5,000,000 is
    // 4,700,000 + 300,000, so drafts count in the hub's amounts.
    for (auto [kind, status, total] : {std::tuple{1, "Tersimpan", 4700000}, std::tuple{1, "Draft", 300000},
                                       std::tuple{8, "Tersimpan", 625000}})
      db::insertSqlite(db, "t_retail_transaksi", "id_jenis_transaksi, status, status_transaksi, total", "?, 'KELUAR', ?, ?",
                       {int64_t{kind}, std::string(status), int64_t{total}});
    Json entries = Json::array();
    for (auto [label, action, data] : {std::tuple{"Gaji Karyawan", "gaji_karyawan", gajiKaryawan()},
                                       std::tuple{"Gaji Sales", "gaji_sales", gajiKaryawan()},
                                       std::tuple{"Komisi Sales", "transaksi", komisiSales()}}) {
      Json d = data;
      // Only the kind becomes 2; "where" still says 1. The expected Rp.0 thus shows that the
      // amount does not follow "where", which would give 5,000,000.
      if (std::string(label) == "Gaji Sales") d["id_jenis_pembayaran"] = 2;
      entries.push_back({{"label", label}, {"isi", "Per bulan"}, {"action", action}, {"data", d}});
    }
    std::vector<Json> opened;
    // The hub gets a callback instead of opening screens itself, so the test can collect what a
    // tap hands on.
    auto* hub = new GajidanKomisi(*w.ctx, entries, [&](const Json& e) { opened.push_back(e); });
    Navigate(w.page, hub);
    w.settle();
    // The hub writes amounts as "Rp.5,000,000", unlike the year view with its "Rp4.700.000".
    EXPECT_EQ(hub->amounts(), (std::vector<QString>{"Rp.5,000,000", "Rp.0", "Rp.625,000"}));
    EXPECT_EQ(hub->cards().size(), 3u);
    EXPECT_TRUE(lumora::testing::clippedLabels(hub).isEmpty()) << lumora::testing::clippedLabels(hub).join("; ").toStdString();
    w.grab(QString("payroll_hub_%1.png").arg(size.width()));
    hub->rows()[2]->setFocus();
    QTest::keyClick(hub->rows()[2], Qt::Key_Return);
    w.settle();
    ASSERT_EQ(opened.size(), 1u);
    // The entry's "action" arrives as "class", with "SetAction" added as its status and the
    // entry's own data kept.
    EXPECT_EQ(opened[0]["class"], "transaksi");
    EXPECT_EQ(opened[0]["status"], "SetAction");
    EXPECT_EQ(opened[0]["data"]["add"], "komisi");
  }
}

TEST(PemasukanPengeluaranScreen, RefusesAnEmptyCostKeepsWhatWasEnteredAndSaves) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    PayrollWindow w(size);
    QWidget* list = setAction(*w.ctx, "transaksi_masuk", pemasukanLainnya(), ActionData());
    Navigate(w.page, list);
    w.settle();
    // Without a record the list opens an empty form. The cast relies on "transaksi_masuk" building
    // a Transaksi.
    static_cast<Transaksi*>(list)->onAddData(std::nullopt);
    w.settle();
    auto* form = w.inTop<PemasukanPengeluaran>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "Tambah Pemasukan Lainnya");
    EXPECT_FALSE(form->deleteButton());
    // Field 1 is the code, which the form fills in itself; 2 is the name, 3 the quantity and 4 the
    // cost.
    EXPECT_TRUE(form->field(1)->isReadOnly());
    w.type(form->field(2), "Sewa Etalase");
    w.type(form->field(3), "3");
    lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "TUNAI");
    w.ui.toasts.clear();
    w.click(form->saveButton());
    // The cost is the only thing missing, so its message must be the only one.
    EXPECT_EQ(w.ui.toasts, Strings{"Biaya Belum Di Isi"});
    EXPECT_EQ(form->field(2)->text(), "Sewa Etalase");
    w.type(form->field(4), "250");
    w.grab(QString("income_form_%1.png").arg(size.width()));
    w.click(form->saveButton());
    w.yes();
    EXPECT_FALSE(w.inTop<PemasukanPengeluaran>());
    const auto rows = w.ctx->db().query("select total, id_transaksi, kode_transaksi from t_retail_transaksi_log");
    // A single row: the refused attempt has written nothing to the log.
    ASSERT_EQ(rows.size(), 1u);
    // Quantity 3 times cost 250.
    EXPECT_EQ(rows[0]["total"], 750);
    // The code is the prefix followed by the transaction's id, so id 7 would give "PML-7". dump()
    // writes a number without quotes, so the comparison also needs the id to be stored as a
    // number.
    EXPECT_EQ("PML-" + rows[0]["id_transaksi"].dump(), rows[0]["kode_transaksi"].get<std::string>());
  }
}

// The line editor opens with the keyboard in its amount: the first keys typed land there.
TEST(SetGajiScreen, TheLineEditorTakesTheFirstKeystrokes) {
  PayrollWindow w;
  // Qt reports a focus widget only for an active window, so the check on focusWidget() below
  // depends on this.
  w.root->activateWindow();
  (void)QTest::qWaitForWindowActive(w.root.get());
  SetGaji* view = w.yearView(gajiKaryawan());
  ASSERT_TRUE(view);
  w.click(view->rows()[2]);
  Gaji* form = w.inTop<Gaji>();
  ASSERT_TRUE(form);
  w.ctx->formSlots.setSpinnertxt(16, "41");
  ASSERT_TRUE(backoffice::AddGaji(*w.ctx, form->gaji()));
  form->tabBar()->setCurrentIndex(1);
  w.settle();
  GajiAddKaryawan* lines = form->lines();
  // AddGaji was called directly, past the page, so the page has to be told to read its lines
  // again.
  lines->setListdata();
  ASSERT_EQ(lines->rows().size(), 1u);
  lines->rows()[0]->setFocus();
  // The key goes to the window and not to a widget, so Qt delivers it to whatever has the focus.
  // Sent to the field itself, it would arrive there even without focus and prove nothing.
  QTest::keyClick(w.root->windowHandle(), Qt::Key_Return);
  w.settle();
  QTest::qWait(10);
  auto* editor = w.top()->findChild<gaji::PoEditGaji*>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(QApplication::focusWidget(), editor->total()->lineEdit());
  const QString before = editor->total()->lineEdit()->text();
  QTest::keyClick(w.root->windowHandle(), Qt::Key_5);
  // The key is added behind the amount already there, so the field must open with its cursor at
  // the end and nothing selected.
  EXPECT_EQ(editor->total()->lineEdit()->text(), before + "5");
}

}  // namespace
}  // namespace lumora::app
