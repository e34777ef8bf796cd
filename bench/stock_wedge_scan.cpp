// A keyboard-wedge scan on the lines page of a held stock-out opened again ("update" mode, "Offline",
// one durable commit): the product found by its kode_produk among 50,000 products, its line raised by
// one, the line's change record built and queued, and the product's total_expired recomputed. The
// products carry 20, 2,000 and 20,000 sale lines each. The code is found through
// idx_t_minimarket_produk_kode_produk, the product's rows in the transaction through
// idx_t_minimarket_transaksi_log_kode_transaksi, its line's rows through idx_t_minimarket_transaksi_log_id_transaksi
// and the stock-out sum through idx_t_minimarket_transaksi_log_stok (id_produk, id_jenis_transaksi, status, ...),
// so a product's sale history is never read. Every scan raises a line of a stock-out of its own. The goal
// is a median under 10 ms.
//
// Beside it, raw SQLite running the same statements in one durable commit on its own connection.
#include <benchmark/benchmark.h>

#include "backoffice/line_operations.h"
#include "backoffice/stock_form.h"
#include "history_shop.h"
#include "raw_sqlite.h"
#include "support/backoffice_shop.h"

namespace {

using namespace bench;

// A held stock-out of one line of the product, stored with its own code and line id, opened as the
// transaction list opens it: slot 1 holds its code.
backoffice::StockForm heldStockOut(HistoryShop& s, int64_t produk, int64_t n) {
  Context& ctx = *s.ctx;
  auto& db = ctx.db();
  const std::string kode = "BK-BENCH-" + std::to_string(n);
  db.run("INSERT INTO t_minimarket_transaksi (id, id_toko, id_suplier, kode_transaksi, nama_transaksi, "
         "id_jenis_transaksi, total, status, jenis_pembayaran, status_transaksi, tgl) VALUES (0, 12, 0, ?, 'Rusak', 6, "
         "8000, 'KELUAR', '', 'Draft', '2024-03-07')",
         {kode});
  db.run("INSERT INTO t_minimarket_transaksi_log (id, id_toko, id_transaksi, kode_transaksi, id_produk, nama_transaksi, "
         "id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, status_transaksi) VALUES (0, 12, ?, ?, "
         "?, ?, 6, 1, 8000, 8000, 'KELUAR', '', '2024-03-07', 'Draft')",
         {int64_t{9'000'000'000'000} + n, kode, produk, "Barang " + std::to_string(produk)});
  ctx.formSlots.setEdit(1)->setText(kode);
  backoffice::StockForm form;
  form.word = ctx.pos.tabel_kode;
  form.params = lumora::testing::barangKeluar();
  form.add = backoffice::kInventroy;
  form.mode = backoffice::kUpdate;
  form.loadedStatus = "Draft";
  return form;
}

int64_t scans = 0;  // stock-outs made so far in this process: each has its own code and line id

void BM_StockWedgeScan(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  Context& ctx = *s.ctx;
  offline(ctx);
  const int64_t produk = groupProduct(group, 0);
  const std::string code = "BRG" + std::to_string(produk);
  for (auto _ : state) {
    state.PauseTiming();
    const backoffice::StockForm form = heldStockOut(s, produk, ++scans);
    state.ResumeTiming();
    if (backoffice::TambahProdukBarcode(ctx, form, code) != backoffice::WedgeScan::raised)
      state.SkipWithError("the line was not raised");
  }
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_StockWedgeScan)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StockWedgeScan_RawSqlite(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  Context& ctx = *s.ctx;
  RawSqlite raw(db::databasePath(ctx.options().documentsDir).string());
  sqlite3_stmt *begin = nullptr, *header = nullptr, *item = nullptr, *mine = nullptr, *group_ = nullptr,
               *raise = nullptr, *changed = nullptr, *queue = nullptr, *sum = nullptr, *produkUpdate = nullptr,
               *commit = nullptr;
  const std::string record(700, 'x');  // about the size of one base64 change record
  const int64_t produk = groupProduct(group, 0);
  const std::string code = "BRG" + std::to_string(produk);
  const std::string nama = "Barang " + std::to_string(produk);
  for (auto _ : state) {
    state.PauseTiming();
    const int64_t n = ++scans;
    heldStockOut(s, produk, n);
    const std::string kode = backoffice::kodeOf(ctx);
    const int64_t idTransaksi = int64_t{9'000'000'000'000} + n;
    state.ResumeTiming();
    raw.run(begin, "BEGIN IMMEDIATE", {});
    raw.run(header,
            "select jenis_pembayaran, tgl, status_transaksi from t_minimarket_transaksi where kode_transaksi = ? limit 1",
            {kode});
    raw.run(item,
            "select id, ifnull(nama, '') nama, ifnull(harga_modal, 0) total from t_minimarket_produk where kode_produk = ? "
            "order by id_t_minimarket_produk limit 1",
            {code});
    const int64_t key = raw.run(mine,
            "select id_t_minimarket_transaksi_log, * from t_minimarket_transaksi_log where kode_transaksi = ? and +id_produk = ? order by "
            "id_t_minimarket_transaksi_log",
            {kode, produk});
    raw.run(group_,
            "select * from t_minimarket_transaksi_log where id_transaksi = ? and kode_transaksi = ? order by "
            "id_t_minimarket_transaksi_log",
            {idTransaksi, kode});
    raw.run(raise,
            "UPDATE t_minimarket_transaksi_log SET id_jenis_transaksi = 6, status_transaksi = 'Draft', tgl = "
            "'2024-03-07', jenis_pembayaran = '', jumlah = 2, harga = 8000, total = 16000 where "
            "id_t_minimarket_transaksi_log = ?",
            {key});
    raw.run(changed, "select * from t_minimarket_transaksi_log where id_transaksi = ? and nama_transaksi = ?",
            {idTransaksi, nama});
    raw.run(queue, "INSERT INTO m_resubmit (nama_tabel, status, isi_data) VALUES ('t_minimarket_transaksi_log', 'update', ?)",
            {record});
    raw.run(sum,
            "select ifnull(sum(jumlah), 0) n from t_minimarket_transaksi_log where id_produk = ? and id_jenis_transaksi = 6 "
            "and status = 'KELUAR'",
            {produk});
    raw.run(produkUpdate, "UPDATE t_minimarket_produk SET total_expired = total_expired + 1 where id = ?", {produk});
    raw.run(commit, "COMMIT", {});
  }
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_StockWedgeScan_RawSqlite)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
