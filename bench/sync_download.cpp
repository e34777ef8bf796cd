// The "Sync Data" pipeline against the devserver on loopback: pages of 500 rows fetched and upserted,
// rows per second.
#include <benchmark/benchmark.h>

#include "bench_shop.h"
#include "db/db_helper.h"
#include "sync/sync_download.h"

namespace {

using lumora::bench::BenchShop;
using Json = nlohmann::ordered_json;

void BM_SyncDownload(benchmark::State& state) {
  BenchShop shop;
  const int64_t rows = state.range(0);
  Json seed = Json::array();
  for (int64_t i = 1; i <= rows; ++i)
    seed.push_back({{"id", i}, {"kode_produk", "P" + std::to_string(i)}, {"nama", "Produk nomor " + std::to_string(i)},
                    {"harga_modal", 1000 + i}, {"harga_jual", 1500 + i}, {"stok_awal", 10}, {"total_masuk", 0},
                    {"gambar", "dokumen-file/produk/" + std::to_string(i) + ".png"}, {"id_kategori_produk", 3}});
  shop.server->seedRows(BenchShop::kShop, "t_retail_produk", seed);
  auto& db = shop.ctx->db();
  const std::string id =
      lumora::db::selectSqlite(db, "m_mobile_sqlite", "id", "where nama = 't_retail_produk'")[0]["id"].dump();
  int64_t stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    lumora::db::updateSqlite(db, "m_mobile_sqlite", "total_data = ?, status_sync = ?, jum_sync = 0", "id = ?",
                             {rows, lumora::sync::pageCount(rows), id});
    state.ResumeTiming();
    lumora::sync::getDownloadData(*shop.ctx, id);
    stored += rows;
  }
  if (lumora::db::selectSqlite(db, "t_retail_produk", "count(*) n")[0]["n"] != rows)
    state.SkipWithError("the table does not hold every row");
  state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SyncDownload)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
