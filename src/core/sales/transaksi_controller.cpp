/*
 * Moves the transactions of a date range between the local database and the server, in either
 * direction and as a pair of tables, headers and lines. setTarikData is the entry: it stops when
 * waiting changes would clash, then either pulls both tables and stores them in one transaction,
 * or pushes the headers and then the lines. A pull reads through setAmbilDataGet, stores through
 * simpanTarikData and recomputes the items touched; a push builds change records and sends them
 * through setSimpanDataResubmit. TarikRange holds the condition behind both, as server text, as
 * bound SQL and in the change builder's form.
 */
#include "sales/transaksi_controller.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include "backoffice/produk_controller.h"
#include "common/context.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "net/send_api.h"
#include "sales/row_values.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "sync/change_queue.h"
#include "sync/row_download.h"

namespace lumora::sales {
namespace {

using Json = nlohmann::ordered_json;

// Held work lives only on this machine: a cart, a held sale and a parked rental booking ("Deposit",
// whose deposit line is already "Tersimpan"). Every row of such a code stays out of pushes and pulls.
constexpr char kHeldHeaders[] = "status_transaksi in ('Keranjang', 'Draft', 'Deposit')";

// Null and empty codes are left out, because setResubmitData turns each code into an exclusion
// test of its own and an empty one names no transaction.
std::vector<std::string> heldCodes(Context& ctx) {
  std::vector<std::string> out;
  for (const auto& r : ctx.db().query("select distinct kode_transaksi from " + shopTable(ctx, "_transaksi") +
                                      " where " + kHeldHeaders + " and ifnull(kode_transaksi, '') <> ''"))
    out.push_back(asText(r["kode_transaksi"]));
  return out;
}

// "yyyy-MM-dd HH:mm:ss.ffffff" (the fraction may be shorter or absent) as microseconds of the civil calendar.
std::optional<int64_t> microsOf(const std::string& text) {
  int y, mo, d, h, mi, s, used = 0;
  // %n stores how many characters were read, and 19 is the full width up to the seconds, so
  // shortened parts as in "2024-1-5 00:00:00" are refused. used stays 0 when the match stops
  // early.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 || used != 19)
    return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(mo)),
                                        std::chrono::day(static_cast<unsigned>(d))};
  // ok() knows month lengths and leap years, so 2023-02-29 or a month 13 gives nothing instead of
  // rolling over into another day.
  if (!day.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  int64_t micros = 0;
  size_t at = 19;
  if (at < text.size()) {
    // A fraction needs the dot and one to six digits, so with at = 19 the whole text is 21 to 26
    // characters long.
    if (text[at] != '.' || text.size() == at + 1 || text.size() > at + 7) return std::nullopt;
    // The first digit is worth 100000 microseconds and each next one a tenth of that: ".5" gives
    // 500000 and ".299871" gives 299871.
    int64_t scale = 100000;
    for (++at; at < text.size(); ++at, scale /= 10) {
      if (!std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
      micros += (text[at] - '0') * scale;
    }
  }
  const int64_t days = std::chrono::sys_days(day).time_since_epoch().count();
  // No time zone or daylight shift enters here, so the midnights of two consecutive dates are
  // exactly 86,400,000,000 apart.
  return ((days * 24 + h) * 60 + mi) * 60'000'000 + s * int64_t{1'000'000} + micros;
}

std::string headerTable(const std::string& word) { return shopTable(word, "_transaksi"); }
std::string lineTable(const std::string& word) { return shopTable(word, "_transaksi_log"); }

// What the user calls the rows of a table of the pair.
std::string labelOf(const std::string& table) {
  // The size test comes first, since size() - 4 would wrap around on a shorter name.
  return table.size() > 4 && table.compare(table.size() - 4, 4, "_log") == 0 ? "Detail Transaksi" : "Transaksi";
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// A key value as the local column holds it.
db::SqlValue keyValue(const Json& v, bool number) {
  // A numeric key that arrives as a string, such as "42", is looked up as 42. A string that is no
  // number falls through and goes to toSqlValue as it came.
  if (number && v.is_string())
    if (auto i = parseInt64(v.get<std::string>())) return *i;
  // A text key is bound as text even when the JSON holds a number. Null is kept out of this branch
  // so that it does not turn into text.
  if (!number && !v.is_null()) return asText(v);
  return toSqlValue(v);
}

// Changes waiting in the queue for either table of the pair.
bool queued(Context& ctx, const std::string& word) {
  // The values follow the order of the placeholders: the two table names first, then those of the
  // shop condition.
  db::SqlValues values{headerTable(word), lineTable(word)};
  for (auto& v : sync::shopValues(ctx)) values.push_back(v);
  auto rows = db::selectSqlite(ctx.db(), "m_resubmit", "count(*) n",
                               "where nama_tabel in (?, ?) and " + sync::shopCondition(), "", values);
  // count(*) yields one row even when the queue is empty, so rows[0] exists.
  return rows[0]["n"].get<int64_t>() > 0;
}

// The insert body with the server id of each row that has one, so the server updates its own row
// instead of storing the row a second time.
std::string withServerIds(Context& ctx, const std::string& table, const std::string& body) {
  if (body.empty()) return body;
  // The body is a run of objects with commas between them and no brackets. Brackets are added for
  // parsing and left out again when the result is joined, so the caller gets the form it passed
  // in.
  Json objects = parseJson("[" + body + "]");
  const std::string key = localKey(table);
  std::string out;
  for (auto& o : objects) {
    auto found = ctx.db().query("select id from " + table + " where " + key + " = ?", {toSqlValue(field(o, key.c_str()))});
    // Only a positive local id counts as a server id; a row without one is sent as it was built.
    // The id goes into the second element of the data pair.
    if (!found.empty() && asDouble(found[0]["id"]) > 0 && o["data"].is_array() && o["data"].size() == 2)
      o["data"][1]["id"] = asInt(found[0]["id"]);
    out += (out.empty() ? "" : ",") + o.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return out;
}

// The item ids of lines as numbers, for the recomputations.
Json itemsOf(const Json& lines) {
  Json out = Json::array();
  // Products are gathered through setIdProduk, so one that is on several lines yields a single
  // item. The id_menu and id_jasa values are added line by line and may repeat.
  std::string produk;
  for (const auto& l : lines) {
    Json item = Json::object();
    for (const char* c : {"id_menu", "id_jasa"})
      if (asDouble(field(l, c)) > 0) item[c] = asInt(l[c]);
    if (!item.empty()) out.push_back(std::move(item));
    const auto& p = field(l, "id_produk");
    // A null, an empty text and the word "null" all count as no product.
    if (!p.is_null() && asText(p) != "" && asText(p) != "null") produk = setIdProduk(produk, asText(p));
  }
  size_t start = 0;
  // Lines with products 5, 7 and 5 again leave ",7,5" in produk. The empty entry before the first
  // comma drops out here like everything else that is not a positive number, and 7 and 5 remain.
  while (start <= produk.size()) {
    size_t comma = produk.find(',', start);
    const std::string id = produk.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (auto v = parseInt64(id); v && *v > 0) out.push_back({{"id_produk", *v}});
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// Sold totals by the sales rules; stock-in (5) and write-offs (6) by the back office's own rules,
// for each direction the lines carry.
void recomputeProducts(Context& ctx, const std::string& word, const Json& lines) {
  recomputeItemsOf(ctx, itemsOf(lines));
  backoffice::singkronStockLines(ctx, word, lines);
}

// Each failure adds a sentence telling the user that local data is unchanged. That holds because
// every step before the transaction only reads, so a new step that writes belongs inside it.
bool pull(Context& ctx, const TarikRange& range, const std::string& word, const std::string& choice,
          std::vector<std::string>& failed) {
  const std::string header = headerTable(word), log = lineTable(word);
  try {
    // The bound conditions are thrown away. The calls are made for their check alone, so a
    // condition that either table cannot take stops the pull before the server is asked.
    range.local(ctx, header);
    range.local(ctx, log);
  } catch (const std::invalid_argument& e) {
    logLine(std::string("pull: ") + errorText(e));
    failed.push_back(std::string(kKondisiTidakValid) + ", Data Lokal Tidak Diubah");
    return false;
  }
  // Both tables are read before anything is stored: the pair is stored whole or not at all.
  auto headers = setAmbilDataGet(ctx, header, range);
  if (!headers) {
    failed.push_back("Data Transaksi Tidak Diterima, Data Lokal Tidak Diubah");
    return false;
  }
  auto lines = setAmbilDataGet(ctx, log, range);
  if (!lines) {
    failed.push_back("Data Detail Transaksi Tidak Diterima, Data Lokal Tidak Diubah");
    return false;
  }
  try {
    ctx.db().transaction([&] {
      simpanTarikData(ctx, header, "text", *headers, range, choice);
      Json affected = simpanTarikData(ctx, log, "number", *lines, range, choice);
      // The deleted lines and the pulled ones are recomputed together: an item whose lines were
      // all removed needs new totals just as much as one that gained a line. With "Menimpa Data"
      // nothing is deleted and only the pulled lines count.
      for (const auto& l : *lines) affected.push_back(l);
      // Runs after both tables hold their new rows, since the totals are taken from them, and
      // inside the transaction, so rows and totals are kept or dropped together.
      recomputeProducts(ctx, word, affected);
    });
  } catch (const std::exception& e) {
    logLine(std::string("pull not stored: ") + errorText(e));
    failed.push_back("Data Tidak Dapat Disimpan, Data Lokal Tidak Diubah");
    return false;
  }
  return true;
}

}  // namespace

// The cut makes any difference shorter than a full day 0, whichever way it runs: 23 hours give 0,
// and so do minus 23 hours.
std::optional<int64_t> daysBetween_wrong1(const std::string& later, const std::string& earlier) {
  auto a = microsOf(later), b = microsOf(earlier);
  if (!a || !b) return std::nullopt;
  return (*a - *b) / 86'400'000'000;  // C++ division cuts toward zero
}

std::optional<std::string> cekTarikData(const std::string& choice, const std::string& dari, const std::string& sampai) {
  if (choice.empty()) return std::string(kPilihMenimpaAtauHapus);
  // Adding a midnight lets microsOf judge the date, so 2024-02-30 is refused like a date that was
  // never picked.
  if (dari.size() != 10 || !microsOf(dari + " 00:00:00")) return std::string("Dari Tanggal Belum Di Pilih");
  if (sampai.size() != 10 || !microsOf(sampai + " 00:00:00")) return std::string("Sampai Tanggal Belum Di Pilih");
  // The end's day is read up to 23:00, so a start on the 1st allows an end on the 8th.
  auto days = daysBetween_wrong1(sampai + " 23:00:00.299871", dari + " 00:00:00.299871");
  if (days && *days >= 8) return std::string(kMaksimal7Hari);
  return std::nullopt;
}

// Dropping the id before appending it keeps it in the list once. From "5,7" and 5 comes "7,5";
// from an empty list comes ",5", because the empty text is itself one entry. Readers of the result
// must skip empty entries.
std::string setIdProduk(const std::string& list, const std::string& id) {
  std::string out;
  size_t start = 0;
  bool first = true;
  while (true) {
    size_t comma = list.find(',', start);
    const std::string entry = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (entry != id) {
      out += (first ? "" : ",") + entry;
      first = false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out + "," + id;
}

std::string TarikRange::text() const {
  const std::string dates = "tgl between " + sqlLiteral(dari) + " and " + sqlLiteral(sampai);
  // White space alone counts as no condition, here as in local() and condition().
  if (where.find_first_not_of(" \t\r\n") == std::string::npos) return dates;
  auto parsed = db::parseCondition(where);
  // In SQL "and" binds tighter than "or": "x = 1 or y = 2 and tgl between ..." would let rows with
  // x = 1 through from any date. A text that does not parse goes out as it stands; pull calls
  // local() first, which refuses such a text.
  const bool disjunction = parsed && parsed->kind == db::ConditionNode::Kind::any && !parsed->parenthesed;
  return (disjunction ? "(" + where + ")" : where) + " and " + dates;
}

db::BoundCondition TarikRange::local(Context& ctx, const std::string& table) const {
  db::ConditionNode all;
  all.kind = db::ConditionNode::Kind::all;
  if (where.find_first_not_of(" \t\r\n") != std::string::npos) {
    auto parsed = db::parseCondition(where);
    if (!parsed) throw std::invalid_argument("the list's condition is outside the grammar");
    // The parsed condition becomes one child beside the dates, so a disjunction stays a single
    // unit of the tree and the dates apply to all of it.
    all.children.push_back(std::move(*parsed));
  }
  db::ConditionNode dates;
  dates.kind = db::ConditionNode::Kind::between;
  dates.column = "tgl";
  dates.values = {dari, sampai};
  dates.valueKinds = {db::ConditionNode::ValueKind::text, db::ConditionNode::ValueKind::text};
  all.children.push_back(std::move(dates));
  const auto known = db::tableColumnNames(ctx.db(), table);
  // Names are compared in lower case because SQLite ignores case in column names. An unknown name
  // makes bindCondition give nothing, which ends in the exception below.
  auto bound = db::bindCondition(all, [&](const std::string& c) {
    std::string l = c;
    for (auto& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return known.count(l) > 0;
  });
  if (!bound) throw std::invalid_argument("the list's condition names a column its table lacks");
  return *bound;
}

Condition TarikRange::condition() const {
  Condition c;
  if (where.find_first_not_of(" \t\r\n") != std::string::npos) c.fragment(where);
  c.between("tgl", dari, sampai);
  return c;
}

Condition TarikRange::pushedRows() const {
  // Starts from condition(), so a push that deletes first works on the same range it then sends.
  // The held codes need the database and are added in setResubmitData.
  Condition c = condition();
  c.fragment("status_transaksi <> 'Keranjang' and status_transaksi <> 'Draft'");
  return c;
}

std::optional<Json> setAmbilDataGet(Context& ctx, const std::string& table, const TarikRange& range) {
  std::string url = net::getUrl(ctx, table, "tampil");
  const std::string where = net::base64Segment(range.text());
  // "$where" is six characters long. Stepping past the inserted text keeps the search from going
  // through it again.
  for (size_t at = 0; (at = url.find("$where", at)) != std::string::npos; at += where.size())
    url.replace(at, 6, where);
  auto answer = net::sendApiGet(ctx, url);
  if (!answer) return std::nullopt;
  try {
    Json body = sync::parseAnswer(answer->body);
    if (body.is_object() && body.contains("data") && body["data"].is_array()) {
      bool rows = true;
      // One element that is no object makes the whole answer unusable. An empty list passes: it
      // says that the server has nothing in the range, and "Hapus Data" then deletes local rows
      // with nothing put in their place.
      for (const auto& r : body["data"]) rows = rows && r.is_object();
      if (rows) return std::move(body["data"]);
    }
  } catch (const std::exception& e) {
    logLine(std::string("pull of ") + table + ": " + errorText(e));
  }
  logLine("pull of " + table + ": the answer holds no list of rows");
  return std::nullopt;
}

Json simpanTarikData(Context& ctx, const std::string& table, const std::string& keyKind, const Json& rows,
                     const TarikRange& range, const std::string& choice) {
  auto& db = ctx.db();
  const auto mapper = sync::RowMapper::forTable(ctx, table);
  Json deleted = Json::array();
  return db.transaction([&] {
    if (choice == kHapusData) {
      const auto bound = range.local(ctx, table);
      // Cart lines and held sales exist only on this machine: the server never sends them back.
      std::string where = "where (" + bound.sql +
                          ") and (status_transaksi is null or status_transaksi not in ('Keranjang', 'Draft'))";
      if (db::tableColumnNames(db, table).count("kode_transaksi"))
        where += " and ifnull(kode_transaksi, '') not in (select kode_transaksi from " + shopTable(ctx, "_transaksi") +
                 " where " + kHeldHeaders + ")";
      // Read with the same condition and values before the delete, because pull still needs the
      // items of the rows that are about to go.
      deleted = db.query("select * from " + table + " " + where, bound.values);
      db.run("DELETE FROM " + table + " " + where, bound.values);
      for (const auto& row : rows) mapper.insert(db, row);
      return deleted;
    }
    const bool number = keyKind == "number";
    for (const auto& row : rows) {
      std::string condition;
      db::SqlValues values;
      if (number) {
        // "is" lets a null nama_transaksi match a null one. With "=" such a line would never be
        // found and every pull would insert it again.
        condition = "id_transaksi = ? and nama_transaksi is ?";
        values = {keyValue(field(row, "id_transaksi"), true), keyValue(field(row, "nama_transaksi"), false)};
      } else {
        condition = "kode_transaksi = ?";
        values = {keyValue(field(row, "kode_transaksi"), false)};
      }
      // An update that matches no row is no error in SQL, so whether the row exists is asked
      // first.
      if (db.query("select 1 from " + table + " where " + condition + " limit 1", values).empty()) {
        mapper.insert(db, row);
        continue;
      }
      mapper.update(db, row, condition, values);
      // The local copy of a server row carries its server id, so a later push updates that row.
      if (asDouble(field(row, "id")) > 0) {
        // The id goes first because its placeholder stands in SET, ahead of those in the
        // condition.
        db::SqlValues withId{asInt(row["id"])};
        withId.insert(withId.end(), values.begin(), values.end());
        db.run("UPDATE " + table + " SET id = ? where " + condition, withId);
      }
    }
    return deleted;
  });
}

bool setSimpanDataResubmit(Context& ctx, const std::string& record) {
  const auto r = sync::parseDataResubmit(record);
  Json body;
  try {
    body = sync::changeObjects(r.isi_data);
  } catch (const std::exception& e) {
    logLine("push " + r.nama_tabel + ": unreadable change (" + errorText(e) + ")");
    return false;
  }
  const std::string address = sync::resubmitAddress(ctx, r.nama_tabel, r.status);
  if (address.empty()) {
    logLine("push " + r.nama_tabel + " " + r.status + ": no server address");
    return false;
  }
  auto answer = net::sendApiPOst(ctx, body.dump(-1, ' ', false, Json::error_handler_t::replace),
                                 ctx.options().apiBase + "resubmit-" + address, net::Caller::screen, false);
  if (!answer) return false;
  try {
    // Pushed only when the answer shows the server took every change.
    auto taken = sync::takenChanges(r.status, sync::parseAnswer(answer->body), body);
    // One change not taken fails the whole record, and then no server ids are stored for the
    // others either.
    if (!taken || std::find(taken->taken.begin(), taken->taken.end(), false) != taken->taken.end()) {
      logLine("push " + r.nama_tabel + " " + r.status + ": not every change taken");
      return false;
    }
    if (r.status == "insert") sync::applyInsertAnswer(ctx, r.nama_tabel, taken->insertAnswer);
  } catch (const std::exception& e) {
    logLine("push " + r.nama_tabel + " " + r.status + ": answer not usable (" + errorText(e) + ")");
    return false;
  }
  return true;
}

bool setResubmitData(Context& ctx, const std::string& table, const std::string& keyColumn, const TarikRange& range,
                     const std::string& choice, std::vector<std::string>& failed) {
  const std::string label = labelOf(table);
  // For the lines, id_transaksi only marks which table is meant and the key list is
  // kKeyTransaksiLog. Any other key column is used as it is.
  const std::string keyList = keyColumn == "id_transaksi" ? kKeyTransaksiLog : keyColumn;
  // Both conditions are complete before the first request, so a bad list condition cannot stop the
  // push between deleting the server's rows and sending the new ones.
  Condition condition, pushed;
  try {
    range.local(ctx, table);  // the list's condition checked against the table
    condition = range.condition();
    pushed = range.pushedRows();
    // A held header's lines can carry a status that pushedRows lets through, so each held code is
    // excluded by name.
    if (db::tableColumnNames(ctx.db(), table).count("kode_transaksi"))
      for (const auto& kode : heldCodes(ctx)) pushed.fragment("kode_transaksi <> " + sqlLiteral(kode));
  } catch (const std::invalid_argument& e) {
    logLine("push " + table + ": " + errorText(e));
    failed.push_back(std::string(kKondisiTidakValid) + ", " + label + " Tidak Dikirim");
    return false;
  }
  const bool hapus = choice == kHapusData;
  // The delete has to succeed before anything is sent; otherwise rows meant to be gone would stay
  // on the server beside the new ones.
  if (hapus && !setSimpanDataResubmit(ctx, changeRecord(table, "delete",
                                                        getdatajson(ctx, table, condition, "delete", keyList)))) {
    failed.push_back("Hapus " + label + " Di Server Gagal, " + label + " Tidak Dikirim");
    return false;
  }
  const std::string body = withServerIds(ctx, table, getdatajson(ctx, table, pushed, "insert", keyList));
  // One record serves both ways: it is sent now, or put in the queue unchanged when sending fails.
  const std::string record = changeRecord(table, "insert", body);
  if (setSimpanDataResubmit(ctx, record)) return true;
  // Without "Hapus Data" nothing was deleted, so the server still has what it had and the user can
  // run the push again. An empty body has nothing to queue.
  if (hapus && !body.empty()) {
    // The server's range is already gone: the rows wait in the queue until the server takes them.
    sync::setSimpanDataDraft(ctx, record);
    failed.push_back(label + " Disimpan Ke Antrian Resubmit");
  } else {
    failed.push_back(label + " Tidak Terkirim");
  }
  return false;
}

bool setTarikData(Context& ctx, const std::string& mode, const TarikRange& range, const std::string& word,
                  const std::string& choice) {
  auto& ui = ctx.ui();
  const bool sync = mode == kModeSync;
  // A replacing pull would lose the queued rows, and a push would send them a second time beside the
  // queue's own resend: both wait until the queue is resent.
  if ((!sync || choice == kHapusData) && queued(ctx, word)) {
    ui.toastWarning(kMasihAdaResubmit);
    return false;
  }
  // From here one path leads out: exceptions are caught below instead of returning, so closeWait
  // follows whether the steps succeed or throw.
  ui.showWait();
  std::vector<std::string> failed;
  bool ok = false;
  try {
    if (sync) {
      ok = pull(ctx, range, word, choice, failed);
    } else {
      // Headers first, then lines; each table on its own, so one failing leaves the other's outcome.
      const bool headers = setResubmitData(ctx, headerTable(word), "kode_transaksi", range, choice, failed);
      // Kept in a variable of its own: joining the two calls with && would skip the lines after a
      // failed header push.
      const bool lines = setResubmitData(ctx, lineTable(word), "id_transaksi", range, choice, failed);
      ok = headers && lines;
    }
  } catch (const std::exception& e) {
    logLine(std::string("setTarikData: ") + errorText(e));
    // Only a condition error gets words for the user here. Other exceptions go to the log, and the
    // warning may then carry no reason.
    if (dynamic_cast<const std::invalid_argument*>(&e)) failed.push_back(kKondisiTidakValid);
    ok = false;
  }
  ui.closeWait();
  if (ok) ui.toast("Berhasil " + mode + " Data");
  else ui.toastWarning("Gagal " + mode + " Data" + (failed.empty() ? "" : ": " + joined(failed)));
  return ok;
}

}  // namespace lumora::sales
