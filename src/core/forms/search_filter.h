#pragma once
// One active filter of a paged list and how a list holder joins its filters into its query. Every
// list that filters by column keeps a list of these (at most one per column).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "db/database.h"

namespace lumora::forms {

struct SearchFilter {
  std::string data;     // a condition over checked column names, one "?" per value
  std::string class_;   // the column the filter belongs to ("class")
  db::SqlValues values;  // bound to the placeholders of data, in order

  // The entry as the holders keep it: {"data", "class", "values"}.
  nlohmann::ordered_json toJson() const;
  // "column = ?" with the one value; throws db::IdentifierError for a column that is not a plain name.
  static SearchFilter equals(const std::string& column, db::SqlValue value);
};

// Removes the entries of column; the others stay in their order (setWhereSearch).
void removeFilter(std::vector<SearchFilter>& filters, const std::string& column);
// Puts the entry in place of the column's entry (or at the end when the column has none).
void replaceFilter(std::vector<SearchFilter>& filters, SearchFilter entry);

// The entries' conditions joined with " and ", their values appended to values in the same order.
std::string joinFilters(const std::vector<SearchFilter>& filters, db::SqlValues& values);

}  // namespace lumora::forms
