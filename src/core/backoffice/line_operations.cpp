/*
 * Adds, edits and deletes the lines of the open stock transaction. The user's operations hand a
 * writer to runLineOperation, which reads the kind's configuration, runs the writer through
 * saveThenQueue and turns an exception into a log line, a warning and a false result. A writer
 * changes the log rows, then calls singkronForm and followHeaderTotal, and returns the change
 * records to queue. One line can span several rows under one id_transaksi, a main row with its
 * bonus and discount; lineGroups puts them back together, chiefly by name. hapusDraftTanpaHeader
 * stands apart and runs its own transaction.
 */
#include "backoffice/line_operations.h"

#include <map>

#include "backoffice/kind_config.h"
#include "backoffice/produk_controller.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "forms/option_text.h"
#include "sales/adjustments.h"
#include "sales/change_records.h"
#include "sales/row_values.h"
#include "sales/transaksi_controller.h"
#include "sales/transaksi_tables.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using sales::asText;
using sales::field;
using sales::toSqlValue;

// These prefixes tie a line's extra rows to its main row: "Beras" has "Bonus Beras" and "Potongan
// Beras". lineGroups compares the names exactly, so a changed prefix would cut rows already stored
// from their lines.
constexpr char kBonus[] = "Bonus ";
constexpr char kPotongan[] = "Potongan ";

std::string logTable(const std::string& word) { return sales::shopTable(word, "_transaksi_log"); }

db::SqlValue numberOrText(const std::string& text) {
  if (auto v = sales::parseInt64(text)) return *v;
  return text;
}

// A whole number of at most maxDigits digits; nothing for anything else.
std::optional<int64_t> digits(const std::string& text, size_t maxDigits) {
  // Signs, blanks and points fail the digit test, so a result is never negative. Leading zeros
  // count toward the limit.
  if (text.empty() || text.size() > maxDigits || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return sales::parseInt64(text);
}

// The editor's caps: a quantity of 6 digits, a price of 10, a line's total of 15.
constexpr size_t kJumlahDigits = 6;
constexpr size_t kHargaDigits = 10;
// The caps on quantity and price do not ensure this one: 999999 times 9999999999 has 16 digits, so
// cekEditProduk tests the product as well.
constexpr int64_t kTotalMaksimal = 999'999'999'999'999;
constexpr char kTotalTerlaluBesar[] = "Total Harga Tidak Boleh Lebih Dari 15 Digit";
constexpr char kBonusTerlaluBesar[] = "Bonus Tidak Boleh Lebih Dari 999.999";

// A bonus or discount field: none when empty, "0" or not a number.
std::optional<int64_t> optionalAmount(const std::string& text) {
  // Lets up to 10 digits through for either field. The tighter bound of 6 on a bonus comes from
  // cekEditProduk, which editLine runs first.
  auto v = digits(text, kHargaDigits);
  if (!v || *v == 0) return std::nullopt;
  return v;
}

// What the rows an operation writes carry besides their own values.
struct Stamp {
  db::SqlValue kind;
  std::string payment, tgl, status;
};

// A new transaction's rows are "Draft" of today without a payment kind; a stored one's take its header's.
Stamp stampOf(Context& ctx, const StockForm& form, const KindConfig& config) {
  Stamp s{numberOrText(config.idJenis), "", getDate(ctx.clock()), sales::kDraft};
  if (!form.stored()) return s;
  auto header = ctx.db().query("select jenis_pembayaran, tgl, status_transaksi from " +
                                   sales::shopTable(form.word, "_transaksi") + " where kode_transaksi = ? limit 1",
                               {kodeOf(ctx)});
  // A stored transaction whose header is not found keeps today's date and the empty payment kind,
  // but takes the status the form was loaded with, if there is one.
  if (header.empty()) {
    if (!form.loadedStatus.empty()) s.status = form.loadedStatus;
    return s;
  }
  s.payment = asText(header[0]["jenis_pembayaran"]);
  s.tgl = asText(header[0]["tgl"]);
  s.status = asText(header[0]["status_transaksi"]);
  return s;
}

db::SqlValue idValue(const Json& v) {
  // An id held as text is bound as an integer where it parses, so "17" becomes 17; other values
  // keep their own type.
  if (v.is_string())
    if (auto i = sales::parseInt64(v.get<std::string>())) return *i;
  return toSqlValue(v);
}

// Inserts one line row in the columns' fixed order.
void insertLine(Context& ctx, const StockForm& form, const KindConfig& config, const Stamp& stamp,
                const db::SqlValue& idTransaksi, const db::SqlValue& idProduk, const std::string& nama,
                const db::SqlValue& jumlah, const db::SqlValue& harga, const db::SqlValue& total) {
  // Thirteen columns and thirteen values, matched by position. config.status is the direction and
  // goes to status; stamp.status is the transaction's state and goes to status_transaksi, so the
  // two must not be swapped.
  db::insertSqlite(ctx.db(), logTable(form.word),
                   "id_toko, id_transaksi, id_produk, nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status, "
                   "jenis_pembayaran, tgl, kode_transaksi, status_transaksi",
                   db::placeholders(13),
                   {sales::idTokoValue(ctx), idTransaksi, idProduk, nama, stamp.kind, jumlah, harga, total,
                    config.status, stamp.payment, stamp.tgl, kodeOf(ctx), stamp.status});
}

// The insert record of the rows a condition selects, built after they were written. Only a stored
// transaction's changes are queued.
void recordNew(Context& ctx, const StockForm& form, std::vector<std::string>& records, const sales::Condition& c) {
  if (!form.stored()) return;
  const std::string log = logTable(form.word);
  records.push_back(sales::changeRecord(log, kInsert, sales::getdatajson(ctx, log, c, kInsert, sales::kKeyTransaksiLog)));
}

// The update or delete records of rows, each named among before (the transaction's lines as they were
// before the write): an update's built after it, a delete's before the rows go.
void recordRows(Context& ctx, const StockForm& form, std::vector<std::string>& records, const std::string& operation,
                const Json& rows, const Json& before) {
  if (!form.stored()) return;
  // Appended rather than assigned, since the list may already hold records of the line's other
  // rows.
  for (auto& r : sales::lineRecords(ctx, logTable(form.word), operation, rows, before)) records.push_back(std::move(r));
}

// A row of the open transaction just written under a new id: its id and, where the line has other
// rows, its name.
sales::Condition newRow(Context& ctx, const db::SqlValue& idTransaksi, const std::string& nama = "") {
  sales::Condition c = sales::lineItemRows(kodeOf(ctx), idTransaksi);
  // Without the name the condition would select every row under the id, and adding a bonus would
  // report the main row as new too.
  if (!nama.empty()) c.eq("nama_transaksi", nama);
  return c;
}

// The open transaction's lines as they are now.
Json linesNow(Context& ctx, const StockForm& form) { return sales::transactionLines(ctx, logTable(form.word), kodeOf(ctx)); }

}  // namespace

bool runLineOperation(Context& ctx, const char* what, const StockForm& form,
                      const std::function<std::vector<std::string>(const KindConfig&)>& write) {
  auto& ui = ctx.ui();
  ui.showWait();
  try {
    // Read before saveThenQueue, so a refused configuration ends the operation before the writer
    // starts.
    const KindConfig config = readKindConfig(ctx, form.params, form.word);
    sales::saveThenQueue(ctx, [&] { return write(config); });
  } catch (const KindConfigError& e) {
    logLine(std::string(what) + ": " + errorText(e));
    // Every way out closes the wait display itself, here before the warning appears. A new handler
    // has to do the same.
    ui.closeWait();
    ui.toastWarning(sales::kKondisiTidakValid);
    return false;
  } catch (const sales::IdTransaksiError& e) {
    logLine(std::string(what) + ": " + errorText(e));
    ui.closeWait();
    ui.toastWarning(sales::kIdTransaksiTerlaluPanjang);
    return false;
  } catch (const std::exception& e) {
    logLine(std::string(what) + ": " + errorText(e));
    ui.closeWait();
    ui.toastWarning("Terjadi Kesalahan");
    return false;
  }
  ui.closeWait();
  return true;
}

namespace {

Json groupRows(Context& ctx, const StockForm& form, const db::SqlValue& idTransaksi) {
  const std::string log = logTable(form.word);
  // The order matters to lineGroups, which takes the first fitting row as the main one: ordered by
  // the local key, the same rows give the same choice each time.
  return ctx.db().query("select * from " + log + " where id_transaksi = ? and kode_transaksi = ? order by " +
                            sales::localKey(log),
                        {idTransaksi, kodeOf(ctx)});
}

// Brings the bonus and discount rows of the line in step with slots 21 and 22.
void setAddBonusdanPotongan(Context& ctx, const StockForm& form, const KindConfig& config, const Stamp& stamp,
                            const LineGroup& line, const Json& before, std::vector<std::string>& records) {
  // Bonus and discount each end in one of four ways: no row and no amount does nothing, an amount
  // alone inserts, a row alone deletes, and both together update. The caller must have read before
  // ahead of its own update of the main row.
  auto& db = ctx.db();
  const std::string log = logTable(form.word);
  const db::SqlValue idTransaksi = idValue(field(line.main, "id_transaksi"));
  const db::SqlValue idProduk = toSqlValue(field(line.main, "id_produk"));
  const std::string nama = asText(field(line.main, "nama_transaksi"));
  const std::string key = sales::localKey(log);

  // The bonus row is told from a main row priced 0 by its name.
  const std::string bonusName = kBonus + nama;
  const auto bonus = optionalAmount(ctx.formSlots.EditTextku(21));
  if (!line.bonus) {
    if (bonus) {
      // A bonus of 3 becomes a row of quantity 3 with price and total 0, so it carries goods
      // without changing the sum of the totals.
      insertLine(ctx, form, config, stamp, idTransaksi, idProduk, bonusName, *bonus, int64_t{0}, int64_t{0});
      recordNew(ctx, form, records, newRow(ctx, idTransaksi, bonusName));
    }
  } else if (!bonus) {
    // Unlike the update branch below, the record comes first here, because the row is gone after
    // the delete.
    recordRows(ctx, form, records, "delete", Json::array({*line.bonus}), before);
    db.run("DELETE FROM " + log + " where " + key + " = ?", {toSqlValue((*line.bonus)[key])});
  } else {
    db.run("UPDATE " + log + " SET jumlah = ?, status_transaksi = ? where " + key + " = ?",
           {*bonus, stamp.status, toSqlValue((*line.bonus)[key])});
    recordRows(ctx, form, records, kUpdate, Json::array({*line.bonus}), before);
  }

  const std::string potonganName = kPotongan + nama;
  const auto potongan = optionalAmount(ctx.formSlots.EditTextku(22));
  if (!line.potongan) {
    if (potongan) {
      // A discount of 5000 becomes one row of quantity 1 with price and total -5000, so adding up
      // the line's totals gives the net amount. potonganText turns the sign back for display.
      insertLine(ctx, form, config, stamp, idTransaksi, idProduk, potonganName, int64_t{1}, -*potongan, -*potongan);
      recordNew(ctx, form, records, newRow(ctx, idTransaksi, potonganName));
    }
  } else if (potongan) {
    db.run("UPDATE " + log + " SET harga = ?, total = ?, status_transaksi = ? where " + key + " = ?",
           {-*potongan, -*potongan, stamp.status, toSqlValue((*line.potongan)[key])});
    recordRows(ctx, form, records, kUpdate, Json::array({*line.potongan}), before);
  } else {
    recordRows(ctx, form, records, "delete", Json::array({*line.potongan}), before);
    db.run("DELETE FROM " + log + " where " + key + " = ?", {toSqlValue((*line.potongan)[key])});
  }
}

// The group of the line whose main row is given, read again: its rows as they are now.
LineGroup currentGroup(Context& ctx, const StockForm& form, const Json& line) {
  // The line passed in may be an older copy, so only its id and name are used, to find the stored
  // rows again.
  if (auto g = lineOf(groupRows(ctx, form, idValue(field(line, "id_transaksi"))), line)) return *std::move(g);
  // In editLine this comes before the first write and reaches the user as runLineOperation's
  // general warning.
  throw std::runtime_error("the line is no longer in the transaction");
}

bool editLine(Context& ctx, const StockForm& form, const Json& line, bool withPrices, const char* what) {
  if (auto refusal = cekEditProduk(ctx, form)) {
    ctx.ui().toast(*refusal);
    return false;
  }
  // Both dereferences rely on cekEditProduk having passed: it refuses the same texts with the same
  // digit limits.
  const int64_t jumlah = *digits(ctx.formSlots.EditTextku(18), kJumlahDigits);
  const int64_t harga = *digits(ctx.formSlots.EditTextku(19), kHargaDigits);
  return runLineOperation(ctx, what, form, [&](const KindConfig& config) {
    auto& db = ctx.db();
    const std::string log = logTable(form.word);
    const std::string key = sales::localKey(log);
    const Stamp stamp = stampOf(ctx, form, config);
    // Read ahead of the update below, so the records can name each row as it was before the write.
    const Json before = linesNow(ctx, form);
    const LineGroup group = currentGroup(ctx, form, line);
    std::vector<std::string> records;
    // Addressed by the local key, because the bonus and discount rows share the main row's
    // id_transaksi and would be overwritten along with it. A quantity of 3 at 2500 stores a total
    // of 7500.
    db.run("UPDATE " + log +
               " SET jumlah = ?, harga = ?, total = ?, status_transaksi = ?, id_jenis_transaksi = ?, "
               "jenis_pembayaran = ?, tgl = ? where " + key + " = ?",
           {jumlah, harga, jumlah * harga, stamp.status, stamp.kind, stamp.payment, stamp.tgl,
            toSqlValue(group.main[key])});
    // Stock-out lines have no bonus and no discount.
    if (form.add != kInventroy) setAddBonusdanPotongan(ctx, form, config, stamp, group, before, records);
    recordRows(ctx, form, records, kUpdate, Json::array({group.main}), before);
    const auto& idProduk = field(group.main, "id_produk");
    // Only EditProduk passes its price on, and only for a line that has a product id. The value of
    // slot 20 goes along as nothing when it is empty or not a number of at most 10 digits.
    if (withPrices && !sales::isEmptyId(idProduk))
      hargaProduk(ctx, form, config, asText(idProduk), harga, digits(ctx.formSlots.EditTextku(20), kHargaDigits));
    singkronForm(ctx, form, Json::array({group.main}));
    // Called once the line's rows, bonus and discount included, are in their final state. It is
    // handed the record list, so it has to run before the list is returned.
    followHeaderTotal(ctx, form, records);
    return records;
  });
}

// The item of a scanned code: the first record of the kind's table with that kode_produk, its id, name
// and price by the kind's expressions; nothing when no record has it.
std::optional<Json> recordOfCode(Context& ctx, const KindConfig& config, const std::string& code) {
  const std::string table = config.itemTable();
  // A kind without a name expression gives an empty name and one without a price expression gives
  // 0; ifnull does the same for an item whose result is NULL. The expressions can be joined into
  // the text because readKindConfig rebuilt them from checked parts, while the scanned code is
  // bound.
  auto found = ctx.db().query("select id, ifnull(" + (config.namaSql.empty() ? "''" : config.namaSql) +
                                  ", '') nama, ifnull(" + (config.totalSql.empty() ? "0" : config.totalSql) +
                                  ", 0) total from " + table + " where kode_produk = ? order by " +
                                  sales::localKey(table) + " limit 1",
                              {code});
  if (found.empty()) return std::nullopt;
  return found[0];
}

// The product's rows in the open transaction, in storage order.
Json rowsOfProduct(Context& ctx, const StockForm& form, const db::SqlValue& idProduk) {
  // In SQLite a unary plus before a column keeps that test from using an index, so the query below
  // can only be searched through kode_transaksi.
  const std::string log = logTable(form.word);
  // The transaction's few rows, not the product's whole history, are what the index should find.
  return ctx.db().query("select * from " + log + " where kode_transaksi = ? and +id_produk = ? order by " +
                            sales::localKey(log),
                        {kodeOf(ctx), idProduk});
}

// The main row of the line the product's first row belongs to, read now.
Json mainRowOf(Context& ctx, const StockForm& form, const Json& rows) {
  // Rows must not be empty. The first one may be a bonus or discount, since those carry the same
  // id_produk, so the whole group of its id is read to find the main row.
  const auto groups = lineGroups(groupRows(ctx, form, idValue(field(rows[0], "id_transaksi"))));
  return groups.empty() ? rows[0] : groups.front().main;
}

// A scanned record as a new line of quantity 1 at its price, with the id suffix of its way in; a
// stored transaction queues the line's rows.
void addScannedLine(Context& ctx, const StockForm& form, const KindConfig& config, const Stamp& stamp,
                    const Json& found, const std::string& idSuffix, std::vector<std::string>& records) {
  // The suffix tells the two ways of scanning apart: for kind 5, AddBarcode passes "15" and
  // TambahProdukBarcode passes "5".
  const int64_t idTransaksi = sales::newIdTransaksi(ctx, false, idSuffix);
  // The quantity is 1, so the same value serves as price and as total.
  const db::SqlValue price = sales::priceValue(found["total"]);
  insertLine(ctx, form, config, stamp, idTransaksi, toSqlValue(found["id"]), asText(found["nama"]), int64_t{1}, price,
             price);
  recordNew(ctx, form, records, newRow(ctx, idTransaksi));
}

}  // namespace

bool TambahProduk(Context& ctx, const StockForm& form) {
  return runLineOperation(ctx, "TambahProduk", form, [&](const KindConfig& config) {
    auto& db = ctx.db();
    const std::string log = logTable(form.word);
    const std::string table = config.itemTable();
    const Stamp stamp = stampOf(ctx, form, config);
    const std::string kode = kodeOf(ctx);
    std::vector<std::string> records;
    Json added = Json::array();
    // Each pick is handled on its own, and one that cannot be added is skipped without stopping
    // the rest.
    const auto picked = forms::splitOptions(ctx.formSlots.getSpinnertxt(16));
    for (size_t i = 0; i < picked.size(); ++i) {
      // An option begins with the item's id up to the first dash: "12-Beras" gives 12. Without a
      // dash, find returns npos and the whole text is taken.
      const std::string id = picked[i].substr(0, picked[i].find('-'));
      if (id.empty()) continue;
      const db::SqlValue idProduk = numberOrText(id);
      // Skips an item the transaction already holds. It also drops a second pick of the same item,
      // as the earlier round has inserted its row by then.
      if (!db.query("select 1 from " + log + " where kode_transaksi = ? and id_produk = ? limit 1", {kode, idProduk})
               .empty())
        continue;
      auto found = db.query("select id, ifnull(" + (config.namaSql.empty() ? "''" : config.namaSql) +
                                ", '') nama, ifnull(" + (config.totalSql.empty() ? "0" : config.totalSql) +
                                ", 0) total from " + table + " where id = ? limit 1",
                            {idProduk});
      if (found.empty()) continue;
      // The position gives every pick of one call its own suffix: with kind 5 the first two picks
      // pass "05" and "15".
      const int64_t idTransaksi = sales::newIdTransaksi(ctx, false, std::to_string(i) + config.idJenis);
      const db::SqlValue price = sales::priceValue(found[0]["total"]);
      insertLine(ctx, form, config, stamp, idTransaksi, toSqlValue(found[0]["id"]), asText(found[0]["nama"]),
                 int64_t{1}, price, price);
      recordNew(ctx, form, records, newRow(ctx, idTransaksi));
      added.push_back({{"id_produk", found[0]["id"]}});
    }
    // Runs once after the loop with the items really added; skipped picks are not in the list.
    singkronForm(ctx, form, added);
    followHeaderTotal(ctx, form, records);
    return records;
  });
}

std::optional<Json> AddBarcode(Context& ctx, const StockForm& form) {
  const std::string code = sales::setBarcodeData(ctx);
  // The answer "-1" ends the call quietly, before the wait display or any message.
  if (code == "-1") return std::nullopt;
  std::optional<Json> line;
  // An unknown code is not a failure: the writer clears this flag and returns no records, and the
  // message waits until runLineOperation has closed the wait display.
  bool known = true;
  const bool ok = runLineOperation(ctx, "AddBarcode", form, [&](const KindConfig& config) {
    std::vector<std::string> records;
    const auto found = recordOfCode(ctx, config, code);
    if (!found) {
      known = false;
      return records;
    }
    const db::SqlValue idProduk = toSqlValue((*found)["id"]);
    Json rows = rowsOfProduct(ctx, form, idProduk);
    // An item already in the transaction is neither added again nor raised in quantity, only its
    // line is returned. TambahProdukBarcode differs here and counts one more.
    if (rows.empty()) {
      addScannedLine(ctx, form, config, stampOf(ctx, form, config), *found, "1" + config.idJenis, records);
      singkronForm(ctx, form, Json::array({{{"id_produk", (*found)["id"]}}}));
      followHeaderTotal(ctx, form, records);
      // Read again, because mainRowOf needs the row that was just inserted.
      rows = rowsOfProduct(ctx, form, idProduk);
    }
    line = mainRowOf(ctx, form, rows);
    return records;
  });
  if (!known) ctx.ui().toast("Produk Tidak Di Temukan");
  if (!ok) return std::nullopt;
  return line;
}

WedgeScan TambahProdukBarcode(Context& ctx, const StockForm& form, const std::string& code) {
  // The early return for an unknown code leaves this value in place.
  WedgeScan outcome = WedgeScan::notFound;
  const bool ok = runLineOperation(ctx, "TambahProdukBarcode", form, [&](const KindConfig& config) {
    std::vector<std::string> records;
    const auto found = recordOfCode(ctx, config, code);
    if (!found) return records;
    const db::SqlValue idProduk = toSqlValue((*found)["id"]);
    const Stamp stamp = stampOf(ctx, form, config);
    const Json rows = rowsOfProduct(ctx, form, idProduk);
    if (rows.empty()) {
      addScannedLine(ctx, form, config, stamp, *found, config.idJenis, records);
      outcome = WedgeScan::added;
    } else {
      // One more at the line's own price; the line takes the transaction's values as the editor's save does.
      const Json main = mainRowOf(ctx, form, rows);
      const Json before = linesNow(ctx, form);
      const std::string log = logTable(form.word);
      const std::string key = sales::localKey(log);
      // A line of 2 at 5000 becomes 3 with a total of 15000.
      const int64_t jumlah = sales::asInt(field(main, "jumlah")) + 1;
      const Json& harga = field(main, "harga");
      ctx.db().run("UPDATE " + log +
                       " SET id_jenis_transaksi = ?, status_transaksi = ?, tgl = ?, jenis_pembayaran = ?, jumlah = ?, "
                       "harga = ?, total = ? where " + key + " = ?",
                   {stamp.kind, stamp.status, stamp.tgl, stamp.payment, jumlah, sales::priceValue(harga),
                    sales::times(jumlah, harga), toSqlValue(main[key])});
      recordRows(ctx, form, records, kUpdate, Json::array({main}), before);
      outcome = WedgeScan::raised;
    }
    singkronForm(ctx, form, Json::array({{{"id_produk", (*found)["id"]}}}));
    followHeaderTotal(ctx, form, records);
    return records;
  });
  // Tested before outcome, because the writer may already have set "added" or "raised" when a
  // later step threw.
  if (!ok) return WedgeScan::failed;
  if (outcome == WedgeScan::notFound) ctx.ui().toast("Produk Barcode " + code + " Tidak Di Temukan");
  return outcome;
}

std::optional<std::string> cekEditProduk(Context& ctx, const StockForm& form) {
  auto& slots = ctx.formSlots;
  const auto jumlah = digits(slots.EditTextku(18), kJumlahDigits);
  if (!jumlah || *jumlah == 0) return "Jumlah Tidak Boleh Kosong Atau Angka 0";
  const auto harga = digits(slots.EditTextku(19), kHargaDigits);
  // A price of 0 passes; only an empty or malformed one, or one of more than 10 digits, is
  // refused.
  if (!harga) return "Harga tidak boleh kosong";
  // At most 6 and 10 digits: the product fits an int64 and is checked against the 15 digits of a line.
  const int64_t total = *jumlah * *harga;
  if (total > kTotalMaksimal) return std::string(kTotalTerlaluBesar);
  // Stock-out lines stop here, since editLine does not read the bonus and discount slots for them.
  if (form.add == kInventroy) return std::nullopt;
  const std::string bonus = slots.EditTextku(21);
  // An empty text or one of zeros only counts as no bonus. 999999 passes, while 1000000 has seven
  // digits and is refused.
  if (bonus.find_first_not_of('0') != std::string::npos && !digits(bonus, kJumlahDigits))
    return std::string(kBonusTerlaluBesar);
  const std::string potongan = slots.EditTextku(22);
  if (potongan.find_first_not_of('0') != std::string::npos) {
    const auto amount = digits(potongan, kHargaDigits);
    // A discount may equal the line's total but not exceed it: for 3 at 2500, 7500 passes and 7501
    // is refused.
    if (!amount || *amount > total) return std::string(sales::kPotonganMelebihiTotal);
  }
  return std::nullopt;
}

bool EditProduk(Context& ctx, const StockForm& form, const Json& line) {
  return editLine(ctx, form, line, true, "EditProduk");
}

bool EditBahan(Context& ctx, const StockForm& form, const Json& line) {
  // The same save as EditProduk, bonus and discount included, but the price is not handed on to
  // hargaProduk.
  return editLine(ctx, form, line, false, "EditBahan");
}

bool HapusProduk(Context& ctx, const StockForm& form, const Json& line) {
  const std::string kode = kodeOf(ctx);
  const bool deleted = runLineOperation(ctx, "HapusProduk", form, [&](const KindConfig&) {
    const db::SqlValue idTransaksi = idValue(field(line, "id_transaksi"));
    std::vector<std::string> records;
    const std::string log = logTable(form.word);
    // The whole line: its rows in this transaction, not another's rows of the same id.
    if (form.stored())
      records.push_back(sales::changeRecord(
          log, "delete",
          sales::getdatajson(ctx, log, sales::lineItemRows(kode, idTransaksi), "delete", sales::kKeyTransaksiLog)));
    // Kept from before the delete, since singkronForm runs after it and has to be told which
    // products were affected.
    const Json rows = groupRows(ctx, form, idTransaksi);
    ctx.db().run("DELETE FROM " + log + " where id_transaksi = ? and kode_transaksi = ?", {idTransaksi, kode});
    singkronForm(ctx, form, rows);
    followHeaderTotal(ctx, form, records);
    return records;
  });
  // The pending price is dropped only after the delete succeeded; on a failure the line is still
  // there and keeps it.
  if (deleted)
    if (auto kept = ctx.pendingPrices.find(kode); kept != ctx.pendingPrices.end())
      kept->second.erase(asText(field(line, "id_produk")));
  return deleted;
}

bool HapusAllProduct(Context& ctx, const StockForm& form) {
  const std::string kode = kodeOf(ctx);
  const bool deleted = runLineOperation(ctx, "HapusAllProduct", form, [&](const KindConfig&) {
    const std::string log = logTable(form.word);
    std::vector<std::string> records;
    if (form.stored())
      records.push_back(sales::changeRecord(
          log, "delete",
          sales::getdatajson(ctx, log, sales::Condition().eq("kode_transaksi", kode), "delete", sales::kKeyTransaksiLog)));
    // The product ids must be collected before the delete, after which the log no longer holds
    // them.
    const Json rows = ctx.db().query("select id_produk from " + log + " where kode_transaksi = ?", {kode});
    ctx.db().run("DELETE FROM " + log + " where kode_transaksi = ?", {kode});
    singkronForm(ctx, form, rows);
    followHeaderTotal(ctx, form, records);
    return records;
  });
  // With all lines gone the transaction's whole entry goes, not just one product's price as in
  // HapusProduk.
  if (deleted) ctx.pendingPrices.erase(kode);
  return deleted;
}

bool hapusTransaksiBaru(Context& ctx, const StockForm& form) {
  // The mode is changed on a copy, so the caller's form keeps its own.
  StockForm unsent = form;
  unsent.mode = kInsert;  // nothing of a new transaction was ever sent
  return HapusAllProduct(ctx, unsent);
}

int hapusDraftTanpaHeader(Context& ctx) {
  const std::string word = ctx.pos.tabel_kode;
  if (word.empty()) return 0;
  const std::string log = logTable(word);
  const std::string header = sales::shopTable(word, "_transaksi");
  auto& db = ctx.db();
  // Both tables are named in the statements below, so a missing one ends the work here with
  // nothing deleted.
  if (db::tableColumnNames(db, log).empty() || db::tableColumnNames(db, header).empty()) return 0;
  // The kinds whose forms write lines before their header: stock, raw materials and payroll.
  const std::string where =
      " where status_transaksi = 'Draft' and (id is null or id = 0) and id_jenis_transaksi in "
      "(1, 2, 5, 6, 8, 11, 12, 13, 14) and not exists (select 1 from " + header + " h where h.kode_transaksi = " +
      log + ".kode_transaksi)";
  // The select and the delete use the same condition inside one transaction, so the lines handed
  // to singkronStockLines are the ones removed. They must be read first, as they supply the kind,
  // product and direction.
  return db.transaction([&] {
    const Json lines = db.query("select id_jenis_transaksi, id_produk, status from " + log + where);
    if (lines.empty()) return 0;
    const int deleted = db.run("DELETE FROM " + log + where);
    singkronStockLines(ctx, word, lines);
    return deleted;
  });
}

std::string LineGroup::bonusText() const { return bonus ? asText(field(*bonus, "jumlah")) : ""; }

std::string LineGroup::potonganText() const {
  return potongan ? std::to_string(-sales::asInt(field(*potongan, "total"))) : "";
}

std::vector<LineGroup> lineGroups(const Json& rows) {
  // The map sorts by id text, so this list keeps the ids in the order they first appear, and the
  // lines come out in the order of the rows.
  std::vector<std::string> order;
  // The pointers lead into rows, which has to stay unchanged while grouping; the finished groups
  // hold copies.
  std::map<std::string, std::vector<const Json*>> byId;
  for (const auto& r : rows) {
    const std::string id = asText(field(r, "id_transaksi"));
    if (!byId.count(id)) order.push_back(id);
    byId[id].push_back(&r);
  }
  std::vector<LineGroup> out;
  for (const auto& id : order) {
    const auto& group = byId[id];
    auto nameOf = [](const Json* r) { return asText(field(*r, "nama_transaksi")); };
    // The main row: the one whose name every other row carries after "Bonus " or "Potongan ".
    const Json* main = nullptr;
    // With "Bonus Beras" and "Beras", the first candidate fails because "Beras" is not its name
    // with a prefix, and the second passes. A row alone under its id passes at once, whatever it
    // is called.
    for (const Json* candidate : group) {
      const std::string nama = nameOf(candidate);
      bool all = true;
      for (const Json* other : group)
        if (other != candidate && nameOf(other) != kBonus + nama && nameOf(other) != kPotongan + nama) all = false;
      if (all) {
        main = candidate;
        break;
      }
    }
    // When no name fits all the others, the first row with a total above 0 is taken. That passes
    // over bonus rows, stored with 0, and discounts, stored below 0.
    if (!main)
      for (const Json* r : group)
        if (!main && sales::asDouble(field(*r, "total")) > 0) main = r;
    // Last resort. The group is never empty, because an id enters the map together with its first
    // row.
    if (!main) main = group.front();
    LineGroup g;
    g.main = *main;
    const std::string nama = nameOf(main);
    for (const Json* r : group) {
      // Compares addresses, not contents, so a second row with the same values as the main one is
      // still looked at.
      if (r == main) continue;
      // The first row of each name fills its place; a further one, or a row whose name fits
      // neither, is left out of the group.
      if (!g.bonus && nameOf(r) == kBonus + nama) g.bonus = *r;
      else if (!g.potongan && nameOf(r) == kPotongan + nama) g.potongan = *r;
    }
    out.push_back(std::move(g));
  }
  return out;
}

std::optional<LineGroup> lineOf(const Json& rows, const Json& row) {
  const std::string id = asText(field(row, "id_transaksi"));
  const std::string nama = asText(field(row, "nama_transaksi"));
  // The name may be that of the main, bonus or discount row, so a line is found from any of its
  // rows.
  auto named = [&](const std::optional<Json>& r) { return r && asText(field(*r, "nama_transaksi")) == nama; };
  // The groups belong to a temporary vector that lasts as long as the loop, so the match can be
  // moved out of it.
  for (auto& g : lineGroups(rows))
    if (asText(field(g.main, "id_transaksi")) == id && (named(g.main) || named(g.bonus) || named(g.potongan)))
      return std::move(g);
  return std::nullopt;
}

}  // namespace lumora::backoffice
