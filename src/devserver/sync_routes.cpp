// Row pages for the "Sync Data" download and the resend of queued changes.
#include <charconv>
#include <limits>
#include <regex>

#include "devserver/codec.h"
#include "devserver/row_store.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

constexpr int64_t kPageSize = 500;

// The search goes on behind the inserted text, so a replacement holding from is not replaced
// again. from must not be empty, or the loop would never end.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

// Whether a path is a stored address as the app resolves it: "/$where", "$tahun" and "$bulan"
// removed, "$tglskrng" a date.
bool addressMatches(std::string stored, const std::string& path) {
  // findTarget passes "" for an address the layout does not give, and that must match no path.
  if (stored.empty()) return false;
  replaceAll(stored, "/$where", "");
  replaceAll(stored, "$tahun", "");
  replaceAll(stored, "$bulan", "");
  // Without a date in the address a plain comparison decides, and no expression is built.
  if (stored.find("$tglskrng") == std::string::npos) return stored == path;
  std::string pattern;
  size_t start = 0;
  // 9 is the length of "$tglskrng". The text between two dates is escaped, so a "." in an address
  // stands for itself. "a/$where/$tglskrng" becomes "a/$tglskrng", then an expression that takes
  // "a/2024-03-07".
  for (size_t at; (at = stored.find("$tglskrng", start)) != std::string::npos; start = at + 9) {
    pattern += std::regex_replace(stored.substr(start, at - start), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    // Only the shape of a date is checked: "2024-99-99" matches as well.
    pattern += R"(\d{4}-\d{2}-\d{2})";
  }
  pattern += std::regex_replace(stored.substr(start), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  return std::regex_match(path, std::regex(pattern));
}

struct Target {
  std::string table;
  std::string operation;  // "tampil", "insert", "update", "delete"
};

// Returns the first match in the layout's order. A read looks at url_get alone; a write tries
// insert, update and delete for one table before going on to the next. The layout must hold
// "m_mobile_sqlite".
std::optional<Target> findTarget(const Json& layout, const std::string& path, bool read) {
  static const std::pair<const char*, const char*> kWrites[] = {
      {"url_post", "insert"}, {"url_update", "update"}, {"url_delete", "delete"}};
  for (const auto& def : layout["m_mobile_sqlite"]) {
    std::string table = def.value("nama", "");
    if (read) {
      if (addressMatches(def.value("url_get", ""), path)) return Target{table, "tampil"};
      continue;
    }
    for (const auto& [key, operation] : kWrites)
      if (addressMatches(def.value(key, ""), path)) return Target{table, operation};
  }
  return std::nullopt;
}

// Pages run to hundreds of kilobytes: with the charset named, the answer goes out uncompressed
// (compressing it costs far more than sending it over loopback).
void answer(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

}  // namespace

// Both routes look the captured path up in the layout of the session, so the same path can lead to
// another table for another kind of shop. The shop itself comes from the token.
void addSyncRoutes(DevServer::Impl& impl) {
  impl.get("page-(.+)", Access::shop, [&impl](const Session& s, const httplib::Request& req, httplib::Response& res) {
    auto target = findTarget(impl.layoutFor(s), req.matches[1].str(), true);
    if (!target || !impl.store->hasTable(target->table)) {
      answer(res, 404, {{"status", "Tabel Tidak Ditemukan"}});
      return;
    }
    // Digits only, and small enough that the page's offset stays a number.
    const std::string text = req.get_param_value("page");
    int64_t page = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
    // A missing or empty "page" fails in ec, "12a" stops before the end of the text, and "-3"
    // parses but is below 1. The highest page let through is 18446744073709551, the int64_t
    // maximum divided by 500.
    if (ec != std::errc() || end != text.data() + text.size() || page < 1 ||
        page > std::numeric_limits<int64_t>::max() / kPageSize) {
      answer(res, 400, {{"status", "Halaman Tidak Valid"}});
      return;
    }
    Json body = Json::object();
    body["data"] = impl.store->page(s.idToko, target->table, page, kPageSize);  // moved in, not copied
    answer(res, 200, body);
  });

  impl.post("resubmit-(.+)", Access::shop, [&impl](const Session& s, const httplib::Request& req,
                                                   httplib::Response& res) {
    auto target = findTarget(impl.layoutFor(s), req.matches[1].str(), false);
    if (!target || !impl.store->hasTable(target->table)) {
      answer(res, 404, {{"status", "Tabel Tidak Ditemukan"}});
      return;
    }
    // A body that cannot be read becomes null, which is no array, so it gets the same 400 as a
    // wrong type. An empty array goes through to the store.
    Json changes = DevServer::Impl::requestJson(req).value_or(Json());
    if (!changes.is_array()) {
      answer(res, 400, {{"status", "Data Tidak Valid"}});
      return;
    }
    try {
      auto& store = *impl.store;
      if (target->operation == "insert") {
        answer(res, 200, {{"data", store.insertChanges(s.idToko, target->table, changes)}});
      } else if (target->operation == "update") {
        answer(res, 200,
                                    {{"data", {{"changed", store.updateChanges(s.idToko, target->table, changes)}}}});
      } else {
        // Only "delete" can arrive here, since a write lookup gives no operation but the three in
        // kWrites.
        answer(res, 200,
                                    {{"data", {{"changed", store.deleteChanges(s.idToko, target->table, changes)}}}});
      }
    } catch (const Refused& e) {
      answer(res, 400, {{"status", e.what()}});
    }
  });
}

}  // namespace lumora::devserver
