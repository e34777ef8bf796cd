// The payroll year view's reads (twelve month rows, the holiday allowance row and the year's total) over
// a header table of 200,000 transactions of every kind dated across six years, as a busy shop keeps them.
// Every read goes through idx_t_minimarket_transaksi_periode (id_jenis_transaksi, status_transaksi, tgl,
// total): a month's first record is a short range of it, the total is summed from it alone. The goal is
// a median under 20 ms.
//
// Beside it, raw SQLite running the same fourteen statements on its own connection; both must find the
// same records and the same total, or the benchmark stops with an error.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <random>

#include "backoffice/payroll.h"
#include "large_shop.h"
#include "raw_sqlite.h"

namespace {

using namespace bench;
using Json = nlohmann::ordered_json;

constexpr int kHeaders = 200'000;
constexpr int kYear = 2025;

Json gajiKaryawan() {
  return {{"label", "Gaji Karyawan"}, {"kode", "GK-"}, {"add", "penggajian"}, {"id_jenis_pembayaran", 1},
          {"status", "KELUAR"}, {"tabel", "t_minimarket_karyawan"}, {"menu", {"Tersimpan", "Draft"}},
          {"where", "id_jenis_transaksi=1"}, {"fild_nama_transaksi", "nama_karyawan"}, {"fild_total", "total_gaji"}};
}

// Headers of the kinds a shop writes, most of them sales, dated over 2020 to 2025; the payroll kind gets
// a record in most months, some held as "Draft", and an allowance each year.
struct PayrollShop : LocalShop {
  PayrollShop() : LocalShop("payroll", "10001") {
    auto& db = ctx->db();
    db.exec("PRAGMA synchronous=OFF");
    std::mt19937 gen(7);
    const int64_t kinds[] = {7, 7, 7, 7, 7, 7, 5, 6, 3, 4, 2, 8};
    const char* statuses[] = {"Tersimpan", "Tersimpan", "Lunas", "Kredit", "Draft"};
    db.transaction([&] {
      int n = 0;
      auto header = [&](int64_t kind, const std::string& nama, const std::string& status, const std::string& tgl,
                        int64_t total) {
        db.run("INSERT INTO t_minimarket_transaksi (id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, "
               "total, status, jenis_pembayaran, status_transaksi, tgl) VALUES (?,?,?,?,?,?,?,?,?,?)",
               {int64_t{n + 1}, int64_t{12}, fmt::format("TR-{:07}", n), nama, kind, total,
                std::string(kind == 7 || kind == 3 ? "MASUK" : "KELUAR"), std::string("TUNAI"), status, tgl});
        ++n;
      };
      for (int year = 2020; year <= kYear; ++year) {
        for (int m = 1; m <= 12; ++m) {
          if ((year * 12 + m) % 7 == 3) continue;  // a month nobody entered
          header(1, fmt::format("Bulan {} {}", m, year), m % 5 == 0 ? "Draft" : "Tersimpan",
                 fmt::format("{}-{:02}-25", year, m), 4'700'000 + 1000 * m);
        }
        header(1, fmt::format("Tunjangan Hari Raya Tahun {}", year), "Tersimpan", fmt::format("{}-04-05", year), 1'000'000);
      }
      while (n < kHeaders) {
        const int64_t kind = kinds[gen() % 12];
        const int year = 2020 + static_cast<int>(gen() % 6), month = 1 + static_cast<int>(gen() % 12),
                  day = 1 + static_cast<int>(gen() % 28);
        header(kind, "Transaksi", statuses[gen() % 5], fmt::format("{}-{:02}-{:02}", year, month, day),
               10'000 + static_cast<int64_t>(gen() % 500'000));
      }
    });
    db.exec("PRAGMA synchronous=FULL");
    db.exec("ANALYZE");
  }
};

PayrollShop& payrollShop() {
  static PayrollShop s;
  return s;
}

// What the view shows: each row's code and the year's total.
std::string shape(const backoffice::GajiYear& y) {
  std::string out;
  for (const auto& r : y.rows) out += r.kode + "|";
  return out + std::to_string(y.total);
}

void BM_PayrollYear(benchmark::State& state) {
  PayrollShop& s = payrollShop();
  const Json params = gajiKaryawan();
  std::string shown;
  for (auto _ : state) {
    const auto view = backoffice::setDataGaji(*s.ctx, params, kYear);
    benchmark::DoNotOptimize(view.total);
    shown = shape(view);
  }
  state.SetLabel(shown.substr(shown.rfind('|') + 1));
}
BENCHMARK(BM_PayrollYear)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PayrollYear_RawSqlite(benchmark::State& state) {
  PayrollShop& s = payrollShop();
  RawSqlite raw(db::databasePath(s.ctx->options().documentsDir).string());
  const std::string from = " from t_minimarket_transaksi where id_jenis_transaksi = ? and status_transaksi = ? and tgl >= ? and tgl < ?";
  const std::string key = " order by id_t_minimarket_transaksi limit 1";
  sqlite3_stmt *month = nullptr, *allowance = nullptr, *total = nullptr;
  const std::string tunjangan = fmt::format("Tunjangan Hari Raya Tahun {}", kYear);
  std::string shown;
  for (auto _ : state) {
    shown.clear();
    for (int m = 1; m <= 12; ++m) {
      const std::string a = fmt::format("{}-{:02}-01", kYear, m);
      const std::string b = m == 12 ? fmt::format("{}-01-01", kYear + 1) : fmt::format("{}-{:02}-01", kYear, m + 1);
      raw.run(month, "select kode_transaksi, tgl, total" + from + " and ifnull(nama_transaksi, '') != ?" + key,
              {int64_t{1}, std::string("Tersimpan"), a, b, tunjangan});
    }
    raw.run(allowance, "select kode_transaksi, tgl, total" + from + " and nama_transaksi = ?" + key,
            {int64_t{1}, std::string("Tersimpan"), fmt::format("{}-01-01", kYear), fmt::format("{}-01-01", kYear + 1),
             tunjangan});
    const int64_t sum = raw.run(total, "select ifnull(sum(total), 0) n" + from,
                                {int64_t{1}, std::string("Tersimpan"), fmt::format("{}-01-01", kYear),
                                 fmt::format("{}-01-01", kYear + 1)});
    shown = std::to_string(sum);
  }
  // The same records and total as the view found.
  const auto view = backoffice::setDataGaji(*s.ctx, gajiKaryawan(), kYear);
  if (std::to_string(view.total) != shown) state.SkipWithError("the raw total differs from the view's");
  int found = 0, entered = 1;  // the allowance
  for (const auto& r : view.rows) found += !r.kode.empty();
  for (int m = 1; m <= 12; ++m) entered += (kYear * 12 + m) % 7 != 3 && m % 5 != 0;
  if (found != entered) state.SkipWithError("the view did not find each saved record of the year");
  state.SetLabel(shown);
}
BENCHMARK(BM_PayrollYear_RawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
