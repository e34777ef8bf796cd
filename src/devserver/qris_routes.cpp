// "get-tampil-": the tables only the server keeps, read whole (the QRIS code tables, the themes, the
// transaction kinds). Their rows are fixtures ("server_tables"); the condition is read strictly.
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "devserver/codec.h"
#include "devserver/server_impl.h"

namespace lumora::devserver {
namespace {

constexpr const char* kConditionRefused = "Kondisi Data Tidak Valid";

// What a read may ask: "active=true", "id not in (<whole numbers>)", joined by "and", then
// "order by <column> [asc|desc]". Anything else is refused.
struct ServerCondition {
  bool activeOnly = false;
  std::set<int64_t> notIn;
  std::string orderBy;
  bool descending = false;
};

std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[p]);
    if (std::isspace(c)) {
      ++p;
    } else if (c == '=' || c == '(' || c == ')' || c == ',') {
      out.emplace_back(1, text[p++]);
    } else if (std::isalnum(c) || c == '_') {
      size_t start = p;
      while (p < text.size() && (std::isalnum(static_cast<unsigned char>(text[p])) || text[p] == '_')) ++p;
      out.push_back(text.substr(start, p - start));
    } else {
      out.push_back("?");  // a character of no clause
      ++p;
    }
  }
  return out;
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool isName(const std::string& s) {
  return !s.empty() && (std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_');
}

std::optional<int64_t> wholeNumber(const std::string& s) {
  if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(s);
}

std::optional<ServerCondition> parseServerCondition(const std::string& text) {
  const auto t = tokens(text);
  ServerCondition out;
  size_t p = 0;
  auto is = [&](const char* word) { return p < t.size() && lower(t[p]) == word; };
  auto clause = [&]() -> bool {
    if (is("active")) {
      if (p + 2 >= t.size() || t[p + 1] != "=" || lower(t[p + 2]) != "true") return false;
      out.activeOnly = true;
      p += 3;
      return true;
    }
    if (is("id")) {
      if (p + 3 >= t.size() || lower(t[p + 1]) != "not" || lower(t[p + 2]) != "in" || t[p + 3] != "(") return false;
      p += 4;
      while (true) {
        auto n = p < t.size() ? wholeNumber(t[p]) : std::nullopt;
        if (!n) return false;
        out.notIn.insert(*n);
        ++p;
        if (p < t.size() && t[p] == ",") {
          ++p;
          continue;
        }
        if (p < t.size() && t[p] == ")") {
          ++p;
          return true;
        }
        return false;
      }
    }
    return false;
  };
  if (p < t.size() && !is("order")) {
    if (!clause()) return std::nullopt;
    while (is("and")) {
      ++p;
      if (!clause()) return std::nullopt;
    }
  }
  if (is("order")) {
    if (p + 2 >= t.size() || lower(t[p + 1]) != "by" || !isName(t[p + 2])) return std::nullopt;
    out.orderBy = t[p + 2];
    p += 3;
    if (is("asc") || is("desc")) out.descending = lower(t[p++]) == "desc";
  }
  if (p != t.size()) return std::nullopt;
  return out;
}

// Numbers before texts, numbers by value, texts by their bytes; a missing member first.
bool before(const Json& a, const Json& b) {
  auto rank = [](const Json& v) { return v.is_null() ? 0 : v.is_number() ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  if (a.is_number()) return a.get<double>() < b.get<double>();
  if (a.is_string()) return a.get<std::string>() < b.get<std::string>();
  return false;
}

bool active(const Json& row) {
  auto it = row.find("active");
  if (it == row.end()) return false;
  return (it->is_boolean() && it->get<bool>()) || (it->is_number_integer() && it->get<int64_t>() == 1);
}

}  // namespace

void addQrisRoutes(DevServer::Impl& impl) {
  impl.get("get-tampil-(.+)", Access::shop, [&impl](const Session&, const httplib::Request& req, httplib::Response& res) {
    if (answerProfileTable(impl, req, res)) return;
    // "get-tampil-" + Base64 of the table + "/" + Base64 of the condition; Base64 may hold "/".
    const auto segments = targetSegments(req.target);
    std::string table, conditionText;
    bool readable = segments.size() == 3 && segments[1].rfind("get-tampil-", 0) == 0;
    try {
      if (readable) {
        table = base64Decode(segments[1].substr(11));
        conditionText = base64Decode(segments[2]);
      }
    } catch (const std::invalid_argument&) {
      readable = false;
    }
    auto it = readable ? impl.fixtures.serverTables.find(table) : impl.fixtures.serverTables.end();
    if (it == impl.fixtures.serverTables.end()) {
      DevServer::Impl::answerJson(res, 404, {{"status", "Tabel Tidak Ditemukan"}});
      return;
    }
    const auto condition = parseServerCondition(conditionText);
    if (!condition) {
      DevServer::Impl::answerJson(res, 400, {{"status", kConditionRefused}});
      return;
    }
    Json rows = Json::array();
    for (const auto& row : *it) {
      if (condition->activeOnly && !active(row)) continue;
      const Json& id = row.contains("id") ? row["id"] : Json();
      if (id.is_number_integer() && condition->notIn.count(id.get<int64_t>())) continue;
      rows.push_back(row);
    }
    if (!condition->orderBy.empty()) {
      const std::string& column = condition->orderBy;
      auto key = [&](const Json& r) { return r.contains(column) ? r[column] : Json(); };
      std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
        return condition->descending ? before(key(b), key(a)) : before(key(a), key(b));
      });
    }
    DevServer::Impl::answerJson(res, 200, {{"data", std::move(rows)}});
  });
}

}  // namespace lumora::devserver
