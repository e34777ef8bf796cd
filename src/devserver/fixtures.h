#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

// The devserver's fixtures: one layout per business kind, the pre-login layout and the shops.
namespace lumora::devserver {

using Json = nlohmann::ordered_json;

inline const char* const kBusinessWords[] = {"minimarket", "retail", "resto",  "elektronik",
                                            "otomotif",   "jasa",   "klinik", "rental"};
inline const char* const kLayoutLists[] = {"m_mobile_menu", "m_mobile_sqlite", "m_mobile_widget"};

struct Fixtures {
  Json prelogin;                                  // the layout answered to the default token
  std::map<std::string, Json> layouts;            // business word -> its shop layout
  std::map<std::string, std::string> wordOfKode;  // "10002" -> "retail"
  Json shops = Json::array();                     // shop rows ("id", "kode_jenis_usaha", ...)
  Json accounts = Json::array();                  // account rows with "password_hash" and an optional "agen"
  // Cascading choices: relation key -> chosen value -> the next level's values ("relasi_berjenjang").
  Json cascades = Json::object();
  // Tables only the server keeps (the QRIS code tables, the themes, the transaction kinds), read
  // whole through "get-tampil-": table name -> rows ("server_tables").
  Json serverTables = Json::object();
  // Rows every shop's table starts with when it is empty (the VAT choices): table -> rows ("shop_rows").
  Json shopRows = Json::object();

  // The shop row of an id, or null when there is none.
  const Json* shop(int64_t idToko) const;
  // The business word of a shop ("" for an unknown shop).
  std::string wordOfShop(int64_t idToko) const;
  // The account of an id, of an e-mail address (compared without regard to case), or the first of a
  // shop; null when there is none.
  const Json* account(int64_t idAkun) const;
  const Json* accountByEmail(const std::string& email) const;
  const Json* firstAccountOfShop(int64_t idToko) const;
};

// An account row as the app receives it: everything but the password hash and the agent.
Json publicAccount(const Json& account);

// Reads every fixture file of dir and builds the layouts as the server answers them (ids given,
// menu references resolved, the isi_* members encoded as Base64 of UTF-8 JSON).
// Throws std::runtime_error naming the file and the fault.
Fixtures loadFixtures(const std::filesystem::path& dir);

// {"m_mobile_menu": n, "m_mobile_sqlite": n, "m_mobile_widget": n}, as numbers or digit texts.
Json layoutCounts(const Json& layout, bool asText);

}  // namespace lumora::devserver
