#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "net/send_api.h"

namespace lumora {
class Context;
}

// The change queue (library "resubmit"): every change the server must see passes through here.
// It is an outbox: a change's record is written to m_resubmit together with the change itself and
// leaves it only when the server has accepted it.
namespace lumora::sync {

// The condition of a local row the server has never had: it carries no server id.
inline constexpr char kNeverSent[] = "(id is null or id = 0 or id = '')";

// One change record: the table, the operation ("insert", "update", "delete") and the Base64 body.
struct DataResubmit {
  std::string nama_tabel;
  std::string status;
  std::string isi_data;
};

// "'table', 'operation', 'base64'" -> its three values (quotes and blanks removed, split at ",").
DataResubmit parseDataResubmit(const std::string& record);

// Writes the record to m_resubmit, inside the caller's transaction when one is open, so the change
// and its record are kept together or not at all; in "Online & Offline" the record is then sent once
// that transaction has committed (at once when none is open), without waiting for the server
// (sendQueuedSoon). Send failures are never reported to the caller (the API client shows its
// messages); a failure to write the queue row is thrown.
void setSimpanDataDraft(Context& ctx, const std::string& record);
// The same for several records, in order, reading the connection mode once.
void queueRecords(Context& ctx, const std::vector<std::string>& records);

// Writes one queue row for the logged-in shop; answers its id.
int64_t queueRecord(Context& ctx, const DataResubmit& record);

// Sends the given queue rows in the order given, without waiting: the rows join those still to go,
// rows of one table and operation that follow each other going in one request (a save's lines
// together), and the caller goes on while each request travels (one at a time); its answer
// is acted on from the interface thread's event loop when it has come. A row the server accepts
// leaves the queue, with the ids an insert answer gives, in one transaction; one it refuses for its
// form is set aside with the server's reason (a refused request's rows are sent again each alone, so
// only the refused ones are). Stops at the first send that reaches no server (the rest stay queued).
// Over a transport that cannot tell when an answer has come, each send is waited for here. Never
// throws.
void sendQueuedSoon(Context& ctx, const std::vector<int64_t>& ids);

// The table's server address for the operation, from its newest definition row; "" for another
// operation or a table without one.
std::string getUrldata(Context& ctx, const std::string& table, const std::string& operation);

// The one address every send of a change uses: getUrldata without "/$where", "$tahun" and "$bulan",
// "$tglskrng" as today's date. "" when the table has no address for the operation.
std::string resubmitAddress(Context& ctx, const std::string& table, const std::string& operation);

// The change objects a Base64 body holds, as a JSON array (an empty body holds none).
// Throws when the body is not Base64 of JSON objects joined by ",".
nlohmann::ordered_json changeObjects(const std::string& isiData);

// Whether the chosen connection mode is "Online & Offline".
bool isOnline(Context& ctx);

// What the server's answer to sent change objects (a JSON array) shows it took, one flag per object.
// An insert's answer names each row it stored ({"data": [{"id", "where"}, ...]}): an entry with a
// server id names the next change not named yet whose own values its "where" holds; insertAnswer
// keeps those entries alone. An update's or delete's answer has the server's success form
// ({"data": {"changed": n}}) and covers every change. Nothing when the answer is of neither form.
struct TakenChanges {
  std::vector<bool> taken;
  nlohmann::ordered_json insertAnswer = {{"data", nlohmann::ordered_json::array()}};
};
std::optional<TakenChanges> takenChanges(const std::string& operation, const nlohmann::ordered_json& answer,
                                         const nlohmann::ordered_json& objects);

// Sets each local row that an insert answer's entry names to the server id it answers, in one
// transaction that does not wait for the disk (lost to a power cut, the change is only sent again).
// Entries whose "where" is not plain comparisons of the table's columns, and entries whose id is not
// a whole number that fits 64 bits, change nothing. The table's total_data grows by the rows that had
// no server id. Answers the number of rows changed; throws when the answer has no "data" list.
int applyInsertAnswer(Context& ctx, const std::string& table, const nlohmann::ordered_json& answer);

// The shop a change queued now belongs to (the logged-in account's).
std::string queueShop(const Context& ctx);
// The condition (with its one value) that selects the queue rows of the logged-in account's shop.
// Rows queued before shops were recorded count as this shop's.
std::string shopCondition();
db::SqlValues shopValues(const Context& ctx);

// Queued changes of the logged-in account's shop (all tables and operations, set-aside ones too).
int64_t jumlahResubmit(Context& ctx);

// ---- sending queue rows: shared by the send after a save and the resend --------------------------

struct QueuedChange {
  int64_t id;
  std::string isi_data;
};

enum class Sent {
  accepted,     // the server took every row sent; they left the queue
  refused,      // the server refused the form of some rows: those are set aside, the others went
  failed,       // not every row was taken; those the server's answer does not show taken stay queued
  unreachable,  // no server answered (or not as one: a 200 that is not the server's answer)
};

// One request of queue rows of one table and operation, in steps: made (the rows prepared, those that
// cannot go set aside, the others marked as on their way), posted, then finished (its answer awaited
// and applied). The resend posts the next batch before it applies this one's answer.
class ChangeBatch {
 public:
  ChangeBatch(Context& ctx, std::string table, std::string operation, const std::vector<QueuedChange>& rows,
              net::Caller caller, bool quiet = false);
  ~ChangeBatch();
  ChangeBatch(const ChangeBatch&) = delete;
  ChangeBatch& operator=(const ChangeBatch&) = delete;

  // Nothing of the rows can go now.
  bool empty() const { return ready_.empty(); }
  // Starts the request (once; finish posts it when nobody did).
  void post();
  // PendingResponse::whenAnswered of the posted request.
  bool whenAnswered(std::function<void()> done);
  // Waits for the answer and acts on it as sendChanges does; onAccepted runs as soon as the server's
  // acceptance is known, before the rows leave the queue.
  Sent finish(const std::function<void()>& onAccepted = {});
  // A refusal of several rows is then not split and sent again by finish (which waits for each half):
  // finish answers Sent::refused with nothing set aside, and refusedTogether() tells the caller to
  // send the rows (rowIds) again, each alone.
  void keepRefusedTogether() { keepRefusedTogether_ = true; }
  bool refusedTogether() const { return refusedTogether_; }
  std::vector<int64_t> rowIds() const;

 private:
  void release();
  Context& ctx_;
  std::string table_, operation_, address_, body_;
  net::Caller caller_;
  bool quiet_;
  std::vector<QueuedChange> ready_;
  nlohmann::ordered_json objects_;  // the change objects sent, in order
  std::vector<size_t> changesOf_;   // how many of objects_ each ready row holds
  std::vector<int64_t> marked_;
  bool anySetAside_ = false;
  bool keepRefusedTogether_ = false, refusedTogether_ = false;
  std::optional<net::PendingPost> post_;
};

// Sends queue rows of one table and operation in one request. A request the server refuses for its
// form (a 400 with its reason) is sent again in halves, so only the rows it refuses are set aside and
// the rest still go. Rows whose change names a local row the server has no id for yet wait in the
// queue; rows whose change cannot be read are set aside. quiet: no toasts (the user has seen one).
Sent sendChanges(Context& ctx, const std::string& table, const std::string& operation,
                 const std::vector<QueuedChange>& rows, net::Caller caller, bool quiet = false);

// Reasons of set-aside rows that are ours, not the server's.
inline constexpr char kDataTidakTerbaca[] = "Data Tidak Terbaca";
inline constexpr char kDataLokalTidakDitemukan[] = "Data Lokal Tidak Ditemukan";

}  // namespace lumora::sync
