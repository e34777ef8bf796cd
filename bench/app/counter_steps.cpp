// The counter screen's everyday steps as the cashier feels them, on the main thread, in the shop of
// 50,000 products and 1,000,000 sale lines: a tap on a catalogue tile and a keyboard-wedge scan with
// 1, 50 and 200 lines in the cart (goal: a median under 3 ms, flat over the cart's size), each
// beside the core's add-to-cart alone on the same cart; and one search keystroke over 500,000
// products to the drawn page (goal: under 16 ms), beside the catalogue query alone. A step is timed
// from the input to the frame painted (layout and the window's changed region); the tiles out of view
// that a search draws after that frame are timed apart. Times are the main thread's CPU time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QLineEdit>

#include "../large_shop.h"
#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/image_service.h"
#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/startup/my_app.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"

namespace {

using namespace bench;

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Layout, then the paint of what changed, as the next frame would.
void frame() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// Everything else the event loop holds (deferred deletes and draws), untimed.
void settle() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The cashier screen of a shop in a 1366x768 window, with its cart holding a given number of lines.
struct Counter {
  Context& ctx;
  app::QtUi ui;
  std::unique_ptr<app::MyApp> root;
  app::SetPOSProvider* screen = nullptr;

  explicit Counter(Context& c) : ctx(c) {
    ctx.setUi(ui);
    ctx.pos.category = "Semua";
    root = std::make_unique<app::MyApp>(ctx, ui);
    root->resize(1366, 768);
    setSize(ctx.setting_size, 0, 1366, 768);
    screen = new app::SetPOSProvider(ctx, {});
    root->navigator()->push(screen);
    root->show();
    settle();
  }
  ~Counter() { root.reset(); }

  app::POSGrid* grid() const { return screen->findChild<app::POSGrid*>(); }
  app::DataListKeranjang* list() const { return screen->findChild<app::DataListKeranjang*>(); }

  // The cart emptied, then lines of products 1..lines put in it (one unit each).
  void cartOf(int lines) {
    auto& db = ctx.db();
    db.run("DELETE FROM t_minimarket_transaksi_log where status_transaksi = 'Keranjang'");
    db.transaction([&] {
      for (int64_t p = 1; p <= lines; ++p)
        db.run("INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
               "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
               "status_transaksi) VALUES (12, ?, '', ?, ?, 7, 1, 10000, 10000, 'MASUK', '', '2024-03-07', "
               "'Keranjang')",
               {int64_t{1'700'000'000'000'000} + p, p, "BRG" + std::to_string(p) + " / Barang " + std::to_string(p)});
    });
    screen->cart().setDataKeranjang(ctx);
    settle();
  }
};

std::unique_ptr<Counter> theCounter;

Counter& counter() {
  if (!theCounter) theCounter = std::make_unique<Counter>(*shop().ctx);
  return *theCounter;
}

// A tap raises the quantity of a product already in the cart: the cart keeps its number of lines.
void BM_TapTile(benchmark::State& state) {
  Counter& c = counter();
  const int lines = static_cast<int>(state.range(0));
  c.cartOf(lines);
  app::POSGrid* grid = c.grid();
  int i = 0;
  for (auto _ : state) {
    app::ProdukTile* tile = grid->tile(i++ % std::min(lines, grid->tileCount()));
    const double start = threadSeconds();
    emit tile->tapped();
    frame();
    state.SetIterationTime(threadSeconds() - start);
    settle();
  }
  if (static_cast<int>(c.screen->cart().listKeranjang.size()) != lines) state.SkipWithError("the cart changed size");
  state.counters["cart_lines"] = lines;
  state.counters["rows_made"] = c.list()->rowsMade();
}
BENCHMARK(BM_TapTile)->Arg(1)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WedgeScan(benchmark::State& state) {
  Counter& c = counter();
  const int lines = static_cast<int>(state.range(0));
  c.cartOf(lines);
  app::DataListKeranjang* list = c.list();
  int i = 0;
  for (auto _ : state) {
    const QString code = "BRG" + QString::number(1 + i++ % lines);
    const double start = threadSeconds();
    list->onScanned(code);
    frame();
    state.SetIterationTime(threadSeconds() - start);
    settle();
  }
  if (static_cast<int>(c.screen->cart().listKeranjang.size()) != lines) state.SkipWithError("the cart changed size");
  state.counters["cart_lines"] = lines;
}
BENCHMARK(BM_WedgeScan)->Arg(1)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The core's add-to-cart alone on the same cart, through a cart holder no screen listens to.
void BM_CoreAddToCart(benchmark::State& state) {
  Counter& c = counter();
  const int lines = static_cast<int>(state.range(0));
  c.cartOf(lines);
  sales::ProvideController pc;
  pc.setDataKeranjang(c.ctx);
  int i = 0;
  for (auto _ : state) {
    const double start = threadSeconds();
    pc.addProdukProvider(c.ctx, std::to_string(1 + i++ % std::min(lines, 72)), "Barang");
    state.SetIterationTime(threadSeconds() - start);
  }
  state.counters["cart_lines"] = lines;
}
BENCHMARK(BM_CoreAddToCart)->Arg(1)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- search over 500,000 products -----------------------------------------------------------------

constexpr int kManyProducts = 500'000;

struct BigCatalogue : LocalShop {
  BigCatalogue() : LocalShop("search", "10001") {
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    bulkLoad(*ctx, [&] {
      db.transaction([&] {
        for (int id = 1; id <= kManyProducts; ++id)
          db.run("INSERT INTO t_minimarket_produk (id, kode_produk, nama, harga_modal, harga_jual, stok_awal, "
                 "total_masuk, total_keluar, total_expired, gambar, id_kategori_produk) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                 {int64_t{id}, "BRG" + std::to_string(id), "Barang Ukuran " + std::to_string(id), int64_t{8000},
                  int64_t{10000}, int64_t{100}, int64_t{0}, int64_t{0}, int64_t{0},
                  "produk/" + std::to_string(id) + ".jpg", int64_t{1 + id % 12}});
      });
    });
    db.exec("PRAGMA synchronous=FULL");
  }
};

// "Ukuran 4999" typed a key at a time, then taken back: every key one search.
const std::vector<QString>& keys() {
  static const std::vector<QString> texts = [] {
    const QString word = "Ukuran 4999";
    std::vector<QString> out;
    for (int n = 1; n <= word.size(); ++n) out.push_back(word.left(n));
    for (int n = word.size() - 1; n >= 1; --n) out.push_back(word.left(n));
    return out;
  }();
  return texts;
}

std::unique_ptr<BigCatalogue> theCatalogue;
std::unique_ptr<Counter> theSearchCounter;

void BM_SearchKeystroke_500k(benchmark::State& state) {
  if (!theCatalogue) theCatalogue = std::make_unique<BigCatalogue>();
  if (!theSearchCounter) {
    theCounter.reset();  // one screen at a time
    theSearchCounter = std::make_unique<Counter>(*theCatalogue->ctx);
  }
  Counter& c = *theSearchCounter;
  QLineEdit* field = c.screen->tampilanKanan()->searchField();
  size_t i = 0;
  double later = 0;
  for (auto _ : state) {
    const QString& text = keys()[i++ % keys().size()];
    const double start = threadSeconds();
    field->setText(text);
    frame();
    state.SetIterationTime(threadSeconds() - start);
    const double after = threadSeconds();
    settle();  // the tiles out of view
    later += threadSeconds() - after;
  }
  state.counters["tiles"] = c.grid()->tileCount();
  state.counters["out_of_view_ms"] = benchmark::Counter(later * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SearchKeystroke_500k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(44)->Repetitions(5)->ReportAggregatesOnly(true);

// The catalogue's query for the same keys alone, through a cart holder no screen listens to.
void BM_SearchQuery_500k(benchmark::State& state) {
  if (!theCatalogue) theCatalogue = std::make_unique<BigCatalogue>();
  Context& ctx = *theCatalogue->ctx;
  sales::ProvideController pc;
  size_t i = 0;
  for (auto _ : state) {
    const std::string text = keys()[i++ % keys().size()].toStdString();
    const double start = threadSeconds();
    pc.onSearchTextChanged(ctx, text);
    state.SetIterationTime(threadSeconds() - start);
  }
}
BENCHMARK(BM_SearchQuery_500k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(44)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  theCounter.reset();
  theSearchCounter.reset();
  return 0;
}
