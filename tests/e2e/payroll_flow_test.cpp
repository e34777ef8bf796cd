// Payroll, commissions and other income of the retail demo shop against the devserver, from the home
// screen: the hub's cards, a month's salary record entered, saved, edited and deleted, a commission of
// one of two same-named sales persons, and an income entry.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "account/akun.h"
#include "app/backoffice/gaji.h"
#include "app/backoffice/gaji_add_karyawan.h"
#include "app/backoffice/gaji_dan_komisi.h"
#include "app/backoffice/pemasukan_pengeluaran.h"
#include "app/backoffice/set_gaji.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/spinner_costume.h"
#include "app/sales/transaksi.h"
#include "app/shell/home_page.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "e2e/demo_shop.h"
#include "support/choice_pick.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// Works the back-office screens of the demo shop with clicks and keys, then compares three views
// of the same record: the screen, the local tables and the devserver's rows. Each test builds its
// own shop, enters a pane through tile(), fills the form that inTop() finds, and reads the
// transaction code before saving, because local() and remote() look records up by that code once
// the form has gone. Steps inside a test build on each other: what is edited or deleted later is
// the record saved earlier, so their order matters.
struct PayrollDemo : DemoShop {
  PageMenu* menu = nullptr;
  LocalTime today;

  PayrollDemo() : DemoShop("retail") {
    // One statement switches the mode: the comparison gives 1 for the row with this name and 0 for
    // the other rows of the category, so no second connection mode stays on.
    db::updateSqlite(ctx->db(), "m_settingan_aplikasi", "status = (nama_fild = ?)", "kategori = 'Koneksi'",
                     {std::string("Online & Offline")});
    // The devserver dates its demo records by the real calendar: the app's day is that day.
    today = SystemClock().now();
    // Only the date is taken from the real calendar. The time is pinned to 10:00:00 and the clock
    // stands still, so a run that crosses midnight keeps one day. The clock is replaced before
    // homeWithShift(), so what that opens already runs on this day.
    today.hour = 10;
    today.minute = today.second = 0;
    ctx->setClock(std::make_shared<FixedClock>(today));
    menu = homeWithShift();
  }
  void yes() { click(inTop<QPushButton>("alertYes")); }
  QWidget* pane() { return menu->content()->screen(); }
  // Waits up to three seconds for the pane to become a T. A timeout records a failure but does not
  // stop the test; the result is then null, so callers assert on it before use.
  template <typename T>
  T* tile(const char* nama) {
    click(menu->findChild<MenuDarkTile*>(QString("menuTile_") + nama));
    EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<T*>(pane()); }, 3000)) << nama;
    return qobject_cast<T*>(pane());
  }
  // Ticks the staff rows with these ids in the picker and confirms the sheet.
  void pick(GajiAddKaryawan* lines, const std::vector<std::string>& ids) {
    click(lines->addButton());
    auto* picker = inTop<gaji::PoProductListAdd>();
    // A failed ASSERT leaves only pick(), not the test that called it, which is why the tests
    // count the form's lines afterwards.
    ASSERT_TRUE(picker);
    SpinnerCostumeDialog* list = picker->picker()->open();
    ASSERT_TRUE(list);
    // A row is recognised by its title, which holds the id as text, so callers pass ids as dump()
    // prints them. An id with no shown row is passed over without a failure.
    for (const auto& id : ids)
      for (int row = 0; row < list->shownCount(); ++row)
        if (list->shownRecord(row).judul == id) list->toggleShown(row);
    click(list->okButton());
    click(inTop<QAbstractButton>("simpanPilihan"));
  }
  void typeInto(SetEditTex* field, const std::string& text) {
    ASSERT_TRUE(field && field->lineEdit());
    // Selecting everything first makes the typed text replace the old value; otherwise 2750000
    // would be added to the digits already there.
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), QString::fromStdString(text));
  }
  // A table name cannot be a bound parameter, so it is joined into the statement and only the code
  // is bound. The sort column is built the same way: t_retail_transaksi_log is ordered by
  // id_t_retail_transaksi_log, which keeps index 0 on the same line from call to call.
  Json local(const std::string& table, const std::string& kode) {
    return ctx->db().query("select * from " + table + " where kode_transaksi = ? order by id_" + table, {kode});
  }
  Json remote(const std::string& table, const std::string& kode) {
    // Starts as an array, so a code the server does not hold gives an empty array, not null.
    Json out = Json::array();
    for (const auto& r : server->tableRows(2, table))
      if (r["kode_transaksi"] == kode) out.push_back(r);
    return out;
  }
  Json staff(const std::string& table) { return server->tableRows(2, table); }
  // The sum of the server's outgoing headers of a kind, "Rp." and "%,d".
  QString card(int kind) {
    int64_t sum = 0;
    for (const auto& r : server->tableRows(2, "t_retail_transaksi"))
      if (r["status"] == "KELUAR" && r["id_jenis_transaksi"] == kind) sum += r["total"].get<int64_t>();
    QString digits = QString::number(sum);
    // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234,567 at 4, then 1,234,567 at 1. Three digits or fewer get none.
    for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, ',');
    return "Rp." + digits;
  }
};

TEST(PayrollFlow, AMonthsSalaryFromHomeSavedEditedAndDeleted) {
  PayrollDemo shop;
  ASSERT_TRUE(shop.menu);
  const int year = shop.today.year;
  auto* hub = shop.tile<GajidanKomisi>("Gaji dan Komisi");
  ASSERT_TRUE(hub);
  // One card per entry, "Draft" records in.
  bool draft = false;
  // If the server held no draft, the card comparison below could not show that drafts are counted
  // in.
  for (const auto& r : shop.server->tableRows(2, "t_retail_transaksi")) draft = draft || r["status_transaksi"] == "Draft";
  EXPECT_TRUE(draft);
  EXPECT_EQ(hub->amounts(), (std::vector<QString>{shop.card(1), shop.card(2), shop.card(8)}));
  lumora::testing::saveGrab(shop.root.get(), "e2e_payroll_hub.png");

  const int depth = shop.root->navigator()->count();
  shop.click(hub->rows().at(0));
  auto* view = qobject_cast<SetGaji*>(shop.pane());
  ASSERT_TRUE(view);
  EXPECT_EQ(shop.root->navigator()->count(), depth) << "the pane shows the view; nothing is pushed";
  QMenu* years = view->openYearMenu();
  // Both ends count: in 2025 the menu holds 2023, 2024 and 2025, which is 2025 - 2023 + 1 = 3
  // entries.
  EXPECT_EQ(years->actions().size(), year - 2023 + 1);
  EXPECT_EQ(years->actions().front()->text(), "Tahun 2023");
  EXPECT_EQ(years->actions().back()->text(), "Tahun " + QString::number(year));
  years->close();
  // Rows 0 to 11 are the months and row 12 is the yearly allowance, so index 2 is March. An empty
  // code means nothing is recorded for that row.
  EXPECT_FALSE(view->view().rows[0].kode.empty()) << "January's demo record";
  EXPECT_TRUE(view->view().rows[2].kode.empty());
  EXPECT_TRUE(view->view().rows[12].kode.empty()) << "no allowance this year";
  // The demo's own records are already in the year's total, so the later checks add to this figure
  // instead of expecting a fixed sum.
  const int64_t totalBefore = view->view().total;
  lumora::testing::saveGrab(shop.root.get(), "e2e_payroll_year.png");

  // March: a new form.
  shop.click(view->rows().at(2));
  Gaji* form = shop.inTop<Gaji>();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->kodeField()->isReadOnly());
  const std::string kode = form->kodeField()->text().toStdString();
  form->tabBar()->setCurrentIndex(1);
  GajiAddKaryawan* lines = form->lines();
  const Json karyawan = shop.staff("t_retail_karyawan");
  ASSERT_EQ(karyawan.size(), 3u);
  std::vector<std::string> ids;
  for (const auto& k : karyawan) ids.push_back(k["id"].dump());
  shop.pick(lines, ids);
  ASSERT_EQ(lines->rows().size(), 3u);
  // The lines are in the local table as soon as they are picked, before the form is saved.
  Json rows = shop.local("t_retail_transaksi_log", kode);
  for (size_t i = 0; i < 3; ++i) {
    const std::string id = rows[i]["id_transaksi"].dump();
    // The id ends in the line's position followed by 1: 01, 11 and 21 for the three lines.
    EXPECT_EQ(id.substr(id.size() - 2), std::to_string(i) + "1") << id;
  }
  shop.pick(lines, {ids[0]});
  EXPECT_EQ(lines->rows().size(), 3u) << "a person already paid is passed by";
  // An amount changed, a line removed without a question.
  shop.click(lines->rows().at(1));
  auto* editor = shop.inTop<gaji::PoEditGaji>();
  ASSERT_TRUE(editor);
  shop.typeInto(editor->total(), "2750000");
  shop.click(shop.inTop<QAbstractButton>("simpanLine"));
  shop.click(lines->rows().at(2));
  // Earlier messages are dropped, so the one checked next must come from this removal.
  shop.ui.toasts.clear();
  shop.click(shop.inTop<QAbstractButton>("hapusLine"));
  EXPECT_TRUE(shop.toasted("Data Berhasil Terhapus"));
  ASSERT_EQ(lines->rows().size(), 2u);
  form->tabBar()->setCurrentIndex(0);
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "NON TUNAI");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("statusTransaksi"), "Tersimpan");
  shop.click(form->saveButton());
  shop.yes();
  EXPECT_TRUE(shop.toasted("Data Berhasil Tersimpan"));
  EXPECT_FALSE(shop.inTop<Gaji>());
  // Two lines are left: the first person at the salary in the staff table and the second at the
  // amount typed. The third was removed and must not count.
  const int64_t expected = karyawan[0]["total_gaji"].get<int64_t>() + 2750000;
  ASSERT_EQ(shop.remote("t_retail_transaksi", kode).size(), 1u);
  EXPECT_EQ(shop.remote("t_retail_transaksi", kode)[0]["total"], expected);
  EXPECT_EQ(shop.remote("t_retail_transaksi_log", kode).size(), 2u);
  EXPECT_EQ(view->view().rows[2].kode, kode);
  EXPECT_EQ(view->view().rows[2].amount, expected);
  // A month's record is dated the first of that month, not the day it was entered.
  EXPECT_EQ(view->view().rows[2].subtitle, kode + " / 01/03/" + std::to_string(year));
  EXPECT_EQ(view->view().total, totalBefore + expected);

  // Reopened: a line edited keeps "Tersimpan" and the server gets the change.
  shop.click(view->rows().at(2));
  // The saved form has left the screen, so the old pointer is replaced before anything is clicked
  // through it.
  form = shop.inTop<Gaji>();
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->deleteButton());
  form->tabBar()->setCurrentIndex(1);
  shop.click(form->lines()->rows().at(0));
  shop.typeInto(shop.inTop<gaji::PoEditGaji>()->total(), "2300000");
  shop.click(shop.inTop<QAbstractButton>("simpanLine"));
  EXPECT_EQ(shop.local("t_retail_transaksi_log", kode)[0]["status_transaksi"], "Tersimpan");
  bool updated = false;
  // The server's rows are not sorted here, so the new amount is looked for in every line instead
  // of at a fixed index.
  for (const auto& r : shop.remote("t_retail_transaksi_log", kode)) updated = updated || r["total"] == 2300000;
  EXPECT_TRUE(updated);
  // One more person, and the form left by its back arrow: the header's total is its lines' on both
  // sides, and the year view shows it.
  shop.pick(form->lines(), {ids[2]});
  ASSERT_EQ(form->lines()->rows().size(), 3u);
  shop.click(form->backButton());
  EXPECT_FALSE(shop.inTop<Gaji>());
  // The two edited lines make 5,050,000, and the third person's salary comes on top. No save
  // button is pressed for this, so the back arrow alone has to bring the header into line.
  const int64_t edited = 2300000 + 2750000 + karyawan[2]["total_gaji"].get<int64_t>();
  EXPECT_EQ(totalOf(shop.local("t_retail_transaksi_log", kode)), edited);
  EXPECT_EQ(shop.local("t_retail_transaksi", kode)[0]["total"], edited);
  EXPECT_EQ(totalOf(shop.remote("t_retail_transaksi_log", kode)), edited);
  EXPECT_EQ(shop.remote("t_retail_transaksi", kode)[0]["total"], edited);
  EXPECT_EQ(view->view().rows[2].amount, edited);
  EXPECT_EQ(view->view().total, totalBefore + edited);
  // Deleted: gone here and there.
  shop.click(view->rows().at(2));
  form = shop.inTop<Gaji>();
  ASSERT_TRUE(form);
  shop.click(form->deleteButton());
  shop.yes();
  EXPECT_TRUE(shop.local("t_retail_transaksi", kode).empty());
  EXPECT_TRUE(shop.local("t_retail_transaksi_log", kode).empty());
  EXPECT_TRUE(shop.remote("t_retail_transaksi", kode).empty());
  EXPECT_TRUE(shop.remote("t_retail_transaksi_log", kode).empty());
  EXPECT_TRUE(view->view().rows[2].kode.empty());

  // This year's allowance: a new form dated today.
  shop.click(view->rows().at(12));
  form = shop.inTop<Gaji>();
  ASSERT_TRUE(form);
  // Unlike March, the allowance has no month of its own and takes today's date. This form is only
  // opened, not saved.
  EXPECT_EQ(shop.ctx->formSlots.getDateku(5), formatDate(shop.today));
  EXPECT_EQ(form->namaField()->text(), "Tunjangan Hari Raya Tahun " + QString::number(year));
}

TEST(PayrollFlow, ACommissionPaysThePersonPickedAndLeavesTheListWhenDeleted) {
  PayrollDemo shop;
  auto* hub = shop.tile<GajidanKomisi>("Gaji dan Komisi");
  ASSERT_TRUE(hub);
  // The third entry opens a list of transactions, where the first opened the year view.
  shop.click(hub->rows().at(2));
  auto* list = qobject_cast<Transaksi*>(shop.pane());
  ASSERT_TRUE(list);
  shop.click(list->findChild<QAbstractButton*>("tambahData"));
  Gaji* form = shop.inTop<Gaji>();
  ASSERT_TRUE(form);
  EXPECT_EQ(shop.ctx->formSlots.getDateku(5), formatDate(shop.today));
  EXPECT_EQ(form->namaField()->text().toStdString(), "Bulan " + setMonth(shop.today.month) + " " + std::to_string(shop.today.year));
  EXPECT_FALSE(form->namaField()->isReadOnly());
  const std::string kode = form->kodeField()->text().toStdString();
  // The second of the two persons named alike.
  Json twin;
  int named = 0;
  // The counter moves only when the name matches, so the second match is kept. With fewer than
  // two, twin stays null and the assertion below stops the test.
  for (const auto& s : shop.staff("t_retail_sales"))
    if (s["nama_sales"] == "Bima Prakoso" && ++named == 2) twin = s;
  ASSERT_TRUE(twin.is_object());
  form->tabBar()->setCurrentIndex(1);
  shop.pick(form->lines(), {twin["id"].dump()});
  ASSERT_EQ(form->lines()->rows().size(), 1u);
  // The name is the same for both persons, so only the id on the line shows who gets paid.
  EXPECT_EQ(shop.local("t_retail_transaksi_log", kode)[0]["id_sales"], twin["id"]);
  shop.click(form->lines()->rows().at(0));
  // A commission's amount cannot be typed over, whereas a salary line's can.
  EXPECT_TRUE(shop.inTop<gaji::PoEditGaji>()->total()->isReadOnly());
  QTest::keyClick(shop.inTop<gaji::PoEditGaji>(), Qt::Key_Escape);
  shop.settle();
  form->tabBar()->setCurrentIndex(0);
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "TUNAI");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("statusTransaksi"), "Tersimpan");
  shop.click(form->saveButton());
  shop.yes();
  ASSERT_FALSE(shop.inTop<Gaji>());
  EXPECT_EQ(shop.remote("t_retail_transaksi_log", kode).at(0)["id_sales"], twin["id"]);
  TransaksiTile* tile = nullptr;
  shop.settle();
  for (auto* t : list->tiles())
    if (t->judul().toStdString() == kode) tile = t;
  ASSERT_TRUE(tile);
  shop.click(tile);
  form = shop.inTop<Gaji>();
  ASSERT_TRUE(form);
  shop.click(form->deleteButton());
  shop.yes();
  shop.settle();
  // The tiles are read afresh after the deletion; the pointer clicked above is not used again.
  for (auto* t : list->tiles()) EXPECT_NE(t->judul().toStdString(), kode);
  EXPECT_TRUE(shop.remote("t_retail_transaksi", kode).empty());
}

TEST(PayrollFlow, AnIncomeEntryFromItsTile) {
  PayrollDemo shop;
  auto* list = shop.tile<Transaksi>("Pemasukan Lainnya");
  ASSERT_TRUE(list);
  shop.click(list->findChild<QAbstractButton*>("tambahData"));
  auto* form = shop.inTop<PemasukanPengeluaran>();
  ASSERT_TRUE(form);
  // Field 1 is the code, 2 the name, 3 the quantity and 4 the price of one.
  const std::string kode = form->field(1)->text().toStdString();
  shop.typeInto(form->field(2), "Sewa Etalase");
  shop.typeInto(form->field(3), "3");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "TUNAI");
  shop.ui.toasts.clear();
  shop.click(form->saveButton());
  // With no price the save is refused before any question is asked, and the same form stays open
  // to be completed.
  EXPECT_TRUE(shop.toasted("Biaya Belum Di Isi"));
  shop.typeInto(form->field(4), "250");
  shop.click(form->saveButton());
  shop.yes();
  ASSERT_FALSE(shop.inTop<PemasukanPengeluaran>());
  Json row = shop.local("t_retail_transaksi_log", kode).at(0);
  // Three at 250 each.
  EXPECT_EQ(row["total"], 750);
  // The code is the prefix followed by the line's own id, so a line with id 12 would have the code
  // PML-12.
  EXPECT_EQ("PML-" + row["id_transaksi"].dump(), kode);
  ASSERT_EQ(shop.remote("t_retail_transaksi_log", kode).size(), 1u);
  EXPECT_EQ(shop.remote("t_retail_transaksi_log", kode)[0]["total"], 750);

  // Reopened: a new quantity, the total recomputed here and there.
  shop.settle();
  TransaksiTile* tile = nullptr;
  for (auto* t : list->tiles())
    if (t->judul().toStdString() == kode) tile = t;
  ASSERT_TRUE(tile);
  shop.click(tile);
  form = shop.inTop<PemasukanPengeluaran>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), "Edit Pemasukan Lainnya");
  shop.typeInto(form->field(3), "4");
  shop.click(form->saveButton());
  shop.yes();
  // Only the quantity was retyped; the price of 250 comes from the saved record, and 4 x 250 =
  // 1000. The first row is checked under the same code, so the edit has to change the entry in
  // place.
  EXPECT_EQ(shop.local("t_retail_transaksi_log", kode).at(0)["total"], 1000);
  EXPECT_EQ(shop.remote("t_retail_transaksi_log", kode).at(0)["total"], 1000);
  // Deleted.
  for (auto* t : list->tiles())
    if (t->judul().toStdString() == kode) tile = t;
  shop.click(tile);
  form = shop.inTop<PemasukanPengeluaran>();
  ASSERT_TRUE(form);
  shop.click(form->deleteButton());
  shop.yes();
  EXPECT_TRUE(shop.local("t_retail_transaksi_log", kode).empty());
  EXPECT_TRUE(shop.remote("t_retail_transaksi_log", kode).empty());
}

}  // namespace
}  // namespace lumora::app
