/*
 * Saves the stock form's transactions and keeps the product totals in step with the transaction
 * lines. The Singkron functions overwrite a product's totals with fresh sums instead of adding to
 * them, so running one again gives the same result. SimpanDataPembelian drives the save in a fixed
 * order inside one transaction: header and lines, waiting prices, change records, then the totals,
 * which depend on the status just stamped on the lines. Prices entered in a new transaction wait
 * in ctx.pendingPrices under its code, put there by hargaProduk and removed after a successful
 * save.
 */
#include "backoffice/produk_controller.h"

#include <fmt/format.h>

#include <map>
#include <set>

#include "backoffice/kredit.h"
#include "common/context.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "sales/change_records.h"
#include "sales/item_totals.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_controller.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::field;
using sales::toSqlValue;

// Configuration values may be numbers or text. Numeric text is bound as an integer, since SQLite
// holds 5 and '5' to be different values wherever no column affinity converts one of them.
db::SqlValue paramValue(const Json& params, const char* key) {
  const auto& v = field(params, key);
  if (v.is_string())
    if (auto i = sales::parseInt64(v.get<std::string>())) return *i;
  return toSqlValue(v);
}

// Each product the rows name, once: a product on several rows (main, bonus, discount) gives the same
// sums every time. Ids that name no product (empty, 0, the special lines' negative ids) are passed by.
template <typename F>
void eachProduct(const Json& rows, F&& fn) {
  std::set<std::string> done;
  for (const auto& row : rows) {
    const auto& id = field(row, "id_produk");
    if (sales::isEmptyId(id) || sales::asDouble(id) < 0) continue;
    db::SqlValue value = toSqlValue(id);
    if (id.is_string())
      if (auto v = sales::parseInt64(id.get<std::string>())) value = *v;
    // The key is the id's plain text, so 12 and "12" count as the same product and fn runs once
    // for both.
    if (!done.insert(id.is_string() ? id.get<std::string>() : id.dump()).second) continue;
    fn(value);
  }
}

std::string logTable(const std::string& word) { return sales::shopTable(word, "_transaksi_log"); }

}  // namespace

// Overwrites the incoming quantity and value of each product named in rows. Draft lines are left
// out, and so are lines whose status_transaksi is NULL, because comparing NULL with <> is not
// true.
void SingkronProduk(Context& ctx, const Json& rows, const std::string& word, const Json& params) {
  auto& db = ctx.db();
  const std::string table = namaTable(params, word);
  const std::string log = logTable(word);
  const std::string where =
      " where id_produk = ? and id_jenis_transaksi = ? and status = ? and status_transaksi <> 'Draft'";
  db.transaction([&] {
    eachProduct(rows, [&](const db::SqlValue& id) {
      const db::SqlValues values{id, paramValue(params, "id_jenis_pembayaran"), paramValue(params, "status")};
      // The quantity skips lines with a negative total while the value includes them: 10 pieces at
      // 50,000 and 2 pieces at -10,000 give a quantity of 10 and a value of 40,000. ifnull turns
      // the NULL sum of a product without such lines into 0, so its old totals are reset.
      auto sums = db.query("select ifnull(sum(case when total >= 0 then jumlah end), 0) jumlah, "
                           "ifnull(sum(total), 0) total from " + log + where,
                           values);
      db.run("UPDATE " + table + " SET total_masuk = ?, total_harga_masuk = ? where id = ?",
             {toSqlValue(sums[0]["jumlah"]), toSqlValue(sums[0]["total"]), id});
    });
  });
}

// Sums the quantity over the kind and direction whatever the line's status_transaksi, so unlike
// SingkronProduk it counts Draft lines too. Only total_expired is written.
void SingkronProdukInventory(Context& ctx, const Json& rows, const std::string& word, const Json& params) {
  auto& db = ctx.db();
  const std::string table = namaTable(params, word);
  const std::string log = logTable(word);
  db.transaction([&] {
    eachProduct(rows, [&](const db::SqlValue& id) {
      auto jumlah = db.query("select ifnull(sum(jumlah), 0) n from " + log +
                                 " where id_produk = ? and id_jenis_transaksi = ? and status = ?",
                             {id, paramValue(params, "id_jenis_pembayaran"), paramValue(params, "status")});
      db.run("UPDATE " + table + " SET total_expired = ? where id = ?", {toSqlValue(jumlah[0]["n"]), id});
    });
  });
}

void SingkronProdukReturn(Context& ctx, const Json& rows, const std::string& word, const Json& params,
                          const std::string& productTable) {
  auto& db = ctx.db();
  // The table name is joined into the SQL text and cannot be bound as a parameter, so it is
  // checked before any statement is built from it.
  db::checkIdentifier(productTable);
  const std::string log = logTable(word);
  const db::SqlValue kind = paramValue(params, "id_jenis_pembayaran");
  // The sale lines' running sums answer for the shop's own products without reading their history.
  const bool kept = kind == db::SqlValue{int64_t{sales::kPenjualan}} && productTable == sales::shopTable(word, "_produk");
  db.transaction([&] {
    eachProduct(rows, [&](const db::SqlValue& id) {
      db::SqlValue jumlah, total;
      std::optional<sales::ItemSums> sums;
      if (kept) sums = sales::keptItemSums(db, log, "id_produk", id);
      // Without running sums, the quantity and the value are added up from the lines, each under
      // its own status condition. Both ways end in the same UPDATE below.
      if (sums) {
        jumlah = sums->jumlah;
        total = sums->total;
      } else {
        const std::string where = " where id_produk = ? and id_jenis_transaksi = ? ";
        jumlah = toSqlValue(db.query("select ifnull(sum(jumlah), 0) n from " + log + where + sales::sql::status_jumlah,
                                     {id, kind})[0]["n"]);
        total = toSqlValue(db.query("select ifnull(sum(total), 0) n from " + log + where + sales::sql::status_total,
                                    {id, kind})[0]["n"]);
      }
      // A failed update is logged and the loop goes on, so one product does not keep the others
      // from getting their totals. An error in the sums above is not caught here and leaves the
      // function.
      try {
        db.run("UPDATE " + productTable + " SET total_keluar = ?, total_harga_keluar = ? where id = ?",
               {jumlah, total, id});
      } catch (const db::SqlError& e) {
        logLine(std::string("SingkronProdukReturn: ") + errorText(e));
      }
    });
  });
}

// The form kind decides which product columns are recomputed. A kind not named here, such as
// kAddBahanMasuk, changes no product totals.
void singkronForm(Context& ctx, const StockForm& form, const Json& rows) {
  if (form.add == kAddProdukMasuk) SingkronProduk(ctx, rows, form.word, form.params);
  else if (form.add == kInventroy) SingkronProdukInventory(ctx, rows, form.word, form.params);
  else if (form.add == kReturn || form.add == kKredit)
    SingkronProdukReturn(ctx, rows, form.word, form.params, namaTable(form.params, form.word));
}

// Recomputes products from loose lines when there is no form to supply the configuration. Lines
// are grouped by kind and direction, because each recompute takes one pair: two purchase lines and
// one kBarangKeluar line make two groups and two calls. Lines of other kinds are ignored.
void singkronStockLines(Context& ctx, const std::string& word, const Json& lines) {
  std::map<std::pair<int64_t, std::string>, Json> groups;
  for (const auto& l : lines) {
    const int64_t kind = sales::asInt(field(l, "id_jenis_transaksi"));
    if (kind != sales::kPembelianProduk && kind != sales::kBarangKeluar) continue;
    auto& rows = groups[{kind, sales::asText(field(l, "status"))}];
    // A map entry just created by operator[] holds JSON null; it becomes an array before the first
    // row is added.
    if (rows.is_null()) rows = Json::array();
    rows.push_back({{"id_produk", field(l, "id_produk")}});
  }
  for (const auto& [group, rows] : groups) {
    const Json params = {{"id_jenis_pembayaran", group.first}, {"status", group.second}, {"tabel", "t_minimarket_produk"}};
    if (group.first == sales::kPembelianProduk) SingkronProduk(ctx, rows, word, params);
    else SingkronProdukInventory(ctx, rows, word, params);
  }
}

std::string kodeTransaksiBaru(Context& ctx, const std::string& prefix) { return sales::freeKode(ctx, prefix, ""); }

// Returns the first failing check's message, or nullopt when the slots are complete.
// SimpanDataPembelian does not call this itself, so it has to run before the save.
std::optional<std::string> cekSimpanDataPembelian(Context& ctx, const StockForm& form) {
  auto& slots = ctx.formSlots;
  if (slots.EditTextku(1).empty()) return "Kode Transaksi Tidak Ada";
  if (slots.EditTextku(2).empty()) return "Nama Transaksi Belum Di Isi";
  // Both the shown name and the id are required, since the writer stores the id and a name alone
  // would not give it one.
  if (form.add == kAddProdukMasuk && (slots.getSpinnertxt(3).empty() || slots.getSpinnerId(3).empty()))
    return "Suplier Belum Di Pilih";
  // Kind kInventroy has no payment; the writer stores an empty one for it.
  if (form.add != kInventroy) {
    const std::string payment = slots.getSpinnertxt(4);
    if (payment.empty() || payment == kPilihJenisPembayaran) return "Jenis Pembayaran Belum Di Pilih";
  }
  const std::string status = slots.getSpinnertxt(6);
  if (status.empty() || status == kPilihStatusTransaksi) return "Status Transaksi Belum Di Pilih";
  return std::nullopt;
}

namespace {

db::SqlValue numberOrText(const std::string& text) {
  if (auto v = sales::parseInt64(text)) return *v;
  return text;
}

// Header and stamped lines; the two writers of the stock kinds behave alike.
void writeHeaderAndLines(Context& ctx, const StockForm& form, const KindConfig& config) {
  auto& db = ctx.db();
  auto& slots = ctx.formSlots;
  const std::string header = sales::shopTable(form.word, "_transaksi");
  const std::string log = logTable(form.word);
  const std::string kode = kodeOf(ctx);
  const std::string payment = form.add == kInventroy ? "" : slots.getSpinnertxt(4);
  const std::string status = slots.getSpinnertxt(6);
  const std::string tgl = slots.getDateku(5);
  const db::SqlValue suplier = form.add == kAddProdukMasuk ? numberOrText(slots.getSpinnerId(3)) : int64_t{0};
  const db::SqlValue kind = numberOrText(config.idJenis);
  // The total comes from the lines already stored under this code, not from the form, so the lines
  // have to be in the table before the header is written.
  const db::SqlValue total = nilaiTransaksi(ctx, form.word, kode);
  // An update leaves the header's kind and direction as they were first inserted; only supplier,
  // name, total, payment, status and date follow the form.
  if (form.stored()) {
    db::updateSqlite(db, header,
                     "id_suplier = ?, nama_transaksi = ?, total = ?, jenis_pembayaran = ?, status_transaksi = ?, tgl = ?",
                     "kode_transaksi = ?", {suplier, slots.EditTextku(2), total, payment, status, tgl, kode});
  } else {
    db::insertSqlite(db, header,
                     "id, id_toko, id_suplier, kode_transaksi, nama_transaksi, id_jenis_transaksi, total, status, "
                     "jenis_pembayaran, status_transaksi, tgl",
                     db::placeholders(11),
                     {int64_t{0}, sales::idTokoValue(ctx), suplier, kode, slots.EditTextku(2), kind, total,
                      config.status, payment, status, tgl});
  }
  // Lines get the header's status and date here, after the header. The later recompute depends on
  // it: a purchase saved out of Draft counts as stock only once its lines no longer say 'Draft'.
  db::updateSqlite(db, log, "id_jenis_transaksi = ?, jenis_pembayaran = ?, status_transaksi = ?, tgl = ?",
                   "kode_transaksi = ?", {kind, payment, status, tgl, kode});
}

// The prices of the new transaction's lines reach their products with its save.
void applyPendingPrices(Context& ctx, const StockForm& form, const KindConfig& config, const std::string& kode) {
  // No entry is the normal case for a stored transaction, whose prices hargaProduk writes straight
  // to the product.
  auto pending = ctx.pendingPrices.find(kode);
  if (pending == ctx.pendingPrices.end()) return;
  const std::string log = logTable(form.word);
  const std::string table = config.itemTable();
  for (const auto& [id, price] : pending->second) {
    const db::SqlValue idProduk = numberOrText(id);
    // A product may have been priced and its line then removed before the save; without a line
    // under this code its price is dropped.
    if (ctx.db().query("select 1 from " + log + " where kode_transaksi = ? and id_produk = ? limit 1", {kode, idProduk})
            .empty())
      continue;
    if (price.harga_modal) ctx.db().run("UPDATE " + table + " SET harga_modal = ? where id = ?", {*price.harga_modal, idProduk});
    if (price.harga_jual) ctx.db().run("UPDATE " + table + " SET harga_jual = ? where id = ?", {*price.harga_jual, idProduk});
  }
}

}  // namespace

// The status goes through ifnull because NULL not in (...) is not true and would drop the line
// from the sum. Lines of 100,000 and 50,000 with a 'Terbayar' line of 30,000 give 150,000.
db::SqlValue nilaiTransaksi(Context& ctx, const std::string& word, const std::string& kode) {
  // Payments of a credit sale are not part of its value; a transaction without lines is worth 0.
  return toSqlValue(ctx.db().query("select ifnull(sum(total), 0) n from " + logTable(word) +
                                       " where kode_transaksi = ? and ifnull(status_transaksi, '') not in "
                                       "('Terbayar', 'Lunas Tenor')",
                                   {kode})[0]["n"]);
}

// Brings a stored header's total back in line after its lines changed, so it must be called after
// that change. The header's record is added to the caller's list. A new transaction has no header
// yet and is passed by.
void followHeaderTotal(Context& ctx, const StockForm& form, std::vector<std::string>& records) {
  if (!form.stored()) return;
  const std::string header = sales::shopTable(form.word, "_transaksi");
  const std::string kode = kodeOf(ctx);
  auto stored = ctx.db().query("select total from " + header + " where kode_transaksi = ? limit 1", {kode});
  if (stored.empty()) return;
  const db::SqlValue total = nilaiTransaksi(ctx, form.word, kode);
  // An unchanged total ends here, so no header update is queued for nothing.
  if (toSqlValue(stored[0]["total"]) == total) return;
  ctx.db().run("UPDATE " + header + " SET total = ? where kode_transaksi = ?", {total, kode});
  // Built after the UPDATE so that the record carries the new total.
  records.push_back(sales::changeRecord(
      header, kUpdate,
      sales::getdatajson(ctx, header, sales::Condition().eq("kode_transaksi", kode), kUpdate, sales::kKeyTransaksi)));
}

// Takes both prices for kAddProdukMasuk, only the selling price for kInventroy and none for other
// kinds, which return without a write. A missing hargaJual leaves the selling price alone.
void hargaProduk(Context& ctx, const StockForm& form, const KindConfig& config, const std::string& idProduk,
                 int64_t hargaModal, std::optional<int64_t> hargaJual) {
  PendingPrice price;
  if (form.add == kAddProdukMasuk) price.harga_modal = hargaModal;
  if (form.add == kAddProdukMasuk || form.add == kInventroy) price.harga_jual = hargaJual;
  if (!price.harga_modal && !price.harga_jual) return;
  if (!form.stored()) {
    // Kept with the form until its save; a form left unsaved leaves the product as it was.
    PendingPrice& kept = ctx.pendingPrices[kodeOf(ctx)][idProduk];
    // Only a given price replaces the waiting one: after 8,000 and 10,000, a second call with
    // 8,500 and no selling price leaves 8,500 and 10,000.
    if (price.harga_modal) kept.harga_modal = price.harga_modal;
    if (price.harga_jual) kept.harga_jual = price.harga_jual;
    return;
  }
  const std::string table = config.itemTable();
  const db::SqlValue id = numberOrText(idProduk);
  if (price.harga_modal) ctx.db().run("UPDATE " + table + " SET harga_modal = ? where id = ?", {*price.harga_modal, id});
  if (price.harga_jual) ctx.db().run("UPDATE " + table + " SET harga_jual = ? where id = ?", {*price.harga_jual, id});
}

void SetSimpanDataPembelian(Context& ctx, const StockForm& form, const KindConfig& config) {
  writeHeaderAndLines(ctx, form, config);
}

void SetSimpanDataBahan(Context& ctx, const StockForm& form, const KindConfig& config) {
  writeHeaderAndLines(ctx, form, config);
}

// Answers a default SaveOutcome on failure and tells the user by a toast. The configuration is
// read first, so a refused one ends the save before the wait display opens or anything is written.
SaveOutcome SimpanDataPembelian(Context& ctx, const StockForm& form) {
  auto& ui = ctx.ui();
  KindConfig config;
  try {
    config = readKindConfig(ctx, form.params, form.word);
  } catch (const KindConfigError& e) {
    logLine(std::string("SimpanDataPembelian: ") + errorText(e));
    ui.toastWarning(sales::kKondisiTidakValid);
    return {};
  }
  const std::string kode = kodeOf(ctx);
  const std::string status = ctx.formSlots.getSpinnertxt(6);
  ui.showWait();
  std::string storedStatus;
  std::optional<std::string> refusal;
  // A refusal has to leave the lambda as an exception so that the transaction is undone. Its own
  // type lets the handler show the refusal's message instead of the general failure text.
  struct Refused : std::runtime_error {
    Refused() : std::runtime_error("refused") {}
  };
  try {
    // Header, lines, their records and the stock they move are kept together or not at all.
    sales::saveThenQueue(ctx, [&] {
      // The old status must be read before the writer overwrites it; the choice of list refresh at
      // the end compares against it.
      if (form.stored()) {
        auto stored = ctx.db().query("select status_transaksi from " + sales::shopTable(form.word, "_transaksi") +
                                         " where kode_transaksi = ? limit 1",
                                     {kode});
        if (!stored.empty()) storedStatus = sales::asText(stored[0]["status_transaksi"]);
      }
      if (form.add == kAddBahanMasuk) SetSimpanDataBahan(ctx, form, config);
      else if (form.add == kAddProdukMasuk || form.add == kInventroy) SetSimpanDataPembelian(ctx, form, config);
      else if (form.add == kReturn) SetSimpanDataReturn(ctx, form, config);
      else if (form.add == kKredit) refusal = SetSimpanDataKredit(ctx, form, config);
      else throw std::logic_error("no writer for the form kind " + form.add);
      // A refused settlement writes, queues and recomputes nothing.
      if (refusal) throw Refused();
      applyPendingPrices(ctx, form, config, kode);
      // Records are read back from the tables, so they come after the writer has stored the header
      // and stamped the lines.
      auto records = sales::transaksiRecords(ctx, form.word, form.mode, kode);
      const std::string log = logTable(form.word);
      singkronForm(ctx, form,
                   ctx.db().query("select id_produk from " + log + " where kode_transaksi = ? order by " +
                                      sales::localKey(log),
                                  {kode}));
      // A sale's menu items and services count what is sold of them as its products do.
      if (form.add == kReturn || form.add == kKredit) {
        sales::SingkronMenu(ctx, kode);
        sales::SingkronService(ctx, kode, false);
      }
      return records;
    });
  } catch (const Refused&) {
    ui.closeWait();
    ui.toastWarning(*refusal);
    return {};
  } catch (const std::exception& e) {
    logLine(std::string("SimpanDataPembelian: ") + errorText(e));
    ui.closeWait();
    ui.toastWarning("Terjadi Kesalahan");
    return {};
  }
  // Reached only after success. A failed or refused save keeps the waiting prices, so another
  // attempt can still apply them.
  ctx.pendingPrices.erase(kode);
  // Kinds kReturn and kAddBahanMasuk, and any save as Draft, show no message from here.
  if ((form.add == kAddProdukMasuk || form.add == kInventroy || form.add == kKredit) && status != sales::kDraft)
    ui.toast("Data Berhasil Tersimpan");
  ui.closeWait();
  SaveOutcome out;
  out.saved = true;
  // A stored transaction that keeps its status needs only its own row refreshed. A new one, or one
  // moved from Draft to another status, reloads the list from the first page.
  out.refresh = form.stored() && status == storedStatus ? ListRefresh::row : ListRefresh::firstPage;
  return out;
}

// Can be run repeatedly, since IF NOT EXISTS skips an index whose name is taken. That also holds
// when the column list has changed, so a different list needs a new name or a drop first.
void createBackofficeIndexes(db::Database& db, const std::string& word) {
  const std::string log = logTable(word);
  // CREATE INDEX fails on an unknown column, so a line table lacking one of those listed is left
  // without these indexes.
  const auto columns = db::tableColumnNames(db, log);
  for (const char* c : {"id_produk", "id_jenis_transaksi", "status", "status_transaksi", "total", "jumlah"})
    if (!columns.count(c)) return;
  // A product's stock of one kind and direction is read from the index alone, however many sales it has.
  db.exec(fmt::format(
      "CREATE INDEX IF NOT EXISTS idx_{0}_stok ON {0} (id_produk, id_jenis_transaksi, status, status_transaksi, "
      "total, jumlah)",
      log));
  // The hub's two totals, each summed from an index of its direction alone. Partial, so they serve only
  // a sum of one direction and never draw other reads of the lines away from their own indexes.
  for (const char* arah : {"masuk", "keluar"})
    db.exec(fmt::format(
        "CREATE INDEX IF NOT EXISTS idx_{0}_{1} ON {0} (status, status_transaksi, total) WHERE status = '{2}'", log,
        arah, arah == std::string("masuk") ? "MASUK" : "KELUAR"));
}

}  // namespace lumora::backoffice
