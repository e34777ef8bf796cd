#pragma once
#include <QString>
#include <nlohmann/json.hpp>

#include "layout/layout_records.h"

namespace lumora::app {

// A member of a row or a definition as the text a screen shows: a number in decimal, "" when the
// member is missing or null.
inline QString jsonText(const nlohmann::ordered_json& v, const char* key) {
  if (!v.is_object()) return {};
  auto it = v.find(key);
  return it == v.end() ? QString() : QString::fromStdString(layout::textOf(*it));
}

}  // namespace lumora::app
