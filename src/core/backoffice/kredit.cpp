/*
 * Saves reopened credit and return sales and keeps a credit sale's monthly payments. Sale lines
 * and payment rows sit in the same log table and are told apart by status_transaksi, so updates
 * pick one set or the other with two complementary conditions. Both header savers compare the
 * chosen status with the stored one, then write the header and after it the lines. Changes to a
 * single payment run inside saveThenQueue, whose callback returns the change records to queue. The
 * transaction code and the entered values come from the context, not from arguments.
 */
#include "backoffice/kredit.h"

#include "backoffice/kind_config.h"
#include "backoffice/produk_controller.h"
#include "common/context.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "sales/change_records.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::asInt;
using sales::asText;
using sales::field;

// Payment rows of a credit sale: not lines of what was sold.
constexpr char kPaymentRows[] = "status_transaksi in ('Terbayar', 'Lunas Tenor')";
// The ifnull matters: NOT IN on a NULL status gives NULL, so a line without a status would match
// neither condition and be skipped by the updates.
constexpr char kSaleRows[] = "ifnull(status_transaksi, '') not in ('Terbayar', 'Lunas Tenor')";
// Ends in a blank because the month number is appended directly; setDataKredit finds a month's
// payment by this beginning of its name.
constexpr char kBulanKe[] = "Pembayaran Bulan Ke ";

// A text that parses as a whole number is bound as an integer, anything else as text.
db::SqlValue numberOrText(const std::string& text) {
  if (auto v = sales::parseInt64(text)) return *v;
  return text;
}

// The payment rows of a sale's lines whose id_transaksi is id.
Json paymentRows(const Json& lines, const std::string& id) {
  Json out = Json::array();
  for (const auto& r : lines) {
    const std::string status = asText(field(r, "status_transaksi"));
    if (asText(field(r, "id_transaksi")) == id && (status == sales::kTerbayar || status == sales::kLunasTenor))
      out.push_back(r);
  }
  return out;
}

std::string logOf(const StockForm& form) { return sales::shopTable(form.word, "_transaksi_log"); }
std::string headerOf(const StockForm& form) { return sales::shopTable(form.word, "_transaksi"); }

Json storedHeader(Context& ctx, const StockForm& form) {
  // Should several headers share the code, the one with the lowest local key is taken. No header
  // gives an empty object instead of an error.
  auto rows = ctx.db().query("select * from " + headerOf(form) + " where kode_transaksi = ? order by " +
                                 sales::localKey(headerOf(form)) + " limit 1",
                             {kodeOf(ctx)});
  return rows.empty() ? Json::object() : rows[0];
}

int64_t count(Context& ctx, const StockForm& form, const char* status) {
  // A count without grouping returns one row even when nothing matches, so taking the first row
  // holds.
  return asInt(ctx.db().query("select count(*) n from " + logOf(form) + " where kode_transaksi = ? and status_transaksi = ?",
                              {kodeOf(ctx), std::string(status)})[0]["n"]);
}

// What the header of either kind gets: the form's name, the value of its sale lines, payment kind,
// status and date; never a supplier.
void writeHeader(Context& ctx, const StockForm& form) {
  auto& slots = ctx.formSlots;
  const std::string kode = kodeOf(ctx);
  const db::SqlValue total = nilaiTransaksi(ctx, form.word, kode);
  // Values are bound by position: six for the column list in its order, then kode for the where
  // clause.
  db::updateSqlite(ctx.db(), headerOf(form),
                   "id_suplier = ?, nama_transaksi = ?, total = ?, jenis_pembayaran = ?, status_transaksi = ?, tgl = ?",
                   "kode_transaksi = ?",
                   {int64_t{0}, slots.EditTextku(2), total, slots.getSpinnertxt(4), slots.getSpinnertxt(6),
                    slots.getDateku(5), kode});
}

}  // namespace

KreditDecision kreditDecision(const std::string& chosen, const std::string& stored, int64_t tenor, int64_t terbayar,
                              int64_t lunasTenor) {
  KreditDecision d;
  if (tenor > 0) {
    // With a tenor of 12, 11 "Terbayar" rows and no "Lunas Tenor" row refuse "Lunas"; 12 and 0
    // pass, and so do 0 and 12 on a sale settled before. "Lunas Tenor" rows alone do not block a
    // return.
    if (chosen == sales::kLunas && terbayar + lunasTenor != tenor) d.refusal = kBelumDibayarSemua;
    else if (chosen == sales::kReturnKredit && terbayar > 0) d.refusal = kHapusPembayaranDulu;
    if (d.refusal) return d;
  }
  // Comes after the refusals, so saving "Lunas" over "Lunas" still has its payments counted. An
  // unchanged status leaves paymentStatus empty.
  if (chosen == stored) return d;
  // Payment rows have their own words for the two credit states: "Lunas" marks them "Lunas Tenor",
  // and going back to "Kredit" makes them "Terbayar" again. Another status is copied as it stands.
  if (chosen == sales::kLunas) d.paymentStatus = sales::kLunasTenor;
  else if (chosen == sales::kKredit) d.paymentStatus = sales::kTerbayar;
  else d.paymentStatus = chosen;
  return d;
}

std::optional<std::string> SetSimpanDataKredit(Context& ctx, const StockForm& form, const KindConfig& config) {
  auto& slots = ctx.formSlots;
  // The decision needs the stored status, so the header is read before writeHeader replaces it.
  const Json header = storedHeader(ctx, form);
  const std::string chosen = slots.getSpinnertxt(6);
  const KreditDecision d = kreditDecision(chosen, asText(field(header, "status_transaksi")),
                                          asInt(field(header, "tenor_kredit")), count(ctx, form, sales::kTerbayar),
                                          count(ctx, form, sales::kLunasTenor));
  if (d.refusal) return d.refusal;
  const std::string kode = kodeOf(ctx);
  const db::SqlValue kind = numberOrText(config.idJenis);
  const std::string payment = slots.getSpinnertxt(4);
  writeHeader(ctx, form);
  // A payment keeps the day it was paid: the dated reports count it in its own month.
  if (d.paymentStatus)
    db::updateSqlite(ctx.db(), logOf(form), "id_jenis_transaksi = ?, jenis_pembayaran = ?, status_transaksi = ?",
                     std::string("kode_transaksi = ? and ") + kPaymentRows, {kind, payment, *d.paymentStatus, kode});
  else
    db::updateSqlite(ctx.db(), logOf(form), "id_jenis_transaksi = ?, jenis_pembayaran = ?",
                     std::string("kode_transaksi = ? and ") + kPaymentRows, {kind, payment, kode});
  db::updateSqlite(ctx.db(), logOf(form), "id_jenis_transaksi = ?, jenis_pembayaran = ?, tgl = ?, status_transaksi = ?",
                   std::string("kode_transaksi = ? and ") + kSaleRows, {kind, payment, slots.getDateku(5), chosen, kode});
  return std::nullopt;
}

void SetSimpanDataReturn(Context& ctx, const StockForm& form, const KindConfig& config) {
  auto& slots = ctx.formSlots;
  // Taken before writeHeader: afterwards the stored status would equal the chosen one and
  // "changed" could not be told.
  const Json header = storedHeader(ctx, form);
  const std::string chosen = slots.getSpinnertxt(6);
  const std::string kode = kodeOf(ctx);
  const db::SqlValue kind = numberOrText(config.idJenis);
  const std::string payment = slots.getSpinnertxt(4);
  writeHeader(ctx, form);
  // The same status keeps each line's own "Tersimpan" or "Return"; a new one replaces them all.
  const bool changed = chosen != asText(field(header, "status_transaksi"));
  const std::string status = changed ? ", status_transaksi = ?" : "";
  // Completes the values in the order of the placeholders: the optional status closes the set
  // list, and kode belongs to the where clause.
  auto values = [&](db::SqlValues v) {
    if (changed) v.push_back(chosen);
    v.push_back(kode);
    return v;
  };
  // Sale lines go first. A payment row given a new status may no longer match kPaymentRows, and a
  // later sale update would then take it for a sale line and change its date.
  db::updateSqlite(ctx.db(), logOf(form), "id_jenis_transaksi = ?, jenis_pembayaran = ?, tgl = ?" + status,
                   std::string("kode_transaksi = ? and ") + kSaleRows, values({kind, payment, slots.getDateku(5)}));
  db::updateSqlite(ctx.db(), logOf(form), "id_jenis_transaksi = ?, jenis_pembayaran = ?" + status,
                   std::string("kode_transaksi = ? and ") + kPaymentRows, values({kind, payment}));
}

std::string storedStatus(Context& ctx, const StockForm& form) {
  return asText(field(storedHeader(ctx, form), "status_transaksi"));
}

Jadwal setDataKredit(Context& ctx, const StockForm& form) {
  const KindConfig config = readKindConfig(ctx, form.params, form.word);
  const Json header = storedHeader(ctx, form);
  Jadwal j;
  j.status = asText(field(header, "status_transaksi"));
  const int64_t tenor = asInt(field(header, "tenor_kredit"));
  // Without a tenor only the status is filled in; withTenor stays false and there are no months.
  if (tenor <= 0) return j;
  j.withTenor = true;
  sales::Condition c;
  c.eq("kode_transaksi", kodeOf(ctx));
  if (!config.where.empty()) c.fragment(config.where);
  const std::string log = logOf(form);
  // The code test is always part of the condition, so " and " can follow it. kPaymentRows holds
  // literals only, which is why c.values() covers all placeholders.
  const Json payments = ctx.db().query("select id_transaksi, nama_transaksi, total, tgl from " + log + " " + c.whereSql() +
                                           " and " + kPaymentRows + " order by " + sales::localKey(log),
                                       c.values());
  const int64_t perMonth = asInt(field(header, "total_kredit"));
  for (int64_t i = 1; i <= tenor; ++i) {
    // "Pembayaran Bulan Ke 1 " does not begin "Pembayaran Bulan Ke 11 ...".
    const std::string stem = kBulanKe + std::to_string(i) + " ";
    // Rows come in local key order and found is set once, so the oldest key wins when a month has
    // two payments, and only that one enters paidSum.
    const Json* found = nullptr;
    for (const auto& p : payments)
      if (!found && asText(field(p, "nama_transaksi")).rfind(stem, 0) == 0) found = &p;
    Angsuran a;
    if (found) {
      a.idTransaksi = asText(field(*found, "id_transaksi"));
      a.title = kBulanKe + std::to_string(i);
      a.subtitle = "Sudah Di Bayar Tanggal " + UbahDateTime1(asText(field(*found, "tgl")));
      a.amount = asInt(field(*found, "total"));
      a.paid = true;
      j.paidSum += a.amount;
    } else {
      a.title = stem;
      a.subtitle = "Belum Di Bayar";
      // An unpaid month shows the header's total_kredit; it does not count toward paidSum.
      a.amount = perMonth;
    }
    j.months.push_back(std::move(a));
  }
  return j;
}

std::optional<std::string> EditPembayaranKredit(Context& ctx, const StockForm& form, const std::string& idTransaksi,
                                                const std::string& title) {
  auto& slots = ctx.formSlots;
  const std::string amountText = slots.EditTextku(18);
  const auto amount = sales::parseInt64(amountText);
  if (amountText.empty() || !amount || *amount == 0) return std::string(kTotalHargaKosong);
  // Read outside the save, so a refused configuration throws before anything is written.
  const KindConfig config = readKindConfig(ctx, form.params, form.word);
  const std::string log = logOf(form);
  const std::string kode = kodeOf(ctx);
  // The blank before the slash is needed: setDataKredit looks for the month number followed by a
  // blank. With code A1 the third month becomes "Pembayaran Bulan Ke 3 / A1"; without the blank it
  // would go on showing as unpaid.
  const std::string nama = title + " / " + kode;
  const std::string payment = slots.getSpinnertxt(4);
  const std::string tgl = slots.getDateku(19);
  sales::saveThenQueue(ctx, [&] {
    if (idTransaksi.empty()) {
      const db::SqlValue id = sales::newIdTransaksi(ctx, false, "1" + config.idJenis);
      db::insertSqlite(ctx.db(), log,
                       "id_toko, id_transaksi, nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, "
                       "jenis_pembayaran, tgl, kode_transaksi, status_transaksi",
                       db::placeholders(12),
                       {sales::idTokoValue(ctx), id, nama, numberOrText(config.idJenis), int64_t{1}, *amount, *amount,
                        config.status, payment, tgl, kode, std::string(sales::kTerbayar)});
      // The record selects its row by code and id, so it can be built only after the insert.
      return std::vector<std::string>{sales::changeRecord(
          log, "insert", sales::getdatajson(ctx, log, sales::lineItemRows(kode, id), "insert", sales::kKeyTransaksiLog))};
    }
    // The payment of this sale, named as the server holds it: its name changes here.
    const Json before = sales::transactionLines(ctx, log, kode);
    const Json paid = paymentRows(before, idTransaksi);
    db::updateSqlite(ctx.db(), log,
                     "nama_transaksi = ?, harga = ?, total = ?, status_transaksi = ?, jenis_pembayaran = ?, tgl = ?",
                     std::string("kode_transaksi = ? and id_transaksi = ? and ") + kPaymentRows,
                     {nama, *amount, *amount, std::string(sales::kTerbayar), payment, tgl, kode, numberOrText(idTransaksi)});
    // Built after the update from two earlier readings: paid says which rows changed, before how
    // the lines were named until then.
    return sales::lineRecords(ctx, log, "update", paid, before);
  });
  return std::nullopt;
}

void HapusPembayaranKredit(Context& ctx, const StockForm& form, const std::string& idTransaksi) {
  const std::string log = logOf(form);
  const std::string kode = kodeOf(ctx);
  sales::saveThenQueue(ctx, [&] {
    std::vector<std::string> records;
    const Json before = sales::transactionLines(ctx, log, kode);
    // Built from the row as stored, so before it goes; another sale's rows of the same id stay.
    if (form.stored()) records = sales::lineRecords(ctx, log, "delete", paymentRows(before, idTransaksi), before);
    ctx.db().run("DELETE FROM " + log + " where kode_transaksi = ? and id_transaksi = ? and " + kPaymentRows,
                 {kode, numberOrText(idTransaksi)});
    // Empty for a form that is not stored: the row is deleted and nothing is queued.
    return records;
  });
}

}  // namespace lumora::backoffice
