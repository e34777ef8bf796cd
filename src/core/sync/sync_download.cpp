#include "sync/sync_download.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "account/akun.h"
#include "backoffice/produk_controller.h"
#include "common/context.h"
#include "common/json_values.h"
#include "common/log.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "net/send_api.h"
#include "sales/catalogue_search.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"
#include "sync/change_queue.h"
#include "sync/row_download.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kDownloadable = "url_get is not null and url_get != '' and nama != 'm_akun'";

// Marks the table's download as running for as long as it lives.
class Running {
 public:
  Running(Context& ctx, std::string table) : ctx_(ctx), table_(std::move(table)) {
    started_ = ctx_.syncdata.downloading.insert(table_).second;
  }
  ~Running() {
    if (started_) ctx_.syncdata.downloading.erase(table_);
  }
  bool started() const { return started_; }

 private:
  Context& ctx_;
  std::string table_;
  bool started_;
};

// After the shop's lines or items arrived: each item the lines name gets the totals its lines give
// (sold, taken in, written off), whatever the item rows that came from the server carried.
void recomputeItemTotals(Context& ctx, const std::string& table) {
  const std::string& word = ctx.pos.tabel_kode;
  if (word.empty() || !db::isIdentifier(word)) return;
  const std::string log = sales::shopTable(word, "_transaksi_log");
  if (table != log && table != sales::shopTable(word, "_produk") && table != sales::shopTable(word, "_menu") &&
      table != sales::shopTable(word, "_service"))
    return;
  const auto columns = db::tableColumnNames(ctx.db(), log);
  std::string items;
  for (const char* c : {"id_produk", "id_menu", "id_jasa"})
    if (columns.count(c)) items += std::string(items.empty() ? "" : " or ") + c + " > 0";
  if (items.empty() || !columns.count("id_jenis_transaksi") || !columns.count("status")) return;
  std::string picked = "id_jenis_transaksi, status";
  for (const char* c : {"id_produk", "id_menu", "id_jasa"})
    if (columns.count(c)) picked += std::string(", ") + c;
  try {
    const auto lines = ctx.db().query("select distinct " + picked + " from " + log + " where " + items);
    ctx.db().transaction([&] {
      sales::recomputeItemsOf(ctx, lines);
      backoffice::singkronStockLines(ctx, word, lines);
    });
  } catch (const std::exception& e) {
    logLine("item totals after the download of " + table + " not recomputed: " + errorText(e));
  }
}

// False when the table's download already runs (start-up resume, a tap, the whole run): that one
// finishes by itself.
bool downloadPages(Context& ctx, const std::string& id) {
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "nama, status_sync, jum_sync", "where id = ?", "limit 1",
                               {id});
  if (rows.empty()) return true;
  const std::string table = layout::textOf(rows[0]["nama"]);
  Running running(ctx, table);
  if (!running.started()) return false;
  ctx.syncdata.failed.erase(table);
  const int64_t first = std::max<int64_t>(intOf(rows[0]["jum_sync"]), 1);
  int64_t last = intOf(rows[0]["status_sync"]);
  bool complete = true;
  auto stop = [&](int64_t page, const std::string& why) {
    // Stop at the missing page: the progress stays, so the next run or start fetches it again.
    logLine("download of " + table + " stopped at page " + std::to_string(page) + ": " + why);
    ctx.syncdata.failed.insert(table);
    complete = false;
  };
  std::unique_ptr<PageDownload> pages;
  std::optional<PageDownload::Started> next;
  try {
    pages = std::make_unique<PageDownload>(ctx, table);
    if (first <= last) next.emplace(pages->start(first));
  } catch (const std::exception& e) {
    if (first <= last) stop(first, errorText(e));
  }
  for (int64_t page = first; complete && page <= last; ++page) {
    auto answer = next->get.answer();
    auto read = std::move(next->rows);
    next.reset();
    if (!answer) {
      stop(page, "page " + std::to_string(page) + " of " + table + " did not arrive");
      break;
    }
    // The next page travels, and is read, while this one is written.
    if (page < last) next.emplace(pages->start(page + 1));
    try {
      // The page and the progress that counts it commit together.
      ctx.db().transaction([&] {
        // The first page empties the table: its search index is set aside and built once, with
        // the last page, instead of a piece for every page.
        if (page == 1) sales::setSearchAside(ctx.db(), table);
        const size_t stored = pages->store(std::move(answer->body), page == 1, read);
        // A full last page: the server holds more rows than it counted when the download began.
        if (page == last && stored >= static_cast<size_t>(kRowsPerPage)) {
          db::updateSqlite(ctx.db(), "m_mobile_sqlite", "status_sync = ?", "id = ?", {page + 1, id});
          last = page + 1;
        }
        if (page == last) sales::rebuildSearchSetAside(ctx.db(), table);
        db::updateSqlite(ctx.db(), "m_mobile_sqlite", "jum_sync = ?", "id = ?", {page, id});
      });
      if (page < last && !next) next.emplace(pages->start(page + 1));
    } catch (const std::exception& e) {
      stop(page, errorText(e));
    }
  }
  if (complete) {
    // The total is what this download found on the server, so the line never counts past it.
    db::updateSqlite(ctx.db(), "m_mobile_sqlite", "status_sync = 0, jum_sync = 0, total_data = ?", "id = ?",
                     {serverRowCount(ctx, table), id});
    recomputeItemTotals(ctx, table);
  }
  return true;
}

}  // namespace

int64_t pageCount(int64_t totalData) { return std::max<int64_t>(totalData, 0) / kRowsPerPage + 1; }

std::vector<SyncLine> syncDataLines(Context& ctx) {
  auto rows = ctx.db().query(
      "select s.id id, coalesce(m.nama, s.nama) nama, s.nama nama_tabel, s.total_data total_data, "
      "s.status_sync status_sync, m.icon icon from m_mobile_sqlite s left join m_mobile_menu m "
      "on m.id_mobile_sqlite = s.id where s.url_get is not null and s.url_get != '' and s.nama != 'm_akun' "
      "order by s.id, m.id_mobile_menu");
  std::vector<SyncLine> lines;
  for (const auto& r : rows) lines.push_back(tableLineOf(r));
  return lines;
}

SyncLine tableLineOf(const nlohmann::ordered_json& row) {
  auto at = [&](const char* key) { return row.contains(key) ? row[key] : nlohmann::ordered_json(); };
  SyncLine l;
  l.id = layout::textOf(at("id"));
  l.nama = layout::textOf(at("nama"));
  l.nama_tabel = layout::textOf(at("nama_tabel"));
  l.total_data = intOf(at("total_data"));
  l.status_sync = intOf(at("status_sync"));
  l.icon = layout::textOf(at("icon"));
  return l;
}

std::optional<SyncLine> syncLineOf(Context& ctx, const std::string& id) {
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "id, nama, total_data, status_sync", "where id = ?",
                               "limit 1", {id});
  if (rows.empty()) return std::nullopt;
  SyncLine l;
  l.id = layout::textOf(rows[0]["id"]);
  l.nama = l.nama_tabel = layout::textOf(rows[0]["nama"]);
  l.total_data = intOf(rows[0]["total_data"]);
  l.status_sync = intOf(rows[0]["status_sync"]);
  return l;
}

int64_t serverRowCount(Context& ctx, const std::string& table) {
  try {
    return db::selectSqlite(ctx.db(), db::checkIdentifier(table), "count(*) n",
                            std::string("where not ") + kNeverSent)[0]["n"]
        .get<int64_t>();
  } catch (const std::exception&) {
    return 0;
  }
}

void stepTotalData(Context& ctx, const std::string& table, int64_t step) {
  // Called after the server's 200: nothing may stop the operation from ending as done.
  try {
    db::updateSqlite(ctx.db(), "m_mobile_sqlite", "total_data = ifnull(total_data, 0) + ?", "nama = ?", {step, table});
  } catch (const std::exception& e) {
    logLine("row counter of " + table + " not stepped: " + errorText(e));
  }
}

int64_t localRowCount(Context& ctx, const std::string& table) {
  try {
    return db::selectSqlite(ctx.db(), db::checkIdentifier(table), "count(*) n")[0]["n"].get<int64_t>();
  } catch (const std::exception&) {
    return 0;
  }
}

DownloadState downloadState(const Context& ctx, const std::string& table, int64_t statusSync) {
  if (statusSync <= 0) return DownloadState::idle;
  if (ctx.syncdata.downloading.count(table)) return DownloadState::running;
  if (ctx.syncdata.failed.count(table) || !ctx.syncdata.whole_run) return DownloadState::failed;
  return DownloadState::running;
}

int64_t statusSync(Context& ctx, const std::string& id) {
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "status_sync", "where id = ?", "limit 1", {id});
  return rows.empty() ? 0 : intOf(rows[0]["status_sync"]);
}

void markPending(Context& ctx, const std::string& id) {
  account::refreshTotals(ctx);  // the pages of what the server holds now
  auto rows = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "total_data", "where id = ?", "limit 1", {id});
  if (rows.empty()) return;
  db::updateSqlite(ctx.db(), "m_mobile_sqlite", "status_sync = ?", "id = ?",
                   {pageCount(intOf(rows[0]["total_data"])), id});
}

void getDownloadData(Context& ctx, const std::string& id) {
  try {
    if (!downloadPages(ctx, id)) return;
  } catch (const std::exception& e) {
    logLine("download of table " + id + " stopped: " + std::string(errorText(e)));
  }
  ctx.syncdata.sync_running = false;
  ctx.syncdata.downloaded.notifyListeners();
}

void simpandatasinkornisasi(Context& ctx, const std::function<void()>& marked) {
  auto& db = ctx.db();
  account::refreshTotals(ctx);  // the pages of what the server holds now
  auto idle = db::selectSqlite(db, "m_mobile_sqlite", "id, total_data",
                               std::string("where ") + kDownloadable + " and coalesce(status_sync, 0) = 0",
                               "order by id");
  db.transaction([&] {
    for (const auto& r : idle)
      db::updateSqlite(db, "m_mobile_sqlite", "status_sync = ?", "id = ?",
                       {pageCount(intOf(r["total_data"])), layout::textOf(r["id"])});
  });
  // The pending tables wait their turn as pending, not as failed.
  struct WholeRun {
    bool& on;
    explicit WholeRun(bool& flag) : on(flag) { on = true; }
    ~WholeRun() { on = false; }
  } run(ctx.syncdata.whole_run);
  ctx.syncdata.failed.clear();  // the run takes every pending table up again
  if (marked) marked();
  auto pending = db::selectSqlite(db, "m_mobile_sqlite", "id", "where status_sync > 0", "order by id");
  for (const auto& r : pending) {
    getDownloadData(ctx, layout::textOf(r["id"]));
  }
  account::setToken(ctx);
}

}  // namespace lumora::sync
