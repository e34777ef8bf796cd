// Opening the product picker of a stock-in over a catalogue of 50,000 products in a 1366x768 X window:
// the choices read (row by row, each choice's texts made only when it is shown), the picker sheet's body
// built, its item list opened and the window's next frame painted. The list draws only the rows in view:
// the counter "widgets" is every widget the open picker holds, whatever the catalogue's size. The goal
// is under 100 ms. Times are wall time.
//
// Beside it, raw SQLite stepping the same choices' statement on its own connection (a full scan of
// the product table: no index serves a read of every product), and a plain Qt Widgets list of the same
// 50,000 names opened in the same window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

#include "app/backoffice/po_product_list_add.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/spinner_costume.h"
#include "backoffice/stock_lines.h"
#include "common/context.h"
#include "../raw_sqlite.h"
#include "screen_bench.h"
#include "support/backoffice_shop.h"

namespace {

using namespace lumora;

constexpr int kProducts = 50'000;

struct Catalogue : bench::BenchWindow {
  QWidget* page = new QWidget;
  backoffice::StockForm form;
  std::unique_ptr<bench::FrameWatch> watch;

  Catalogue() : BenchWindow("picker") {
    lumora::testing::openShop(*ctx, "10001");
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    db.transaction([&] {
      for (int id = 1; id <= kProducts; ++id)
        db.run("INSERT INTO t_minimarket_produk (id, kode_produk, nama, harga_modal, harga_jual, stok_awal, total_masuk, "
               "total_keluar, total_expired, gambar) VALUES (?,?,?,?,?,?,0,0,0,?)",
               {int64_t{id}, "BRG" + std::to_string(id), "Barang-" + std::to_string(id), int64_t{8000 + id % 700},
                int64_t{10000}, int64_t{50}, "produk/" + std::to_string(id) + ".jpg"});
    });
    db.exec("PRAGMA synchronous=FULL");
    new QVBoxLayout(page);
    show(page);
    watch = std::make_unique<bench::FrameWatch>(root.get());
    form = backoffice::setDataku(*ctx, "add_produk_masuk", lumora::testing::pembelianProduk(), std::nullopt);
  }
  ~Catalogue() { watch.reset(); }
};

std::unique_ptr<Catalogue> theCatalogue;

Catalogue& catalogue() {
  if (!theCatalogue) theCatalogue = std::make_unique<Catalogue>();
  return *theCatalogue;
}

void BM_StockPicker50000(benchmark::State& state) {
  Catalogue& c = catalogue();
  int widgets = 0, rows = 0;
  for (auto _ : state) {
    const int frames = c.watch->frames();
    auto choices = backoffice::pilihProdukItems(*c.ctx, c.form);
    auto* body = new app::produk::PoProductListAdd(*c.ctx, std::move(choices), "minimarket");
    c.page->layout()->addWidget(body);
    app::SpinnerCostumeDialog* list = body->picker()->open();
    if (!bench::untilPainted(*c.watch, frames)) state.SkipWithError("no frame was painted");
    state.PauseTiming();
    if (!list) state.SkipWithError("the list did not open");
    rows = list ? list->shownCount() : 0;
    widgets = static_cast<int>(c.root->dialogs()->topCard()->findChildren<QWidget*>().size() +
                               body->findChildren<QWidget*>().size());
    app::popDialog(body);
    delete body;
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["products"] = rows;
  state.counters["widgets"] = widgets;
}
BENCHMARK(BM_StockPicker50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StockPicker50000_RawSqlite(benchmark::State& state) {
  Catalogue& c = catalogue();
  bench::RawSqlite raw(c.ctx->db().path().string());
  sqlite3_stmt* choices = nullptr;
  for (auto _ : state)
    raw.run(choices,
            "select id, (ifnull(stok_awal, 0) + ifnull(total_masuk, 0)) - (ifnull(total_keluar, 0) + "
            "ifnull(total_expired, 0)), ifnull(harga_modal, 0), ifnull(nama, ''), ifnull(gambar, '') "
            "from t_minimarket_produk where id is not null",
            {});
}
BENCHMARK(BM_StockPicker50000_RawSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same 50,000 names read and put in a plain list view, opened in the same window to its next frame.
void BM_PlainListOf50000(benchmark::State& state) {
  Catalogue& c = catalogue();
  for (auto _ : state) {
    const int frames = c.watch->frames();
    QStringList names;
    names.reserve(kProducts);
    for (const auto& r : c.ctx->db().query("select ifnull(nama, '') nama from t_minimarket_produk where id is not null"))
      names.append(QString::fromStdString(r["nama"].get<std::string>()));
    auto* view = new QListView;
    view->setUniformItemSizes(true);
    view->setModel(new QStringListModel(names, view));
    c.page->layout()->addWidget(view);
    if (!bench::untilPainted(*c.watch, frames)) state.SkipWithError("no frame was painted");
    state.PauseTiming();
    delete view;
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlainListOf50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnX(argc, argv, [] { theCatalogue.reset(); });
}
