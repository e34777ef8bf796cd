// Resend of queued changes to the devserver on loopback: records per second, batches of 50.
#include <benchmark/benchmark.h>

#include "bench_shop.h"
#include "common/base64.h"
#include "db/db_helper.h"
#include "sync/resubmit.h"

namespace {

using lumora::bench::BenchShop;
using Json = nlohmann::ordered_json;

// n local sales, each with its queued insert change as the change builder writes it.
void queueSales(BenchShop& shop, int n) {
  auto& db = shop.ctx->db();
  db.transaction([&] {
    for (int i = 0; i < n; ++i) {
      lumora::db::insertSqlite(db, "t_retail_transaksi", "id_toko, kode_transaksi, total, tgl", "?, ?, ?, ?",
                               {BenchShop::kShop, std::string("PJ-B"), int64_t{25000}, std::string("2024-03-07")});
      int64_t key = db.lastInsertRowId();
      Json change = {{"id_t_retail_transaksi", key},
                     {"data",
                      {{{"kode_transaksi", "PJ-B" + std::to_string(key)}},
                       {{"id_toko", BenchShop::kShop}, {"nama_transaksi", "Penjualan"}, {"id_jenis_transaksi", 7},
                        {"total", 25000}, {"status", "MASUK"}, {"jenis_pembayaran", "TUNAI"},
                        {"status_transaksi", "Tersimpan"}, {"tgl", "2024-03-07"}, {"active", true},
                        {"id_checkin", 1}, {"created_by", 4}, {"created_at", "2024-03-07 09:05:03"}}}}};
      lumora::db::insertSqlite(db, "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, ?, ?, ?",
                               {std::string("t_retail_transaksi"), std::string("insert"),
                                lumora::base64encode(change.dump()), std::to_string(BenchShop::kShop)});
    }
  });
}

void BM_ResubmitInserts(benchmark::State& state) {
  BenchShop shop;
  const int records = static_cast<int>(state.range(0));
  int64_t sent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    queueSales(shop, records);
    state.ResumeTiming();
    lumora::sync::simpandataresubmititem(*shop.ctx, "t_retail_transaksi", "insert");
    sent += records;
  }
  if (lumora::db::selectSqlite(shop.ctx->db(), "m_resubmit", "count(*) n")[0]["n"] != 0)
    state.SkipWithError("the queue was not emptied");
  state.counters["records_per_second"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResubmitInserts)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
