/*
 * Moves clinic visits between the waiting queue and the cart, and deletes visits that still wait.
 * Loading and parking mirror each other: the sale's header and lines go from "Draft" to
 * "Keranjang" and back within one transaction, and the item totals are recomputed from lines read
 * before the change. The examination's own status is rewritten only on parking. The controller
 * holds the queue for the screen and reloads it after a deletion.
 */
#include "counters/klinik.h"

#include "common/context.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/provide_controller.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::counters {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::kDraft;
using sales::kKeranjang;

std::string pemeriksaanTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi_pemeriksaan"); }
std::string pasienTable(Context& ctx) { return sales::shopTable(ctx, "_transaksi_pasien"); }

}  // namespace

// A shop without these tables gets an empty queue. The inner join leaves out an examination whose
// patient row is missing.
Json loadAntrian(Context& ctx) {
  const std::string e = pemeriksaanTable(ctx), p = pasienTable(ctx);
  if (!hasTable(ctx, e) || !hasTable(ctx, p)) return Json::array();
  return ctx.db().query("select e.*, p.nik, p.nama, p.jenkel, p.tempat_lahir, p.tgl_lahir, p.alamat from " + e +
                            " e inner join " + p + " p on p.no_rekam_medis = e.no_rekam_medis" +
                            " where e.status_transaksi in (?, ?) order by e." + sales::localKey(e),
                        {std::string(kBaru), std::string(kProses)});
}

// Several definitions may name the same table. Those without a menu entry are passed over, and the
// first one with an entry decides, even if its icon is blank.
std::optional<std::string> iconPasien(Context& ctx) {
  auto defs = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "id", "where nama = ?", "order by id_mobile_sqlite",
                               {pasienTable(ctx)});
  for (const auto& d : defs) {
    auto menu = db::selectSqlite(ctx.db(), "m_mobile_menu", "icon", "where id_mobile_sqlite = ?",
                                 "order by id_mobile_menu limit 1", {asText(d["id"])});
    if (!menu.empty()) return asText(menu[0]["icon"]);
  }
  return std::nullopt;
}

void ProvideControllerKlinik::setIconData(Context& ctx) {
  // When no entry is found, the icon set earlier stays.
  if (auto found = iconPasien(ctx)) icon = *found;
}

void ProvideControllerKlinik::setDataPasien(Context& ctx) {
  setIconData(ctx);
  listAntrian = loadAntrian(ctx);
  notifyListeners();
}

void ProvideControllerKlinik::setDeletePasien(Context& ctx, const std::string& noRekamMedis,
                                              const std::string& kode) {
  hapusKunjungan(ctx, noRekamMedis, kode);
  setDataPasien(ctx);
}

// The table check comes before the query, so a shop without examinations answers false instead of
// running SQL on a missing table.
bool isKunjungan(Context& ctx, const std::string& kode) {
  const std::string e = pemeriksaanTable(ctx);
  return !kode.empty() && hasTable(ctx, e) &&
         !ctx.db().query("select 1 from " + e + " where kode_transaksi = ? limit 1", {kode}).empty();
}

void muatPasien(Context& ctx, const std::string& kode) {
  // Parking must come before loading. It stamps every cart line of this sale kind with the parked
  // code, so lines loaded earlier would end up on the other visit's bill. Passing kode keeps a
  // visit that is already in the cart from being parked and reloaded.
  parkOrderInCart(ctx, kode);
  const std::string log = sales::shopTable(ctx, "_transaksi_log");
  ctx.db().transaction([&] {
    // Read while the lines are still "Draft": after the update this filter would match none of
    // them, and the recompute would not know which items changed.
    const auto lines = ctx.db().query("select * from " + log + " where kode_transaksi = ? and status_transaksi = ?",
                                      {kode, std::string(kDraft)});
    db::updateSqlite(ctx.db(), log, "status_transaksi = ?", "kode_transaksi = ? and status_transaksi = ?",
                     {std::string(kKeranjang), kode, std::string(kDraft)});
    db::updateSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi"), "status_transaksi = ?",
                     "kode_transaksi = ? and status_transaksi = ?", {std::string(kKeranjang), kode, std::string(kDraft)});
    sales::recomputeItemsOf(ctx, lines);
  });
  ctx.formSlots.setResetdata();
  ctx.pos.draft_kode = kode;
  sales::setJumlahData(ctx);
  ctx.pos.pasien_open = true;
  ctx.pos.pay_label = "Bayar";
  ctx.pos.left_page = 0;
}

void kasirApotik(Context& ctx) {
  // Lines that belong to no visit stay in the cart; only a loaded visit is moved out.
  parkOrderInCart(ctx);
  ctx.pos.pasien_open = true;
  ctx.pos.pay_label = "Bayar";
  ctx.pos.left_page = 0;
}

// Returns true only when the rows were really removed. The early return in the lambda ends just
// the transaction body, so deleted stays false and no toast appears.
bool hapusKunjungan(Context& ctx, const std::string& noRekamMedis, const std::string& kode) {
  const std::string e = pemeriksaanTable(ctx), p = pasienTable(ctx);
  const std::string header = sales::shopTable(ctx, "_transaksi"), log = sales::shopTable(ctx, "_transaksi_log");
  bool deleted = false;
  ctx.db().transaction([&] {
    // Only a visit that waits: a paid one is a sale the server has.
    if (ctx.db()
            .query("select 1 from " + e + " where kode_transaksi = ? and status_transaksi in (?, ?) limit 1",
                   {kode, std::string(kBaru), std::string(kProses)})
            .empty())
      return;
    // The count includes the visit being deleted, so 1 means it is the patient's only one and 2
    // keeps the patient. It has to run before the examination is deleted, or a patient with one
    // other visit would count as 1 and be removed.
    auto count = ctx.db().query("select count(*) n from " + e + " where no_rekam_medis = ?", {noRekamMedis});
    // A patient the server knows stays: deleting it here would not delete it there.
    if (count[0]["n"].get<int64_t>() < 2)
      db::deleteSqlite(ctx.db(), p, "where no_rekam_medis = ? and (id is null or id = 0 or id = '')", {noRekamMedis});
    // Taken before the deletes, in whatever status the lines are, because the recompute needs to
    // know their items.
    const auto lines = ctx.db().query("select * from " + log + " where kode_transaksi = ?", {kode});
    db::deleteSqlite(ctx.db(), header, "where kode_transaksi = ?", {kode});
    db::deleteSqlite(ctx.db(), log, "where kode_transaksi = ?", {kode});
    db::deleteSqlite(ctx.db(), e, "where kode_transaksi = ?", {kode});
    sales::recomputeItemsOf(ctx, lines);
    deleted = true;
  });
  if (deleted) ctx.ui().toast(kBerhasilTerhapus);
  return deleted;
}

bool hapusKunjungan(Context& ctx, const std::string& kode) {
  auto rows = ctx.db().query("select no_rekam_medis from " + pemeriksaanTable(ctx) + " where kode_transaksi = ? limit 1",
                             {kode});
  // An unknown code deletes nothing and shows no toast.
  if (rows.empty()) return false;
  return hapusKunjungan(ctx, asText(rows[0]["no_rekam_medis"]), kode);
}

ParkResult simPanDraftPasien(Context& ctx) {
  // home is filled in first, so the early return for a cart of no visit carries it too.
  ParkResult r{false, kPosKlinik};
  if (parkWithoutOrder(ctx, r)) return r;
  const std::string kode = ctx.pos.draft_kode;
  ctx.db().transaction([&] {
    // The cart's content decides the examination's status: a "Proses" visit whose lines were all
    // removed goes back to "Baru".
    const auto lines = cartLines(ctx);
    const std::string e = pemeriksaanTable(ctx);
    if (hasTable(ctx, e))
      db::updateSqlite(ctx.db(), e, "status_transaksi = ?", "kode_transaksi = ? and status_transaksi in (?, ?)",
                       {std::string(lines.empty() ? kBaru : kProses), kode, std::string(kBaru), std::string(kProses)});
    // Each cart line receives the visit's code here, whatever code it had before. The first two
    // values fill the set part and the last two fill kCartWhere, so their order matters.
    db::updateSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi_log"), "status_transaksi = ?, kode_transaksi = ?",
                     sales::cart::kCartWhere,
                     {std::string(kDraft), kode, sales::jenisTransaksi(ctx), std::string(kKeranjang)});
    db::updateSqlite(ctx.db(), sales::shopTable(ctx, "_transaksi"), "status_transaksi = ?",
                     "kode_transaksi = ? and status_transaksi = ?", {std::string(kDraft), kode, std::string(kKeranjang)});
    sales::recomputeItemsOf(ctx, lines);
  });
  afterPark(ctx);
  return r;
}

}  // namespace lumora::counters
