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

}  // namespace lumora::sync
