// Resend of queued changes to the devserver on loopback: records per second, batches of 50, at queue
// sizes a shop reaches after a day, a week and a month offline. A linear resend keeps the rate flat.
//
// Beside it, from the same run, the raw-SQLite cost of the same reads and writes on a second plain
// connection to the same file: per batch of 50 the batch read, then in one durable commit each
// record's server id stored and its queue row deleted, and the clean-up of the table's empty changes.
// Run with 2>/dev/null to keep the core's log lines out of the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_shop.h"
#include "common/base64.h"
#include "db/db_helper.h"
#include "raw_sqlite.h"
#include "sync/resubmit.h"

namespace {

using lumora::bench::BenchShop;
using Json = nlohmann::ordered_json;

constexpr int kBatch = 50;

// n local sales, each with its queued insert change as the change builder writes it. Returns the
// queue row ids in order, each with the local key of its sale.
std::vector<std::pair<int64_t, int64_t>> queueSales(BenchShop& shop, int n) {
  auto& db = shop.ctx->db();
  std::vector<std::pair<int64_t, int64_t>> keys;
  db.transaction([&] {
    for (int i = 0; i < n; ++i) {
      lumora::db::insertSqlite(db, "t_retail_transaksi", "id_toko, kode_transaksi, total, tgl", "?, ?, ?, ?",
                               {BenchShop::kShop, std::string("PJ-B"), int64_t{25000}, std::string("2024-03-07")});
      int64_t key = db.lastInsertRowId();
      db.run("UPDATE t_retail_transaksi SET kode_transaksi = ? where id_t_retail_transaksi = ?",
             {"PJ-B" + std::to_string(key), key});
      Json change = {{"id_t_retail_transaksi", key},
                     {"data",
                      {{{"kode_transaksi", "PJ-B" + std::to_string(key)}},
                       {{"id_toko", BenchShop::kShop},
                        {"nama_transaksi", "Penjualan"},
                        {"id_jenis_transaksi", 7},
                        {"total", 25000},
                        {"status", "MASUK"},
                        {"jenis_pembayaran", "TUNAI"},
                        {"status_transaksi", "Tersimpan"},
                        {"tgl", "2024-03-07"},
                        {"active", true},
                        {"id_checkin", 1},
                        {"created_by", 4},
                        {"created_at", "2024-03-07 09:05:03"}}}}};
      lumora::db::insertSqlite(db, "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, ?, ?, ?",
                               {std::string("t_retail_transaksi"), std::string("insert"),
                                lumora::base64encode(change.dump()), std::to_string(BenchShop::kShop)});
      keys.emplace_back(db.lastInsertRowId(), key);
    }
  });
  return keys;
}

// The app's queue statements when the server accepts every batch, on the raw C API. The queue holds
// just these rows, in id order: the batch read's first id places the batch among them. Returns seconds.
struct RawQueue {
  bench::RawSqlite& raw;
  sqlite3_stmt *count = nullptr, *batch = nullptr, *stamp = nullptr, *drop = nullptr, *empty = nullptr;

  double resend(const std::vector<std::pair<int64_t, int64_t>>& queued) {
    const std::string table = "t_retail_transaksi", operation = "insert", shop = std::to_string(BenchShop::kShop);
    const std::string where = " where nama_tabel=? and status=? and (id_toko=? or id_toko is null)";
    const auto start = std::chrono::steady_clock::now();
    raw.run(count, "select count(*) n from m_resubmit" + where, {table, operation, shop});
    int64_t lastId = 0;
    size_t at = 0;
    for (;;) {
      const int64_t first = raw.run(
          batch,
          "select id, isi_data from m_resubmit where nama_tabel=? and status=? and id>? and (id_toko=? or id_toko "
          "is null) and isi_data is not null and isi_data != '' and ditolak is null order by id limit " +
              std::to_string(kBatch),
          {table, operation, lastId, shop});
      if (first < 0) break;
      while (at < queued.size() && queued[at].first < first) ++at;
      const size_t end = std::min(queued.size(), at + kBatch);
      raw.exec("BEGIN");
      for (; at < end; ++at) {
        const auto [id, key] = queued[at];
        raw.run(stamp, "UPDATE t_retail_transaksi SET id = ? where id_t_retail_transaksi = ?",
                {int64_t{900'000'000} + key, key});
        raw.run(drop, "DELETE FROM m_resubmit where id = ?", {id});
        lastId = id;
      }
      raw.run(empty, "DELETE FROM m_resubmit" + where + " and (isi_data is null or isi_data = '')",
              {table, operation, shop});
      raw.exec("COMMIT");
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void BM_ResubmitInserts(benchmark::State& state) {
  BenchShop shop;
  bench::RawSqlite raw(shop.ctx->db().path());
  RawQueue rawQueue{raw};
  const int records = static_cast<int>(state.range(0));
  int64_t sent = 0, rawSent = 0;
  double rawSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    queueSales(shop, records);
    state.ResumeTiming();
    lumora::sync::simpandataresubmititem(*shop.ctx, "t_retail_transaksi", "insert");
    sent += records;
    state.PauseTiming();
    const auto keys = queueSales(shop, records);
    rawSeconds += rawQueue.resend(keys);
    rawSent += records;
    state.ResumeTiming();
  }
  if (lumora::db::selectSqlite(shop.ctx->db(), "m_resubmit", "count(*) n")[0]["n"] != 0)
    state.SkipWithError("the queue was not emptied");
  state.counters["records_per_second"] = benchmark::Counter(static_cast<double>(sent), benchmark::Counter::kIsRate);
  state.counters["raw_records_per_second"] = static_cast<double>(rawSent) / rawSeconds;
}
BENCHMARK(BM_ResubmitInserts)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
