#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "db/database.h"

namespace lumora {
class Context;
}

// The change queue (library "resubmit"): every change the server must see passes through here.
namespace lumora::sync {

// One change record: the table, the operation ("insert", "update", "delete") and the Base64 body.
struct DataResubmit {
  std::string nama_tabel;
  std::string status;
  std::string isi_data;
};

// "'table', 'operation', 'base64'" -> its three values (quotes and blanks removed, split at ",").
DataResubmit parseDataResubmit(const std::string& record);

// Hands one change record to the server ("Online & Offline") or to m_resubmit. Never reports a
// failure to its caller.
void setSimpanDataDraft(Context& ctx, const std::string& record);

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

// Sets each local row that an insert answer's entry names to the server id it answers, in one
// transaction. Entries whose "where" is not plain comparisons of the table's columns change
// nothing. Answers the number of rows changed; throws when the answer has no "data" list.
int applyInsertAnswer(Context& ctx, const std::string& table, const nlohmann::ordered_json& answer);

// The shop a change queued now belongs to (the logged-in account's).
std::string queueShop(const Context& ctx);
// The condition (with its one value) that selects the queue rows of the logged-in account's shop.
// Rows queued before shops were recorded count as this shop's.
std::string shopCondition();
db::SqlValues shopValues(const Context& ctx);

// Queued changes of the logged-in account's shop (all tables and operations).
int64_t jumlahResubmit(Context& ctx);

}  // namespace lumora::sync
