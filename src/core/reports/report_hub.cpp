/*
 * Builds the tiles of the report page: three for the shop's cash, then one or more for each active
 * automatic menu entry. The cash figures come from sumOf, which prefers the monthly sums and falls
 * back to the transaction lines. Each menu entry is resolved to its table, its figures are fetched
 * once, and its name decides which tiles are made from them.
 */
#include "reports/report_hub.h"

#include <cmath>

#include "common/context.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "reports/ledger_months.h"
#include "reports/report_table.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "shell/dashboard_totals.h"

namespace lumora::reports {
namespace {

using Json = nlohmann::ordered_json;
using layout::textOf;

const std::string kMasuk = std::string("status = 'MASUK' ") + sales::sql::status_total;
// Only grouping columns of the monthly sums may be named here; with another column the sums could
// not answer the condition.
const std::string kKeluar = "status = 'KELUAR' and status_transaksi not in ('Draft', 'Kredit')";

// The fallback must give the same whole amount whatever type SQLite returns. A sum over no lines
// is null and counts as 0, and a fractional sum is rounded half away from zero, so 2.5 gives 3 and
// -2.5 gives -3.
int64_t sumOf(Context& ctx, const std::string& condition) {
  const std::string log = sales::shopTable(ctx, "_transaksi_log");
  if (auto kept = monthlySum(ctx.db(), log, condition)) return *kept;
  const Json r = ctx.db().query("select sum(total) n from " + log + " where " + condition).at(0)["n"];
  if (r.is_number_integer()) return r.get<int64_t>();
  return r.is_number() ? static_cast<int64_t>(std::llround(r.get<double>())) : 0;
}

// A figure that entryFigures does not supply becomes an empty text, so its tile still appears,
// without a value.
std::string at(const Json& row, const char* key) { return row.contains(key) ? textOf(row[key]) : std::string(); }

}  // namespace

int64_t saldoMasuk(Context& ctx) { return sumOf(ctx, kMasuk); }
int64_t saldoKeluar(Context& ctx) { return sumOf(ctx, kKeluar); }

std::vector<ReportTile> reportTiles(Context& ctx) {
  // Both sums are read once and the balance is taken from these same two values, so the first
  // three tiles agree with each other.
  const int64_t masuk = saldoMasuk(ctx), keluar = saldoKeluar(ctx);
  std::vector<ReportTile> tiles = {
      {1, "Total Saldo Masuk ", "Rp." + shell::groupedWhole(masuk), kIconMasuk},
      {2, "Total Saldo Keluar ", "Rp." + shell::groupedWhole(keluar), kIconKeluar},
      {3, "Total Saldo KAS ", rupiah(static_cast<double>(masuk - keluar)), kIconKas},
  };
  int next = 5;
  auto add = [&](std::string label, std::string value, const std::string& icon) {
    tiles.push_back({next, std::move(label), std::move(value), icon});
    // The number runs from 5 to 9 and then starts again at 1, so the sixth added tile gets 1, the
    // same as the first cash tile. It therefore cannot serve as a unique key.
    next = next % 9 + 1;
  };
  auto& db = ctx.db();
  const auto entries =
      db::selectSqlite(db, "m_mobile_menu", "*", "where status = 'Otomatis' and flag_active = '1'", "order by urutan");
  for (const auto& entry : entries) {
    auto def = db::selectSqlite(db, "m_mobile_sqlite", "nama", "where id = ?", "order by id limit 1",
                                {at(entry, "id_mobile_sqlite")});
    // One undefined table stops the whole list: the exception discards the tiles already built.
    if (def.empty()) throw ReportError("an entry whose table is not defined");
    const std::string table = textOf(def[0]["nama"]);
    const std::string n = at(entry, "nama"), icon = at(entry, "icon");
    const Json f = shell::entryFigures(ctx, n, table);
    // The comparison is with the exact stored name, which also becomes part of the labels; a name
    // that matches no branch gets just its count.
    if (n == "Produk") {
      add("Total " + n, at(f, "jumlah"), icon);
      add("Stok Awal " + n, at(f, "stok_awal"), icon);
      add(n + " Masuk", at(f, "total_masuk"), kIconProdukMasuk);
      add(n + " Keluar", at(f, "total_keluar"), kIconProdukKeluar);
      add(n + " Inventori", at(f, "total_expired"), icon);
      add("Sisa Stok " + n, at(f, "total"), icon);
    } else if (n == "Karyawan" || n == "Sales") {
      add("Total " + n, at(f, "jumlah"), icon);
      add("Gaji " + n + " / Bulan", "Rp." + at(f, "total"), icon);
    } else if (n == "Aset") {
      add("Total " + n, at(f, "jumlah"), icon);
      add("Total Biaya " + n, "Rp." + at(f, "total"), icon);
    } else if (n == "Member") {
      add("Total " + n, at(f, "jumlah"), icon);
      add("Total Potongan " + n, "Rp." + at(f, "potongan"), icon);
    } else if (n == "Biaya Pengantaran") {
      add("Data " + n, at(f, "jumlah"), icon);
      add("Total Biaya " + n, "Rp." + at(f, "pengiriman"), icon);
    } else {
      add("Total " + n, at(f, "jumlah"), icon);
    }
  }
  return tiles;
}

}  // namespace lumora::reports
