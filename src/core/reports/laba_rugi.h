#pragma once
// The statements over whole months: profit and loss (LabaRugi) for a month, a year or all time, and
// the income tax on turnover (PajakPPh) month by month for a year. Sums are read from the monthly
// sums where the statement allows it, else from the lines over date ranges.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/money.h"
#include "db/database.h"
#include "reports/report_table.h"

namespace lumora {
class Context;
}

namespace lumora::reports {

// A span of whole months: from and to as "yyyy-MM", both included, either open when empty; or one
// month number ("MM") of every year.
struct MonthSpan {
  std::string from, to;
  std::string everyYearMonth;
};

// The sum of total over the shop's lines that condition (over id_jenis_transaksi, status,
// status_transaksi, jenis_pembayaran) admits within span; a stored "where" reads the lines.
MoneySum spanSum(Context& ctx, const std::string& condition, const db::SqlValues& values, const MonthSpan& span,
               const std::string& whereSql = "", const db::SqlValues& whereValues = {});

inline constexpr char kSemuaBulan[] = "Semua Bulan";
inline constexpr char kSemuaTahun[] = "Semua Tahun";
inline constexpr char kOpsiBulan[] =
    "Semua Bulan_!_Januari_!_Februari_!_Maret_!_April_!_Mei_!_Juni_!_Juli_!_Agustus_!_September_!_Oktober_!_"
    "November_!_Desember";

// The profit-and-loss statement and its three tile texts.
struct LabaRugiData {
  std::vector<Row> rows;
  MoneySum pendapatan = 0, beban = 0, bersih = 0;
  std::string tilePendapatan = "0", tileBeban = "0", tileBersih = "0";
};

// initState: slot "1" this month's name, "2" this year, "6" "Portait", "5" every payment kind.
void initLabaRugiFilters(Context& ctx);
// "Semua Tahun_!_2023_!_..." up to this year.
std::string labaRugiYearOptions(Context& ctx);
// setgetData for the stored description's "isi" and the filter slots. An "isi" that is no list or an
// empty one gives the heading and total rows with 0; a "where" that is refused throws ReportError.
LabaRugiData labaRugiData(Context& ctx, const nlohmann::ordered_json& isi);
// "Periode " + slot "1" + " " + slot "2" + ", " + slot "5".
std::string labaRugiSubtitle(Context& ctx);
// The table of the screen and the PDF.
ReportTable labaRugiTable(Context& ctx, const nlohmann::ordered_json& description, LabaRugiData* data = nullptr);

// initState of the income tax: slot "2" this year, "6" "Portait".
void initPajakFilters(Context& ctx);
// setgetData: twelve months of the year in slot "2" and the total row, at the rate "pph" of "isi".
std::vector<Row> pajakRows(Context& ctx, const nlohmann::ordered_json& isi);
// The table of the screen; the PDF's subtitle adds the "keterangan".
ReportTable pajakTable(Context& ctx, const nlohmann::ordered_json& description, bool forPdf);

}  // namespace lumora::reports
