// A keyboard-wedge scan into the cart (lookup by code, stock test, line write, item totals, cart
// totals, cart rebuild) in a shop with 50,000 products and 1,000,000 sale lines. Beside it, the
// raw-SQLite cost of the same reads and writes. The goal is under 5 ms: a scanner never waits.
#include <benchmark/benchmark.h>

#include "large_shop.h"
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
  const std::string log = "t_minimarket_transaksi_log";
  const std::string cart = " id_jenis_transaksi = 7 and status_transaksi = 'Raw'";
  sqlite3_stmt *byCode = nullptr, *stock = nullptr, *line = nullptr, *raise = nullptr, *insert = nullptr,
               *jumlah = nullptr, *total = nullptr, *keluar = nullptr, *sums = nullptr, *lines = nullptr,
               *begin = nullptr, *commit = nullptr;
  int i = 0;
  for (auto _ : state) {
    const std::string code = codeOf(i++);
    const int64_t id = raw.run(byCode, "select id, nama from t_minimarket_produk where kode_produk = ? limit 1", {code});
    raw.run(stock,
            "select stok_awal + total_masuk - (total_keluar + total_expired) from t_minimarket_produk where id = ?",
            {id});
    raw.run(begin, "BEGIN", {});
    if (raw.run(line, "select jumlah, harga from " + log + " where" + cart + " and id_produk = ?", {id}) > 0)
      raw.run(raise, "UPDATE " + log + " SET jumlah = jumlah + 1, total = (jumlah + 1) * harga where" + cart +
                         " and id_produk = ? and total > 0",
              {id});
    else
      raw.run(insert,
              "INSERT INTO " + log +
                  " (id_toko, id_transaksi, id_produk, nama_transaksi, id_jenis_transaksi, jumlah, harga, total, "
                  "status, jenis_pembayaran, tgl, kode_transaksi, status_transaksi) VALUES "
                  "(12, ?, ?, ?, 7, 1, 10000, 10000, 'MASUK', '', '2024-03-07', '', 'Raw')",
              {int64_t{1'400'000'000'000'000} + i, id, code + " / Barang"});
    raw.run(jumlah, "select ifnull(sum(jumlah), 0) from " + log + " where id_produk = ? and id_jenis_transaksi = 7",
            {id});
    raw.run(total, "select ifnull(sum(total), 0) from " + log + " where id_produk = ? and id_jenis_transaksi = 7",
            {id});
    raw.run(keluar, "UPDATE t_minimarket_produk SET total_keluar = total_keluar + 1 where id = ?", {id});
    raw.run(commit, "COMMIT", {});
    raw.run(sums, "select ifnull(sum(jumlah), 0), ifnull(sum(total), 0) from " + log + " where" + cart, {});
    raw.run(lines, "select * from " + log + " where" + cart + " order by id_transaksi", {});
  }
  raw.exec("DELETE FROM " + log + " where status_transaksi = 'Raw'");
}
BENCHMARK(BM_ScanToCart_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
