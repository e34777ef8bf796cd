// One page (18 rows) of the transaction list with a search text, over a ledger of 1,000,000 sale
// lines written over three years (about 900 a day), read through TransaksiProvider: the list's
// metadata condition parsed and bound, the status, the search over the three shown columns, newest
// first. Beside it the same statement through the raw SQLite C API on its own connection to the same
// file, in the same run. The goal is a median under 10 ms.
//
// Searches: none; a product name fragment ("Barang 77", about 2 % of the lines, found soon in date
// order); and the code of one sale (4 lines among 1,000,000), which the plain statement finds only
// by reading every line of the status, and the list finds through its search index.
//
// Raw baselines: the plain statement ("BM_RawSqlitePage"), and for the sale code the statements the
// list runs for a rare text ("BM_RawSqliteIndexedPage": the plain statement given up after the same
// number of steps, then the page narrowed through the index).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>

#include "common/context.h"
#include "sales/transaksi_provider.h"
#include "support/shop_tables.h"

namespace {

using namespace lumora;
using Json = nlohmann::ordered_json;

constexpr int kLines = 1'000'000;
constexpr int kProducts = 50'000;

// Four lines a sale; the code carries the day and the sale's number.
std::string kodeOf(int line) {
  return "PJ-12" + std::to_string(2201010000000 + (line / 913) * int64_t{100000} + line / 4) + "7";
}

// No search, a product name fragment, and the code of the sale of the middle line.
const std::string kSearches[] = {"", "Barang 77", kodeOf(kLines / 2)};

std::string dateOf(int day) {
  // Day 0 is 2022-01-01; months of 28 days keep the text simple and the order right.
  const int year = 2022 + day / 336, month = 1 + day % 336 / 28, dom = 1 + day % 28;
  char buf[11];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, dom);
  return buf;
}

struct Ledger {
  std::filesystem::path dir;
  RecordingUi ui;
  std::unique_ptr<Context> ctx;
  sqlite3* raw = nullptr;

  Ledger() {
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "home" / "Documents");
    ctx = std::make_unique<Context>(ContextOptions{dir / "home" / "Documents", "http://127.0.0.1:1/api/", "", ""}, ui);
    testing::openShop(*ctx, "10001");
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(23);
    const char* statuses[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Tersimpan", "Kredit", "Lunas", "Return"};
    db.transaction([&] {
      for (int i = 0; i < kLines; ++i) {
        const int day = i / 913;
        const int64_t produk = 1 + static_cast<int64_t>(gen() % kProducts);
        const int64_t jumlah = 1 + static_cast<int64_t>(gen() % 5);
        const std::string kode = kodeOf(i);
        db.run("INSERT INTO t_minimarket_transaksi_log (id, id_toko, id_transaksi, kode_transaksi, id_produk, "
               "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
               "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
               {int64_t{i + 1}, int64_t{12}, int64_t{1223000000000070} + i, kode, produk,
                "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk), int64_t{7}, jumlah,
                int64_t{10000}, jumlah * 10000, std::string("MASUK"), std::string("TUNAI"), dateOf(day),
                std::string(statuses[gen() % 7])});
      }
    });
    db.exec("PRAGMA synchronous=FULL");
    db.exec("ANALYZE");
    auto& list = ctx->transaksiProvider();
    list.open(*ctx, {{"label", "Transaksi Lainnya"},
                     {"menu", {"Tersimpan", "Kredit"}},
                     {"where", "id_jenis_transaksi=7"},
                     {"add", "add_transaksi_lainnya"},
                     {"fild_judul", "kode_transaksi"},
                     {"fild_isi", "nama_transaksi"},
                     {"fild_kanan", "total"},
                     {"fild_icon", ""}});
    if (sqlite3_open_v2(db.path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("raw connection not opened");
  }
  ~Ledger() {
    sqlite3_close_v2(raw);
    ctx.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Ledger& ledger() {
  static Ledger l;
  return l;
}

void BM_TransaksiListPage(benchmark::State& state) {
  Ledger& l = ledger();
  auto& list = l.ctx->transaksiProvider();
  list.editetxt = kSearches[state.range(0)];
  for (auto _ : state) {
    list.onSearchTextChanged(*l.ctx);
    benchmark::DoNotOptimize(list.rows.size());
  }
  state.counters["rows"] = static_cast<double>(list.rows.size());
  state.SetLabel(list.editetxt.empty() ? "no search" : "search '" + list.editetxt + "'");
}

// The statement the list runs, written out, on the raw C API.
// Steps through one list page, reading its six shown columns; the rows read.
int readPage(sqlite3_stmt* st) {
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < 6; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    ++rows;
  }
  return rows;
}

// The plain statement of a search; its values are bound by bindPlain.
std::string plainSql(bool search) {
  std::string sql =
      "select id, id_t_minimarket_transaksi_log, kode_transaksi judul, nama_transaksi isi, total kanan, '' icon "
      "from t_minimarket_transaksi_log where (id_jenis_transaksi = ?) and (status_transaksi = ?)";
  if (search) sql += " and (kode_transaksi like ? or nama_transaksi like ? or total like ?)";
  return sql + " order by tgl desc, id_t_minimarket_transaksi_log desc LIMIT ?, ?";
}

void bindPlain(sqlite3_stmt* st, const std::string& search) {
  sqlite3_reset(st);
  int at = 1;
  sqlite3_bind_int64(st, at++, 7);
  sqlite3_bind_text(st, at++, "Tersimpan", -1, SQLITE_STATIC);
  const std::string like = "%" + search + "%";
  if (!search.empty())
    for (int k = 0; k < 3; ++k) sqlite3_bind_text(st, at++, like.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, at++, 0);
  sqlite3_bind_int64(st, at++, 18);
}

void BM_RawSqlitePage(benchmark::State& state) {
  Ledger& l = ledger();
  const std::string search = kSearches[state.range(0)];
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(l.raw, plainSql(!search.empty()).c_str(), -1, &st, nullptr);
  int rows = 0;
  for (auto _ : state) {
    bindPlain(st, search);
    rows = readPage(st);
  }
  sqlite3_finalize(st);
  state.counters["rows"] = rows;
  state.SetLabel(search.empty() ? "no search" : "search '" + search + "'");
}

void BM_RawSqliteIndexedPage(benchmark::State& state) {
  Ledger& l = ledger();
  const std::string search = kSearches[2];
  std::string terms;
  for (size_t at = 0;; at += 3) {
    const size_t start = std::min(at, search.size() - 3);
    terms += (terms.empty() ? "\"" : " AND \"") + search.substr(start, 3) + "\"";
    if (start == search.size() - 3) break;
  }
  const std::string fts = "t_minimarket_transaksi_log_cari";
  const std::string sql =
      "select id, id_t_minimarket_transaksi_log, kode_transaksi judul, nama_transaksi isi, total kanan, '' icon "
      "from (select rowid cari_id from " + fts + " where " + fts + " match ?) cari cross join t_minimarket_transaksi_log "
      "where (id_jenis_transaksi = ?) and (status_transaksi = ?) and (kode_transaksi like ? or nama_transaksi like ? "
      "or total like ?) and (id_t_minimarket_transaksi_log = cari_id) order by tgl desc, id_t_minimarket_transaksi_log "
      "desc LIMIT ?, ?";
  sqlite3_stmt* plain = nullptr;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(l.raw, plainSql(true).c_str(), -1, &plain, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(l.raw, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    state.SkipWithError(sqlite3_errmsg(l.raw));
  int rows = 0;
  const std::string like = "%" + search + "%";
  for (auto _ : state) {
    // The list's budget: 300 calls of the progress handler, one every 1,000 steps.
    int calls = 0;
    sqlite3_progress_handler(l.raw, 1000, [](void* n) { return ++*static_cast<int*>(n) > 300 ? 1 : 0; }, &calls);
    bindPlain(plain, search);
    benchmark::DoNotOptimize(readPage(plain));
    sqlite3_reset(plain);
    sqlite3_progress_handler(l.raw, 0, nullptr, nullptr);
    sqlite3_reset(st);
    int at = 1;
    sqlite3_bind_text(st, at++, terms.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, at++, 7);
    sqlite3_bind_text(st, at++, "Tersimpan", -1, SQLITE_STATIC);
    for (int k = 0; k < 3; ++k) sqlite3_bind_text(st, at++, like.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(st, at++, 0);
    sqlite3_bind_int64(st, at++, 18);
    rows = readPage(st);
  }
  sqlite3_finalize(plain);
  sqlite3_finalize(st);
  state.counters["rows"] = rows;
  state.SetLabel("search '" + search + "' through the index");
}

BENCHMARK(BM_TransaksiListPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawSqlitePage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawSqliteIndexedPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
