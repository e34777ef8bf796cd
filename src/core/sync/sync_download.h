#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

// The page-by-page download of every server-defined table ("Sync Data"), with its progress kept in
// the table's definition row so that start-up resumes an unfinished download.
namespace lumora::sync {

inline constexpr int64_t kRowsPerPage = 500;

// Pages of a table of total rows: total / 500 + 1 (1000 rows give 3, the last one empty).
int64_t pageCount(int64_t totalData);

// One line of the "Sync Data" screen.
struct SyncLine {
  std::string id;          // the definition's id
  std::string nama;        // the menu's name, or the table's name when no menu points to it
  std::string nama_tabel;  // the table
  int64_t total_data = 0;
  int64_t status_sync = 0;
  std::string icon;
};

// A line from a row holding id, nama, nama_tabel, total_data, status_sync and icon (missing ones empty).
SyncLine tableLineOf(const nlohmann::ordered_json& row);

// Every downloadable table (a url_get, not "m_akun"), one line per menu that points to it.
std::vector<SyncLine> syncDataLines(Context& ctx);

// The stored counters of one definition (nama, total_data, status_sync); nothing when there is none.
std::optional<SyncLine> syncLineOf(Context& ctx, const std::string& idMobileSqlite);

// The rows the local table holds (0 when it cannot be read).
int64_t localRowCount(Context& ctx, const std::string& table);
// Those of them that came from the server (a server id): what a line counts as done against the
// server's total; the cart, held and unsent rows are not among them.
int64_t serverRowCount(Context& ctx, const std::string& table);
// The server took step rows of the table more (fewer when negative) since its count was read:
// total_data follows, so the table's line never counts more done than there are. Never throws.
void stepTotalData(Context& ctx, const std::string& table, int64_t step);

// How a table's download stands for the screen: nothing pending; running (its pages are being
// fetched, or a whole run will take it up); or failed: a page did not arrive, or it is pending while
// nothing will fetch it, and it waits for a retry.
enum class DownloadState { idle, running, failed };
DownloadState downloadState(const Context& ctx, const std::string& table, int64_t statusSync);

// The stored status_sync of a definition (0 when there is none).
int64_t statusSync(Context& ctx, const std::string& idMobileSqlite);

// Marks the table pending: status_sync becomes the page count of the server's total, asked first.
void markPending(Context& ctx, const std::string& idMobileSqlite);

// Downloads the pending pages of one table, from its last finished page (jum_sync) to status_sync
// (and on while the last page comes full: the server gained rows), then clears its progress, sets
// total_data to the server rows it holds and, for the shop's lines and items, recomputes the item
// totals the lines give. A page that fails stops the download there with the progress kept, so
// the next run or start resumes at that page. Does nothing while the table's download already runs.
void getDownloadData(Context& ctx, const std::string& idMobileSqlite);

// The whole run: asks the server's totals, marks every downloadable table that is not pending, calls
// marked (the screen rebuilds), downloads every pending table one after the other, then reloads the
// token and shift.
void simpandatasinkornisasi(Context& ctx, const std::function<void()>& marked = {});

}  // namespace lumora::sync
