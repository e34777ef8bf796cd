/*
 * Parks or discards what the cashier cart holds when a counter is left or loads something else.
 * pos.draft_kode decides the path: when set, the cart belongs to that order and the counter's own
 * park function stores it; when empty, the lines belong to nobody and are asked about or dropped.
 * orderInCart finds the loaded order from row statuses alone, and parkOrderInCart puts that answer
 * into draft_kode before parking.
 */
#include "counters/counter_cart.h"

#include "common/business.h"
#include "common/context.h"
#include "counters/klinik.h"
#include "counters/meja.h"
#include "counters/rental.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "shell/menu_dispatch.h"

namespace lumora::counters {

using sales::kDraft;
using sales::kKeranjang;

std::string counterKey(const Context& ctx) {
  if (ctx.pos.meja_open) return kPosRestaurant;
  if (ctx.pos.pasien_open) return kPosKlinik;
  if (ctx.pos.rental_open) return kPosRental;
  return "";
}

bool hasTable(Context& ctx, const std::string& table) { return ctx.db().hasSchemaObject("table", table); }

db::SqliteJson cartLines(Context& ctx) {
  const std::string log = sales::shopTable(ctx, "_transaksi_log");
  return ctx.db().query("select * from " + log + " where " + sales::cart::kCartWhere + " order by " +
                            sales::localKey(log),
                        sales::cart::cartValues(ctx));
}

void afterPark(Context& ctx) {
  ctx.formSlots.setResetdata();
  ctx.pos.draft_kode.clear();
  sales::setJumlahData(ctx);
}

void buangKeranjang(Context& ctx) {
  // The cart of no order: a reopened held sale would go back to being held, anything else is dropped.
  shell::keluarKeranjang(ctx);
  afterPark(ctx);
}

// False means draft_kode names an order that the caller must still park. True means r is final:
// either ask is set and nothing was touched, or the cart was empty and afterPark has already run.
bool parkWithoutOrder(Context& ctx, ParkResult& r) {
  if (!ctx.pos.draft_kode.empty()) return false;
  r.ask = !cartLines(ctx).empty();
  if (!r.ask) afterPark(ctx);
  return true;
}

// Group 3 is the restaurant and group 4 the clinic. An open restaurant order without lines also
// counts as loaded, because no line of it contradicts that.
std::string orderInCart(Context& ctx) {
  const int group = setStatusCode(ctx.pos.tabel_kode);
  if (group != 3 && group != 4) return "";
  const std::string header = sales::shopTable(ctx, "_transaksi");
  const std::string log = sales::shopTable(ctx, "_transaksi_log");
  const std::string exam = sales::shopTable(ctx, "_transaksi_pemeriksaan");
  if (!hasTable(ctx, header) || !hasTable(ctx, log) || (group == 4 && !hasTable(ctx, exam))) return "";
  // If several headers qualify, the one with the highest local key is taken.
  const std::string order = " order by h." + sales::localKey(header) + " desc limit 1";
  db::SqliteJson rows;
  if (group == 4) {
    // A waiting visit's header is "Draft"; only the loaded one's is "Keranjang".
    rows = ctx.db().query("select h.kode_transaksi k from " + header + " h where h.status_transaksi = ? and exists " +
                              "(select 1 from " + exam + " e where e.kode_transaksi = h.kode_transaksi and " +
                              "e.status_transaksi in (?, ?))" + order,
                          {std::string(kKeranjang), std::string(kBaru), std::string(kProses)});
  } else {
    // Every open order's header is "Keranjang"; a parked one has its lines "Draft", the loaded one none.
    rows = ctx.db().query("select h.kode_transaksi k from " + header + " h where h.status_transaksi = ? and " +
                              "ifnull(h.kode_transaksi, '') <> '' and not exists (select 1 from " + log +
                              " l where l.kode_transaksi = h.kode_transaksi and l.status_transaksi <> ?)" + order,
                          {std::string(kKeranjang), std::string(kKeranjang)});
  }
  return rows.empty() ? std::string() : sales::asText(rows[0]["k"]);
}

bool parkOrderInCart(Context& ctx, const std::string& keep) {
  const std::string kode = orderInCart(ctx);
  if (kode.empty() || kode == keep) return false;
  // The park functions read the order from draft_kode. Left empty, it would make them treat these
  // lines as a cart of no order and ask instead of parking. With it set they never ask, so their
  // result can be ignored.
  ctx.pos.draft_kode = kode;
  if (setStatusCode(ctx.pos.tabel_kode) == 3) simPanDraftMeja(ctx);
  else simPanDraftPasien(ctx);
  return true;
}

ParkResult simPanDraftRental(Context& ctx) {
  parkRental(ctx);
  return {false, kPosRental};
}

// The flags are tested in the same order as in counterKey. With none set, the result asks nothing
// and names no home.
ParkResult simPanDraft(Context& ctx) {
  if (ctx.pos.meja_open) return simPanDraftMeja(ctx);
  if (ctx.pos.pasien_open) return simPanDraftPasien(ctx);
  if (ctx.pos.rental_open) return simPanDraftRental(ctx);
  return {};
}

void parkOnLeave(Context& ctx) {
  if (counterKey(ctx).empty()) {
    shell::keluarKeranjang(ctx);
    return;
  }
  // Nobody can answer here, so a wish to ask counts as "Ya".
  if (simPanDraft(ctx).ask) buangKeranjang(ctx);
}

}  // namespace lumora::counters
