#include "db/db_helper.h"

#include <cctype>

namespace lumora::db {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

void checkColumnList(const std::string& columns) {
  size_t start = 0;
  while (true) {
    size_t comma = columns.find(',', start);
    checkIdentifier(trim(columns.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

}  // namespace

SqliteJson selectSqlite(Database& db, const std::string& table, const std::string& columns,
                        const std::string& condition, const std::string& tail, const SqlValues& values) {
  return db.query("select " + columns + " from " + table + " " + condition + " " + tail, values);
}

void insertSqlite(Database& db, const std::string& table, const std::string& columns, const std::string& valueList,
                  const SqlValues& values) {
  checkIdentifier(table);
  checkColumnList(columns);
  db.run("INSERT INTO " + table + "(" + columns + ") VALUES(" + valueList + ")", values);
}

void updateSqlite(Database& db, const std::string& table, const std::string& assignments,
                  const std::string& condition, const SqlValues& values) {
  checkIdentifier(table);
  db.run("UPDATE " + table + " SET " + assignments + " where " + condition, values);
}

void updateSqliteAll(Database& db, const std::string& table, const std::string& assignments,
                     const SqlValues& values) {
  checkIdentifier(table);
  db.run("UPDATE " + table + " SET " + assignments, values);
}

void deleteSqlite(Database& db, const std::string& table, const std::string& condition, const SqlValues& values) {
  checkIdentifier(table);
  db.run("DELETE FROM " + table + " " + condition, values);
}

SqliteJson getGambar(Database& db) { return selectSqlite(db, "m_gambar", "*"); }

std::set<std::string> tableColumnNames(Database& db, const std::string& table) {
  std::set<std::string> out;
  for (const auto& c : db.query("select name from pragma_table_info(?)", {table})) {
    std::string name = c["name"].get<std::string>();
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    out.insert(std::move(name));
  }
  return out;
}

std::string placeholders(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
  return out;
}

std::string likeContains(const std::string& text) {
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '!') out += '!';
    out += c;
  }
  return out + "%";
}

namespace {

std::string highPart(const std::string& expr) {
  return "CASE WHEN typeof(" + expr + ") = 'integer' THEN (" + expr + ") / 1000000000 ELSE 0 END";
}
std::string lowPart(const std::string& expr) {
  return "CASE WHEN typeof(" + expr + ") = 'integer' THEN (" + expr + ") % 1000000000 ELSE " + expr + " END";
}

}  // namespace

std::string wholeSum(const std::string& expr) {
  return "(sum(" + highPart(expr) + ") * 1000000000 + sum(" + lowPart(expr) + "))";
}

std::string wholeSumParts(const std::string& expr, const std::string& name) {
  return "ifnull(sum(" + highPart(expr) + "), 0) " + name + "_hi, ifnull(sum(" + lowPart(expr) + "), 0) " + name + "_lo";
}

}  // namespace lumora::db
