/*
 * Carries an entry from a list row or a blank form to one row of the shop's line table and back.
 * openPemasukan fills ctx.formSlots, and the checks, the save and the delete later read the same
 * slots by number, so a slot number changed in one of them must change in the others. The save
 * runs cekPemasukan first and relies on it for valid numbers. Save and delete both hand
 * runLineOperation a lambda that changes the row and returns the change records to queue.
 */
#include "backoffice/pemasukan.h"

#include "backoffice/kind_config.h"
#include "backoffice/line_operations.h"
#include "backoffice/produk_controller.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "sales/change_records.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::field;

// A field's whole number of at most digits digits; nothing for anything else.
std::optional<int64_t> wholeNumber(const std::string& text, int digits) {
  // Refused text and empty text both end as nullopt, so callers use value_or(0) to treat them like
  // a typed 0.
  const auto kept = amountDigits(text, digits);
  if (!kept || kept->empty()) return std::nullopt;
  return sales::parseInt64(*kept);
}

// Text that parses as an integer is bound as a number, so "482" is stored as 482; other text is
// bound unchanged.
db::SqlValue numberOrText(const std::string& text) {
  if (auto v = sales::parseInt64(text)) return *v;
  return text;
}

// An object without a "menu", an empty list or a value that is no object gives "", since find on a
// non-object returns end().
std::string firstMenu(const Json& params) {
  if (auto m = params.find("menu"); params.is_object() && m != params.end() && m->is_array() && !m->empty())
    return asText((*m)[0]);
  return "";
}

// Reads the row as it stands in the table at this moment, so an insert or update must come before
// the call and a delete after it.
std::string record(Context& ctx, const std::string& log, const std::string& operation, const std::string& kode) {
  return sales::changeRecord(
      log, operation,
      sales::getdatajson(ctx, log, sales::Condition().eq("kode_transaksi", kode), operation, sales::kKeyTransaksiLog));
}

}  // namespace

PemasukanForm openPemasukan(Context& ctx, const Json& params, const std::optional<Json>& row) {
  auto& slots = ctx.formSlots;
  PemasukanForm f;
  f.form.word = ctx.pos.tabel_kode;
  f.form.params = params;
  f.form.add = asText(field(params, "add"));
  f.form.mode = row ? kUpdate : kInsert;
  f.judul = titleOf(asText(field(params, "label")));
  f.kind = asText(field(params, "id_jenis_pembayaran"));
  if (!row) {
    f.title = "Tambah " + f.judul;
    const std::string prefix = asText(field(params, "kode"));
    const std::string kode = kodeTransaksiBaru(ctx, prefix);
    // What follows the prefix becomes the entry's id_transaksi: with prefix "AB" and code "AB482"
    // this keeps "482".
    f.digits = kode.substr(prefix.size());
    slots.setDate(5, getDate(ctx.clock()));
    slots.setSpinnertxt(4, kPilihJenisPembayaran);
    slots.setSpinnertxt(6, firstMenu(params));
    slots.setEdit(1)->setText(kode);
  } else {
    f.title = "Edit " + f.judul;
    f.form.loadedStatus = asText(field(*row, "status_transaksi"));
    slots.setEdit(1)->setText(asText(field(*row, "kode_transaksi")));
    slots.setEdit(2)->setText(asText(field(*row, "nama_transaksi")));
    slots.setEdit(3)->setText(asText(field(*row, "jumlah")));
    slots.setEdit(4)->setText(asText(field(*row, "harga")));
    // Edit slot 4 and spinner slot 4 are separate: the first holds the cost, the second the
    // payment kind.
    slots.setSpinnertxt(4, asText(field(*row, "jenis_pembayaran")));
    slots.setDate(5, asText(field(*row, "tgl")));
    slots.setSpinnertxt(6, f.form.loadedStatus);
  }
  // The update and the delete find their row by the code in this slot, so an edited code would
  // miss it or hit another entry.
  slots.setHiddenEdit(1, true);
  return f;
}

std::optional<std::string> cekPemasukan(Context& ctx, const PemasukanForm& f) {
  auto& slots = ctx.formSlots;
  if (slots.EditTextku(1).empty()) return "Kode Transaksi Tidak Ada";
  if (slots.EditTextku(2).empty()) return "Nama " + f.judul + " Belum Di Isi";
  const std::string payment = slots.getSpinnertxt(4);
  if (payment.empty() || payment == kPilihJenisPembayaran) return "Jenis Pembayaran Belum Di Pilih";
  const std::string jumlah = slots.EditTextku(3), biaya = slots.EditTextku(4);
  if (auto refusal = amountRefusal(jumlah, "Jumlah", kQuantityDigits); !refusal.empty()) return refusal;
  // Empty text passes amountRefusal and is caught here together with 0.
  if (wholeNumber(jumlah, kQuantityDigits).value_or(0) == 0) return "Jumlah Belum Di Isi";
  if (auto refusal = amountRefusal(biaya, "Biaya"); !refusal.empty()) return refusal;
  // Past this line both numbers exist and are not 0, which the product check and the save rely on
  // when they dereference them. The product is taken as MoneySum, not int64_t: 2 x
  // 500,000,000,000,000 exceeds the limit of 999,999,999,999,999 and is refused.
  if (wholeNumber(biaya, kAmountDigits).value_or(0) == 0) return "Biaya Belum Di Isi";
  // A line's amount stays one a day's and a month's sums can hold.
  if (static_cast<MoneySum>(*wholeNumber(jumlah, kQuantityDigits)) * *wholeNumber(biaya, kAmountDigits) > kMaxAmount)
    return "Total " + f.judul + " Tidak Boleh Lebih Dari " + rupiah(kMaxAmount);
  return std::nullopt;
}

bool SimpanDataPemasukan(Context& ctx, const PemasukanForm& f) {
  if (auto refusal = cekPemasukan(ctx, f)) {
    ctx.ui().toast(*refusal);
    return false;
  }
  auto& slots = ctx.formSlots;
  const int64_t jumlah = *wholeNumber(slots.EditTextku(3), kQuantityDigits);
  const int64_t harga = *wholeNumber(slots.EditTextku(4), kAmountDigits);
  const bool saved = runLineOperation(ctx, "SimpanData", f.form, [&](const KindConfig& config) {
    auto& db = ctx.db();
    const std::string log = sales::shopTable(f.form.word, "_transaksi_log");
    const std::string kode = slots.EditTextku(1);
    if (f.form.stored()) {
      const int changed = db.run("UPDATE " + log +
                                     " SET nama_transaksi = ?, jumlah = ?, harga = ?, total = ?, jenis_pembayaran = ?, "
                                     "tgl = ? where kode_transaksi = ?",
                                 {slots.EditTextku(2), jumlah, harga, jumlah * harga, slots.getSpinnertxt(4),
                                  slots.getDateku(5), kode});
      // SQLite counts matched rows even when their values stay the same, so 0 means that no row
      // has this code; the throw turns that into a failed save.
      if (changed == 0) throw std::runtime_error("the entry is no longer stored");
    } else {
      // The direction comes from the configuration and the status from the first "menu" entry, not
      // from slot 6. A quantity of 3 at 25,000 stores a total of 75,000.
      db::insertSqlite(db, log,
                       "id, id_toko, id_transaksi, kode_transaksi, nama_transaksi, id_jenis_transaksi, jumlah, harga, "
                       "total, status, jenis_pembayaran, status_transaksi, tgl",
                       db::placeholders(13),
                       {int64_t{0}, sales::idTokoValue(ctx), numberOrText(f.digits), kode, slots.EditTextku(2),
                        numberOrText(f.kind), jumlah, harga, jumlah * harga, config.status, slots.getSpinnertxt(4),
                        firstMenu(f.form.params), slots.getDateku(5)});
    }
    return std::vector<std::string>{record(ctx, log, f.form.mode, kode)};
  });
  if (saved) ctx.ui().toast("Data Berhasil Tersimpan");
  return saved;
}

bool HapusDataPemasukan(Context& ctx, const PemasukanForm& f) {
  const bool deleted = runLineOperation(ctx, "HapusData", f.form, [&](const KindConfig&) {
    const std::string log = sales::shopTable(f.form.word, "_transaksi_log");
    const std::string kode = ctx.formSlots.EditTextku(1);
    // Built before the DELETE, because afterwards there is no row left to read.
    std::vector<std::string> records{record(ctx, log, "delete", kode)};
    ctx.db().run("DELETE FROM " + log + " where kode_transaksi = ?", {kode});
    return records;
  });
  if (deleted) ctx.ui().toast("Data Berhasil Terhapus");
  return deleted;
}

}  // namespace lumora::backoffice
