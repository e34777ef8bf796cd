// A keyboard-wedge scan into the cart (lookup by code, stock test, line write, item totals, cart
// totals, the changed cart item read again) in a shop with 50,000 products and 1,000,000 sale lines.
// Beside it, the raw-SQLite cost of the same reads and writes: the product found by its code and its
// stock tested, then what the app runs for one unit in the cart (bench/raw_cart.h), its commit not
// waiting for the disk and the item's sale totals read from their kept sums, as the app's are. The
// goal is under 5 ms: a scanner never waits.
#include <benchmark/benchmark.h>

#include "large_shop.h"
#include "raw_cart.h"
#include "raw_sqlite.h"
#include "sales/cashier_support.h"

namespace {

using namespace bench;

constexpr int kCartItems = 20;

std::string codeOf(int i) { return "BRG" + std::to_string(1 + (i % kCartItems) * 2477); }

void BM_ScanToCart(benchmark::State& state) {
  Shop& s = shop();
  int i = 0;
  for (auto _ : state) {
    // A cart of twenty items: first each is scanned in, then their quantities rise.
    if (sales::scanProduk(*s.ctx, s.pc, codeOf(i++)).outcome != sales::ScanOutcome::added)
      state.SkipWithError("scan not added");
  }
  state.counters["cart_items"] = static_cast<double>(s.pc.listKeranjang.size());
}
BENCHMARK(BM_ScanToCart)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same statements by hand on a plain connection, against a cart of its own lines.
void BM_ScanToCart_RawSqlite(benchmark::State& state) {
  Shop& s = shop();
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  raw.exec("PRAGMA synchronous=NORMAL");  // a cart edit's commit does not wait for the disk
  RawCartAdd cart(raw);
  sqlite3_stmt *byCode = nullptr, *stock = nullptr;
  int i = 0;
  for (auto _ : state) {
    const std::string code = codeOf(i++);
    const int64_t id = raw.run(
        byCode, "select id, nama from t_minimarket_produk where kode_produk = ? order by id_t_minimarket_produk limit 1",
        {code});
    raw.run(stock,
            "select (ifnull(sum(stok_awal), 0) + ifnull(sum(total_masuk), 0)) - (ifnull(sum(total_keluar), 0) + "
            "ifnull(sum(total_expired), 0)) stok from t_minimarket_produk where id = ?",
            {id});
    cart.add(id);
  }
  cart.clear();
}
BENCHMARK(BM_ScanToCart_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
