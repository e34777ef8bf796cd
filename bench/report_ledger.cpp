// The reports over one report ledger: a minimarket of 50,000 products whose lines span 36 months (every
// kind, status and payment kind, 2,000 shifts), at 250,000 and 1,000,000 lines. Measured: the reports
// tab's tiles (goal: under 100 ms and flat in history, the two sizes within 1.5x), and one month of
// the finance ledger, about 24,000 rows (goal: within 1.5x of raw SQLite and under 300 ms). Beside each,
// from the same run, raw SQLite doing the same statements; the tiles also show the plain all-time sums
// the monthly sums spare them. LUMORA_BENCH_DETAIL=1 prints the query plans (the indexes that serve).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "db/db_helper.h"
#include "report_shop.h"
#include "raw_sqlite.h"
#include "reports/laporan_keuangan.h"
#include "reports/ledger_months.h"
#include "reports/report_hub.h"

namespace {

using namespace bench;

// The statements the tiles run, on a raw connection: the two monthly sums, the entries and their tables.
const std::vector<std::pair<std::string, RawSqlite::Value>>& tileStatements() {
  static const std::string months = reports::ledgerMonthsTable(kLog);
  static const std::string grouped = "printf('%,d', round(";
  static const std::vector<std::pair<std::string, RawSqlite::Value>> s = {
      {"select 1 from sqlite_master where type = 'trigger' and name = ?", months + "_ai"},
      {"select ifnull(sum(total), 0) total, ifnull(sum(tak_bulat), 0) tak_bulat, ifnull(sum(n_total), 0) n from " +
           months + " where status = 'MASUK' and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor')",
       std::monostate{}},
      {"select 1 from sqlite_master where type = 'trigger' and name = ?", months + "_ai"},
      {"select ifnull(sum(total), 0) total, ifnull(sum(tak_bulat), 0) tak_bulat, ifnull(sum(n_total), 0) n from " +
           months + " where status = 'KELUAR' and status_transaksi not in ('Draft', 'Kredit')",
       std::monostate{}},
      {"select * from m_mobile_menu where status = 'Otomatis' and flag_active = '1' order by urutan", std::monostate{}},
      {"select nama from m_mobile_sqlite where id = ? order by id limit 1", std::string("1")},
      {"select " + grouped + "count(id))) jumlah, " + grouped + "sum(stok_awal))) stok_awal, " + grouped +
           "sum(total_masuk))) total_masuk, " + grouped + "sum(total_keluar))) total_keluar, " + grouped +
           "sum(total_expired))) total_expired, " + grouped +
           "(ifnull(sum(stok_awal), 0) + ifnull(sum(total_masuk), 0)) - (ifnull(sum(total_keluar), 0) + "
           "ifnull(sum(total_expired), 0)))) total, " + grouped +
           "ifnull(sum(((ifnull(stok_awal, 0) + ifnull(total_masuk, 0)) - (ifnull(total_keluar, 0) + ifnull(total_expired, 0))) * harga_modal), 0))) harga_modal, " +
           grouped + "ifnull(sum(((ifnull(stok_awal, 0) + ifnull(total_masuk, 0)) - (ifnull(total_keluar, 0) + ifnull(total_expired, 0))) * harga_jual), 0))) harga_jual "
           "from t_minimarket_produk",
       std::monostate{}},
      {"select nama from m_mobile_sqlite where id = ? order by id limit 1", std::string("2")},
      {"select " + grouped + "count(id))) jumlah from t_minimarket_member", std::monostate{}},
      {"select " + grouped + "ifnull(sum(total), 0))) n from " + std::string(kLog) +
           " where nama_transaksi like 'Potongan Member %' and (id_produk is null or id_produk = 0) and "
           "id_jenis_transaksi = 7 and total < 0 and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', "
           "'Draft', 'Lunas Tenor')",
       std::monostate{}},
      {"select nama from m_mobile_sqlite where id = ? order by id limit 1", std::string("3")},
      {"select " + grouped + "count(id))) jumlah, " + grouped + "sum(total_gaji))) total from t_minimarket_karyawan",
       std::monostate{}},
  };
  return s;
}

void BM_ReportTiles(benchmark::State& state) {
  ReportShop& shop = shopOf(static_cast<int>(state.range(0)));
  size_t tiles = 0;
  for (auto _ : state) {
    auto t = reports::reportTiles(*shop.ctx);
    tiles = t.size();
    benchmark::DoNotOptimize(t);
  }
  RawSqlite raw(shop.ctx->db().path().string());
  std::vector<sqlite3_stmt*> statements(tileStatements().size(), nullptr);
  std::vector<double> ms;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < statements.size(); ++i) {
      const auto& [sql, value] = tileStatements()[i];
      std::vector<RawSqlite::Value> values;
      if (!std::holds_alternative<std::monostate>(value)) values.push_back(value);
      raw.run(statements[i], sql, values);
    }
    ms.push_back(msSince(t0));
  }
  std::sort(ms.begin(), ms.end());
  // What the two money tiles would cost summed over every line instead.
  sqlite3_stmt* plain = nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  raw.run(plain, "select sum(total) from " + std::string(kLog) +
                     " where status = 'MASUK' and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', "
                     "'Draft', 'Lunas Tenor')",
          {});
  state.counters["raw_plain_sum_ms"] = msSince(t0);
  state.counters["raw_sqlite_ms"] = ms[2];
  state.counters["tiles"] = static_cast<double>(tiles);
  if (std::getenv("LUMORA_BENCH_DETAIL"))
    std::fprintf(stderr, "%s\n",
                 shop.ctx->db()
                     .query("explain query plan select sum(total) from " + reports::ledgerMonthsTable(kLog) +
                            " where status = 'MASUK'")
                     .dump()
                     .c_str());
}
BENCHMARK(BM_ReportTiles)->Arg(250'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LedgerMonth(benchmark::State& state) {
  ReportShop& shop = shopOf(1'000'000);
  const reports::Json entry = {{"label", "Penjualan"}, {"id_jenis_transaksi", {7}}};
  size_t rows = 0;
  for (auto _ : state) {
    auto r = reports::setgetData(*shop.ctx, reports::kindFilter(entry), entry);
    rows = r.size();
    benchmark::DoNotOptimize(r);
  }
  const std::string sql = reports::ledgerStatement(kLog, 1, false, false, "");
  RawSqlite raw(shop.ctx->db().path().string());
  sqlite3_stmt* st = nullptr;
  std::vector<double> ms;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    raw.run(st, sql, {std::string("2026-05-01"), std::string("2026-05-31"), int64_t{7}});
    ms.push_back(msSince(t0));
  }
  std::sort(ms.begin(), ms.end());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["raw_sqlite_ms"] = ms[2];
  if (std::getenv("LUMORA_BENCH_DETAIL"))
    std::fprintf(stderr, "%s\n",
                 shop.ctx->db()
                     .query("explain query plan " + sql, {std::string("2026-05-01"), std::string("2026-05-31"), int64_t{7}})
                     .dump()
                     .c_str());
}
BENCHMARK(BM_LedgerMonth)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
