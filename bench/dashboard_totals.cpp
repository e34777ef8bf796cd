// The Dashboard's totals (the menu figures grid and the money totals grid of the default period, this
// year) over a ledger of 1,000,000 lines spread over three years, in a shop of 50,000 products. The
// goal is a median under 200 ms. Beside it the same statements run straight on SQLite, from the same
// run, so the ratio holds on a busy machine.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <random>

#include "common/context.h"
#include "db/db_helper.h"
#include "shell/dashboard_totals.h"
#include "support/shop_tables.h"

namespace {

using namespace lumora;

constexpr int kProducts = 50'000;
constexpr int kLines = 1'000'000;
const char* const kLog = "t_retail_transaksi_log";

// ui stands before ctx because the Context is built on it and must be destroyed before it. The
// constructor does all the work: tables, menu, data, planner statistics, then the dashboard's
// filters.
struct Ledger {
  std::filesystem::path dir;
  RecordingUi ui;
  std::unique_ptr<Context> ctx;

  Ledger() {
    // The process id keeps two runs at the same time out of each other's directory.
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-dash-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "home" / "Documents");
    ctx = std::make_unique<Context>(ContextOptions{dir / "home" / "Documents", "http://127.0.0.1:1/api/", "", ""}, ui);
    // The clock stands on the last day of 2024, the last of the ledger's three years, so the
    // default period of this year covers about a third of the lines on whatever day the benchmark
    // runs.
    ctx->setClock(std::make_shared<FixedClock>(LocalTime{2024, 12, 31, 17, 0, 0}));
    testing::openShop(*ctx, "10002");
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(5);
    // Gives the id of a table's definition row as text. The row is taken with [0] and no test, so
    // openShop must have run and the table name must be one it defines.
    auto def = [&](const std::string& t) {
      return db::selectSqlite(db, "m_mobile_sqlite", "id", "where nama = ?", "", {t})[0]["id"].dump();
    };
    // Counts up with each call, so the order of the menu calls below is the order of the entries.
    int urutan = 0;
    auto menu = [&](const std::string& nama, const std::string& status, const std::string& tabel) {
      db::insertSqlite(db, "m_mobile_menu", "nama, posisi_menu, urutan, status, flag_active, id_mobile_sqlite, icon",
                       "?, 'Menu Laporan', ?, ?, '1', ?, ''", {nama, int64_t{++urutan}, status, tabel});
    };
    menu("Produk", "Otomatis", def("t_retail_produk"));
    menu("Member", "Otomatis", def("t_retail_member"));
    menu("Sales", "Otomatis", def("t_retail_sales"));
    menu("Biaya Pengantaran", "Otomatis", def("t_retail_member"));
    for (const char* n : {"Saldo Kas", "Laporan Keuangan", "Pemasukan Lainnya", "Produk Masuk", "Pengeluaran Lainnya",
                          "Karyawan", "Sales", "Gaji dan Komisi", "Laba Rugi"})
      menu(n, "Manual", "");
    // One transaction for all the rows: a commit for each of the million lines would make the
    // setup far longer.
    db.transaction([&] {
      for (int id = 1; id <= kProducts; ++id)
        db.run("INSERT INTO t_retail_produk (id, kode_produk, nama, harga_modal, harga_jual, stok_awal, total_masuk, "
               "total_keluar, total_expired) VALUES (?,?,?,?,?,?,?,?,?)",
               {int64_t{id}, "BRG" + std::to_string(id), "Barang " + std::to_string(id), int64_t{8000},
                int64_t{10000}, int64_t{500}, int64_t{20}, int64_t{40}, int64_t{1}});
      for (int id = 1; id <= 2000; ++id)
        db.run("INSERT INTO t_retail_member (id, kode_member, nama_member) VALUES (?,?,?)",
               {int64_t{id}, "M" + std::to_string(id), "Member " + std::to_string(id)});
      // Entries are repeated to weight the draw. Half the lines are 'Tersimpan' and an eighth each
      // has one of the other four statuses. Of the 22 kinds twelve are 7, about 55 percent, and
      // the other ten come up about 4.5 percent each.
      const char* statuses[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Tersimpan", "Kredit", "Lunas", "Draft", "Return"};
      const int64_t kinds[] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 4, 5, 1, 2, 8, 10, 11, 12, 13};
      for (int i = 0; i < kLines; ++i) {
        // Day 800 gives 800 / 365 = 2, so 2024, and day of the year 70; 70 / 31 = 2 makes month 03
        // and 70 % 28 = 14 makes day 15: 2024-03-15. Days stop at 28, so each date exists in its
        // month. The fixed width lets the dates be compared as text.
        const int day = static_cast<int>(gen() % (3 * 365));
        const int year = 2022 + day / 365, doy = day % 365;
        char tgl[16];
        std::snprintf(tgl, sizeof tgl, "%04d-%02d-%02d", year, 1 + doy / 31 % 12, 1 + doy % 28);
        const int64_t kind = kinds[gen() % std::size(kinds)];
        const bool keluar = kind != 7 && kind != 3 && kind != 10;
        const unsigned r = gen() % 100;
        std::string nama = "BRG / Barang";
        int64_t total = 10000 * (1 + static_cast<int64_t>(gen() % 5));
        db::SqlValue produk = int64_t{1 + static_cast<int64_t>(gen() % kProducts)};
        db::SqlValue pengiriman = db::sqlNull();
        // Of the lines of kind 7, two in a hundred become member discounts and one a delivery fee,
        // about 10,900 and 5,450 lines. Both lose their product; the discount needs its negative
        // total and the fee its id_pengiriman to be found by the dashboard's statements.
        if (kind == 7 && r < 2) {
          nama = "Potongan Member M1 / Member 1";
          total = -5000;
          produk = db::sqlNull();
        } else if (kind == 7 && r < 3) {
          nama = "Biaya Pengiriman Kurir";
          produk = db::sqlNull();
          pengiriman = int64_t{1 + static_cast<int64_t>(gen() % 4)};
        }
        // Four lines in a row share a sale code. The two draws inside the braces are evaluated
        // from left to right, as the language requires of a braced list, so the fixed seed gives
        // the same ledger each time.
        db.run("INSERT INTO t_retail_transaksi_log (id, id_toko, kode_transaksi, id_produk, id_pengiriman, "
               "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
               "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
               {int64_t{i + 1}, int64_t{2}, "PJ-" + std::to_string(i / 4), produk, pengiriman, nama, kind, int64_t{1},
                total, total, std::string(keluar ? "KELUAR" : "MASUK"),
                std::string(gen() % 3 ? "TUNAI" : "NON TUNAI"), std::string(tgl),
                std::string(statuses[gen() % std::size(statuses)])});
      }
    });
    db.exec("PRAGMA synchronous=FULL");
    // Must follow the data, as it stores the statistics of the filled tables. They are kept in the
    // database file, so the raw connection plans with the same ones.
    db.exec("ANALYZE");
    if (std::getenv("LUMORA_BENCH_DETAIL"))
      for (const char* sql :
         {"explain query plan select sum(total) from t_retail_transaksi_log where id_jenis_transaksi = 7 and tgl "
          "between '2024-01-01' and '2024-12-31' and status_transaksi not in ('Draft', 'Deposit', 'Kredit')",
          "explain query plan select count(id) from t_retail_produk"})
        std::fprintf(stderr, "%s\n", db.query(sql).dump().c_str());
    shell::initDashboardFilters(*ctx);
    // Set after the default filters, so this date is the one that stands. It is also the upper
    // bound written into the raw sums.
    ctx->formSlots.setDate("2", "2024-12-31");
  }
  ~Ledger() {
    // Closes the database before its directory is removed.
    ctx.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Built on the first call, which the benchmarks make before their timed loop, and shared by both
// of them and their repetitions.
Ledger& ledger() {
  static Ledger l;
  return l;
}

// The statements the two grids run, straight through the SQLite C API on a connection of its own.
double rawMs(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // The plus before id_jenis_transaksi keeps SQLite from using an index for that term. The
  // recursive statement finds the kinds in use by asking for the smallest, then the smallest above
  // it, until none is left: here 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13 and a final null, which the
  // outer where drops. With an index on the kind this takes a few lookups instead of a scan of the
  // ledger.
  const char* statements[] = {
      "select printf('%,d', round(count(id))), printf('%,d', round(sum(stok_awal))), "
      "printf('%,d', round(sum(total_masuk))), printf('%,d', round(sum(total_keluar))), "
      "printf('%,d', round(sum(total_expired))), "
      "printf('%,d', round(ifnull(sum(((ifnull(stok_awal,0)+ifnull(total_masuk,0))-(ifnull(total_keluar,0)+ifnull(total_expired,0)))*harga_modal),0))), "
      "printf('%,d', round(ifnull(sum(((ifnull(stok_awal,0)+ifnull(total_masuk,0))-(ifnull(total_keluar,0)+ifnull(total_expired,0)))*harga_jual),0))) "
      "from t_retail_produk",
      "select count(id) from t_retail_member",
      "select printf('%,d', round(ifnull(sum(total), 0))) from t_retail_transaksi_log where nama_transaksi like "
      "'Potongan Member %' and (id_produk is null or id_produk = 0) and id_jenis_transaksi = 7 and total < 0 and "
      "status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor') and (id_pengiriman is "
      "null or id_pengiriman = 0)",
      "select count(id), sum(gaji) from t_retail_sales",
      "select printf('%,d', round(sum(total))) from t_retail_transaksi_log where id_pengiriman > 0 and "
      "+id_jenis_transaksi = 7 and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor')",
      "with recursive k(v) as (select min(id_jenis_transaksi) from t_retail_transaksi_log union all select "
      "(select min(id_jenis_transaksi) from t_retail_transaksi_log where id_jenis_transaksi > k.v) from k where k.v "
      "is not null) select v from k where v is not null",
  };
  // Opening and closing the connection stay outside the time; preparing the statements is inside
  // it.
  auto start = std::chrono::steady_clock::now();
  for (const char* sql : statements) {
    auto t0 = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    // Rows are stepped through and dropped, so the time is that of SQLite alone, with no copying
    // of values.
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (std::getenv("LUMORA_BENCH_DETAIL"))
      std::fprintf(stderr, "%.1f ms  %.60s\n",
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(), sql);
  }
  // The period's sums, kind by kind, as the loader runs them.
  const std::string sums =
      "select sum(case when status = 'MASUK' and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', "
      "'Draft', 'Lunas Tenor') then total end), sum(case when status = 'KELUAR' and status_transaksi not in ('Return', "
      "'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor') then total end), sum(total) from t_retail_transaksi_log "
      "where id_jenis_transaksi %s and tgl between '2024-01-01' and '2024-12-31' and status_transaksi not in "
      "('Draft', 'Deposit', 'Kredit')";
  // The eleven kinds the ledger is made of, and null, which no line here has. A kind added to the
  // ledger must be added here too, or the raw time covers less than the dashboard's.
  for (const char* kind : {"= 1", "= 2", "= 3", "= 4", "= 5", "= 7", "= 8", "= 10", "= 11", "= 12", "= 13", "is null"}) {
    char sql[1024];
    // The text serves as a format, so it may hold no percent sign but the one for the kind, and
    // the finished statement must fit in 1,023 characters.
    std::snprintf(sql, sizeof sql, sums.c_str(), kind);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
  }
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  sqlite3_close(db);
  return ms;
}

void BM_DashboardTotals(benchmark::State& state) {
  Ledger& l = ledger();
  size_t tiles = 0;
  for (auto _ : state) {
    auto figures = shell::getdataDashboard(*l.ctx);
    auto totals = shell::getdataDashboardTotal(*l.ctx);
    tiles = figures.size() + totals.size();
    benchmark::DoNotOptimize(totals);
  }
  std::vector<double> raw;
  // Taken after the timed loop, so it does not count in the dashboard's time. Each of the five
  // passes opens a new connection and so starts with an empty page cache of its own.
  for (int i = 0; i < 5; ++i) raw.push_back(rawMs(l.ctx->db().path()));
  std::sort(raw.begin(), raw.end());
  state.counters["tiles"] = static_cast<double>(tiles);
  // The third of five sorted times is the median, which one slow pass cannot move.
  state.counters["raw_sqlite_ms"] = raw[2];
}
BENCHMARK(BM_DashboardTotals)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DashboardChart(benchmark::State& state) {
  Ledger& l = ledger();
  // Handing the result to DoNotOptimize keeps the compiler from dropping it as unused. The chart
  // has no raw figure beside it.
  for (auto _ : state) benchmark::DoNotOptimize(shell::getDashboardBarr(*l.ctx));
}
BENCHMARK(BM_DashboardChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
