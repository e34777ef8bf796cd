// The closing summary and the closing report of one cashier shift, in a shop whose ledger holds
// 1,000,000 sale lines over three years (three shifts a day). A shift's figures must cost what its
// own sales cost, not what the history costs; the report reads the shift's lines once, through the
// same index as the summary (id_checkin), and must stay within 1.5x of its raw work. Beside it the
// same statements run straight on SQLite, from the same run, so the ratio holds on a busy machine.
//
// The report also prints: some 600 printer rows of names, quantities and rupiah amounts, work no
// statement does. So the report has two raw figures: raw_sqlite_ms, its statements alone, and
// raw_printed_ms, the same statements and the same printer rows made from the values they read with
// the same printer code (raw_bytes beside bytes shows the rows match in size); the goal is measured
// against raw_printed_ms, the same work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>

#include "common/context.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "large_shop.h"
#include "printing/escpos.h"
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

// The summary's statements, then the report's: the shift row, its sales counted in one read, one pass
// over its lines (the columns the report reads, after the table's column list), and the names of the
// items sold (looked up by the ids the pass found).
// The statements straight through the SQLite C API on a connection of its own, prepared once and kept,
// as the app keeps its own.
struct RawReport {
  bench::RawSqlite raw;
  sqlite3* db = nullptr;
  std::vector<std::string> statements;
  std::vector<sqlite3_stmt*> st;
  sqlite3_stmt *columns = nullptr, *shift = nullptr, *counts = nullptr, *pass = nullptr;
  std::vector<sqlite3_stmt*> names;

  explicit RawReport(const std::filesystem::path& file) : raw(file.string()) {
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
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
    };
    st.assign(statements.size(), nullptr);
  }
  ~RawReport() {
    for (auto* s : {columns, shift, counts, pass}) sqlite3_finalize(s);
    for (auto* s : names) sqlite3_finalize(s);
    sqlite3_close(db);
  }

  // The summary's statements once; milliseconds.
  double summaryMs(int64_t id) {
    auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < statements.size(); ++i) raw.run(st[i], statements[i], {id});
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  static void prepare(sqlite3* db, sqlite3_stmt*& s, const std::string& sql) {
    if (!s) sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  static void readAll(sqlite3_stmt* s) {
    while (sqlite3_step(s) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(s); ++c)
        if (sqlite3_column_type(s, c) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
  }

  // A line the report prints: its values as read.
  struct Line {
    std::string nama;
    int64_t produk = 0;
    double jumlah = 0, harga = 0, total = 0;
  };
  size_t printedBytes = 0;

  // The report's statements once, and with print the same printer rows made from their values: the
  // items sold (name and quantity) and every line a return did not take back (its name, quantity
  // times price and total); milliseconds.
  double reportMs(int64_t id, bool print) {
    auto start = std::chrono::steady_clock::now();
    prepare(db, columns, "select name from pragma_table_info('t_retail_transaksi_log')");
    readAll(columns);
    prepare(db, shift, statements[0]);
    sqlite3_bind_int64(shift, 1, id);
    readAll(shift);
    prepare(db, counts,
            "select ifnull(sum(id is not null and status_transaksi = 'Tersimpan'), 0) selesai, "
            "ifnull(sum(id is not null and status_transaksi = 'Draft'), 0) draft, "
            "ifnull(sum(id is not null and status_transaksi = 'Kredit'), 0) kredit, "
            "ifnull(sum(id is not null and status_transaksi in ('Return', 'Return Kredit')), 0) retur from "
            "t_retail_transaksi where id_checkin = ? and id_jenis_transaksi = 7");
    sqlite3_bind_int64(counts, 1, id);
    readAll(counts);
    prepare(db, pass,
            "select id_transaksi, id_produk, id_menu, id_jasa, id_teknisi, id_pengiriman, nama_transaksi, jumlah, "
            "harga, total, status_transaksi, jenis_pembayaran from t_retail_transaksi_log where id_checkin = ? and "
            "id_jenis_transaksi = 7 order by id_transaksi, id_t_retail_transaksi_log");
    sqlite3_bind_int64(pass, 1, id);
    const printing::Generator g(printing::PaperSize::mm58);
    printing::Bytes out;
    std::vector<int64_t> ids;
    std::vector<Line> lines;
    const int produk = 1, nama = 6, jumlah = 7, harga = 8, total = 9, status = 10;
    while (sqlite3_step(pass) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(pass); ++c)
        if (sqlite3_column_type(pass, c) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(pass, c));
      if (sqlite3_column_type(pass, produk) == SQLITE_INTEGER) ids.push_back(sqlite3_column_int64(pass, produk));
      if (!print || sqlite3_column_type(pass, status) == SQLITE_NULL) continue;
      const std::string_view state(reinterpret_cast<const char*>(sqlite3_column_text(pass, status)));
      if (state == "Return" || state == "Return Kredit") continue;
      lines.push_back({reinterpret_cast<const char*>(sqlite3_column_text(pass, nama)),
                       sqlite3_column_int64(pass, produk), sqlite3_column_double(pass, jumlah),
                       sqlite3_column_double(pass, harga), sqlite3_column_double(pass, total)});
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The products' names by the ids found; the menu and service tables get none here.
    names.resize(3, nullptr);
    const char* tables[] = {"t_retail_produk", "t_retail_menu", "t_retail_service"};
    for (size_t t = 0; t < 3; ++t) {
      const size_t n = t == 0 ? ids.size() : 0;
      std::string list;
      for (size_t i = 0; i < n; ++i) list += i ? ",?" : "?";
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db,
                         ("select id, nama from " + std::string(tables[t]) + " where id in (" +
                          (n ? list : std::string("null")) + ") order by id, id_" + tables[t])
                             .c_str(),
                         -1, &s, nullptr);
      for (size_t i = 0; i < n; ++i) sqlite3_bind_int64(s, static_cast<int>(i + 1), ids[i]);
      if (s && print) {
        std::map<int64_t, double> sold;
        for (const Line& l : lines)
          if (l.total >= 0) sold[l.produk] += l.jumlah;
        while (sqlite3_step(s) == SQLITE_ROW)
          out += g.row({{reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), 8},
                        {currencyFormatter(sold[sqlite3_column_int64(s, 0)]), 4, printing::Align::right}});
      } else if (s) {
        readAll(s);
      }
      sqlite3_finalize(s);
    }
    for (const Line& l : lines) {
      const size_t at = l.nama.find("/ ");
      out += g.row({{at == std::string::npos ? l.nama : l.nama.substr(at + 2), 9}, {"", 3}});
      out += g.row({{currencyFormatter(l.jumlah) + " x " + rupiah(l.harga), 6},
                    {rupiah(l.total), 6, printing::Align::right}});
    }
    printedBytes = out.size();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

enum class Raw { summary, report, printedReport };

RawReport& rawReport(Ledger& l) {
  static RawReport raw(l.ctx->db().path());
  return raw;
}

// The median of five raw runs of the summary or the report, after one that warms the connection.
double rawMedianMs(Ledger& l, Raw what) {
  RawReport& raw = rawReport(l);
  auto once = [&] {
    return what == Raw::summary ? raw.summaryMs(l.lastShift) : raw.reportMs(l.lastShift, what == Raw::printedReport);
  };
  once();
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) ms.push_back(once());
  std::sort(ms.begin(), ms.end());
  return ms[2];
}

void BM_ShiftSummary(benchmark::State& state) {
  Ledger& l = ledger();
  for (auto _ : state) benchmark::DoNotOptimize(shift::readShiftFigures(*l.ctx, std::to_string(l.lastShift)));
  state.counters["raw_sqlite_ms"] = rawMedianMs(l, Raw::summary);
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
  state.counters["raw_sqlite_ms"] = rawMedianMs(l, Raw::report);
  state.counters["raw_printed_ms"] = rawMedianMs(l, Raw::printedReport);
  state.counters["raw_bytes"] = static_cast<double>(rawReport(l).printedBytes);
}
BENCHMARK(BM_ShiftReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
