#include "layout/table_fields.h"

#include "db/db_helper.h"

namespace lumora::layout {

const std::vector<FieldTabel>& TableFields::of(db::Database& db, const std::string& table) {
  if (auto it = fields_.find(table); it != fields_.end()) return it->second;
  auto rows = db::selectSqlite(db, "m_mobile_sqlite", "isi_tabel", "where nama = ?", "order by id_mobile_sqlite limit 1",
                               {table});
  static const std::vector<FieldTabel> kNone;
  // A table not defined yet is asked again next time: its definition may still come.
  if (rows.empty() || !rows[0]["isi_tabel"].is_string()) return kNone;
  return fields_.emplace(table, decodeFieldTabel(rows[0]["isi_tabel"].get<std::string>())).first->second;
}

}  // namespace lumora::layout
