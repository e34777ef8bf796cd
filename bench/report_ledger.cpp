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
#include "large_shop.h"
#include "raw_sqlite.h"
#include "reports/laporan_keuangan.h"
#include "reports/ledger_months.h"
#include "reports/report_hub.h"

namespace {

using namespace bench;

// The ledger table the reports and raw statements read. insertLedger spells the same name out in
// its INSERT, so a change here alone would leave the data in the other table.
const char* const kLog = "t_minimarket_transaksi_log";
// Sets both the shift rows made in ReportShop and the range of id_checkin in insertLedger, so
// every line points at a shift that exists.
constexpr int kShifts = 2000;
// Tied to the fixed start in insertLedger: 36 months from June 2023 end in May 2026, the month the
// reports are filtered on. With 24 the ledger would end in May 2025 and that month would be empty.
constexpr int kMonths = 36;

// The lines of the ledger: kind 7 most of all, then every other kind; dates spread over 36 months up to
// May 2026, each stamped with one of the shifts.
void insertLedger(db::Database& db, int lines, std::mt19937& gen) {
  // Weights by repetition: 20 of the 32 entries are kind 7, so about 62.5% of the lines. At
  // 1,000,000 lines a month holds about 27,778, of which some 17,400 are kind 7 before any filter
  // on status.
  static const int64_t kinds[] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                  1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14};
  // Statuses for kind 7 only. "Tersimpan" fills 4 of the 12 places, a third of the draws; the
  // others come up once in twelve each.
  static const char* sale[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Tersimpan", "Lunas", "Kredit",
                               "Return", "Draft", "Deposit", "Keranjang", "Lunas Tenor", "Terbayar"};
  static const char* gone[] = {"Expired", "Rusak", "Hilang"};
  for (int i = 0; i < lines; ++i) {
    // Line number scaled to a month index from 0 to 35, so ids rise with the month while the days
    // inside a month are in random order.
    const int month = static_cast<int>(static_cast<int64_t>(i) * kMonths / lines);  // oldest first
    // Index 0 gives 5 / 12 = 0 and 5 % 12 = 5, so 2023-06; index 35 gives 40 / 12 = 3 and 40 % 12
    // = 4, so 2026-05.
    const int year = 2023 + (5 + month) / 12, mon = 1 + (5 + month) % 12;
    // Stops at 28 so that the date exists in every month, February included.
    const int day = 1 + static_cast<int>(gen() % 28);
    const std::string tgl = fmt::format("{:04}-{:02}-{:02}", year, mon, day);
    const int64_t kind = kinds[gen() % std::size(kinds)];
    const bool masuk = kind == 7 || kind == 3 || kind == 10;
    // Kind 6 draws from the loss statuses; the kinds other than 7 and 6 are "Kredit" about once in
    // nine and "Tersimpan" otherwise.
    std::string state = kind == 7 ? sale[gen() % std::size(sale)] : kind == 6 ? gone[gen() % 3] : (gen() % 9 ? "Tersimpan" : "Kredit");
    // Kind 6 has no payment kind; of the rest about two in three are cash.
    const std::string bayar = kind == 6 ? "" : gen() % 3 ? "TUNAI" : "NON TUNAI";
    const int64_t produk = 1 + static_cast<int64_t>(gen() % kProducts);
    const int64_t jumlah = 1 + static_cast<int64_t>(gen() % 4), harga = 1000 * (1 + static_cast<int64_t>(gen() % 50));
    std::string nama = "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk);
    db::SqlValue idProduk = produk;
    int64_t total = jumlah * harga;
    // About one kind 7 line in 200. The null product, the name's prefix and the negative total are
    // what the member statement in tileStatements selects on; quantity and price keep their drawn
    // values, so total is not their product here.
    if (kind == 7 && gen() % 200 == 0) {  // a member's discount
      nama = "Potongan Member M1 / Member 1";
      idProduk = db::sqlNull();
      total = -2500;
    }
    // Four lines in a row share a transaction code (i / 4). The shift runs evenly from 1 to
    // kShifts: with 250,000 lines each shift gets 125, and the last line, 249,999, gets 1 + 1999 =
    // 2000.
    db.run("INSERT INTO t_minimarket_transaksi_log (id, id_toko, id_transaksi, kode_transaksi, id_produk, "
           "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
           "status_transaksi, id_checkin, created_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
           {int64_t{i + 1}, int64_t{12}, int64_t{1'000'000'000} + i, "TX-" + std::to_string(i / 4), idProduk, nama,
            kind, jumlah, harga, total, std::string(masuk ? "MASUK" : "KELUAR"), bayar, tgl, state,
            int64_t{1 + static_cast<int64_t>(i) * kShifts / lines},
            fmt::format("{} {:02}:{:02}:{:02}", tgl, 8 + gen() % 12, gen() % 60, gen() % 60)});
  }
}

// A shop with n ledger lines and the menu entries and date filter the reports need, all made in
// the constructor before anything is timed.
struct ReportShop : LocalShop {
  int lines;
  explicit ReportShop(int n) : LocalShop("report" + std::to_string(n), "10001"), lines(n) {
    auto& db = ctx->db();
    // Fixed in the month after the ledger's last one, so results do not depend on the day the
    // benchmark runs.
    ctx->setClock(std::make_shared<FixedClock>(LocalTime{2026, 6, 15, 10, 0, 0}));
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    // A constant seed, so every run draws from the same number sequence.
    std::mt19937 gen(17);
    bulkLoad(*ctx, [&] {
      db.transaction([&] {
        insertProducts(db);
        for (int s = 1; s <= kShifts; ++s)
          db.run("INSERT INTO t_checking (id, id_toko, nama_kasir, keterangan, tgl, status) VALUES (?, 12, ?, ?, ?, 'Windows')",
                 {int64_t{s}, std::string(s % 2 ? "Dewi" : "Agus"), std::string("Shift"), std::string("2024-01-01")});
        for (int m = 1; m <= 500; ++m)
          db.run("INSERT INTO t_minimarket_member (id, kode_member, nama_member) VALUES (?, ?, ?)",
                 {int64_t{m}, "M" + std::to_string(m), "Member " + std::to_string(m)});
        for (int k = 1; k <= 20; ++k)
          db.run("INSERT INTO t_minimarket_karyawan (id, nama_karyawan, total_gaji) VALUES (?, ?, ?)",
                 {int64_t{k}, "Karyawan " + std::to_string(k), int64_t{2'500'000}});
        insertLedger(db, n, gen);
      });
    });
    db.exec("PRAGMA synchronous=FULL");
    // Run after the load, since the planner's statistics describe the rows present at that moment.
    db.exec("ANALYZE");
    // Looks up a table's id in m_mobile_sqlite as text for the menu row; the table must already be
    // listed there.
    auto def = [&](const std::string& t) {
      return db::selectSqlite(db, "m_mobile_sqlite", "id", "where nama = ?", "", {t})[0]["id"].dump();
    };
    int urutan = 0;
    // The status and flag match the menu query in tileStatements, and urutan counts 1, 2, 3, so
    // the entries come back in this order.
    for (auto [nama, table] : {std::pair{"Produk", "t_minimarket_produk"}, {"Member", "t_minimarket_member"},
                               {"Karyawan", "t_minimarket_karyawan"}})
      db::insertSqlite(db, "m_mobile_menu", "nama, posisi_menu, urutan, status, flag_active, id_mobile_sqlite, icon",
                       "?, 'Menu Master', ?, 'Otomatis', '1', ?, ''", {std::string(nama), int64_t{++urutan}, def(table)});
    // One month of sales, every status and payment kind.
    reports::initLedgerFilters(*ctx);
    // Must stay the same two days that BM_LedgerMonth binds by hand, or the report and raw SQLite
    // would read different months.
    ctx->formSlots.setDate("1", "2026-05-01");
    ctx->formSlots.setDate("2", "2026-05-31");
  }
};

// Builds each shop once and shares it between benchmarks. The small one is made on the first call
// even when the large is asked for, and every size but 250,000 returns the large.
ReportShop& shopOf(int lines) {
  static ReportShop small(250'000);
  if (lines == 250'000) return small;
  static ReportShop large(1'000'000);
  return large;
}

// Uses the steady clock, which a change of the system time cannot disturb, and keeps fractions of
// a millisecond.
double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The statements the tiles run, on a raw connection: the two monthly sums, the entries and their tables.
const std::vector<std::pair<std::string, RawSqlite::Value>>& tileStatements() {
  // Declared before the list because its statements are assembled from these two strings on the
  // first call.
  static const std::string months = reports::ledgerMonthsTable(kLog);
  // Leaves two brackets open, so each expression appended must close them after its own:
  // "count(id)" is followed by "))". The comma flag groups thousands, 1234567 becoming 1,234,567.
  static const std::string grouped = "printf('%,d', round(";
  // Each statement takes at most one value, and monostate marks none. The texts are written out
  // for the three menu entries of ReportShop; an entry added there needs its statements here for
  // the raw time to cover the same work.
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
  // Fetched before the timed loop, so building the shop is not counted.
  ReportShop& shop = shopOf(static_cast<int>(state.range(0)));
  size_t tiles = 0;
  for (auto _ : state) {
    auto t = reports::reportTiles(*shop.ctx);
    tiles = t.size();
    benchmark::DoNotOptimize(t);
  }
  RawSqlite raw(shop.ctx->db().path().string());
  // One slot per statement: run() prepares only into a null slot and otherwise reuses what is
  // there, whatever SQL it is passed. The connection finalizes them, so nothing is released here.
  std::vector<sqlite3_stmt*> statements(tileStatements().size(), nullptr);
  std::vector<double> ms;
  // Timed by hand after the benchmark's own loop. The first pass also prepares the statements;
  // taking the middle of five keeps that one-time cost from deciding the figure.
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
  // A single pass over the MASUK lines, preparation included.
  raw.run(plain, "select sum(total) from " + std::string(kLog) +
                     " where status = 'MASUK' and status_transaksi not in ('Return', 'Return Kredit', 'Kredit', "
                     "'Draft', 'Lunas Tenor')",
          {});
  state.counters["raw_plain_sum_ms"] = msSince(t0);
  state.counters["raw_sqlite_ms"] = ms[2];
  state.counters["tiles"] = static_cast<double>(tiles);
  // Being set is enough, whatever the value. The plan goes to stderr, apart from the results on
  // stdout.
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
  // Shares the large shop with BM_ReportTiles if that has already built it.
  ReportShop& shop = shopOf(1'000'000);
  const reports::Json entry = {{"label", "Penjualan"}, {"id_jenis_transaksi", {7}}};
  size_t rows = 0;
  for (auto _ : state) {
    auto r = reports::setgetData(*shop.ctx, reports::kindFilter(entry), entry);
    rows = r.size();
    benchmark::DoNotOptimize(r);
  }
  // Its three parameters are bound below in the order first day, last day, kind.
  const std::string sql = reports::ledgerStatement(kLog, 1, false, false, "");
  RawSqlite raw(shop.ctx->db().path().string());
  sqlite3_stmt* st = nullptr;
  std::vector<double> ms;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    // Steps through every row of the month, but builds no result from them, unlike setgetData.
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
