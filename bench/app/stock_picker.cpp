// Opening the product picker of a stock-in over a catalogue of 50,000 products in a 1366x768 window:
// the choices read (row by row, each choice's texts made only when it is shown), the picker sheet's body built, its item list opened
// and the window laid out and painted. The list draws only the rows in view: the counter "widgets" is
// every widget the open picker holds, whatever the catalogue's size. The goal is under 100 ms.
//
// Beside it, raw SQLite stepping the same choices' statement on its own connection (a full scan of
// the product table: no index serves a read of every product).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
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
    form = backoffice::setDataku(*ctx, "add_produk_masuk", lumora::testing::pembelianProduk(), std::nullopt);
  }
};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

void BM_StockPicker50000(benchmark::State& state) {
  Catalogue& c = catalogue();
  int widgets = 0, rows = 0;
  for (auto _ : state) {
    auto choices = backoffice::pilihProdukItems(*c.ctx, c.form);
    auto* body = new app::produk::PoProductListAdd(*c.ctx, std::move(choices), "minimarket");
    c.page->layout()->addWidget(body);
    app::SpinnerCostumeDialog* list = body->picker()->open();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(c.root->grab());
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

}  // namespace

int main(int argc, char** argv) { return bench::runScreenBenchmarks(argc, argv); }
