#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

// Row conditions the server hands back ("id_t_x = 12 and kode = 'A'"). They are never run as SQL
// text: only plain comparisons are accepted, and their values are bound.
namespace lumora::sync {

struct Comparison {
  std::string column;
  db::SqlValue value;  // int64_t, double or text
};

// column = number or column = 'text' ('' inside the quotes is one quote), joined by " and ".
// Nothing for any other form (a sub-query, "or", a function, an unquoted word, an empty text).
std::optional<std::vector<Comparison>> parseWhere(std::string_view text);

// A value as a literal of a condition the server reads: a number as its digits, a text between
// single quotes with each inner quote doubled.
std::string sqlLiteral(const db::SqlValue& value);
// Comparisons written back as the server's condition text ("a=1 and b='x'").
std::string renderWhere(const std::vector<Comparison>& comparisons);

}  // namespace lumora::sync
