// "Sync Data" of the retail catalogue (thirteen fields a product, its search index) against the
// devserver on loopback: pages of 500 rows fetched and stored, rows per second, as the first
// download (the table empty) and as a download again over the same rows (the first page empties the
// table). Goal: at least 100,000 rows a second each. Beside them, raw SQLite writing the same rows
// into the same table (with the index on server id the download keeps) on its own connection, one
// durable commit per 500-row page holding the page and its progress: the search index kept by its
// triggers row by row, and (BulkIndex) the search index set aside with the first page and built
// once, by FTS5's rebuild, with the last, and a table that holds rows emptied while the index's
// triggers step away, as the download does.
#include <benchmark/benchmark.h>

#include "bench_shop.h"
#include "db/db_helper.h"
#include "product_rows.h"
#include "raw_sqlite.h"
#include "sync/row_download.h"
#include "sync/sync_download.h"

namespace {

using lumora::bench::BenchShop;
using Json = nlohmann::ordered_json;
namespace db = lumora::db;
namespace sync = lumora::sync;

constexpr const char* kTable = "t_retail_produk";

Json productRows(int64_t rows) {
  Json seed = Json::array();
  for (int64_t i = 1; i <= rows; ++i) seed.push_back(bench::productRow(i));
  return seed;
}

std::string definitionId(BenchShop& shop) {
  return db::selectSqlite(shop.ctx->db(), "m_mobile_sqlite", "id", "where nama = ?", "", {std::string(kTable)})[0]["id"]
      .dump();
}

// again: the table holds the rows when each download starts; otherwise it is empty.
void syncDownload(benchmark::State& state, bool again) {
  BenchShop shop;
  const int64_t rows = state.range(0);
  shop.server->seedRows(BenchShop::kShop, kTable, productRows(rows));
  auto& db = shop.ctx->db();
  const std::string id = definitionId(shop);
  auto pending = [&] {
    db::updateSqlite(db, "m_mobile_sqlite", "total_data = ?, status_sync = ?, jum_sync = 0", "id = ?",
                     {rows, sync::pageCount(rows), id});
  };
  // Once untimed: the first run also opens the connection and warms the server's caches.
  pending();
  sync::getDownloadData(*shop.ctx, id);
  int64_t stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!again) db::deleteSqlite(db, kTable);
    pending();
    state.ResumeTiming();
    sync::getDownloadData(*shop.ctx, id);
    stored += rows;
  }
  if (db::selectSqlite(db, kTable, "count(*) n")[0]["n"] != rows) state.SkipWithError("the table does not hold every row");
  state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
}
void BM_SyncDownload(benchmark::State& state) { syncDownload(state, false); }
void BM_SyncDownloadAgain(benchmark::State& state) { syncDownload(state, true); }
BENCHMARK(BM_SyncDownload)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SyncDownloadAgain)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The same rows, converted as the download converts them, written straight into the same table.
// bulk: the index's triggers stand aside (a row in its pause table) from the first page on, and the
// last page's commit holds the index built from the table.
void syncDownloadRaw(benchmark::State& state, bool again, bool bulk) {
  BenchShop shop;
  const int64_t rows = state.range(0);
  const auto mapper = sync::RowMapper::forTable(*shop.ctx, kTable);
  std::vector<std::vector<bench::RawSqlite::Value>> values;
  for (const auto& row : productRows(rows)) {
    auto& out = values.emplace_back();
    for (const auto& v : mapper.values(row)) {
      if (auto* n = std::get_if<int64_t>(&v)) out.emplace_back(*n);
      else if (auto* d = std::get_if<double>(&v)) out.emplace_back(*d);
      else if (auto* s = std::get_if<std::string>(&v)) out.emplace_back(*s);
      else out.emplace_back(std::monostate{});
    }
  }
  const std::string id = definitionId(shop);
  const size_t page = sync::kRowsPerPage;
  const std::string one = "(" + db::placeholders(mapper.columns().size()) + ")";
  std::string insertPage = "INSERT INTO " + std::string(kTable) + "(" + mapper.columnList() + ") VALUES " + one;
  for (size_t i = 1; i < page; ++i) insertPage += "," + one;
  // The table as the download keeps it: its rows found by server id through an index.
  shop.ctx->db().exec("CREATE INDEX IF NOT EXISTS idx_" + std::string(kTable) + "_id ON " + std::string(kTable) + " (id)");
  bench::RawSqlite raw(db::databasePath(shop.ctx->options().documentsDir).string());
  sqlite3_stmt *begin = nullptr, *clear = nullptr, *insert = nullptr, *tail = nullptr, *progress = nullptr,
               *commit = nullptr, *aside = nullptr, *rebuild = nullptr, *back = nullptr;
  const std::string fts = std::string(kTable) + "_cari";
  // bulk: as the download does, the index's triggers (standing aside, so doing nothing) step away
  // while a table that holds rows is emptied, so SQLite lets its pages go whole.
  std::string emptyAll;
  for (const auto& t : shop.ctx->db().query("select name, sql from sqlite_master where type = 'trigger' and tbl_name = ?",
                                            {std::string(kTable)}))
    emptyAll += "DROP TRIGGER " + t["name"].get<std::string>() + ";";
  emptyAll += "DELETE FROM " + std::string(kTable) + ";";
  for (const auto& t : shop.ctx->db().query("select name, sql from sqlite_master where type = 'trigger' and tbl_name = ?",
                                            {std::string(kTable)}))
    emptyAll += t["sql"].get<std::string>() + ";";
  sqlite3_stmt* holds = nullptr;
  auto writeAll = [&] {
    int64_t n = 1;
    for (size_t at = 0; at < values.size(); at += page, ++n) {
      raw.run(begin, "BEGIN IMMEDIATE", {});
      if (at == 0 && bulk) raw.run(aside, "INSERT OR REPLACE INTO " + fts + "_jeda (jeda) VALUES (2)", {});
      if (at == 0 && bulk && raw.run(holds, "SELECT 1 FROM " + std::string(kTable) + " LIMIT 1", {}) == 1)
        raw.exec(emptyAll);
      else if (at == 0) raw.run(clear, "DELETE FROM " + std::string(kTable), {});
      const size_t count = std::min(page, values.size() - at);
      std::vector<bench::RawSqlite::Value> bound;
      for (size_t i = at; i < at + count; ++i) bound.insert(bound.end(), values[i].begin(), values[i].end());
      if (count == page) raw.run(insert, insertPage, bound);
      else {
        std::string sql = "INSERT INTO " + std::string(kTable) + "(" + mapper.columnList() + ") VALUES " + one;
        for (size_t i = 1; i < count; ++i) sql += "," + one;
        tail = nullptr;  // its own length each time
        raw.run(tail, sql, bound);
      }
      if (bulk && at + page >= values.size()) {
        raw.run(rebuild, "INSERT INTO " + fts + "(" + fts + ") VALUES ('rebuild')", {});
        raw.run(back, "DELETE FROM " + fts + "_jeda WHERE jeda = 2", {});
      }
      raw.run(progress, "UPDATE m_mobile_sqlite SET jum_sync = ? where id = ?", {n, id});
      raw.run(commit, "COMMIT", {});
    }
  };
  if (again) writeAll();  // the rows there before the first timed download
  int64_t stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!again) raw.exec("DELETE FROM " + std::string(kTable));
    state.ResumeTiming();
    writeAll();
    stored += rows;
  }
  if (db::selectSqlite(shop.ctx->db(), kTable, "count(*) n")[0]["n"] != rows)
    state.SkipWithError("the table does not hold every row");
  if (shop.ctx->db().query("select count(*) n from sqlite_master where type = 'trigger' and tbl_name = ?",
                           {std::string(kTable)})[0]["n"] != 3)
    state.SkipWithError("the index's triggers are not all there");
  state.counters["rows_per_second"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
}
void BM_SyncDownload_RawSqlite(benchmark::State& state) { syncDownloadRaw(state, false, false); }
void BM_SyncDownloadAgain_RawSqlite(benchmark::State& state) { syncDownloadRaw(state, true, false); }
void BM_SyncDownload_RawSqliteBulkIndex(benchmark::State& state) { syncDownloadRaw(state, false, true); }
void BM_SyncDownloadAgain_RawSqliteBulkIndex(benchmark::State& state) { syncDownloadRaw(state, true, true); }
BENCHMARK(BM_SyncDownload_RawSqlite)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SyncDownloadAgain_RawSqlite)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SyncDownload_RawSqliteBulkIndex)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SyncDownloadAgain_RawSqliteBulkIndex)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
