// The bytes of one sale receipt (printNota) for a 12-line cash sale with a bonus, a discount and VAT,
// in a shop with 1,000,000 sale lines, at 80 mm; beside it, raw SQLite reading the same header and
// lines through prepared statements on a second connection: the floor under any receipt.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "db/db_helper.h"
#include "large_shop.h"
#include "printing/nota_print.h"

namespace {

using namespace bench;

constexpr char kKode[] = "PJ-BENCH-NOTA";

void addSale(Context& ctx) {
  auto& db = ctx.db();
  if (!db.query("select 1 from t_minimarket_transaksi where kode_transaksi = ?", {std::string(kKode)}).empty()) return;
  db::deleteSqlite(db, "m_warna_aplikasi");
  db::insertSqlite(db, "m_warna_aplikasi", "ukuran_kertas", "?", {std::string("80 mm")});
  ctx.akun.nama_jenis_usaha = "TOKO MAJU";
  ctx.akun.nota_nama_unit_usaha = ctx.akun.nota_kode_transaksi = ctx.akun.nota_nama_transaksi = true;
  db.transaction([&] {
    db.run("INSERT INTO t_minimarket_transaksi (id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, "
           "status, jenis_pembayaran, status_transaksi, tgl, total_uang, total_kembalian) "
           "VALUES (12, ?, 'Bu Ani', 7, 230000, 'MASUK', 'TUNAI', 'Tersimpan', '2024-03-07 09:05:03', 250000, -20000)",
           {std::string(kKode)});
    auto line = [&](int64_t id, int64_t produk, int64_t jumlah, int64_t harga) {
      db.run("INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, nama_transaksi, "
             "id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, status_transaksi) "
             "VALUES (12, ?, ?, ?, ?, 7, ?, ?, ?, 'MASUK', 'TUNAI', '2024-03-07', 'Tersimpan')",
             {id, std::string(kKode), produk, "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk),
              jumlah, harga, jumlah * harga});
    };
    for (int k = 0; k < 10; ++k) line(1'400'000'000'000'000 + k, 100 + k, 2, 10000);
    line(1'400'000'000'000'000, 100, 1, 0);       // bonus of the first item
    line(1'400'000'000'000'000, 100, 1, -2000);   // its discount
    line(1'400'000'000'000'100, -10, 1, 32000);   // VAT
  });
}

void BM_PrintNota(benchmark::State& state) {
  Context& ctx = *shop().ctx;
  addSale(ctx);
  size_t bytes = 0;
  for (auto _ : state) {
    auto receipt = printing::printNota(ctx, kKode);
    if (!receipt) state.SkipWithError("no receipt");
    bytes = receipt->size();
    benchmark::DoNotOptimize(receipt);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintNota)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same reads with the bare C API: the header, then the lines of the code.
void BM_RawReadSale(benchmark::State& state) {
  Context& ctx = *shop().ctx;
  addSale(ctx);
  sqlite3* raw = nullptr;
  sqlite3_open_v2(ctx.db().path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *header = nullptr, *lines = nullptr;
  sqlite3_prepare_v2(raw, "select * from t_minimarket_transaksi where kode_transaksi = ? limit 1", -1, &header, nullptr);
  sqlite3_prepare_v2(raw, "select * from t_minimarket_transaksi_log where kode_transaksi = ? order by id_transaksi", -1,
                     &lines, nullptr);
  int64_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (sqlite3_stmt* st : {header, lines}) {
      sqlite3_bind_text(st, 1, kKode, -1, SQLITE_STATIC);
      while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
      }
      sqlite3_reset(st);
    }
  }
  state.counters["rows"] = static_cast<double>(rows);
  sqlite3_finalize(header);
  sqlite3_finalize(lines);
  sqlite3_close(raw);
}
BENCHMARK(BM_RawReadSale)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
