// The bill reprint page's list: the sales of one day, all payment kinds and statuses, newest first,
// as picker choices, in a shop with 250,000 sale headers over three years (about 230 a day); beside
// it, raw SQLite running the same statement through a prepared statement on a second connection.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <random>

#include "common/dates.h"
#include "large_shop.h"
#include "printing/transaksi_nota.h"

namespace {

using namespace lumora;

constexpr int kHeaders = 250'000;
constexpr char kDay[] = "2024-03-07";

struct Ledger : bench::LocalShop {
  Ledger() : LocalShop("reprint", "10001") {
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");  // only while the data is made
    std::mt19937 gen(5);
    const char* statuses[] = {"Tersimpan", "Tersimpan", "Tersimpan", "Kredit", "Lunas", "Draft", "Return"};
    const char* kinds[] = {"TUNAI", "NON TUNAI"};
    const LocalTime last{2024, 3, 7, 9, 0, 0};
    db.transaction([&] {
      for (int i = 0; i < kHeaders; ++i) {
        // Oldest first, as they were saved: the last ~230 fall on the benchmark's day.
        const LocalTime day = addCalendar(last, 0, 0, -((kHeaders - 1 - i) / 230), 0, 0, 0);
        db.run("INSERT INTO t_minimarket_transaksi (id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, "
               "total, status, jenis_pembayaran, status_transaksi, tgl) VALUES (12, ?, ?, 7, ?, 'MASUK', ?, ?, ?)",
               {"PJ-12" + std::to_string(230000000000 + i) + "7", "Pelanggan " + std::to_string(i % 500),
                int64_t{10000 + i % 90000}, std::string(kinds[gen() % 2]), std::string(statuses[gen() % 7]),
                formatDate(day)});
      }
    });
    db.exec("PRAGMA synchronous=FULL");
  }
};

Ledger& ledger() {
  static Ledger l;
  return l;
}

void BM_TransaksiNotaChoices(benchmark::State& state) {
  Context& ctx = *ledger().ctx;
  const printing::TransaksiNotaFilter filter{printing::kSemuaJenisPembayaran, printing::kSemuaStatusTransaksi, kDay, kDay};
  size_t n = 0;
  for (auto _ : state) {
    auto choices = printing::transaksiNotaChoices(ctx, filter);
    n = choices.size();
    benchmark::DoNotOptimize(choices);
  }
  state.counters["choices"] = static_cast<double>(n);
}
BENCHMARK(BM_TransaksiNotaChoices)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same statement with the bare C API, the choice texts joined as the page joins them.
void BM_RawTransaksiNotaChoices(benchmark::State& state) {
  Context& ctx = *ledger().ctx;
  sqlite3* raw = nullptr;
  sqlite3_open_v2(ctx.db().path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(raw,
                     "select nama_transaksi, kode_transaksi from t_minimarket_transaksi where id_jenis_transaksi = ? "
                     "and status_transaksi not in ('Draft', 'Return', 'Return Kredit', 'Deposit') "
                     "and tgl >= ? and tgl <= ? || '~' "
                     "and status_transaksi in ('Tersimpan', 'Kredit', 'Lunas', 'Lunas Tenor') "
                     "order by id_t_minimarket_transaksi desc",
                     -1, &st, nullptr);
  size_t n = 0;
  for (auto _ : state) {
    std::vector<std::string> out;
    sqlite3_bind_int64(st, 1, 7);
    sqlite3_bind_text(st, 2, kDay, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, kDay, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
      out.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " - " +
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_reset(st);
    n = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["choices"] = static_cast<double>(n);
  sqlite3_finalize(st);
  sqlite3_close(raw);
}
BENCHMARK(BM_RawTransaksiNotaChoices)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
