// The product, menu-item and service reports over small shops worked out by hand: every sub-report's
// rows for several filter sets, both sort directions, the checks before a run and the subtitle.
#include "reports/laporan_item.h"

#include <gtest/gtest.h>

#include "reports/laporan_keuangan.h"
#include "support/sale_rows.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;
using Rows = std::vector<Row>;

// Seeds small in-memory shops with product, menu or service rows and ledger lines, then compares
// the text rows that itemRows returns with figures worked out by hand. The filters travel through
// the context's form slots rather than as arguments: slots 4 and 5 hold status and payment kind, 7
// and 8 the sort direction and column, and the date range sits beside them. A test therefore
// inserts its rows, sets the slots and only then runs a sub-report. What a slot was given stays
// for the next run on the same shop, so loops over several cases set the slots they depend on each
// time.
struct ItemShop : ShopContext {
  explicit ItemShop(const std::string& kode) : ShopContext(kode) {
    // The clock has to be set before initItemFilters, because the opening range comes from it: 13
    // December gives 01/12/2026 - 13/12/2026. The dates of the seeded lines are chosen around
    // those two ends.
    clock->set({2026, 12, 13, 10, 0, 0});
    initItemFilters(**this);
  }
  // Writes one ledger line. The item column is a parameter because products, menu items and
  // services are each referenced through their own column, and item, jumlah and total are Json so
  // that a test can pass whole or fractional numbers.
  void line(int64_t kind, const char* itemColumn, Json item, Json jumlah, Json total, const std::string& state,
            const std::string& bayar, const std::string& tgl, Json extra = Json::object()) {
    Json row = {{"id_jenis_transaksi", kind}, {itemColumn, item},  {"jumlah", jumlah},   {"total", total},
                {"status_transaksi", state},  {"status", "MASUK"}, {"jenis_pembayaran", bayar}, {"tgl", tgl}};
    // Extra keys are assigned after the defaults, so they can add a column such as persen_komisi
    // or replace one already set above.
    for (const auto& [k, v] : extra.items()) row[k] = v;
    insert("_transaksi_log", row);
  }
  // Both slots must hold a value before itemRefusal lets a report through. The column is given by
  // its visible heading, not by its key.
  void sort(const std::string& column, const std::string& direction) {
    ctx->formSlots.setSpinnertxt("8", column);
    ctx->formSlots.setSpinnertxt("7", direction);
  }
  // Builds the same kind of entry a menu would supply: label picks the sub-report,
  // id_jenis_transaksi feeds kindFilter, and data lists the status words accepted when no single
  // status is chosen.
  Rows rows(ItemKind kind, const std::string& label, Json kinds, Json words) {
    const Json entry = {{"label", label}, {"id_jenis_transaksi", kinds}, {"data", words}};
    return itemRows(**this, kind, kindFilter(entry), entry);
  }
};

// A retail shop: three products, sales with bonus, discount and commission lines, purchases with a
// bonus and a discount row, stock-outs without a payment kind, and lines the filters leave out.
struct ProdukShop : ItemShop {
  // The seeded amounts are small enough to add up by hand, and each line outside the expected
  // figures is there to fail one particular filter.
  ProdukShop() : ItemShop("10002") {
    Json sabun = testing::produkRow(1, "Sabun", 5000, 10);
    // These counters live on the product row itself, so the stock report needs no ledger line for
    // them: 10 + 5 - 3 - 1 leaves 11.
    sabun["total_masuk"] = 5;
    sabun["total_keluar"] = 3;
    sabun["total_expired"] = 1;
    insert("_produk", sabun);
    Json teh = testing::produkRow(2, "Teh", 3000, 0);
    // An empty string instead of a number, to prove that the stock columns read it as 0 both when
    // shown and when sorted.
    teh["stok_awal"] = "";
    insert("_produk", teh);
    insert("_produk", testing::produkRow(3, "Kopi", 1000, 7));
    auto sale = [&](int64_t id, Json jumlah, Json total, const char* state, const char* bayar, const char* tgl,
                    Json extra = Json::object()) { line(7, "id_produk", id, jumlah, total, state, bayar, tgl, extra); };
    // Commission is the line total times this rate: 50,000 x 0.1 = 5,000. The discount line below
    // carries no rate, so it does not reduce the commission to 4,500.
    sale(1, 10, 50000, "Tersimpan", "TUNAI", "2026-12-02", {{"persen_komisi", 0.1}});
    sale(1, 1, -5000, "Tersimpan", "TUNAI", "2026-12-02");                         // discount line
    sale(1, 2, 0, "Lunas", "NON TUNAI", "2026-12-13");                             // bonus, on the end date
    sale(2, 3, 9000, "Lunas", "NON TUNAI", "2026-12-05", {{"persen_komisi", 0.05}});
    sale(2, 1, 3000, "Lunas", "TUNAI", "2026-12-14");                              // the day after
    sale(2, 5, 15000, "Draft", "TUNAI", "2026-12-05");                             // held
    // Left out even when all payment kinds are selected. If it counted, Sabun would show 13 units
    // and 50,000 instead of 12 and 45,000.
    sale(1, 1, 5000, "Tersimpan", "", "2026-12-05");                               // no payment kind
    // A total of 0 marks a bonus and a negative total a discount, on purchases (kind 5) just as on
    // sales (kind 7). The quantity matters for the first, the amount for the second.
    line(5, "id_produk", 1, 4, 0, "Tersimpan", "TUNAI", "2026-12-03");             // bonus received
    line(5, "id_produk", 1, 1, -2000, "Tersimpan", "TUNAI", "2026-12-03");         // purchase discount
    line(5, "id_produk", 2, 9, 0, "Draft", "TUNAI", "2026-12-03");                 // draft purchase
    // Stock-outs (kind 6) keep their reason in the status column, and the inventory report turns
    // each reason into a column of its own.
    line(6, "id_produk", 1, 2, 0, "Rusak", "", "2026-12-04");
    line(6, "id_produk", 2, 1, 0, "Expired", "", "2026-12-04");
    line(6, "id_produk", 2, 3, 0, "Hilang", "", "2026-12-06");
  }
};

TEST(LaporanProduk, EverySubReportForSeveralFilterSets) {
  ProdukShop s;
  const Json sales = {7}, words = {"Tersimpan", "Lunas"};
  // Each case fixes the entry, the slot values and the complete result, so an additional or
  // missing row fails as surely as a wrong figure.
  struct Case {
    const char* label;
    Json kinds, words;
    const char* status;
    const char* bayar;
    const char* column;
    const char* direction;
    Rows want;
  };
  // Best-seller and turnover reports list only products with a matching sale, which is why Kopi is
  // absent there, while the others list every product and fill in zeros. Amounts are net: Sabun
  // has 50,000 - 5,000 + 0 = 45,000. Cost works out at 80% of the price, so 12 Sabun cost 12 x
  // 4,000 = 48,000 and the profit is 45,000 - 48,000 - 5,000 = -8,000, sorted below Kopi's 0.
  // Products with equal values stay in id order in both directions.
  const Case cases[] = {
      // Discount lines add no unit; the bonus line does; the end date counts, the next day not.
      {"Produk Terlaris", sales, words, kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Total Harga", "Tertinggi",
       {{"1", "PRD1", "Sabun", "12", "45,000"}, {"2", "PRD2", "Teh", "3", "9,000"}}},
      {"Produk Terlaris", sales, words, kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Total Harga", "Terendah",
       {{"1", "PRD2", "Teh", "3", "9,000"}, {"2", "PRD1", "Sabun", "12", "45,000"}}},
      {"Produk Terlaris", sales, words, "Lunas", "NON TUNAI", "Jumlah", "Tertinggi",
       {{"1", "PRD2", "Teh", "3", "9,000"}, {"2", "PRD1", "Sabun", "2", "0"}}},
      {"Omset Produk", sales, words, kSemuaStatusTransaksi, "TUNAI", "Total Penjualan", "Tertinggi",
       {{"1", "PRD1", "Sabun", "45,000"}}},
      // An empty status list matches no line.
      {"Omset Produk", sales, Json::array(), kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Total Penjualan",
       "Tertinggi", {}},
      {"Stok Produk", sales, Json::array(), "Lunas", "TUNAI", "Sisa Stok", "Tertinggi",
       {{"1", "PRD1", "Sabun", "10", "5", "3", "1", "11"},
        {"2", "PRD3", "Kopi", "7", "0", "0", "0", "7"},
        {"3", "PRD2", "Teh", "0", "0", "0", "0", "0"}}},
      // Teh was saved with an empty opening stock: it shows 0 and sorts as 0, last under "Tertinggi".
      {"Stok Produk", sales, Json::array(), kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Stok Awal", "Tertinggi",
       {{"1", "PRD1", "Sabun", "10", "5", "3", "1", "11"},
        {"2", "PRD3", "Kopi", "7", "0", "0", "0", "7"},
        {"3", "PRD2", "Teh", "0", "0", "0", "0", "0"}}},
      {"Stok Produk", sales, Json::array(), kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Stok Awal", "Terendah",
       {{"1", "PRD2", "Teh", "0", "0", "0", "0", "0"},
        {"2", "PRD3", "Kopi", "7", "0", "0", "0", "7"},
        {"3", "PRD1", "Sabun", "10", "5", "3", "1", "11"}}},
      {"Bonus Produk", sales, words, kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Sisa Bonus", "Tertinggi",
       {{"1", "PRD1", "Sabun", "4", "2", "2"}, {"2", "PRD2", "Teh", "0", "0", "0"}, {"3", "PRD3", "Kopi", "0", "0", "0"}}},
      // "Lunas": the purchase side takes every purchase that is not a draft, the sales side only Lunas.
      {"Bonus Produk", sales, words, "Lunas", kSemuaJenisPembayaran, "Bonus Masuk", "Terendah",
       {{"1", "PRD2", "Teh", "0", "0", "0"}, {"2", "PRD3", "Kopi", "0", "0", "0"}, {"3", "PRD1", "Sabun", "4", "2", "2"}}},
      // Stock-outs carry no payment kind and still count.
      {"Inventori Produk", {6}, {"Expired", "Rusak", "Hilang"}, kSemuaStatusTransaksi, kSemuaJenisPembayaran,
       "Total Inventori", "Tertinggi",
       {{"1", "PRD2", "Teh", "1", "0", "3", "4"}, {"2", "PRD1", "Sabun", "0", "2", "0", "2"},
        {"3", "PRD3", "Kopi", "0", "0", "0", "0"}}},
      {"Inventori Produk", {6}, {"Expired", "Rusak", "Hilang"}, "Rusak", "TUNAI", "Produk Rusak", "Tertinggi",
       {{"1", "PRD1", "Sabun", "0", "2", "0", "2"}, {"2", "PRD2", "Teh", "0", "0", "0", "0"},
        {"3", "PRD3", "Kopi", "0", "0", "0", "0"}}},
      {"Potongan Harga Produk", sales, words, kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Total Potongan Harga",
       "Terendah",
       {{"1", "PRD1", "Sabun", "2,000", "5,000", "-3,000"}, {"2", "PRD2", "Teh", "0", "0", "0"},
        {"3", "PRD3", "Kopi", "0", "0", "0"}}},
      {"Komisi Produk", sales, words, kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Total Komisi Sales", "Tertinggi",
       {{"1", "PRD1", "Sabun", "5,000"}, {"2", "PRD2", "Teh", "450"}, {"3", "PRD3", "Kopi", "0"}}},
      // Profit: net sales less cost and commission; the discount is already in the net sales.
      {"Profit Produk", sales, words, kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Total Profit Produk", "Tertinggi",
       {{"1", "PRD2", "Teh", "3", "9,000", "7,200", "0", "450", "1,350"},
        {"2", "PRD3", "Kopi", "0", "0", "0", "0", "0", "0"},
        {"3", "PRD1", "Sabun", "12", "45,000", "48,000", "5,000", "5,000", "-8,000"}}},
      {"Estimasi Modal", sales, words, kSemuaStatusTransaksi, kSemuaJenisPembayaran, "Estimasi Profit", "Tertinggi",
       {{"1", "PRD1", "Sabun", "11", "44,000", "55,000", "11,000"},
        {"2", "PRD3", "Kopi", "7", "5,600", "7,000", "1,400"},
        {"3", "PRD2", "Teh", "0", "0", "0", "0"}}},
  };
  // The shop is shared by all cases and the slots keep their values, so status, payment, column
  // and direction are set anew each time. The reports only read, which leaves the seeded rows the
  // same for every case.
  for (const auto& c : cases) {
    s->formSlots.setSpinnertxt("4", c.status);
    s->formSlots.setSpinnertxt("5", c.bayar);
    s.sort(c.column, c.direction);
    EXPECT_EQ(s.rows(ItemKind::produk, c.label, c.kinds, c.words), c.want)
        << c.label << " / " << c.status << " / " << c.bayar << " / " << c.column << " " << c.direction;
  }
}

TEST(LaporanProduk, NumbersRoundHalvesAwayFromZero) {
  ItemShop s("10002");
  s.insert("_produk", testing::produkRow(1, "Sabun", 5000, 1));
  s.insert("_produk", testing::produkRow(2, "Teh", 5000, 1));
  // Half of 5 is 2.5, an exact half, and must come out as 3.
  s.line(7, "id_produk", 1, 1, 5, "Lunas", "TUNAI", "2026-12-02", {{"persen_komisi", 0.5}});
  s.insert("_produk", testing::produkRow(3, "Kopi", 5000, 1));
  // Half of -30,000.8 is -15,000.4, which rounds to -15,000. The row also shows that a negative
  // amount keeps its sign and its thousands separator, and sorts below the positive ones.
  s.line(7, "id_produk", 2, 1, -30000.8, "Lunas", "TUNAI", "2026-12-02", {{"persen_komisi", 0.5}});
  // A hair under a half: SQLite writes it as 2.5, and the report rounds what SQLite writes.
  s.line(7, "id_produk", 3, 1, 4.999999999999999, "Lunas", "TUNAI", "2026-12-02", {{"persen_komisi", 0.5}});
  s.sort("Total Komisi Sales", "Tertinggi");
  EXPECT_EQ(s.rows(ItemKind::produk, "Komisi Produk", {7}, {"Lunas"}),
            (Rows{{"1", "PRD1", "Sabun", "3"}, {"2", "PRD3", "Kopi", "3"}, {"3", "PRD2", "Teh", "-15,000"}}));
}

// The menu reports read _menu and id_menu instead of the product tables, but follow the same bonus
// and discount rules.
TEST(LaporanMenu, SubReportsOfTheMenu) {
  ItemShop s("10003");
  s.insert("_menu", {{"id", 1}, {"kode_produk", "M1"}, {"nama", "Nasi"}});
  s.insert("_menu", {{"id", 2}, {"kode_produk", "M2"}, {"nama", "Es"}});
  // These three lines give 2 + 1 = 3 units, since the discount line adds none, and 50,000 - 5,000
  // = 45,000 net.
  s.line(7, "id_menu", 1, 2, 50000, "Lunas", "TUNAI", "2026-12-03");
  s.line(7, "id_menu", 1, 1, -5000, "Lunas", "TUNAI", "2026-12-03");
  s.line(7, "id_menu", 1, 1, 0, "Lunas", "NON TUNAI", "2026-12-03");
  struct Case {
    const char* label;
    const char* column;
    Rows want;
  };
  // Es has no sale, so it is missing from the first two reports and appears with zeros in the
  // rest. Menu profit has no cost column, and the 5,000 discount is shown but not subtracted
  // again: 45,000 less 0 commission stays 45,000.
  const Case cases[] = {
      {"Menu Terlaris", "Jumlah", {{"1", "M1", "Nasi", "3", "45,000"}}},
      {"Omset Menu", "Total Penjualan", {{"1", "M1", "Nasi", "45,000"}}},
      {"Bonus Menu", "Bonus Penjualan", {{"1", "M1", "Nasi", "1"}, {"2", "M2", "Es", "0"}}},
      {"Potongan Harga Menu", "Potongan Harga Penjualan Menu", {{"1", "M1", "Nasi", "5,000"}, {"2", "M2", "Es", "0"}}},
      {"Komisi Menu", "Total Komisi Sales", {{"1", "M1", "Nasi", "0"}, {"2", "M2", "Es", "0"}}},
      {"Profit Menu", "Total Profit Menu",
       {{"1", "M1", "Nasi", "45,000", "5,000", "0", "45,000"}, {"2", "M2", "Es", "0", "0", "0", "0"}}},
  };
  for (const auto& c : cases) {
    s.sort(c.column, "Tertinggi");
    EXPECT_EQ(s.rows(ItemKind::menu, c.label, {7}, {"Lunas"}), c.want) << c.label;
  }
  // The options are one string joined by "_!_", with the prompt first. Number, code and name are
  // not offered, only the figures.
  EXPECT_EQ(sortOptions(ItemKind::menu, "Profit Menu"),
            "* Pilih Berdasarkan Urutan_!_Total Penjualan Menu_!_Total Potongan_!_Total Komisi Sales_!_Total Profit Menu");
}

TEST(LaporanJasa, WorkersCountOncePerServiceAndSpecialServicesNowhere) {
  ItemShop s("10004");
  s.insert("_service", {{"id", 1}, {"nama", "Servis TV"}});
  s.insert("_service", {{"id", 2}, {"nama", "Cuci AC"}});
  s.insert("_service", {{"id", 3}, {"nama", "Antena"}});
  // Transaction 501 has two lines for the same service, the charge and its discount. A plain join
  // to the worker rows would count the worker twice and show 20,000 commission instead of 10,000.
  s.line(7, "id_jasa", 1, 1, 100000, "Lunas", "TUNAI", "2026-12-03", {{"id_transaksi", 501}, {"persen_komisi", 0.05}});
  s.line(7, "id_jasa", 1, 1, -10000, "Lunas", "TUNAI", "2026-12-03", {{"id_transaksi", 501}});
  s.line(7, "id_jasa", 2, 1, 100000, "Lunas", "NON TUNAI", "2026-12-04", {{"id_transaksi", 502}, {"persen_komisi", 0.05}});
  // An id_jasa of -1 matches no row of _service. Neither its 20,000 nor the 7,000 of the worker on
  // transaction 503 may turn up in any total.
  s.line(7, "id_jasa", -1, 1, 20000, "Lunas", "TUNAI", "2026-12-04", {{"id_transaksi", 503}});
  // Worker pay hangs on the transaction, not on a ledger line, so it reaches a service only
  // through id_transaksi.
  s.insert("_transaksi_teknisi", {{"id_transaksi", 501}, {"komisi_teknisi", 10000}, {"tunjangan_teknisi", 3000}});
  s.insert("_transaksi_teknisi", {{"id_transaksi", 502}, {"komisi_teknisi", 10000}, {"tunjangan_teknisi", 0}});
  s.insert("_transaksi_teknisi", {{"id_transaksi", 503}, {"komisi_teknisi", 7000}});
  struct Case {
    const char* label;
    const char* column;
    const char* direction;
    Rows want;
  };
  // Services have no code column, so the name follows the number directly. Profit is the net total
  // less sales and worker commission: 90,000 - 5,000 - 10,000 = 75,000 for Servis TV. The rental
  // variant also shows and subtracts the allowance, giving 72,000, which is why the label's ending
  // matters and not just its beginning.
  const Case cases[] = {
      {"Layanan Jasa Terlaris", "Total Harga", "Terendah",
       {{"1", "Servis TV", "1", "90,000"}, {"2", "Cuci AC", "1", "100,000"}}},
      {"Omset Layanan Pemeriksaan", "Total Transaksi", "Tertinggi",
       {{"1", "Cuci AC", "100,000"}, {"2", "Servis TV", "90,000"}}},
      {"Potongan Harga Layanan Rental", "Total Potongan Harga", "Tertinggi",
       {{"1", "Servis TV", "10,000"}, {"2", "Cuci AC", "0"}, {"3", "Antena", "0"}}},
      {"Komisi Layanan Jasa", "Total Komisi Pekerja", "Tertinggi",
       {{"1", "Servis TV", "5,000", "10,000"}, {"2", "Cuci AC", "5,000", "10,000"}, {"3", "Antena", "0", "0"}}},
      {"Komisi & Tunjangan Layanan Rental", "Total Tunjangan Pekerja", "Tertinggi",
       {{"1", "Servis TV", "5,000", "10,000", "3,000"},
        {"2", "Cuci AC", "5,000", "10,000", "0"},
        {"3", "Antena", "0", "0", "0"}}},
      {"Profit Layanan Jasa", "Total Profit Jasa", "Tertinggi",
       {{"1", "Cuci AC", "100,000", "5,000", "10,000", "0", "85,000"},
        {"2", "Servis TV", "90,000", "5,000", "10,000", "10,000", "75,000"},
        {"3", "Antena", "0", "0", "0", "0", "0"}}},
      {"Profit Layanan Rental", "Total Profit Jasa", "Terendah",
       {{"1", "Antena", "0", "0", "0", "0", "0", "0"},
        {"2", "Servis TV", "90,000", "5,000", "10,000", "3,000", "10,000", "72,000"},
        {"3", "Cuci AC", "100,000", "5,000", "10,000", "0", "0", "85,000"}}},
  };
  for (const auto& c : cases) {
    s.sort(c.column, c.direction);
    EXPECT_EQ(s.rows(ItemKind::jasa, c.label, {7}, {"Lunas"}), c.want) << c.label;
  }
  EXPECT_EQ(sortOptions(ItemKind::jasa, "Komisi & Tunjangan Layanan Rental"),
            "* Pilih Berdasarkan Urutan_!_Total Komisi Sales_!_Total Komisi Pekerja_!_Total Tunjangan Pekerja");
  EXPECT_EQ(sortOptions(ItemKind::jasa, "Layanan Rental Terlaris"), "* Pilih Berdasarkan Urutan_!_Jumlah_!_Total Harga");
}

// Steps through the refusals in order on one shop, changing one slot at a time so that each
// message has a single cause.
TEST(LaporanItem, ChecksBeforeARunAndTheSubtitle) {
  ItemShop s("10002");
  auto& slots = s->formSlots;
  EXPECT_EQ(ledgerSubtitle(*s),
            "Dari Tanggal 01/12/2026 - 13/12/2026, Semua Status Transaksi, Semua Jenis Pembayaran");
  EXPECT_EQ(itemRefusal(*s, ItemKind::produk, "Produk Terlaris"), kUrutanBelumDipilih);
  slots.setSpinnertxt("8", "Jumlah");
  EXPECT_EQ(itemRefusal(*s, ItemKind::produk, "Produk Terlaris"), kJenisUrutBelumDipilih);
  slots.setSpinnertxt("7", "Tertinggi");
  EXPECT_EQ(itemRefusal(*s, ItemKind::produk, "Produk Terlaris"), "");
  // A label outside the table offers no column, so it stops at the first check.
  EXPECT_EQ(itemRefusal(*s, ItemKind::produk, "Produk Lain"), kUrutanBelumDipilih);
  EXPECT_TRUE(itemHeaders(ItemKind::produk, "Produk Lain").empty());
  // The code and the name never sort.
  slots.setSpinnertxt("8", "Kode Produk");
  // The direction is still set from above, so the refusal comes from the column alone.
  EXPECT_EQ(itemRefusal(*s, ItemKind::produk, "Produk Terlaris"), kUrutanBelumDipilih);
  slots.setSpinnertxt("8", "Jumlah");
  // Slot 2 is the end of the range. Moved to 30 November it falls before the start on 1 December,
  // and with a valid column and direction restored, the date check is the one that answers.
  slots.setDate("2", "2026-11-30");
  EXPECT_EQ(itemRefusal(*s, ItemKind::produk, "Produk Terlaris"), kTanggalTerbalik);
  EXPECT_EQ(sortOptions(ItemKind::produk, "Produk Terlaris"), "* Pilih Berdasarkan Urutan_!_Jumlah_!_Total Harga");
  EXPECT_FALSE(itemShowsPayment(ItemKind::produk, "Estimasi Modal"));
  // The same label gives a different answer for services, so the item kind is part of the lookup
  // as well as the label.
  EXPECT_TRUE(itemShowsPayment(ItemKind::jasa, "Estimasi Modal"));
  EXPECT_EQ(columnKey("Potongan Harga Pembelian Produk"), "potongan_harga_pembelian_produk");
}

}  // namespace
}  // namespace lumora::reports
