// One page of the generic list (a search text and one filter) over a local table of 100,000 products,
// as the list screen asks for it on a keystroke: the holder's whole reload (definition read, query,
// rows kept, listeners told). Beside it, the same statement with the same values through the plain
// SQLite API on its own connection to the same file, and the query plan it runs by.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "common/context.h"
#include "db/db_helper.h"
#include "forms/list_sqlite_provider.h"
#include "layout/layout_records.h"
#include "layout/manajemen.h"
#include "support/shop_tables.h"

namespace {

using namespace lumora;
using Json = nlohmann::ordered_json;

constexpr int kRows = 100'000;
constexpr int kCategories = 40;
const char* const kWords[] = {"Kopi",   "Teh",    "Gula",   "Susu",  "Beras",  "Minyak", "Sabun", "Sampo",
                              "Roti",   "Mie",    "Kecap",  "Saus",  "Garam",  "Tepung", "Sirup", "Biskuit",
                              "Coklat", "Permen", "Keripik", "Air",  "Telur",  "Mentega", "Keju", "Sosis"};
const char* const kSizes[] = {"Sachet", "Botol", "Kaleng", "Dus", "Pak", "Kg", "Liter", "Pcs"};

struct Shop {
  std::filesystem::path dir;
  RecordingUi ui;
  std::unique_ptr<Context> ctx;
  forms::ListSqliteProvider* list = nullptr;

  Shop() {
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-list-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "home" / "Documents");
    ctx = std::make_unique<Context>(ContextOptions{dir / "home" / "Documents", "http://127.0.0.1:1/api/", "", ""}, ui);
    testing::openShop(*ctx, "10002");
    layout::setmanajemen(*ctx, "m_mobile_menu", testing::fixtures().layouts.at("retail"));
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(5);
    db.transaction([&] {
      for (int c = 1; c <= kCategories; ++c)
        db.run("INSERT INTO m_kategori_produk (id, nama_kategori_produk) VALUES (?, ?)",
               {int64_t{c}, "Kategori " + std::to_string(c)});
      for (int id = 1; id <= kRows; ++id) {
        const std::string nama = std::string(kWords[gen() % 24]) + " " + kWords[gen() % 24] + " " + kSizes[gen() % 8] +
                                 " " + std::to_string(id);
        db.run("INSERT INTO t_retail_produk (id, id_toko, kode_produk, nama, harga_modal, harga_jual, stok_awal, "
               "gambar, id_kategori_produk) VALUES (?,?,?,?,?,?,?,?,?)",
               {int64_t{id}, int64_t{12}, "BRG-" + std::to_string(100000 + id), nama, int64_t{8000 + id % 500},
                int64_t{10000 + id % 700}, int64_t{50}, "produk/" + std::to_string(id) + ".jpg",
                int64_t{1 + static_cast<int64_t>(gen() % kCategories)}});
      }
    });
    db.exec("PRAGMA synchronous=FULL");
    list = &ctx->listSqliteProvider();
    auto menu = db::selectSqlite(db, "m_mobile_menu", "*", "where nama = 'Produk'");
    auto def = db::selectSqlite(db, "m_mobile_sqlite", "*", "where nama = 't_retail_produk'");
    list->menu = menu.at(0);
    list->tampil = layout::decodeBase64Json(layout::textOf(def.at(0)["isi_menu_tampil"]));
    list->ongetData(*ctx, layout::textOf(menu[0]["id_mobile_sqlite"]));
    // The category filter, as a choice in its drop-down makes it.
    for (size_t k = 0; k < list->filterControls.size(); ++k)
      if (list->filterControls[k].field == "id_kategori_produk") list->chooseFilter(*ctx, k, {"Kategori 7", "7"});
  }
  ~Shop() {
    ctx.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Shop& shop() {
  static Shop s;
  return s;
}

// Argument 1: a search that fills the page ("kopi"); 0: one that matches nothing ("zzz"), so every
// row of the filter is looked at.
void BM_GenericListPage(benchmark::State& state) {
  Shop& s = shop();
  s.list->editetxt = state.range(0) ? "kopi" : "zzz";
  size_t rows = 0;
  for (auto _ : state) {
    s.list->onSearchTextChanged(*s.ctx);
    rows = s.list->rows.size();
  }
  if (rows != (state.range(0) ? forms::ListSqliteProvider::kPageSize : 0u)) state.SkipWithError("unexpected page");
  state.counters["rows"] = static_cast<double>(rows);
}

// The same statement and values through the plain SQLite API.
void BM_GenericListPageRawSqlite(benchmark::State& state) {
  Shop& s = shop();
  s.list->editetxt = state.range(0) ? "kopi" : "zzz";
  auto q = s.list->listQuery(*s.ctx);
  const std::string sql = "select " + q.columns + " from " + q.table + " " + q.condition + " " + q.tail;
  sqlite3* db = nullptr;
  sqlite3_open_v2(s.ctx->db().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr);
  std::string plan;
  while (sqlite3_step(st) == SQLITE_ROW) plan += std::string(plan.empty() ? "" : "; ") + reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
  sqlite3_finalize(st);
  static bool shown = false;
  if (!shown && state.range(0) && (shown = true))
    std::fprintf(stderr, "query: %s\nplan: %s\n", sql.c_str(), plan.c_str());
  size_t rows = 0;
  for (auto _ : state) {
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (size_t i = 0; i < q.values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      if (auto* n = std::get_if<int64_t>(&q.values[i])) sqlite3_bind_int64(st, at, *n);
      else if (auto* t = std::get_if<std::string>(&q.values[i])) sqlite3_bind_text(st, at, t->c_str(), -1, SQLITE_TRANSIENT);
    }
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++rows;
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  state.SetLabel(plan);
  state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_GenericListPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_GenericListPageRawSqlite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
