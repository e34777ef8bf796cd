#include "common/log.h"

#include <cstdio>

namespace lumora {

void logLine(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

void printLongString(const std::string& text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    for (size_t i = 0; i < line.size(); i += 800) logLine(line.substr(i, 800));
    if (end == text.size()) break;
    start = end + 1;
  }
}

}  // namespace lumora
