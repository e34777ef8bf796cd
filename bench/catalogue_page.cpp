// One page of the cashier's catalogue (72 product tiles, chosen by category and search text) at
// 50,000 and 500,000 products, as a keystroke in the search field or a category choice loads it.
// Every search text has three or more plain characters (what the search index answers); the goal
// is a median under 1 ms, flat within 2x from the smaller catalogue to the larger.
//
// Beside it, on a raw SQLite connection to the same file in the same run: the statement the page
// runs ("raw_same"), and the plain `like '%…%'` scan the index replaces ("raw_plain").
#include <benchmark/benchmark.h>

#include <map>

#include "db/db_helper.h"
#include "large_shop.h"
#include "raw_sqlite.h"
#include "sales/catalogue_search.h"

namespace {

using namespace bench;

constexpr int kSizes[] = {50'000, 500'000};

struct Case {
  const char* category;  // "Semua" is every category
  const char* search;
};
// The first page; a category's first page; a name met in few products; a text met in very many;
// a code inside a category; a text met nowhere.
constexpr Case kCases[] = {{"Semua", ""},          {"Kategori 5", ""},    {"Semua", "Barang 4999"},
                           {"Semua", "arang 1"},   {"Kategori 8", "BRG77"}, {"Semua", "zzzz"}};

struct Catalogue : LocalShop {
  sales::ProvideController pc;
  explicit Catalogue(int products) : LocalShop("catalogue" + std::to_string(products), "10001") {
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    db.transaction([&] {
      for (int k = 1; k <= 12; ++k)
        db::insertSqlite(db, "m_kategori_produk", "id, nama_kategori_produk, kode_jenis_usaha", "?, ?, ?",
                         {int64_t{k}, "Kategori " + std::to_string(k), std::string("10001")});
      for (int id = 1; id <= products; ++id)
        db.run("INSERT INTO t_minimarket_produk (id, kode_produk, nama, harga_modal, harga_jual, stok_awal, "
               "total_masuk, total_keluar, total_expired, gambar, id_kategori_produk) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
               {int64_t{id}, "BRG" + std::to_string(id), "Barang " + std::to_string(id), int64_t{8000},
                int64_t{10000}, int64_t{100}, int64_t{0}, int64_t{0}, int64_t{0},
                "produk/" + std::to_string(id) + ".jpg", int64_t{1 + id % 12}});
    });
    db.exec("PRAGMA synchronous=FULL");
  }
};

Catalogue& catalogue(int size) {
  static std::map<int, std::unique_ptr<Catalogue>> shops;
  auto& s = shops[size];
  if (!s) s = std::make_unique<Catalogue>(kSizes[size]);
  return *s;
}

std::string label(int size, const Case& c) {
  return std::to_string(kSizes[size]) + " products, " + c.category + ", '" + c.search + "'";
}

void BM_CataloguePage(benchmark::State& state) {
  Catalogue& s = catalogue(static_cast<int>(state.range(0)));
  const Case& c = kCases[state.range(1)];
  s.ctx->pos.category = c.category;
  s.ctx->pos.service_mode = s.ctx->pos.menu_mode = false;
  for (auto _ : state) s.pc.onSearchTextChanged(*s.ctx, c.search);
  state.counters["tiles"] = static_cast<double>(s.pc.listProduk.size());
  state.SetLabel(label(static_cast<int>(state.range(0)), c));
}
BENCHMARK(BM_CataloguePage)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// range(2): 0 the statement the page runs, 1 the plain like query.
void BM_CataloguePage_RawSqlite(benchmark::State& state) {
  Catalogue& s = catalogue(static_cast<int>(state.range(0)));
  const Case& c = kCases[state.range(1)];
  const bool plain = state.range(2) == 1;
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  sqlite3_stmt* kategori = nullptr;
  sqlite3_stmt* page = nullptr;
  const std::string pattern = std::string("%") + c.search + "%";
  const bool byCategory = std::string(c.category) != "Semua";
  const bool bySearch = *c.search != '\0';
  const bool indexed = bySearch && !plain;
  const std::string t = indexed ? "t." : "";
  std::string where;
  if (byCategory) where = t + "id_kategori_produk = ?";
  if (bySearch)
    where += std::string(where.empty() ? "" : " and ") + "(" + t + "kode_produk like ? or " + t + "nama like ?)";
  const std::string sql =
      indexed ? "select t.* from t_minimarket_produk_cari f join t_minimarket_produk t on t.id_t_minimarket_produk = "
                "f.rowid where f.t_minimarket_produk_cari match ? and " + where + " order by f.rowid limit 72 offset 0"
              : "select * from t_minimarket_produk" + (where.empty() ? "" : " where " + where) +
                    " order by id_t_minimarket_produk limit 72 offset 0";
  int64_t rows = 0;
  for (auto _ : state) {
    std::vector<RawSqlite::Value> values;
    if (indexed) values.emplace_back(sales::ftsTrigrams(c.search));
    if (byCategory)
      values.emplace_back(raw.run(kategori, "select id from m_kategori_produk where nama_kategori_produk = ? limit 1",
                                  {std::string(c.category)}));
    if (bySearch) {
      values.emplace_back(pattern);
      values.emplace_back(pattern);
    }
    rows = raw.run(page, sql, values);
  }
  benchmark::DoNotOptimize(rows);
  state.SetLabel(std::string(plain ? "plain like: " : "same statement: ") + label(static_cast<int>(state.range(0)), c));
}
BENCHMARK(BM_CataloguePage_RawSqlite)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
