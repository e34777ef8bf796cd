// The counter screen's everyday steps as the cashier feels them, in a real X window, in the shop of
// 50,000 products and 1,000,000 sale lines, each beside a plain Qt Widgets window doing the same event
// in the same run:
// - a tap on a catalogue tile with 1, 50 and 200 lines in the cart, beside a click on a plain button
//   that changes a label (goal: within 2x of it, flat over the cart's size); the core's add-to-cart
//   alone on the same cart beside it;
// - a keyboard-wedge scan (the code's keys and Enter) with 1, 50 and 200 lines, beside the same keys
//   typed into a plain line edit whose Enter puts the text on a label (goal: within 2x, flat);
// - one search keystroke over 500,000 products that changes what the catalogue shows, beside the same
//   key typed into a plain line edit (goal: under 16 ms); the catalogue query alone beside it. The
//   products have photos on a loopback image host: the pictures a key brings are fetched, decoded and
//   faded in after its frame, and that work ("after_frame_ms": until the loop is idle again) is
//   counted apart;
// - opening the cashier screen over a cart of 1 and 200 kept lines, beside a plain window opening a
//   list of 200 texts (goal: within one frame, 16.7 ms, per visible cart line: "rows_in_view").
// A step is timed from the input to the frame painted (see screen_bench.h); times are the main thread's
// CPU time. What the event loop does after that frame (the tiles out of view a search fills, deferred
// deletes) is counted apart in "after_frame_ms".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "../large_shop.h"
#include "app/cashier/cart_rows.h"
#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/startup/my_app.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"
#include "screen_bench.h"

namespace {

using namespace bench;

// The cashier screen of a shop in a 1366x768 window, with its cart holding a given number of lines.
struct Counter {
  Context& ctx;
  app::QtUi ui;
  std::unique_ptr<app::MyApp> root;
  app::SetPOSProvider* screen = nullptr;
  std::unique_ptr<FrameWatch> watch;

  explicit Counter(Context& c) : ctx(c) {
    ctx.setUi(ui);
    ctx.pos.category = "Semua";
    root = std::make_unique<app::MyApp>(ctx, ui);
    setSize(ctx.setting_size, 0, 1366, 768);
    screen = new app::SetPOSProvider(ctx, {});
    root->navigator()->push(screen);
    showActive(root.get());
    watch = std::make_unique<FrameWatch>(root.get());
    settle();
  }
  ~Counter() {
    watch.reset();
    root.reset();
  }

  app::POSGrid* grid() const { return screen->findChild<app::POSGrid*>(); }
  app::DataListKeranjang* list() const { return screen->findChild<app::DataListKeranjang*>(); }
  // The tiles a cashier can tap without scrolling: the first ones, wholly in view.
  int tilesInView() const {
    int n = 0;
    while (n < grid()->tileCount() && grid()->tile(n)->visibleRegion().boundingRect() == grid()->tile(n)->rect()) ++n;
    return n;
  }

  void cartOf(int lines) {
    keepCartOf(ctx, lines);
    screen->cart().setDataKeranjang(ctx);
    settle();
  }
};

std::unique_ptr<Counter> theCounter;

Counter& counter() {
  if (!theCounter) theCounter = std::make_unique<Counter>(*shop().ctx);
  return *theCounter;
}

// The plain window: a button and its label, a line edit for keys, and one for scans with its label.
struct Plain {
  QWidget window;
  QPushButton* button = new QPushButton("Tambah");
  QLabel* count = new QLabel("0");
  QLineEdit* search = new QLineEdit;
  QLineEdit* scan = new QLineEdit;
  QLabel* scanned = new QLabel;
  QWidget* listHost = new QWidget;
  std::unique_ptr<FrameWatch> watch;
  int taps = 0;

  Plain() {
    auto* col = new QVBoxLayout(&window);
    col->addWidget(count);
    col->addWidget(button);
    col->addWidget(search);
    col->addWidget(scan);
    col->addWidget(scanned);
    col->addWidget(listHost, 1);
    new QVBoxLayout(listHost);
    QObject::connect(button, &QPushButton::clicked, [this] { count->setText(QString::number(++taps)); });
    QObject::connect(scan, &QLineEdit::returnPressed, [this] {
      scanned->setText(scan->text());
      scan->clear();
    });
    showActive(&window);
    watch = std::make_unique<FrameWatch>(&window);
  }
};

std::unique_ptr<Plain> thePlain;

Plain& plain() {
  if (!thePlain) thePlain = std::make_unique<Plain>();
  activate(&thePlain->window);
  return *thePlain;
}

// Times one step: input, then the loop turned to the painted frame; the rest of what the loop holds
// after it apart, that turn's rest included (with quietMs, until the window has painted nothing for
// that long).
template <class Input>
void timeStep(benchmark::State& state, FrameWatch& watch, Input&& input, double& afterFrame, int quietMs = 0) {
  const int frames = watch.frames();
  const double start = threadSeconds();
  input();
  const double inputDone = threadSeconds();
  const int inputFrames = watch.frames();
  const bool painted = untilPainted(watch, frames);
  const double end = stepEnd(watch, inputFrames, inputDone);
  state.SetIterationTime(end - start);
  if (quietMs > 0) untilQuiet(watch, quietMs);
  else settle();
  afterFrame += threadSeconds() - end;
  if (!painted) state.SkipWithError("no frame was painted");
}

void countAfterFrame(benchmark::State& state, double afterFrame) {
  state.counters["after_frame_ms"] = benchmark::Counter(afterFrame * 1e3 / static_cast<double>(state.iterations()));
}

// A tap raises the quantity of a product already in the cart: the cart keeps its number of lines.
void BM_TapTile(benchmark::State& state) {
  Counter& c = counter();
  const int lines = static_cast<int>(state.range(0));
  c.cartOf(lines);
  activate(c.root.get());
  app::POSGrid* grid = c.grid();
  const int tiles = std::min(lines, c.tilesInView());
  if (tiles == 0) {
    state.SkipWithError("no tile in view");
    return;
  }
  int i = 0;
  double later = 0;
  for (auto _ : state) {
    app::ProdukTile* tile = grid->tile(i++ % tiles);
    timeStep(state, *c.watch, [&] { clickOn(tile); }, later);
  }
  if (static_cast<int>(c.screen->cart().listKeranjang.size()) != lines) state.SkipWithError("the cart changed size");
  state.counters["cart_lines"] = lines;
  countAfterFrame(state, later);
}
BENCHMARK(BM_TapTile)->Arg(1)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainButtonClick(benchmark::State& state) {
  Plain& p = plain();
  double later = 0;
  for (auto _ : state) timeStep(state, *p.watch, [&] { clickOn(p.button); }, later);
  countAfterFrame(state, later);
}
BENCHMARK(BM_PlainButtonClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WedgeScan(benchmark::State& state) {
  Counter& c = counter();
  const int lines = static_cast<int>(state.range(0));
  c.cartOf(lines);
  activate(c.root.get());
  c.list()->setFocus();
  int i = 0;
  double later = 0;
  for (auto _ : state) {
    const QString code = "BRG" + QString::number(1 + i++ % lines);
    timeStep(state, *c.watch, [&] {
      typeInto(c.root.get(), code);
      keyInto(c.root.get(), Qt::Key_Return);
    }, later);
  }
  if (static_cast<int>(c.screen->cart().listKeranjang.size()) != lines) state.SkipWithError("the cart changed size");
  if (c.screen->cart().listKeranjang.empty() || c.screen->cart().listKeranjang[0].data_keranjang["jumlah"] == 1)
    state.SkipWithError("the scans did not reach the cart");
  state.counters["cart_lines"] = lines;
  countAfterFrame(state, later);
}
BENCHMARK(BM_WedgeScan)->Arg(1)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainLineEditScan(benchmark::State& state) {
  Plain& p = plain();
  p.scan->setFocus();
  int i = 0;
  double later = 0;
  for (auto _ : state) {
    const QString code = "BRG" + QString::number(1 + i++ % 200);
    timeStep(state, *p.watch, [&] {
      typeInto(&p.window, code);
      keyInto(&p.window, Qt::Key_Return);
    }, later);
  }
  countAfterFrame(state, later);
}
BENCHMARK(BM_PlainLineEditScan)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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

// ---- opening the cashier over kept lines ------------------------------------------------------------

// The cart lines the cashier sees, whole or in part, in the cart list's view (the goal is a frame each).
int rowsInView(app::SetPOSProvider* screen) {
  auto* column = screen->findChild<app::CartRows*>("cartRows");
  int n = 0;
  for (size_t i = 0; column && i < column->count(); ++i)
    if (QWidget* row = column->madeRow(i); row && !row->visibleRegion().isEmpty()) ++n;
  return n;
}

// From the push of the cashier screen (its cart of kept lines read, its panes built) to its first frame.
void BM_OpenCashier(benchmark::State& state) {
  theCounter.reset();  // one screen at a time
  Context& ctx = *shop().ctx;
  const int lines = static_cast<int>(state.range(0));
  keepCartOf(ctx, lines);
  app::QtUi ui;
  ctx.setUi(ui);
  ctx.pos.category = "Semua";
  app::MyApp root(ctx, ui);
  setSize(ctx.setting_size, 0, 1366, 768);
  auto* home = new QWidget;
  root.navigator()->push(home);
  showActive(&root);
  FrameWatch watch(&root);
  double later = 0;
  int rows = 0, inView = 0;
  for (auto _ : state) {
    app::SetPOSProvider* screen = nullptr;
    timeStep(state, watch, [&] {
      screen = new app::SetPOSProvider(ctx, {});
      root.navigator()->push(screen);
    }, later);
    rows = screen->findChild<app::DataListKeranjang*>()->rowCount();
    inView = rowsInView(screen);
    root.navigator()->pop();
    settle();
  }
  if (rows != lines) state.SkipWithError("the cart list does not show the kept lines");
  state.counters["cart_lines"] = lines;
  state.counters["rows_in_view"] = inView;
  countAfterFrame(state, later);
  keepCartOf(ctx, 0);
  ctx.setUi(shop().ui);
}
BENCHMARK(BM_OpenCashier)->Arg(1)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A plain window's page of 200 texts in a list, made and shown in place of what was there.
void BM_PlainOpenListOf200(benchmark::State& state) {
  Plain& p = plain();
  double later = 0;
  for (auto _ : state) {
    QListWidget* list = nullptr;
    timeStep(state, *p.watch, [&] {
      list = new QListWidget;
      for (int i = 1; i <= 200; ++i) list->addItem("BRG" + QString::number(i) + " / Barang " + QString::number(i));
      p.listHost->layout()->addWidget(list);
    }, later);
    delete list;
    settle();
  }
  countAfterFrame(state, later);
}
BENCHMARK(BM_PlainOpenListOf200)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// ---- search over 500,000 products -----------------------------------------------------------------

constexpr int kManyProducts = 500'000;

struct BigCatalogue : ProductPictures, LocalShop {
  BigCatalogue() : LocalShop("search", "10001", host()) {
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

// "Ukuran 4999" typed a key at a time, then taken back with Backspace to the empty field: every key
// one search that changes the results.
const QString kWord = "Ukuran 4999";
constexpr int kKeysARound = 22;

void typeKey(QWidget* window, int i) {
  if (i % kKeysARound < kWord.size()) typeInto(window, kWord.mid(i % kKeysARound, 1));
  else keyInto(window, Qt::Key_Backspace);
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
  activate(c.root.get());
  QLineEdit* field = c.screen->tampilanKanan()->searchField();
  field->clear();
  field->setFocus();
  settle();
  int i = 0;
  double later = 0;
  for (auto _ : state) timeStep(state, *c.watch, [&] { typeKey(c.root.get(), i++); }, later, 100);
  if (field->text() != "" && field->text() != kWord.left(field->text().size())) state.SkipWithError("the keys missed the field");
  state.counters["tiles"] = c.grid()->tileCount();
  countAfterFrame(state, later);
}
BENCHMARK(BM_SearchKeystroke_500k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(44)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainLineEditKeystroke(benchmark::State& state) {
  Plain& p = plain();
  p.search->clear();
  p.search->setFocus();
  settle();
  int i = 0;
  double later = 0;
  for (auto _ : state) timeStep(state, *p.watch, [&] { typeKey(&p.window, i++); }, later, 100);
  countAfterFrame(state, later);
}
BENCHMARK(BM_PlainLineEditKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(44)->Repetitions(5)->ReportAggregatesOnly(true);

// The catalogue's query for the same keys alone, through a cart holder no screen listens to.
void BM_SearchQuery_500k(benchmark::State& state) {
  if (!theCatalogue) theCatalogue = std::make_unique<BigCatalogue>();
  Context& ctx = *theCatalogue->ctx;
  sales::ProvideController pc;
  int i = 0;
  for (auto _ : state) {
    const int k = i++ % kKeysARound;
    const std::string text = kWord.left(k < kWord.size() ? k + 1 : kKeysARound - 1 - k).toStdString();
    const double start = threadSeconds();
    pc.onSearchTextChanged(ctx, text);
    state.SetIterationTime(threadSeconds() - start);
  }
}
BENCHMARK(BM_SearchQuery_500k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(44)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return runOnX(argc, argv, [] {
    theCounter.reset();
    theSearchCounter.reset();
    thePlain.reset();
  });
}
