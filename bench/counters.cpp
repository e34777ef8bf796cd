// The restaurant and clinic counters in shops of five years: 200,000 sale headers and 1,000,000 sale
// lines each, the clinic also 50,000 paid examinations of 10,000 patients. Measured: loading the
// table grid (40 tables, 8 of them taken), loading the patient queue (20 waiting visits), and parking
// then resuming a table order of ten lines (two durable commits). Goals: the two loads under 5 ms,
// park and resume together under 10 ms, medians.
//
// Beside each, raw SQLite running the same statements on a plain connection to the same file. The
// indexes that serve them: the grid's test of a table, idx_t_resto_transaksi_status_tgl (status_transaksi,
// tgl); the queue, idx_t_klinik_transaksi_pemeriksaan_status_transaksi and
// idx_t_klinik_transaksi_pasien_no_rekam_medis; park and resume, idx_t_resto_transaksi_log_keranjang
// (status_transaksi, id_jenis_transaksi, jumlah, total) for the cart, idx_t_resto_transaksi_log_kode_transaksi
// for the order's lines, and the menu items' running sums (t_resto_transaksi_log_rekap, its key).
#include <benchmark/benchmark.h>

#include <random>

#include "counters/klinik.h"
#include "counters/meja.h"
#include "large_shop.h"
#include "raw_sqlite.h"

namespace {

using namespace bench;

constexpr int kHeaders = 200'000;
constexpr int kShopLines = 1'000'000;
constexpr int kMenuItems = 120;
constexpr int kExams = 50'000;
constexpr int kPatients = 10'000;
constexpr int kWaiting = 20;
constexpr int kOrderLines = 10;

// Drops the per-row triggers of the sale tables while load writes, then lets the core make them again
// (recounting the running sums and rebuilding the search index), as the other shops do.
template <class Load>
void loadWithoutTriggers(Context& ctx, Load&& load) {
  // The list in before has two uses: it names the triggers to drop, and it is compared with what
  // createSaleIndexes leaves behind. A difference throws, so no time is measured on a shop whose
  // writes do other work than they should. The load passed in must not add or drop triggers
  // itself.
  auto& db = ctx.db();
  const auto before = triggers(db);
  for (const auto& t : before) db.exec("DROP TRIGGER IF EXISTS " + t["name"].get<std::string>());
  load();
  sales::createSaleIndexes(db, ctx.pos.tabel_kode);
  if (triggers(db) != before) throw std::runtime_error("the bulk load left the shop's triggers changed");
}

// Five years of paid sales: headers and four or five lines each, on the items itemOf names.
void insertHistory(Context& ctx, const char* idColumn, const std::function<int64_t(std::mt19937&)>& itemOf) {
  auto& db = ctx.db();
  const std::string header = sales::shopTable(ctx, "_transaksi"), log = sales::shopTable(ctx, "_transaksi_log");
  // The seed is fixed, so each run spreads the lines over the same items and two runs can be
  // compared.
  std::mt19937 gen(5);
  int64_t line = 0;
  for (int h = 0; h < kHeaders; ++h) {
    // The number runs from 190000000000 to 190000199999, so the codes are unique and all of one
    // length.
    const std::string kode = "PJ-12" + std::to_string(190000000000 + h) + "7";
    // The year moves on after 40,000 headers, the month after 4,000, and the day changes with each
    // header. Header 45,000 gives 45000 / 40000 = 1, so 2020; 45000 / 4000 = 11 and 11 % 9 = 2, so
    // month 03; 45000 % 9 = 0, so day 10: 2020-03-10. Month stays within 1 to 9 and the day's last
    // digit within 0 to 8, which the fixed "-0" and "-1" rely on.
    const std::string tgl = "20" + std::to_string(19 + h / 40000) + "-0" + std::to_string(1 + (h / 4000) % 9) + "-1" +
                            std::to_string(h % 9);
    // These names start just like those of open table orders, "Lantai 1 No 1 " and so on. Only the
    // status 'Tersimpan' keeps them out of the search for a table's order.
    db.run("INSERT INTO " + header + " (id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, "
           "jenis_pembayaran, status_transaksi, tgl) VALUES (?, 12, ?, ?, 7, 50000, 'MASUK', 'TUNAI', 'Tersimpan', ?)",
           {int64_t{h + 1}, kode, "Lantai 1 No " + std::to_string(1 + h % 30) + " " + kode, tgl});
    // The first kShopLines - 4 * kHeaders headers get a fifth line, so that the lines add up to
    // kShopLines. With the present constants that is 1,000,000 - 800,000 = 200,000, so each header
    // has five; with 900,000 lines the first 100,000 would have five and the others four.
    const int n = h < kShopLines - 4 * kHeaders ? 5 : 4;
    for (int k = 0; k < n && line < kShopLines; ++k, ++line) {
      const int64_t item = itemOf(gen);
      // The id_transaksi values stay below 1,190,000,001,000,000, clear of the open orders that
      // RestoShop numbers from 1,300,000,000,000,000 upwards.
      db.run("INSERT INTO " + log + " (id, id_toko, id_transaksi, kode_transaksi, " + idColumn +
             ", nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
             "status_transaksi) VALUES (?, 12, ?, ?, ?, 'Item', 7, 1, 10000, 10000, 'MASUK', 'TUNAI', ?, 'Tersimpan')",
             {line + 1, int64_t{1'190'000'000'000'000} + line, kode, item, tgl});
    }
  }
}

// The history is written in bulk with the triggers dropped. The eight open orders come after it,
// with the triggers back, and are opened and parked through the counters' own calls, so they are
// in the state those calls leave.
struct RestoShop : LocalShop {
  RestoShop() : LocalShop("resto-counter", "10003") {
    auto& db = ctx->db();
    // Set outside the transaction, since SQLite does not change this setting inside one. It has to
    // be FULL again before the park benchmark, whose commits are meant to wait for the disk.
    db.exec("PRAGMA synchronous=OFF");
    loadWithoutTriggers(*ctx, [&] {
      db.transaction([&] {
        for (int i = 1; i <= kMenuItems; ++i)
          db.run("INSERT INTO t_resto_menu (id, kode_produk, nama, harga_jual, total_keluar, total_harga_keluar) "
                 "VALUES (?, ?, ?, 10000, 0, 0)",
                 {int64_t{i}, "MNU" + std::to_string(i), "Menu " + std::to_string(i)});
        insertHistory(*ctx, "id_menu", [](std::mt19937& g) { return int64_t{1 + static_cast<int64_t>(g() % kMenuItems)}; });
        // Tables 1 to 30 are "Lantai 1" numbers 1 to 30, and 31 to 40 are "Teras" numbers 1 to 10:
        // no = 35 becomes Teras 5. BM_GridLoad_RawSqlite builds its names by the same split, so
        // change both together.
        for (int no = 1; no <= 40; ++no)
          db.run("INSERT INTO t_resto_meja (id, nama_ruangan, no_meja, kapasitas) VALUES (?, ?, ?, 4)",
                 {int64_t{no}, std::string(no <= 30 ? "Lantai 1" : "Teras"), int64_t{no <= 30 ? no : no - 30}});
      });
    });
    db.exec("PRAGMA synchronous=FULL");
    // Eight tables taken, the first with the order the park benchmark works on.
    for (int no = 1; no <= 8; ++no) {
      // Each round must end with the park. The cart is told by its status alone, so lines left in
      // 'Keranjang' would join the next table's order.
      counters::setAddMeja(*ctx, "Lantai 1 No " + std::to_string(no));
      // Each table has ten menu items to itself: table 1 takes 11 to 20 and table 8 takes 81 to
      // 90, within the 120 made above. The raw park benchmark counts on 11 to 20 for table 1. The
      // quantity is 2, so an order holds 20 pieces.
      for (int k = 0; k < kOrderLines; ++k)
        db.run("INSERT INTO t_resto_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_menu, nama_transaksi, "
               "id_jenis_transaksi, jumlah, harga, total, status, tgl, status_transaksi) VALUES (12, ?, '', ?, 'Item', "
               "7, 2, 10000, 20000, 'MASUK', '2024-03-07', 'Keranjang')",
               {int64_t{1'300'000'000'000'000} + no * 100 + k, int64_t{1 + no * kOrderLines + k}});
      counters::simPanDraftMeja(*ctx);
    }
  }
};

// Built on the first call and kept for the whole process. Benchmarks call it before their timed
// loop, so the bulk load is not measured, and a run filtered to the clinic does not build this
// shop. Since repetitions share it, a benchmark must leave it as it found it.
RestoShop& resto() {
  static RestoShop s;
  return s;
}

struct KlinikShop : LocalShop {
  KlinikShop() : LocalShop("klinik-counter", "10007") {
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");
    loadWithoutTriggers(*ctx, [&] {
      db.transaction([&] {
        for (int i = 1; i <= 10; ++i)
          db.run("INSERT INTO t_klinik_service (id, nama, harga, total_keluar, total_harga_keluar) VALUES (?, ?, "
                 "10000, 0, 0)",
                 {int64_t{i}, "Layanan " + std::to_string(i)});
        // Only ten services share the million lines, about 100,000 for each, against some 8,300
        // for each of the restaurant's 120 menu items.
        insertHistory(*ctx, "id_jasa", [](std::mt19937& g) { return int64_t{1 + static_cast<int64_t>(g() % 10)}; });
        for (int p = 0; p < kPatients; ++p)
          db.run("INSERT INTO t_klinik_transaksi_pasien (id, id_toko, no_rekam_medis, nik, nama, jenkel, tempat_lahir, "
                 "tgl_lahir, alamat) VALUES (?, 12, ?, ?, ?, 'PEREMPUAN', 'Bogor', '1990-01-01', 'Jl. Mawar')",
                 {int64_t{p + 1}, "RM-" + std::to_string(p), "3201" + std::to_string(100000 + p),
                  "Pasien " + std::to_string(p)});
        // The first 50,000 visits are finished, five for each patient. The last 20 have status
        // 'Baru' and a null id, and e % kPatients gives them the patients RM-0 to RM-19. Record
        // numbers are unique among the patients, so the queue's inner join yields one row for each
        // waiting visit.
        for (int e = 0; e < kExams + kWaiting; ++e)
          db.run("INSERT INTO t_klinik_transaksi_pemeriksaan (id, id_toko, kode_transaksi, no_rekam_medis, "
                 "jenis_pelayanan, no_bpjs, keluhan_penyakit, status_transaksi) VALUES (?, 12, ?, ?, 'UMUM', '', "
                 "'Demam', ?)",
                 {e < kExams ? db::SqlValue(int64_t{e + 1}) : db::sqlNull(), "PJ-12" + std::to_string(190000000000 + e) + "7",
                  "RM-" + std::to_string(e % kPatients), std::string(e < kExams ? "Selesai" : "Baru")});
      });
    });
    db.exec("PRAGMA synchronous=FULL");
  }
};

KlinikShop& klinik() {
  static KlinikShop s;
  return s;
}

std::string dbPath(LocalShop& s) { return db::databasePath(s.ctx->options().documentsDir).string(); }

void BM_GridLoad(benchmark::State& state) {
  RestoShop& s = resto();
  size_t taken = 0;
  for (auto _ : state) {
    auto grid = counters::loadMeja(*s.ctx);
    // Started again on each pass, so the check after the loop sees the count of the last load and
    // not a sum over all passes.
    taken = 0;
    for (const auto& m : grid) taken += m.status;
    benchmark::DoNotOptimize(grid);
  }
  if (taken != 8) state.SkipWithError("the grid did not find the eight orders");
  state.SetLabel("40 tables, 8 taken");
}
BENCHMARK(BM_GridLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GridLoad_RawSqlite(benchmark::State& state) {
  RestoShop& s = resto();
  RawSqlite raw(dbPath(s));
  sqlite3_stmt *meja = nullptr, *order = nullptr;
  std::vector<std::string> names;
  // The space at the end belongs to the prefix: without it "Lantai 1 No 1" would also match the
  // orders of tables 10 to 19.
  for (int no = 1; no <= 40; ++no)
    names.push_back(no <= 30 ? "Lantai 1 No " + std::to_string(no) + " " : "Teras No " + std::to_string(no - 30) + " ");
  for (auto _ : state) {
    raw.run(meja, "select * from t_resto_meja order by id_t_resto_meja", {});
    for (const auto& prefix : names)
      raw.run(order,
              "select kode_transaksi, nama_transaksi from t_resto_transaksi where status_transaksi = ? and "
              "substr(nama_transaksi, 1, length(?)) = ? order by id_t_resto_transaksi limit 1",
              {std::string("Keranjang"), prefix, prefix});
  }
}
BENCHMARK(BM_GridLoad_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_QueueLoad(benchmark::State& state) {
  KlinikShop& s = klinik();
  size_t rows = 0;
  for (auto _ : state) {
    auto queue = counters::loadAntrian(*s.ctx);
    rows = queue.size();
    benchmark::DoNotOptimize(queue);
  }
  // Guards the measurement: a queue that lost its rows would load quickly and look like a good
  // result.
  if (rows != kWaiting) state.SkipWithError("the queue did not hold the waiting visits");
  state.SetLabel("20 waiting of 50,020 examinations");
}
BENCHMARK(BM_QueueLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_QueueLoad_RawSqlite(benchmark::State& state) {
  KlinikShop& s = klinik();
  RawSqlite raw(dbPath(s));
  sqlite3_stmt* queue = nullptr;
  for (auto _ : state)
    raw.run(queue,
            "select e.*, p.nik, p.nama, p.jenkel, p.tempat_lahir, p.tgl_lahir, p.alamat from t_klinik_transaksi_pemeriksaan "
            "e inner join t_klinik_transaksi_pasien p on p.no_rekam_medis = e.no_rekam_medis where e.status_transaksi in "
            "(?, ?) order by e.id_t_klinik_transaksi_pemeriksaan",
            {std::string("Baru"), std::string("Proses")});
}
BENCHMARK(BM_QueueLoad_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One park and one resume of table 1's ten-line order: what the cashier's back step and the next tap
// on the table do, each its own durable commit.
void BM_ParkAndResume(benchmark::State& state) {
  RestoShop& s = resto();
  Context& ctx = *s.ctx;
  // Resumed before the clock starts, because the loop begins with a park and needs the order in
  // the cart.
  counters::setAddMeja(ctx, "Lantai 1 No 1");
  for (auto _ : state) {
    counters::simPanDraftMeja(ctx);
    counters::setAddMeja(ctx, "Lantai 1 No 1");
  }
  // Ten lines of quantity 2 make 20. A smaller count means that lines were lost on the way between
  // the states, a larger one that others came in.
  if (ctx.pos.item_count != 2 * kOrderLines) state.SkipWithError("the order did not come back whole");
  // Parks the order again, so the next repetition and the grid's count of eight taken tables start
  // from the same state.
  counters::simPanDraftMeja(ctx);
  state.SetLabel("10 lines");
}
// The commits wait for the disk, so the wall time is the figure to hold against the goal; CPU time
// leaves that wait out.
BENCHMARK(BM_ParkAndResume)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ParkAndResume_RawSqlite(benchmark::State& state) {
  RestoShop& s = resto();
  RawSqlite raw(dbPath(s));
  const std::string kode =
      counters::orderOfMeja(*s.ctx, "Lantai 1 No 1").value_or(counters::OpenOrder{}).kode_transaksi;
  sqlite3_stmt *begin = nullptr, *commit = nullptr, *cart = nullptr, *park = nullptr, *order = nullptr,
               *lines = nullptr, *resume = nullptr, *sums = nullptr, *item = nullptr, *count = nullptr;
  // One read of the running sums and one write of the menu item for each of the order's ten items,
  // 11 to 20. The sums read are not used and zeros are written, as only the time counts. The two
  // total columns of these items therefore hold no real figures afterwards.
  auto recompute = [&] {
    for (int k = 0; k < kOrderLines; ++k) {
      const int64_t id = 1 + kOrderLines + k;
      raw.run(sums, "select jumlah, n_jumlah, total, n_total, tak_bulat from t_resto_transaksi_log_rekap where kolom = ? "
                    "and item = ?",
              {std::string("id_menu"), id});
      raw.run(item, "UPDATE t_resto_menu SET total_keluar = ?, total_harga_keluar = ? where id = ?",
              {int64_t{0}, int64_t{0}, id});
    }
  };
  // The order is parked when this benchmark starts. Its lines are put in the cart here, so that
  // the first timed park has ten rows to move.
  raw.run(resume, "UPDATE t_resto_transaksi_log SET status_transaksi = 'Keranjang' where kode_transaksi = ? and "
                  "status_transaksi = 'Draft'",
          {kode});
  for (auto _ : state) {
    // IMMEDIATE takes the write lock before the first read, so the transaction cannot fail halfway
    // on turning from reader to writer.
    raw.run(begin, "BEGIN IMMEDIATE", {});
    raw.run(cart, "select * from t_resto_transaksi_log where id_jenis_transaksi = ? and status_transaksi = ? order by "
                  "id_t_resto_transaksi_log",
            {int64_t{7}, std::string("Keranjang")});
    raw.run(park, "UPDATE t_resto_transaksi_log SET status_transaksi = ?, kode_transaksi = ? where id_jenis_transaksi = ? "
                  "and status_transaksi = ?",
            {std::string("Draft"), kode, int64_t{7}, std::string("Keranjang")});
    recompute();
    raw.run(commit, "COMMIT", {});
    raw.run(count, "select ifnull(sum(jumlah), 0), ifnull(sum(total), 0) from t_resto_transaksi_log where "
                   "id_jenis_transaksi = ? and status_transaksi = ?",
            {int64_t{7}, std::string("Keranjang")});
    raw.run(begin, "BEGIN IMMEDIATE", {});
    raw.run(order, "select kode_transaksi, nama_transaksi from t_resto_transaksi where status_transaksi = ? and "
                   "substr(nama_transaksi, 1, length(?)) = ? order by id_t_resto_transaksi limit 1",
            {std::string("Keranjang"), std::string("Lantai 1 No 1 "), std::string("Lantai 1 No 1 ")});
    raw.run(lines, "select * from t_resto_transaksi_log where kode_transaksi = ? and status_transaksi = ?",
            {kode, std::string("Draft")});
    raw.run(resume, "UPDATE t_resto_transaksi_log SET status_transaksi = ? where kode_transaksi = ? and "
                    "status_transaksi = ?",
            {std::string("Keranjang"), kode, std::string("Draft")});
    recompute();
    raw.run(commit, "COMMIT", {});
    raw.run(count, "select ifnull(sum(jumlah), 0), ifnull(sum(total), 0) from t_resto_transaksi_log where "
                   "id_jenis_transaksi = ? and status_transaksi = ?",
            {int64_t{7}, std::string("Keranjang")});
  }
  // Cart lines go back to 'Draft' under the order's code, since the shop is shared with the other
  // benchmarks and the next repetition.
  raw.run(park, "UPDATE t_resto_transaksi_log SET status_transaksi = ?, kode_transaksi = ? where id_jenis_transaksi = ? "
                "and status_transaksi = ?",
          {std::string("Draft"), kode, int64_t{7}, std::string("Keranjang")});
  state.SetLabel("10 lines");
}
BENCHMARK(BM_ParkAndResume_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
