/*
 * Lists stored sales as picker texts and turns a chosen text back into its kode_transaksi. Both
 * functions read the shop's _transaksi table, and the second rebuilds the "name - code" text in
 * SQL, so the two formats must stay alike.
 */
#include "printing/transaksi_nota.h"

#include "common/context.h"
#include "db/db_helper.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::printing {

std::vector<std::string> transaksiNotaChoices(Context& ctx, const TransaksiNotaFilter& f) {
  std::vector<std::string> out;
  if (f.dari.empty()) return out;
  const std::string table = sales::shopTable(ctx, "_transaksi");
  // "~" sorts after every character of a time, so a row stored with its time still belongs to its
  // day; the bare column keeps the date index usable.
  std::string where =
      "where id_jenis_transaksi = ? and status_transaksi not in ('Draft', 'Return', 'Return Kredit', 'Deposit') "
      "and tgl >= ? and tgl <= ? || '~'";
  // Values bind by position: each condition appended below must push its value in the same order.
  // An empty sampai makes the upper bound just "~", which leaves the range open-ended.
  db::SqlValues values{sales::jenisTransaksi(ctx), f.dari, f.sampai};
  if (f.jenisPembayaran != kSemuaJenisPembayaran) {
    where += " and jenis_pembayaran = ?";
    values.push_back(f.jenisPembayaran);
  }
  if (f.status == kSemuaStatusTransaksi) {
    where += " and status_transaksi in ('Tersimpan', 'Kredit', 'Lunas', 'Lunas Tenor')";
  } else {
    where += " and status_transaksi = ?";
    values.push_back(f.status);
  }
  auto rows = db::selectSqlite(ctx.db(), table, "nama_transaksi, kode_transaksi", where,
                               "order by " + sales::localKey(table) + " desc", values);
  out.reserve(rows.size());
  for (const auto& r : rows)
    out.push_back(sales::asText(r["nama_transaksi"]) + " - " + sales::asText(r["kode_transaksi"]));
  return out;
}

std::optional<std::string> transaksiNotaKode(Context& ctx, const std::string& choice) {
  if (choice.empty()) return std::nullopt;
  const std::string table = sales::shopTable(ctx, "_transaksi");
  // In SQL a NULL joined to text gives NULL and would match nothing, hence ifnull. When several
  // sales share one text, the lowest local key wins.
  auto rows = db::selectSqlite(
      ctx.db(), table, "kode_transaksi",
      "where ifnull(nama_transaksi, '') || ' - ' || ifnull(kode_transaksi, '') = ? "
      "and status_transaksi not in ('Draft', 'Return', 'Return Kredit')",
      "order by " + sales::localKey(table) + " LIMIT 1", {choice});
  if (rows.empty()) return std::nullopt;
  return sales::asText(rows[0]["kode_transaksi"]);
}

}  // namespace lumora::printing
