#pragma once
// Reading choices from the shop's local tables under conditions the layout wrote. A layout's
// condition never becomes SQL text: it is read by the strict grammar of db/sql_condition.h, every
// column it names must be a column of the table, and every value is bound.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "forms/option_text.h"

namespace lumora::forms {

// A layout condition that is not in the grammar, or names a column the table does not have.
class ConditionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WhereClause {
  std::string sql;  // "" (every row) or "where ..." with "?" for each value
  db::SqlValues values;
};

// The condition over table as a where clause; a leading word "where" is allowed. Blank text gives
// every row. Throws ConditionError (and db::IdentifierError for a table name that is not a name).
WhereClause metadataWhere(db::Database& db, const std::string& table, std::string_view condition);

// The choices of a drop-down read from a table, in the order the database returns them: the
// distinct values of labelColumn as text; with a valueColumn, one choice per distinct pair carrying
// the value as its id, so rows that share a label keep their own ids. A null value reads as "".
std::vector<OptionChoice> selectChoices(db::Database& db, const std::string& table, const std::string& labelColumn,
                                        const std::string& valueColumn, std::string_view condition);

// A row value as the text a choice shows: integers as their digits, reals in their shortest form,
// null as "".
std::string valueText(const nlohmann::ordered_json& v);

}  // namespace lumora::forms
