/*
 * Links restaurant tables to open orders purely by name: an order's header is called "<room> No
 * <number> <code>", and a table is taken while a "Keranjang" header starts with its name. The
 * table grid, the free list and the move all ask orderOfMeja. Opening a table loads its parked
 * lines or inserts a new header. Parking sets the lines to "Draft" but leaves the header
 * "Keranjang", which keeps the table taken.
 */
#include "counters/meja.h"

#include "common/context.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::counters {
namespace {

using sales::asText;
using sales::field;
using sales::kDraft;
using sales::kKeranjang;

std::string headerTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi"); }
std::string logTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi_log"); }

// Where the shop has no table list, both the grid and the list of free tables come out empty.
db::SqliteJson mejaRows(Context& ctx) {
  const std::string meja = sales::shopTable(ctx, "_meja");
  if (!hasTable(ctx, meja)) return db::SqliteJson::array();
  return ctx.db().query("select * from " + meja + " order by " + sales::localKey(meja));
}

std::string namaOf(const sales::Row& meja) {
  return namaMeja(asText(field(meja, "nama_ruangan")), asText(field(meja, "no_meja")));
}

}  // namespace

// Headers are written and searched with this exact spelling. Changing it would cut the orders
// already open off from their tables.
std::string namaMeja(const std::string& ruangan, const std::string& noMeja) { return ruangan + " No " + noMeja; }

// Only "Keranjang" headers count, so an order in another status leaves its table free. If several
// match, the one with the lowest local key is returned.
std::optional<OpenOrder> orderOfMeja(Context& ctx, const std::string& nama) {
  const std::string header = headerTable(ctx);
  // A prefix of the name, compared as text: "%" and "_" in a room's name are plain characters, and
  // table 1 is not table 10 thanks to the blank after the number.
  const std::string prefix = nama + " ";
  auto rows = ctx.db().query("select kode_transaksi, nama_transaksi from " + header +
                                 " where status_transaksi = ? and substr(nama_transaksi, 1, length(?)) = ? order by " +
                                 sales::localKey(header) + " limit 1",
                             {std::string(kKeranjang), prefix, prefix});
  if (rows.empty()) return std::nullopt;
  return OpenOrder{asText(rows[0]["kode_transaksi"]), asText(rows[0]["nama_transaksi"])};
}

std::vector<MejaRecord> loadMeja(Context& ctx) {
  std::vector<MejaRecord> out;
  for (const auto& m : mejaRows(ctx)) {
    MejaRecord r;
    r.id = asText(field(m, "id"));
    r.nama_ruangan = asText(field(m, "nama_ruangan"));
    r.no_meja = asText(field(m, "no_meja"));
    r.kapasitas = asText(field(m, "kapasitas"));
    // Occupancy is not read from the table row: without a matching order, status and the order
    // fields keep their defaults.
    if (auto order = orderOfMeja(ctx, namaMeja(r.nama_ruangan, r.no_meja))) {
      r.kode_transaksi = order->kode_transaksi;
      r.nama_transaksi = order->nama_transaksi;
      r.status = true;
    }
    out.push_back(std::move(r));
  }
  return out;
}

void ProvideControllerRestaurant::setDataMeja(Context& ctx) {
  listMeja = loadMeja(ctx);
  notifyListeners();
}

std::string setAddMeja(Context& ctx, const std::string& nama) {
  // Looked up before parking, so that the order of this very table is kept if the cart already
  // holds it. Any other loaded order is parked first, because its lines would otherwise mix with
  // the ones loaded below.
  const auto mine = orderOfMeja(ctx, nama);
  parkOrderInCart(ctx, mine ? mine->kode_transaksi : std::string());
  std::string kode;
  ctx.db().transaction([&] {
    // Asked again inside the transaction, so that the decision to insert a header rests on the
    // same state as the insert.
    if (auto order = orderOfMeja(ctx, nama)) {
      kode = order->kode_transaksi;
      const std::string log = logTable(ctx);
      // Must precede the update, which takes the lines out of "Draft". For an order already in the
      // cart it finds nothing, and the lines stay as they are.
      const auto lines = ctx.db().query("select * from " + log + " where kode_transaksi = ? and status_transaksi = ?",
                                        {kode, std::string(kDraft)});
      db::updateSqlite(ctx.db(), log, "status_transaksi = ?", "kode_transaksi = ? and status_transaksi = ?",
                       {std::string(kKeranjang), kode, std::string(kDraft)});
      sales::recomputeItemsOf(ctx, lines);
      return;
    }
    kode = sales::kodePenjualan(ctx);
    // The name ends in a blank and the code, and orderOfMeja depends on that blank: table "Teras
    // No 1" with code "A7" is stored as "Teras No 1 A7" and found by the prefix "Teras No 1 ".
    db::insertSqlite(ctx.db(), headerTable(ctx),
                     "id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, "
                     "jenis_pembayaran, status_transaksi, tgl",
                     db::placeholders(10),
                     {int64_t{0}, sales::idTokoValue(ctx), kode, nama + " " + kode, sales::jenisTransaksi(ctx),
                      int64_t{0}, std::string(sales::kMasuk), std::string(), std::string(kKeranjang),
                      getDate(ctx.clock())});
  });
  ctx.formSlots.setResetdata();
  ctx.pos.draft_kode = kode;
  sales::setJumlahData(ctx);
  ctx.pos.meja_open = true;
  ctx.pos.pay_label = "Bayar";
  ctx.pos.left_page = 0;
  return kode;
}

// Opens the cashier screen for a sale without a table. No header is written, so no table becomes
// taken.
void tambahDataMeja(Context& ctx) {
  parkOrderInCart(ctx);
  ctx.pos.meja_open = true;
  ctx.pos.pay_label = "Bayar";
  ctx.pos.left_page = 0;
}

// Unlike the clinic's park, this one does not touch the header while lines exist; the lines'
// "Draft" status alone marks the order as parked, and orderInCart relies on that.
ParkResult simPanDraftMeja(Context& ctx) {
  ParkResult r{false, kPosRestaurant};
  if (parkWithoutOrder(ctx, r)) return r;
  const std::string kode = ctx.pos.draft_kode;
  ctx.db().transaction([&] {
    const auto lines = cartLines(ctx);
    if (!lines.empty()) {
      // Lines added at the till get the order's code here, so that setAddMeja finds them by that
      // code later.
      db::updateSqlite(ctx.db(), logTable(ctx), "status_transaksi = ?, kode_transaksi = ?", sales::cart::kCartWhere,
                       {std::string(kDraft), kode, sales::jenisTransaksi(ctx), std::string(kKeranjang)});
      sales::recomputeItemsOf(ctx, lines);
    } else {
      // An empty order frees its table. A held sale reopened here keeps its header: it stays held.
      db::deleteSqlite(ctx.db(), headerTable(ctx), "where kode_transaksi = ? and status_transaksi = ?",
                       {kode, std::string(kKeranjang)});
    }
  });
  afterPark(ctx);
  return r;
}

// Headers are chosen by status alone, not by sale kind, and their lines go whatever status they
// have.
void deleteAllMeja(Context& ctx) {
  const std::string header = headerTable(ctx), log = logTable(ctx);
  ctx.db().transaction([&] {
    auto lines = db::SqliteJson::array();
    for (const auto& h : ctx.db().query("select kode_transaksi from " + header + " where status_transaksi = ?",
                                        {std::string(kKeranjang)})) {
      const db::SqlValue kode = sales::toSqlValue(h["kode_transaksi"]);
      // Collected before the delete, since the recompute at the end needs the items of all removed
      // lines. It runs once, after every order is gone.
      for (auto& l : ctx.db().query("select * from " + log + " where kode_transaksi = ?", {kode}))
        lines.push_back(std::move(l));
      db::deleteSqlite(ctx.db(), log, "where kode_transaksi = ?", {kode});
    }
    db::deleteSqlite(ctx.db(), header, "where status_transaksi = ?", {std::string(kKeranjang)});
    sales::recomputeItemsOf(ctx, lines);
  });
}

// Highest local key first. The names are returned whole, code included, which is the form
// PindahkanMeja compares against.
std::vector<std::string> openOrderNames(Context& ctx) {
  const std::string header = headerTable(ctx);
  std::vector<std::string> out;
  for (const auto& h : ctx.db().query("select nama_transaksi from " + header +
                                          " where id_jenis_transaksi = ? and status_transaksi = ? order by " +
                                          sales::localKey(header) + " desc",
                                      {sales::jenisTransaksi(ctx), std::string(kKeranjang)}))
    out.push_back(asText(h["nama_transaksi"]));
  return out;
}

// These names carry no code, as PindahkanMeja appends the order's code to its target itself.
std::vector<std::string> freeMejaNames(Context& ctx) {
  std::vector<std::string> out;
  for (const auto& m : mejaRows(ctx)) {
    const std::string nama = namaOf(m);
    if (!orderOfMeja(ctx, nama)) out.push_back(nama);
  }
  return out;
}

// Slot 9 holds the full name of the order and slot 10 the plain name of the target table. Moving
// an order to the table it already occupies is refused, because that table counts as taken.
bool PindahkanMeja(Context& ctx) {
  const std::string order = ctx.formSlots.getSpinnertxt(9);
  const std::string target = ctx.formSlots.getSpinnertxt(10);
  if (order.empty()) {
    ctx.ui().toast(kTransaksiBelumDipilih);
    return false;
  }
  if (target.empty()) {
    ctx.ui().toast(kMejaBelumDipilih);
    return false;
  }
  const std::string header = headerTable(ctx);
  // Carries the reason out of the lambda, whose return ends only the transaction body. The toast
  // then follows once the transaction is over.
  const char* refused = nullptr;
  ctx.db().transaction([&] {
    // The order is looked up again by its full name, so a choice that is no longer open is
    // refused.
    auto rows = ctx.db().query("select kode_transaksi from " + header +
                                   " where nama_transaksi = ? and status_transaksi = ? order by " +
                                   sales::localKey(header) + " limit 1",
                               {order, std::string(kKeranjang)});
    if (rows.empty()) {
      refused = kTransaksiBelumDipilih;
      return;
    }
    // Two orders on one table would be one order to the grid.
    if (orderOfMeja(ctx, target)) {
      refused = kMejaBelumDipilih;
      return;
    }
    const std::string kode = asText(rows[0]["kode_transaksi"]);
    // Renaming the header is the whole move: "Teras No 1 A7" becomes "Teras No 4 A7", which frees
    // table 1 and takes table 4. The lines are tied to the code, which stays the same, so they
    // need no change.
    db::updateSqlite(ctx.db(), header, "nama_transaksi = ?", "kode_transaksi = ?", {target + " " + kode, kode});
  });
  if (refused) {
    ctx.ui().toast(refused);
    return false;
  }
  // Reached only after a successful move; a refused one leaves the pane open for another choice.
  ctx.counters.restaurant.right_open = false;
  return true;
}

}  // namespace lumora::counters
