// Rows per second of the table row download: a page of 500 server rows fetched from the devserver on
// loopback and upserted by server id into the local SQLite file, as inserts (empty table) and as
// updates (the rows already there), beside a local table of a given size.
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
#include "sync/row_download.h"

namespace {

using namespace lumora;
using Json = nlohmann::ordered_json;

constexpr int kPage = 500;
constexpr const char* kTable = "t_retail_produk";

Json productRow(int64_t id) {
  return {{"id", id},
          {"kode_produk", "BRG-" + std::to_string(100000 + id)},
          {"nama", "Produk Contoh Nomor " + std::to_string(id) + " Ukuran Sedang"},
          {"harga_modal", 12500 + id % 1000},
          {"harga_jual", 15000 + id % 1000},
          {"stok_awal", 100},
          {"total_masuk", id % 50},
          {"total_harga_masuk", (id % 50) * 12500},
          {"total_keluar", id % 30},
          {"total_harga_keluar", (id % 30) * 15000},
          {"total_expired", 0},
          {"gambar", "dokumen-file/gambar_master_toko/TK0002/produk-" + std::to_string(id) + ".png"},
          {"id_kategori_produk", id % 12}};
}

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
    for (int i = 1; i <= kPage; ++i) rows.push_back(productRow(i));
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
    for (int64_t id = 0; id < count; ++id) rows.push_back(productRow(1000000 + id));
    mapper.upsertAll(ctx->db(), rows, false);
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

}  // namespace

// The argument: rows the local table holds besides the page.
BENCHMARK(BM_PageInsert)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageUpdate)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();



BENCHMARK_MAIN();
