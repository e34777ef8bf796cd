#pragma once
// The cashier report's shift list (one for the whole run, on the Context's LaporanKasirProvider) and its finance
// ledger (LaporanKasirTransaksi): every line of the shop in a range with the cashier and shift under
// which it was recorded.
#include <string>
#include <vector>

#include "db/database.h"
#include "reports/paged_rows.h"
#include "reports/report_table.h"

namespace lumora::reports {

inline constexpr char kShiftKasirKosong[] = "Data Laporan Shift Kasir Belum Ada";
inline constexpr char kLaporanKasirJudul[] = "Semua Status Transaksi";

// The shifts of t_checking whose tgl lies between date slots "18" and "19", searched by the text of
// text slot 1 in the cashier's or the shift's name, newest (highest id) first.
class KasirShiftList : public PagedRows {
 public:
  // Restarts the list when the search text is empty or at least 3 characters long.
  void onSearchTextChanged(Context& ctx);
  // The statement of a page and its values (for the benchmark).
  static std::string pageStatement(bool search);

 protected:
  Json readPage(Context& ctx, int offset) override;
};

// The application-wide shift list.
KasirShiftList& laporanKasirList(Context& ctx);

// Date slot "18" the first of this month, "19" today.
void initShiftFilters(Context& ctx);
// Date slots "1" and "2" as the ledger, "5" every payment kind, "6" "Portait".
void initKasirLedgerFilters(Context& ctx);

// "Dari Tanggal " + start + " - " + end + ", " + the payment word (dates dd/MM/yyyy).
std::string kasirLedgerSubtitle(Context& ctx);
std::vector<std::string> kasirLedgerHeaders();
std::vector<std::string> kasirLedgerWidths();
// The statement the ledger runs (lines table, with or without the payment filter).
std::string kasirLedgerStatement(const std::string& table, bool payment);
// setgetData: one row per line of the range not in "Draft" or "Deposit", newest first, then the total
// row. Throws ReportError when the lines cannot be read.
std::vector<Row> kasirLedgerRows(Context& ctx);
// The whole table of "Lihat Data" / "Cetak Data".
ReportTable laporanKasirTransaksi(Context& ctx);

}  // namespace lumora::reports
