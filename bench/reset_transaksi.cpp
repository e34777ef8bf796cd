// The local part of "Reset Transaksi" for the sales (kind 7) of a minimarket with 50,000 products and
// 1,000,000 sale lines under 250,000 sale headers, the running sums and search indexes of the lines kept
// by their triggers: the headers and lines of the kind deleted, the outgoing totals of products,
// services and menu items set to zero, in one transaction. Each iteration starts from a fresh copy of
// the shop (copied untimed). Beside it the same deletes and updates straight on SQLite, in one
// transaction, on a copy of the same file, in the same run; the goal is within 1.5 times of it. The
// deletes find their rows through the full scan of the kind (no index on id_jenis_transaksi alone: the
// lines' idx_t_minimarket_transaksi_log_keranjang leads with the status), as the plans printed at the
// start show.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "db/db_helper.h"
#include "large_shop.h"
#include "profile/reset_transaksi.h"
#include "raw_sqlite.h"

namespace {

using namespace bench;
namespace fs = std::filesystem;

constexpr int kHeaders = kLines / 4;

// The shop, made once and closed, so every iteration copies the same file.
struct Template {
  fs::path dir, file;
  Template() {
    LocalShop shop("reset", "10001");
    auto& db = shop.ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(13);
    bulkLoad(*shop.ctx, [&] {
      db.transaction([&] {
        insertProducts(db);
        for (int i = 0; i < kLines; ++i)
          insertSaleLine(db, i, 1 + static_cast<int64_t>(gen() % kProducts), 1 + static_cast<int64_t>(gen() % 5), gen);
        for (int h = 0; h < kHeaders; ++h)
          db.run("INSERT INTO t_minimarket_transaksi (id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, "
                 "total, status_transaksi, tgl) VALUES (?, 12, ?, 'Penjualan', 7, 40000, 'Tersimpan', '2023-06-01')",
                 {int64_t{h + 1}, "PJ-12" + std::to_string(230000000000 + h) + "7"});
        for (int id = 1; id <= 200; ++id) {
          db.run("INSERT INTO t_minimarket_service (id, nama, total_keluar, total_harga_keluar) VALUES (?, 'Jasa', 5, 50000)",
                 {int64_t{id}});
          db.run("INSERT INTO t_minimarket_menu (id, nama, total_keluar, total_harga_keluar) VALUES (?, 'Menu', 5, 50000)",
                 {int64_t{id}});
        }
      });
    });
    db.exec("PRAGMA synchronous=FULL");
    db.exec("ANALYZE");
    for (const char* sql : {"explain query plan delete from t_minimarket_transaksi_log where id_jenis_transaksi = 7",
                            "explain query plan delete from t_minimarket_transaksi where id_jenis_transaksi = 7"})
      std::fprintf(stderr, "%s\n  %s\n", sql, db.query(sql).dump().c_str());
    dir = shop.dir.string() + "-template";
    fs::create_directories(dir);
    const fs::path source = db::databasePath(shop.ctx->options().documentsDir);
    shop.ctx.reset();  // closed: the file holds everything
    file = dir / "script.db";
    fs::copy_file(source, file, fs::copy_options::overwrite_existing);
  }
  ~Template() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A fresh copy as the database of a shop whose documents folder is documents.
  fs::path copyFor(const fs::path& documents) const {
    const fs::path target = db::databasePath(documents);
    fs::create_directories(target.parent_path());
    for (const char* extra : {"", "-wal", "-shm"}) fs::remove(target.string() + extra);
    fs::copy_file(file, target);
    return target;
  }
};

Template& tmpl() {
  static Template t;
  return t;
}

void BM_ResetPenjualan(benchmark::State& state) {
  const fs::path documents = tmpl().dir / "app" / "home" / "Documents";
  fs::create_directories(documents);
  int64_t left = -1;
  for (auto _ : state) {
    state.PauseTiming();
    tmpl().copyFor(documents);
    RecordingUi ui;
    auto ctx = std::make_unique<Context>(ContextOptions{documents, "http://127.0.0.1:1/api/", "", ""}, ui);
    ctx->db().open();
    state.ResumeTiming();
    profile::resetLocal(*ctx, "minimarket", 7);
    state.PauseTiming();
    left = db::selectSqlite(ctx->db(), "t_minimarket_transaksi_log", "count(*) n")[0]["n"].get<int64_t>();
    ctx.reset();
    state.ResumeTiming();
  }
  if (left != 0) state.SkipWithError("sale lines left after the reset");
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_ResetPenjualan)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_ResetPenjualan_RawSqlite(benchmark::State& state) {
  const fs::path documents = tmpl().dir / "raw" / "home" / "Documents";
  fs::create_directories(documents);
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path file = tmpl().copyFor(documents);
    {
      RawSqlite raw(file.string());
      raw.exec("PRAGMA journal_mode=WAL");
      state.ResumeTiming();
      raw.exec("BEGIN");
      raw.exec("DELETE FROM t_minimarket_transaksi WHERE id_jenis_transaksi = 7");
      raw.exec("DELETE FROM t_minimarket_transaksi_log WHERE id_jenis_transaksi = 7");
      raw.exec("UPDATE t_minimarket_produk SET total_keluar = 0, total_harga_keluar = 0");
      raw.exec("UPDATE t_minimarket_service SET total_keluar = 0, total_harga_keluar = 0");
      raw.exec("UPDATE t_minimarket_menu SET total_keluar = 0, total_harga_keluar = 0");
      raw.exec("COMMIT");
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_ResetPenjualan_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
