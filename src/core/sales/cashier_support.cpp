/*
 * Serves the cashier screen with direct queries on the shop's tables, handing back plain values
 * and leaving messages to the caller. A scan goes from product lookup to stock test to the cart
 * holder, which does the writing; the other functions only read. Those reads log a database error
 * and return an empty result, while scanProduk lets exceptions through.
 */
#include "sales/cashier_support.h"

#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {
namespace {

// Puts the cart's two values first, matching kCartWhere standing first in the condition.
db::SqlValues cartAnd(Context& ctx, db::SqlValues rest) {
  db::SqlValues out = cart::cartValues(ctx);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// name goes into the SQL unchecked, so pass only column names fixed in the code.
std::vector<std::string> column(Context& ctx, const std::string& suffix, const char* name) {
  std::vector<std::string> out;
  try {
    const std::string table = shopTable(ctx, suffix);
    for (const auto& r : ctx.db().query(std::string("select ") + name + " from " + table + " order by " + localKey(table)))
      out.push_back(asText(r[name]));
  } catch (const std::exception& e) {
    logLine(std::string("option list ") + suffix + ": " + e.what());
  }
  return out;
}

}  // namespace

ScanResult scanProduk(Context& ctx, ProvideController& cart, const std::string& code) {
  const std::string produk = shopTable(ctx, "_produk");
  auto rows = ctx.db().query("select id, nama from " + produk + " where kode_produk = ? order by " + localKey(produk) +
                                 " limit 1",
                             {code});
  if (rows.empty()) return {};
  // Starts as habis with the name already set, so a failed stock test can return it unchanged.
  ScanResult r{ScanOutcome::habis, asText(field(rows[0], "nama"))};
  const std::string id = asText(field(rows[0], "id"));
  if (!CekStokProduk(ctx, id, 1)) return r;
  cart.addProdukProvider(ctx, id, r.nama);
  r.outcome = ScanOutcome::added;
  return r;
}

// Only db::SqlError becomes the empty object; other exceptions reach the caller.
Row cartLineWith(Context& ctx, const std::string& columnName, int64_t marker) {
  try {
    const std::string log = shopTable(ctx, "_transaksi_log");
    auto rows = ctx.db().query("select * from " + log + " where " + cart::kCartWhere + " and " +
                                   db::checkIdentifier(columnName) + " = ? order by " + localKey(log) + " limit 1",
                               cartAnd(ctx, {marker}));
    if (!rows.empty()) return rows[0];
  } catch (const db::SqlError& e) {
    logLine(std::string("cart line: ") + e.what());
  }
  return Row::object();
}

std::vector<std::string> namaTeknisi(Context& ctx) { return column(ctx, "_teknisi", "nama_teknisi"); }
std::vector<std::string> namaSales(Context& ctx) { return column(ctx, "_sales", "nama_sales"); }

}  // namespace lumora::sales
