// Finishing a cash sale of ten lines with VAT (VAT line, header, lines moved, change records built
// and queued in "Offline" mode, totals, one durable commit) in a shop of 50,000 products, selling
// best sellers with 20, 2,000 and 20,000 sale lines each. Every sale has its own code and ids, as
// at a real till. The goal is a median under 5 ms at every size, within 1.3x of the raw writes below.
//
// Beside it, raw SQLite doing the same writes in one durable commit on its own connection: the
// header, the ten lines' status and code, the VAT line, ten product totals and twelve queue rows.
#include <benchmark/benchmark.h>

#include "history_shop.h"
#include "raw_sqlite.h"
#include "sales/simpan_data.h"

namespace {

using namespace bench;

constexpr int kSaleLines = 10;

void cartOf(HistoryShop& s, int group) {
  auto& db = s.ctx->db();
  const int64_t sale = ++s.sales;
  db.transaction([&] {
    for (int k = 0; k < kSaleLines; ++k) {
      const int64_t produk = groupProduct(group, static_cast<int>(sale * kSaleLines + k));
      db.run("INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
             "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
             "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
             {int64_t{12}, int64_t{1'300'000'000'000'000} + sale * 100 + k, std::string(""), produk,
              "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk), int64_t{7}, int64_t{2},
              int64_t{10000}, int64_t{20000}, std::string("MASUK"), std::string(""), std::string("2024-03-07"),
              std::string("Keranjang")});
    }
  });
}

void BM_FinishSale(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  Context& ctx = *s.ctx;
  auto& db = ctx.db();
  db.run("DELETE FROM m_settingan_aplikasi where kategori = 'Koneksi'");
  db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                   {std::string("Offline"), std::string("Koneksi"), int64_t{1}});
  ctx.akun.nama_ppn = "PPN";
  const auto queuedBefore = db.query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>();
  int64_t sales = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cartOf(s, group);  // the cart the catalogue taps would have made
    const std::string kode = "PJ-BENCH-" + std::to_string(s.sales);
    ctx.formSlots.setEdit(10)->setText(kode);
    ctx.formSlots.setEdit(11)->setText("Transaksi Penjualan " + kode);
    ctx.formSlots.setSpinnertxt(12, "TUNAI");
    ctx.formSlots.setSpinnertxt(13, "Tersimpan");
    sales::setJumlahData(ctx);
    ctx.pos.ppn_amount = ctx.pos.total * 11 / 100;
    ctx.pos.paid = ctx.pos.total + ctx.pos.ppn_amount;
    ctx.pos.remaining = 0;
    ++sales;
    state.ResumeTiming();

    if (!sales::setSimpanData(ctx)) state.SkipWithError("the sale was not saved");
  }
  // Each sale queues its own records only (a header, its lines, the VAT line).
  const auto queued = db.query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>() - queuedBefore;
  state.counters["queued_per_sale"] = static_cast<double>(queued) / static_cast<double>(sales);
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_FinishSale)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FinishSale_RawSqlite(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  sqlite3_stmt *begin = nullptr, *header = nullptr, *lines = nullptr, *vat = nullptr, *produk = nullptr,
               *queue = nullptr, *commit = nullptr, *cart = nullptr;
  const std::string record(600, 'x');  // about the size of one base64 change record
  for (auto _ : state) {
    state.PauseTiming();
    // The cart is written on this connection, as the app's is on its own: a write from another
    // connection would drop this one's page cache and make the raw figure pay for re-reading it.
    const int64_t sale = ++s.sales;
    raw.exec("BEGIN");
    for (int k = 0; k < kSaleLines; ++k) {
      const int64_t id = groupProduct(group, static_cast<int>(sale * kSaleLines + k));
      raw.run(cart,
              "INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
              "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
              "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {int64_t{12}, int64_t{1'300'000'000'000'000} + sale * 100 + k, std::string(""), id,
               "BRG" + std::to_string(id) + " / Barang " + std::to_string(id), int64_t{7}, int64_t{2},
               int64_t{10000}, int64_t{20000}, std::string("MASUK"), std::string(""), std::string("2024-03-07"),
               std::string("Keranjang")});
    }
    raw.exec("COMMIT");
    const std::string kode = "PJ-RAW-" + std::to_string(s.sales);
    state.ResumeTiming();
    raw.run(begin, "BEGIN IMMEDIATE", {});
    raw.run(header,
            "INSERT INTO t_minimarket_transaksi (id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, "
            "status, jenis_pembayaran, tgl, status_transaksi) VALUES (12, ?, ?, 7, 222000, 'MASUK', 'TUNAI', "
            "'2024-03-07', 'Tersimpan')",
            {kode, "Transaksi Penjualan " + kode});
    raw.run(lines,
            "UPDATE t_minimarket_transaksi_log SET kode_transaksi = ?, status_transaksi = 'Tersimpan', "
            "jenis_pembayaran = 'TUNAI' where id_jenis_transaksi = 7 and status_transaksi = 'Keranjang'",
            {kode});
    raw.run(vat,
            "INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, nama_transaksi, "
            "id_jenis_transaksi, jumlah, harga, total, status, tgl, status_transaksi) VALUES (12, ?, ?, -10, 'PPN', 7, "
            "1, 22000, 22000, 'MASUK', '2024-03-07', 'Tersimpan')",
            {int64_t{1'400'000'000'000'000} + s.sales, kode});
    for (int k = 0; k < kSaleLines; ++k)
      raw.run(produk,
              "UPDATE t_minimarket_produk SET total_keluar = total_keluar + 2, total_harga_keluar = "
              "total_harga_keluar + 20000 where id = ?",
              {groupProduct(group, static_cast<int>(s.sales * kSaleLines + k))});
    for (int k = 0; k < kSaleLines + 2; ++k)
      raw.run(queue, "INSERT INTO m_resubmit (nama_tabel, status, isi_data) VALUES ('t_minimarket_transaksi_log', "
                     "'insert', ?)",
              {record});
    raw.run(commit, "COMMIT", {});
  }
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_FinishSale_RawSqlite)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
