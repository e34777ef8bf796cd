#pragma once
// The rental shop's customers (one list for the whole run, on the Context's LaporanPelangganProvider) and the rental history
// of one customer: every booked line under the customer's NIK with its state against the clock.
#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "reports/paged_rows.h"

namespace lumora::reports {

inline constexpr char kPelangganKosong[] = "Data Laporan Pelanggan Belum Ada";
inline constexpr char kDetailPelangganKosong[] = "Data Detail Laporan Pelanggan Belum Ada";

// The shop's _transaksi_pelanggan rows, one per NIK (its newest row that matches), newest first,
// searched by the text of text slot 1 in the name, telephone or NIK.
class PelangganList : public PagedRows {
 public:
  void onSearchTextChanged(Context& ctx);

 protected:
  Json readPage(Context& ctx, int offset) override;
};

PelangganList& laporanPelangganList(Context& ctx);

// The statement of a page of a person list: the table's newest row of each group that matches the
// search columns (when search), newest first, 18 from an offset.
std::string personPageStatement(const std::string& table, const std::string& groupColumn,
                                const std::vector<std::string>& searchColumns, bool search);

// getDetailPelanggan: the customer's booked lines, newest first, each with the header's tgl, nama (the
// service, else the hired worker) and status_transaksi1 (its state at now, "yyyy-MM-dd HH:mm:ss").
db::SqliteJson rentalHistory(Context& ctx, const std::string& nik, const std::string& now);
std::string rentalHistoryStatement(const std::string& word);

// The picture of the history rows: the icon of the menu entry of the shop's table with the suffix,
// else the report entry's.
std::string historyPicture(Context& ctx, const std::string& suffix);

// The header of a sale by its code (an empty object when there is none).
db::SqliteJson saleHeader(Context& ctx, const std::string& kode);

// The badge colour (0xAARRGGBB) of a booking state.
uint32_t rentalBadgeColour(const std::string& status);

}  // namespace lumora::reports
