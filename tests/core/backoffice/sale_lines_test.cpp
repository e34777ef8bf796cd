// A reopened sale's lines as the return and credit pages show them, per business group and whatever
// order the rows were stored in; the return of one line and the sold totals it moves; the material lines.
#include <gtest/gtest.h>

#include "backoffice/bahan_lines.h"
#include "backoffice/line_operations.h"
#include "backoffice/sale_lines.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "support/backoffice_shop.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using Rows = std::vector<std::string>;
using testing::saleLine;

// The settings of a return page, shared by the tests for every business group. "tabel" stays at
// the minimarket table even where the shop belongs to another group.
Json returnParams() {
  return {{"label", "Return Penjualan"}, {"kode", "PJ-"}, {"add", "return"}, {"id_jenis_pembayaran", 7},
          {"status", "MASUK"}, {"tabel", "t_minimarket_produk"}, {"menu", {"Tersimpan", "Return"}},
          {"where", "id_jenis_transaksi=7"}};
}

// A shop holding one sale, PJ-1, without lines. The code passed in picks the business group and
// with it the table names: 10001 minimarket, 10002 retail, 10003 resto, 10007 klinik, 10008
// rental. The same records go into each group, so a test adds just the lines it is about.
struct Shop : testing::ShopContext {
  explicit Shop(const std::string& kode) : ShopContext(kode) {
    for (int64_t id = 1; id <= 2; ++id) insert("_produk", testing::produkRow(id, "Barang " + std::to_string(id), 1000 * id, 10));
    insert("_sales", {{"id", 3}, {"nama_sales", "Bima"}});
    insert("_menu", {{"id", 4}, {"nama", "Soto"}, {"gambar", "menu/4.png"}, {"harga_jual", 18000}});
    insert("_service", {{"id", 6}, {"nama", "Kamera"}, {"harga", 250000}, {"foto", "jasa/6.png"}});
    insert("_teknisi", {{"id", 7}, {"nama_teknisi", "Andi"}, {"foto", "teknisi/7.png"}});
    insert("_teknisi", {{"id", 8}, {"nama_teknisi", "Rudi"}, {"foto", "teknisi/8.png"}});
    // The header's total matches no set of lines used here, so a page that summed its lines would
    // be noticed.
    insert("_transaksi", {{"kode_transaksi", "PJ-1"}, {"id_jenis_transaksi", 7}, {"total", 123456},
                          {"status", "MASUK"}, {"status_transaksi", "Tersimpan"}, {"tgl", "2026-01-10"}});
  }
  // `extra` adds columns to the row or replaces ones worked out from the arguments, which is how a
  // quantity of 1.5 gets in. The transaction code is set last, so each line ends up in PJ-1.
  void line(int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, Json extra = Json::object(),
            const std::string& status = "Tersimpan") {
    Json l = saleLine(id, nama, jumlah, harga, status, extra);
    l["kode_transaksi"] = "PJ-1";
    insert("_transaksi_log", l);
  }
  // A product or menu line stored discount first, then bonus, then the main row.
  void scrambled(int64_t id, const std::string& nama, Json ids) {
    line(id, "Potongan " + nama, 1, -2000, ids);
    line(id, "Bonus " + nama, 1, 0, ids);
    Json main = ids;
    main["id_sales"] = 3;
    main["persen_komisi"] = 2;
    line(id, nama, 2, 10000, main);
  }
  // Builds the form by hand instead of opening a page. The code in slot 1 tells the functions
  // under test which sale is meant, so it has to be set before they run.
  StockForm form() {
    ctx->formSlots.setEdit(1)->setText("PJ-1");
    StockForm f;
    f.word = ctx->pos.tabel_kode;
    f.params = returnParams();
    f.add = "return";
    f.mode = "update";
    f.loadedStatus = "Tersimpan";
    return f;
  }
  // "view:name:bonus:discount:sales:workers:period:picture" of each line, in page order.
  Rows page(const std::string& search = "", bool payments = true) {
    Rows out;
    const SaleLinePage p = saleLines(*ctx, form(), search, payments);
    // Indexed by the number of the line's view, so the order here must stay that of the enum.
    const char* views[] = {"produk", "service", "rental", "kredit"};
    for (const auto& l : p.lines)
      out.push_back(std::string(views[static_cast<int>(l.view)]) + ":" + l.main["nama_transaksi"].get<std::string>() + ":" +
                    l.bonus + ":" + l.potongan + ":" + l.sales + ":" + l.teknisi + ":" + l.periode + ":" + l.foto);
    return out;
  }
};

// Rows of one line are folded into its main row, and rows that belong to no product, menu item or
// service become "kredit" lines after them. The VAT row is stored first and shown last. Rows with
// a missing record behind them differ: a product or a rental period that is gone fails the page, a
// sales person does not.
TEST(SaleLines, GroupedPerBusinessGroupWhateverOrderTheRowsCame) {
  {
    SCOPED_TRACE("retail");
    Shop t("10002");
    t.line(50, "VAT 11% - PJ-1", 1, 3000, {{"id_produk", -10}});
    t.line(40, "Bunga Kredit", 1, 5000);
    t.line(30, "Potongan Harga Keseluruhan", 1, -5000, {{"id_produk", -1}});
    t.line(20, "Barang 2", 1, 2000, {{"id_produk", 2}});
    t.scrambled(10, "Barang 1", {{"id_produk", 1}});
    // The discount shows as 2000, without the minus of its stored -2000, and the bonus as its
    // quantity of 1.
    EXPECT_EQ(t.page(), (Rows{"produk:Barang 2::::::", "produk:Barang 1:1:2000:Sales Bima / 2 %:::",
                              "kredit:Bunga Kredit::::::", "kredit:Potongan Harga Keseluruhan::::::",
                              "kredit:VAT 11% - PJ-1::::::"}));
    const SaleLinePage p = saleLines(*t, t.form(), "", true);
    EXPECT_EQ(p.headerTotal, 123456) << "the header's total, not a sum of the lines";
    // `item` is the product's own record, found beside the line's rows.
    EXPECT_EQ(p.lines[1].item["nama"], "Barang 1");
    // The search is row by row: the bonus row alone is a line of one row, without texts.
    EXPECT_EQ(t.page("Bonus"), Rows{"produk:Bonus Barang 1::::::"});
    EXPECT_TRUE(t.page("Tidak Ada").empty());
    // Typed as it is: "%" finds the VAT line that holds one, "_" finds nothing.
    EXPECT_EQ(t.page("%"), Rows{"kredit:VAT 11% - PJ-1::::::"});
    EXPECT_TRUE(t.page("_").empty());
  }
  {
    SCOPED_TRACE("resto");
    Shop t("10003");
    // The line points to a menu item by id_menu, where retail lines point to a product by
    // id_produk. Both sorts can stand on one page, and the picture checked below comes from the
    // menu record.
    t.scrambled(10, "Soto", {{"id_menu", 4}});
    t.line(20, "Barang 1", 1, 1000, {{"id_produk", 1}});
    EXPECT_EQ(t.page(), (Rows{"produk:Barang 1::::::", "produk:Soto:1:2000:Sales Bima / 2 %:::"}));
    EXPECT_EQ(saleLines(*t, t.form(), "", true).lines[1].item["gambar"], "menu/4.png");
  }
  {
    SCOPED_TRACE("klinik");
    Shop t("10007");
    // id_jasa -1 belongs to no service, so this discount stays a line of its own. The one below
    // carries the service's id and is folded into "Periksa".
    t.line(30, "Potongan Harga BPJS/KIS", 1, -25000, {{"id_jasa", -1}});
    t.line(20, "Potongan Periksa", 1, -5000, {{"id_jasa", 6}});
    t.line(20, "Periksa", 1, 75000, {{"id_jasa", 6}, {"id_teknisi", 7}});
    // Worker 8 is stored before worker 7 and the names come out in that order, "Rudi, Andi". The
    // line names worker 7 itself as well, and he is still listed once.
    t.insert("_transaksi_teknisi", {{"id_transaksi", 20}, {"id_teknisi", 8}});
    t.insert("_transaksi_teknisi", {{"id_transaksi", 20}, {"id_teknisi", 7}});
    EXPECT_EQ(t.page(), (Rows{"service:Periksa::5000::Rudi, Andi::", "kredit:Potongan Harga BPJS/KIS::::::"}));
  }
  {
    SCOPED_TRACE("rental");
    Shop t("10008");
    t.line(10, "Kamera", 1, 250000, {{"id_jasa", 6}});
    // Here a person is hired and not an item: id_jasa is -2, and the picture comes from the
    // worker's record. He is the line itself, so the workers' text stays empty although id_teknisi
    // is set.
    t.line(11, "Andi", 1, 150000, {{"id_jasa", -2}, {"id_teknisi", 7}});
    t.insert("_transaksi_teknisi", {{"id_transaksi", 10}, {"id_teknisi", 8}});
    // One time is stored without seconds and the other with them. Both have to show as
    // day/month/year, hours and minutes.
    for (int64_t id : {10, 11})
      t.insert("_transaksi_detail", {{"id_transaksi", id}, {"kode_transaksi", "PJ-1"}, {"waktu_mulai", "2026-01-10 08:00"},
                                     {"waktu_selesai", "2026-01-11 08:00:00"}});
    EXPECT_EQ(t.page(), (Rows{"rental:Kamera::::Rudi:10/01/2026 08:00 Sampai 11/01/2026 08:00:jasa/6.png",
                              "rental:Andi:::::10/01/2026 08:00 Sampai 11/01/2026 08:00:teknisi/7.png"}));
    // A period that is gone fails the page.
    t->db().exec("DELETE FROM t_rental_transaksi_detail where id_transaksi = 11");
    EXPECT_ANY_THROW(t.page());
  }
  {
    SCOPED_TRACE("credit sale");
    Shop t("10001");
    t.line(10, "Barang 1", 1, 1000, {{"id_produk", 1}}, "Kredit");
    // The monthly payments are stored under the same code as the sale, so they come back with its
    // lines unless the page is asked to leave them out.
    t.line(99, "Pembayaran Bulan Ke 1  / PJ-1", 1, 500, {}, "Terbayar");
    t.line(98, "Pembayaran Bulan Ke 2  / PJ-1", 1, 500, {}, "Lunas Tenor");
    EXPECT_EQ(t.page("", false), Rows{"produk:Barang 1::::::"}) << "payments are no lines of the sale";
    EXPECT_EQ(t.page("", true).size(), 3u);
    // A product that is gone fails the page; a sales person who left does not.
    t->db().exec("DELETE FROM t_minimarket_sales");
    // The line names sales person 3, who has just been deleted. Its sales text stays empty and the
    // page is still built.
    t.line(11, "Barang 2", 1, 2000, {{"id_produk", 2}, {"id_sales", 3}});
    EXPECT_EQ(t.page("Barang 2"), Rows{"produk:Barang 2::::::"});
    t->db().exec("DELETE FROM t_minimarket_produk where id = 1");
    EXPECT_ANY_THROW(t.page());
  }
}

TEST(EditProdukReturn, MarksEveryRowOfTheLineAndMovesItsSoldTotals) {
  Shop t("10002");
  t.scrambled(10, "Barang 1", {{"id_produk", 1}});
  t.line(20, "Barang 1", 3, 10000, {{"id_produk", 1}});
  // Works out the starting totals, since inserting the lines directly is not expected to do so.
  sales::SingkronProduk(*t, int64_t{1});
  EXPECT_EQ(t.produk(1)["total_keluar"], 6);
  EXPECT_EQ(t.produk(1)["total_harga_keluar"], 48000);
  const StockForm form = t.form();
  const Json main = t.rows("_transaksi_log", "where nama_transaksi = 'Barang 1' and id_transaksi = 10").at(0);
  // Fills quantity and price before each call, because the editor's checks read both slots. `main`
  // is the row as first read, so the second call passes it with its old status, and restoring
  // works all the same.
  auto mark = [&](const std::string& status) {
    t->formSlots.setEdit(18)->setText("2");
    t->formSlots.setEdit(19)->setText("10000");
    return EditProdukReturn(*t, form, main, status);
  };
  ASSERT_TRUE(mark("Return"));
  Rows statuses;
  // The main row alone was passed in, but its bonus and discount rows have to change with it, or
  // the free unit would still count as sold.
  for (const auto& r : t.rows("_transaksi_log", "where id_transaksi = 10")) statuses.push_back(r["status_transaksi"]);
  EXPECT_EQ(statuses, (Rows{"Return", "Return", "Return"}));
  EXPECT_EQ(t.produk(1)["total_keluar"], 3) << "the quantity and the free unit come back";
  EXPECT_EQ(t.produk(1)["total_harga_keluar"], 30000) << "less the line's net amount";
  const auto q = t.queued();
  ASSERT_EQ(q.size(), 3u) << "one per row";
  for (const auto& r : q) EXPECT_EQ(r[1], "update");
  ASSERT_TRUE(mark("Tersimpan"));
  EXPECT_EQ(t.produk(1)["total_keluar"], 6);
  EXPECT_EQ(t.produk(1)["total_harga_keluar"], 48000);
  // The checks of the line editor come first and write nothing.
  t->formSlots.setEdit(18)->setText("0");
  EXPECT_FALSE(EditProdukReturn(*t, form, main, "Return"));
  EXPECT_EQ(t.ui.toasts().back(), "Jumlah Tidak Boleh Kosong Atau Angka 0");
  t->formSlots.setEdit(18)->setText("2");
  t->formSlots.setEdit(19)->setText("");
  EXPECT_FALSE(EditProdukReturn(*t, form, main, "Return"));
  EXPECT_EQ(t.ui.toasts().back(), "Harga tidak boleh kosong");
  // The refused calls have left the totals where the restore put them.
  EXPECT_EQ(t.produk(1)["total_keluar"], 6);
}

// "where -> name:total:status" of each queued update, in order.
Rows sentUpdates(testing::ShopContext& t) {
  Rows out;
  for (const auto& [table, operation, body] : t.queued()) {
    const Json o = Json::parse(body);
    out.push_back(o["where"].get<std::string>() + " -> " + o["data"]["nama_transaksi"].get<std::string>() + ":" +
                  o["data"]["total"].dump() + ":" + o["data"]["status_transaksi"].get<std::string>());
  }
  return out;
}

// An id_transaksi is not unique across sales, so the rows to change must be chosen by the sale's
// code as well. PJ-2 has a line of the same id, name and product, and it has to keep its status.
TEST(EditProdukReturn, EachRowGoesAsItIsAndAnotherSalesRowsOfTheSameIdStay) {
  Shop t("10002");
  t.scrambled(10, "Barang 1", {{"id_produk", 1}});
  // Another sale of another till: a line of the same id and name.
  Json other = saleLine(10, "Barang 1", 1, 10000, "Tersimpan", {{"id_produk", 1}});
  other["kode_transaksi"] = "PJ-2";
  t.insert("_transaksi_log", other);
  // Chosen by the sale's code, as the other sale's row also answers to this name.
  const Json main = t.rows("_transaksi_log", "where kode_transaksi = 'PJ-1' and nama_transaksi = 'Barang 1'").at(0);
  t->formSlots.setEdit(18)->setText("2");
  t->formSlots.setEdit(19)->setText("10000");
  ASSERT_TRUE(EditProdukReturn(*t, t.form(), main, "Return"));
  // One record per row: each names its own row and carries it, so no row becomes a copy of another.
  EXPECT_EQ(sentUpdates(t), (Rows{"kode_transaksi='PJ-1' and nama_transaksi='Potongan Barang 1' -> Potongan Barang 1:-2000:Return",
                                  "kode_transaksi='PJ-1' and nama_transaksi='Bonus Barang 1' -> Bonus Barang 1:0:Return",
                                  "kode_transaksi='PJ-1' and nama_transaksi='Barang 1' -> Barang 1:20000:Return"}));
  EXPECT_EQ(t.rows("_transaksi_log", "where kode_transaksi = 'PJ-2'").at(0)["status_transaksi"], "Tersimpan");
}

// Both rows share code, name and id_transaksi, so the record's condition needs the sign of the
// total to reach one row at a time: 150000 is above 0, -20000 below. Without it each update would
// fit both rows, and the last one sent would overwrite the other.
TEST(EditProdukReturn, AServiceAndItsDiscountOfOneNameAreToldApartByTheirSign) {
  Shop t("10007");  // klinik
  t.line(30, "Cabut Gigi", 1, 150000, {{"id_jasa", 6}});
  t.line(30, "Cabut Gigi", 1, -20000, {{"id_jasa", 6}});
  t.line(31, "Potongan Harga BPJS/KIS", 1, -25000, {{"id_jasa", -1}});
  t->formSlots.setEdit(18)->setText("1");
  t->formSlots.setEdit(19)->setText("150000");
  ASSERT_TRUE(EditProdukReturn(*t, t.form(), t.rows("_transaksi_log").at(0), "Return"));
  EXPECT_EQ(sentUpdates(t),
            (Rows{"kode_transaksi='PJ-1' and nama_transaksi='Cabut Gigi' and id_transaksi=30 and total>0 -> Cabut Gigi:150000:Return",
                  "kode_transaksi='PJ-1' and nama_transaksi='Cabut Gigi' and id_transaksi=30 and total<0 -> Cabut Gigi:-20000:Return"}));
  EXPECT_EQ(t.rows("_transaksi_log", "where id_transaksi = 31").at(0)["status_transaksi"], "Tersimpan");
}

// Quantities may have decimals, written with a point, but must be more than an empty text or a
// zero in any spelling. Prices may be negative, as discounts are lines too. Unfinished numbers
// such as "-" and "12." are refused as if the price were missing.
TEST(EditProdukReturn, DiscountLinesAndWeighedItemsAreTheNumbersTheyAre) {
  struct Case {
    const char *jumlah, *harga;
    std::optional<std::string> refusal;
  } cases[] = {
      {"1", "-5000", std::nullopt},     // the whole-cart discount
      {"1", "-25000", std::nullopt},    // a BPJS/KIS discount
      {"1.5", "12000", std::nullopt},   // a weighed item
      {"0.25", "3500.5", std::nullopt},
      {"", "1000", "Jumlah Tidak Boleh Kosong Atau Angka 0"},
      {"0", "1000", "Jumlah Tidak Boleh Kosong Atau Angka 0"},
      {"0.0", "1000", "Jumlah Tidak Boleh Kosong Atau Angka 0"},
      {"1,5", "1000", "Jumlah Tidak Boleh Kosong Atau Angka 0"},
      {"1", "", "Harga tidak boleh kosong"},
      {"1", "-", "Harga tidak boleh kosong"},
      {"1", "12.", "Harga tidak boleh kosong"},
  };
  Shop t("10007");
  for (const auto& c : cases) {
    t->formSlots.setEdit(18)->setText(c.jumlah);
    t->formSlots.setEdit(19)->setText(c.harga);
    EXPECT_EQ(cekEditReturn(*t), c.refusal) << c.jumlah << " x " << c.harga;
  }
  // The sale's whole-cart discount returned and restored through the editor's save.
  t.line(40, "Potongan Harga Keseluruhan", 1, -5000, {{"id_produk", -1}});
  // The line helper takes whole numbers, so the weighed quantity and its total, 1.5 x 12000 =
  // 18000, replace the computed ones.
  t.line(41, "Beras Curah", 1, 12000, {{"id_produk", 1}, {"jumlah", 1.5}, {"total", 18000}});
  for (const char* nama : {"Potongan Harga Keseluruhan", "Beras Curah"}) {
    const Json row = t.rows("_transaksi_log", "where nama_transaksi = ?", {std::string(nama)}).at(0);
    // The stored numbers go through the same text form as typed ones, so what is written into the
    // slots must pass the check above, the -5000 and the 1.5 included.
    t->formSlots.setEdit(18)->setText(sales::asText(row["jumlah"]));
    t->formSlots.setEdit(19)->setText(sales::asText(row["harga"]));
    ASSERT_TRUE(EditProdukReturn(*t, t.form(), row, "Return")) << nama;
    EXPECT_EQ(t.rows("_transaksi_log", "where nama_transaksi = ?", {std::string(nama)}).at(0)["status_transaksi"], "Return");
  }
}

// The line has a menu item and no product, so the return has to recompute the menu table. Both
// totals fall to 0, as this was the item's one sale.
TEST(EditProdukReturn, AMenuItemsSoldTotalsFollowItsReturn) {
  Shop t("10003");
  t.line(10, "Soto", 2, 18000, {{"id_menu", 4}});
  sales::SingkronMenuItem(*t, int64_t{4});
  // Reads the row afresh on each call, so the expectations after the return see the new totals.
  auto menu = [&] { return t.rows("_menu").at(0); };
  EXPECT_EQ(menu()["total_keluar"], 2);
  t->formSlots.setEdit(18)->setText("2");
  t->formSlots.setEdit(19)->setText("18000");
  ASSERT_TRUE(EditProdukReturn(*t, t.form(), t.rows("_transaksi_log").at(0), "Return"));
  EXPECT_EQ(menu()["total_keluar"], 0);
  EXPECT_EQ(menu()["total_harga_keluar"], 0);
  EXPECT_EQ(t.produk(1)["total_keluar"], 0) << "no product row moves";
}

// Two ways lead to the sold totals, the sale core's and the return page's, and they must apply the
// same rules, or a product's figures would depend on which ran last. The core's result is taken
// first and then compared with what the return page writes.
TEST(SingkronProdukReturn, TheSaleKindGivesTheSaleCoresSums) {
  // Lines of every status a sale line takes, with bonus and discount rows: both ways agree.
  Shop t("10002");
  const char* statuses[] = {"Tersimpan", "Return", "Kredit", "Lunas", "Lunas Tenor", "Draft", "Return Kredit"};
  int64_t id = 100;
  for (const char* s : statuses) {
    // These three rows share one id and form one line per status. Product 2 gets an id of its own
    // and a plain line, which shows that each product is summed separately.
    t.line(++id, "Barang 1", 2, 1000, {{"id_produk", 1}}, s);
    t.line(id, "Bonus Barang 1", 1, 0, {{"id_produk", 1}}, s);
    t.line(id, "Potongan Barang 1", 1, -300, {{"id_produk", 1}}, s);
    t.line(++id, "Barang 2", 1, 2500, {{"id_produk", 2}}, s);
  }
  const Json ids = Json::array({{{"id_produk", 1}}, {{"id_produk", 2}}});
  sales::SingkronProduk(*t, int64_t{1});
  sales::SingkronProduk(*t, int64_t{2});
  const Json core1 = t.produk(1), core2 = t.produk(2);
  // No sum here comes to -1, so the second way cannot pass by leaving the core's totals in place.
  t->db().exec("UPDATE t_retail_produk SET total_keluar = -1, total_harga_keluar = -1");
  SingkronProdukReturn(*t, ids, "retail", returnParams(), "t_retail_produk");
  for (const char* c : {"total_keluar", "total_harga_keluar"}) {
    EXPECT_EQ(t.produk(1)[c], core1[c]) << c;
    EXPECT_EQ(t.produk(2)[c], core2[c]) << c;
  }
  // Seven statuses less "Return" and "Return Kredit" leave 5, each with 2 units and 1 free: 15.
  EXPECT_EQ(core1["total_keluar"], 3 * 5);  // every status but the two returns, with the bonus
  // Each line is worth 2000 + 0 - 300 = 1700. "Kredit", "Lunas Tenor" and "Draft" count as units
  // sold above but add no money, so two lines remain: 3400.
  EXPECT_EQ(core1["total_harga_keluar"], 1700 * 2);  // "Tersimpan" and "Lunas"
}

// The search picks rows first, and what it picks is grouped and summed, so the total belongs to
// what is shown. "Bonus" finds one row worth 0, while "beras" finds all three rows of the line
// whatever their capitals: 10000 + 0 - 1000 = 9000.
TEST(BahanLines, SearchRowByRowAndTheTotalOfWhatShows) {
  Shop t("10003");
  t.insert("_bahan", {{"id", 1}, {"nama_bahan", "Beras"}, {"harga", 65000}, {"satuan", "Karung"}, {"jumlah", 5},
                      {"gambar", "bahan/1.png"}});
  t.insert("_bahan", {{"id", 2}, {"nama_bahan", "Gula <Pasir>"}, {"harga", 17500.5}, {"satuan", "Kg"}, {"jumlah", 1}});
  StockForm form = t.form();
  // Kind 13 marks the raw-material lines. The name is the one stored on the line, which may differ
  // from the material's present name.
  auto bahanLine = [&](int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, int64_t produk) {
    Json l = saleLine(id, nama, jumlah, harga, "Draft", {{"id_produk", produk}, {"id_jenis_transaksi", 13}});
    l["kode_transaksi"] = "PJ-1";
    t.insert("_transaksi_log", l);
  };
  bahanLine(20, "Gula Pasir", 1, 17500, 2);
  bahanLine(10, "Potongan Beras", 1, -1000, 1);
  bahanLine(10, "Beras", 2, 5000, 1);
  bahanLine(10, "Bonus Beras", 1, 0, 1);
  // Unlike a sale line whose product is gone, this one is still listed, under the name stored on
  // the line, and its 3000 still counts.
  bahanLine(30, "Minyak Lama", 1, 3000, 99);  // its material is gone
  struct Case {
    const char* search;
    Rows lines;
    int64_t total;
  } cases[] = {
      {"", {"Beras:Beras:1:1000", "Gula <Pasir>:Gula Pasir::", "Minyak Lama:Minyak Lama::"}, 9000 + 17500 + 3000},
      {"Bonus", {"Beras:Bonus Beras::"}, 0},
      {"beras", {"Beras:Beras:1:1000"}, 9000},
      {"Tidak", {}, 0},
      {"%", {}, 0},  // typed as it is, no wildcard
      {"_", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    const LinePage page = setListdataBahan(*t, form, c.search);
    Rows shown;
    for (const auto& e : page.entries)
      shown.push_back(e.item["nama"].get<std::string>() + ":" + e.group.main["nama_transaksi"].get<std::string>() + ":" +
                      e.group.bonusText() + ":" + e.group.potonganText());
    EXPECT_EQ(shown, c.lines);
    EXPECT_EQ(page.total, c.total);
  }
  // A bonus row a search shows alone opens its line's main row, and the editor saves that line.
  const Json bonusRow = setListdataBahan(*t, form, "Bonus").entries.at(0).group.main;
  // Reads the line again in full, without the search, so the main row and the discount come back
  // although just the bonus row was on the page.
  const LineGroup opened = bahanLineNow(*t, form, bonusRow);
  EXPECT_EQ(opened.main["nama_transaksi"], "Beras");
  EXPECT_EQ(opened.bonusText(), "1");
  EXPECT_EQ(opened.potonganText(), "1000");
  StockForm bahanForm = form;
  // The editor needs the settings of a material purchase. "fild_nama_transaksi" and "fild_total"
  // name the material's columns for the name and the price.
  bahanForm.add = "add_bahan_masuk";
  bahanForm.mode = "insert";
  bahanForm.params = {{"label", "Pembelian Bahan"}, {"add", "add_bahan_masuk"}, {"id_jenis_pembayaran", 13},
                      {"status", "KELUAR"}, {"tabel", "t_minimarket_bahan"}, {"fild_nama_transaksi", "nama_bahan"},
                      {"fild_total", "harga"}};
  // Slots 18, 19, 21 and 22 are quantity, price, bonus and discount: 3 x 5000 - 1000 = 14000, and
  // the 2 free units add nothing.
  t->formSlots.setEdit(18)->setText("3");
  t->formSlots.setEdit(19)->setText("5000");
  t->formSlots.setEdit(21)->setText("2");
  t->formSlots.setEdit(22)->setText("1000");
  ASSERT_TRUE(EditBahan(*t, bahanForm, opened.main));
  EXPECT_EQ(setListdataBahan(*t, form, "beras").total, 14000);
  // Saving changes the line's main, bonus and discount rows and must not add a second set.
  EXPECT_EQ(t.rows("_transaksi_log", "where id_transaksi = 10").size(), 3u);

  // The picker over the kind's table and the escaped summary of the picked.
  StockForm bahan = form;
  bahan.params = {{"label", "Pembelian Bahan"}, {"add", "add_bahan_masuk"}, {"id_jenis_pembayaran", 13},
                  {"status", "KELUAR"}, {"tabel", "t_minimarket_bahan"}, {"fild_nama_transaksi", "nama_bahan"},
                  {"fild_total", "harga"}};
  const auto items = pilihBahanItems(*t, bahan);
  ASSERT_EQ(items->size(), 2u);
  // The record's id packs id, unit, price and name, joined by "-!-". Whoever splits it relies on
  // this order.
  EXPECT_EQ(items->record(0).id, "1-!-Karung-!-65000-!-Beras-!-");
  // The summary numbers the materials in the order picked, so "2_!_1" makes material 2 "Produk 1".
  // The angle brackets in its name have to be escaped, or they would be read as a tag.
  const std::string html = tampilPilihBahan(*t, "resto", "2_!_1");
  EXPECT_NE(html.find("<h4>Produk 1</h4><table><tr><td>Nama Bahan</td><td>:Gula &lt;Pasir&gt;</td></tr>"), std::string::npos)
      << html;
  // The stored 17500.5 is shown without its fraction, with a point between the thousands.
  EXPECT_NE(html.find("<td>Harga</td><td>:Rp17.500</td>"), std::string::npos) << html;
  EXPECT_NE(html.find("<h4>Produk 2</h4><table><tr><td>Nama Bahan</td><td>:Beras</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>Total Dalam Satuan</td><td>:5</td>"), std::string::npos);
}

}  // namespace
}  // namespace lumora::backoffice
