#pragma once
// The item reports: one filter frame (dates, status, payment kind, sort column and direction) over
// the sub-reports of the shop's products (LaporanProduk), menu items (LaporanMenu) and services
// (LaporanJasa). Each sub-report is one statement whose result columns carry its column keys.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/database.h"
#include "reports/report_table.h"

namespace lumora {
class Context;
}

namespace lumora::reports {

enum class ItemKind { produk, menu, jasa };

inline constexpr char kPilihUrutan[] = "* Pilih Berdasarkan Urutan";
inline constexpr char kPilihJenisUrut[] = "* Pilih Jenis Urut";
inline constexpr char kOpsiJenisUrut[] = "* Pilih Jenis Urut_!_Tertinggi_!_Terendah";
inline constexpr char kUrutanBelumDipilih[] = "Berdasarkan Urutan Belum Di Pilih";
inline constexpr char kJenisUrutBelumDipilih[] = "Jenis Urut Belum Di Pilih";

// A column's key: its text in lower case, blanks as "_".
std::string columnKey(const std::string& text);

// setHeader: the column texts of a sub-report (empty for a label outside the kind's table).
std::vector<std::string> itemHeaders(ItemKind kind, const std::string& label);
// The sort-column options: the prompt, then the column texts after the code and name columns.
std::string sortOptions(ItemKind kind, const std::string& label);
// Whether the screen offers the payment drop-down (every label but "Estimasi Modal").
bool itemShowsPayment(ItemKind kind, const std::string& label);

// initState: the ledger's filter slots plus the sort column "8" and direction "7" prompts.
void initItemFilters(Context& ctx);

// setAksidata's checks, first failure only: sort column, direction, then the date range. "" when
// the report may run.
std::string itemRefusal(Context& ctx, ItemKind kind, const std::string& label);

// getQueryData's statement for the filter slots and its values (the benchmark's raw baseline runs
// it too). Throws ReportError for a sort column the sub-report lacks or a missing table.
struct ItemStatement {
  std::string sql;
  db::SqlValues values;
};
ItemStatement itemStatement(Context& ctx, ItemKind kind, const db::SqlValues& kinds, const nlohmann::ordered_json& entry);

// getQueryData + setgetData: the statement of the sub-report for the filter slots and its output
// rows (no, code and name as they are, every other cell a whole number, grouped).
std::vector<Row> itemRows(Context& ctx, ItemKind kind, const db::SqlValues& kinds, const nlohmann::ordered_json& entry);

// setWidth: the PDF's codes; the table page's codes.
std::vector<std::string> itemPdfWidths(ItemKind kind);
std::vector<std::string> itemTableWidths(ItemKind kind);

// The whole report: title "Laporan " + label, the ledger's subtitle, the headers and rows, the
// table's or the PDF's width codes.
ReportTable laporanItem(Context& ctx, ItemKind kind, const db::SqlValues& kinds, const nlohmann::ordered_json& entry,
                        bool forPdf);

}  // namespace lumora::reports
