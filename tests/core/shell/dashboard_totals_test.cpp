// The Dashboard's figures over a small ledger computed by hand.
#include "shell/dashboard_totals.h"

#include <gtest/gtest.h>

#include "db/db_helper.h"
#include "support/sale_rows.h"

namespace lumora::shell {
namespace {

using Json = nlohmann::ordered_json;
using testing::ShopContext;

// Gives every test below its own retail shop with helpers that write menu entries and ledger lines
// straight into the tables. A test fills these first, then sets the form slots, then calls the
// dashboard functions on the context, because those functions take no figures or filters as
// arguments and can only read what the shop holds.
struct DashboardShop : ShopContext {
  DashboardShop() : ShopContext("10002") {}  // retail: business group 1
  std::string tableId(const std::string& suffix) {
    // Takes the first match without a check, so the suffix must name a table that is already
    // registered in m_mobile_sqlite.
    return layout::textOf(db::selectSqlite(ctx->db(), "m_mobile_sqlite", "id", "where nama = ?", "", {table(suffix)})[0]["id"]);
  }
  // The icon path is built from the entry's name, which lets a test prove which entry a tile came
  // from. Without a tabel, id_mobile_sqlite is stored as an empty string and the entry points to
  // no table definition.
  void menu(const std::string& nama, int urutan, const std::string& status = "Manual", const std::string& tabel = "") {
    db::insertSqlite(ctx->db(), "m_mobile_menu", "nama, posisi_menu, urutan, class, status, icon, id_mobile_sqlite, flag_active",
                     "?, 'Menu Laporan', ?, 'x', ?, ?, ?, '1'",
                     {nama, int64_t{urutan}, status, "ikon/" + nama + ".png", tabel.empty() ? std::string() : tableId(tabel)});
  }
  // A line of any kind on a date.
  void line(int64_t kind, const std::string& status, const std::string& statusTransaksi, const std::string& jenis,
            const std::string& tgl, Json total, Json extra = Json::object()) {
    // total is passed as Json so that a line can carry a whole or a fractional amount.
    Json row = {{"id_jenis_transaksi", kind}, {"status", status}, {"status_transaksi", statusTransaksi},
                {"jenis_pembayaran", jenis},  {"tgl", tgl},       {"total", total}, {"nama_transaksi", "baris"}};
    // Extras are applied last, so they add columns or replace the defaults above; the member
    // discount lines replace nama_transaksi "baris" this way.
    for (const auto& [k, v] : extra.items()) row[k] = v;
    insert("_transaksi_log", row);
  }
  // Keeps only title and text of each tile, in tile order, so one comparison checks figures,
  // wording and order together. Slots 1, 2 and 3 must be set beforehand.
  std::vector<std::pair<std::string, std::string>> totals() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& t : getdataDashboardTotal(**this)) out.emplace_back(t.judul, t.total);
    return out;
  }
};

TEST(DashboardTotals, MoneyTilesOfAPeriodAndAPaymentKind) {
  DashboardShop s;
  // All eight entries share position 1, so the expected order cannot come from the menu positions.
  // Nine tiles result because Montir brings both a salary and a commission tile.
  for (const char* n : {"Saldo Kas", "Laporan Keuangan", "Pemasukan Lainnya", "Produk Masuk", "Bahan Masuk",
                        "Pengeluaran Lainnya", "Montir", "Laba Rugi"})
    s.menu(n, 1);
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-02-01", 100000);
  s.line(7, "MASUK", "Tersimpan", "NON TUNAI", "2024-02-02", 50000);
  s.line(7, "MASUK", "Keranjang", "", "2024-02-03", 7000);  // the cart counts where the money condition keeps it
  // For kind 7, this line and the next three (Draft, Kredit, Return, Lunas Tenor) must all stay
  // out of the income. Return and Lunas Tenor do count for the opening balance of kind 10 further
  // down.
  s.line(7, "MASUK", "Draft", "TUNAI", "2024-02-04", 30000);
  s.line(7, "MASUK", "Kredit", "TUNAI", "2024-02-04", 40000);
  s.line(7, "MASUK", "Return", "TUNAI", "2024-02-04", 9000);
  s.line(7, "MASUK", "Lunas Tenor", "TUNAI", "2024-02-04", 11000);
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-02-05", 1234.6);  // not whole: rounded
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-03-07", 5000);    // on the to-date
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2023-12-31", 999);     // before the period
  s.line(10, "MASUK", "Return", "TUNAI", "2024-01-05", 300000);    // opening balance: no money condition
  s.line(10, "MASUK", "Lunas Tenor", "TUNAI", "2024-01-05", 20000);
  s.line(10, "MASUK", "Deposit", "TUNAI", "2024-01-05", 70000);    // F still applies
  s.line(4, "KELUAR", "Tersimpan", "TUNAI", "2024-03-01", 1500000);
  s.line(11, "KELUAR", "Tersimpan", "TUNAI", "2024-03-01", 60000);
  s.line(12, "KELUAR", "Tersimpan", "NON TUNAI", "2024-03-01", 25000);

  auto& slots = s->formSlots;
  // Slots 1 and 2 hold the first and last day of the period, both inclusive: the 5000 dated on the
  // to-date counts, the 999 from the day before the from-date does not.
  slots.setDate("1", "2024-01-01");
  slots.setDate("2", "2024-03-07");
  slots.setSpinnertxt("3", kSemuaPembayaran);
  using P = std::vector<std::pair<std::string, std::string>>;
  // Opening balance: 300000 + 20000 = 320,000. Income: 100000 + 50000 + 7000 + 1234.6 + 5000 =
  // 163,234.6, shown as 163,235. The last tile leaves the opening balance out: 163,235 - 1,500,000
  // - 60,000 - 25,000 = -1,421,765. Outgoing lines are stored positive and shown negative.
  EXPECT_EQ(s.totals(), (P{{"Total Saldo Awal ", "Rp.320,000"},
                           {"Total Pemasukan Transaksi ", "Rp.163,235"},
                           {"Total Pemasukan Lainnya ", "Rp.0"},
                           {"Total Pembelian Produk ", "Rp.0"},
                           {"Total Pembelian Bahan ", "Rp.0"},
                           {"Total Pengeluaran Lainnya ", "Rp.-1,500,000"},
                           {"Total Gaji Montir ", "Rp.-60,000"},
                           {"Total Komisi Montir  ", "Rp.-25,000"},
                           {"Total Profit / Saldo Kas", "Rp.-1,421,765"}}));

  // Narrowing to TUNAI drops the 50000 paid NON TUNAI and also the cart line, whose payment kind
  // is empty: 100000 + 1234.6 + 5000 gives 106,235.
  slots.setSpinnertxt("3", "TUNAI");
  auto tunai = s.totals();
  EXPECT_EQ(tunai[1].second, "Rp.106,235");
  EXPECT_EQ(tunai[7].second, "Rp.0");  // the commission was paid NON TUNAI
  // 106,235 - 1,500,000 - 60,000; the commission no longer takes part.
  EXPECT_EQ(tunai[8].second, "Rp.-1,453,765");
}

// Each kind of tile has a fixed place, and the menu position decides only between entries that
// share one. Pemasukan Lainnya comes first despite position 6 and the profit last despite position
// 1, while Bahan Masuk precedes Produk Masuk because 2 is before 3.
TEST(DashboardTotals, TilesFollowTheMenuOrderWithinAPlace) {
  DashboardShop s;
  s.menu("Laba Rugi", 1);
  s.menu("Bahan Masuk", 2);
  s.menu("Produk Masuk", 3);
  // A name the dashboard does not know yields no tile: six entries give five titles.
  s.menu("Entah Apa", 4);
  s.menu("Pengeluaran Lainnya", 5);
  s.menu("Pemasukan Lainnya", 6);
  s->formSlots.setDate("1", "2024-01-01");
  s->formSlots.setDate("2", "2024-12-31");
  s->formSlots.setSpinnertxt("3", kSemuaPembayaran);
  s.line(4, "KELUAR", "Tersimpan", "TUNAI", "2024-03-01", 1500000);
  s.line(3, "MASUK", "Tersimpan", "TUNAI", "2024-03-01", 2000000);
  auto tiles = getdataDashboardTotal(*s);
  std::vector<std::string> titles;
  for (const auto& t : tiles) titles.push_back(t.judul);
  EXPECT_EQ(titles, (std::vector<std::string>{"Total Pemasukan Lainnya ", "Total Pembelian Bahan ",
                                              "Total Pembelian Produk ", "Total Pengeluaran Lainnya ",
                                              "Total Profit / Saldo Kas"}));
  // 2,000,000 of kind 3 less 1,500,000 of kind 4.
  EXPECT_EQ(tiles.back().total, "Rp.500,000");
  EXPECT_EQ(tiles[1].icon, "ikon/Bahan Masuk.png");
}

TEST(DashboardTotals, MenuFiguresGrid) {
  {
    // The closing estimate tile appears even with nothing to sum, with a fixed icon instead of one
    // from a menu entry.
    DashboardShop s;  // no "Otomatis" entries
    auto tiles = getdataDashboard(*s);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].judul, "Estimasi Pendapatan Semua");
    EXPECT_EQ(tiles[0].total, "Rp.0");
    EXPECT_EQ(tiles[0].icon, "app-assets/images/pendapatan.png");
  }
  DashboardShop s;
  s.menu("Produk", 1, "Otomatis", "_produk");
  s.menu("Layanan Jasa", 2, "Otomatis", "_service");
  s.menu("Member", 3, "Otomatis", "_member");
  s.menu("Sales", 4, "Otomatis", "_sales");
  s.menu("Nonaktif", 5, "Manual", "_produk");  // not "Otomatis": no tile
  // Stock on hand is 10 + 5 - 3 - 2 = 10. The cost, sales and profit estimates multiply this
  // remainder, not the opening stock, though both happen to be 10 here.
  auto produk = testing::produkRow(1, "Sabun", 10000, 10);  // modal 8000
  produk["total_masuk"] = 5;
  produk["total_keluar"] = 3;
  produk["total_expired"] = 2;  // 10 on hand
  s.insert("_produk", produk);
  for (int i = 0; i < 5; ++i) s.insert("_service", {{"id", i + 1}, {"nama", "Cuci"}, {"harga", 20000}, {"komisi", 5000}});
  s.insert("_sales", {{"id", 1}, {"nama_sales", "Ana"}, {"gaji", 1500000}});
  s.insert("_member", {{"id", 1}, {"kode_member", "M1"}, {"nama_member", "Budi"}});
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-02-01", -10000, {{"nama_transaksi", "Potongan Member M1 / Budi"}});
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-02-01", -5000, {{"nama_transaksi", "Potongan Member M1 / Budi"}});
  // A draft discount is left out, so the member total stays at -10000 - 5000 = -15,000.
  s.line(7, "MASUK", "Draft", "TUNAI", "2024-02-01", -7000, {{"nama_transaksi", "Potongan Member M1 / Budi"}});
  // Other discount lines without a product are not member discounts.
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-02-01", -2500, {{"nama_transaksi", "Potongan Harga BPJS/KIS"}});
  // Its name starts like a member discount, but the line carries an id_pengiriman; counting it
  // would turn the total into -15,900.
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-02-01", -900, {{"nama_transaksi", "Potongan Member X"}, {"id_pengiriman", 3}});

  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& t : getdataDashboard(*s)) got.emplace_back(t.judul, t.total);
  using P = std::vector<std::pair<std::string, std::string>>;
  // The last tile adds the product profit, 10 x (10000 - 8000) = 20,000, and the service profit, 5
  // x (20000 - 5000) = 75,000. Member discounts and the sales salary have tiles of their own but
  // do not lower it. Double spaces in the titles are part of the expected text.
  EXPECT_EQ(got, (P{{"Total Produk", "1 Produk"},
                    {"Stok Awal Produk", "10 Produk"},
                    {"Produk Masuk", "5 Produk"},
                    {"Produk Keluar", "3 Produk"},
                    {"Produk Inventori", "2 Produk"},
                    {"Sisa Stok Produk", "10 Produk"},
                    {"Estimasi Modal Produk", "Rp.80,000"},
                    {"Estimasi Harga Jual Produk", "Rp.100,000"},
                    {"Estimasi Keuntungan Produk", "Rp.20,000"},
                    {"Total Layanan Jasa", "5  Jasa"},
                    {"Estimasi Pendapatan  Jasa", "Rp.100,000"},
                    {"Estimasi Komisi Di Keluarkan", "Rp.25,000"},
                    {"Estimasi Keuntungan  Jasa", "Rp.75,000"},
                    {"Total Member", "1 Member"},
                    {"Total Potongan Member", "Rp.-15,000"},
                    {"Total Sales", "1 Sales"},
                    {"Gaji Sales / Bulan", "Rp.1,500,000"},
                    {"Estimasi Pendapatan Semua", "Rp.95,000"}}));
}

// An "Otomatis" entry needs a table to count; when its definition cannot be found, the whole load
// ends in a DashboardError instead of skipping that tile.
TEST(DashboardTotals, AnEntryWithoutItsTableFailsTheLoaderWithAText) {
  DashboardShop s;
  s.menu("Produk", 1, "Otomatis");  // no table definition
  EXPECT_THROW(getdataDashboard(*s), DashboardError);
}

TEST(DashboardTotals, MonthlyChart) {
  DashboardShop s;
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-03-02", 600000);
  s.line(3, "MASUK", "Tersimpan", "NON TUNAI", "2024-03-20", 400000);
  s.line(4, "KELUAR", "Tersimpan", "TUNAI", "2024-03-11", 400000);
  // The 999 amounts make a leak easy to spot: any of these four lines counted in March 2024 would
  // spoil the round 1,000,000.
  s.line(7, "MASUK", "Draft", "TUNAI", "2024-03-02", 999);
  s.line(7, "MASUK", "Deposit", "TUNAI", "2024-03-02", 999);
  s.line(7, "MASUK", "Return", "TUNAI", "2024-03-02", 999);
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2023-03-02", 999);
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-12-31", 1);
  // Fills the slots from the shop's current date; the chart reads the year from slot 4 and the
  // payment kind from slot 5, so this runs before getDashboardBarr.
  initDashboardFilters(*s);
  EXPECT_EQ(s->formSlots.getSpinnertxt("4"), "2024");
  EXPECT_EQ(s->formSlots.getDateku("1"), "2024-01-01");
  EXPECT_EQ(yearOptions(*s), "2023_!_2024");
  auto months = getDashboardBarr(*s);
  ASSERT_EQ(months.size(), 12u);
  // Months are indexed from 0, so March is 2 and December 11. Its income joins kinds 7 and 3,
  // 600000 + 400000, since the chart groups by MASUK and KELUAR and not by kind.
  EXPECT_EQ(months[2].bulan, "Maret");
  EXPECT_EQ(months[2].total_pemasukan, 1000000);
  EXPECT_EQ(months[2].total_pengeluaran, 400000);
  EXPECT_EQ(months[11].total_pemasukan, 1);
  EXPECT_EQ(months[0].total_pemasukan, 0);

  s->formSlots.setSpinnertxt("5", "NON TUNAI");
  months = getDashboardBarr(*s);
  EXPECT_EQ(months[2].total_pemasukan, 400000);
  // The March expense was paid TUNAI, so this filter empties it too.
  EXPECT_EQ(months[2].total_pengeluaran, 0);

  s->formSlots.setSpinnertxt("4", "2019");
  for (const auto& m : getDashboardBarr(*s)) EXPECT_EQ(m.total_pemasukan + m.total_pengeluaran, 0);
}

TEST(DashboardTotals, GroupedWholeNumbers) {
  EXPECT_EQ(groupedWhole(0), "0");
  EXPECT_EQ(groupedWhole(999), "999");
  EXPECT_EQ(groupedWhole(1234567), "1,234,567");
  EXPECT_EQ(groupedWhole(-15000), "-15,000");
  // The smallest int64 has no positive counterpart, so simply negating it before grouping the
  // digits would overflow.
  EXPECT_EQ(groupedWhole(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(DashboardTotals, ThePeriodAndChartSumsReadTheIndexes) {
  DashboardShop s;
  const std::string log = s.table("_transaksi_log");
  // Dumps SQLite's plan rows to one string to search in. The match is on SQLite's own wording,
  // index name and columns included, so renaming an index or reordering its columns fails the
  // test.
  auto plan = [&](const std::string& sql) { return s->db().query("explain query plan " + sql).dump(); };
  // COVERING means the sum is answered from the index alone. The "not in" condition cannot narrow
  // the search, so status_transaksi and total must be stored in the index to avoid reading each
  // table row.
  EXPECT_NE(plan("select sum(total) from " + log +
                 " where id_jenis_transaksi = 7 and tgl between '2024-01-01' and '2024-02-01' and "
                 "status_transaksi not in ('Draft', 'Deposit', 'Kredit')")
                .find("COVERING INDEX idx_t_retail_transaksi_log_periode (id_jenis_transaksi=? AND tgl>? AND tgl<?)"),
            std::string::npos);
  // The year is a half-open range on the bare tgl column, which lets the index seek; taking the
  // year out with substr in the condition would prevent that. substr(tgl, 6, 2) only forms the
  // month group, "03" for 2024-03-02.
  EXPECT_NE(plan("select status, substr(tgl, 6, 2), sum(total) from " + log +
                 " where tgl >= '2024-01-01' and tgl < '2025-01-01' and status in ('MASUK', 'KELUAR') "
                 "group by status, substr(tgl, 6, 2)")
                .find("COVERING INDEX idx_t_retail_transaksi_log_tahun (tgl>? AND tgl<?)"),
            std::string::npos);
}

}  // namespace
}  // namespace lumora::shell
