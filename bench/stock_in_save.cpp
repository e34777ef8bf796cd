// Saving a product stock-in of twenty lines ("Offline", one durable commit): the header written, the
// lines stamped, 21 change records built from one read of the lines and queued, the stock of twenty
// products recomputed. In a shop of 50,000 products whose best sellers carry 20, 2,000 and 20,000 sale
// lines each: the stock-in sums read a product's lines of its kind through
// idx_t_minimarket_transaksi_log_stok (id_produk, id_jenis_transaksi, status, status_transaksi, total,
// jumlah), so its sale history is never read and the figure stays flat; the save's own rows are found by
// idx_t_minimarket_transaksi_kode_transaksi and idx_t_minimarket_transaksi_log_kode_transaksi. Every
// stock-in has its own code and ids. The goal is a median under 20 ms.
//
// Beside it, raw SQLite running the same statements in one durable commit on its own connection: the
// same rows written (header, line stamps, the records' created_at and id_checkin stamps, twenty product
// rows, 21 queue rows of a record's size) and the same reads (the total, header and lines, the lines'
// products, the twenty sums, the connection mode). It builds no JSON and no Base64, and its page cache
// starts each save cold: the lines were entered on the app's connection.
#include <benchmark/benchmark.h>

#include "backoffice/line_operations.h"
#include "backoffice/produk_controller.h"
#include "history_shop.h"
#include "raw_sqlite.h"
#include "support/backoffice_shop.h"

namespace {

using namespace bench;

constexpr int kStockLines = 20;

// A new stock-in of the group's twenty products, entered as the lines page would.
backoffice::StockForm enter(HistoryShop& s, int group) {
  Context& ctx = *s.ctx;
  backoffice::StockForm form = backoffice::setDataku(ctx, "add_produk_masuk", lumora::testing::pembelianProduk(), std::nullopt);
  std::string picked;
  for (int k = 0; k < kStockLines; ++k) picked += (k ? "_!_" : "") + std::to_string(groupProduct(group, k));
  ctx.formSlots.setSpinnertxt(16, picked);
  backoffice::TambahProduk(ctx, form);
  auto& slots = ctx.formSlots;
  slots.setEdit(2)->setText("Belanja " + backoffice::kodeOf(ctx));
  slots.setSpinnertxt(3, "Suplier");
  slots.setSpinnerId(3, "1");
  slots.setSpinnertxt(4, "TUNAI");
  slots.setSpinnertxt(6, "Tersimpan");
  return form;
}

void BM_StockInSave(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  Context& ctx = *s.ctx;
  offline(ctx);
  const auto queuedBefore = ctx.db().query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>();
  int64_t saves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const backoffice::StockForm form = enter(s, group);
    ++saves;
    state.ResumeTiming();
    if (!backoffice::SimpanDataPembelian(ctx, form).saved) state.SkipWithError("the stock-in was not saved");
  }
  const auto queued = ctx.db().query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>() - queuedBefore;
  state.counters["queued_per_save"] = static_cast<double>(queued) / static_cast<double>(saves);
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_StockInSave)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StockInSave_RawSqlite(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  Context& ctx = *s.ctx;
  RawSqlite raw(db::databasePath(ctx.options().documentsDir).string());
  sqlite3_stmt *begin = nullptr, *total = nullptr, *header = nullptr, *stamp = nullptr, *headerRow = nullptr,
               *headerStamp = nullptr, *lines = nullptr, *linesStamp = nullptr, *produkIds = nullptr, *sums = nullptr,
               *produk = nullptr, *queue = nullptr, *mode = nullptr, *commit = nullptr;
  const std::string record(700, 'x');  // about the size of one base64 change record
  for (auto _ : state) {
    state.PauseTiming();
    enter(s, group);
    const std::string kode = backoffice::kodeOf(ctx);
    state.ResumeTiming();
    raw.run(begin, "BEGIN IMMEDIATE", {});
    raw.run(total,
            "select ifnull(sum(total), 0) n from t_minimarket_transaksi_log where kode_transaksi = ? and "
            "ifnull(status_transaksi, '') not in ('Terbayar', 'Lunas Tenor')",
            {kode});
    raw.run(header,
            "INSERT INTO t_minimarket_transaksi (id, id_toko, id_suplier, kode_transaksi, nama_transaksi, "
            "id_jenis_transaksi, total, status, jenis_pembayaran, status_transaksi, tgl) VALUES (0, 12, 1, ?, ?, 5, "
            "160000, 'KELUAR', 'TUNAI', 'Tersimpan', '2024-03-07')",
            {kode, "Belanja " + kode});
    raw.run(stamp,
            "UPDATE t_minimarket_transaksi_log SET id_jenis_transaksi = 5, jenis_pembayaran = 'TUNAI', "
            "status_transaksi = 'Tersimpan', tgl = '2024-03-07' where kode_transaksi = ?",
            {kode});
    raw.run(headerRow, "select * from t_minimarket_transaksi where kode_transaksi = ?", {kode});
    raw.run(headerStamp,
            "UPDATE t_minimarket_transaksi SET created_at = '2024-03-07 09:05:03', id_checkin = NULL where "
            "kode_transaksi = ?",
            {kode});
    raw.run(lines, "select * from t_minimarket_transaksi_log where kode_transaksi = ?", {kode});
    raw.run(linesStamp,
            "UPDATE t_minimarket_transaksi_log SET created_at = '2024-03-07 09:05:03', id_checkin = NULL where "
            "kode_transaksi = ?",
            {kode});
    raw.run(produkIds, "select id_produk from t_minimarket_transaksi_log where kode_transaksi = ?", {kode});
    for (int k = 0; k < kStockLines; ++k) {
      const int64_t id = groupProduct(group, k);
      raw.run(sums,
              "select ifnull(sum(case when total >= 0 then jumlah end), 0) jumlah, ifnull(sum(total), 0) total from "
              "t_minimarket_transaksi_log where id_produk = ? and id_jenis_transaksi = 5 and status = 'KELUAR' and "
              "status_transaksi <> 'Draft'",
              {id});
      raw.run(produk, "UPDATE t_minimarket_produk SET total_masuk = total_masuk, total_harga_masuk = ? where id = ?",
              {int64_t{8000}, id});
    }
    for (int k = 0; k <= kStockLines; ++k)
      raw.run(queue, "INSERT INTO m_resubmit (nama_tabel, status, isi_data, id_toko) VALUES (?, 'insert', ?, '12')",
              {std::string(k == 0 ? "t_minimarket_transaksi" : "t_minimarket_transaksi_log"), record});
    raw.run(mode, "select nama_fild from m_settingan_aplikasi where kategori = 'Koneksi' and status = 1 limit 1", {});
    raw.run(commit, "COMMIT", {});
  }
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_StockInSave_RawSqlite)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
