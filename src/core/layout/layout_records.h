#pragma once
// The records of the server's layout: menu entries, table definitions, stored screen descriptions
// and the column definitions inside a table definition.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lumora::layout {

using Json = nlohmann::ordered_json;

// The text form of a stored value: a text as it is, a number in decimal, NULL as the empty text.
std::string textOf(const Json& value);

// One column definition of a table (an element of the decoded isi_tabel or isi_search).
struct FieldTabel {
  std::string field;
  std::string label;
  std::string tipe_data;
  std::string wajib;
  Json isi = Json::object();  // "tabel_relasi", "value", "label"
  std::string where;

  static FieldTabel fromJson(const Json& entry);
};

// Base64 of UTF-8 JSON of a list of column definitions. Throws on text that does not decode.
std::vector<FieldTabel> decodeFieldTabel(const std::string& base64);
// The decoded value of a Base64 text of UTF-8 JSON. Throws on text that does not decode.
Json decodeBase64Json(const std::string& base64);

// The SQL column type a kind makes ("INTEGER", "BOOLEAN", "DATE", "TEXT"), or none.
std::optional<std::string> columnType(const std::string& tipeData);

// One menu entry: a row of m_mobile_menu.
struct MobileMenu {
  int64_t id_mobile_menu = 0;
  std::string id;
  std::string nama;
  std::string id_mobile_sqlite;
  std::string role;
  std::string posisi_menu;
  std::string urutan;
  std::string class_;  // the action word handed to the router
  std::string status;
  std::string icon;
  std::string flag_add, flag_edit, flag_delete, flag_search, flag_active;
  std::string total_data;

  static MobileMenu fromRow(const Json& row);
};

// One table definition: a row of m_mobile_sqlite.
struct MobileSqlite {
  int64_t id_mobile_sqlite = 0;
  std::string id;
  std::string nama;
  std::string url_get, url_post, url_update, url_delete;
  std::string isi_tabel, isi_search, isi_menu_include, isi_menu_layanan, isi_menu_tampil;
  std::string status;
  int64_t total_data = 0;
  int64_t status_sync = 0;
  int64_t jum_sync = 0;

  static MobileSqlite fromRow(const Json& row);
};

// One stored screen description: a row of m_mobile_widget.
struct MobileWidget {
  int64_t id_mobile_widget = 0;
  std::string id;
  std::string nama;   // the class of the menu entry it belongs to
  std::string judul;  // the screen's title
  std::string isi_widget;

  static MobileWidget fromRow(const Json& row);
};

// How a key of a layout record is sent: "text" keys must be JSON texts; "value" keys may be numbers or texts.
enum class KeyForm { text, value };
struct LayoutKey {
  const char* name;
  KeyForm form;
};
// The keys the server sends for the rows of one layout table, in column order (empty for other names).
const std::vector<LayoutKey>& layoutKeys(const std::string& layoutTable);

// The three layout tables in the order they are checked and rewritten.
inline const char* const kLayoutTables[] = {"m_mobile_menu", "m_mobile_sqlite", "m_mobile_widget"};

}  // namespace lumora::layout
