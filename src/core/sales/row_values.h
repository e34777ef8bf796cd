#pragma once
// Reading values of SqliteJson rows the way the sale code needs them.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "db/database.h"

namespace lumora::sales {

using Row = nlohmann::ordered_json;

// A row's value bound back into a statement unchanged.
inline db::SqlValue toSqlValue(const Row& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) return v.get<double>();
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return int64_t{v.get<bool>() ? 1 : 0};
  return db::sqlNull();
}

// Member of a row, null when absent.
inline const Row& field(const Row& row, const char* key) {
  static const Row kNull;
  if (!row.is_object()) return kNull;
  auto it = row.find(key);
  return it == row.end() ? kNull : *it;
}

// A number column read as a number; empty, null and unreadable text count as 0.
inline double asDouble(const Row& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    try {
      size_t used = 0;
      const auto& s = v.get_ref<const std::string&>();
      double d = std::stod(s, &used);
      return used == s.size() ? d : 0;
    } catch (...) {
      return 0;
    }
  }
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return 0;
}

inline int64_t asInt(const Row& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  return static_cast<int64_t>(std::llround(asDouble(v)));
}

// True for null, "" and 0: an id column that names nothing.
inline bool isEmptyId(const Row& v) {
  if (v.is_null()) return true;
  if (v.is_string()) return v.get_ref<const std::string&>().empty() || asDouble(v) == 0;
  return asDouble(v) == 0;
}

// The text form of a value as the screens show it ("2", "0.05", "Sabun"); null gives "".
inline std::string asText(const Row& v) {
  if (v.is_null()) return "";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
  }
  return v.dump();
}

// Product of a quantity and a price, kept whole when both are.
inline db::SqlValue times(int64_t quantity, const Row& price) {
  if (price.is_number_integer()) return quantity * price.get<int64_t>();
  double p = asDouble(price);
  if (p == std::floor(p) && std::fabs(p) < 9e15) return quantity * static_cast<int64_t>(p);
  return static_cast<double>(quantity) * p;
}

// A price as it is stored on a new line: whole when it is whole, 0 when empty.
inline db::SqlValue priceValue(const Row& price) { return times(1, price); }

}  // namespace lumora::sales
