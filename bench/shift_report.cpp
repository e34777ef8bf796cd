// The closing summary and the closing report of one cashier shift, in a shop whose ledger holds
// 1,000,000 sale lines over three years (three shifts a day). A shift's figures must cost what its
// own sales cost, not what the history costs. Beside it the same statements run straight on SQLite,
// from the same run, so the ratio holds on a busy machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>

#include "common/context.h"
#include "db/db_helper.h"
#include "large_shop.h"
#include "raw_sqlite.h"
#include "shift/stop_work_report.h"
#include "support/shop_tables.h"

namespace {

using namespace lumora;

constexpr int kProducts = 5'000;
constexpr int kLines = 1'000'000;
constexpr int kLinesPerSale = 4;
constexpr int kShifts = 3 * 365 * 3;

struct Ledger {
  std::filesystem::path dir;
  RecordingUi ui;
  std::unique_ptr<Context> ctx;
  int64_t lastShift = kShifts;

  Ledger() {
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-shift-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "home" / "Documents");
    ctx = std::make_unique<Context>(ContextOptions{dir / "home" / "Documents", "http://127.0.0.1:1/api/", "", ""}, ui);
    ctx->setClock(std::make_shared<FixedClock>(LocalTime{2024, 12, 31, 17, 0, 0}));
    testing::openShop(*ctx, "10002");
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(11);
    bench::bulkLoad(*ctx, [&] {
      db.transaction([&] {
        for (int id = 1; id <= kProducts; ++id)
          db.run("INSERT INTO t_retail_produk (id, kode_produk, nama) VALUES (?,?,?)",
                 {int64_t{id}, "BRG" + std::to_string(id), "Barang " + std::to_string(id)});
        for (int64_t s = 1; s <= kShifts; ++s)
          db.run(
              "INSERT INTO t_checking (id, id_toko, nama_kasir, keterangan, waktu_start, waktu_stop, total_tunai) "
              "VALUES (?, 2, 'Dewi Lestari', 'Shift 1', '2024-12-31 08:00:00', '2024-12-31 16:00:00', 150000)",
              {s});
        const char* statuses[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Tersimpan", "Kredit", "Draft", "Return"};
        const int sales = kLines / kLinesPerSale;
        for (int sale = 0; sale < sales; ++sale) {
          const int64_t shift = 1 + static_cast<int64_t>(sale) * kShifts / sales;
          const std::string kode = "PJ-" + std::to_string(sale);
          const std::string status = statuses[gen() % std::size(statuses)];
          const std::string jenis = gen() % 3 ? "TUNAI" : "NON TUNAI";
          db.run(
              "INSERT INTO t_retail_transaksi (id, id_toko, kode_transaksi, id_jenis_transaksi, status_transaksi, "
              "jenis_pembayaran, id_checkin) VALUES (?, 2, ?, 7, ?, ?, ?)",
              {int64_t{sale + 1}, kode, status, jenis, shift});
          for (int k = 0; k < kLinesPerSale; ++k) {
            const int64_t produk = 1 + static_cast<int64_t>(gen() % kProducts);
            const int64_t total = 10000 * (1 + static_cast<int64_t>(gen() % 5));
            db.run(
                "INSERT INTO t_retail_transaksi_log (id, id_toko, id_transaksi, kode_transaksi, id_produk, "
                "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, jenis_pembayaran, status_transaksi, "
                "id_checkin) VALUES (?, 2, ?, ?, ?, ?, 7, 1, ?, ?, ?, ?, ?)",
                {int64_t{sale * kLinesPerSale + k + 1}, int64_t{sale * kLinesPerSale + k + 1}, kode, produk,
                 "BRG / Barang " + std::to_string(produk), total, total, jenis, status, shift});
          }
        }
      });
    });
    db.exec("PRAGMA synchronous=FULL");
    db.exec("ANALYZE");
  }
  ~Ledger() {
    ctx.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Ledger& ledger() {
  static Ledger l;
  return l;
}

// The summary's statements: the first of the report's.
constexpr size_t kSummaryStatements = 7;

// The report's statements, straight through the SQLite C API on a connection of its own, prepared once
// and kept, as the app keeps its own.
struct RawReport {
  bench::RawSqlite raw;
  std::vector<std::string> statements;
  std::vector<sqlite3_stmt*> st;

  explicit RawReport(const std::filesystem::path& file) : raw(file.string()) {
    const std::string money =
        " and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', 'Draft', 'Lunas Tenor')";
    statements = {
        "select * from t_checking where id = ?",
        "select ifnull(sum(total), 0) from t_retail_transaksi_log where jenis_pembayaran = 'TUNAI' and id_checkin = ? "
        "and id_jenis_transaksi = 7" +
            money,
        "select ifnull(sum(total), 0) from t_retail_transaksi_log where jenis_pembayaran = 'NON TUNAI' and id_checkin = "
        "? and id_jenis_transaksi = 7" +
            money,
        "select ifnull(count(id), 0) from t_retail_transaksi where id_checkin = ? and id_jenis_transaksi = 7 and "
        "status_transaksi = 'Tersimpan'",
        "select ifnull(count(id), 0) from t_retail_transaksi where id_checkin = ? and id_jenis_transaksi = 7 and "
        "status_transaksi = 'Draft'",
        "select ifnull(count(id), 0) from t_retail_transaksi where id_checkin = ? and id_jenis_transaksi = 7 and "
        "status_transaksi = 'Kredit'",
        "select ifnull(count(id), 0) from t_retail_transaksi where id_checkin = ? and id_jenis_transaksi = 7 and "
        "status_transaksi in ('Return', 'Return Kredit')",
        "select a.nama, ifnull(sum(b.jumlah), 0) from t_retail_produk a inner join t_retail_transaksi_log b on "
        "b.id_produk=a.id where b.id_checkin = ? and b.status_transaksi not in ('Return', 'Return Kredit') and b.total "
        ">= 0 and b.id_jenis_transaksi = 7 group by a.id",
        "select count(id_transaksi), a.* from t_retail_transaksi_log a where id_checkin = ? and status_transaksi not in "
        "('Return', 'Return Kredit') and id_jenis_transaksi = 7 group by id_transaksi order by id_transaksi",
    };
    st.assign(statements.size(), nullptr);
  }

  // The first count statements once; milliseconds.
  double ms(int64_t shift, size_t count) {
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < std::min(count, statements.size()); ++i) raw.run(st[i], statements[i], {shift});
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

// The median of five raw runs of the first count statements, after one that warms the connection.
double rawMedianMs(Ledger& l, size_t count) {
  static RawReport report(l.ctx->db().path());
  report.ms(l.lastShift, count);
  std::vector<double> raw;
  for (int i = 0; i < 5; ++i) raw.push_back(report.ms(l.lastShift, count));
  std::sort(raw.begin(), raw.end());
  return raw[2];
}

void BM_ShiftSummary(benchmark::State& state) {
  Ledger& l = ledger();
  for (auto _ : state) benchmark::DoNotOptimize(shift::readShiftFigures(*l.ctx, std::to_string(l.lastShift)));
  state.counters["raw_sqlite_ms"] = rawMedianMs(l, kSummaryStatements);
}
BENCHMARK(BM_ShiftSummary)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ShiftReport(benchmark::State& state) {
  Ledger& l = ledger();
  size_t bytes = 0;
  for (auto _ : state) {
    auto report = shift::printNotaStopWork(*l.ctx, true, true, std::to_string(l.lastShift));
    bytes = report ? report->size() : 0;
    benchmark::DoNotOptimize(report);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["raw_sqlite_ms"] = rawMedianMs(l, SIZE_MAX);
}
BENCHMARK(BM_ShiftReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
