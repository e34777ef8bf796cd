#include "sales/transaksi_provider.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "db/db_helper.h"
#include "sales/catalogue_search.h"
#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

using testing::Json;
using testing::ShopContext;

// A retail shop's sales list over a small ledger: 40 saved sales on 20 days, 5 on credit, 3
// stock-in headers of another kind.
struct ListFixture : ShopContext {
  TransaksiProvider& list = ctx->transaksiProvider();
  int notified = 0;

  ListFixture() : ShopContext("10002", "2") {
    for (int i = 1; i <= 40; ++i)
      header("PJ-" + std::to_string(100 + i), i % 2 ? "Budi" : "Sari", 1000 * i, "Tersimpan",
             "2024-02-" + std::string(i / 2 + 1 < 10 ? "0" : "") + std::to_string(i / 2 + 1), 7,
             i % 3 ? "TUNAI" : "NON TUNAI");
    for (int i = 1; i <= 5; ++i) header("PJ-K" + std::to_string(i), "Kredit " + std::to_string(i), 500, "Kredit", "2024-02-10", 7);
    for (int i = 1; i <= 3; ++i) header("PM-" + std::to_string(i), "Masuk", 700, "Tersimpan", "2024-02-11", 5);
    list.addListener([this] { ++notified; });
    list.open(*ctx, parameters());
    list.clearFilters();
    list.editetxt.clear();
  }

  static Json parameters(Json extra = Json::object()) {
    Json isi = {{"label", "Penjualan"},       {"menu", {"Tersimpan", "Kredit"}}, {"where", "id_jenis_transaksi=7"},
                {"add", "return"},           {"fild_judul", "kode_transaksi"}, {"fild_isi", "nama_transaksi"},
                {"fild_kanan", "total"},     {"fild_icon", ""},                {"flag_add", true}};
    for (const auto& [k, v] : extra.items()) isi[k] = v;
    return isi;
  }

  int64_t header(const std::string& kode, const std::string& nama, int64_t total, const std::string& status,
                 const std::string& tgl, int64_t kind, const std::string& bayar = "TUNAI") {
    return insert("_transaksi", {{"id", 0},
                                 {"id_toko", 2},
                                 {"kode_transaksi", kode},
                                 {"nama_transaksi", nama},
                                 {"id_jenis_transaksi", kind},
                                 {"total", total},
                                 {"status", "MASUK"},
                                 {"jenis_pembayaran", bayar},
                                 {"status_transaksi", status},
                                 {"tgl", tgl}});
  }

  std::vector<std::string> judul() const {
    std::vector<std::string> out;
    for (const auto& r : list.rows) out.push_back(r["judul"].get<std::string>());
    return out;
  }

  // The search definition of the listed table, as the server sends it.
  void setSearch(const Json& fields, const std::string& table = "t_retail_transaksi") {
    ctx->db().run("UPDATE m_mobile_sqlite SET isi_search = ? where nama = ?", {base64encode(fields.dump()), table});
  }
};

TEST(TransaksiProvider, PagesOfEighteenNewestFirstAndEmptyPagesAfterTheLast) {
  ListFixture f;
  f.list.ongetData(*f.ctx);
  ASSERT_EQ(f.list.rows.size(), 18u);
  EXPECT_EQ(f.list.rows[0]["judul"], "PJ-140");  // 2024-02-21
  EXPECT_EQ(f.list.rows[0]["isi"], "Sari");
  EXPECT_EQ(f.list.rows[0]["kanan"], 40000);
  EXPECT_EQ(f.list.rows[0]["icon"], "");
  EXPECT_TRUE(f.list.rows[0].contains("id_t_retail_transaksi"));
  for (size_t want : {36u, 40u, 40u}) {
    f.list.setPageCount(*f.ctx);
    EXPECT_EQ(f.list.rows.size(), want);
  }
  EXPECT_EQ(f.list.offset, 54);
  // Every row once, all of the chosen kind and status.
  const auto titles = f.judul();
  std::set<std::string> seen(titles.begin(), titles.end());
  EXPECT_EQ(seen.size(), 40u);
  EXPECT_EQ(seen.count("PM-1"), 0u);
  EXPECT_EQ(seen.count("PJ-K1"), 0u);
}

TEST(TransaksiProvider, SearchTestsOnlyTheNamedColumnsAndStatusChoosesTheRows) {
  ListFixture f;
  struct Case {
    const char* search;
    Json extra;
    size_t rows;
  } cases[] = {
      {"budi", Json::object(), 18},                                  // case-insensitive, in the isi column
      {"PJ-13", Json::object(), 10},                                 // PJ-130..PJ-139 in the title column
      {"39000", Json::object(), 1},                                  // the kanan column
      {"budi", {{"fild_isi", ""}}, 0},                              // without an isi column the name is not searched
      {"39000", {{"fild_isi", ""}, {"fild_kanan", ""}}, 0},         // nor the total without a kanan column
      {"zzz", Json::object(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    f.list.open(*f.ctx, ListFixture::parameters(c.extra));
    f.list.editetxt = c.search;
    f.list.onSearchTextChanged(*f.ctx);
    EXPECT_EQ(f.list.rows.size(), c.rows);
  }
  f.list.editetxt.clear();
  f.list.status = "Kredit";
  f.list.onSearchTextChanged(*f.ctx);
  EXPECT_EQ(f.list.rows.size(), 5u);
}

// The list's search index only narrows: for every text each page is what the plain
// `like '%…%'` over the shown columns gives, in the same order; the texts the index cannot answer
// as like does take the plain query.
TEST(TransaksiProvider, SearchFindsWhatThePlainMatchFinds) {
  ListFixture f;
  const char* names[] = {"Café Bu Ani", "CAFÉ PAK", "100% Lunas", "a_b toko", "A-B Toko", "Ñoño", "budi budi"};
  int n = 0;
  for (const char* nama : names) {
    ++n;
    f.header("PX-" + std::to_string(n), nama, 1500 + n, "Tersimpan", "2024-03-0" + std::to_string(n % 9 + 1), 7);
  }
  bool viaIndex = false;
  f->db().setStatementHook([&](const std::string& sql) { viaIndex = viaIndex || sql.find(" match ") != std::string::npos; });
  const std::string table = f.table("_transaksi");
  for (const std::string text : {"bu", "bud", "BUDI", "udi b", "PJ-1", "PJ-13", "J-139", "PX-", "150", "1503", "39000",
                                 "café", "CAFÉ", "afé", "100%", "a_b", "_", "%", "Ñoñ", "oño", "a-b", "zzz"})
  for (const bool rare : {false, true}) {
    SCOPED_TRACE(text + (rare ? " as a rare text" : ""));
    // A rare text is looked up through the index; a common one reads down the date order.
    f.list.plainSearchSteps = rare ? 0 : 300000;
    viaIndex = false;
    f.list.editetxt = text;
    f.list.onSearchTextChanged(*f.ctx);
    f.list.setPageCount(*f.ctx);
    f.list.setPageCount(*f.ctx);
    std::vector<std::string> expected;
    // Typed text matches as typed: "%" and "_" are no wildcards.
    const std::string like = db::likeContains(text);
    for (const auto& r : f->db().query("select kode_transaksi from " + table +
                                           " where id_jenis_transaksi = 7 and status_transaksi = 'Tersimpan' and "
                                           "(kode_transaksi like ? escape '!' or nama_transaksi like ? escape '!' or "
                                           "total like ? escape '!') order by "
                                           "tgl desc, id_" + table + " desc limit 54",
                                       {like, like, like}))
      expected.push_back(r["kode_transaksi"].get<std::string>());
    EXPECT_EQ(f.judul(), expected);
    EXPECT_EQ(viaIndex, rare && indexableSearch(text));
    if (text == "%" || text == "100%") EXPECT_EQ(f.judul(), std::vector<std::string>{"PX-3"});
    if (text == "_" || text == "a_b") EXPECT_EQ(f.judul(), std::vector<std::string>{"PX-4"});
  }
}

// The lines' search index leaves the cart out (a tap rewrites its line's total): a line enters it when
// it leaves the cart and goes with its delete. A list of lines still finds the cart's own through
// the index, and an older index that held the cart loses only the cart's entries.
TEST(TransaksiProvider, TheLinesIndexLeavesTheCartOutAndTheListStillFindsIt) {
  ListFixture f;
  const std::string log = f.table("_transaksi_log");
  const std::string fts = catalogueSearchTable(log);
  auto line = [&](const std::string& kode, const std::string& nama, int64_t total, const std::string& status) {
    return f.insert("_transaksi_log", {{"id", 0}, {"id_toko", 2}, {"kode_transaksi", kode}, {"nama_transaksi", nama},
                                       {"id_jenis_transaksi", 7}, {"jumlah", 1}, {"total", total}, {"status", "MASUK"},
                                       {"status_transaksi", status}, {"tgl", "2024-02-03"}});
  };
  auto indexed = [&](const std::string& text) {
    std::vector<int64_t> out;
    for (const auto& r : f->db().query("select rowid k from " + fts + " where " + fts + " match ? order by rowid",
                                       {ftsTrigrams(text)}))
      out.push_back(r["k"].get<int64_t>());
    return out;
  };
  auto listed = [&](const std::string& status, const std::string& text) {
    f.list.open(*f.ctx, ListFixture::parameters({{"add", "add_transaksi_lainnya"}, {"menu", {status}}}));
    f.list.plainSearchSteps = 0;  // through the index
    f.list.status = status;
    f.list.editetxt = text;
    f.list.onSearchTextChanged(*f.ctx);
    return f.judul();
  };
  auto whole = [&] { EXPECT_NO_THROW(f->db().exec("INSERT INTO " + fts + "(" + fts + ") VALUES ('integrity-check')")); };

  const int64_t cart = line("", "Sabun Wangi", 3000, "Keranjang");
  const int64_t sold = line("PJ-900", "Sabun Batang", 2000, "Tersimpan");
  EXPECT_EQ(indexed("Sabun"), std::vector<int64_t>{sold});
  EXPECT_EQ(listed("Keranjang", "Sabun"), std::vector<std::string>{""});
  EXPECT_EQ(listed("Tersimpan", "Sabun"), std::vector<std::string>{"PJ-900"});
  // A tap, a line taken out of the cart, the cart saved, a sold line deleted.
  f->db().run("UPDATE " + log + " SET jumlah = 2, total = 6000 where id_" + log + " = ?", {cart});
  EXPECT_EQ(indexed("6000"), std::vector<int64_t>{});
  const int64_t gone = line("", "Sabun Cair", 4000, "Keranjang");
  f->db().run("DELETE FROM " + log + " where id_" + log + " = ?", {gone});
  f->db().run("UPDATE " + log + " SET status_transaksi = 'Tersimpan', kode_transaksi = 'PJ-901' where id_" + log +
                  " = ?",
              {cart});
  EXPECT_EQ(indexed("Sabun"), (std::vector<int64_t>{cart, sold}));
  EXPECT_EQ(indexed("6000"), std::vector<int64_t>{cart});
  f->db().run("DELETE FROM " + log + " where id_" + log + " = ?", {sold});
  EXPECT_EQ(indexed("Sabun"), std::vector<int64_t>{cart});
  whole();

  // An older index, kept by triggers that held the cart too.
  const int64_t kept = line("", "Sabun Mandi", 5000, "Keranjang");
  createTextSearch(f->db(), log, {"kode_transaksi", "nama_transaksi", "total"}, true, false);
  const int64_t held = line("", "Sabun Cuci", 7000, "Keranjang");
  EXPECT_EQ(indexed("Sabun"), (std::vector<int64_t>{cart, kept, held}));
  sales::createSaleIndexes(f->db(), f.ctx->pos.tabel_kode);
  EXPECT_EQ(indexed("Sabun"), std::vector<int64_t>{cart});
  EXPECT_EQ(listed("Keranjang", "Sabun"), (std::vector<std::string>{"", ""}));
  whole();
}

TEST(TransaksiProvider, ASearchChangedWhileALoadRunsShowsEveryRowOnce) {
  ListFixture f;
  bool again = true;
  // A listener that starts another load while the first one tells its listeners.
  f.list.addListener([&] {
    if (!again) return;
    again = false;
    f.list.editetxt = "Sari";
    f.list.onSearchTextChanged(*f.ctx);
  });
  f.list.ongetData(*f.ctx);
  ASSERT_EQ(f.list.rows.size(), 18u);
  const auto titles = f.judul();
  std::set<std::string> seen(titles.begin(), titles.end());
  EXPECT_EQ(seen.size(), 18u);
  for (const auto& r : f.list.rows) EXPECT_EQ(r["isi"], "Sari");
}

TEST(TransaksiProvider, EnumRelationAndDateFiltersCombineAndSemuaRemovesOnlyItsOwn) {
  ListFixture f;
  // The layout may already have made the suppliers' table with more columns.
  f.ctx->db().exec("CREATE TABLE IF NOT EXISTS t_retail_suplier (id INTEGER, nama_suplier TEXT, kategori TEXT)");
  f.ctx->db().exec("INSERT INTO t_retail_suplier (id, nama_suplier, kategori) "
                   "VALUES (1, 'PT Sumber', 'GROSIR'), (2, 'CV Makmur', 'GROSIR'), (3, 'Lama', 'PABRIK')");
  f.ctx->db().exec("UPDATE t_retail_transaksi SET id_suplier = 2 WHERE total % 4000 = 0");
  f.setSearch(Json::parse(R"([
    {"field": "id_toko", "label": "Toko", "tipe_data": "relasi", "isi": {"tabel_relasi": "toko", "value": "id", "label": "nama_toko"}},
    {"field": "jenis_pembayaran", "label": "Pembayaran", "tipe_data": "enum", "isi": {"tabel_relasi": "\"TUNAI\",\"NON TUNAI\""}},
    {"field": "id_suplier", "label": "Suplier", "tipe_data": "relasi", "where": "kategori = 'GROSIR'",
     "isi": {"tabel_relasi": "t_retail_suplier", "value": "id", "label": "nama_suplier"}},
    {"field": "nama_transaksi", "label": "Nama", "tipe_data": "varchar"}
  ])"));
  // The relation drop-down is only for stock-in lists.
  f.list.ongetData(*f.ctx);
  ASSERT_EQ(f.list.filterControls.size(), 1u);
  f.list.open(*f.ctx, ListFixture::parameters({{"add", "add_produk_masuk"}}));
  f.list.ongetData(*f.ctx);
  ASSERT_EQ(f.list.filterControls.size(), 2u);
  const auto& bayar = f.list.filterControls[0];
  EXPECT_EQ(bayar.slot, "1");
  EXPECT_EQ(bayar.choices, (std::vector<std::string>{"Semua Pembayaran", "TUNAI", "NON TUNAI"}));
  EXPECT_EQ(bayar.chosen, "Semua Pembayaran");
  EXPECT_EQ(f.list.filterControls[1].choices, (std::vector<std::string>{"Semua Suplier", "CV Makmur", "PT Sumber"}));

  f.list.chooseFilter(*f.ctx, 0, "TUNAI");
  EXPECT_EQ(f.ctx->formSlots.getSpinnertxt("1"), "TUNAI");
  EXPECT_EQ(f.list.filterControls[0].chosen, "TUNAI");  // shown again after the rebuild
  f.list.chooseFilter(*f.ctx, 1, "CV Makmur");
  f.ctx->formSlots.setDate("18", "2024-02-05");
  f.ctx->formSlots.setDate("19", "2024-02-16");
  f.list.searchDates(*f.ctx);
  // TUNAI (i not a multiple of 3), supplier 2 (i a multiple of 4), dates 5..16 February (i 8..31).
  EXPECT_EQ(f.judul(), (std::vector<std::string>{"PJ-128", "PJ-120", "PJ-116", "PJ-108"}));
  ASSERT_EQ(f.list.filters.size(), 3u);

  f.list.chooseFilter(*f.ctx, 0, "Semua Pembayaran");
  EXPECT_EQ(f.judul(), (std::vector<std::string>{"PJ-128", "PJ-124", "PJ-120", "PJ-116", "PJ-112", "PJ-108"}));
  f.list.chooseFilter(*f.ctx, 1, "Semua Suplier");
  EXPECT_EQ(f.list.rows.size(), 18u);
  ASSERT_EQ(f.list.filters.size(), 1u);
  EXPECT_EQ(f.list.filters[0].class_, "dari_tanggal");
}

TEST(TransaksiProvider, AOneRowRefreshReplacesOnlyTheRowWithTheSameLocalKey) {
  ListFixture f;
  f.list.ongetData(*f.ctx);
  const Json before = f.list.rows;
  // Every unsent sale has server id 0; only PJ-139's row changes.
  f.ctx->db().run("UPDATE t_retail_transaksi SET total = 5, nama_transaksi = 'Baru' where kode_transaksi = 'PJ-139'");
  f.notified = 0;
  f.list.setDataProdukWhere(*f.ctx, "PJ-139");
  EXPECT_EQ(f.notified, 1);
  ASSERT_EQ(f.list.rows.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i]["judul"] == "PJ-139") {
      EXPECT_EQ(f.list.rows[i]["kanan"], 5);
      EXPECT_EQ(f.list.rows[i]["isi"], "Baru");
    } else {
      EXPECT_EQ(f.list.rows[i], before[i]);
    }
  }
  f.notified = 0;
  f.list.setDataProdukWhere(*f.ctx, "PJ-NOPE");
  EXPECT_EQ(f.notified, 0);
  EXPECT_EQ(f.list.rows.size(), before.size());
  // A tile opens its own row, also where another row has the same title.
  f.header("PJ-140", "Kembar", 1, "Tersimpan", "2024-01-01", 7);
  auto own = f.list.rowOf(*f.ctx, f.list.rows[0]);
  ASSERT_TRUE(own);
  EXPECT_EQ((*own)["nama_transaksi"], "Sari");
}

TEST(TransaksiProvider, MetadataOutsideTheGrammarOrNamingUnknownColumnsListsNothing) {
  ListFixture f;
  const Json bad[] = {
      {{"where", "id_jenis_transaksi=7; DELETE FROM t_retail_transaksi"}},
      {{"where", "id_jenis_transaksi = (select 7)"}},
      {{"where", "rahasia = 1"}},
      {{"fild_judul", "kode_transaksi from m_akun --"}},
      {{"fild_isi", "password"}},
  };
  for (const auto& extra : bad) {
    SCOPED_TRACE(extra.dump());
    f.list.open(*f.ctx, ListFixture::parameters(extra));
    f.list.ongetData(*f.ctx);
    EXPECT_TRUE(f.list.rows.empty());
  }
  // The full grammar is read: a list over two kinds.
  f.list.open(*f.ctx, ListFixture::parameters({{"where", "id_jenis_transaksi in (5, 7) and (total >= 700 or total = 0)"}}));
  f.list.ongetData(*f.ctx);
  f.list.setPageCount(*f.ctx);
  f.list.setPageCount(*f.ctx);
  EXPECT_EQ(f.list.rows.size(), 43u);  // 40 sales, 3 stock-ins
  EXPECT_EQ(TransaksiProvider().listedTable(*f.ctx), "t_retail_transaksi");
  f.list.open(*f.ctx, ListFixture::parameters({{"add", "add_transaksi_lainnya"}}));
  EXPECT_EQ(f.list.listedTable(*f.ctx), "t_retail_transaksi_log");
}

}  // namespace
}  // namespace lumora::sales
