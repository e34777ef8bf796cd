/*
 * Holds, finishes and reopens sales by changing the status and code on rows of the shop's
 * transaction tables, so lines are moved between cart and held sale and not copied. Holding writes
 * a "Draft" header and puts the cart lines under its code; finishing turns both to "Tersimpan" and
 * queues them for the server. Reopening makes only the lines cart lines again: a cart line whose
 * code belongs to a "Draft" header is what marks a reopened sale. Database work runs in one
 * transaction per action, with item totals recomputed inside it, and form slots and pos.draft_kode
 * change only after the commit.
 */
#include "sales/drafts.h"

#include <vector>

#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/change_records.h"
#include "sales/provide_controller.h"
#include "sales/row_values.h"
#include "sales/simpan_data.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "shell/menu_dispatch.h"

namespace lumora::sales {
namespace {

using Records = std::vector<std::string>;

db::SqliteJson cartLines(Context& ctx) {
  const std::string log = shopTable(ctx, "_transaksi_log");
  return ctx.db().query("select * from " + log + " where " + cart::kCartWhere + " order by " + localKey(log),
                        cart::cartValues(ctx));
}

// Looks at the header alone, so a sale whose lines are back in the cart still counts as held.
bool isHeldSale(Context& ctx, const std::string& kode) {
  return !ctx.db()
              .query("select 1 from " + shopTable(ctx, "_transaksi") +
                         " where kode_transaksi = ? and status_transaksi = ? limit 1",
                     {kode, std::string(kDraft)})
              .empty();
}

// Moves the cart back to the held sale kode: its lines (and booked periods) "Draft" under its code,
// and its header's total their sum, as holding it made them.
void putBack(Context& ctx, const std::string& kode) {
  const std::string header = shopTable(ctx, "_transaksi");
  const std::string log = shopTable(ctx, "_transaksi_log");
  auto rows = ctx.db().query("select jenis_pembayaran from " + header + " where kode_transaksi = ? limit 1", {kode});
  // The header's payment kind goes onto the lines, including those added since the sale was
  // reopened; without a header row it falls back to kTunai.
  const db::SqlValue jenis = rows.empty() ? db::SqlValue(std::string(kTunai)) : toSqlValue(rows[0]["jenis_pembayaran"]);
  // Chosen by the cart condition and not by kode, so lines added after the reopening join the held
  // sale. The first three values fill the assignments and the last two the placeholders of
  // kCartWhere; keep that order.
  db::updateSqlite(ctx.db(), log, "jenis_pembayaran = ?, status_transaksi = ?, kode_transaksi = ?", cart::kCartWhere,
                   {jenis, std::string(kDraft), kode, jenisTransaksi(ctx), std::string(kKeranjang)});
  const std::string detail = shopTable(ctx, "_transaksi_detail");
  // The table of booked periods may be absent, so it is touched only where it exists.
  if (ctx.db().hasSchemaObject("table", detail))
    db::updateSqlite(ctx.db(), detail, "status_transaksi = ?, kode_transaksi = ?", "status_transaksi = ?",
                     {std::string(kDraft), kode, std::string(kKeranjang)});
  // Summed after the lines have moved, so additions count: a sale held at 20000 and given a line
  // of 5000 goes back with 25000. With no lines left the total is 0.
  auto sum = ctx.db().query("select ifnull(sum(total), 0) n from " + log + " where kode_transaksi = ?", {kode});
  db::updateSqlite(ctx.db(), header, "total = ?", "kode_transaksi = ?", {asInt(sum[0]["n"]), kode});
}

// The helpers get only the sale's code, so call this once the lines bear that code and their new
// status.
void recomputeSale(Context& ctx, const std::string& kode) {
  SingkronProdukAll(ctx, kode);
  SingkronService(ctx, kode, false);
  SingkronMenu(ctx, kode);
}

}  // namespace

bool setSimpanDraft(Context& ctx) {
  auto& ui = ctx.ui();
  ui.showWait();
  try {
    // Checked before anything is written, so an empty cart never leaves a header without lines.
    if (cartLines(ctx).empty()) {
      ui.closeWait();
      ui.toast(kProdukBelumDitambahkan);
      return false;
    }
    saveThenQueue(ctx, [&] {
      const std::string kode = kodePenjualan(ctx);
      const std::string log = shopTable(ctx, "_transaksi_log");
      // Must come before the line update below: once the lines are "Draft" they no longer match
      // the cart condition and the sum would be 0.
      auto sum = ctx.db().query("select ifnull(sum(total), 0) n from " + log + " where " + cart::kCartWhere,
                                cart::cartValues(ctx));
      // Values stand in column order, and the placeholder count has to change with the list. The
      // payment kind is provisional, and the credit and cash amounts start at 0.
      db::insertSqlite(ctx.db(), shopTable(ctx, "_transaksi"),
                       "id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, "
                       "jenis_pembayaran, status_transaksi, tgl, tenor_kredit, total_kredit, total_uang, "
                       "total_kembalian",
                       db::placeholders(14),
                       {int64_t{0}, idTokoValue(ctx), kode, "Transaksi Penjualan " + kode, jenisTransaksi(ctx),
                        asInt(sum[0]["n"]), std::string(kMasuk), std::string(kTunai), std::string(kDraft),
                        getDate(ctx.clock()), int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0}});
      db::updateSqlite(ctx.db(), log, "jenis_pembayaran = ?, status_transaksi = ?, kode_transaksi = ?",
                       cart::kCartWhere,
                       {std::string(kTunai), std::string(kDraft), kode, jenisTransaksi(ctx), std::string(kKeranjang)});
      // Held goods stay reserved; their money no longer counts. Nothing is sent until it is finished.
      recomputeSale(ctx, kode);
      // An empty list queues nothing; saveThenQueue serves here only for its transaction.
      return Records{};
    });
  } catch (const std::exception& e) {
    logLine(std::string("setSimpanDraft: ") + errorText(e));
    ui.closeWait();
    ui.toastWarning(kTransaksiTidakTersimpan);
    return false;
  }
  ui.toast(kDraftTersimpan);
  ui.closeWait();
  return true;
}

bool simpandataDraft(Context& ctx, const std::string& kode, const std::function<void(int)>& pageSwitch) {
  auto& ui = ctx.ui();
  if (kode.empty()) {
    ui.toast(kDraftBelumDipilih);
    return false;
  }
  if (ctx.akun.status_work == "OFF") {
    // A paid sale belongs to a shift.
    ui.toast(shell::kStartWorkDulu);
    return false;
  }
  ui.showWait();
  bool found = false;
  try {
    saveThenQueue(ctx, [&]() -> Records {
      // Tested inside the transaction, so a second press finds the header already "Tersimpan",
      // writes nothing and leaves found false.
      if (!isHeldSale(ctx, kode)) return {};
      found = true;
      for (const char* suffix : {"_transaksi", "_transaksi_log"})
        db::updateSqlite(ctx.db(), shopTable(ctx, suffix), "status_transaksi = ?", "kode_transaksi = ?",
                         {std::string(kTersimpan), kode});
      // Built after the status update, because the records describe the rows as stored and must
      // carry "Tersimpan".
      Records records = transaksiRecords(ctx, ctx.pos.tabel_kode, "insert", kode);
      // A waiting clinic visit saved from here is paid: its examination closes with it.
      if (hasExamination(ctx, kode))
        for (auto& r : apotikRecords(ctx, kode)) records.push_back(std::move(r));
      recomputeSale(ctx, kode);
      for (auto& r : workerRecords(ctx, kode)) records.push_back(std::move(r));
      return records;
    });
  } catch (const std::exception& e) {
    logLine(std::string("simpandataDraft: ") + errorText(e));
    ui.closeWait();
    ui.toastWarning(kTransaksiTidakTersimpan);
    return false;
  }
  // The transaction went through without changing a row, so the user is told as if no held sale
  // had been chosen.
  if (!found) {
    ui.closeWait();
    ui.toast(kDraftBelumDipilih);
    return false;
  }
  // Reached only after the commit; a failed save leaves the form and draft_kode as they were for
  // another try.
  ctx.formSlots.setResetdata();
  ctx.pos.draft_kode.clear();
  setJumlahData(ctx);
  ui.closeWait();
  if (pageSwitch) pageSwitch(0);
  return true;
}

bool EditKeranjangDraft(Context& ctx, const std::string& kode, const std::function<void(int)>& pageSwitch) {
  auto& ui = ctx.ui();
  if (kode.empty()) {
    ui.toast(kDraftBelumDipilih);
    return false;
  }
  bool found = false;
  try {
    // A plain transaction and not saveThenQueue, as reopening changes local rows only and queues
    // nothing.
    ctx.db().transaction([&] {
      if (!isHeldSale(ctx, kode)) return;
      found = true;
      const std::string log = shopTable(ctx, "_transaksi_log");
      // Read before the lines are deleted or moved, because the recomputation at the end still
      // needs to know which items they named.
      const auto thrownAway = cartLines(ctx);
      // draft_kode is empty after a restart, so the store is asked before the cart is taken for an
      // ordinary one.
      const std::string other = ctx.pos.draft_kode.empty() ? heldSaleInCart(ctx) : ctx.pos.draft_kode;
      if (!other.empty() && isHeldSale(ctx, other)) {
        // The cart is a reopened held sale (this one or another): it goes back to being held, never
        // thrown away.
        putBack(ctx, other);
      } else {
        // Only cart lines go; the lines of held sales have status "Draft" and do not match.
        db::deleteSqlite(ctx.db(), log, std::string("where ") + cart::kCartWhere, cart::cartValues(ctx));
      }
      // Read after putBack, so choosing the sale that is already open brings back its added lines
      // too.
      const auto reopened = ctx.db().query("select * from " + log + " where kode_transaksi = ?", {kode});
      // The lines keep their kode_transaksi and the header stays "Draft"; heldSaleInCart relies on
      // that pair.
      db::updateSqlite(ctx.db(), log, "status_transaksi = ?", "kode_transaksi = ?", {std::string(kKeranjang), kode});
      // The thrown-away items leave the totals; the reopened ones count as cart lines again.
      recomputeItemsOf(ctx, thrownAway);
      recomputeItemsOf(ctx, reopened);
    });
  } catch (const std::exception& e) {
    logLine(std::string("EditKeranjangDraft: ") + errorText(e));
    ui.toastWarning("Terjadi Kesalahan");
    return false;
  }
  if (!found) {
    ui.toast(kDraftBelumDipilih);
    return false;
  }
  ctx.formSlots.setResetdata();
  ctx.pos.draft_kode = kode;
  setJumlahData(ctx);
  if (pageSwitch) pageSwitch(0);
  return true;
}

// An ordinary cart line has no code or no "Draft" header and is passed over. One matching line is
// enough to give the code.
std::string heldSaleInCart(Context& ctx) {
  const std::string log = shopTable(ctx, "_transaksi_log");
  const std::string header = shopTable(ctx, "_transaksi");
  auto rows = ctx.db().query("select l.kode_transaksi k from " + log + " l join " + header +
                                 " h on h.kode_transaksi = l.kode_transaksi where l.id_jenis_transaksi = ? and "
                                 "l.status_transaksi = ? and l.kode_transaksi <> '' and h.status_transaksi = ? limit 1",
                             {jenisTransaksi(ctx), std::string(kKeranjang), std::string(kDraft)});
  return rows.empty() ? std::string() : asText(rows[0]["k"]);
}

void restoreHeldSale(Context& ctx) {
  // A code already set wins, and the store is then not read.
  if (ctx.pos.draft_kode.empty()) ctx.pos.draft_kode = heldSaleInCart(ctx);
}

}  // namespace lumora::sales
