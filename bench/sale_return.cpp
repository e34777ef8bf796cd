// Sales returns in the back office.
//
// BM_ReturnLine: one sale line of a product marked "Return" on the return page of its sale opened again
// ("update" mode, "Offline", one durable commit): the line's rows take the status (found through
// idx_t_minimarket_transaksi_log_id_transaksi), their change record is built and queued, and the product's
// total_keluar and total_harga_keluar are read from the kept sums of its sale lines (t_minimarket_transaksi_log_rekap,
// kept by the lines' triggers, read by its key (kolom, item)), so the product's history is never summed. The
// products carry 20, 2,000 and 20,000 sale lines each; every iteration returns a line of its own. The goal is a
// median under 10 ms.
//
// BM_ReturnPage: the return page of a sale of 100 product lines (each with a bonus and a discount row) among
// 1,000,000 sale lines: its rows by kode_transaksi (idx_t_minimarket_transaksi_log_kode_transaksi), each line's
// product and sales person by id, and the header's total. The goal is under 50 ms.
//
// Beside each, raw SQLite running the same statements on its own connection.
#include <benchmark/benchmark.h>

#include "backoffice/sale_lines.h"
#include "backoffice/stock_form.h"
#include "history_shop.h"
#include "raw_sqlite.h"

namespace {

using namespace bench;
using Json = nlohmann::ordered_json;

Json returnParams() {
  return {{"label", "Return Penjualan"}, {"kode", "PJ-"}, {"add", "return"}, {"id_jenis_pembayaran", 7},
          {"status", "MASUK"}, {"tabel", "t_minimarket_produk"}, {"menu", {"Tersimpan", "Return"}},
          {"where", "id_jenis_transaksi=7"}};
}

backoffice::StockForm returnForm(Context& ctx, const std::string& kode) {
  ctx.formSlots.setEdit(1)->setText(kode);
  backoffice::StockForm form;
  form.word = ctx.pos.tabel_kode;
  form.params = returnParams();
  form.add = backoffice::kReturn;
  form.mode = backoffice::kUpdate;
  form.loadedStatus = "Tersimpan";
  return form;
}

// The not yet returned sale lines of the group's products, each returned once in this process.
Json linesOf(HistoryShop& s, int group) {
  return s.ctx->db().query(
      "select * from t_minimarket_transaksi_log where id_produk between ? and ? and status_transaksi in ('Tersimpan', 'Lunas', 'Kredit') "
      "order by id_transaksi",
      {groupProduct(group, 0), groupProduct(group, kGroupSize - 1)});
}

void BM_ReturnLine(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  Context& ctx = *s.ctx;
  offline(ctx);
  const Json lines = linesOf(s, group);
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (next >= lines.size()) {
      state.SkipWithError("no line left to return");
      break;
    }
    const Json& line = lines[next++];
    const backoffice::StockForm form = returnForm(ctx, line["kode_transaksi"]);
    ctx.formSlots.setEdit(18)->setText(std::to_string(line["jumlah"].get<int64_t>()));
    ctx.formSlots.setEdit(19)->setText("10000");
    state.ResumeTiming();
    if (!backoffice::EditProdukReturn(ctx, form, line, "Return")) state.SkipWithError("the line was not returned");
  }
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_ReturnLine)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(25)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReturnLine_RawSqlite(benchmark::State& state) {
  HistoryShop& s = historyShop();
  const int group = static_cast<int>(state.range(0));
  Context& ctx = *s.ctx;
  RawSqlite raw(db::databasePath(ctx.options().documentsDir).string());
  sqlite3_stmt *begin = nullptr, *mark = nullptr, *changed = nullptr, *queue = nullptr, *sums = nullptr,
               *produkUpdate = nullptr, *commit = nullptr;
  const std::string record(700, 'x');  // about the size of one base64 change record
  const Json lines = linesOf(s, group);
  size_t next = 0;
  for (auto _ : state) {
    if (next >= lines.size()) {
      state.SkipWithError("no line left to return");
      break;
    }
    const Json& line = lines[next++];
    const int64_t id = line["id_transaksi"].get<int64_t>(), produk = line["id_produk"].get<int64_t>();
    raw.run(begin, "BEGIN IMMEDIATE", {});
    raw.run(mark, "UPDATE t_minimarket_transaksi_log SET status_transaksi = 'Return' where id_transaksi = ?", {id});
    raw.run(changed, "select * from t_minimarket_transaksi_log where id_transaksi = ?", {id});
    raw.run(queue, "INSERT INTO m_resubmit (nama_tabel, status, isi_data) VALUES ('t_minimarket_transaksi_log', 'update', ?)",
            {record});
    raw.run(sums,
            "select jumlah, n_jumlah, total, n_total, tak_bulat from t_minimarket_transaksi_log_rekap where kolom = "
            "'id_produk' and item = ?",
            {produk});
    raw.run(produkUpdate, "UPDATE t_minimarket_produk SET total_keluar = total_keluar - 1, total_harga_keluar = "
                          "total_harga_keluar - 10000 where id = ?",
            {produk});
    raw.run(commit, "COMMIT", {});
  }
  state.SetLabel(std::to_string(kHistories[group]) + " lines per product");
}
BENCHMARK(BM_ReturnLine_RawSqlite)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(25)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A stored sale of 100 product lines, each with a bonus and a discount row, in the large shop.
const std::string& hundredLineSale() {
  static const std::string kode = [] {
    Context& ctx = *shop().ctx;
    auto& db = ctx.db();
    const std::string k = "PJ-BENCH-100";
    db.transaction([&] {
      db.run("INSERT INTO t_minimarket_transaksi (id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, "
             "status, jenis_pembayaran, status_transaksi, tgl) VALUES (0, 12, ?, 'Seratus', 7, 0, 'MASUK', 'TUNAI', "
             "'Tersimpan', '2024-03-07')",
             {k});
      for (int64_t i = 0; i < 100; ++i) {
        const int64_t produk = 1 + i * 97, id = int64_t{8'000'000'000'000} + i;
        const std::string nama = "Barang " + std::to_string(produk);
        auto row = [&](const std::string& n, int64_t jumlah, int64_t harga) {
          db.run("INSERT INTO t_minimarket_transaksi_log (id, id_toko, id_transaksi, kode_transaksi, id_produk, "
                 "nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, jenis_pembayaran, tgl, "
                 "status_transaksi) VALUES (0, 12, ?, ?, ?, ?, 7, ?, ?, ?, 'MASUK', 'TUNAI', '2024-03-07', 'Tersimpan')",
                 {id, k, produk, n, jumlah, harga, jumlah * harga});
        };
        row(nama, 2, 10000);
        row("Bonus " + nama, 1, 0);
        row("Potongan " + nama, 1, -500);
      }
    });
    return k;
  }();
  return kode;
}

void BM_ReturnPage(benchmark::State& state) {
  Context& ctx = *shop().ctx;
  const std::string& kode = hundredLineSale();
  const backoffice::StockForm form = returnForm(ctx, kode);
  for (auto _ : state) {
    const backoffice::SaleLinePage page = backoffice::saleLines(ctx, form, "", true);
    if (page.lines.size() != 100) state.SkipWithError("not the sale's 100 lines");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_ReturnPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReturnPage_RawSqlite(benchmark::State& state) {
  Context& ctx = *shop().ctx;
  const std::string& kode = hundredLineSale();
  RawSqlite raw(db::databasePath(ctx.options().documentsDir).string());
  sqlite3_stmt *rows = nullptr, *produk = nullptr, *header = nullptr;
  for (auto _ : state) {
    raw.run(rows, "select * from t_minimarket_transaksi_log where kode_transaksi = ? order by id_t_minimarket_transaksi_log",
            {kode});
    for (int64_t i = 0; i < 100; ++i)
      raw.run(produk, "select * from t_minimarket_produk where id = ? limit 1", {1 + i * 97});
    raw.run(header, "select total from t_minimarket_transaksi where kode_transaksi = ? limit 1", {kode});
  }
}
BENCHMARK(BM_ReturnPage_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
