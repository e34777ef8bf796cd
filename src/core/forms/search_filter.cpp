/*
 * Builds SQL conditions for lists from per-column filters: text and bound values are appended in
 * the same pass over the list, so the n-th "?" meets the n-th value.
 */
#include "forms/search_filter.h"

#include <algorithm>

namespace lumora::forms {

nlohmann::ordered_json SearchFilter::toJson() const {
  nlohmann::ordered_json v = nlohmann::ordered_json::array();
  for (const auto& value : values) {
    if (auto* i = std::get_if<int64_t>(&value)) v.push_back(*i);
    else if (auto* d = std::get_if<double>(&value)) v.push_back(*d);
    else if (auto* s = std::get_if<std::string>(&value)) v.push_back(*s);
    else v.push_back(nullptr);
  }
  return {{"data", data}, {"class", class_}, {"values", v}};
}

SearchFilter SearchFilter::equals(const std::string& column, db::SqlValue value) {
  // A column name cannot be bound as a parameter, so it is checked before it enters the SQL text,
  // while the value goes in through the placeholder.
  return {db::checkIdentifier(column) + " = ?", column, {std::move(value)}};
}

void removeFilter(std::vector<SearchFilter>& filters, const std::string& column) {
  std::erase_if(filters, [&](const SearchFilter& f) { return f.class_ == column; });
}

void replaceFilter(std::vector<SearchFilter>& filters, SearchFilter entry) {
  // Removing first keeps one entry per column; a replaced filter therefore moves to the end of the
  // list.
  removeFilter(filters, entry.class_);
  filters.push_back(std::move(entry));
}

std::string joinFilters(const std::vector<SearchFilter>& filters, db::SqlValues& values) {
  std::string out;
  for (const auto& f : filters) {
    // "a = ?" and "b = ?" give "a = ? and b = ?"; an empty list gives an empty text, without any
    // "where".
    out += (out.empty() ? "" : " and ") + f.data;
    values.insert(values.end(), f.values.begin(), f.values.end());
  }
  return out;
}

}  // namespace lumora::forms
