#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sync/change_queue.h"
#include "sync/sync_download.h"

namespace lumora {
class Context;
}

// The resend of the change queue in batches: inserts, then updates, then deletes.
namespace lumora::sync {

inline constexpr int kResubmitBatch = 50;

// One line of a section: a table and how many of its changes of the section's operation wait.
// A table line ("id" is "" for a table the layout no longer defines; "nama" the table's name when no
// "Manual" menu points to it) with the number of this shop's queued changes.
struct ResubmitLine : SyncLine {
  int64_t jumlah = 0;
};

// The lines of one section ("insert", "update" or "delete"): every table of a "Manual" menu, in
// definition order, then every other table with queued changes of the logged-in shop.
std::vector<ResubmitLine> resubmitLines(Context& ctx, const std::string& operation);

// Queued changes of the logged-in shop for one table and operation.
int64_t countResubmit(Context& ctx, const std::string& table, const std::string& operation);

struct ResubmitRun {
  bool started = false;     // false: a run was already under way, nothing was sent
  bool hadDeletes = false;  // deletes were queued: the layout and account reload follows in 1 s
};

// The run ("Proses Data"): every table's inserts, then updates, then deletes, batch by batch.
// rebuild runs once the run is marked active and after each table and operation (the screen
// recounts). Refused while a run is under way, so no queued row is sent twice at once.
ResubmitRun simpandataresubmit(Context& ctx, const std::function<void()>& rebuild = {});

// One table and operation: (count / 50) + 1 passes of at most 50 rows in queue order; then each row
// the server refused earlier is tried once more on its own.
void simpandataresubmititem(Context& ctx, const std::string& table, const std::string& operation);

// One batch of queue rows (ids and Base64 bodies, in queue order); true when the server accepted
// all of it. Accepted rows leave the queue, with the table's empty rows of that operation, in one
// transaction together with the ids an insert answer gives; rows the server refuses for their form
// are set aside with its reason and never hold back the others (sendChanges).
bool ResubmitDataJson(Context& ctx, const std::string& table, const std::vector<QueuedChange>& rows,
                      const std::string& operation);

// "Hapus Data": discards every queued change of the logged-in shop, set-aside ones too. False,
// discarding nothing, while a run is under way.
bool hapusDataResubmit(Context& ctx);

// A queued change the server refused for its form, with the server's reason.
struct SetAside {
  int64_t id = 0;
  std::string nama_tabel;
  std::string status;
  std::string ditolak;
};
// The logged-in shop's set-aside changes, in queue order.
std::vector<SetAside> setAsideChanges(Context& ctx);

}  // namespace lumora::sync
