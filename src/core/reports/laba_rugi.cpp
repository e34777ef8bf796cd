/*
 * Builds the profit-and-loss and turnover-tax tables from the shop's transaction lines. The init
 * functions fill the form slots with starting filters, and the row builders read the slots again,
 * so these must be set before a table is asked for. Both reports get their sums from spanSum,
 * which prefers monthly sums and falls back to the single lines. An unusable month or year ends in
 * ReportError, not in a table of zeros. The table functions add title, headers and column widths
 * around the rows.
 */
#include "reports/laba_rugi.h"

#include <cmath>

#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "reports/laporan_keuangan.h"
#include "reports/ledger_months.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "shell/dashboard_totals.h"

namespace lumora::reports {
namespace {

using Json = nlohmann::ordered_json;

// "yyyy-MM" of the month after.
std::string nextMonth(const std::string& month) {
  int y = std::stoi(month.substr(0, 4)), m = std::stoi(month.substr(5, 2));
  // December rolls over: "2023-12" gives "2024-01".
  if (++m > 12) {
    m = 1;
    ++y;
  }
  return std::to_string(y) + "-" + setBulanString(m);
}

const Json& member(const Json& row, const char* key) {
  // One shared null value lets a missing key be returned by reference. Looping over it runs zero
  // times, and member on it gives null again, so lookups can be chained.
  static const Json none;
  if (!row.is_object()) return none;
  auto it = row.find(key);
  return it == row.end() ? none : *it;
}

// A money cell as the statements show it: id_ID cut at the first ",".
std::string money(MoneySum v) { return rupiah(v); }

}  // namespace

MoneySum spanSum(Context& ctx, const std::string& condition, const db::SqlValues& values, const MonthSpan& span,
               const std::string& whereSql, const db::SqlValues& whereValues) {
  const std::string table = sales::shopTable(ctx, "_transaksi_log");
  auto& db = ctx.db();
  // "yyyy-MM" texts sort in month order, so a plain comparison finds a reversed span; its sum is 0
  // without a query.
  if (!span.from.empty() && !span.to.empty() && span.to < span.from) return 0;
  // A condition in whereSql may need columns of the single lines, so only a call without one tries
  // the monthly sums.
  if (whereSql.empty()) {
    std::string cond = condition;
    db::SqlValues v = values;
    if (!span.everyYearMonth.empty()) {
      // substr counts from 1: characters 6 and 7 of "2024-03" are "03", the form everyYearMonth
      // has.
      cond += " and substr(bulan, 6, 2) = ?";
      v.push_back(span.everyYearMonth);
    }
    if (!span.from.empty()) {
      cond += " and bulan >= ?";
      v.push_back(span.from);
    }
    if (!span.to.empty()) {
      cond += " and bulan <= ?";
      v.push_back(span.to);
    }
    // Without a value from monthlySum, the same question is put to the lines below.
    if (auto sum = monthlySum(db, table, cond, v)) return *sum;
  }
  // Values are bound by position, so they are added in the order of their question marks:
  // condition, span, then whereSql.
  std::string sql = "from " + table + " where " + condition;
  db::SqlValues v = values;
  if (!span.everyYearMonth.empty()) {
    sql += " and strftime('%m', tgl) = ?";
    v.push_back(span.everyYearMonth);
  }
  if (!span.from.empty()) {
    sql += " and tgl >= ?";
    v.push_back(span.from + "-01");
  }
  if (!span.to.empty()) {
    // The upper bound is the first day of the month after: "2024-02" becomes tgl < "2024-03-01".
    // That keeps the last day whatever time of day a line carries, and needs no month lengths.
    sql += " and tgl < ?";
    v.push_back(nextMonth(span.to) + "-01");
  }
  if (!whereSql.empty()) {
    sql += " and " + whereSql;
    v.insert(v.end(), whereValues.begin(), whereValues.end());
  }
  return linesSum(db, sql, v);
}

void initLabaRugiFilters(Context& ctx) {
  auto& slots = ctx.formSlots;
  slots.setSpinnertxt("1", setMonth(ctx.clock().now().month));
  slots.setSpinnertxt("2", std::to_string(getYear(ctx.clock())));
  slots.setSpinnertxt("6", kPortait);
  slots.setSpinnertxt("5", kSemuaJenisPembayaran);
}

std::string labaRugiYearOptions(Context& ctx) { return std::string(kSemuaTahun) + "_!_" + shell::yearOptions(ctx); }

LabaRugiData labaRugiData(Context& ctx, const Json& isi) {
  const auto& slots = ctx.formSlots;
  const std::string bulan = slots.getSpinnertxt("1"), tahun = slots.getSpinnertxt("2"),
                    bayar = slots.getSpinnertxt("5");
  MonthSpan span;
  const std::string month = bulan == kSemuaBulan ? "" : setMonthToNumber(bulan);
  const std::string mm = month.empty() ? "" : setBulanString(std::stoi(month));
  // An empty mm is right only for "Semua Bulan"; with any other text it means the name gave no
  // month number.
  if (bulan != kSemuaBulan && mm.empty()) throw ReportError("a month that is no month name");
  if (tahun != kSemuaTahun) {
    if (tahun.size() != 4 || !sales::parseInt64(tahun)) throw ReportError("a year that is no year");
    // A year alone runs from "01" to "12"; a chosen month gives both ends the same value, such as
    // "2024-03".
    span.from = tahun + "-" + (mm.empty() ? "01" : mm);
    span.to = tahun + "-" + (mm.empty() ? "12" : mm);
  } else {
    // With all years chosen, mm picks that month in every year, and an empty mm leaves the span
    // open on both sides.
    span.everyYearMonth = mm;
  }
  LabaRugiData d;
  // Two lists, because "isi" may mix income and cost lines; each keeps the order of "isi" under
  // its own heading.
  std::vector<std::pair<std::string, MoneySum>> pendapatan, beban;
  if (isi.is_array() && !isi.empty()) {
    const std::string table = sales::shopTable(ctx, "_transaksi_log");
    if (db::tableColumnNames(ctx.db(), table).empty()) throw ReportError("the shop has no transaction lines table");
    for (const auto& line : isi) {
      const std::string status = entryText(line, "status");
      if (status != "PENDAPATAN" && status != "BEBAN USAHA") continue;  // shows nowhere
      const db::SqlValues kinds = kindFilter(line);
      std::vector<std::string> words;
      for (const auto& w : member(line, "status_transaksi"))
        if (w.is_string()) words.push_back(w.get<std::string>());
      // Read before the check on kinds and words, so a refused "where" fails the statement even
      // when its line would add nothing.
      const StoredCondition where = storedCondition(ctx.db(), table, member(line, "where"));
      MoneySum total = 0;
      // Without a kind or a status word nothing can match: the query is skipped and the line still
      // shows, with 0.
      if (!kinds.empty() && !words.empty()) {
        std::string cond = "id_jenis_transaksi in (" + db::placeholders(kinds.size()) + ") and status_transaksi in (" +
                           db::placeholders(words.size()) + ")";
        db::SqlValues values = kinds;
        values.insert(values.end(), words.begin(), words.end());
        if (bayar != kSemuaJenisPembayaran) {
          cond += " and jenis_pembayaran = ?";
          values.push_back(bayar);
        }
        // A "where" over the grouping columns is answered by the monthly sums too, so all time
        // stays a few rows per month instead of every line of the kind.
        StoredCondition overLines = where;
        if (!where.sql.empty()) {
          if (auto over = monthlyCondition(ctx.db(), table, member(line, "where").get<std::string>())) {
            // spanSum may still run cond over the lines when there is no monthly sum, so this text
            // has to hold for both tables.
            cond += " and " + over->sql;
            values.insert(values.end(), over->values.begin(), over->values.end());
            // The "where" is now part of cond. Left here as well, it would be applied twice and
            // keep spanSum from trying the monthly sums.
            overLines = {};
          }
        }
        total = spanSum(ctx, cond, values, span, overLines.sql, overLines.values);
      }
      // Costs are stored as zero or negative whatever sign their sum had: 5000 becomes -5000, and
      // -5000 stays.
      if (status == "PENDAPATAN")
        pendapatan.emplace_back(entryText(line, "label"), total);
      else
        beban.emplace_back(entryText(line, "label"), total <= 0 ? total : -total);
    }
  }
  d.rows.push_back({"PENDAPATAN :", ""});
  for (const auto& [label, total] : pendapatan) {
    d.rows.push_back({label, money(total)});
    d.pendapatan += total;
  }
  d.rows.push_back({"TOTAL PENDAPATAN :", money(d.pendapatan)});
  d.rows.push_back({"BEBAN USAHA :", ""});
  for (const auto& [label, amount] : beban) {
    d.rows.push_back({label, money(amount)});
    d.beban += amount;
  }
  d.rows.push_back({"TOTAL BEBAN USAHA :", money(d.beban)});
  // An addition, since beban is never above zero: 90000 and -30000 give 60000.
  d.bersih = d.pendapatan + d.beban;
  d.rows.push_back({"TOTAL LABA BERSIH", money(d.bersih)});
  d.tilePendapatan = currencyFormatter(d.pendapatan);
  d.tileBeban = currencyFormatter(d.beban);
  d.tileBersih = currencyFormatter(d.bersih);
  return d;
}

std::string labaRugiSubtitle(Context& ctx) {
  const auto& slots = ctx.formSlots;
  return "Periode " + slots.getSpinnertxt("1") + " " + slots.getSpinnertxt("2") + ", " + slots.getSpinnertxt("5");
}

ReportTable labaRugiTable(Context& ctx, const Json& description, LabaRugiData* data) {
  ReportTable t;
  t.title = entryText(description, "judul");
  t.subtitle = labaRugiSubtitle(ctx);
  t.headers = {"Keterangan", "Total"};
  LabaRugiData d = labaRugiData(ctx, member(description, "isi"));
  t.rows = d.rows;
  t.widths = {"L", "M", "M"};
  // t.rows is a copy, so d is still whole when it moves to the caller.
  if (data) *data = std::move(d);
  return t;
}

void initPajakFilters(Context& ctx) {
  ctx.formSlots.setSpinnertxt("2", std::to_string(getYear(ctx.clock())));
  ctx.formSlots.setSpinnertxt("6", kPortait);
}

std::vector<Row> pajakRows(Context& ctx, const Json& isi) {
  const std::string tahun = ctx.formSlots.getSpinnertxt("2");
  if (tahun.size() != 4 || !sales::parseInt64(tahun)) throw ReportError("a year that is no year");
  const Json& rate = member(isi, "pph");
  // The rate is a plain factor: 0.005 on 1000000 gives 5000. A missing rate, or one that is
  // neither number nor text, counts as 0.
  const double pph = rate.is_number() ? rate.get<double>() : rate.is_string() ? static_cast<double>(wholeAmount(rate)) : 0;
  if (db::tableColumnNames(ctx.db(), sales::shopTable(ctx, "_transaksi_log")).empty())
    throw ReportError("the shop has no transaction lines table");
  // Sales that were actually paid: the money condition without its leading "and ".
  const std::string cond = std::string("id_jenis_transaksi = 7 ") + sales::sql::status_total;
  std::vector<Row> rows;
  MoneySum omsetSum = 0, pajakSum = 0;
  for (int m = 1; m <= 12; ++m) {
    const std::string month = tahun + "-" + setBulanString(m);
    // The same month at both ends makes a span of one month.
    const MoneySum omset = spanSum(ctx, cond, {}, {month, month, ""});
    // Each month shows its tax rounded, so the column adds up to its total.
    const long double tax = std::round(static_cast<long double>(omset) * pph);
    // Has to come before the cast, because converting a NaN, an infinity or a value outside the
    // target's range is undefined in C++.
    if (!std::isfinite(tax) || std::fabs(tax) > 1e36L) throw ReportError("a tax out of range");
    const MoneySum pajak = static_cast<MoneySum>(tax);
    rows.push_back({"PPh Periode " + setMonth(m) + " " + tahun, money(omset), money(pajak)});
    omsetSum += omset;
    // Adds the rounded values: twelve months of 1010 at 0.005 give 5.05 each, shown as 5, so the
    // total is 60, while the tax on the year's 12120 would round to 61.
    pajakSum += pajak;
  }
  rows.push_back({"Total Pajak Usaha PPh :", money(omsetSum), money(pajakSum)});
  return rows;
}

ReportTable pajakTable(Context& ctx, const Json& description, bool forPdf) {
  ReportTable t;
  t.title = entryText(description, "judul");
  t.subtitle = "Tahun " + ctx.formSlots.getSpinnertxt("2") + ", ";
  if (forPdf) t.subtitle += entryText(member(description, "isi"), "keterangan");
  t.headers = {"Laporan PPh Periode", "Total Omset", "Total PPh"};
  t.rows = pajakRows(ctx, member(description, "isi"));
  t.widths = {"L", "M", "M"};
  return t;
}

}  // namespace lumora::reports
