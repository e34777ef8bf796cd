// The resto's raw materials and the hub tiles of purchases of materials, sale returns and credit sales.
#include <gtest/gtest.h>

#include "build_config.h"
#include "common/base64.h"
#include "devserver/demo_rows.h"
#include "devserver/dev_server.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {
namespace {

// Widget contents are JSON held in base64 text. A value that is not a string, or text that does
// not parse, throws and fails the test.
Json decoded(const Json& base64Text) { return Json::parse(base64decode(base64Text.get<std::string>())); }

// The hub's tiles of a layout: the stored screen "transaksi_lainnya".
Json hubTiles(const Json& layout) {
  // The first widget of that name is taken. A layout without one gives an empty array, which the
  // check on the prelogin layout relies on.
  for (const auto& w : layout["m_mobile_widget"])
    if (w["nama"] == "transaksi_lainnya") return decoded(w["isi_widget"])["isi"];
  return Json::array();
}

TEST(DemoSales, HubTilesPerKind) {
  const Fixtures f = loadFixtures(devserver::defaultFixturesDir());
  for (const char* word : kBusinessWords) {
    SCOPED_TRACE(word);
    std::vector<std::string> labels;
    const Json tiles = hubTiles(f.layouts.at(word));
    for (const auto& t : tiles) {
      labels.push_back(t["label"]);
      // Which kinds show a tile is settled by the loaded layout itself, so none of its tiles may
      // carry a kinds key.
      EXPECT_FALSE(t.contains("kinds"));
    }
    // The order counts too. The materials tile stands between the four common tiles and the two
    // sale tiles, which gives the resto seven tiles and the other kinds six.
    std::vector<std::string> expected = {"Pembelian Produk", "Barang Keluar", "Pemasukan Lainnya", "Pengeluaran Lainnya"};
    if (word == std::string("resto")) expected.push_back("Pembelian Bahan");
    expected.push_back("Return Penjualan");
    expected.push_back("Kredit Penjualan");
    EXPECT_EQ(labels, expected);
    for (const auto& t : tiles) {
      const Json& d = t["data"];
      // These keys are asked of each tile; the branches below then fix the values of three of them
      // by label.
      for (const char* key : {"kode", "fild_judul", "fild_isi", "fild_kanan", "where", "menu", "tabel"})
        EXPECT_TRUE(d.contains(key)) << t["label"] << " " << key;
      if (t["label"] == "Return Penjualan") {
        EXPECT_EQ(d["add"], "return");
        // The same number that marks a sale in id_jenis_transaksi. The materials tile likewise
        // uses 13, the kind its log lines carry.
        EXPECT_EQ(d["id_jenis_pembayaran"], 7);
        EXPECT_EQ(d["menu"], Json::array({"Tersimpan", "Return"}));
        EXPECT_EQ(d["flag_add"], false);
      } else if (t["label"] == "Kredit Penjualan") {
        EXPECT_EQ(d["add"], "kredit");
        EXPECT_EQ(d["status"], "MASUK");
        EXPECT_EQ(d["menu"], Json::array({"Kredit", "Lunas", "Return Kredit"}));
        EXPECT_EQ(d["where"], "id_jenis_transaksi=7");
      } else if (t["label"] == "Pembelian Bahan") {
        EXPECT_EQ(d["add"], "add_bahan_masuk");
        EXPECT_EQ(d["id_jenis_pembayaran"], 13);
        // The table name is fixed and does not follow the kind's word, although the tile belongs
        // to the resto.
        EXPECT_EQ(d["tabel"], "t_minimarket_bahan");
        EXPECT_EQ(d["fild_nama_transaksi"], "nama_bahan");
        EXPECT_EQ(d["fild_total"], "harga");
        EXPECT_EQ(d["flag_add"], true);
      }
    }
  }
  EXPECT_TRUE(hubTiles(f.prelogin).empty());
}

TEST(DemoSales, RestoMaterialsWithPicturesAndTheHistoryBuysThem) {
  DevServerOptions options;
  options.defaultToken = build::kDefaultToken;
  options.demoRows = true;
  options.demoHistory = true;
  DevServer server(options);
  const Json bahan = server.tableRows(3, "t_resto_bahan");
  ASSERT_GE(bahan.size(), 5u);
  std::set<int64_t> ids;
  for (const auto& b : bahan) {
    for (const char* c : {"nama_bahan", "satuan", "gambar"}) EXPECT_FALSE(b[c].get<std::string>().empty()) << b.dump();
    for (const char* c : {"harga", "jumlah", "stok_awal"}) EXPECT_GT(b[c].get<int64_t>(), 0) << b.dump();
    // The folder is the shop's id padded to four digits, 3 becoming 0003.
    EXPECT_EQ(b["gambar"].get<std::string>().rfind("dokumen-file/bahan/0003/", 0), 0u) << b.dump();
    ids.insert(b["id"].get<int64_t>());
  }
  // Every material line of the history names a material of the shop, by name too.
  int bought = 0;
  for (const auto& l : server.tableRows(3, "t_resto_transaksi_log")) {
    // In lines of kind 13 id_produk points into t_resto_bahan, so the other kinds have to be
    // skipped before the lookup.
    if (l["id_jenis_transaksi"] != 13) continue;
    ++bought;
    EXPECT_TRUE(ids.count(l["id_produk"].get<int64_t>())) << l.dump();
    for (const auto& b : bahan) {
      // Compares names on a matching id only; an id that matches no material is caught by the
      // lookup above.
      if (b["id"] == l["id_produk"]) EXPECT_EQ(b["nama_bahan"], l["nama_transaksi"]);
    }
  }
  // Without this the loop would pass on a history that buys no materials.
  EXPECT_GT(bought, 0);
  // Only the resto has materials.
  for (const char* word : kBusinessWords) {
    // The word picks the tables and the shop id is a separate argument, so one id can serve for
    // each kind.
    if (word != std::string("resto")) EXPECT_FALSE(demoRows(2, word).count(std::string("t_") + word + "_bahan")) << word;
  }
}

TEST(DemoSales, SalesAsTheCashierWritesThemAndTheirCreditMonths) {
  const LocalTime today{2026, 12, 15, 10, 0, 0};
  auto rows = demoRows(2, "retail", today);
  const Json& headers = rows.at("t_retail_transaksi");
  const Json& lines = rows.at("t_retail_transaksi_log");
  // Finds a sale by its header's name and returns a copy of the first match. A null value means
  // there is none, so the callers assert on is_null before they read a column.
  auto header = [&](const std::string& nama) {
    for (const auto& h : headers)
      if (h["nama_transaksi"] == nama) return h;
    return Json();
  };
  // Keeps the lines in their seeded order, which the indexes below depend on: the bonus and the
  // discount directly follow the product they belong to.
  auto linesOf = [&](const Json& h) {
    std::vector<Json> out;
    for (const auto& l : lines)
      if (l["kode_transaksi"] == h["kode_transaksi"]) out.push_back(l);
    return out;
  };
  // The paid sale: a line of 2 with a bonus, a discount and a sales person, another line, the whole-cart
  // discount and the VAT, worth what its lines are.
  const Json sale = header("Penjualan Toko");
  ASSERT_FALSE(sale.is_null());
  int64_t sum = 0;
  std::vector<std::string> names;
  for (const auto& l : linesOf(sale)) {
    sum += l["total"].get<int64_t>();
    names.push_back(l["nama_transaksi"]);
  }
  EXPECT_EQ(sale["total"], sum);
  // Has to stop the test on another count, because names is read up to index 5 below.
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(names[1], "Bonus " + names[0]);
  EXPECT_EQ(names[2], "Potongan " + names[0]);
  EXPECT_EQ(names[4], "Potongan Harga Keseluruhan");
  EXPECT_EQ(names[5], "PPN 11% - " + sale["kode_transaksi"].get<std::string>());
  EXPECT_EQ(linesOf(sale)[0]["id_sales"], rows.at("t_retail_sales")[0]["id"]);
  // The discount shares the product line's id_transaksi, which ties it to that line;
  // kode_transaksi ties it merely to the sale.
  EXPECT_EQ(linesOf(sale)[0]["id_transaksi"], linesOf(sale)[2]["id_transaksi"]);

  // Credit sales: the interest line, the monthly amount, the paid months named as a first payment is.
  struct Case {
    const char* nama;
    int64_t tenor;
    // In the order of their lines. The months need not follow one another, as 2 and 11 show.
    std::vector<int> paid;
  } cases[] = {{"Kredit 6 Bulan", 6, {1, 2}}, {"Kredit 12 Bulan", 12, {2, 11}}, {"Kredit Sekali Bayar", 0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nama);
    const Json h = header(c.nama);
    ASSERT_FALSE(h.is_null());
    EXPECT_EQ(h["status_transaksi"], "Kredit");
    EXPECT_EQ(h["tenor_kredit"], c.tenor);
    int64_t goods = 0;
    std::vector<int> paid;
    for (const auto& l : linesOf(h)) {
      // Payments share the sale's code but are kept out of goods; otherwise each paid month would
      // raise the sum that the header's total is compared with.
      if (l["status_transaksi"] == "Terbayar") {
        const std::string n = l["nama_transaksi"];
        // Cuts the 20 characters of the prefix; stoi then stops at the first character that is no
        // digit, so a name with "11  / " after the prefix gives 11. The whole name is rebuilt from
        // that number below, with its two spaces before the slash.
        paid.push_back(std::stoi(n.substr(std::string("Pembayaran Bulan Ke ").size())));
        EXPECT_EQ(n, "Pembayaran Bulan Ke " + std::to_string(paid.back()) + "  / " + h["kode_transaksi"].get<std::string>());
        EXPECT_EQ(l["total"], h["total_kredit"]);
        EXPECT_EQ(l["jumlah"], 1);
        EXPECT_GT(l["tgl"].get<std::string>(), h["tgl"].get<std::string>()) << "paid after the sale";
      } else {
        goods += l["total"].get<int64_t>();
        EXPECT_EQ(l["status_transaksi"], "Kredit");
      }
    }
    EXPECT_EQ(paid, c.paid);
    // goods includes the interest line, so the header's total is the price with interest.
    EXPECT_EQ(h["total"], goods);
    EXPECT_EQ(linesOf(h)[1]["nama_transaksi"], "Bunga Kredit");
    // Adding half the tenor before the integer division rounds to the nearest amount: 1000000 over
    // 6 months gives 1000003 / 6 = 166667, where plain division gives 166666. A tenor of 0 cannot
    // be divided by, so its monthly amount is 0.
    if (c.tenor > 0) EXPECT_EQ(h["total_kredit"], (goods + c.tenor / 2) / c.tenor);
    else EXPECT_EQ(h["total_kredit"], 0);
  }
  // Every kind has them.
  for (const char* word : kBusinessWords) {
    int credit = 0;
    const auto kind = demoRows(3, word, today);
    for (const auto& h : kind.at(std::string("t_") + word + "_transaksi")) credit += h["status_transaksi"] == "Kredit";
    EXPECT_GE(credit, 3) << word;
  }
}

TEST(DemoSales, KindsOwnSalesAndTheirWorkersAndPeriods) {
  const LocalTime today{2026, 12, 15, 10, 0, 0};
  auto klinik = demoRows(7, "klinik", today);
  // The sale's own workers (the report lists' visits pay their doctors 7,500).
  Json workers = Json::array();
  // The commission tells the sale's two workers from the doctors of the visits, so changing that
  // amount in the demo rows empties this list.
  for (const auto& w : klinik.at("t_klinik_transaksi_teknisi"))
    if (w["komisi_teknisi"] == 10000) workers.push_back(w);
  ASSERT_EQ(workers.size(), 2u);
  // Two worker rows on one id_transaksi: a single line can pay more than one worker.
  EXPECT_EQ(workers[0]["id_transaksi"], workers[1]["id_transaksi"]);
  bool bpjs = false;
  for (const auto& l : klinik.at("t_klinik_transaksi_log")) bpjs = bpjs || l["id_jasa"] == -1;
  EXPECT_TRUE(bpjs);
  auto rental = demoRows(8, "rental", today);
  std::set<int64_t> periods;
  // Periods are joined by id_transaksi, the id of a line, so a sale with two rented units needs a
  // period for each of them.
  for (const auto& d : rental.at("t_rental_transaksi_detail")) periods.insert(d["id_transaksi"].get<int64_t>());
  int hire = 0;
  for (const auto& l : rental.at("t_rental_transaksi_log")) {
    // Leaves out what rents nothing: lines without id_jasa, those with -1, paid months and the
    // interest. The hire of a worker, -2, stays in and needs a period as well.
    if (l.contains("id_jasa") && l["id_jasa"] != -1 && l["status_transaksi"] != "Terbayar" && l["nama_transaksi"] != "Bunga Kredit")
      EXPECT_TRUE(periods.count(l["id_transaksi"].get<int64_t>())) << l.dump();
    // The sales' own lines are written at 17 seconds past the hour (the rental counter's bookings hire too).
    const std::string at = l.value("created_at", "");
    // The size test comes first because a line without created_at gives an empty text, where
    // size() - 2 would wrap round and compare would throw. A stamp such as 2026-12-14 09:00:17
    // counts as an own sale.
    const bool ownSale = at.size() > 2 && at.compare(at.size() - 2, 2, "17") == 0;
    hire += ownSale && l.contains("id_jasa") && l["id_jasa"] == -2;
  }
  EXPECT_EQ(hire, 1);
  auto resto = demoRows(3, "resto", today);
  int menuLines = 0;
  for (const auto& l : resto.at("t_resto_transaksi_log")) menuLines += l.contains("id_menu");
  EXPECT_GE(menuLines, 2);
}

}  // namespace
}  // namespace lumora::devserver
