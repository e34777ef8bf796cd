// The rental counter in a shop of five years: 100,000 booking rows (50,000 bookings of two units, up
// to a few weeks ahead of today; most paid and past, some on credit or settled, a few held), 40 units
// and 6 workers. Measured: the booking calendar's week window around today, and the first page of the
// status board for each chip, without and with a search. Goal: medians under 10 ms.
//
// Beside each, raw SQLite running the same statements on a plain connection to the same file, and the
// plain queries that test every row with datetime() (tests/support/rental_reference.h). The indexes that
// serve the counter: the window, idx_t_rental_transaksi_detail_waktu_selesai (the rows ending after the
// window's first day) and idx_t_rental_transaksi_kode_transaksi for the header; the held and credit
// chips and "Selesai", idx_t_rental_transaksi_status_tgl (status_transaksi, tgl) read newest first, and
// idx_t_rental_transaksi_detail_kode_transaksi for the rows of each header; "Belum Digunakan" and
// "Digunakan", idx_t_rental_transaksi_detail_waktu_mulai and _waktu_selesai (the rows around today).
#include <benchmark/benchmark.h>

#include <ctime>
#include <random>
#include <variant>

#include "common/dates.h"
#include "counters/rental.h"
#include "large_shop.h"
#include "raw_sqlite.h"
#include "support/rental_reference.h"

namespace {

using namespace bench;

constexpr int kBookings = 50'000;
constexpr int kUnits = 40;

struct RentalShop : LocalShop {
  LocalTime now;
  RentalShop() : LocalShop("rental-board", "10008") {
    now = ctx->clock().now();
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(31);
    db.transaction([&] {
      for (int i = 1; i <= kUnits; ++i)
        db.run("INSERT INTO t_rental_service (id, nama, harga, jenis_waktu, jumlah_waktu) VALUES (?, ?, 100000, "
               "'Hari', 1)",
               {int64_t{i}, (i % 4 ? "Kamera " : "Lensa ") + std::to_string(i)});
      for (int i = 1; i <= 6; ++i)
        db.run("INSERT INTO t_rental_teknisi (id, nama_teknisi, tunjangan) VALUES (?, ?, 80000)",
               {int64_t{i}, "Pekerja " + std::to_string(i)});
      const LocalTime firstDay = addCalendar(now, -5, 0, 0, -now.hour, -now.minute, -now.second);
      for (int b = 0; b < kBookings; ++b) {
        // Spread over five years up to three weeks ahead.
        const int day = static_cast<int>(static_cast<int64_t>(b) * (5 * 365 + 21) / kBookings);
        const LocalTime start = addCalendar(firstDay, 0, 0, day, 8 + static_cast<int>(gen() % 10), 0, 0);
        const LocalTime end = addCalendar(start, 0, 0, 1 + static_cast<int>(gen() % 3), 0, 0, 0);
        const int draw = static_cast<int>(gen() % 100);
        const char* header = draw < 1 ? "Draft" : draw < 2 ? "Deposit" : draw < 10 ? "Kredit" : draw < 15 ? "Lunas"
                                                                                                : "Tersimpan";
        const std::string row = std::string(header) == "Tersimpan" ? "Selesai" : header;
        const std::string kode = "PJ-12" + std::to_string(200000000000 + b) + "7";
        db.run("INSERT INTO t_rental_transaksi (id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, "
               "status, jenis_pembayaran, status_transaksi, tgl) VALUES (?, 12, ?, 'Layanan Rental', 7, 200000, "
               "'MASUK', 'TUNAI', ?, ?)",
               {int64_t{b + 1}, kode, std::string(header), formatDate(addCalendar(start, 0, 0, -1, 0, 0, 0))});
        for (int u = 0; u < 2; ++u)
          db.run("INSERT INTO t_rental_transaksi_detail (id, id_toko, nik, kode_transaksi, id_transaksi, id_service, "
                 "id_teknisi, waktu_mulai, waktu_selesai, jenis_waktu, jumlah_waktu, total, status_transaksi) VALUES "
                 "(?, 12, ?, ?, ?, ?, 0, ?, ?, 'Hari', 1, 100000, ?)",
                 {int64_t{2 * b + u + 1}, "5171" + std::to_string(100000 + b % 5000), kode,
                  int64_t{1'200'000'000'000'000} + 2 * b + u, int64_t{1 + static_cast<int64_t>(gen() % kUnits)},
                  formatDateTime(start), formatDateTime(end), row});
      }
    });
    sales::createSaleIndexes(db, ctx->pos.tabel_kode);
    db.exec("ANALYZE");
    db.exec("PRAGMA synchronous=FULL");
  }
  // The week (Sunday to Saturday) that holds today.
  std::pair<LocalTime, LocalTime> week() const {
    const LocalTime today{now.year, now.month, now.day, 0, 0, 0};
    std::tm tm{};
    tm.tm_year = today.year - 1900;
    tm.tm_mon = today.month - 1;
    tm.tm_mday = today.day;
    tm.tm_hour = 12;
    std::mktime(&tm);
    const LocalTime sunday = addCalendar(today, 0, 0, -tm.tm_wday, 0, 0, 0);
    return {sunday, addCalendar(sunday, 0, 0, 6, 0, 0, 0)};
  }
};

RentalShop& shop() {
  static RentalShop s;
  return s;
}

std::string dbPath(LocalShop& s) { return db::databasePath(s.ctx->options().documentsDir).string(); }

void BM_WeekWindow(benchmark::State& state) {
  RentalShop& s = shop();
  const auto [first, last] = s.week();
  size_t rows = 0;
  for (auto _ : state) {
    auto w = counters::loadWindow(*s.ctx, first, last);
    rows = w.size();
    benchmark::DoNotOptimize(w);
  }
  if (rows == 0) state.SkipWithError("the week holds no booking");
  state.SetLabel(std::to_string(rows) + " rows of 100,000");
}
BENCHMARK(BM_WeekWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

std::vector<RawSqlite::Value> rawValues(const counters::BookingQuery& q) {
  std::vector<RawSqlite::Value> out;
  for (const auto& v : q.values)
    std::visit([&](const auto& x) { out.emplace_back(x); }, v);
  return out;
}

// The same statement on a plain connection.
void BM_WeekWindow_RawSqlite(benchmark::State& state) {
  RentalShop& s = shop();
  RawSqlite raw(dbPath(s));
  const auto [first, last] = s.week();
  sqlite3_stmt* st = nullptr;
  const auto q = counters::windowQuery(*s.ctx, first, last);
  const auto v = rawValues(q);
  for (auto _ : state) benchmark::DoNotOptimize(raw.run(st, q.sql, v));
}
BENCHMARK(BM_WeekWindow_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The plain query that tests every row.
void BM_WeekWindow_PlainScan(benchmark::State& state) {
  RentalShop& s = shop();
  RawSqlite raw(dbPath(s));
  const auto [first, last] = s.week();
  sqlite3_stmt* st = nullptr;
  const std::string sql = testing::rentalReferenceWindow("rental");
  for (auto _ : state)
    benchmark::DoNotOptimize(
        raw.run(st, sql, {formatDateTime(first), formatDate(last) + " 23:59:00", formatDateTime(s.now)}));
}
BENCHMARK(BM_WeekWindow_PlainScan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

const char* searchOf(int64_t arg) { return arg ? "Lensa" : ""; }

void BM_BoardPage(benchmark::State& state) {
  RentalShop& s = shop();
  const std::string chip = counters::kChips[state.range(0)];
  size_t rows = 0;
  for (auto _ : state) {
    auto page = counters::loadBoardPage(*s.ctx, chip, searchOf(state.range(1)), {}, 0);
    rows = page.size();
    benchmark::DoNotOptimize(page);
  }
  state.SetLabel(chip + (state.range(1) ? " / Lensa" : "") + ": " + std::to_string(rows) + " rows");
}
BENCHMARK(BM_BoardPage)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BoardPage_RawSqlite(benchmark::State& state) {
  RentalShop& s = shop();
  RawSqlite raw(dbPath(s));
  const std::string chip = counters::kChips[state.range(0)];
  sqlite3_stmt* st = nullptr;
  const auto q = counters::boardQuery(*s.ctx, chip, searchOf(state.range(1)), {}, 0);
  const auto v = rawValues(q);
  for (auto _ : state) benchmark::DoNotOptimize(raw.run(st, q.sql, v));
  state.SetLabel(chip + (state.range(1) ? " / Lensa" : ""));
}
BENCHMARK(BM_BoardPage_RawSqlite)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BoardPage_PlainScan(benchmark::State& state) {
  RentalShop& s = shop();
  RawSqlite raw(dbPath(s));
  const std::string chip = counters::kChips[state.range(0)];
  sqlite3_stmt* st = nullptr;
  const std::string sql = testing::rentalReferenceBoard("rental");
  for (auto _ : state)
    benchmark::DoNotOptimize(raw.run(
        st, sql, {formatDateTime(s.now), chip, "%" + std::string(searchOf(state.range(1))) + "%", int64_t{0}}));
  state.SetLabel(chip + (state.range(1) ? " / Lensa" : ""));
}
BENCHMARK(BM_BoardPage_PlainScan)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
