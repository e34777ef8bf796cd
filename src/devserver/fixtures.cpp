/*
 * Turns a directory of JSON fixtures into the finished layouts, shops, accounts and server tables
 * held by one Fixtures value. loadFixtures drives it: readShared joins the shared files, then
 * buildLayout runs once for the pre-login layout and once per business word, filtering entries by
 * kind, filling in defaults, resolving table names and encoding last. Shops must be loaded before
 * the accounts, because checkAccounts looks each account's shop up. A fault throws and ends the
 * load, so the lookup methods can read account fields without checking their types again. Lookups
 * return pointers into the Fixtures' own arrays.
 */
#include "devserver/fixtures.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>

#include "devserver/codec.h"
#include "common/json_parse.h"
#include "common/password_hash.h"

namespace lumora::devserver {
namespace fs = std::filesystem;
namespace {

// Six characters long, the count replaceWord cuts out at each find; a change here needs that
// number changed too.
constexpr const char* kWordPlaceholder = "<word>";

struct Default {
  const char* key;
  Json value;
};

// Every key of a record in the order the app stores it, with the value used when a fixture leaves it out
// (null: required). "id" is given from the position when left out.
const std::vector<Default>& recordKeys(const std::string& list) {
  // urutan is null here like a required key, yet buildLayout numbers it from the entry's position,
  // so a menu entry may leave it out.
  static const std::vector<Default> menu = {
      {"id", nullptr},       {"nama", nullptr},     {"id_mobile_sqlite", ""}, {"role", "1"},
      {"posisi_menu", nullptr}, {"urutan", nullptr}, {"class", nullptr},     {"status", "Otomatis"},
      {"icon", ""},          {"flag_add", "1"},     {"flag_edit", "1"},       {"flag_delete", "1"},
      {"flag_search", "1"},  {"flag_active", "1"},  {"total_data", 0}};
  static const std::vector<Default> sqlite = {
      {"id", nullptr},          {"nama", nullptr},           {"url_get", ""},           {"url_post", ""},
      {"url_update", ""},       {"url_delete", ""},          {"isi_tabel", nullptr},    {"isi_search", Json::array()},
      {"isi_menu_include", ""}, {"isi_menu_layanan", ""},    {"isi_menu_tampil", ""},   {"status", "1"}};
  static const std::vector<Default> widget = {
      {"id", nullptr}, {"nama", nullptr}, {"judul", ""}, {"isi_widget", nullptr}};
  if (list == "m_mobile_menu") return menu;
  if (list == "m_mobile_sqlite") return sqlite;
  return widget;
}

// Members the server sends as Base64 of UTF-8 JSON; fixtures write them as plain JSON.
bool isEncoded(const std::string& key) { return key.rfind("isi_", 0) == 0; }

// Accepts a letter or underscore followed by letters, digits and underscores: "_id2" passes, while
// "2meja", "nama-toko" and the empty text fail. The first-character rule also means that no table
// name can consist of digits alone, which buildLayout relies on.
bool isPlainName(const std::string& s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

Json readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("fixture " + path.string() + ": cannot be read");
  try {
    return parseJson(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  } catch (const std::exception& e) {
    throw std::runtime_error("fixture " + path.string() + ": " + e.what());
  }
}

void replaceWord(Json& v, const std::string& word, const std::string& where) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    size_t at = s.find(kWordPlaceholder);
    if (at == std::string::npos) return;
    if (word.empty()) throw std::runtime_error(where + ": \"<word>\" in a layout without a business word");
    // The search resumes behind the inserted word, so inserted text is not scanned again. With the
    // word "resto", "<word>/<word>" becomes "resto/<word>" and the next search starts at position
    // 5.
    for (; at != std::string::npos; at = s.find(kWordPlaceholder, at + word.size())) s.replace(at, 6, word);
    v = s;
  } else if (v.is_structured()) {
    for (auto& child : v) replaceWord(child, word, where);
  }
}

// Whether a shared entry belongs to a layout: no "kinds" means every shop kind; "*" every shop kind;
// "prelogin" the pre-login layout; a word that kind.
bool belongsTo(const Json& entry, const std::string& word) {
  auto it = entry.find("kinds");
  if (it == entry.end()) return !word.empty();
  for (const auto& k : *it) {
    std::string s = k.get<std::string>();
    if ((s == "*" && !word.empty()) || (s == "prelogin" && word.empty()) || s == word) return true;
  }
  return false;
}

// Inside an entry, list members may carry "kinds" too (a hub tile one shop kind has): those of other kinds
// leave the list, the others lose the key.
void keepKinds(Json& v, const std::string& word) {
  if (v.is_array()) {
    Json kept = Json::array();
    for (auto& e : v) {
      if (e.is_object() && e.contains("kinds")) {
        if (!belongsTo(e, word)) continue;
        e.erase("kinds");
      }
      keepKinds(e, word);
      kept.push_back(std::move(e));
    }
    v = std::move(kept);
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) keepKinds(it.value(), word);
  }
}

// Needs a record whose defaults are filled in and whose isi_tabel is still a JSON list, so
// buildLayout must call it before anything is encoded. An empty column list passes.
void checkColumns(const Json& def, const std::string& where) {
  const std::string nama = def.at("nama").get<std::string>();
  if (!isPlainName(nama)) throw std::runtime_error(where + ": table name \"" + nama + "\" is not a plain name");
  const Json& cols = def.at("isi_tabel");
  if (!cols.is_array()) throw std::runtime_error(where + ": isi_tabel of " + nama + " is not a list");
  std::set<std::string> seen;
  for (const auto& c : cols) {
    if (!c.is_object() || !c.contains("field") || !c.contains("tipe_data") || !c["field"].is_string())
      throw std::runtime_error(where + ": a column of " + nama + " lacks \"field\" or \"tipe_data\"");
    std::string f = c["field"].get<std::string>();
    // The table creation makes these two itself.
    if (f == "id" || f == "id_" + nama) throw std::runtime_error(where + ": " + nama + " must not list column " + f);
    if (!isPlainName(f) || !seen.insert(f).second)
      throw std::runtime_error(where + ": column \"" + f + "\" of " + nama + " is not a plain, unique name");
  }
}

// A display definition (isi_menu_tampil) written with its node list or tab list ("isi_widget") as JSON.
bool carriesScreens(const Json& def) {
  // Turns false once the definition is encoded, since isi_menu_tampil is then text; both passes in
  // buildLayout must therefore ask before encoding.
  auto it = def.find("isi_menu_tampil");
  return it != def.end() && it->is_object() && it->contains("isi_widget") && !(*it)["isi_widget"].is_string();
}

// Every isi_* member written as JSON below v becomes Base64 of its UTF-8 JSON, innermost first.
void encodeNested(Json& v) {
  if (v.is_array()) {
    for (auto& e : v) encodeNested(e);
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      // The children go first because a member that has become Base64 text can no longer be
      // entered. An isi_a inside an isi_b ends up as Base64 within the JSON that isi_b's own
      // Base64 holds.
      encodeNested(it.value());
      // Text stays as it is, which keeps a table row put in by resolveActions, whose isi_ members
      // are encoded already, from being encoded twice.
      if (isEncoded(it.key()) && !it.value().is_string()) it.value() = base64Encode(it.value().dump());
    }
  }
}

// A tab's "action" written as {"nama": table, ...} becomes that table's definition row as the server
// sends it, with the other members given there in place of the row's own.
void resolveActions(Json& v, const std::map<std::string, Json>& defs, const std::string& where) {
  if (v.is_array()) {
    for (auto& e : v) resolveActions(e, defs, where);
    return;
  }
  if (!v.is_object()) return;
  for (auto it = v.begin(); it != v.end(); ++it) {
    Json& value = it.value();
    if (it.key() == "action" && value.is_object() && value.contains("nama") && value["nama"].is_string()) {
      // defs holds only tables without screens of their own, so the row found brings no tab list
      // that would still have to be resolved.
      auto def = defs.find(value["nama"].get<std::string>());
      if (def == defs.end())
        throw std::runtime_error(where + ": a tab opens table " + value["nama"].get<std::string>() +
                                 ", which is not a table of the layout without tabs of its own");
      Json row = def->second;
      // The given members replace or extend the copied row: {"nama": "m_produk", "status": "0"}
      // yields the m_produk row with status "0" and the rest unchanged. Those with an isi_ name
      // are encoded here to match the row's own.
      for (auto m = value.begin(); m != value.end(); ++m)
        row[m.key()] = isEncoded(m.key()) && !m.value().is_string() ? Json(base64Encode(m.value().dump())) : m.value();
      value = std::move(row);
    } else {
      resolveActions(value, defs, where);
    }
  }
}

// file: the kind's own file; messages name the file an entry came from.
Json buildLayout(const Json& shared, const Json& own, const std::string& word, const std::string& file) {
  Json layout = Json::object();
  // Entries of the shared-<topic>.json files carry this name in messages too, because readShared
  // has already joined them into one object.
  const std::string sharedFile = "shared.json (" + (word.empty() ? std::string("prelogin") : word) + ")";
  for (const char* list : kLayoutLists) {
    std::vector<std::pair<Json, std::string>> entries;
    // Works on copies, so the same shared object can serve one layout after another. A list the
    // source lacks counts as empty.
    auto take = [&](const Json& source, const std::string& where, bool filter) {
      auto it = source.find(list);
      if (it == source.end()) return;
      if (!it->is_array()) throw std::runtime_error(where + ": " + list + " is not a list");
      for (const auto& e : *it) {
        if (!e.is_object()) throw std::runtime_error(where + ": an entry of " + list + " is not an object");
        if (filter && !belongsTo(e, word)) continue;
        Json copy = e;
        // keepKinds looks at the kinds of list members inside the entry, not at the entry's own,
        // so that key is removed here.
        copy.erase("kinds");
        keepKinds(copy, word);
        replaceWord(copy, word, where);
        entries.emplace_back(std::move(copy), where);
      }
    };
    take(shared, sharedFile, true);
    take(own, file, false);

    Json out = Json::array();
    std::set<std::string> ids;
    for (size_t i = 0; i < entries.size(); ++i) {
      Json& e = entries[i].first;
      const std::string& where = entries[i].second;
      Json rec = Json::object();
      // Walking the key table instead of the entry gives the records of a list the same key order,
      // since Json keeps insertion order.
      for (const auto& [key, fallback] : recordKeys(list)) {
        std::string k = key;
        // Positions count from 1 in the filtered list, shared entries first: after three shared
        // entries the first own one gets 4. Taking out a shared entry therefore shifts the ids
        // given to those behind it.
        if (e.contains(k)) rec[k] = e[k];
        else if (k == "id") rec[k] = static_cast<int64_t>(i + 1);
        else if (k == "urutan") rec[k] = static_cast<int64_t>(i + 1);
        else if (fallback.is_null())
          throw std::runtime_error(where + ": an entry of " + list + " lacks \"" + k + "\"");
        else rec[k] = fallback;
      }
      for (auto it = e.begin(); it != e.end(); ++it)
        if (!rec.contains(it.key())) rec[it.key()] = it.value();
      // A written id can meet one given from a position: if the first entry writes 2 and the
      // second writes none, the second also gets 2 and the load fails. The JSON text is compared,
      // so 2 and "2" count as different.
      if (!ids.insert(rec["id"].dump()).second)
        throw std::runtime_error(where + ": id " + rec["id"].dump() + " repeats in " + list);
      if (std::string(list) == "m_mobile_sqlite") checkColumns(rec, where);
      out.push_back(std::move(rec));
    }
    layout[list] = std::move(out);
  }

  // Menu entries may name the table they open; the server sends that definition's id.
  std::map<std::string, Json> idOfTable;
  // The menus are built before the tables, so their references can only be resolved once the loop
  // over the lists is done.
  for (const auto& def : layout["m_mobile_sqlite"]) idOfTable[def["nama"].get<std::string>()] = def["id"];
  for (auto& menu : layout["m_mobile_menu"]) {
    Json& ref = menu["id_mobile_sqlite"];
    if (!ref.is_string() || ref.get<std::string>().empty()) continue;
    std::string name = ref.get<std::string>();
    // Digits alone count as an id written as text and stay as they are; isPlainName rules out a
    // table with such a name.
    if (name.find_first_not_of("0123456789") == std::string::npos) continue;
    auto it = idOfTable.find(name);
    if (it == idOfTable.end())
      throw std::runtime_error(file + ": menu \"" + menu["nama"].get<std::string>() + "\" names unknown table " + name);
    ref = it->second;
  }

  // Encodes a record's direct members only: the default isi_search becomes the Base64 of the two
  // characters [], while the "" defaults stay empty text. Deeper isi_ names stay plain JSON unless
  // encodeNested has run first.
  auto encode = [](Json& rec) {
    for (auto it = rec.begin(); it != rec.end(); ++it)
      if (isEncoded(it.key()) && !it.value().is_string()) it.value() = base64Encode(it.value().dump());
  };
  // Display definitions that carry a node list or a tab list wait until the tables their tabs open
  // are in their final form.
  std::map<std::string, Json> finalDefs;
  for (const char* list : kLayoutLists)
    for (auto& rec : layout[list]) {
      const bool table = std::string(list) == "m_mobile_sqlite";
      if (table && carriesScreens(rec)) continue;
      encode(rec);
      if (table) finalDefs[rec["nama"].get<std::string>()] = rec;
    }
  for (auto& rec : layout["m_mobile_sqlite"]) {
    if (!carriesScreens(rec)) continue;
    Json& tampil = rec["isi_menu_tampil"];
    // resolveActions has to see the tabs as JSON, so it comes before any encoding of the
    // definition. The steps after it close the levels from the inside out: the contents of each
    // member, then the definition's members, then the record's.
    resolveActions(tampil, finalDefs, file);
    for (auto it = tampil.begin(); it != tampil.end(); ++it) encodeNested(it.value());
    encode(tampil);
    encode(rec);
  }
  return layout;
}

std::string lowerText(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Establishes what the lookups rely on: each account has an integer id, a text e-mail and an
// id_toko that f.shop finds. E-mails are compared in lower case, as in accountByEmail, so a lookup
// has at most one match.
void checkAccounts(const Fixtures& f) {
  const std::string where = "fixture accounts.json";
  if (!f.accounts.is_array()) throw std::runtime_error(where + ": not a list");
  std::set<int64_t> ids;
  std::set<std::string> emails;
  for (const auto& a : f.accounts) {
    if (!a.is_object() || !a.contains("id") || !a["id"].is_number_integer())
      throw std::runtime_error(where + ": an account lacks a whole-number \"id\"");
    const std::string which = where + ": account " + a["id"].dump();
    if (!ids.insert(a["id"].get<int64_t>()).second) throw std::runtime_error(which + ": the id repeats");
    if (!a.contains("email") || !a["email"].is_string() || a["email"].get<std::string>().empty())
      throw std::runtime_error(which + ": lacks \"email\"");
    if (!emails.insert(lowerText(a["email"].get<std::string>())).second) throw std::runtime_error(which + ": the e-mail repeats");
    if (!a.contains("id_toko") || !a["id_toko"].is_number_integer() || !f.shop(a["id_toko"].get<int64_t>()))
      throw std::runtime_error(which + ": \"id_toko\" names no shop of shops.json");
    if (!a.contains("password_hash") || !a["password_hash"].is_string() || !isPasswordHash(a["password_hash"].get<std::string>()))
      throw std::runtime_error(which + ": \"password_hash\" is not a PBKDF2 hash");
    if (a.contains("agen") && !a["agen"].is_object()) throw std::runtime_error(which + ": \"agen\" is not an object");
  }
}

// Every relation key maps each value to the list of the next level's values (texts).
Json checkedCascades(const Json& shared) {
  auto it = shared.find("relasi_berjenjang");
  if (it == shared.end()) return Json::object();
  for (const auto& [key, values] : it->items()) {
    if (!values.is_object()) throw std::runtime_error("fixture relasi_berjenjang: " + key + " is not an object");
    for (const auto& [value, next] : values.items()) {
      if (!next.is_array()) throw std::runtime_error("fixture relasi_berjenjang: " + key + "/" + value + " is not a list");
      for (const auto& v : next)
        if (!v.is_string()) throw std::runtime_error("fixture relasi_berjenjang: " + key + "/" + value + " holds a non-text");
    }
  }
  return *it;
}

}  // namespace

// Works on a copy from which two keys are taken out; all others go through, so a new confidential
// account field needs an erase here as well.
Json publicAccount(const Json& account) {
  Json out = account;
  out.erase("password_hash");
  out.erase("agen");
  return out;
}

// The pointer leads into accounts and lasts only while that array is neither changed nor
// destroyed; the same goes for the other lookups.
const Json* Fixtures::account(int64_t idAkun) const {
  for (const auto& a : accounts)
    if (a["id"].get<int64_t>() == idAkun) return &a;
  return nullptr;
}

const Json* Fixtures::accountByEmail(const std::string& email) const {
  const std::string wanted = lowerText(email);
  for (const auto& a : accounts)
    if (lowerText(a["email"].get<std::string>()) == wanted) return &a;
  return nullptr;
}

const Json* Fixtures::firstAccountOfShop(int64_t idToko) const {
  for (const auto& a : accounts)
    if (a["id_toko"].get<int64_t>() == idToko) return &a;
  return nullptr;
}

const Json* Fixtures::shop(int64_t idToko) const {
  // loadFixtures checks only that shops is a list, so a row without an integer id is passed over
  // here.
  for (const auto& s : shops)
    if (s.contains("id") && s["id"].is_number_integer() && s["id"].get<int64_t>() == idToko) return &s;
  return nullptr;
}

std::string Fixtures::wordOfShop(int64_t idToko) const {
  const Json* s = shop(idToko);
  if (!s) return "";
  const Json& kode = (*s)["kode_jenis_usaha"];
  // A code may be written as text or as a number: 10002 dumps to the same five characters as the
  // text "10002" and finds the same key.
  auto it = wordOfKode.find(kode.is_string() ? kode.get<std::string>() : kode.dump());
  return it == wordOfKode.end() ? "" : it->second;
}

// shared.json and then every shared-<topic>.json in name order, their lists joined, so each area of
// the program keeps its shared entries in a file of its own.
Json readShared(const fs::path& dir) {
  Json shared = readJson(dir / "shared.json");
  std::vector<fs::path> more;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("shared-") && name.ends_with(".json")) more.push_back(e.path());
  }
  // directory_iterator gives no fixed order, and positions turn into ids in buildLayout, so
  // sorting keeps the given ids the same from one run to the next.
  std::sort(more.begin(), more.end());
  for (const auto& file : more) {
    Json part = readJson(file);
    for (const char* tables : {"server_tables", "shop_rows"}) {
      auto it = part.find(tables);
      if (it == part.end()) continue;
      if (!it->is_object()) throw std::runtime_error("fixture " + file.filename().string() + ": " + tables + " is not an object");
      Json& into = shared[tables];
      if (into.is_null()) into = Json::object();
      for (auto& [table, rows] : it->items()) {
        if (!rows.is_array())
          throw std::runtime_error("fixture " + file.filename().string() + ": " + tables + "/" + table + " is not a list");
        for (const auto& r : rows)
          if (!r.is_object())
            throw std::runtime_error("fixture " + file.filename().string() + ": a row of " + tables + "/" + table + " is not an object");
        // Assigned whole: a table named in two files keeps the rows of the file later in name
        // order. Relation keys below work the same way, while layout entries are appended.
        into[table] = rows;
      }
    }
    if (auto it = part.find("relasi_berjenjang"); it != part.end()) {
      if (!it->is_object()) throw std::runtime_error("fixture " + file.filename().string() + ": relasi_berjenjang is not an object");
      Json& into = shared["relasi_berjenjang"];
      if (into.is_null()) into = Json::object();
      for (auto& [key, values] : it->items()) into[key] = values;
    }
    for (const char* list : kLayoutLists) {
      auto it = part.find(list);
      if (it == part.end()) continue;
      if (!it->is_array()) throw std::runtime_error("fixture " + file.filename().string() + ": " + list + " is not a list");
      Json& into = shared[list];
      if (into.is_null()) into = Json::array();
      for (auto& e : *it) into.push_back(std::move(e));
    }
  }
  return shared;
}

Fixtures loadFixtures(const fs::path& dir) {
  Fixtures f;
  const Json shared = readShared(dir);
  f.prelogin = buildLayout(shared, readJson(dir / "prelogin.json"), "", "prelogin.json");
  for (const char* word : kBusinessWords) {
    std::string file = std::string(word) + ".json";
    Json own = readJson(dir / file);
    if (!own.contains("kode_jenis_usaha") || !own["kode_jenis_usaha"].is_string())
      throw std::runtime_error("fixture " + file + ": lacks \"kode_jenis_usaha\"");
    f.wordOfKode[own["kode_jenis_usaha"].get<std::string>()] = word;
    f.layouts[word] = buildLayout(shared, own, word, file);
  }
  f.cascades = checkedCascades(shared);
  if (shared.contains("server_tables")) f.serverTables = shared["server_tables"];
  if (shared.contains("shop_rows")) f.shopRows = shared["shop_rows"];
  f.shops = readJson(dir / "shops.json");
  if (!f.shops.is_array()) throw std::runtime_error("fixture shops.json: not a list");
  f.accounts = readJson(dir / "accounts.json");
  checkAccounts(f);
  return f;
}

Json layoutCounts(const Json& layout, bool asText) {
  Json counts = Json::object();
  for (const char* list : kLayoutLists) {
    // at finds each list in a layout made by buildLayout, which sets all of them even when they
    // have no entries.
    size_t n = layout.at(list).size();
    counts[list] = asText ? Json(std::to_string(n)) : Json(n);
  }
  return counts;
}

}  // namespace lumora::devserver
