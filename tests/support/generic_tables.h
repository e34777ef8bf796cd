#pragma once
// Server-defined tables made by hand for the screen engine's tests: a definition row in
// m_mobile_sqlite (its isi_* members given as JSON and stored as Base64, as the layout download
// stores them), the local table the layout code makes from it, and a menu entry that opens it.
#include <nlohmann/json.hpp>
#include <string>

#include "common/base64.h"
#include "common/context.h"
#include "db/db_helper.h"
#include "layout/layout_records.h"
#include "layout/manajemen.h"

namespace lumora::testing {

using GenericJson = nlohmann::ordered_json;

// One column of isi_tabel.
inline GenericJson column(const std::string& field, const std::string& label, const std::string& tipe,
                          const std::string& wajib = "0", GenericJson isi = GenericJson::object(),
                          const std::string& where = "") {
  return {{"field", field}, {"label", label}, {"tipe_data", tipe}, {"wajib", wajib}, {"isi", std::move(isi)},
          {"where", where}};
}

inline GenericJson relasi(const std::string& table, const std::string& value, const std::string& label) {
  return {{"tabel_relasi", table}, {"value", value}, {"label", label}};
}

// The table's definition row: id, isi_tabel and the members given (isi_search, isi_menu_tampil,
// isi_menu_include as JSON; anything else as it stands). Answers the row as m_mobile_sqlite holds it.
inline GenericJson defineTable(Context& ctx, int64_t id, const std::string& name, const GenericJson& columns,
                               const GenericJson& members = GenericJson::object()) {
  std::vector<layout::FieldTabel> fields;
  for (const auto& c : columns) fields.push_back(layout::FieldTabel::fromJson(c));
  ctx.db().exec(layout::createTableStatement(name, fields));
  GenericJson row = {{"id", id},
                     {"nama", name},
                     {"url_get", "tampil-" + name + "/$where"},
                     {"url_post", "insert-" + name},
                     {"url_update", "update-" + name},
                     {"url_delete", "delete-" + name},
                     {"isi_tabel", base64encode(columns.dump())},
                     {"isi_search", ""},
                     {"isi_menu_include", ""},
                     {"isi_menu_tampil", ""},
                     {"status", "1"},
                     {"total_data", 0}};
  for (const auto& [k, v] : members.items())
    row[k] = k.rfind("isi_", 0) == 0 && !v.is_string() ? GenericJson(base64encode(v.dump())) : v;
  std::string names, marks;
  db::SqlValues values;
  for (const auto& [k, v] : row.items()) {
    names += (names.empty() ? "" : ", ") + k;
    marks += marks.empty() ? "?" : ", ?";
    if (v.is_number_integer()) values.emplace_back(v.get<int64_t>());
    else values.emplace_back(v.get<std::string>());
  }
  db::insertSqlite(ctx.db(), "m_mobile_sqlite", names, marks, values);
  return db::selectSqlite(ctx.db(), "m_mobile_sqlite", "*", "where id = ?", "", {id})[0];
}

// A menu entry of status "Otomatis" that opens the table definition id.
inline void defineMenu(Context& ctx, int64_t idMobileSqlite, const std::string& nama, const std::string& flags = "1",
                       const std::string& icon = "dokumen-file/menu/ikon.png") {
  db::insertSqlite(ctx.db(), "m_mobile_menu",
                   "id, nama, id_mobile_sqlite, posisi_menu, status, icon, flag_add, flag_edit, flag_delete, "
                   "flag_search, flag_active",
                   "?, ?, ?, 'Menu Master', 'Otomatis', ?, ?, ?, ?, '1', '1'",
                   {idMobileSqlite, nama, std::to_string(idMobileSqlite), icon, flags, flags, flags});
}

}  // namespace lumora::testing
