#include "sync/change_queue.h"

#include <algorithm>
#include <set>
#include <vector>

#include "common/base64.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/json_parse.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "net/server_answer.h"
#include "sync/resubmit.h"
#include "sync/sync_download.h"
#include "sync/where_condition.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

std::set<std::string> tableColumns(db::Database& db, const std::string& table) {
  std::set<std::string> out;
  for (const auto& c : db.query("select name from pragma_table_info(?)", {table})) out.insert(c["name"].get<std::string>());
  return out;
}


void setAside(Context& ctx, int64_t id, const std::string& reason) {
  db::updateSqlite(ctx.db(), "m_resubmit", "ditolak = ?", "id = ?", {reason, id});
}

// A queue row made ready to send: its change objects, or why it cannot go now.
struct Prepared {
  enum Kind { ready, waiting, setAside } kind = ready;
  Json objects = Json::array();
  std::string reason;
};

// The server knows a row by its id, not by the local key a change may name when two rows share
// every other field: such a comparison is sent as the row's server id, once it has one.
Prepared prepare(Context& ctx, const std::string& table, const std::string& operation, const std::string& isiData) {
  Prepared p;
  try {
    p.objects = changeObjects(isiData);
  } catch (const std::exception&) {
    return {Prepared::setAside, {}, kDataTidakTerbaca};
  }
  if (operation != "update" && operation != "delete") return p;
  const std::string localKey = "id_" + table;
  for (auto& object : p.objects) {
    auto where = object.find("where");
    if (where == object.end() || !where->is_string()) continue;
    auto comparisons = parseWhere(where->get<std::string>());
    if (!comparisons) continue;  // the server judges it
    bool changed = false;
    for (auto& c : *comparisons) {
      if (c.column != localKey) continue;
      db::SqliteJson rows;
      try {
        rows = ctx.db().query("select id from " + db::checkIdentifier(table) + " where " + localKey + " = ? limit 1",
                              {c.value});
      } catch (const std::exception&) {
      }
      if (rows.empty()) return {Prepared::setAside, {}, kDataLokalTidakDitemukan};
      auto id = net::serverIdOf(rows[0]["id"]);
      if (!id) return {Prepared::waiting, {}, ""};  // its insert has not been accepted yet
      c = Comparison{"id", *id};
      changed = true;
    }
    if (changed) *where = renderWhere(*comparisons);
  }
  return p;
}

// Whether a value of a change is the value a condition compares with.
bool sameValue(const Json& v, const db::SqlValue& value) {
  if (auto i = std::get_if<int64_t>(&value)) {
    if (v.is_number_integer()) return v.get<int64_t>() == *i;
    if (v.is_number_float()) return v.get<double>() == static_cast<double>(*i);
    return v.is_string() && v.get_ref<const std::string&>() == std::to_string(*i);
  }
  if (auto d = std::get_if<double>(&value)) return v.is_number() && v.get<double>() == *d;
  if (auto t = std::get_if<std::string>(&value)) {
    if (v.is_string()) return v.get_ref<const std::string&>() == *t;
    return v.is_number() && v.dump() == *t;
  }
  return false;
}

// Whether a change object holds the comparison: as a member of its own or of one of its "data" parts.
bool holds(const Json& object, const Comparison& c) {
  auto has = [&](const Json& part) {
    auto it = part.find(c.column);
    return it != part.end() && sameValue(*it, c.value);
  };
  if (has(object)) return true;
  auto data = object.find("data");
  if (data == object.end()) return false;
  if (data->is_object()) return has(*data);
  if (data->is_array())
    for (const auto& part : *data)
      if (part.is_object() && has(part)) return true;
  return false;
}

}  // namespace

std::optional<TakenChanges> takenChanges(const std::string& operation, const Json& answer, const Json& objects) {
  if (!answer.is_object() || !answer.contains("data")) return std::nullopt;
  const Json& data = answer["data"];
  TakenChanges out;
  if (operation != "insert") {
    if (!data.is_object() || !data.contains("changed") || !data["changed"].is_number_integer()) return std::nullopt;
    out.taken.assign(objects.size(), true);
    return out;
  }
  if (!data.is_array()) return std::nullopt;
  out.taken.assign(objects.size(), false);
  size_t next = 0;  // where the previous entry's change was: the next one is most likely right after it
  for (const auto& entry : data) {
    if (!entry.is_object() || !entry.contains("id") || !net::serverIdOf(entry["id"]) || !entry.contains("where") ||
        !entry["where"].is_string())
      continue;
    auto comparisons = parseWhere(entry["where"].get<std::string>());
    if (!comparisons || comparisons->empty()) continue;
    // Entries come in the order of the changes: each names the next change not named yet that it holds for.
    for (size_t k = 0; k < objects.size(); ++k) {
      const size_t i = (next + k) % objects.size();
      if (out.taken[i]) continue;
      bool all = true;
      for (const auto& c : *comparisons) all = all && holds(objects[i], c);
      if (!all) continue;
      out.taken[i] = true;
      out.insertAnswer["data"].push_back(entry);
      next = i + 1;
      break;
    }
  }
  return out;
}

DataResubmit parseDataResubmit(const std::string& record) {
  std::string clean;
  for (char c : record)
    if (c != '\'' && c != ' ') clean += c;
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = clean.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(clean.substr(start, comma - start));
  parts.push_back(clean.substr(start));
  parts.resize(3);
  return {parts[0], parts[1], parts[2]};
}

std::string getUrldata(Context& ctx, const std::string& table, const std::string& operation) {
  const char* column = operation == "insert"   ? "url_post"
                       : operation == "update" ? "url_update"
                       : operation == "delete" ? "url_delete"
                                               : nullptr;
  if (!column) return "";
  auto rows = net::getSqliteJson(ctx, table);
  if (rows.empty()) return "";
  return layout::textOf(rows[0][column]);
}

std::string resubmitAddress(Context& ctx, const std::string& table, const std::string& operation) {
  std::string address = getUrldata(ctx, table, operation);
  replaceAll(address, "/$where", "");
  replaceAll(address, "$tahun", "");
  replaceAll(address, "$bulan", "");
  replaceAll(address, "$tglskrng", getDate(ctx.clock()));
  return address;
}

Json changeObjects(const std::string& isiData) {
  std::string text = base64decode(isiData);
  size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return Json::array();
  Json list = parseJson("[" + text + "]");
  for (const auto& o : list)
    if (!o.is_object()) throw std::invalid_argument("a change is not an object");
  return list;
}

bool isOnline(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "nama_fild", "where kategori = ? and status = 1",
                               "limit 1", {std::string("Koneksi")});
  return !rows.empty() && rows[0]["nama_fild"] == "Online & Offline";
}

namespace {
// An answer's writes do not wait for the disk: a power cut that loses them only sends the same
// change again, which the server stores once. The sale itself was committed durably before it went.
constexpr auto kAnswerCommit = db::Database::Commit::relaxed;
}  // namespace

int applyInsertAnswer(Context& ctx, const std::string& table, const Json& answer) {
  if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array())
    throw std::invalid_argument("the insert answer has no data list");
  auto& db = ctx.db();
  db::checkIdentifier(table);
  const auto columns = tableColumns(db, table);
  int changed = 0;
  int64_t fresh = 0;  // rows that had no server id
  db.transaction([&] {
    for (const auto& entry : answer["data"]) {
      if (!entry.is_object() || !entry.contains("id") || !entry.contains("where") || !entry["where"].is_string())
        continue;
      auto id = net::serverIdOf(entry["id"]);
      if (!id) continue;  // never stored as another number
      auto comparisons = parseWhere(entry["where"].get<std::string>());
      if (!comparisons) continue;
      std::string condition;
      db::SqlValues values{*id};
      bool known = true;
      for (const auto& c : *comparisons) {
        if (!columns.count(c.column)) {
          known = false;
          break;
        }
        condition += (condition.empty() ? "" : " and ") + c.column + " = ?";
        values.push_back(c.value);
      }
      if (!known) continue;
      const db::SqlValues named(values.begin() + 1, values.end());
      fresh += db.query("select count(*) n from " + table + " where (" + condition + ") and " + kNeverSent, named)[0]["n"]
                   .get<int64_t>();
      changed += db.run("UPDATE " + table + " SET id = ? where " + condition, values);
    }
    // The server counts them now: the table's total follows, so a Sync Data line never counts past it.
    if (fresh > 0) stepTotalData(ctx, table, fresh);
  }, kAnswerCommit);
  return changed;
}

std::string queueShop(const Context& ctx) { return ctx.akun.id_toko; }

std::string shopCondition() { return "(id_toko = ? or id_toko is null)"; }

db::SqlValues shopValues(const Context& ctx) { return {queueShop(ctx)}; }

int64_t jumlahResubmit(Context& ctx) {
  auto rows = db::selectSqlite(ctx.db(), "m_resubmit", "count(*) n", "where " + shopCondition(), "", shopValues(ctx));
  return rows[0]["n"].get<int64_t>();
}

int64_t queueRecord(Context& ctx, const DataResubmit& r) {
  std::string shop = queueShop(ctx);
  db::insertSqlite(ctx.db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, ?, ?, ?",
                   {r.nama_tabel, r.status, r.isi_data, shop.empty() ? db::sqlNull() : db::SqlValue(shop)});
  return ctx.db().lastInsertRowId();
}

void setSimpanDataDraft(Context& ctx, const std::string& record) { queueRecords(ctx, {record}); }

void queueRecords(Context& ctx, const std::vector<std::string>& records) {
  auto& db = ctx.db();
  std::vector<int64_t> ids;
  for (const auto& record : records) ids.push_back(queueRecord(ctx, parseDataResubmit(record)));
  if (ids.empty()) return;
  bool online = false;
  try {
    online = isOnline(ctx);
  } catch (const std::exception& e) {
    logLine(std::string("connection mode unreadable: ") + errorText(e));
  }
  if (!online) return;
  if (!db.inTransaction()) {
    sendQueuedSoon(ctx, ids);
    return;
  }
  // One send after the commit for all the records of one transaction, in the order they were written.
  auto& out = ctx.resubmit;
  if (!out.outgoing || out.outgoingSerial != db.transactionSerial()) {
    out.outgoingSerial = db.transactionSerial();
    out.outgoing = std::make_shared<std::vector<int64_t>>();
    db.afterCommit([&ctx, ids = out.outgoing] { sendQueuedSoon(ctx, *ids); });
  }
  out.outgoing->insert(out.outgoing->end(), ids.begin(), ids.end());
}

namespace {

// Acts on the answer of the send under way (still under way meanwhile: rows queued now wait their
// turn); answers whether the next rows may go.
bool finishSoon(Context& ctx) {
  auto& out = ctx.resubmit;
  Sent sent = Sent::failed;
  std::vector<int64_t> again;
  try {
    sent = out.soonInFlight->finish();
    if (out.soonInFlight->refusedTogether()) again = out.soonInFlight->rowIds();
  } catch (const std::exception& e) {
    logLine(std::string("queued change not sent: ") + errorText(e));
  }
  out.soonInFlight.reset();
  // The rows of a refused request go again first, each alone: the server's reason then sets aside
  // only the row it is about.
  for (auto it = again.rbegin(); it != again.rend(); ++it) {
    out.soon.push_front(*it);
    out.soonAlone.insert(*it);
  }
  if (sent != Sent::unreachable) return true;
  out.soon.clear();  // no server now: they wait in the queue for the resend
  out.soonAlone.clear();
  return false;
}

// The rows of the next request, taken from the front of the queue: those of one table and operation
// that follow each other (a save's lines go together), at most a resend batch; a row to go alone
// goes alone (alone is then set). Rows no longer queued are passed over.
std::vector<QueuedChange> nextSoonRows(Context& ctx, std::string& table, std::string& operation, bool& alone) {
  auto& out = ctx.resubmit;
  std::vector<QueuedChange> rows;
  alone = false;
  while (!out.soon.empty() && rows.size() < static_cast<size_t>(kResubmitBatch)) {
    const int64_t id = out.soon.front();
    alone = out.soonAlone.count(id) > 0;
    if (alone && !rows.empty()) {
      alone = false;
      break;
    }
    auto found = db::selectSqlite(ctx.db(), "m_resubmit", "nama_tabel, status, isi_data",
                                  "where id = ? and ditolak is null", "", {id});
    if (!found.empty()) {
      const std::string t = layout::textOf(found[0]["nama_tabel"]), o = layout::textOf(found[0]["status"]);
      if (!rows.empty() && (t != table || o != operation)) break;
      table = t;
      operation = o;
      rows.push_back({id, layout::textOf(found[0]["isi_data"])});
    }
    out.soon.pop_front();
    out.soonAlone.erase(id);
    if (alone) break;
  }
  return rows;
}

// One request at a time, in order, the next once the answer before it is acted on.
void sendSoon(Context& ctx) {
  auto& out = ctx.resubmit;
  while (!out.soonInFlight && !out.soon.empty()) {
    try {
      std::string table, operation;
      bool alone = false;
      const auto rows = nextSoonRows(ctx, table, operation, alone);
      if (rows.empty()) continue;  // already sent by a resend, or discarded
      // A row sent again alone is quiet: its refusal was told once already.
      auto batch = std::make_unique<ChangeBatch>(ctx, table, operation, rows, net::Caller::none, alone);
      if (batch->empty()) continue;  // on its way in a resend, set aside, or no address to send it to
      // A refusal is not split and sent again here, which would wait for the server on this thread.
      batch->keepRefusedTogether();
      batch->post();
      out.soonInFlight = std::move(batch);
      // Told from the event loop; a call for a send already let go (or the context gone) does nothing.
      std::weak_ptr<ChangeBatch> mine = out.soonInFlight;
      if (out.soonInFlight->whenAnswered([&ctx, mine] {
            const auto batch = mine.lock();
            if (!batch || batch != ctx.resubmit.soonInFlight) return;
            if (finishSoon(ctx)) sendSoon(ctx);
          }))
        return;
      if (!finishSoon(ctx)) return;
    } catch (const std::exception& e) {
      logLine(std::string("queued changes not sent: ") + errorText(e));
    }
  }
}

}  // namespace

void sendQueuedSoon(Context& ctx, const std::vector<int64_t>& ids) {
  ctx.resubmit.soon.insert(ctx.resubmit.soon.end(), ids.begin(), ids.end());
  sendSoon(ctx);
}

ChangeBatch::ChangeBatch(Context& ctx, std::string table, std::string operation, const std::vector<QueuedChange>& rows,
                         net::Caller caller, bool quiet)
    : ctx_(ctx), table_(std::move(table)), operation_(std::move(operation)), caller_(caller), quiet_(quiet) {
  address_ = resubmitAddress(ctx_, table_, operation_);
  if (address_.empty()) {
    logLine("resubmit " + table_ + " " + operation_ + ": no server address, " + std::to_string(rows.size()) +
            " records stay queued");
    return;
  }
  Json body = Json::array();
  for (const auto& row : rows) {
    if (ctx_.resubmit.sending.count(row.id)) continue;  // on its way in another send
    Prepared p = prepare(ctx_, table_, operation_, row.isi_data);
    if (p.kind == Prepared::setAside) {
      logLine("resubmit " + table_ + " " + operation_ + ": queue row " + std::to_string(row.id) + " set aside");
      setAside(ctx_, row.id, p.reason);
      anySetAside_ = true;
      continue;
    }
    if (p.kind == Prepared::waiting) continue;
    changesOf_.push_back(p.objects.size());
    for (auto& o : p.objects) body.push_back(std::move(o));
    ready_.push_back(row);
  }
  body_ = body.dump();
  objects_ = std::move(body);
  // From here until its answer is applied nothing else sends these rows (the event loop turns
  // while the request is out).
  for (const auto& r : ready_)
    if (ctx_.resubmit.sending.insert(r.id).second) marked_.push_back(r.id);
}

ChangeBatch::~ChangeBatch() {
  for (int64_t id : marked_) ctx_.resubmit.sending.erase(id);
}

bool ChangeBatch::whenAnswered(std::function<void()> done) { return post_ && post_->whenAnswered(std::move(done)); }

void ChangeBatch::post() {
  if (ready_.empty() || post_) return;
  post_.emplace(net::startPost(ctx_, body_, ctx_.options().apiBase + "resubmit-" + address_, caller_, quiet_));
}

Sent ChangeBatch::finish(const std::function<void()>& onAccepted) {
  if (ready_.empty()) return anySetAside_ ? Sent::refused : Sent::failed;
  post();
  const net::PostOutcome outcome = post_->outcome();
  post_.reset();
  // What and how many, never the body: it carries customers' and patients' data.
  const std::string what = "resubmit " + table_ + " " + operation_ + ": " + std::to_string(ready_.size()) + " rows, ";
  if (outcome.answer) {
    // A row leaves only when the answer shows the server took every change it holds.
    std::optional<TakenChanges> taken;
    if (auto parsed = tryParseJson(outcome.answer->body)) taken = takenChanges(operation_, *parsed, objects_);
    std::vector<int64_t> done;
    for (size_t r = 0, at = 0; taken && r < ready_.size(); at += changesOf_[r], ++r)
      if (std::all_of(taken->taken.begin() + at, taken->taken.begin() + at + changesOf_[r], [](bool t) { return t; }))
        done.push_back(ready_[r].id);
    if (!taken || (!objects_.empty() && std::none_of(taken->taken.begin(), taken->taken.end(), [](bool t) { return t; }))) {
      logLine(what + "an answer that is not the server's");
      if (!quiet_) ctx_.ui().toast(net::kTidakTerkoneksi);
      release();
      return Sent::unreachable;
    }
    logLine(what + std::to_string(done.size()) + " taken");
    if (onAccepted && done.size() == ready_.size()) onAccepted();
    try {
      auto& db = ctx_.db();
      db.transaction([&] {
        if (operation_ == "insert") applyInsertAnswer(ctx_, table_, taken->insertAnswer);
        for (int64_t id : done) db::deleteSqlite(db, "m_resubmit", "where id = ?", {id});
        db::SqlValues values{table_, operation_};
        for (auto& v : shopValues(ctx_)) values.push_back(v);
        db::deleteSqlite(db, "m_resubmit",
                         "where nama_tabel = ? and status = ? and " + shopCondition() +
                             " and (isi_data is null or isi_data = '')",
                         values);
      }, kAnswerCommit);
    } catch (const std::exception& e) {
      // Sent again later; the server does not store the very same change twice.
      logLine("resubmit " + table_ + ": accepted rows not cleared: " + errorText(e));
    }
    release();
    if (done.size() < ready_.size()) return Sent::failed;
    return anySetAside_ ? Sent::refused : Sent::accepted;
  }
  release();
  if (outcome.status == 400 && outcome.serverText) {
    logLine(what + "refused");
    if (ready_.size() == 1) {
      setAside(ctx_, ready_.front().id, *outcome.serverText);
      return Sent::refused;
    }
    if (keepRefusedTogether_) {
      refusedTogether_ = true;  // nothing set aside: the caller sends each row alone
      return Sent::refused;
    }
    // Only the rows the server refuses stay behind: the halves are sent on their own.
    const auto middle = ready_.begin() + static_cast<std::ptrdiff_t>(ready_.size() / 2);
    std::vector<QueuedChange> first(ready_.begin(), middle), second(middle, ready_.end());
    for (const auto* half : {&first, &second})
      if (sendChanges(ctx_, table_, operation_, *half, caller_, true) == Sent::unreachable) return Sent::unreachable;
    return Sent::refused;
  }
  logLine(what + "not accepted");
  if (outcome.status == 0 || outcome.status == 401) return Sent::unreachable;
  return Sent::failed;
}

std::vector<int64_t> ChangeBatch::rowIds() const {
  std::vector<int64_t> ids;
  for (const auto& r : ready_) ids.push_back(r.id);
  return ids;
}

void ChangeBatch::release() {
  for (int64_t id : marked_) ctx_.resubmit.sending.erase(id);
  marked_.clear();
}

Sent sendChanges(Context& ctx, const std::string& table, const std::string& operation,
                 const std::vector<QueuedChange>& rows, net::Caller caller, bool quiet) {
  ChangeBatch batch(ctx, table, operation, rows, caller, quiet);
  return batch.finish();
}

}  // namespace lumora::sync
