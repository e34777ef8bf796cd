// The item reports and the period statements over the report ledger (report_shop.h, 1,000,000 lines,
// 50,000 products). Measured: each product sub-report for May 2026 (goal: within 1.5x of raw SQLite,
// under 300 ms), profit and loss of ten lines for a month, a year and all time (under 100 ms, all
// time flat in history), the income tax of a year and the cash balance of a month (under 100 ms).
// Beside each, from the same run, raw SQLite running the same statements (raw_sqlite_ms) and the
// plain month-by-strftime statements over the lines that the monthly sums and date ranges replace
// (raw_plain_ms). Each label names the indexes its plan uses; LUMORA_BENCH_DETAIL=1 prints the whole
// query plans. The raw baseline of a sub-report steps the same statement over the same rows and reads
// each text cell; the app also writes every number cell as grouped text into the row list the table
// shows, work the baseline does not do. Most of that gap is the first touch of the rows' memory (15 to
// 22 MB for 50,000 rows), which the allocator hands back to the system when the rows are freed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "db/db_helper.h"
#include "raw_sqlite.h"
#include "report_shop.h"
#include "reports/laba_rugi.h"
#include "reports/laporan_item.h"
#include "reports/ledger_months.h"
#include "reports/saldo_kas.h"
#include "sales/stock_totals.h"

namespace {

using namespace bench;
using Json = nlohmann::ordered_json;
using Values = std::vector<RawSqlite::Value>;

const char* const kLabels[] = {"Produk Terlaris", "Omset Produk",  "Stok Produk",   "Bonus Produk",  "Inventori Produk",
                               "Potongan Harga Produk", "Komisi Produk", "Profit Produk", "Estimasi Modal"};

Values rawValues(const db::SqlValues& values) {
  Values out;
  for (const auto& v : values) {
    if (auto* n = std::get_if<int64_t>(&v)) out.emplace_back(*n);
    else if (auto* d = std::get_if<double>(&v)) out.emplace_back(*d);
    else if (auto* s = std::get_if<std::string>(&v)) out.emplace_back(*s);
    else out.emplace_back(std::monostate{});
  }
  return out;
}

db::SqlValues sqlValues(const Values& values) {
  db::SqlValues out;
  for (const auto& v : values) std::visit([&](const auto& x) { out.emplace_back(x); }, v);
  return out;
}

// The median of five raw runs of the statements.
double rawMs(RawSqlite& raw, const std::vector<std::pair<std::string, Values>>& statements) {
  std::vector<sqlite3_stmt*> prepared(statements.size(), nullptr);
  std::vector<double> ms;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < statements.size(); ++i) raw.run(prepared[i], statements[i].first, statements[i].second);
    ms.push_back(msSince(t0));
  }
  std::sort(ms.begin(), ms.end());
  return ms[2];
}

void plan(ReportShop& shop, const std::string& sql, const db::SqlValues& values) {
  if (std::getenv("LUMORA_BENCH_DETAIL"))
    std::fprintf(stderr, "%s\n", shop.ctx->db().query("explain query plan " + sql, values).dump().c_str());
}

// The indexes the statement's plan names, for the label ("USING [COVERING] INDEX <name>").
std::string servingIndexes(ReportShop& shop, const std::string& sql, const db::SqlValues& values) {
  std::vector<std::string> names;
  for (const auto& step : shop.ctx->db().query("explain query plan " + sql, values)) {
    const std::string detail = step["detail"].get<std::string>();
    const auto at = detail.find("INDEX ");
    if (at == std::string::npos || detail.find("AUTOMATIC") != std::string::npos) continue;
    std::string name = detail.substr(at + 6);
    name = name.substr(0, name.find(' '));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "no index" : out;
}

void BM_ItemLabel(benchmark::State& state) {
  ReportShop& shop = shopOf(1'000'000);
  const std::string label = kLabels[state.range(0)];
  const bool stockOut = label == "Inventori Produk";
  const Json entry = {{"label", label},
                      {"id_jenis_transaksi", {stockOut ? 6 : 7}},
                      {"data", stockOut ? Json{"Expired", "Rusak", "Hilang"} : Json{"Tersimpan", "Lunas"}}};
  auto& slots = shop.ctx->formSlots;
  reports::initItemFilters(*shop.ctx);
  slots.setDate("1", "2026-05-01");
  slots.setDate("2", "2026-05-31");
  const auto headers = reports::itemHeaders(reports::ItemKind::produk, label);
  slots.setSpinnertxt("8", headers.back());
  slots.setSpinnertxt("7", "Tertinggi");
  const db::SqlValues kinds = reports::kindFilter(entry);
  size_t rows = 0;
  for (auto _ : state) {
    auto r = reports::itemRows(*shop.ctx, reports::ItemKind::produk, kinds, entry);
    rows = r.size();
    benchmark::DoNotOptimize(r);
  }
  const auto st = reports::itemStatement(*shop.ctx, reports::ItemKind::produk, kinds, entry);
  RawSqlite raw(shop.ctx->db().path().string());
  state.counters["raw_sqlite_ms"] = rawMs(raw, {{st.sql, rawValues(st.values)}});
  state.counters["rows"] = static_cast<double>(rows);
  state.SetLabel(label + " [" + servingIndexes(shop, st.sql, st.values) + "]");
  plan(shop, st.sql, st.values);
}
BENCHMARK(BM_ItemLabel)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Ten statement lines; the last has a stored condition over the payment kind, which the monthly sums
// answer as the lines would.
const Json& labaRugiIsi() {
  static const Json isi = [] {
    Json out = Json::array();
    const std::pair<int, const char*> lines[] = {{7, "PENDAPATAN"},  {3, "PENDAPATAN"},  {5, "BEBAN USAHA"},
                                                 {4, "BEBAN USAHA"}, {1, "BEBAN USAHA"}, {2, "BEBAN USAHA"},
                                                 {8, "BEBAN USAHA"}, {11, "BEBAN USAHA"}, {12, "BEBAN USAHA"},
                                                 {13, "BEBAN USAHA"}};
    for (const auto& [kind, status] : lines)
      out.push_back({{"label", "Baris " + std::to_string(kind)},
                     {"id_jenis_transaksi", kind},
                     {"status_transaksi", {"Tersimpan", "Lunas"}},
                     {"status", status},
                     {"where", kind == 13 ? "jenis_pembayaran = 'TUNAI' or jenis_pembayaran = 'NON TUNAI'" : ""}});
    return out;
  }();
  return isi;
}

// The statements spanSum runs for one condition over a span of months, as raw text and values.
void spanStatements(std::vector<std::pair<std::string, Values>>& out, const std::string& cond, const Values& values,
                    const std::string& from, const std::string& to) {
  const std::string months = reports::ledgerMonthsTable(kLog);
  out.push_back({"select 1 from sqlite_master where type = 'trigger' and name = ?", {months + "_ai"}});
  std::string sql = "select " + db::wholeSumParts("total", "s") +
                    ", ifnull(sum(tak_bulat), 0) tak_bulat, ifnull(sum(n_total), 0) n, "
                    "ifnull(sum(typeof(total) = 'real' and abs(total) >= 9007199254740992), 0) lebar from " + months + " where " + cond;
  Values v = values;
  if (!from.empty()) {
    sql += " and bulan >= ? and bulan <= ?";
    v.emplace_back(from);
    v.emplace_back(to);
  }
  out.push_back({sql, v});
}

void BM_LabaRugi(benchmark::State& state) {
  ReportShop& shop = shopOf(static_cast<int>(state.range(1)));
  const int span = static_cast<int>(state.range(0));  // 0: May 2026, 1: 2026, 2: all time
  const std::string bulan = span == 0 ? "Mei" : reports::kSemuaBulan, tahun = span == 2 ? reports::kSemuaTahun : "2026";
  auto& slots = shop.ctx->formSlots;
  slots.setSpinnertxt("1", bulan);
  slots.setSpinnertxt("2", tahun);
  slots.setSpinnertxt("5", reports::kSemuaJenisPembayaran);
  for (auto _ : state) {
    auto d = reports::labaRugiData(*shop.ctx, labaRugiIsi());
    benchmark::DoNotOptimize(d);
  }
  const std::string from = span == 0 ? "2026-05" : span == 1 ? "2026-01" : "",
                    to = span == 0 ? "2026-05" : span == 1 ? "2026-12" : "";
  std::vector<std::pair<std::string, Values>> same, plain;
  for (const auto& line : labaRugiIsi()) {
    const int64_t kind = line["id_jenis_transaksi"].get<int64_t>();
    Values v = {kind, std::string("Tersimpan"), std::string("Lunas")};
    std::string cond = "id_jenis_transaksi in (?) and status_transaksi in (?, ?)";
    if (kind == 13) {  // its "where" names grouping columns only: the monthly sums answer it too
      cond += " and (jenis_pembayaran = ? or jenis_pembayaran = ?)";
      v.emplace_back(std::string("TUNAI"));
      v.emplace_back(std::string("NON TUNAI"));
    }
    spanStatements(same, cond, v, from, to);
    std::string sql = "select ifnull(sum(total), 0) total from " + std::string(kLog) +
                      " where id_jenis_transaksi = ? and status_transaksi in (?, ?)";
    Values pv = {kind, std::string("Tersimpan"), std::string("Lunas")};
    if (span == 0) {
      sql += " and strftime('%m', tgl) = ?";
      pv.emplace_back(std::string("05"));
    }
    if (span != 2) {
      sql += " and strftime('%Y', tgl) = ?";
      pv.emplace_back(std::string("2026"));
    }
    plain.push_back({sql, pv});
  }
  RawSqlite raw(shop.ctx->db().path().string());
  state.counters["raw_sqlite_ms"] = rawMs(raw, same);
  state.counters["raw_plain_ms"] = rawMs(raw, plain);
  const std::string monthly = "select sum(total) from " + reports::ledgerMonthsTable(kLog) +
                             " where id_jenis_transaksi in (7) and bulan >= '2026-05'";
  state.SetLabel("[" + servingIndexes(shop, monthly, {}) + "; the line with a where: " +
                 servingIndexes(shop, same.back().first, sqlValues(same.back().second)) + " on " +
                 (same.back().first.find("_rekap_bulan") != std::string::npos ? "the monthly sums" : "the lines") + "]");
  plan(shop, monthly, {});
}
BENCHMARK(BM_LabaRugi)
    ->ArgsProduct({{0, 1, 2}, {250'000, 1'000'000}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PajakTahun(benchmark::State& state) {
  ReportShop& shop = shopOf(1'000'000);
  shop.ctx->formSlots.setSpinnertxt("2", "2026");
  const Json isi = {{"keterangan", "PPh"}, {"pph", 0.005}};
  for (auto _ : state) {
    auto r = reports::pajakRows(*shop.ctx, isi);
    benchmark::DoNotOptimize(r);
  }
  const std::string cond = std::string("id_jenis_transaksi = 7 ") + sales::sql::status_total;
  std::vector<std::pair<std::string, Values>> same, plain;
  for (int m = 1; m <= 12; ++m) {
    const std::string month = fmt::format("2026-{:02}", m);
    spanStatements(same, cond, {}, month, month);
    plain.push_back({"select ifnull(sum(total), 0) total from " + std::string(kLog) + " where " + cond +
                         " and strftime('%m', tgl) = ? and strftime('%Y', tgl) = ?",
                     {fmt::format("{:02}", m), std::string("2026")}});
  }
  RawSqlite raw(shop.ctx->db().path().string());
  state.counters["raw_sqlite_ms"] = rawMs(raw, same);
  state.counters["raw_plain_ms"] = rawMs(raw, plain);
}
BENCHMARK(BM_PajakTahun)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaldoKasBulan(benchmark::State& state) {
  ReportShop& shop = shopOf(static_cast<int>(state.range(0)));
  shop.ctx->formSlots.setSpinnertxt("1", "Mei");
  shop.ctx->formSlots.setSpinnertxt("2", "2026");
  for (auto _ : state) {
    auto r = reports::saldoKasRows(*shop.ctx);
    benchmark::DoNotOptimize(r);
  }
  const std::string masuk = std::string("status = 'MASUK' and jenis_pembayaran = ? and id_jenis_transaksi != 10 ") +
                            sales::sql::status_total;
  const std::string keluar = "status = 'KELUAR' and jenis_pembayaran = ? and status_transaksi not in ('Draft', 'Kredit', 'Deposit')";
  std::vector<std::pair<std::string, Values>> same, plain;
  for (const char* x : {"TUNAI", "NON TUNAI"}) {
    const Values v = {std::string(x)};
    spanStatements(same, "id_jenis_transaksi = 10 and jenis_pembayaran = ?", v, "", "");
    spanStatements(same, masuk, v, "2023-01", "2026-04");
    spanStatements(same, keluar + " and id_jenis_transaksi != 10", v, "2023-01", "2026-04");
    spanStatements(same, masuk, v, "2026-05", "2026-05");
    spanStatements(same, keluar, v, "2026-05", "2026-05");
    const std::string t = std::string(kLog);
    plain.push_back({"select ifnull(sum(total), 0) total from " + t + " where id_jenis_transaksi = 10 and jenis_pembayaran = ?", v});
    plain.push_back({"select ifnull(sum(total), 0) total from " + t + " where " + masuk +
                         " and tgl between '2023-01-01' and '2026-04-30 00:00:00.000'", v});
    plain.push_back({"select ifnull(sum(total), 0) total from " + t + " where " + keluar +
                         " and id_jenis_transaksi != 10 and tgl between '2023-01-01' and '2026-04-30 00:00:00.000'", v});
    plain.push_back({"select ifnull(sum(total), 0) total from " + t + " where " + masuk +
                         " and strftime('%m', tgl) = '05' and strftime('%Y', tgl) = '2026'", v});
    plain.push_back({"select ifnull(sum(total), 0) total from " + t + " where " + keluar +
                         " and strftime('%m', tgl) = '05' and strftime('%Y', tgl) = '2026'", v});
  }
  RawSqlite raw(shop.ctx->db().path().string());
  state.counters["raw_sqlite_ms"] = rawMs(raw, same);
  state.counters["raw_plain_ms"] = rawMs(raw, plain);
}
BENCHMARK(BM_SaldoKasBulan)->Arg(250'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
