/*
 * Reads the active contacts into plain texts and maps an action word to the way its link opens. A
 * failed read and a list without entries both give an empty vector, so the caller cannot tell them
 * apart.
 */
#include "profile/kontak.h"

#include <nlohmann/json.hpp>

#include "net/get_tampil.h"

namespace lumora::profile {

using Json = nlohmann::ordered_json;

namespace {

std::string textOf(const Json& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end()) return "null";
  // A number 5 becomes "5", and a JSON null becomes "null", the same text as a missing key.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

KontakAction kontakAction(const std::string& action) {
  if (action == "tlp") return KontakAction::call;
  if (action == "whatshapp") return KontakAction::chat;
  if (action == "location") return KontakAction::map;
  return KontakAction::web;
}

std::vector<KontakEntry> getDataSetting(Context& ctx) {
  std::vector<KontakEntry> out;
  auto rows = net::getTampil(ctx, "m_kontak", "active=true order by id");
  if (!rows) return out;
  for (const auto& row : *rows) {
    if (!row.is_object()) continue;
    out.push_back({textOf(row, "judul"), textOf(row, "nama"), textOf(row, "icon"), textOf(row, "link_mobile"),
                   textOf(row, "action")});
  }
  return out;
}

}  // namespace lumora::profile
