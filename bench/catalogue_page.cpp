// One page of the cashier's catalogue (72 product tiles, chosen by category and search text) in a
// shop with 50,000 products and 1,000,000 sale lines, as a keystroke in the search field or a
// category choice loads it. Beside it, the raw-SQLite cost of the plain query for the same page.
// The goal is a median under 5 ms.
#include <benchmark/benchmark.h>

#include "db/db_helper.h"
#include "large_shop.h"
#include "raw_sqlite.h"

namespace {

using namespace bench;

struct Case {
  const char* category;  // "Semua" is every category
  const char* search;
};
// A category with a common text, a rare text over the whole catalogue, the first page, a rare text
// inside a category, and a two-letter text (too short for the search index).
constexpr Case kCases[] = {
    {"Kategori 5", "Barang 1"}, {"Semua", "4999"}, {"Semua", ""}, {"Kategori 8", "49999"}, {"Kategori 5", "77"}};

Shop& catalogueShop() {
  Shop& s = shop();
  static bool ready = false;
  if (!ready) {
    auto& db = s.ctx->db();
    db.transaction([&] {
      for (int k = 1; k <= 12; ++k)
        db::insertSqlite(db, "m_kategori_produk", "id, nama_kategori_produk, kode_jenis_usaha", "?, ?, ?",
                         {int64_t{k}, "Kategori " + std::to_string(k), std::string("10001")});
    });
    ready = true;
  }
  return s;
}

void BM_CataloguePage(benchmark::State& state) {
  Shop& s = catalogueShop();
  const Case& c = kCases[state.range(0)];
  s.ctx->pos.category = c.category;
  s.ctx->pos.service_mode = s.ctx->pos.menu_mode = false;
  for (auto _ : state) s.pc.onSearchTextChanged(*s.ctx, c.search);
  state.counters["tiles"] = static_cast<double>(s.pc.listProduk.size());
}
BENCHMARK(BM_CataloguePage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_CataloguePage_RawSqlite(benchmark::State& state) {
  Shop& s = catalogueShop();
  const Case& c = kCases[state.range(0)];
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  sqlite3_stmt* kategori = nullptr;
  sqlite3_stmt* page = nullptr;
  const std::string pattern = std::string("%") + c.search + "%";
  const bool byCategory = std::string(c.category) != "Semua";
  const bool bySearch = *c.search != '\0';
  std::string where;
  if (byCategory) where = "id_kategori_produk = ?";
  if (bySearch) where += std::string(where.empty() ? "" : " and ") + "(kode_produk like ? or nama like ?)";
  const std::string sql = "select * from t_minimarket_produk" + (where.empty() ? "" : " where " + where) +
                          " order by id_t_minimarket_produk limit 72 offset 0";
  int64_t rows = 0;
  for (auto _ : state) {
    std::vector<RawSqlite::Value> values;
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
}
BENCHMARK(BM_CataloguePage_RawSqlite)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
