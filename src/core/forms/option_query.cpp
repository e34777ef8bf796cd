/*
 * Turns a layout's condition text into a bound where clause and reads drop-down choices with it.
 * metadataWhere strips the optional leading word, parses the rest, checks its columns against the
 * table and binds the values; selectChoices runs that clause in a distinct query and renders each
 * cell through valueText. Table and column names go into the SQL as text, so they pass
 * checkIdentifier first, while values travel separately for the "?" marks.
 */
#include "forms/option_query.h"

#include <cctype>

#include "common/position.h"
#include "db/db_helper.h"
#include "db/sql_condition.h"

namespace lumora::forms {
namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Drops a leading "where" word: the layout writes conditions with and without it.
std::string_view withoutWhereWord(std::string_view s) {
  // The size test makes s[5] readable, and the whitespace test keeps a name that merely starts
  // with these letters, such as "whereabouts", whole.
  if (s.size() > 5 && lower(std::string(s.substr(0, 5))) == "where" &&
      std::isspace(static_cast<unsigned char>(s[5])))
    return trimmed(s.substr(5));
  return s;
}

}  // namespace

WhereClause metadataWhere(db::Database& db, const std::string& table, std::string_view condition) {
  db::checkIdentifier(table);
  std::string_view text = withoutWhereWord(trimmed(condition));
  if (text.empty()) return {};
  auto parsed = db::parseCondition(text);
  if (!parsed) throw ConditionError("the condition of " + table + " is not one the program reads");
  const auto columns = db::tableColumnNames(db, table);
  // The name is lower-cased before the lookup, so this counts on tableColumnNames giving
  // lower-case names.
  auto bound = db::bindCondition(*parsed, [&](const std::string& c) { return columns.count(lower(c)) > 0; });
  if (!bound) throw ConditionError("the condition of " + table + " names a column the table does not have");
  return {"where " + bound->sql, std::move(bound->values)};
}

std::string valueText(const nlohmann::ordered_json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  // Integers must be handled before is_number, which accepts them too: as a double, an id above
  // 2^53 could lose its last digits.
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  if (v.is_number()) return shortestDecimal(v.get<double>());
  return v.dump();
}

std::vector<OptionChoice> selectChoices(db::Database& db, const std::string& table, const std::string& labelColumn,
                                        const std::string& valueColumn, std::string_view condition) {
  WhereClause where = metadataWhere(db, table, condition);
  db::checkIdentifier(labelColumn);
  const bool withId = !valueColumn.empty();
  std::string columns = labelColumn + " as label";
  if (withId) columns = db::checkIdentifier(valueColumn) + " as id, " + columns;
  // distinct covers the id as well when there is one: rows (7, "Budi") and (9, "Budi") stay two
  // choices, but without a value column they become one.
  auto rows = db::selectSqlite(db, table, "distinct " + columns, where.sql, "", where.values);
  std::vector<OptionChoice> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back({valueText(row["label"]), withId ? valueText(row["id"]) : ""});
  return out;
}

}  // namespace lumora::forms
