#pragma once
// The shop's tables as the devserver's layout defines them: the column lists live only in the
// fixtures; the local tables, their m_mobile_sqlite definitions and the sale indexes are made by
// the layout code, as a login makes them. Header-only so the benchmarks can use it too.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/base64.h"
#include "common/business.h"
#include "common/context.h"
#include "db/db_helper.h"
#include "devserver/demo_pictures.h"
#include "devserver/fixtures.h"
#include "layout/manajemen.h"

namespace lumora::testing {

// The fixtures as the devserver serves them, read once.
inline const devserver::Fixtures& fixtures() {
  static const devserver::Fixtures f = devserver::loadFixtures(devserver::defaultFixturesDir());
  return f;
}

// Stores the layout's table definitions of the business-type word and creates their tables.
inline void createShopTables(Context& ctx, const std::string& word) {
  layout::setmanajemen(ctx, "m_mobile_sqlite", fixtures().layouts.at(word));
}

// Logs a test context in as a shop of the given kind code ("10001".."10008").
// The account of a shop of that kind, on tables that are already there (as after a restart).
inline void signInShop(Context& ctx, const std::string& kodeJenisUsaha, const std::string& idToko = "12") {
  ctx.akun.id_toko = idToko;
  ctx.akun.id_users = "4";
  ctx.akun.id_checking = "31";
  ctx.akun.status_work = "ON";  // shift 31 is open
  ctx.akun.kode_jenis_usaha = kodeJenisUsaha;
  ctx.pos.tabel_kode = setTabelKode(kodeJenisUsaha);
}

inline void openShop(Context& ctx, const std::string& kodeJenisUsaha, const std::string& idToko = "12") {
  signInShop(ctx, kodeJenisUsaha, idToko);
  createShopTables(ctx, ctx.pos.tabel_kode);
}

// An ad hoc table (not one of the shop's): a column and its FieldTabel kind.
struct ColumnDef {
  const char* field;
  const char* tipe;
};

// CREATE TABLE the way the layout does, plus its m_mobile_sqlite definition row.
inline void createDefinedTable(db::Database& db, const std::string& name, const std::vector<ColumnDef>& columns) {
  std::vector<layout::FieldTabel> fields;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& c : columns) {
    list.push_back({{"field", c.field}, {"label", c.field}, {"tipe_data", c.tipe}, {"wajib", "0"},
                    {"isi", nlohmann::ordered_json::object()}, {"where", ""}});
    fields.push_back(layout::FieldTabel::fromJson(list.back()));
  }
  db.exec(layout::createTableStatement(name, fields));
  db::insertSqlite(db, "m_mobile_sqlite", "id, nama, url_get, url_post, url_update, url_delete, isi_tabel",
                   "?, ?, ?, ?, ?, ?, ?",
                   {db::sqlNull(), name, "tampil-" + name + "/$where", "insert-" + name, "update-" + name,
                    "delete-" + name, base64encode(list.dump())});
}

// Inserts one row given as a JSON object of column to value.
inline int64_t insertRow(db::Database& db, const std::string& table, const nlohmann::ordered_json& row) {
  std::string columns;
  db::SqlValues values;
  for (const auto& [k, v] : row.items()) {
    columns += (columns.empty() ? "" : ", ") + k;
    if (v.is_number_integer()) values.emplace_back(v.get<int64_t>());
    else if (v.is_number_float()) values.emplace_back(v.get<double>());
    else if (v.is_string()) values.emplace_back(v.get<std::string>());
    else values.emplace_back(db::sqlNull());
  }
  db::insertSqlite(db, table, columns, db::placeholders(values.size()), values);
  return db.lastInsertRowId();
}

}  // namespace lumora::testing
