// The cashier, material and person reports. Measured, each beside raw SQLite running the same
// statements in the same run:
// - the cashier ledger of one month over the 1,000,000-line report ledger (goal: within 1.5x of raw,
//   under 300 ms);
// - a restaurant of 200 ingredients, 100 menu items of 5 recipe rows each and 1,000,000 lines over 36
//   months: each all-time material view (goal: under 100 ms, flat in history: the menu items' running
//   sums serve) and the moves of a recent and an early month (goal: under 300 ms);
// - a page of 18 of 20,000 rental customers with a search text (goal: under 20 ms).
// LUMORA_BENCH_DETAIL=1 prints the query plans (the indexes that serve).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "db/db_helper.h"
#include "large_shop.h"
#include "raw_sqlite.h"
#include "report_shop.h"
#include "reports/laporan_kasir.h"
#include "reports/laporan_pelanggan.h"
#include "reports/stok_bahan.h"
#include "sales/item_totals.h"
#include "sales/stock_totals.h"
#include "support/shop_tables.h"

namespace {

using namespace bench;

// Takes its samples by value, so the sort leaves the caller's order alone. The list must not be
// empty; five samples give v[2], and an even count gives the upper of the two middle ones.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Does nothing unless the environment variable is set, and callers run it outside the timed loops,
// so printing a plan never enters a measurement.
void plan(lumora::db::Database& db, const std::string& sql, const lumora::db::SqlValues& values) {
  if (!std::getenv("LUMORA_BENCH_DETAIL")) return;
  std::fprintf(stderr, "%s\n%s\n", sql.c_str(), db.query("explain query plan " + sql, values).dump().c_str());
}

// Copies the app's bound values into the raw connection's variant type. Null has its own branch,
// and the other alternatives pass through with their type unchanged, so both sides bind the same
// values.
std::vector<RawSqlite::Value> rawValues(const lumora::db::SqlValues& values) {
  std::vector<RawSqlite::Value> out;
  for (const auto& v : values)
    std::visit([&](const auto& x) {
      using V = std::decay_t<decltype(x)>;
      if constexpr (std::is_same_v<V, std::monostate>) out.emplace_back(std::monostate{});
      else out.emplace_back(x);
    }, v);
  return out;
}

// ---- the cashier ledger

void BM_KasirLedgerMonth(benchmark::State& state) {
  ReportShop& shop = shopOf(1'000'000);
  auto& form = shop.ctx->formSlots;
  // The filters are set up first and the dates written after, so nothing the setup stores can
  // replace the month. The shop is shared, so the slots may still hold what an earlier run left.
  lumora::reports::initKasirLedgerFilters(*shop.ctx);
  form.setDate("1", "2026-05-01");
  form.setDate("2", "2026-05-31");
  size_t rows = 0;
  for (auto _ : state) {
    auto r = lumora::reports::kasirLedgerRows(*shop.ctx);
    rows = r.size();
    // Keeps the compiler from dropping a result that nothing else reads in full.
    benchmark::DoNotOptimize(r);
  }
  const std::string sql = lumora::reports::kasirLedgerStatement(kLog, false);
  plan(shop.ctx->db(), sql, {std::string("2026-05-01"), std::string("2026-05-31")});
  // Opened on the same database file after the app's loop, so both sides read identical rows and
  // the raw runs stay out of the app's time.
  RawSqlite raw(shop.ctx->db().path().string());
  // Declared outside the loop so that the five runs share one statement handle.
  sqlite3_stmt* st = nullptr;
  std::vector<double> ms;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    raw.run(st, sql, {std::string("2026-05-01"), std::string("2026-05-31")});
    ms.push_back(msSince(t0));
  }
  state.counters["raw_sqlite_ms"] = median(ms);
  state.counters["rows"] = static_cast<double>(rows);
}
// Each repetition calls the whole function again, so the raw median is also taken afresh five
// times and only the aggregates are printed.
BENCHMARK(BM_KasirLedgerMonth)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- the restaurant's materials

constexpr int kBahan = 200, kMenu = 100, kRecipe = 5;

// Fills a restaurant database in its constructor in a fixed order: tables, rows, indexes, then
// statistics. The SQL below spells the table names out, so they must match the constants used to
// create the tables.
struct RestoShop : LocalShop {
  explicit RestoShop(int lines) : LocalShop("resto" + std::to_string(lines), "10003") {
    auto& db = ctx->db();
    lumora::testing::createDefinedTable(db, lumora::reports::kBahanTable,
                                        {{"nama_bahan", "varchar"}, {"harga", "number"}, {"satuan", "varchar"},
                                         {"jumlah", "number"}, {"stok_awal", "number"}, {"gambar", "file"}});
    lumora::testing::createDefinedTable(db, lumora::reports::kTakaranTable,
                                        {{"id_menu", "number"}, {"id_bahan", "number"}, {"jumlah", "number"}});
    // Skips the disk syncs while loading. SQLite does not change this setting inside a
    // transaction, so it is switched before the load begins and back after it ends.
    db.exec("PRAGMA synchronous=OFF");
    // The fixed seed gives the same shop on each run. An added or removed draw shifts all the
    // values after it and makes earlier timings hard to compare.
    std::mt19937 gen(38);
    bulkLoad(*ctx, [&] {
      db.transaction([&] {
        // The opening stock cycles from 50 to 69: material 19 gets 69 and material 20 gets 50
        // again.
        for (int b = 1; b <= kBahan; ++b)
          db.run("INSERT INTO t_resto_bahan (id, nama_bahan, satuan, jumlah, stok_awal) VALUES (?, ?, 'gram', ?, ?)",
                 {int64_t{b}, "Bahan " + std::to_string(b), int64_t{1000}, int64_t{50 + b % 20}});
        for (int m = 1; m <= kMenu; ++m) {
          db.run("INSERT INTO t_resto_menu (id, nama, harga_jual) VALUES (?, ?, 20000)", {int64_t{m}, "Menu " + std::to_string(m)});
          // Materials are drawn with repetition, so a menu item can name one twice and a material
          // can be left without a recipe. The views' "exists" condition drops such unused
          // materials.
          for (int k = 0; k < kRecipe; ++k)
            db.run("INSERT INTO t_resto_menu_takaran (id_menu, id_bahan, jumlah) VALUES (?, ?, ?)",
                   {int64_t{m}, int64_t{1 + static_cast<int64_t>(gen() % kBahan)}, int64_t{10 + static_cast<int64_t>(gen() % 90)}});
        }
        // Repeated entries are weights: three of the seven are "Tersimpan", so about 43% of the
        // sales get that state.
        static const char* states[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Lunas", "Kredit", "Return", "Draft"};
        for (int i = 0; i < lines; ++i) {
          const int month = static_cast<int>(static_cast<int64_t>(i) * kMonths / lines);
          const int year = 2023 + (5 + month) / 12, mon = 1 + (5 + month) % 12;
          // Days stop at 28, which exists in every month. The zero padding makes text order equal
          // date order, which the range conditions on tgl rely on.
          const std::string tgl = fmt::format("{:04}-{:02}-{:02}", year, mon, 1 + gen() % 28);
          const bool beli = gen() % 100 == 0;
          const std::string bayar = gen() % 3 ? "TUNAI" : "NON TUNAI";
          // About one line in a hundred is a purchase of kind 13, which holds the material's id in
          // id_produk. The rest are sales of kind 7, which fill id_menu instead; the statements
          // below look each kind up by its own column.
          if (beli)
            db.run("INSERT INTO t_resto_transaksi_log (id, id_jenis_transaksi, id_produk, jumlah, total, status, "
                   "status_transaksi, jenis_pembayaran, tgl) VALUES (?, 13, ?, ?, 50000, 'KELUAR', ?, ?, ?)",
                   {int64_t{i + 1}, int64_t{1 + static_cast<int64_t>(gen() % kBahan)}, int64_t{1 + static_cast<int64_t>(gen() % 5)},
                    std::string(gen() % 10 ? "Tersimpan" : "Draft"), bayar, tgl});
          else
            db.run("INSERT INTO t_resto_transaksi_log (id, id_jenis_transaksi, id_menu, jumlah, total, status, "
                   "status_transaksi, jenis_pembayaran, tgl) VALUES (?, 7, ?, ?, 20000, 'MASUK', ?, ?, ?)",
                   {int64_t{i + 1}, int64_t{1 + static_cast<int64_t>(gen() % kMenu)}, int64_t{1 + static_cast<int64_t>(gen() % 3)},
                    std::string(states[gen() % std::size(states)]), bayar, tgl});
        }
      });
    });
    // Indexes are made after the rows, since building them once costs less than updating them on
    // each insert. ANALYZE comes last so that the planner's statistics cover them.
    lumora::reports::createMaterialIndexes(db, "t_resto_transaksi_log");
    db.exec("PRAGMA synchronous=FULL");
    db.exec("ANALYZE");
  }
};

RestoShop& resto() {
  // Built on the first call and kept for the whole program, so the material benchmarks share one
  // load. They must only read from it.
  static RestoShop shop(1'000'000);
  return shop;
}

// The statements the all-time views run, in their order, on a raw connection.
struct RawMaterials {
  RawSqlite raw;
  // Keyed by the SQL text: a new text starts with a null handle and a repeated one finds its
  // handle again. Values must therefore be bound and not written into the text, so that the 100
  // menu item reads share one entry.
  std::map<std::string, sqlite3_stmt*> st;
  explicit RawMaterials(const std::string& path) : raw(path) {}
  int64_t run(const std::string& sql, const std::vector<RawSqlite::Value>& v) { return raw.run(st[sql], sql, v); }

  // Runs 402 statements: the recipes, two for each of 100 menu items, the materials in use, and
  // one purchase sum for each of 200 materials.
  void stokBahan() {
    const std::string log = "t_resto_transaksi_log", rekap = lumora::sales::itemTotalsTable(log);
    run("select id_bahan, id_menu, jumlah from t_resto_menu_takaran order by rowid", {});
    for (int m = 1; m <= kMenu; ++m) {
      // The trigger lookup is repeated for each menu item because it is part of the cost being
      // compared.
      run("select 1 from sqlite_master where type = 'trigger' and name = ?", {rekap + "_ai"});
      run("select jumlah, n_jumlah, total, n_total, tak_bulat from " + rekap + " where kolom = ? and item = ?",
          {std::string("id_menu"), int64_t{m}});
    }
    run("select a.* from t_resto_bahan a where exists (select 1 from t_resto_menu_takaran b where b.id_bahan = a.id) order by a.id", {});
    for (int b = 1; b <= kBahan; ++b)
      run("select ifnull(sum(jumlah), 0) s from " + log +
              " where id_produk = ? and id_jenis_transaksi = 13 and ifnull(status_transaksi, '') != 'Draft' and total >= 0",
          {int64_t{b}});
  }
  // Adds two statements to the 402. The recipes are read a second time on purpose, as the order of
  // the app's statements is kept.
  void stokTakaran() {
    stokBahan();
    run("select id_bahan, id_menu, jumlah from t_resto_menu_takaran order by rowid", {});
    run("select * from t_resto_menu order by rowid", {});
  }
};

// fn takes the app's context and returns a container with a size; rawFn replays the matching
// statements. Only fn runs inside the benchmark's own timing.
template <typename Fn, typename Raw>
void materialView(benchmark::State& state, Fn fn, Raw rawFn) {
  RestoShop& shop = resto();
  size_t n = 0;
  for (auto _ : state) {
    auto r = fn(*shop.ctx);
    n = r.size();
    benchmark::DoNotOptimize(r);
  }
  // One object serves all five runs, so statement handles from the first run are there for the
  // later ones. rawFn must take it by reference to keep that.
  RawMaterials raw(shop.ctx->db().path().string());
  std::vector<double> ms;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    rawFn(raw);
    ms.push_back(msSince(t0));
  }
  state.counters["raw_sqlite_ms"] = median(ms);
  state.counters["rows"] = static_cast<double>(n);
}

void BM_StokTakaranMenu(benchmark::State& state) {
  materialView(state, [](lumora::Context& c) { return lumora::reports::stokTakaranMenu(c); },
               [](RawMaterials& r) { r.stokTakaran(); });
}
BENCHMARK(BM_StokTakaranMenu)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StokBahan(benchmark::State& state) {
  materialView(state, [](lumora::Context& c) { return lumora::reports::stokBahan(c); },
               [](RawMaterials& r) { r.stokBahan(); });
}
BENCHMARK(BM_StokBahan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The moves of one month: the app's read, then the same statements raw (traced from the app's
// connection, so the raw run repeats exactly what it asked).
void BM_StokBahanTransaksi(benchmark::State& state) {
  RestoShop& shop = resto();
  const bool recent = state.range(0) == 1;
  // The early month is July 2023, the second of the ledger, so June still lies before it and the
  // opening stock has lines to sum.
  const std::string from = recent ? "2026-05-01" : "2023-07-01", to = recent ? "2026-05-31" : "2023-07-31";
  size_t n = 0;
  for (auto _ : state) {
    auto r = lumora::reports::bahanTransaksi(*shop.ctx, from, to, lumora::reports::kSemuaJenisPembayaran);
    n = r.size();
    benchmark::DoNotOptimize(r);
  }
  const std::string log = "t_resto_transaksi_log";
  // The trailing space matters: further conditions are appended straight to this text.
  const std::string sales = "select ifnull(sum(jumlah), 0) s from " + log + " where id_menu = ? and id_jenis_transaksi = 7 ";
  const std::string counted = std::string(" ") + lumora::sales::sql::status_jumlah;
  plan(shop.ctx->db(), sales + "and tgl >= ?" + counted, {int64_t{1}, from});
  RawMaterials raw(shop.ctx->db().path().string());
  std::vector<double> ms;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    raw.run("select id_bahan, id_menu, jumlah from t_resto_menu_takaran order by rowid", {});
    for (int m = 1; m <= kMenu; ++m) {
      // The first and last dates are asked for separately because SQLite can answer a lone min or
      // max from one end of a fitting index, but not both in one statement.
      raw.run("select min(tgl) t from " + log + " where id_menu = ? and id_jenis_transaksi = 7", {int64_t{m}});
      raw.run("select max(tgl) t from " + log + " where id_menu = ? and id_jenis_transaksi = 7", {int64_t{m}});
      // The stock before the month is reached from the shorter side. For May 2026 the all-time sum
      // less the lines since the first day needs only the last 27,777 of the 1,000,000 lines; for
      // July 2023 the 27,778 lines of June are summed directly.
      if (recent) {
        raw.run("select jumlah, n_jumlah, total, n_total, tak_bulat from " + lumora::sales::itemTotalsTable(log) +
                    " where kolom = ? and item = ?",
                {std::string("id_menu"), int64_t{m}});
        raw.run(sales + "and tgl >= ?" + counted, {int64_t{m}, from});
      } else {
        raw.run(sales + "and tgl < ?" + counted, {int64_t{m}, from});
      }
      // Both ends of "between" count, and tgl holds no time of day here, so lines of the last day
      // are included.
      raw.run(sales + "and tgl between ? and ? and jenis_pembayaran in ('TUNAI', 'NON TUNAI')" + counted,
              {int64_t{m}, from, to});
    }
    raw.run("select a.* from t_resto_bahan a where exists (select 1 from t_resto_menu_takaran b where b.id_bahan = a.id) order by a.id", {});
    const std::string beli = "select ifnull(sum(jumlah), 0) s from " + log +
                             " where id_produk = ? and id_jenis_transaksi = 13 and ifnull(status_transaksi, '') != 'Draft' and total >= 0";
    // Purchases are summed from the lines before and within the month in both cases. With these, a
    // run makes 902 statements for the recent month and 802 for the early one.
    for (int b = 1; b <= kBahan; ++b) {
      raw.run(beli + " and tgl < ?", {int64_t{b}, from});
      raw.run(beli + " and tgl between ? and ? and jenis_pembayaran in ('TUNAI', 'NON TUNAI')", {int64_t{b}, from, to});
    }
    ms.push_back(msSince(t0));
  }
  state.counters["raw_sqlite_ms"] = median(ms);
  state.counters["rows"] = static_cast<double>(n);
}
BENCHMARK(BM_StokBahanTransaksi)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- the customer list

struct PeopleShop : LocalShop {
  PeopleShop() : LocalShop("people", "10008") {
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");
    std::mt19937 gen(5);
    static const char* names[] = {"Budi", "Siti", "Ana", "Hendra", "Maya", "Joko", "Rina", "Dewi", "Agus", "Sari"};
    db.transaction([&] {
      // The nik values come from 18,000 possibilities for 20,000 rows, so at least 2,000 rows
      // repeat one.
      for (int i = 0; i < 20'000; ++i)
        db.run("INSERT INTO t_rental_transaksi_pelanggan (id, nik, nama, alamat, tlp) VALUES (?, ?, ?, 'Jl. Mawar', ?)",
               {int64_t{i + 1}, fmt::format("3273{:012}", gen() % 18'000),
                fmt::format("{} {}", names[gen() % 10], names[gen() % 10]), fmt::format("08{:010}", gen() % 1'000'000'000)});
    });
    db.exec("PRAGMA synchronous=FULL");
    db.exec("ANALYZE");
    // Of the ten names only "Ana" contains the text, so a row matches when either half of its name
    // is Ana: about 19%, or 3,800 of the 20,000.
    ctx->formSlots.setEdit("1")->setText("ana");
  }
};

void BM_PelangganPage(benchmark::State& state) {
  // Static, so the customers are loaded once and later repetitions reuse them.
  static PeopleShop shop;
  auto& list = lumora::reports::laporanPelangganList(*shop.ctx);
  for (auto _ : state) {
    // Goes through the list's own search handler, so the time covers what the app does when the
    // text changes and not just the query.
    list.onSearchTextChanged(*shop.ctx);
    benchmark::DoNotOptimize(list.rows);
  }
  const std::string table = "t_rental_transaksi_pelanggan";
  const std::string sql = lumora::reports::personPageStatement(table, "nik", {"nama", "tlp", "nik"}, true);
  // The order must follow the statement's placeholders: one pattern for each of the three searched
  // columns, then the page size of 18 and the offset 0 for the first page.
  const lumora::db::SqlValues values = {std::string("%ana%"), std::string("%ana%"), std::string("%ana%"), int64_t{18}, int64_t{0}};
  plan(shop.ctx->db(), sql, values);
  RawSqlite raw(shop.ctx->db().path().string());
  sqlite3_stmt* st = nullptr;
  std::vector<double> ms;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    raw.run(st, sql, rawValues(values));
    ms.push_back(msSince(t0));
  }
  state.counters["raw_sqlite_ms"] = median(ms);
  state.counters["rows"] = static_cast<double>(list.rows.size());
}
BENCHMARK(BM_PelangganPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
