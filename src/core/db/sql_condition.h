#pragma once
// Conditions that come from outside the program (the server's row conditions, the layout's filters)
// are read by one strict grammar and never run as the text they arrived in: a condition becomes a
// tree, every column in it is checked, and it is written out again with every value bound.
//
//   condition  := or
//   or         := and { OR and }
//   and        := term { AND term }
//   term       := "(" condition ")" | comparison
//   comparison := column op value                      op: = != <> < <= > >=
//               | column [NOT] IN "(" value {"," value} ")"
//               | column [NOT] LIKE 'text'
//               | column [NOT] BETWEEN value AND value
//               | column IS [NOT] NULL
//   value      := number | 'text' ('' is one quote) | TRUE | FALSE
//
// Words are matched without regard to case and stand apart from what surrounds them (blanks or
// parentheses): "id = 1andb = 2" and "nama = 'a'and id = 1" are refused. A column is a plain name
// (^[A-Za-z_][A-Za-z0-9_]*$) that is not one of the grammar's words. Anything else (a function, a
// sub-query, a "t.id", a ";", an unquoted word as a value) refuses the whole condition.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

namespace lumora::db {

struct ConditionNode {
  enum class Kind { all, any, compare, in, like, isNull, between };
  enum class ValueKind { number, text, boolean };
  Kind kind = Kind::compare;
  bool negated = false;     // NOT IN, NOT LIKE, NOT BETWEEN, IS NOT NULL
  bool parenthesed = false;  // written inside its own parentheses
  std::string column;
  std::string op;  // the comparison operator as written ("=", "<>", ...)
  std::vector<SqlValue> values;
  std::vector<ValueKind> valueKinds;
  std::vector<ConditionNode> children;  // for all (AND) and any (OR)
};

// The parsed condition, or nothing when the text is not in the grammar (the empty text included).
std::optional<ConditionNode> parseCondition(std::string_view text);

// The condition as SQL text over checked columns, with "?" for every value, and the values in order.
struct BoundCondition {
  std::string sql;
  SqlValues values;
};
// Nothing when a column fails knownColumn.
std::optional<BoundCondition> bindCondition(const ConditionNode& condition,
                                            const std::function<bool(const std::string&)>& knownColumn);

}  // namespace lumora::db
