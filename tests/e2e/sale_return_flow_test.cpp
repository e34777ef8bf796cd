// The demo shops' reopened sales against the devserver, from the home screen: a sale returned line by line
// and whole, a credit sale's months paid, re-dated and deleted and the sale settled, and a restaurant's
// purchase of raw materials.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <map>

#include "account/akun.h"
#include "app/backoffice/kredit_pembayaran.h"
#include "app/backoffice/po_product_list_add.h"
#include "app/backoffice/produk_list.h"
#include "app/backoffice/produk_masuk_add.h"
#include "app/backoffice/produk_masuk_add_produk.h"
#include "app/backoffice/produk_masuk_add_return.h"
#include "app/backoffice/transaksi_lainnya.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/forms/spinner_costume.h"
#include "app/sales/transaksi.h"
#include "app/shell/home_page.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "backoffice/stock_lines.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "e2e/demo_shop.h"
#include "support/choice_pick.h"
#include "sync/sync_download.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// Drives the desktop screens as a user would, then compares what three places say of the same
// sale: the widgets, the till's local tables and the devserver's tables. SalesDemo carries the
// shared state, a menu page with a shift open and the table prefix, and its helpers chain: list()
// yields a list page, openSale() a form on top of it, and mark(), status() and save() act on that
// form. Each test builds its own shop, and its steps build on one another, since later
// expectations count the rows that earlier clicks left behind. Wherever a click rebuilds a page,
// settle() has to run before its entries are read.
struct SalesDemo : DemoShop {
  PageMenu* menu = nullptr;
  // Prefix of the shop's tables: "retail" gives "t_retail", so a suffix of "_transaksi_log" names
  // t_retail_transaksi_log.
  std::string t;

  explicit SalesDemo(const std::string& word) : DemoShop(word), t("t_" + word) {
    // The comparison is the new value: the row named "Online & Offline" gets status 1 and the
    // other rows of the category 0, so exactly one mode stays on. It runs before homeWithShift(),
    // so the home page is built with the setting in place.
    db::updateSqlite(ctx->db(), "m_settingan_aplikasi", "status = (nama_fild = ?)", "kategori = 'Koneksi'",
                     {std::string("Online & Offline")});
    menu = homeWithShift();
  }
  // The hub's tile of label, from the page of menus: its list.
  Transaksi* list(const QString& label) {
    // A list left open by an earlier call lies over the hub, so it is finished first. This is why
    // a test may call list() again in mid-flow, and why the pointer from the previous call must
    // not be used afterwards.
    if (auto* shown = qobject_cast<Transaksi*>(menu->content()->pages()->top())) {
      Finish(shown);
      settle();
    }
    // The hub may still be the current screen from an earlier call; the cast gives null on another
    // screen, and only then is the menu tile clicked and the hub awaited for up to 3 seconds.
    auto* hub = qobject_cast<TransaksiLainnya*>(menu->content()->screen());
    if (!hub) {
      click(menu->findChild<MenuDarkTile*>("menuTile_Transaksi Lainnya"));
      EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<TransaksiLainnya*>(menu->content()->screen()); }, 3000));
      hub = qobject_cast<TransaksiLainnya*>(menu->content()->screen());
    }
    // ASSERT_TRUE returns without a value and so can't be used in a function that returns a
    // pointer; the failure is recorded here and null handed back, which the caller has to check.
    EXPECT_TRUE(hub);
    if (!hub) return nullptr;
    for (auto* row : hub->rows())
      for (auto* l : row->findChildren<QLabel*>())
        if (l->text() == label) {
          click(row);
          settle();
          // Null when the tile opened something other than a Transaksi page, hence the
          // ASSERT_TRUE(list) in the callers.
          return qobject_cast<Transaksi*>(menu->content()->pages()->top());
        }
    ADD_FAILURE() << "no tile " << label.toStdString();
    return nullptr;
  }
  // Looks the sale up by name, so the name has to be unique among the demo's sales. A missing sale
  // makes at(0) throw, which ends the test rather than returning an empty header. The row is a
  // snapshot: call again after a save to see the new status.
  Json header(const std::string& nama) {
    return ctx->db().query("select * from " + t + "_transaksi where nama_transaksi = ?", {nama}).at(0);
  }
  // The form of the sale named nama, from its tile in the list.
  ProdukMasukAdd* openSale(Transaksi* l, const std::string& nama) {
    // Tiles are titled with the transaction code, not the name, so the name is first turned into
    // its code through the local header.
    const std::string kode = header(nama)["kode_transaksi"];
    for (auto* tile : l->tiles())
      if (tile->judul().toStdString() == kode) {
        click(tile);
        return inTop<ProdukMasukAdd>();
      }
    ADD_FAILURE() << "no tile of " << nama;
    return nullptr;
  }
  // Rows come in the order of the local key, id_ plus the table name (id_t_retail_transaksi_log
  // for the log). Tests rely on it when they take at(0) as the sale's first line. The where text
  // is pasted in as it is, its values bound through v.
  Json local(const std::string& suffix, const std::string& where, const db::SqlValues& v = {}) {
    return ctx->db().query("select * from " + t + suffix + " where " + where + " order by id_" + t + suffix, v);
  }
  Json remote(const std::string& suffix, const std::string& kode) {
    Json out = Json::array();
    // The server hands over the shop's whole table, so the code is filtered here. An empty id_toko
    // reads shop 0 instead of letting stoll throw on an empty string.
    for (const auto& r : server->tableRows(ctx->akun.id_toko.empty() ? 0 : std::stoll(ctx->akun.id_toko), t + suffix))
      if (r["kode_transaksi"] == kode) out.push_back(r);
    return out;
  }
  // Finds the product by its server id, the value a log line keeps in id_produk, and reads it
  // afresh on each call, so before and after can be compared.
  Json produk(const Json& id) { return ctx->db().query("select * from " + t + "_produk where id = ?", {id.get<int64_t>()}).at(0); }
  // Saving takes two clicks, as the form asks for confirmation. Whether the form then closes is
  // left to the caller: a refused save keeps it open.
  void save(ProdukMasukAdd* form) {
    click(form->saveButton());
    click(inTop<QPushButton>("alertYes"));
  }
  // A transaction's lines on one side, each by its server id: what the line is.
  static std::map<int64_t, std::string> shape(const Json& rows) {
    // Keyed by id, so the order of rows on either side doesn't matter and two maps can be compared
    // directly. Rows with the same id fold into one entry, the last one winning. Numbers are
    // compared as written: 5000 and 5000.0 would count as different.
    std::map<int64_t, std::string> out;
    for (const auto& r : rows)
      out[r["id"].get<int64_t>()] = r["id_transaksi"].dump() + " " + r["nama_transaksi"].get<std::string>() + " " +
                                    r["jumlah"].dump() + " x " + r["harga"].dump() + " = " + r["total"].dump() + " " +
                                    r["status_transaksi"].get<std::string>();
    return out;
  }
  // The till's half of the comparison and onServer() the other half; equal maps mean the same ids
  // carry the same group, name, amounts and status on both sides.
  std::map<int64_t, std::string> till(const std::string& kode) { return shape(local("_transaksi_log", "kode_transaksi = ?", {kode})); }
  std::map<int64_t, std::string> onServer(const std::string& kode) { return shape(remote("_transaksi_log", kode)); }
  // The return page's line at index marked with the editor's choice (0 "Tersimpan", 1 "Return") and saved.
  void mark(ProdukMasukAddReturn* page, size_t index, int choice) {
    click(page->entries().at(index));
    // The choice is sent as the popup's own signal instead of a click on an entry. The settle()
    // after it lets the editor take the choice before the save button is pressed. A failed ASSERT
    // leaves mark() only, and the calling test goes on.
    ChoiceList* choices = inTop<Spinner>("statusReturn")->open();
    ASSERT_TRUE(choices);
    emit choices->chosen(choice);
    settle();
    click(inTop<QAbstractButton>("simpanReturn"));
  }
  void status(ProdukMasukAdd* form, const char* chosen) {
    // The status spinner is used from the first tab, so the form is left there: a test that goes
    // on with the lines or the schedule has to switch tabs again.
    form->tabBar()->setCurrentIndex(0);
    settle();
    lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("statusTransaksi"), chosen);
  }
};

TEST(SaleReturnFlow, RetailLinesReturnedOneByOneThenTheWholeSale) {
  SalesDemo shop("retail");
  Transaksi* list = shop.list("Return Penjualan");
  ASSERT_TRUE(list);
  ProdukMasukAdd* form = shop.openSale(list, "Penjualan Toko");
  ASSERT_TRUE(form);
  const Json h = shop.header("Penjualan Toko");
  const std::string kode = h["kode_transaksi"];
  form->tabBar()->setCurrentIndex(1);
  // What lies behind tab 1 depends on the kind of sale: the return page here, ProdukMasukAddKredit
  // for a credit sale, ProdukMasukAddProduk for a purchase. The cast checks that the form picked
  // the right one.
  auto* page = qobject_cast<ProdukMasukAddReturn*>(form->page(1));
  ASSERT_TRUE(page);
  shop.settle();
  ASSERT_EQ(page->entries().size(), 4u);
  EXPECT_EQ(page->totalLabel()->text().toStdString(),
            "Total Return Penjualan= " + rupiah(static_cast<double>(h["total"].get<int64_t>())));
  EXPECT_EQ(page->entries()[3]->findChild<QLabel*>("rowNama")->text().toStdString(), "PPN 11% - " + kode);
  lumora::testing::saveGrab(shop.root.get(), "e2e_return_lines.png");

  // The line of 2 with a bonus of 1 and a discount returned: three rows, the product's sold totals down.
  const Json main = shop.local("_transaksi_log", "kode_transaksi = ?", {kode}).at(0);
  // Product totals are read before the first mark, since all later expectations are differences
  // from this snapshot and not fixed demo numbers.
  const Json before = shop.produk(main["id_produk"]);
  // What the line brought in: two at full price less the 2000 discount. The bonus piece adds
  // nothing, so a price of 15000 would give 30000 - 2000 = 28000.
  const int64_t net = 2 * main["harga"].get<int64_t>() - 2000;
  shop.mark(page, 0, 1);
  // The main, bonus and discount rows share one id_transaksi, which is how a single mark on the
  // page reaches all three.
  const Json rows = shop.local("_transaksi_log", "id_transaksi = ?", {main["id_transaksi"].get<int64_t>()});
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& r : rows) EXPECT_EQ(r["status_transaksi"], "Return");
  Json after = shop.produk(main["id_produk"]);
  // Three pieces come back, the 2 sold and the 1 given as a bonus, while the money below drops by
  // the net of the 2 alone.
  EXPECT_EQ(after["total_keluar"].get<int64_t>(), before["total_keluar"].get<int64_t>() - 3);
  EXPECT_EQ(after["total_harga_keluar"].get<int64_t>(), before["total_harga_keluar"].get<int64_t>() - net);
  // Each comparison adds 0 or 1. The count covers the whole sale, so 3 also shows that its other
  // lines were left alone.
  int returned = 0;
  for (const auto& r : shop.remote("_transaksi_log", kode)) returned += r["status_transaksi"] == "Return";
  EXPECT_EQ(returned, 3) << "the server has the update";
  // Choice 0 undoes the return, and the totals must land exactly on the snapshot; adding back 2
  // instead of 3 pieces, or the price without the discount, would show here.
  shop.mark(page, 0, 0);
  after = shop.produk(main["id_produk"]);
  EXPECT_EQ(after["total_keluar"], before["total_keluar"]);
  EXPECT_EQ(after["total_harga_keluar"], before["total_harga_keluar"]);

  // The header saved "Return": every line with it.
  shop.status(form, "Return");
  shop.save(form);
  // The saved form has closed, so nothing of that type is on top and form must not be touched any
  // more.
  EXPECT_FALSE(shop.inTop<ProdukMasukAdd>());
  for (const auto& r : shop.local("_transaksi_log", "kode_transaksi = ?", {kode})) EXPECT_EQ(r["status_transaksi"], "Return");
  for (const auto& r : shop.remote("_transaksi_log", kode)) EXPECT_EQ(r["status_transaksi"], "Return");
  EXPECT_EQ(shop.remote("_transaksi", kode).at(0)["status_transaksi"], "Return");
}

// A line with a bonus and a discount returned and restored: each of its rows stays itself on the server,
// and a "Sync Data" brings back what the till has.
TEST(SaleReturnFlow, AReturnedLineIsTheSameRowsOnTheTillAndTheServer) {
  SalesDemo shop("retail");
  ProdukMasukAdd* form = shop.openSale(shop.list("Return Penjualan"), "Penjualan Toko");
  ASSERT_TRUE(form);
  const std::string kode = shop.header("Penjualan Toko")["kode_transaksi"];
  form->tabBar()->setCurrentIndex(1);
  auto* page = qobject_cast<ProdukMasukAddReturn*>(form->page(1));
  ASSERT_TRUE(page);
  shop.settle();
  const auto stored = shop.till(kode);
  // Both sides have to agree before anything is marked, otherwise a later mismatch could stem from
  // the demo data and not from the return.
  ASSERT_EQ(shop.onServer(kode), stored);
  // The income figure is kept from before the return. The maps hold one entry per id and can't
  // show a row stored twice, so this is compared as well after the sync.
  const std::string pemasukan = backoffice::getdataList(*shop.ctx).pemasukan;
  shop.mark(page, 0, 1);
  const auto returned = shop.till(kode);
  int rows = 0;
  // shape() ends each line with its status, so " Return", 7 characters with its space, is looked
  // for at the end. The size check comes first because size() - 7 is unsigned and would wrap on a
  // shorter string.
  for (const auto& [id, line] : returned) rows += line.size() > 7 && line.substr(line.size() - 7) == " Return";
  EXPECT_EQ(rows, 3) << "the main, bonus and discount rows";
  EXPECT_EQ(shop.onServer(kode), returned);
  shop.mark(page, 0, 0);
  EXPECT_EQ(shop.till(kode), stored);
  EXPECT_EQ(shop.onServer(kode), stored);
  // The form is left before the sync, so the download is checked with no open page working on the
  // same sale.
  shop.click(form->backButton());
  sync::simpandatasinkornisasi(*shop.ctx);  // "Sync Data"
  shop.settle();
  EXPECT_EQ(shop.till(kode), stored);
  EXPECT_EQ(shop.onServer(kode), stored);
  EXPECT_EQ(backoffice::getdataList(*shop.ctx).pemasukan, pemasukan);
}

// A credit sale's month 11 was paid in the very second another credit sale was made: the payment and
// that sale's first line share an id. Deleting the payment leaves the other sale as it was.
TEST(SaleReturnFlow, AnInstalmentDeletedLeavesTheSaleThatSharesItsId) {
  SalesDemo shop("retail");
  Transaksi* list = shop.list("Kredit Penjualan");
  ASSERT_TRUE(list);
  const std::string kode = shop.header("Kredit 12 Bulan")["kode_transaksi"];
  const std::string other = shop.header("Kredit Sekali Bayar")["kode_transaksi"];
  const Json payment = shop.local("_transaksi_log", "kode_transaksi = ? and nama_transaksi like 'Pembayaran Bulan Ke 11 %'",
                                  {kode}).at(0);
  // The same id_transaksi under another code: a delete that went by id_transaksi alone would take
  // this row too.
  const auto sharing = shop.local("_transaksi_log", "kode_transaksi = ? and id_transaksi = ?",
                                  {other, payment["id_transaksi"].get<int64_t>()});
  // The precondition that gives the test its meaning; without a shared id the checks on the other
  // sale would pass whatever the delete goes by.
  ASSERT_EQ(sharing.size(), 1u) << "the demo's payment shares its id with the other sale's line";
  const auto otherBefore = shop.till(other);
  ASSERT_EQ(shop.onServer(other), otherBefore);
  ProdukMasukAdd* form = shop.openSale(list, "Kredit 12 Bulan");
  ASSERT_TRUE(form);
  form->tabBar()->setCurrentIndex(2);
  auto* schedule = qobject_cast<SetKreditPembayaran*>(form->page(2));
  ASSERT_TRUE(schedule);
  shop.settle();
  // Rows are counted from 0, so month 11 is row 10.
  shop.click(schedule->rows().at(10));
  shop.click(shop.inTop<QAbstractButton>("hapusPembayaran"));
  shop.click(shop.inTop<QPushButton>("alertYes"));
  EXPECT_EQ(schedule->rows().at(10)->findChild<QLabel*>("rowSubtitle")->text(), "Belum Di Bayar");
  // Looked up by id, the row's own key, because id_transaksi would still find the other sale's
  // line.
  EXPECT_TRUE(shop.local("_transaksi_log", "id = ?", {payment["id"].get<int64_t>()}).empty());
  EXPECT_EQ(shop.till(kode), shop.onServer(kode)) << "the payment is gone on both sides";
  EXPECT_EQ(shop.till(other), otherBefore);
  EXPECT_EQ(shop.onServer(other), otherBefore);
}

// Each block has its own shop, gone at the closing brace before the next one is built. They cover
// what differs by trade: sold totals kept on the menu item, several workers on one line, and
// rental periods.
TEST(SaleReturnFlow, RestoKlinikAndRentalSalesOnTheReturnPage) {
  {
    SalesDemo shop("resto");
    ProdukMasukAdd* form = shop.openSale(shop.list("Return Penjualan"), "Meja 3");
    ASSERT_TRUE(form);
    form->tabBar()->setCurrentIndex(1);
    auto* page = qobject_cast<ProdukMasukAddReturn*>(form->page(1));
    shop.settle();
    ASSERT_EQ(page->entries().size(), 2u);
    const std::string kode = shop.header("Meja 3")["kode_transaksi"];
    const Json line = shop.local("_transaksi_log", "kode_transaksi = ?", {kode}).at(0);
    // Reads the row again on each call, so the same lambda serves before and after the return. A
    // restaurant line points at _menu through id_menu, not at _produk.
    auto menu = [&] { return shop.local("_menu", "id = ?", {line["id_menu"].get<int64_t>()}).at(0); };
    const int64_t sold = menu()["total_keluar"];
    shop.click(page->entries()[0]);
    ChoiceList* choices = shop.inTop<Spinner>("statusReturn")->open();
    ASSERT_TRUE(choices);
    emit choices->chosen(1);
    shop.settle();
    shop.click(shop.inTop<QAbstractButton>("simpanReturn"));
    EXPECT_EQ(menu()["total_keluar"].get<int64_t>(), sold - line["jumlah"].get<int64_t>()) << "the menu item sold less";
  }
  {
    SalesDemo shop("klinik");
    ProdukMasukAdd* form = shop.openSale(shop.list("Return Penjualan"), "Pasien Umum");
    ASSERT_TRUE(form);
    form->tabBar()->setCurrentIndex(1);
    auto* page = qobject_cast<ProdukMasukAddReturn*>(form->page(1));
    shop.settle();
    ASSERT_EQ(page->entries().size(), 2u);
    const QString workers = page->entries()[0]->findChild<QLabel*>("rowDikerjakan")->text();
    // Names are joined by commas, so one comma stands for two workers.
    EXPECT_EQ(workers.count(","), 1) << workers.toStdString() << ": two workers";
    EXPECT_EQ(page->entries()[1]->findChild<QLabel*>("rowNama")->text(), "Potongan Harga BPJS/KIS");
  }
  {
    SalesDemo shop("rental");
    ProdukMasukAdd* form = shop.openSale(shop.list("Return Penjualan"), "Sewa Kamera");
    ASSERT_TRUE(form);
    form->tabBar()->setCurrentIndex(1);
    auto* page = qobject_cast<ProdukMasukAddReturn*>(form->page(1));
    shop.settle();
    ASSERT_EQ(page->entries().size(), 2u);
    for (auto* e : page->entries()) EXPECT_TRUE(e->findChild<QLabel*>("rowPeriode")->text().contains(" Sampai "));
    lumora::testing::saveGrab(shop.root.get(), "e2e_return_rental.png");
  }
}

// The order of steps carries the test: month 3 is paid, saved again and deleted, then a return and
// an early settlement are refused, and only with month 6 paid does "Lunas" go through. The row
// counts on the server follow that order.
TEST(SaleReturnFlow, CreditMonthsPaidAndTheSaleSettled) {
  SalesDemo shop("retail");
  Transaksi* list = shop.list("Kredit Penjualan");
  ASSERT_TRUE(list);
  ProdukMasukAdd* form = shop.openSale(list, "Kredit 6 Bulan");
  ASSERT_TRUE(form);
  const Json h = shop.header("Kredit 6 Bulan");
  const std::string kode = h["kode_transaksi"];
  // The header's total_kredit is used as the amount of one month, so two paid months must add up
  // to twice this value.
  const int64_t perBulan = h["total_kredit"];
  // The lines: the item and "Bunga Kredit" in red "Data Produk Kredit"; searched and cleared.
  form->tabBar()->setCurrentIndex(1);
  auto* lines = qobject_cast<ProdukMasukAddKredit*>(form->page(1));
  ASSERT_TRUE(lines);
  shop.settle();
  ASSERT_EQ(lines->entries().size(), 2u);
  EXPECT_EQ(lines->entries()[1]->findChild<QLabel*>("rowStatus")->text(), "Data Produk Kredit");
  QTest::keyClicks(lines->header()->searchField(), "Bunga");
  shop.settle();
  EXPECT_EQ(lines->entries().size(), 1u);
  shop.click(lines->header()->clearButton());
  EXPECT_EQ(lines->entries().size(), 2u);
  // The schedule: months 1 and 2 paid.
  form->tabBar()->setCurrentIndex(2);
  auto* schedule = qobject_cast<SetKreditPembayaran*>(form->page(2));
  ASSERT_TRUE(schedule);
  shop.settle();
  ASSERT_EQ(schedule->rows().size(), 6u);
  int unpaid = 0;
  for (auto* r : schedule->rows()) unpaid += r->findChild<QLabel*>("rowSubtitle")->text() == "Belum Di Bayar";
  // Six months less the two already paid.
  EXPECT_EQ(unpaid, 4);
  EXPECT_EQ(schedule->totalLabel()->text().toStdString(), "Total Di Bayarkan= " + rupiah(2.0 * perBulan));
  lumora::testing::saveGrab(shop.root.get(), "e2e_kredit_schedule.png");

  // Takes the month as people count it, from 1, and clicks row month - 1. On an unpaid month this
  // inserts a payment, on a paid one it updates the payment that is there.
  auto pay = [&](int month) {
    shop.click(schedule->rows().at(static_cast<size_t>(month - 1)));
    shop.click(shop.inTop<QAbstractButton>("simpanPembayaran"));
  };
  auto payment = [&](int month) {
    // The space before % ends the number: month 1 searches "Pembayaran Bulan Ke 1 %", which
    // doesn't match "Pembayaran Bulan Ke 11 / ...".
    return shop.local("_transaksi_log", "kode_transaksi = ? and nama_transaksi like ?",
                      {kode, "Pembayaran Bulan Ke " + std::to_string(month) + " %"});
  };
  pay(3);
  Json p3 = payment(3);
  ASSERT_EQ(p3.size(), 1u);
  // Two spaces before the slash when a payment is inserted, one when it is saved again. The
  // difference is how the checks below tell an update from an insert.
  EXPECT_EQ(p3[0]["nama_transaksi"], "Pembayaran Bulan Ke 3  / " + kode);
  EXPECT_EQ(p3[0]["status_transaksi"], "Terbayar");
  EXPECT_EQ(p3[0]["jumlah"], 1);
  EXPECT_EQ(p3[0]["total"], perBulan);
  // Five rows: the item, its interest line, months 1 and 2, and now month 3. Deleting month 3
  // brings it back to four.
  EXPECT_EQ(shop.remote("_transaksi_log", kode).size(), 5u) << "inserted on the server";
  pay(3);
  p3 = payment(3);
  EXPECT_EQ(p3[0]["nama_transaksi"], "Pembayaran Bulan Ke 3 / " + kode);
  bool updated = false;
  for (const auto& r : shop.remote("_transaksi_log", kode)) updated = updated || r["nama_transaksi"] == p3[0]["nama_transaksi"];
  EXPECT_TRUE(updated);
  shop.click(schedule->rows()[2]);
  shop.click(shop.inTop<QAbstractButton>("hapusPembayaran"));
  shop.click(shop.inTop<QPushButton>("alertYes"));
  EXPECT_TRUE(payment(3).empty());
  EXPECT_EQ(shop.remote("_transaksi_log", kode).size(), 4u);
  EXPECT_EQ(schedule->rows()[2]->findChild<QLabel*>("rowSubtitle")->text(), "Belum Di Bayar");

  // No return while payments stand; no settlement before every month is paid.
  shop.status(form, "Return Kredit");
  shop.save(form);
  EXPECT_TRUE(shop.toasted("Untuk Return Transaksi, Mohon Hapus Pembayaran Kredit"));
  ASSERT_EQ(shop.inTop<ProdukMasukAdd>(), form) << "the form stays open";
  // status() left the form on its first tab, so the schedule is brought back before pay() clicks
  // its rows.
  form->tabBar()->setCurrentIndex(2);
  shop.settle();
  // Month 6 is left out on purpose, so the settlement that follows is refused with one month open.
  for (int m : {3, 4, 5}) pay(m);
  shop.status(form, "Lunas");
  shop.save(form);
  EXPECT_TRUE(shop.toasted("Pembayaran Kredit Belum Di Bayarkan Semua"));
  ASSERT_EQ(shop.inTop<ProdukMasukAdd>(), form);
  EXPECT_EQ(shop.header("Kredit 6 Bulan")["status_transaksi"], "Kredit");
  form->tabBar()->setCurrentIndex(2);
  shop.settle();
  pay(6);
  // Read before the settlement, which rewrites the status of the payments; the date must survive
  // that update.
  const std::string paidFirst = payment(1).at(0)["tgl"];
  shop.status(form, "Lunas");
  shop.save(form);
  EXPECT_FALSE(shop.inTop<ProdukMasukAdd>());
  EXPECT_EQ(shop.header("Kredit 6 Bulan")["status_transaksi"], "Lunas");
  EXPECT_EQ(payment(1).at(0)["status_transaksi"], "Lunas Tenor");
  EXPECT_EQ(payment(1).at(0)["tgl"], paidFirst) << "a payment keeps its date";
  // rfind(..., 0) == 0 means "starts with": payments become "Lunas Tenor", while the item and
  // interest lines become "Lunas" like the header.
  for (const auto& r : shop.remote("_transaksi_log", kode))
    EXPECT_EQ(r["status_transaksi"], r["nama_transaksi"].get<std::string>().rfind("Pembayaran", 0) == 0 ? "Lunas Tenor" : "Lunas");
  // Saved again as "Lunas" from the settled list.
  list = shop.list("Kredit Penjualan");
  // The sale is no longer "Kredit", so its tile is looked for under the "Lunas" chip.
  for (auto* chip : list->findChild<QWidget*>("statusChips")->findChildren<QAbstractButton*>())
    if (chip->text() == "Lunas") shop.click(chip);
  form = shop.openSale(list, "Kredit 6 Bulan");
  ASSERT_TRUE(form);
  shop.status(form, "Lunas");
  shop.save(form);
  EXPECT_FALSE(shop.inTop<ProdukMasukAdd>());

  // Twelve months with 2 and 11 paid: month 1 unpaid; paid at once: the notice only.
  list = shop.list("Kredit Penjualan");
  form = shop.openSale(list, "Kredit 12 Bulan");
  ASSERT_TRUE(form);
  form->tabBar()->setCurrentIndex(2);
  schedule = qobject_cast<SetKreditPembayaran*>(form->page(2));
  shop.settle();
  ASSERT_EQ(schedule->rows().size(), 12u);
  // Months are matched by their number, not by how many were paid: with 2 and 11 paid, row 0 stays
  // open and row 10 is filled. Filling from the top would mark rows 0 and 1.
  EXPECT_EQ(schedule->rows()[0]->findChild<QLabel*>("rowSubtitle")->text(), "Belum Di Bayar");
  EXPECT_NE(schedule->rows()[10]->findChild<QLabel*>("rowSubtitle")->text(), "Belum Di Bayar");
  shop.click(form->backButton());
  form = shop.openSale(list, "Kredit Sekali Bayar");
  ASSERT_TRUE(form);
  form->tabBar()->setCurrentIndex(2);
  schedule = qobject_cast<SetKreditPembayaran*>(form->page(2));
  shop.settle();
  // A sale paid at once has no months, so the page shows its notice and no rows to click.
  EXPECT_TRUE(schedule->rows().empty());
  EXPECT_TRUE(schedule->notice());
}

TEST(SaleReturnFlow, RestoMaterialPurchase) {
  SalesDemo shop("resto");
  Transaksi* list = shop.list("Pembelian Bahan");
  ASSERT_TRUE(list);
  shop.click(list->findChild<QAbstractButton*>("tambahData"));
  auto* form = shop.inTop<ProdukMasukAdd>();
  ASSERT_TRUE(form);
  // The form already shows a code before the first save; the lines and the header are found by it
  // from here on.
  const std::string kode = form->kodeField()->text().toStdString();
  QTest::keyClicks(form->namaField()->lineEdit(), "Belanja Dapur");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("jenisPembayaran"), "TUNAI");
  lumora::testing::pickChoice(form->findChild<SpinnerStandar*>("statusTransaksi"), "Tersimpan");
  form->tabBar()->setCurrentIndex(1);
  auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
  ASSERT_TRUE(page);
  // Shop 3's materials in the server's order. The picker's indices are taken to follow it, so
  // bahan[1] is the material behind index 1.
  const auto bahan = shop.server->tableRows(3, "t_resto_bahan");
  auto pick = [&](const std::vector<size_t>& which) {
    shop.click(page->addButton());
    auto* picker = shop.inTop<produk::PoBahanListAdd>();
    ASSERT_TRUE(picker);
    SpinnerCostumeDialog* choices = picker->picker()->open();
    ASSERT_TRUE(choices);
    for (size_t i : which) choices->toggleShown(static_cast<int>(i));
    shop.click(choices->okButton());
    for (size_t i : which)
      EXPECT_NE(picker->summary()->findChildren<QWidget*>().size(), 0u) << bahan[i]["nama_bahan"];
    shop.click(shop.inTop<QAbstractButton>("simpanPilihan"));
  };
  pick({0, 1});
  ASSERT_EQ(page->entries().size(), 2u);
  pick({0});
  ASSERT_EQ(page->entries().size(), 2u) << "a material already a line adds nothing";
  // By the sums checked below, slot 18 is the quantity, 19 the price, 21 the bonus and 22 the
  // discount. Slots left out keep their value.
  auto edit = [&](int index, const std::vector<std::pair<int, const char*>>& fields) {
    shop.click(page->entries().at(static_cast<size_t>(index)));
    auto* editor = shop.inTop<produk::PoEditProduct>();
    ASSERT_TRUE(editor);
    for (auto [slot, text] : fields) {
      // Selecting everything makes the typed text replace the old value. Typing an empty text
      // would send no key at all, so Delete clears the selection instead.
      QLineEdit* e = editor->field(slot)->lineEdit();
      e->selectAll();
      if (*text) QTest::keyClicks(e, text);
      else QTest::keyClick(e, Qt::Key_Delete);
    }
    shop.click(shop.inTop<QAbstractButton>("simpanLine"));
  };
  edit(0, {{18, "2"}, {19, "5000"}, {22, "1000"}});
  const int64_t second = bahan[1]["harga"];
  // 2 x 5000 - 1000 = 9000 for the first material; the second is untouched and counts once at its
  // own price.
  EXPECT_EQ(page->totalLabel()->text().toStdString(), "Total Pembelian Bahan= " + rupiah(9000.0 + second));
  edit(0, {{21, "1"}});
  QTest::keyClicks(page->header()->searchField(), "Bonus");
  shop.settle();
  ASSERT_EQ(page->entries().size(), 1u) << "the bonus row alone";
  shop.click(page->header()->clearButton());
  // An emptied bonus takes its row out of the log, not merely down to zero, so the total below is
  // still 9000 plus the second material.
  edit(0, {{21, ""}});
  EXPECT_TRUE(shop.local("_transaksi_log", "kode_transaksi = ? and nama_transaksi like 'Bonus %'", {kode}).empty());
  shop.save(form);
  EXPECT_FALSE(shop.inTop<ProdukMasukAdd>());
  EXPECT_EQ(shop.local("_transaksi", "kode_transaksi = ?", {kode}).at(0)["total"], 9000 + second);
  EXPECT_EQ(shop.remote("_transaksi", kode).size(), 1u);
  // Two materials and the first one's discount; a bonus row left behind would make it four.
  EXPECT_EQ(shop.remote("_transaksi_log", kode).size(), 3u);
  for (const auto& r : shop.remote("_transaksi_log", kode)) EXPECT_EQ(r["id_jenis_transaksi"], 13);

  // Reopened, edited line by line and left by the back arrow: its header's total is its lines' on both sides.
  list = shop.list("Pembelian Bahan");
  form = shop.openSale(list, "Belanja Dapur");
  ASSERT_TRUE(form);
  form->tabBar()->setCurrentIndex(1);
  page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
  ASSERT_TRUE(page);
  shop.settle();
  // The price of 5000 and the discount of 1000 stay from the first edit, so this line is 4 x 5000
  // - 1000 = 19000. The second becomes 1000 - 500 = 500, together 19500.
  edit(0, {{18, "4"}, {21, "2"}});
  edit(1, {{19, "1000"}, {22, "500"}});
  // Left without saving the form: the line edits are stored by their own editor, and the header's
  // total has to follow them all the same.
  shop.click(form->backButton());
  EXPECT_FALSE(shop.inTop<ProdukMasukAdd>());
  const int64_t lines = totalOf(shop.local("_transaksi_log", "kode_transaksi = ?", {kode}));
  EXPECT_EQ(lines, 4 * 5000 - 1000 + 1000 - 500);
  EXPECT_EQ(shop.local("_transaksi", "kode_transaksi = ?", {kode}).at(0)["total"], lines);
  EXPECT_EQ(shop.remote("_transaksi", kode).at(0)["total"], lines);
  EXPECT_EQ(totalOf(shop.remote("_transaksi_log", kode)), lines);
  EXPECT_EQ(shop.onServer(kode), shop.till(kode));
}

}  // namespace
}  // namespace lumora::app
