// The other-transactions hub's two all-time totals over a ledger of 1,000,000 lines (50,000 products),
// formatted by the database. All time is read from the ledger's monthly sums
// (t_minimarket_transaksi_log_rekap_bulan, a few rows per month, kept by the lines' triggers), not from
// the lines. The goal is a median under 200 ms.
//
// Beside it, raw SQLite running the same statements over the monthly sums on its own connection, and
// the plain sums over every line (each read from an index alone: idx_t_minimarket_transaksi_log_masuk
// and _keluar, partial on their direction) that they replace.
#include <benchmark/benchmark.h>

#include "backoffice/stock_lines.h"
#include "large_shop.h"
#include "raw_sqlite.h"

namespace {

using namespace bench;

// A few hundred stock-ins and write-offs among the sales, as a shop keeps them over the years.
Shop& hubShop() {
  Shop& s = shop();
  static bool stocked = false;
  if (!stocked) {
    auto& db = s.ctx->db();
    db.transaction([&] {
      for (int i = 0; i < 600; ++i)
        db.run("INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
               "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, tgl, status_transaksi) VALUES "
               "(12, ?, ?, ?, 'Barang', ?, 4, 8000, 32000, 'KELUAR', '2023-06-01', ?)",
               {int64_t{9'000'000'000'000} + i, "PB-" + std::to_string(i / 10), int64_t{1 + i % kProducts},
                int64_t{i % 3 == 0 ? 6 : 5}, std::string(i % 7 == 0 ? "Draft" : "Tersimpan")});
    });
    stocked = true;
  }
  return s;
}

void BM_HubTotals(benchmark::State& state) {
  Shop& s = hubShop();
  std::string shown;
  for (auto _ : state) {
    const auto totals = backoffice::getdataList(*s.ctx);
    shown = totals.pemasukan + " / " + totals.pengeluaran;
  }
  state.SetLabel("Rp." + shown);
}
BENCHMARK(BM_HubTotals)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HubTotals_RawSqliteEveryLine(benchmark::State& state) {
  Shop& s = hubShop();
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  sqlite3_stmt *masuk = nullptr, *keluar = nullptr;
  for (auto _ : state) {
    raw.run(masuk,
            "select printf('%,d', round(ifnull(sum(total), 0))) n from t_minimarket_transaksi_log where status = "
            "'MASUK' and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor')",
            {});
    raw.run(keluar,
            "select printf('%,d', round(ifnull(sum(total), 0))) n from t_minimarket_transaksi_log where status = "
            "'KELUAR' and status_transaksi not in ('Draft', 'Kredit')",
            {});
  }
}
BENCHMARK(BM_HubTotals_RawSqliteEveryLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HubTotals_RawSqlite(benchmark::State& state) {
  Shop& s = hubShop();
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  sqlite3_stmt *masuk = nullptr, *keluar = nullptr, *format = nullptr;
  const std::string sums =
      "select ifnull(sum(total), 0) total, ifnull(sum(tak_bulat), 0) tak_bulat, ifnull(sum(n_total), 0) n from "
      "t_minimarket_transaksi_log_rekap_bulan where ";
  for (auto _ : state) {
    raw.run(masuk, sums + "status = 'MASUK' and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', "
                          "'Lunas Tenor')", {});
    raw.run(format, "select printf('%,d', ?) n", {int64_t{1}});
    raw.run(keluar, sums + "status = 'KELUAR' and status_transaksi not in ('Draft', 'Kredit')", {});
    raw.run(format, "select printf('%,d', ?) n", {int64_t{1}});
  }
}
BENCHMARK(BM_HubTotals_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
