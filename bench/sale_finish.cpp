// Finishing a cash sale of ten lines with VAT (VAT line, header, lines moved, change records built
// and queued in "Offline" mode, totals recomputed, one durable commit) in a shop with 50,000
// products and 1,000,000 sale lines. The goal is under 20 ms.
#include <benchmark/benchmark.h>

#include "large_shop.h"
#include "sales/simpan_data.h"
#include "sales/transaksi_tables.h"

namespace {

using namespace bench;

constexpr int kSaleLines = 10;

void BM_FinishSale(benchmark::State& state) {
  Shop& s = shop();
  Context& ctx = *s.ctx;
  auto& db = ctx.db();
  db.run("DELETE FROM m_settingan_aplikasi where kategori = 'Koneksi'");
  db::insertSqlite(db, "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                   {std::string("Offline"), std::string("Koneksi"), int64_t{1}});
  ctx.akun.nama_ppn = "PPN";
  int64_t sale = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The cart the catalogue taps would have made.
    ++sale;
    db.transaction([&] {
      for (int k = 0; k < kSaleLines; ++k) {
        const int64_t produk = 1 + (sale * kSaleLines + k) * 7919 % kProducts;
        db.run("INSERT INTO t_minimarket_transaksi_log (id_toko, id_transaksi, kode_transaksi, id_produk, "
               "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
               "status_transaksi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
               {int64_t{12}, int64_t{1'300'000'000'000'000} + sale * 100 + k, std::string(""), produk,
                "BRG" + std::to_string(produk) + " / Barang " + std::to_string(produk), int64_t{7}, int64_t{2},
                int64_t{10000}, int64_t{20000}, std::string("MASUK"), std::string(""), std::string("2024-03-07"),
                std::string("Keranjang")});
      }
    });
    const std::string kode = "PJ-BENCH-" + std::to_string(sale);
    ctx.formSlots.setEdit(10)->setText(kode);
    ctx.formSlots.setEdit(11)->setText("Transaksi Penjualan " + kode);
    ctx.formSlots.setSpinnertxt(12, "TUNAI");
    ctx.formSlots.setSpinnertxt(13, "Tersimpan");
    sales::setJumlahData(ctx);
    ctx.pos.ppn_amount = ctx.pos.total * 11 / 100;
    ctx.pos.paid = ctx.pos.total + ctx.pos.ppn_amount;
    ctx.pos.remaining = 0;
    state.ResumeTiming();

    if (!sales::setSimpanData(ctx)) state.SkipWithError("the sale was not saved");
  }
  state.counters["queued"] =
      static_cast<double>(db.query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>());
}
BENCHMARK(BM_FinishSale)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
