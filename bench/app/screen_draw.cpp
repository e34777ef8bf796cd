// Drawing a stored screen description of 200 nodes (a long form: labels, text fields, drop-downs over
// a shop's categories and its 5,000 members, check boxes, dates, ratings, HTML) in a 1366x768 X window:
// the widgets built, laid out and painted to the window's next frame, for the first frame and for the
// whole form. Beside it, from the same run, the raw SQLite cost of the form's drop-down queries and a
// plain Qt Widgets page of 200 labels put in the same window the same way. A screen must open within a
// frame. Times are wall time (the machine's load shows in them).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <random>

#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/forms/parse_widget.h"
#include "app/startup/my_app.h"
#include "common/base64.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "screen_bench.h"
#include "support/shop_tables.h"

namespace {

using namespace lumora;
using Json = nlohmann::ordered_json;

constexpr int kMembers = 5000;     // a shop's members after some years
constexpr int kCategories = 60;
constexpr int kGroups = 10;        // 20 nodes a group

// One group of a long form: 20 nodes, slots numbered from the group.
Json group(int g) {
  auto n = [&](int i) { return std::to_string(g * 3 + i); };
  Json html = base64encode("<p><b>Catatan " + std::to_string(g) + "</b> isi data dengan benar.</p>");
  return Json::array({
      {{"class", "LabelLeft"}, {"judul", "Bagian " + std::to_string(g + 1)}},
      {{"class", "EditText"}, {"no", n(1)}, {"judul", "* Nama"}, {"value", ""}, {"type", "varchar"}},
      {{"class", "EditText"}, {"no", n(2)}, {"judul", "Jumlah"}, {"value", "1500"}, {"type", "number"}},
      {{"class", "EditText"}, {"no", n(3)}, {"judul", "Keterangan"}, {"value", ""}, {"type", "textarea"}},
      {{"class", "Enum"}, {"no", n(1)}, {"judul", "Status"}, {"value", ""}, {"data", "* Pilih Status_!_1=>Aktif_!_0=>Tidak"}},
      {{"class", "Spinner"}, {"no", n(2)}, {"judul", "Kategori"}, {"value", ""}, {"wajib", "1"}, {"tabel", "m_kategori_produk"},
       {"fild_label", "nama_kategori_produk"}, {"where", "kode_jenis_usaha in (10001, 10002)"}, {"tipe", "search"}},
      g == 0 ? Json{{"class", "Spinner"}, {"no", n(3)}, {"judul", "Member"}, {"value", ""}, {"wajib", "0"},
                    {"tabel", "t_retail_member"}, {"fild_label", "nama_member"},
                    {"where", "diskon > 0 or nama_member like 'A%'"}, {"tipe", "search"}}
             : Json{{"class", "Spinner"}, {"no", n(3)}, {"judul", "Sub Kategori"}, {"value", ""}, {"wajib", "0"},
                    {"tabel", "m_kategori_produk"}, {"fild_label", "nama_kategori_produk"},
                    {"where", "nama_kategori_produk like 'Kategori 1%'"}, {"tipe", "search"}},
      {{"class", "CheckBox"}, {"no", n(1)}, {"judul", "Hari"}, {"value", ""}, {"data", "Senin_!_Selasa_!_Rabu_!_Kamis"}},
      {{"class", "Date"}, {"no", n(1)}, {"judul", "Tanggal"}, {"value", ""}},
      {{"class", "Row"}, {"child", Json::array({{{"class", "RatingStar"}, {"jumlah", 3.5}},
                                                {{"class", "RatingStarInput"}, {"jumlah", 4}}})}},
      {{"class", "Html"}, {"value", html}, {"color", ""}},
      {{"class", "Margin"}, {"jum_margin", 10}},
      {{"class", "Column"}, {"child", Json::array({{{"class", "LabelColor"}, {"judul", "Lokasi"}},
                                                   {{"class", "LabelCenter"}, {"judul", "Posisi Toko"}}})}},
      {{"class", "LatLng"}, {"no", n(4)}, {"judul", "Lokasi"}, {"value", "0.0,0.0"}},
      {{"class", "ScanBarcode"}, {"no", n(5)}, {"judul", "Kode"}, {"value", ""}},
      {{"class", "Button"}, {"status", "proses"}, {"judul", "Simpan"}, {"action", "simpan_t_retail_member"}, {"isi", ""}},
  });
}

// 10 groups of 20 nodes (the Row and Column count with their two children each), in one list.
Json description() {
  Json children = Json::array();
  for (int g = 0; g < kGroups; ++g)
    for (auto& node : group(g)) children.push_back(node);
  return Json::array({{{"class", "ListView"}, {"child", children}}});
}

int countNodes(const Json& nodes) {
  int n = 0;
  for (const auto& node : nodes) {
    ++n;
    if (node.contains("child") && node["child"].is_array()) n += countNodes(node["child"]);
  }
  return n;
}

struct Screen : bench::BenchWindow {
  QWidget* page = new QWidget;
  QVBoxLayout* col = new QVBoxLayout(page);
  Json nodes = description();
  std::unique_ptr<bench::FrameWatch> watch;

  Screen() : BenchWindow("screen") {
    testing::createShopTables(*ctx, "retail");
    ctx->db().transaction([&] {
      for (int i = 0; i < kCategories; ++i)
        testing::insertRow(ctx->db(), "m_kategori_produk",
                           {{"nama_kategori_produk", "Kategori " + std::to_string(i)}, {"kode_jenis_usaha", 10001 + i % 8}});
      for (int i = 0; i < kMembers; ++i)
        testing::insertRow(ctx->db(), "t_retail_member",
                           {{"kode_member", "M-" + std::to_string(i)}, {"nama_member", std::string(1, char('A' + i % 26)) + "nggota " + std::to_string(i)},
                            {"diskon", i % 7}});
    });
    col->setContentsMargins(0, 0, 0, 0);
    show(page);
    watch = std::make_unique<bench::FrameWatch>(root.get());
  }
  ~Screen() { watch.reset(); }
};

std::unique_ptr<Screen> theScreen;

Screen& screen() {
  if (!theScreen) theScreen = std::make_unique<Screen>();
  return *theScreen;
}

// The window's frame that shows what was done since frames painted, the event loop turning as the
// program's own.
void present(Screen& s, int frames, benchmark::State& state) {
  if (!bench::untilPainted(*s.watch, frames)) state.SkipWithError("no frame was painted");
}

// First frame: what fills the window is built, laid out and painted (the rest follows in later turns
// of the event loop). Whole: every node built before the frame.
void drawDescription200(benchmark::State& state, bool whole) {
  Screen& s = screen();
  for (auto _ : state) {
    const int frames = s.watch->frames();
    s.ctx->formSlots.setResetdata();
    QWidget* w = app::drawDescription(*s.ctx, s.nodes, s.page);
    s.col->addWidget(w);
    if (whole) app::finishDrawing(w);
    present(s, frames, state);
    state.PauseTiming();
    if (w->objectName() != "ListView") state.SkipWithError("the description did not draw");
    delete w;
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["nodes"] = countNodes(s.nodes);
}
void BM_DrawDescription200_FirstFrame(benchmark::State& state) { drawDescription200(state, false); }
void BM_DrawDescription200_Whole(benchmark::State& state) { drawDescription200(state, true); }
BENCHMARK(BM_DrawDescription200_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawDescription200_Whole)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

// The 20 drop-down queries of the whole description straight through SQLite: prepare, bind, step.
void BM_RawSpinnerQueries(benchmark::State& state) {
  Screen& s = screen();
  sqlite3* db = nullptr;
  sqlite3_open_v2(s.ctx->db().path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  auto run = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& bind) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    bind(st);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
      ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(rows);
  };
  for (auto _ : state) {
    for (int g = 0; g < kGroups; ++g) {
      run("select distinct nama_kategori_produk as label from m_kategori_produk where kode_jenis_usaha IN (?, ?)",
          [](sqlite3_stmt* st) {
            sqlite3_bind_int64(st, 1, 10001);
            sqlite3_bind_int64(st, 2, 10002);
          });
      if (g == 0)
        run("select distinct nama_member as label from t_retail_member where diskon > ? OR nama_member LIKE ?",
            [](sqlite3_stmt* st) {
              sqlite3_bind_int64(st, 1, 0);
              sqlite3_bind_text(st, 2, "A%", -1, SQLITE_STATIC);
            });
      else
        run("select distinct nama_kategori_produk as label from m_kategori_produk where nama_kategori_produk LIKE ?",
            [](sqlite3_stmt* st) { sqlite3_bind_text(st, 1, "Kategori 1%", -1, SQLITE_STATIC); });
    }
  }
  sqlite3_close(db);
}
BENCHMARK(BM_RawSpinnerQueries)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

// 200 plain labels in a column, laid out and painted: what Qt itself costs for as many elements.
void BM_Plain200Labels(benchmark::State& state) {
  Screen& s = screen();
  for (auto _ : state) {
    const int frames = s.watch->frames();
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    for (int i = 0; i < 200; ++i) col->addWidget(new QLabel("Label " + QString::number(i)));
    s.col->addWidget(w);
    present(s, frames, state);
    state.PauseTiming();
    delete w;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Plain200Labels)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnX(argc, argv, [] { theScreen.reset(); });
}
