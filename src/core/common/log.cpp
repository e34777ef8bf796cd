/*
 * Writes diagnostics to standard error, splitting long texts at line breaks and then by length.
 */
#include "common/log.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace lumora {

void logLine(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

std::string errorText(const std::exception& e) {
  if (dynamic_cast<const nlohmann::json::parse_error*>(&e)) return "an answer that is not JSON";
  return e.what();
}

void printLongString(const std::string& text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // An empty line makes no pass, so nothing is written for it; 1,700 characters give pieces of
    // 800, 800 and 100.
    for (size_t i = 0; i < line.size(); i += 800) logLine(line.substr(i, 800));
    if (end == text.size()) break;
    start = end + 1;
  }
}

}  // namespace lumora
