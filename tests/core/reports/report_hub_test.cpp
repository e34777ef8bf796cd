// The reports tab's tiles over small shops worked out by hand.
#include "reports/report_hub.h"

#include "reports/report_table.h"

#include <gtest/gtest.h>

#include "db/db_helper.h"
#include "support/sale_rows.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;
using Tiles = std::vector<ReportTile>;

// A shop whose menu entries and log lines are added one at a time. The menu entries decide which
// tiles follow the three money tiles.
struct HubShop : ShopContext {
  explicit HubShop(const std::string& kode) : ShopContext(kode) {}
  // A menu entry reaches its table through the id of the table's definition row, so that row is
  // looked up by the full table name first. The table must already be defined for the shop.
  void menu(const std::string& nama, const std::string& suffix) {
    const std::string id = layout::textOf(
        db::selectSqlite(ctx->db(), "m_mobile_sqlite", "id", "where nama = ?", "", {table(suffix)})[0]["id"]);
    db::insertSqlite(ctx->db(), "m_mobile_menu", "nama, posisi_menu, urutan, class, status, icon, id_mobile_sqlite, flag_active",
                     "?, 'Menu Master', ?, 'x', 'Otomatis', ?, ?, '1'",
                     {nama, ++urutan, "ikon/" + nama + ".png", id});
  }
  // `status` is the direction of the money and `state` the state of the transaction. Keys in
  // `extra` replace the defaults, so a caller can rename a line or tie it to a delivery.
  void line(int64_t kind, const char* status, const char* state, Json total, Json extra = Json::object()) {
    Json row = {{"id_jenis_transaksi", kind}, {"status", status}, {"status_transaksi", state}, {"tgl", "2023-05-01"},
                {"total", total}, {"nama_transaksi", "baris"}};
    for (const auto& [k, v] : extra.items()) row[k] = v;
    insert("_transaksi_log", row);
  }
  // Goes up with each menu entry, so the entries' tiles come in the order of the menu() calls.
  int64_t urutan = 0;
};

TEST(ReportTiles, MoneyInOutAndTheBalance) {
  HubShop s("10001");
  // An empty shop still gets its three tiles. The texts are compared exactly, with the space at
  // the end of the labels and the balance written without the dot after Rp.
  EXPECT_EQ(reportTiles(*s), (Tiles{{1, "Total Saldo Masuk ", "Rp.0", kIconMasuk},
                                    {2, "Total Saldo Keluar ", "Rp.0", kIconKeluar},
                                    {3, "Total Saldo KAS ", "Rp0", kIconKas}}));
  s.line(7, "MASUK", "Tersimpan", 150000);
  s.line(7, "MASUK", "Lunas", 50000);
  // The lines that must not count carry 999, so letting in even one would spoil the round totals.
  s.line(7, "MASUK", "Kredit", 999);  // the money condition leaves these out
  s.line(7, "MASUK", "Lunas Tenor", 999);
  s.line(7, "MASUK", "Return", 999);
  s.line(3, "MASUK", "Tersimpan", 25000);
  s.line(4, "KELUAR", "Tersimpan", 1000000);
  s.line(5, "KELUAR", "Return", 30000);  // money out leaves out only "Draft" and "Kredit"
  s.line(5, "KELUAR", "Kredit", 999);
  s.line(1, "KELUAR", "Draft", 999);
  const Tiles t = reportTiles(*s);
  // 150,000 + 50,000 + 25,000: the direction decides, so the line of kind 3 counts too.
  EXPECT_EQ(t[0].value, "Rp.225,000");
  EXPECT_EQ(t[1].value, "Rp.1,030,000");
  // 225,000 - 1,030,000. The balance puts the minus before Rp and groups with dots, unlike the two
  // tiles above it.
  EXPECT_EQ(t[2].value, "-Rp805.000");
}

// One shop with six kinds of menu entry, some of which give several tiles. The three money tiles
// take pictures 1 to 3; the entries start at 5, run to 9 and go on from 1.
TEST(ReportTiles, EachEntryKindAndThePictureCycle) {
  HubShop s("10002");  // retail
  s.menu("Produk", "_produk");
  s.menu("Karyawan", "_karyawan");
  s.menu("Sales", "_sales");
  s.menu("Member", "_member");
  s.menu("Biaya Pengantaran", "_pengiriman");
  s.menu("Suplier", "_suplier");
  auto produk = testing::produkRow(1, "Sabun", 10000, 10);
  produk["total_masuk"] = 5;
  produk["total_keluar"] = 3;
  produk["total_expired"] = 2;
  s.insert("_produk", produk);
  // With the 10 of the first product this makes the 1,510 in stock, large enough to show the
  // grouping comma.
  s.insert("_produk", testing::produkRow(2, "Teh", 5000, 1500));
  s.insert("_karyawan", {{"id", 1}, {"nama_karyawan", "Dewi"}, {"total_gaji", 2200000}});
  s.insert("_karyawan", {{"id", 2}, {"nama_karyawan", "Agus"}, {"total_gaji", 2500000}});
  s.insert("_sales", {{"id", 1}, {"nama_sales", "Ana"}, {"gaji", 1500000}});
  s.insert("_member", {{"id", 1}, {"kode_member", "M1"}, {"nama_member", "Budi"}});
  s.insert("_pengiriman", {{"id", 1}, {"nama_pengiriman", "Kurir"}, {"harga", 10000}});
  s.line(7, "MASUK", "Tersimpan", -10000, {{"nama_transaksi", "Potongan Member M1 / Budi"}});
  // A member discount on a delivery belongs to the delivery tile: 10,000 - 900 = 9,100 there,
  // while the member tile keeps only the -10,000. The draft line below would have made it 19,100.
  s.line(7, "MASUK", "Tersimpan", -900, {{"nama_transaksi", "Potongan Member M1 / Budi"}, {"id_pengiriman", 1}});
  s.line(7, "MASUK", "Tersimpan", 10000, {{"nama_transaksi", "Ongkos Kurir"}, {"id_pengiriman", 1}});
  s.line(7, "MASUK", "Draft", 10000, {{"nama_transaksi", "Ongkos Kurir"}, {"id_pengiriman", 1}});
  const Tiles t = reportTiles(*s);
  std::vector<std::tuple<int, std::string, std::string>> got;
  // Starts at 3 to pass over the money tiles, which the test above covers.
  for (size_t i = 3; i < t.size(); ++i) got.emplace_back(t[i].picture, t[i].label, t[i].value);
  using G = std::vector<std::tuple<int, std::string, std::string>>;
  // An entry's name is put into its labels as it stands, hence the doubled word in "Total Biaya
  // Biaya Pengantaran". Suplier has no rows and still gets a tile with 0.
  EXPECT_EQ(got, (G{{5, "Total Produk", "2"},
                    {6, "Stok Awal Produk", "1,510"},
                    {7, "Produk Masuk", "5"},
                    {8, "Produk Keluar", "3"},
                    {9, "Produk Inventori", "2"},
                    {1, "Sisa Stok Produk", "1,510"},
                    {2, "Total Karyawan", "2"},
                    {3, "Gaji Karyawan / Bulan", "Rp.4,700,000"},
                    {4, "Total Sales", "1"},
                    {5, "Gaji Sales / Bulan", "Rp.1,500,000"},
                    {6, "Total Member", "1"},
                    {7, "Total Potongan Member", "Rp.-10,000"},
                    {8, "Data Biaya Pengantaran", "1"},
                    {9, "Total Biaya Biaya Pengantaran", "Rp.9,100"},
                    {1, "Total Suplier", "0"}}));
  // Index 6 is "Produk Keluar", which has a fixed picture of its own; index 9 is "Total Karyawan",
  // which shows the icon stored with its menu entry.
  EXPECT_EQ(t[6].icon, "dokumen-file/gambar_master-menu-mobile/65%2012-5-2024_10444065.png");
  EXPECT_EQ(t[9].icon, "ikon/Karyawan.png");
}

// The sale of a dish carries an id_menu and must not be added to the member discounts, or the tile
// would show 40,500.
TEST(ReportTiles, TheMemberTileHoldsNoMenuSalesOfARestaurant) {
  HubShop s("10003");  // resto
  s.menu("Member", "_member");
  s.line(7, "MASUK", "Tersimpan", 45000, {{"id_menu", 4}, {"nama_transaksi", "Nasi Goreng"}});
  s.line(7, "MASUK", "Tersimpan", -4500, {{"nama_transaksi", "Potongan Member M1 / Budi"}});
  const Tiles t = reportTiles(*s);
  // Three money tiles, then the member count and the member discounts.
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[4].label, "Total Potongan Member");
  EXPECT_EQ(t[4].value, "Rp.-4,500");
}

TEST(ReportTiles, AnEntryWithoutItsTableFails) {
  HubShop s("10001");
  s.menu("Aset", "_produk");
  // The definition row remains, so the entry still resolves and the failure comes from reading the
  // table. The kind of exception is left open here.
  s->db().exec("DROP TABLE " + s.table("_produk"));
  EXPECT_ANY_THROW(reportTiles(*s));
  // A second shop, as the first has lost its product table. Its entry points to a definition id
  // the test never creates, and that must be a ReportError.
  HubShop t("10001");
  db::insertSqlite(t->db(), "m_mobile_menu", "nama, posisi_menu, urutan, class, status, id_mobile_sqlite, flag_active",
                   "'Hilang', 'Menu Master', 1, 'x', 'Otomatis', '999', '1'");
  EXPECT_THROW(reportTiles(*t), ReportError);
}

}  // namespace
}  // namespace lumora::reports
