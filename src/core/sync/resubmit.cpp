/*
 * Resends the queue rows that m_resubmit holds for the logged-in shop, and also counts, lists and
 * discards them. A run turns the listed lines into a fixed series of table and operation pairs,
 * then sends each pair in batches, followed by single retries of rows marked in ditolak. The run
 * and the discard share ctx.resubmit.run_active: while it is set, a second run or a discard
 * returns at once without touching the queue.
 */
#include "sync/resubmit.h"

#include <map>
#include <memory>
#include <set>

#include "account/login.h"
#include "common/context.h"
#include "common/json_values.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "net/send_api.h"
#include "sync/change_queue.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;

// The order here is the order of the run: every table's inserts go before any table's updates, and
// deletes go last.
const char* const kOperations[] = {"insert", "update", "delete"};

// Resets the run flag however the run ends.
struct RunFlag {
  explicit RunFlag(bool& f) : flag(f) { flag = true; }
  ~RunFlag() { flag = false; }
  bool& flag;
};

}  // namespace

// Counts rows with an empty body or a ditolak reason too, although the batches skip them, so the
// result is an upper limit on what the batches send.
int64_t countResubmit(Context& ctx, const std::string& table, const std::string& operation) {
  db::SqlValues values{table, operation};
  for (auto& v : shopValues(ctx)) values.push_back(v);
  auto rows = db::selectSqlite(ctx.db(), "m_resubmit", "count(*) n",
                               "where nama_tabel = ? and status = ? and " + shopCondition(), "", values);
  return rows[0]["n"].get<int64_t>();
}

// A table is listed whatever operation its queued rows have, so jumlah can be 0 in this section. A
// table with two "Manual" menus gives two lines, each with the table's full count.
std::vector<ResubmitLine> resubmitLines(Context& ctx, const std::string& operation) {
  auto& db = ctx.db();
  db::SqlValues shop = shopValues(ctx);
  // Tables of "Manual" menus, and every table that holds queued changes of this shop.
  auto rows = db.query(
      "select s.id id, coalesce(m.nama, s.nama) nama, s.nama nama_tabel, s.total_data total_data, "
      "s.status_sync status_sync, m.icon icon from m_mobile_sqlite s left join m_mobile_menu m "
      "on m.id_mobile_sqlite = s.id and m.status = 'Manual' "
      "where m.id_mobile_menu is not null or s.nama in (select nama_tabel from m_resubmit where " +
          shopCondition() + ") order by s.id, m.id_mobile_menu",
      shop);
  // The inner "nama is not null" matters: in SQL, one NULL in a "not in" list keeps the condition
  // from ever being true, and no orphan would be found.
  auto orphans = db.query("select distinct nama_tabel from m_resubmit where " + shopCondition() +
                              " and nama_tabel not in (select nama from m_mobile_sqlite where nama is not null) "
                              "order by nama_tabel",
                          shop);
  // The operation comes first because its placeholder stands before those of shopCondition.
  db::SqlValues countValues{operation};
  for (auto& v : shop) countValues.push_back(v);
  std::map<std::string, int64_t> counts;
  for (const auto& r : db.query("select nama_tabel, count(*) n from m_resubmit where status = ? and " +
                                    shopCondition() + " group by nama_tabel",
                                countValues))
    counts[layout::textOf(r["nama_tabel"])] = r["n"].get<int64_t>();

  std::vector<ResubmitLine> lines;
  for (const auto& r : rows) {
    ResubmitLine l{tableLineOf(r)};
    l.jumlah = counts.count(l.nama_tabel) ? counts[l.nama_tabel] : 0;
    lines.push_back(std::move(l));
  }
  for (const auto& r : orphans) {
    ResubmitLine l;
    l.nama = l.nama_tabel = layout::textOf(r["nama_tabel"]);
    l.jumlah = counts.count(l.nama_tabel) ? counts[l.nama_tabel] : 0;
    lines.push_back(std::move(l));
  }
  return lines;
}

bool ResubmitDataJson(Context& ctx, const std::string& table, const std::vector<QueuedChange>& rows,
                      const std::string& operation) {
  return sendChanges(ctx, table, operation, rows, net::Caller::screen) == Sent::accepted;
}

void simpandataresubmititem(Context& ctx, const std::string& table, const std::string& operation) {
  // Counted once, so rows queued meanwhile cannot prolong the loop without end. 120 rows give 120
  // / 50 + 1 = 3 passes; 100 also give 3, the last finding nothing; 0 give 1.
  const int64_t passes = countResubmit(ctx, table, operation) / kResubmitBatch + 1;
  // The next batch is read while the rows of the current one are still queued; asking only for ids
  // above this one keeps them from being read twice. It also moves past a batch that failed, so
  // that batch is not repeated here.
  int64_t lastId = 0;
  // The next batch in queue order after the last one read; none when the queue has no more.
  auto nextBatch = [&]() -> std::unique_ptr<ChangeBatch> {
    db::SqlValues values{table, operation, lastId};
    for (auto& v : shopValues(ctx)) values.push_back(v);
    auto rows = db::selectSqlite(ctx.db(), "m_resubmit", "id, isi_data",
                                 "where nama_tabel = ? and status = ? and id > ? and " + shopCondition() +
                                     " and isi_data is not null and isi_data != '' and ditolak is null",
                                 "order by id limit " + std::to_string(kResubmitBatch), values);
    if (rows.empty()) return nullptr;
    std::vector<QueuedChange> batch;
    batch.reserve(rows.size());
    for (const auto& r : rows) batch.push_back({r["id"].get<int64_t>(), layout::textOf(r["isi_data"])});
    // Rows come ordered by id and the batch is not empty here, so the last one has the highest id.
    lastId = batch.back().id;
    return std::make_unique<ChangeBatch>(ctx, table, operation, batch, net::Caller::screen);
  };
  // Each batch is read and made ready while the one before travels, and posted as soon as that one
  // is accepted, before its answer is applied: the batches still go one after the other, in queue
  // order, each once; a batch that is not accepted is dealt with before the next one goes.
  int64_t pass = 0;
  std::unique_ptr<ChangeBatch> current = pass++ < passes ? nextBatch() : nullptr;
  if (current) current->post();
  while (current) {
    std::unique_ptr<ChangeBatch> next = pass++ < passes ? nextBatch() : nullptr;
    current->finish([&] {
      if (next) next->post();
    });
    current = std::move(next);
  }
  // Rows refused before: once more each, quietly, in case the server takes them now.
  db::SqlValues values{table, operation};
  for (auto& v : shopValues(ctx)) values.push_back(v);
  // Read after the batches, so a row that got its reason during them is tried here as well. Each
  // goes alone, so one refusal cannot affect another row.
  auto refused = db::selectSqlite(ctx.db(), "m_resubmit", "id, isi_data",
                                  "where nama_tabel = ? and status = ? and " + shopCondition() +
                                      " and ditolak is not null",
                                  "order by id", values);
  for (const auto& r : refused)
    sendChanges(ctx, table, operation, {{r["id"].get<int64_t>(), layout::textOf(r["isi_data"])}}, net::Caller::screen,
                true);
}

ResubmitRun simpandataresubmit(Context& ctx, const std::function<void()>& rebuild) {
  ResubmitRun run;
  if (ctx.resubmit.run_active) return run;
  run.started = true;
  {
    // Tied to this block, so an exception from rebuild or from listing the lines cannot leave the
    // flag set and block later runs and discards.
    RunFlag flag(ctx.resubmit.run_active);
    // The work list: each table once per operation, inserts first, then updates, then deletes.
    std::vector<std::pair<std::string, std::string>> work;
    for (const char* operation : kOperations) {
      std::set<std::string> seen;
      for (const auto& line : resubmitLines(ctx, operation)) {
        if (std::string(operation) == "delete" && line.jumlah > 0) run.hadDeletes = true;
        // Lines repeat a table that has several menus; only its first line adds work. Tables with
        // a count of 0 are added too and simply find no batch.
        if (seen.insert(line.nama_tabel).second) work.emplace_back(line.nama_tabel, operation);
      }
    }
    if (rebuild) rebuild();
    for (const auto& [table, operation] : work) {
      // An exception ends only this table and operation; the remaining pairs still run.
      try {
        simpandataresubmititem(ctx, table, operation);
      } catch (const std::exception& e) {
        logLine("resubmit " + table + " " + operation + " stopped: " + errorText(e));
      }
      if (rebuild) rebuild();
    }
  }
  // Placed after the block, so the run flag is already cleared. The callback holds ctx by
  // reference, so ctx must still exist when it fires.
  if (run.hadDeletes) ctx.ui().later(1000, [&ctx] { account::setgetDashboardupdate(ctx); });
  return run;
}

std::vector<SetAside> setAsideChanges(Context& ctx) {
  std::vector<SetAside> out;
  for (const auto& r : db::selectSqlite(ctx.db(), "m_resubmit", "id, nama_tabel, status, ditolak",
                                        "where ditolak is not null and " + shopCondition(), "order by id",
                                        shopValues(ctx)))
    out.push_back({r["id"].get<int64_t>(), layout::textOf(r["nama_tabel"]), layout::textOf(r["status"]),
                   layout::textOf(r["ditolak"])});
  return out;
}

bool hapusDataResubmit(Context& ctx) {
  if (ctx.resubmit.run_active) return false;
  // Only the shop limits this delete, so rows of every table and operation go. The check above
  // keeps it from removing rows whose batch is still awaiting an answer.
  db::deleteSqlite(ctx.db(), "m_resubmit", "where " + shopCondition(), shopValues(ctx));
  return true;
}

}  // namespace lumora::sync
