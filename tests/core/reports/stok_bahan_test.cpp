// The restaurant's ingredient stock: the portions per menu item and the stock per ingredient over
// all time, and the moves of a date range, each over small shops worked out by hand; purchases count
// as stock-ins do; the range sums agree with the plain statement over a random shop.
#include "reports/stok_bahan.h"

#include <gtest/gtest.h>

#include <random>

#include "db/db_helper.h"
#include "support/sale_rows.h"
#include "support/shop_tables.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

// A restaurant with the two ingredient tables added. They are created in the constructor, so
// derived fixtures can insert rows straight away.
struct Resto : ShopContext {
  Resto() : ShopContext("10003") {
    testing::createDefinedTable(ctx->db(), kBahanTable,
                                {{"nama_bahan", "varchar"}, {"harga", "number"}, {"satuan", "varchar"},
                                 {"jumlah", "number"}, {"stok_awal", "number"}, {"gambar", "file"}});
    testing::createDefinedTable(ctx->db(), kTakaranTable, {{"id_menu", "number"}, {"id_bahan", "number"}, {"jumlah", "number"}});
  }
  // `pack` is how many units one pack holds and `stokAwal` counts packs: 1000 gram and 2 mean an
  // opening stock of 2,000 gram.
  void bahan(int64_t id, const std::string& nama, int64_t pack, const std::string& satuan, int64_t stokAwal) {
    testing::insertRow(ctx->db(), kBahanTable,
                       {{"id", id}, {"nama_bahan", nama}, {"jumlah", pack}, {"satuan", satuan}, {"stok_awal", stokAwal}});
  }
  void menu(int64_t id, const std::string& nama) { insert("_menu", {{"id", id}, {"nama", nama}, {"harga_jual", 10000}}); }
  // `jumlah` is in the ingredient's unit and for one portion, while purchases are counted in
  // packs. The report has to bring both to the same unit.
  void takaran(int64_t menu, int64_t bahan, int64_t jumlah) {
    testing::insertRow(ctx->db(), kTakaranTable, {{"id_menu", menu}, {"id_bahan", bahan}, {"jumlah", jumlah}});
  }
  // A purchase carries the ingredient's id in id_produk. Its status is KELUAR because money goes
  // out, although the stock goes up.
  void beli(int64_t bahan, double packs, const std::string& tgl, const char* state = "Tersimpan", int64_t total = 10000,
            const char* bayar = "TUNAI") {
    insert("_transaksi_log", {{"id_jenis_transaksi", 13}, {"id_produk", bahan}, {"jumlah", packs}, {"total", total},
                              {"status_transaksi", state}, {"tgl", tgl}, {"jenis_pembayaran", bayar}, {"status", "KELUAR"}});
  }
  // A sale names the dish only. What it uses of each ingredient follows from the recipe: portions
  // times the amount per portion.
  void jual(int64_t menu, double porsi, const std::string& tgl, const char* bayar = "TUNAI", const char* state = "Tersimpan",
            int64_t total = 10000) {
    insert("_transaksi_log", {{"id_jenis_transaksi", 7}, {"id_menu", menu}, {"jumlah", porsi}, {"total", total},
                              {"status_transaksi", state}, {"tgl", tgl}, {"jenis_pembayaran", bayar}, {"status", "MASUK"}});
  }
};

// 2500/1000 must give 3, where rounding halves to even would give 2, and -50/100 must give -1, not
// 0. A divisor of 0 gives 0, so an ingredient with no pack size does not break the report.
TEST(StokBahan, RoundingHalvesAwayFromZeroAndNothingByZero) {
  const std::pair<std::pair<double, double>, int64_t> cases[] = {
      {{150, 100}, 2}, {{149, 100}, 1}, {{-50, 100}, -1}, {{2500, 1000}, 3}, {{-1500, 1000}, -2},
      {{3500, 1000}, 4}, {{7, 0}, 0}, {{0, 0}, 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(roundedDiv(in.first, in.second), out) << in.first << "/" << in.second;
}

// Worked totals in units. Beras: 2,000 + 3,000 - 6 x 100 - 6 x 150 = 3,500 gram. Telur: 30 - 6 =
// 24. Gula: 0 + 3,000 = 3,000 gram.
struct AllTime : Resto {
  AllTime() {
    bahan(1, "Beras", 1000, "gram", 2);
    bahan(2, "Telur", 10, "butir", 3);
    bahan(3, "Garam", 500, "gram", 4);  // no recipe uses it
    bahan(4, "Gula", 1000, "gram", 0);
    menu(10, "Nasi Goreng");
    menu(11, "Nasi Uduk");
    menu(12, "Es Teh");  // no recipe
    menu(13, "Kopi");
    takaran(10, 1, 100);
    takaran(10, 2, 1);
    takaran(11, 1, 150);
    takaran(13, 4, 20);
    beli(1, 3, "2024-03-01");
    jual(10, 6, "2024-03-02");
    jual(11, 6, "2024-03-03");
    // If it counted, 5 x 150 = 750 gram more rice would be gone.
    jual(11, 5, "2024-03-03", "TUNAI", "Return");  // taken back: no use
    jual(10, 1, "2024-03-03", "TUNAI", "Tersimpan", -2000);  // a discount line: no use
    // Gula: 2 packs bought, a bonus pack; a held purchase and a discount row change nothing.
    beli(4, 2, "2024-03-01");
    // A total of 0 still counts, as the goods did arrive; only a negative total marks a line that
    // moves no stock.
    beli(4, 1, "2024-03-01", "Tersimpan", 0);
    beli(4, 5, "2024-03-01", "Draft");
    beli(4, 1, "2024-03-01", "Tersimpan", -500);
  }
};

TEST(StokBahan, StockPerIngredientOverAllTime) {
  AllTime s;
  const auto all = stokBahan(*s);
  // Four ingredients exist, but Garam is in no recipe and is left out.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].nama, "Beras");
  EXPECT_EQ(all[1].nama, "Telur");
  EXPECT_EQ(all[2].nama, "Gula");
  // The title gives the rounded packs first and the exact units in brackets: 3.5 packs are shown
  // as 4.
  EXPECT_EQ(bahanTitle(all[0]), "Beras - Stok Ready 4 (3,500 gram)");
  // Each pack figure is rounded from its own units, so the packs need not add up: 2 + 3 - 2 is 3,
  // yet 4 remain, because 1.5 out became 2 and 3.5 left became 4. The unit rows do add up. The
  // rows with two blanks separate the groups.
  const LabelRows beras = {{"Nama Bahan", "Beras"},
                           {"Total Dalam Satuan", "1,000 gram"},
                           {"", ""},
                           {"Stok Awal Bahan", "2 Bks"},
                           {"Stok Awal Satuan", "2,000 gram"},
                           {"", ""},
                           {"Stok Masuk Bahan", "3 Bks"},
                           {"Stok Masuk Satuan", "3,000 gram"},
                           {"", ""},
                           {"Stok Keluar Bahan", "-2 Bks"},
                           {"Stok Keluar Satuan", "-1,500 gram"},
                           {"", ""},
                           {"Sisa Stok Bahan", "4 Bks"},
                           {"Sisa Stok Satuan", "3,500 gram"},
                           {"", ""}};
  EXPECT_EQ(bahanRows(all[0]), beras);
  EXPECT_EQ(bahanTitle(all[1]), "Telur - Stok Ready 2 (24 butir)");
  // The fields hold units, not packs; packs appear only in the texts.
  EXPECT_EQ(all[2].masuk, 3000);  // 2 packs and the bonus
  EXPECT_EQ(bahanTitle(all[2]), "Gula - Stok Ready 3 (3,000 gram)");
}

// A dish can be made as often as its scarcest ingredient allows. Each dish is reckoned on the
// whole remaining stock, so the two rice dishes both count the same 3,500 gram: 3,500 / 150 gives
// 23 for Nasi Uduk.
TEST(StokBahan, PortionsPerMenuItemFewestFirst) {
  AllTime s;
  const auto menu = stokTakaranMenu(*s);
  std::vector<std::string> titles;
  for (const auto& m : menu) titles.push_back(takaranTitle(m));
  EXPECT_EQ(titles, (std::vector<std::string>{"Es Teh - Stok Ready 0", "Nasi Uduk - Stok Ready 23",
                                              "Nasi Goreng - Stok Ready 24", "Kopi - Stok Ready 150"}));
  // A dish with no recipe stays in the list with 0 portions, and so comes first.
  EXPECT_TRUE(menu[0].bahan.empty());
  ASSERT_EQ(menu[2].bahan.size(), 2u);
  EXPECT_EQ(takaranRows(menu[2].bahan[0]), (LabelRows{{"Nama Bahan", "Beras"},
                                                      {"Stok Bahan", "4 Bks"},
                                                      {"Stok Satuan", "3,500 gram"},
                                                      {"Takaran per-Item", "100 gram"},
                                                      {"Stok Menu", "35 Item"},
                                                      {"", ""}}));
  // Entry 4 is the "Stok Menu" row. The rice would do for 35 portions but the eggs only for 24,
  // which is the figure in the dish's title.
  EXPECT_EQ(takaranRows(menu[2].bahan[1])[4].second, "24 Item");
  // A recipe amount of 0 allows 0.
  BahanStock zero;
  // Only the opening stock is set, so there is something in hand but no amount per portion to
  // divide it by.
  zero.awal = 100;
  EXPECT_EQ(jumlahstok({zero}), 0);
}

// A missing recipe table must be reported as an error, not shown as a shop with no stock.
TEST(StokBahan, WithoutTheIngredientTablesTheReadFails) {
  Resto s;
  s->db().exec(std::string("drop table ") + kTakaranTable);
  EXPECT_THROW(stokBahan(*s), ReportError);
  EXPECT_THROW(stokTakaranMenu(*s), ReportError);
}

// Moves before and within the range 1 to 7 March. Before it, Beras has 2,000 + 1,000 - 5 x 100 =
// 2,500 gram and Minyak 5,000 - 2 x 50 = 4,900 ml. Within it, Beras gets 3,000 and uses 1,500,
// Minyak gets 2,000 and uses 500.
struct Range : Resto {
  Range() {
    // Sets the date filters from the shop's clock; records() sets only the two sort choices and
    // relies on the rest being there.
    initStokBahanFilters(**this);
    bahan(1, "Beras", 1000, "gram", 2);
    bahan(2, "Minyak", 1000, "ml", 5);
    menu(10, "Nasi Goreng");
    menu(11, "Tumis");
    takaran(10, 1, 100);
    takaran(11, 2, 50);
    beli(1, 1, "2024-02-20");
    beli(1, 3, "2024-03-04");
    jual(10, 5, "2024-02-25");
    jual(10, 15, "2024-03-05");
    jual(10, 4, "2024-03-05", "TUNAI", "Return");  // counts nowhere
    jual(11, 10, "2024-03-06", "NON TUNAI");
    jual(11, 2, "2024-02-10", "NON TUNAI");
    beli(2, 2, "2024-03-06", "Tersimpan", 10000, "NON TUNAI");
  }
  // Slot "8" is the sort key and slot "7" the direction. stokBahanRecords takes no other
  // arguments, so both must be set before the call.
  std::vector<std::map<std::string, std::string>> records(const char* urutan, const char* jenis) {
    ctx->formSlots.setSpinnertxt("8", urutan);
    ctx->formSlots.setSpinnertxt("7", jenis);
    return stokBahanRecords(**this);
  }
};

TEST(StokBahanTransaksi, TheWorkedExampleAndThePaymentFilter) {
  Range s;
  // The default range runs from the first of the month to the shop's current day.
  EXPECT_EQ(s->formSlots.getDateku("1"), "2024-03-01");
  EXPECT_EQ(s->formSlots.getDateku("2"), "2024-03-07");
  const auto moves = bahanTransaksi(*s, "2024-03-01", "2024-03-07", "Semua Jenis Pembayaran");
  ASSERT_EQ(moves.size(), 2u);
  // A purchase or sale before the first day is folded into the opening stock and does not show as
  // a move.
  EXPECT_EQ(moves[0].awal, 2500);
  EXPECT_EQ(moves[0].masuk, 3000);
  EXPECT_EQ(moves[0].keluar, 1500);
  const auto rows = s.records("Stok", "Terendah");
  ASSERT_EQ(rows.size(), 2u);
  // The values are finished texts. The "_total" entries hold the packs as bare numbers, without a
  // sign even for stock going out, where the shown text has the minus.
  const std::map<std::string, std::string> beras = {
      {"nama_bahan", "Beras"},           {"dalam_satuan", "1 Bks Isi 1,000 gram"}, {"stok_total", "3"},
      {"stok", "3 Bks"},                 {"stok_satuan", "2,500 gram"},           {"stok_masuk_total", "3"},
      {"stok_masuk", "3 Bks"},           {"stok_masuk_satuan", "3,000 gram"},     {"stok_keluar_total", "2"},
      {"stok_keluar", "-2 Bks"},         {"stok_keluar_satuan", "-1,500 gram"},   {"sisa_stok_total", "4"},
      {"sisa_stok", "4 Bks"},            {"sisa_stok_satuan", "4,000 gram"}};
  EXPECT_EQ(rows[0], beras);
  // The table row is the running number and the ten display texts; the "_total" entries are left
  // out.
  EXPECT_EQ(setDataFild(1, rows[0]), (Row{"1", "Beras", "1 Bks Isi 1,000 gram", "3 Bks", "2,500 gram", "3 Bks",
                                          "3,000 gram", "-2 Bks", "-1,500 gram", "4 Bks", "4,000 gram"}));
  // Only cash in the range: Minyak's non-cash purchase and use drop out; its earlier non-cash use
  // still lowers the opening stock.
  const auto tunai = bahanTransaksi(*s, "2024-03-01", "2024-03-07", "TUNAI");
  // 5,000 - 2 x 50. The payment filter limits only the moves inside the range, because the stock
  // at its start depends on everything used before, however it was paid.
  EXPECT_EQ(tunai[1].awal, 4900);
  EXPECT_EQ(tunai[1].masuk, 0);
  EXPECT_EQ(tunai[1].keluar, 0);
  const auto semua = bahanTransaksi(*s, "2024-03-01", "2024-03-07", "Semua Jenis Pembayaran");
  // The same days without the filter: 2 packs of 1,000 ml in, and 10 portions of 50 ml out.
  EXPECT_EQ(semua[1].masuk, 2000);
  EXPECT_EQ(semua[1].keluar, 500);
  // A range that ends before it starts is empty.
  const auto back = bahanTransaksi(*s, "2024-03-07", "2024-03-01", "Semua Jenis Pembayaran");
  EXPECT_EQ(back[0].masuk, 0);
  EXPECT_EQ(back[0].keluar, 0);

  auto table = laporanStokBahanTransaksi(*s);
  EXPECT_EQ(table.title, "Laporan Transaksi Stok Bahan");
  // The subtitle repeats the filters in force, with the dates turned to day/month/year.
  EXPECT_EQ(table.subtitle, "Dari Tanggal 01/03/2024 - 07/03/2024, Semua Jenis Pembayaran");
  // Headers, widths and the cells of a row must stay equal in number: the running number and ten
  // columns.
  EXPECT_EQ(table.headers.size(), 11u);
  EXPECT_EQ(table.widths, (std::vector<std::string>{"S", "L", "L", "M", "L", "M", "L", "M", "L", "M", "L"}));
}

// Each key puts a known ingredient first, and the four keys do not all agree on which, so a key
// that was ignored would show.
TEST(StokBahanTransaksi, FourSortKeysBothWaysAndTheTwoRefusals) {
  Range s;
  // Beras: opening 3, in 3, out 2, left 4 (packs); Minyak: opening 5, in 2, out 1 (0.5), left 6.
  struct Case {
    const char* urutan;
    const char* first;  // with "Tertinggi"
  };
  for (const Case& c : {Case{"Stok", "Minyak"}, Case{"Stok Masuk", "Beras"}, Case{"Stok Keluar", "Beras"},
                        Case{"Sisa Stok", "Minyak"}}) {
    // With two rows, the first one from the top must be the second one from the bottom.
    const auto high = s.records(c.urutan, "Tertinggi");
    const auto low = s.records(c.urutan, "Terendah");
    EXPECT_EQ(high[0].at("nama_bahan"), c.first) << c.urutan;
    EXPECT_EQ(low[1].at("nama_bahan"), c.first) << c.urutan;
  }
  // Stock going out ranks by its size, not by the negative text: the 2 packs of Beras come before
  // the 1 of Minyak.
  EXPECT_EQ(s.records("Stok Keluar", "Tertinggi")[0].at("stok_keluar"), "-2 Bks");
  s->formSlots.setSpinnertxt("8", kPilihUrutan);
  s->formSlots.setSpinnertxt("7", kPilihJenisUrut);
  // With neither choice made, the missing sort key is reported first; the direction is asked for
  // only once a key is chosen.
  EXPECT_EQ(sortRefusal(*s), "Berdasarkan Urutan Belum Di Pilih");
  s->formSlots.setSpinnertxt("8", "Stok");
  EXPECT_EQ(sortRefusal(*s), "Jenis Urut Belum Di Pilih");
  s->formSlots.setSpinnertxt("7", "Tertinggi");
  EXPECT_EQ(sortRefusal(*s), "");
}

// The sums as one plain statement over the lines, purchases counted as stock-ins are.
std::map<int64_t, std::array<double, 3>> plainStatement(Context& ctx, const std::string& from, const std::string& to,
                                                        const std::string& payment) {
  const std::string log = "t_resto_transaksi_log";
  // "Semua Jenis Pembayaran" is a choice in the filter, not a stored value, so it needs a
  // condition of its own.
  const bool every = payment == "Semua Jenis Pembayaran";
  // Even "all" means the two named kinds: a line with a blank payment stays out of the range,
  // though it still counts in the opening stock, which has no payment condition.
  const std::string pay = every ? " and l.jenis_pembayaran in ('TUNAI', 'NON TUNAI')" : " and l.jenis_pembayaran = :p";
  // ifnull lets a purchase with no state count, since in SQL a comparison with null is never true.
  // Only drafts are left out here, whereas the sales below leave out only the two returns, so a
  // draft sale does use stock.
  const std::string beli = " l.id_jenis_transaksi = 13 and l.id_produk = a.id and ifnull(l.status_transaksi, '') != 'Draft' and l.total >= 0";
  const std::string jual =
      " l.id_jenis_transaksi = 7 and l.id_menu = d.id_menu and l.status_transaksi not in ('Return', 'Return Kredit') and l.total >= 0";
  // Purchases are in packs and so are multiplied by the pack size; sales are multiplied by the
  // recipe amount. The join to the recipes drops ingredients that no dish uses, and the grouping
  // brings an ingredient of several recipes back to one row. The dates are text in year-month-day
  // form, so comparing them as text is right, and `between` includes both ends.
  const std::string sql =
      "select a.id, a.jumlah * (a.stok_awal + ifnull((select sum(l.jumlah) from " + log + " l where" + beli +
      " and l.tgl < :s), 0)) - ifnull((select sum(d.jumlah * ifnull((select sum(l.jumlah) from " + log + " l where" + jual +
      " and l.tgl < :s), 0)) from t_resto_menu_takaran d where d.id_bahan = a.id), 0) as awal, "
      "a.jumlah * ifnull((select sum(l.jumlah) from " + log + " l where" + beli + " and l.tgl between :s and :e" + pay +
      "), 0) as masuk, ifnull((select sum(d.jumlah * ifnull((select sum(l.jumlah) from " + log + " l where" + jual +
      " and l.tgl between :s and :e" + pay + "), 0)) from t_resto_menu_takaran d where d.id_bahan = a.id), 0) as keluar "
      "from t_resto_bahan a join t_resto_menu_takaran b on b.id_bahan = a.id group by a.id";
  // The third value is added only when the statement has a place for it.
  db::SqlValues values = {from, to};
  if (!every) values.push_back(payment);
  std::string bound = sql;
  // The named places become numbered ones, so a date used several times is bound once. Both forms
  // are two characters long, and the loop ends because the replacement never contains the name it
  // looks for.
  for (const auto& [name, idx] : {std::pair{":s", "?1"}, std::pair{":e", "?2"}, std::pair{":p", "?3"}})
    for (size_t at = bound.find(name); at != std::string::npos; at = bound.find(name)) bound.replace(at, 2, idx);
  // By ingredient id: opening, in and out, all in units.
  std::map<int64_t, std::array<double, 3>> out;
  for (const auto& r : ctx.db().query(bound, values))
    out[r["id"].get<int64_t>()] = {r["awal"].get<double>(), r["masuk"].get<double>(), r["keluar"].get<double>()};
  return out;
}

// Two separate ways to the same sums have to agree on a shop too large to work out by hand, over
// several ranges and payment filters.
TEST(StokBahanTransaksi, AgreesWithThePlainStatementOverARandomShop) {
  Resto s;
  // A fixed seed gives the same stream of numbers on every run, so a failure can be repeated.
  std::mt19937 gen(38);
  auto pick = [&](int n) { return static_cast<int>(gen() % n); };
  for (int b = 1; b <= 6; ++b) s.bahan(b, "Bahan " + std::to_string(b), 100 * (1 + pick(10)), "gram", pick(5));
  for (int m = 10; m < 18; ++m) {
    s.menu(m, "Menu " + std::to_string(m));
    // Both recipe lines of a dish may name the same ingredient; their amounts must then add up.
    for (int k = 0; k < 2; ++k) s.takaran(m, 1 + pick(5), 10 + pick(90));  // bahan 6: no recipe
  }
  const char* states[] = {"Tersimpan", "Lunas", "Kredit", "Return", "Draft", "Return Kredit"};
  // The blank kind checks that such lines count before the range but not within it.
  const char* bayar[] = {"TUNAI", "NON TUNAI", ""};
  for (int i = 0; i < 600; ++i) {
    char tgl[11];
    // Ten characters and the closing zero fill the buffer. Days stop at 28 so that every date
    // exists in every month.
    std::snprintf(tgl, sizeof tgl, "2024-%02d-%02d", 1 + pick(6), 1 + pick(28));
    // About one line in six is a purchase. Both branches mix in negative totals, and purchases
    // also totals of 0, to reach the discount and bonus rules.
    if (pick(6) == 0)
      s.beli(1 + pick(6), 1 + pick(4), tgl, states[pick(6)], pick(8) == 0 ? -500 : pick(5) == 0 ? 0 : 20000, bayar[pick(3)]);
    else
      s.jual(10 + pick(8), 1 + pick(3), tgl, bayar[pick(3)], states[pick(6)], pick(8) == 0 ? -1000 : 15000);
  }
  // The January range has only two days before it, the June range has months of moves before it,
  // and the last one holds every line, so its opening stock is just what the shop began with.
  for (const auto& [from, to] : {std::pair{"2024-01-03", "2024-01-31"}, std::pair{"2024-03-01", "2024-03-31"},
                                 std::pair{"2024-06-01", "2024-06-28"}, std::pair{"2023-12-01", "2024-07-01"}})
    for (const char* payment : {"Semua Jenis Pembayaran", "TUNAI", "NON TUNAI"}) {
      const auto want = plainStatement(*s, from, to, payment);
      const auto got = bahanTransaksi(*s, from, to, payment);
      // Checked first and fatally: an ingredient missing from the report would otherwise go
      // unnoticed, as the loop walks only the rows it got.
      ASSERT_EQ(got.size(), want.size());
      for (const auto& b : got) {
        // `at` throws when the report lists an ingredient the statement does not have.
        const auto& w = want.at(b.id.get<int64_t>());
        // Exact comparison is fine for these doubles, because amounts, packs and portions are all
        // small whole numbers.
        EXPECT_EQ(b.awal, w[0]) << from << " " << payment << " " << b.nama;
        EXPECT_EQ(b.masuk, w[1]) << from << " " << payment << " " << b.nama;
        EXPECT_EQ(b.keluar, w[2]) << from << " " << payment << " " << b.nama;
      }
    }
}

}  // namespace
}  // namespace lumora::reports
