// Rows per second of the table row download: a page of 500 server rows fetched from the devserver on
// loopback and upserted by server id into the local SQLite file, as inserts (empty table) and as
// updates (the rows already there, downloaded again unchanged), beside a local table of a given size.
// The table is the retail catalogue with its search index.
//
// Beside each, raw SQLite writing the same page into the same table on its own connection, in one
// durable commit: the inserts by one statement of 500 rows, the updates one statement a row by
// server id (the index's triggers fire for the raw writes as the file has them).
//
// The paged address ("page-" + address + "?page=n") is measured by bench/sync_download.cpp; this
// program fetches through AmbilDataJson over a read address that answers one page of 500 rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "common/context.h"
#include "db/db_helper.h"
#include "devserver/dev_server.h"
#include "layout/manajemen.h"
#include "net/curl_transport.h"
#include "product_rows.h"
#include "raw_sqlite.h"
#include "sync/row_download.h"

namespace {

using namespace lumora;
using Json = nlohmann::ordered_json;

constexpr int kPage = 500;
constexpr const char* kTable = "t_retail_produk";

// A devserver with one page of a retail shop's products and a logged-in context on a fresh file.
struct Setup {
  std::filesystem::path dir;
  devserver::DevServer server{[] {
    devserver::DevServerOptions o;
    o.defaultToken = "DEVLUMObenchtoken";
    return o;
  }()};
  RecordingUi ui;
  std::unique_ptr<Context> ctx;

  Setup() {
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "Documents");
    server.start();
    Json rows = Json::array();
    for (int i = 1; i <= kPage; ++i) rows.push_back(bench::productRow(i));
    server.seedRows(2, kTable, rows);
    ctx = std::make_unique<Context>(ContextOptions{dir / "Documents", server.apiBase(), "", "DEVLUMObenchtoken"}, ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    ctx->akun.token = server.issueToken(2);
    layout::httpSendjumlahmanajemen(*ctx);
  }
  ~Setup() {
    ctx.reset();
    server.stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Rows of other ids the local table already holds.
  void preload(int64_t count) {
    auto mapper = sync::RowMapper::forTable(*ctx, kTable);
    Json rows = Json::array();
    for (int64_t id = 0; id < count; ++id) rows.push_back(bench::productRow(1000000 + id));
    mapper.upsertAll(ctx->db(), rows, false);
  }
  // The page as the download converts it, as raw values.
  std::vector<std::vector<bench::RawSqlite::Value>> pageValues() {
    const auto mapper = sync::RowMapper::forTable(*ctx, kTable);
    std::vector<std::vector<bench::RawSqlite::Value>> out;
    for (int i = 1; i <= kPage; ++i) {
      auto& row = out.emplace_back();
      for (const auto& v : mapper.values(bench::productRow(i))) {
        if (auto* n = std::get_if<int64_t>(&v)) row.emplace_back(*n);
        else if (auto* d = std::get_if<double>(&v)) row.emplace_back(*d);
        else if (auto* s = std::get_if<std::string>(&v)) row.emplace_back(*s);
        else row.emplace_back(std::monostate{});
      }
    }
    return out;
  }
};

void BM_PageInsert(benchmark::State& state) {
  Setup s;
  s.preload(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    db::deleteSqlite(s.ctx->db(), kTable, "where id <= ?", {int64_t{kPage}});
    state.ResumeTiming();
    if (!sync::AmbilDataJson(*s.ctx, kTable)) state.SkipWithError("no answer");
  }
  state.SetItemsProcessed(state.iterations() * kPage);
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * kPage), benchmark::Counter::kIsRate);
}

void BM_PageUpdate(benchmark::State& state) {
  Setup s;
  s.preload(state.range(0));
  sync::AmbilDataJson(*s.ctx, kTable);
  for (auto _ : state)
    if (!sync::AmbilDataJson(*s.ctx, kTable)) state.SkipWithError("no answer");
  state.SetItemsProcessed(state.iterations() * kPage);
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * kPage), benchmark::Counter::kIsRate);
}

void BM_PageInsert_RawSqlite(benchmark::State& state) {
  Setup s;
  s.preload(state.range(0));
  const auto mapper = sync::RowMapper::forTable(*s.ctx, kTable);
  const auto page = s.pageValues();
  std::vector<bench::RawSqlite::Value> all;
  for (const auto& row : page) all.insert(all.end(), row.begin(), row.end());
  std::string sql = "INSERT INTO " + std::string(kTable) + "(" + mapper.columnList() + ") VALUES ";
  for (int i = 0; i < kPage; ++i) sql += std::string(i ? "," : "") + "(" + db::placeholders(mapper.columns().size()) + ")";
  bench::RawSqlite raw(s.ctx->db().path());
  sqlite3_stmt *begin = nullptr, *insert = nullptr, *commit = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    db::deleteSqlite(s.ctx->db(), kTable, "where id <= ?", {int64_t{kPage}});
    state.ResumeTiming();
    raw.run(begin, "BEGIN IMMEDIATE", {});
    raw.run(insert, sql, all);
    raw.run(commit, "COMMIT", {});
  }
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * kPage), benchmark::Counter::kIsRate);
}

void BM_PageUpdate_RawSqlite(benchmark::State& state) {
  Setup s;
  s.preload(state.range(0));
  sync::AmbilDataJson(*s.ctx, kTable);
  const auto mapper = sync::RowMapper::forTable(*s.ctx, kTable);
  const auto page = s.pageValues();
  std::string sets;
  for (size_t i = 1; i < mapper.columns().size(); ++i) sets += (i > 1 ? ", " : "") + mapper.columns()[i] + " = ?";
  const std::string sql = "UPDATE " + std::string(kTable) + " SET " + sets + " where id = ?";
  bench::RawSqlite raw(s.ctx->db().path());
  sqlite3_stmt *begin = nullptr, *update = nullptr, *commit = nullptr;
  for (auto _ : state) {
    raw.run(begin, "BEGIN IMMEDIATE", {});
    for (const auto& row : page) {
      std::vector<bench::RawSqlite::Value> bound(row.begin() + 1, row.end());
      bound.push_back(row.front());
      raw.run(update, sql, bound);
    }
    raw.run(commit, "COMMIT", {});
  }
  state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * kPage), benchmark::Counter::kIsRate);
}

}  // namespace

// The argument: rows the local table holds besides the page.
BENCHMARK(BM_PageInsert)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageInsert_RawSqlite)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageUpdate)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageUpdate_RawSqlite)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
