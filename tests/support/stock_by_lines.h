#pragma once
// The stock each product of a shop shows (opening stock, plus what came in, less what was sold and
// written off) beside the stock its lines give: what came in out of "Draft" (a bonus row a unit, a
// discount row none), less what was sold (returns and discount rows not counted) and written off.
#include <string>

#include "sales/stock_totals.h"

namespace lumora::testing {

// Rows of id, nama, shown, by_lines and terjual (units sold) of t_<word>_produk, in id order.
inline std::string stockByLinesSql(const std::string& word) {
  const std::string t = "t_" + word;
  const std::string sum = "(select ifnull(sum(jumlah), 0) from " + t + "_transaksi_log l where l.id_produk = p.id and ";
  return "select p.id, p.nama, ifnull(p.stok_awal, 0) + ifnull(p.total_masuk, 0) - ifnull(p.total_keluar, 0) - "
         "ifnull(p.total_expired, 0) shown, ifnull(p.stok_awal, 0) + " + sum +
         "id_jenis_transaksi = 5 and status = 'KELUAR' and status_transaksi <> 'Draft' and total >= 0) - " + sum +
         "id_jenis_transaksi = 7 " + sales::sql::status_jumlah + ") - " + sum +
         "id_jenis_transaksi = 6 and status = 'KELUAR') by_lines, " + sum + "id_jenis_transaksi = 7) terjual from " + t +
         "_produk p order by p.id";
}

}  // namespace lumora::testing
