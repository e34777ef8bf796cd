// Adding one product to the cart (stock test, line write, totals, cart rebuild) in a shop with
// 50,000 products and 1,000,000 sale lines. A scanner must never wait on the cart.
#include <benchmark/benchmark.h>

#include "large_shop.h"

namespace {

using namespace bench;

constexpr int kCartItems = 20;

void BM_AddProdukToCart(benchmark::State& state) {
  Shop& s = shop();
  int i = 0;
  for (auto _ : state) {
    // A cart of twenty items: first each is put in, then their quantities rise.
    const std::string id = std::to_string(1 + (i++ % kCartItems) * 2477);
    s.pc.addProdukProvider(*s.ctx, id, "Barang");
  }
  benchmark::DoNotOptimize(s.ctx->pos.total);
  state.counters["cart_items"] = static_cast<double>(s.pc.listKeranjang.size());
}
BENCHMARK(BM_AddProdukToCart)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
