/*
 * Turns the open cart into a stored sale. setSimpanData reads the form, settles the credit terms
 * before anything is written, and hands saleWrites to saveThenQueue as the body of one save.
 * Inside it the order matters: special lines join the cart, the cart is summed into the header,
 * the cart lines take the sale's code and status, and only then are change records built and item
 * totals recounted, since both look lines up by that code. The clinic and rental steps also have
 * entry points of their own, which wrap the same helpers in a separate save.
 */
#include "sales/simpan_data.h"

#include <functional>
#include <vector>

#include "common/business.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/cart_support.h"
#include "sales/change_records.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::sales {
namespace {

using Records = std::vector<std::string>;

void append(Records& to, Records more) {
  for (auto& r : more) to.push_back(std::move(r));
}

// The column name goes into the SQL text as it stands, so callers pass a fixed name. An empty cart
// gives 0, because the aggregate still answers one row and ifnull replaces its null.
int64_t cartSum(Context& ctx, const char* column) {
  auto rows = ctx.db().query("select ifnull(sum(" + std::string(column) + "), 0) n from " +
                                 shopTable(ctx, "_transaksi_log") + " where " + cart::kCartWhere,
                             cart::cartValues(ctx));
  // asInt also takes a sum of reals and rounds it to the nearest whole number: 1500.5 becomes
  // 1501.
  return asInt(rows[0]["n"]);
}

int64_t cartLineCount(Context& ctx) {
  auto rows = ctx.db().query("select count(*) n from " + shopTable(ctx, "_transaksi_log") + " where " +
                                 cart::kCartWhere,
                             cart::cartValues(ctx));
  return rows[0]["n"].get<int64_t>();
}

// Must run inside a caller's save. It picks the periods by their cart status alone, and the update
// gives them both the code and the new status, so a repeat call has nothing left to move once they
// carry another status.
Records rentalWrites(Context& ctx, bool queue) {
  const std::string detail = shopTable(ctx, "_transaksi_detail");
  const std::string kode = ctx.formSlots.EditTextku(10);
  const std::string status = ctx.formSlots.getSpinnertxt(13);
  db::updateSqlite(ctx.db(), detail, "status_transaksi = ?, kode_transaksi = ?", "status_transaksi = ?",
                   {status == kTersimpan ? std::string(kSelesai) : status, kode, std::string(kKeranjang)});
  if (!queue) return {};
  // Selected by the code the update has just written, so this has to follow it.
  return {changeRecord(detail, "insert",
                       getdatajson(ctx, detail, Condition().eq("kode_transaksi", kode), "insert", kKeyTransaksiDetail))};
}

// The form's answers, gathered once and passed to saleWrites as a unit.
struct Checkout {
  std::string kode;            // text 10
  std::string nama;            // text 11
  std::string jenisPembayaran;  // drop-down 12
  std::string status;          // drop-down 13
  // Stays at its zero defaults until kreditTerms has accepted the input.
  KreditTerms kredit;
};

// Answers the records to queue; a draft gives none. An exception leaves through here to
// saveThenQueue and its caller, so nothing is caught on the way.
Records saleWrites(Context& ctx, const Checkout& c) {
  auto& db = ctx.db();
  const std::string word = ctx.pos.tabel_kode;
  const std::string header = shopTable(ctx, "_transaksi");
  const std::string log = shopTable(ctx, "_transaksi_log");
  const bool draft = c.status == kDraft;
  const int group = setStatusCode(word);

  // A draft gets no VAT line, because the save that later finishes it comes through here again and
  // would add a second one.
  if (!draft && ctx.pos.ppn_amount > 0 && ctx.pos.ppn_on)
    cart::insertSpecialLine(ctx, newIdLayanan(ctx),
                            {ctx.akun.nama_ppn + " - " + c.kode, ctx.pos.ppn_amount, "id_produk", kIdPpn, "", c.kode});
  if (c.kredit.bungaLine)
    cart::insertSpecialLine(ctx, newIdLayanan(ctx), {kBungaKredit, c.kredit.bunga, "", 0, "", c.kode});

  // Summed at this point for two reasons: the VAT and interest lines must already be in the cart
  // to count, and the update of the cart lines further down takes them out of the cart filter.
  // Goods of 100000 with VAT of 11000 give a header total of 111000.
  const int64_t total = cartSum(ctx, "total");
  const bool kredit = c.status == kKredit;
  // A credit sale stores no money received and no change, whatever the keypad holds.
  const int64_t paid = kredit ? 0 : ctx.pos.paid;
  const int64_t change = kredit ? 0 : ctx.pos.remaining;
  if (ctx.pos.draft_kode.empty()) {
    // The values follow the column list one by one, so a new column needs its value in the same
    // place and a higher placeholder count.
    db::insertSqlite(db, header,
                     "id, id_toko, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, "
                     "jenis_pembayaran, status_transaksi, tgl, tenor_kredit, total_kredit, total_uang, total_kembalian",
                     db::placeholders(14),
                     {int64_t{0}, idTokoValue(ctx), c.kode, c.nama, jenisTransaksi(ctx), total, std::string(kMasuk),
                      c.jenisPembayaran, c.status, getDate(ctx.clock()), c.kredit.tenor_kredit, c.kredit.total_kredit,
                      paid, change});
  } else {
    // The cart belongs to a stored header: its code and date stay.
    db::updateSqlite(db, header,
                     "jenis_pembayaran = ?, status_transaksi = ?, total = ?, nama_transaksi = ?, tenor_kredit = ?, "
                     "total_kredit = ?, total_uang = ?, total_kembalian = ?",
                     "kode_transaksi = ?",
                     {c.jenisPembayaran, c.status, total, c.nama, c.kredit.tenor_kredit, c.kredit.total_kredit, paid,
                      change, ctx.pos.draft_kode});
  }
  // The last two values fill the placeholders of kCartWhere: the transaction kind, then the cart
  // status. The lines take c.kode while a reopened header keeps draft_kode, so for a reopened sale
  // the two have to be equal.
  db::updateSqlite(db, log, "jenis_pembayaran = ?, status_transaksi = ?, kode_transaksi = ?", cart::kCartWhere,
                   {c.jenisPembayaran, c.status, c.kode, jenisTransaksi(ctx), std::string(kKeranjang)});

  Records records;
  if (!draft) {
    // A reopened held sale was never sent: it goes as an insert too.
    append(records, transaksiRecords(ctx, word, "insert", c.kode));
    // A clinic visit closes with its sale, whichever page loaded it.
    if (hasExamination(ctx, ctx.pos.draft_kode)) append(records, apotikRecords(ctx, ctx.pos.draft_kode));
    else if (group == 5) append(records, rentalWrites(ctx, true));
  }
  // Covers the rentals the branch above passed by, such as drafts. After a queued call the periods
  // have already left the cart status.
  if (group == 5) rentalWrites(ctx, false);

  // These recounts find the sale's lines by code, so they come after the lines were given it. Each
  // logs its own failure and returns, so a failed recount does not stop the save. Worker rows are
  // not queued here, as their records are collected below with the others.
  SingkronProdukAll(ctx, c.kode);
  SingkronService(ctx, c.kode, false);
  SingkronMenu(ctx, c.kode);
  // A held sale's worker rows go with the save that finishes it: once per sale.
  if (!draft) append(records, workerRecords(ctx, c.kode));
  return records;
}

// The caller learns nothing of a failure: it goes to the log under the given name, with no message
// on screen.
void guardedSave(Context& ctx, const char* what, const std::function<Records()>& write) {
  try {
    saveThenQueue(ctx, write);
  } catch (const std::exception& e) {
    logLine(std::string(what) + ": " + errorText(e));
  }
}

}  // namespace

bool hasExamination(Context& ctx, const std::string& kode) {
  const std::string pemeriksaan = shopTable(ctx, "_transaksi_pemeriksaan");
  // A new sale has an empty draft_kode and so never counts as a visit. The table test comes before
  // the query, which would fail in a database without that table.
  if (kode.empty() || !ctx.db().hasSchemaObject("table", pemeriksaan)) return false;
  return !ctx.db().query("select 1 from " + pemeriksaan + " where kode_transaksi = ? limit 1", {kode}).empty();
}

std::vector<std::string> apotikRecords(Context& ctx, const std::string& visit) {
  const std::string pemeriksaan = shopTable(ctx, "_transaksi_pemeriksaan");
  const std::string pasien = shopTable(ctx, "_transaksi_pasien");
  auto& db = ctx.db();
  // Closed first, so the record built next is read from the closed examination.
  db::updateSqlite(db, pemeriksaan, "status_transaksi = ?", "kode_transaksi = ?", {std::string(kSelesai), visit});
  Records records;
  records.push_back(changeRecord(pemeriksaan, "insert",
                                 getdatajson(ctx, pemeriksaan, Condition().eq("kode_transaksi", visit), "insert",
                                             kKeyTransaksiPemeriksaan)));
  auto exams = db.query("select no_rekam_medis from " + pemeriksaan + " where kode_transaksi = ? order by " +
                            localKey(pemeriksaan) + " limit 1",
                        {visit});
  // Without an examination there is no patient number to follow, so only the first record is
  // answered.
  if (exams.empty()) return records;
  const db::SqlValue rm = toSqlValue(exams[0]["no_rekam_medis"]);
  // The server has the patient once it answered an insert of it (its id is stored) or once an
  // earlier visit of it was paid; a patient with only waiting visits besides this one is new there.
  auto patient = db.query("select id from " + pasien + " where no_rekam_medis = ? limit 1", {rm});
  // A stored id of null, "" or 0 counts as none.
  const bool known = !patient.empty() && !isEmptyId(patient[0]["id"]);
  // This visit was closed above and would count itself, hence the test on its code.
  auto paid = db.query("select count(*) n from " + pemeriksaan +
                           " where no_rekam_medis = ? and status_transaksi = ? and kode_transaksi != ?",
                       {rm, std::string(kSelesai), visit});
  // With id 0 and no other closed visit the patient goes as an insert; one other closed visit, or
  // an id such as 41, makes it an update.
  const std::string operation = known || paid[0]["n"].get<int64_t>() > 0 ? "update" : "insert";
  records.push_back(changeRecord(pasien, operation,
                                 getdatajson(ctx, pasien, Condition().eq("no_rekam_medis", rm), operation,
                                             kKeyTransaksiPasien)));
  return records;
}

std::optional<KreditTerms> kreditTerms(const std::string& status, const std::string& jenisKredit,
                                       const std::string& text13, const std::string& text17, int64_t total) {
  KreditTerms k;
  // Any other status gets all-zero terms, not an empty optional, which the caller would take as a
  // refusal.
  if (status != kKredit) return k;
  k.bungaLine = true;
  // The meaning of this number depends on the credit kind below. Text that does not parse counts
  // as 0.
  const int64_t n13 = cart::parseDigits(text13).value_or(0);
  if (jenisKredit == kPerbulan) {
    // Also keeps the division below from dividing by 0.
    if (n13 < 1) return std::nullopt;
    k.bunga = cart::parseDigits(text17).value_or(0) * n13;
    k.tenor_kredit = n13;
    // With 5000 interest a month over 6 months and goods of 600000, bunga is 30000 and the
    // instalment (30000 + 600000) / 6 = 105000. The sum is made in 128 bits so that adding the
    // total cannot overflow.
    k.total_kredit = cart::roundedDiv(static_cast<__int128>(k.bunga) + total, n13);
  } else if (jenisKredit == kSekaliBayar) {
    // One-off interest leaves the month count and the instalment at 0.
    k.bunga = n13;
  }
  return k;
}

bool setSimpanData(Context& ctx) {
  auto& ui = ctx.ui();
  auto& slots = ctx.formSlots;
  Checkout c{slots.EditTextku(10), slots.EditTextku(11), slots.getSpinnertxt(12), slots.getSpinnertxt(13), {}};
  ui.showWait();
  // Every refusal leaves through here, so the wait dialog is closed before the message shows. The
  // first argument picks which Ui method shows it.
  auto fail = [&](auto show, const std::string& text) {
    ui.closeWait();
    (ui.*show)(text);
    return false;
  };
  auto kredit = kreditTerms(c.status, slots.getSpinnertxt(14), slots.EditTextku(13), slots.EditTextku(17),
                            ctx.pos.total);
  // The instalment divides by the month count.
  if (!kredit) return fail(&Ui::toast, kJumlahBulanMinimal);
  c.kredit = *kredit;
  try {
    // A cart with no lines makes no sale.
    if (cartLineCount(ctx) == 0) return fail(&Ui::toast, kProdukBelumDitambahkan);
    // Catch clauses are tried in order, so the one for IdTransaksiError stays ahead of the general
    // one to keep its own message.
    saveThenQueue(ctx, [&] { return saleWrites(ctx, c); });
  } catch (const IdTransaksiError&) {
    return fail(&Ui::toastWarning, kIdTransaksiTerlaluPanjang);
  } catch (const std::exception& e) {
    logLine(std::string("setSimpanData: ") + errorText(e));
    return fail(&Ui::toastWarning, kTransaksiTidakTersimpan);
  }
  // Reached only after the save went through; a refused sale leaves the label as it was.
  ctx.pos.pay_label = "Selesai";
  ui.closeWait();
  return true;
}

// Opens a save of its own. saleWrites calls apotikRecords directly because it already runs inside
// one.
void setSimpanApotik(Context& ctx) {
  guardedSave(ctx, "setSimpanApotik", [&] { return apotikRecords(ctx, ctx.pos.draft_kode); });
}

void setSimpanRental(Context& ctx, bool queue) {
  guardedSave(ctx, "setSimpanRental", [&] { return rentalWrites(ctx, queue); });
}

}  // namespace lumora::sales
