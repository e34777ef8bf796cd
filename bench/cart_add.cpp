// Adding one product to the cart (stock test, line write, totals, cart rebuild) in a shop of 50,000
// products, for best sellers with 20, 2,000 and 20,000 sale lines each: the cost must not grow
// with the product's history. The goal is a median under 1 ms at every size.
//
// Beside it, from the same run, two raw-SQLite figures on a connection of its own to the same file:
// the same work (every read and write the app makes for a tap, bench/raw_cart.h) and the write floor
// alone (the cart line's quantity and the product's totals raised in one commit that, like a cart
// edit's, does not wait for the disk; it omits every read the app makes).
#include <benchmark/benchmark.h>

#include "history_shop.h"
#include "raw_cart.h"
#include "raw_sqlite.h"

namespace {

using namespace bench;

void BM_AddProdukToCart(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  s.pc.deleteAlldataKeranjangProvider(*s.ctx);
  int i = 0;
  for (auto _ : state) {
    // A cart of twenty items of the group: first each is put in, then their quantities rise.
    s.pc.addProdukProvider(*s.ctx, std::to_string(groupProduct(group, i++)), "Barang");
  }
  benchmark::DoNotOptimize(s.ctx->pos.total);
  state.counters["cart_items"] = static_cast<double>(s.pc.listKeranjang.size());
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
  s.pc.deleteAlldataKeranjangProvider(*s.ctx);
}
BENCHMARK(BM_AddProdukToCart)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AddProdukToCart_RawSqlite(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  raw.exec("PRAGMA synchronous=NORMAL");
  sqlite3_stmt *line = nullptr, *produk = nullptr, *begin = nullptr, *commit = nullptr;
  const int64_t firstId = 9'000'000'000'000'000;
  raw.exec("BEGIN");
  for (int k = 0; k < kGroupSize; ++k)
    raw.exec("INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
             "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, tgl, status_transaksi) VALUES (12, " +
             std::to_string(firstId + k) + ", '', " + std::to_string(groupProduct(group, k)) +
             ", 'Barang', 7, 1, 10000, 10000, 'MASUK', '2024-03-07', 'Keranjang')");
  raw.exec("COMMIT");
  int i = 0;
  for (auto _ : state) {
    const int k = i++ % kGroupSize;
    raw.run(begin, "BEGIN IMMEDIATE", {});
    raw.run(line, "UPDATE t_minimarket_transaksi_log SET jumlah = jumlah + 1, total = total + 10000 where id_transaksi = ?",
            {firstId + k});
    raw.run(produk,
            "UPDATE t_minimarket_produk SET total_keluar = total_keluar + 1, total_harga_keluar = total_harga_keluar + "
            "10000 where id = ?",
            {groupProduct(group, k)});
    raw.run(commit, "COMMIT", {});
  }
  raw.exec("DELETE FROM t_minimarket_transaksi_log where id_transaksi >= " + std::to_string(firstId));
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_AddProdukToCart_RawSqlite)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AddProdukToCart_RawSameWork(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  raw.exec("PRAGMA synchronous=NORMAL");
  RawCartAdd cart(raw);
  int i = 0;
  for (auto _ : state) cart.add(groupProduct(group, i++));
  cart.clear();
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_AddProdukToCart_RawSameWork)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
