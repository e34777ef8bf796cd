/*
 * Measures the nesting of a JSON text in one pass over its characters before nlohmann's recursive
 * structures are built. One entry point reports failure by throwing, the other by an empty
 * optional.
 */
#include "common/json_parse.h"

namespace lumora {

bool jsonDepthWithin(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Passes over the escaped character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > limit) return false;
        break;
      case ']':
      case '}':
        // A stray closer must not wrap the unsigned depth.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return true;
}

nlohmann::ordered_json parseJson(std::string_view text) {
  if (!jsonDepthWithin(text)) throw JsonTooDeep();
  return nlohmann::ordered_json::parse(text);
}

std::optional<nlohmann::ordered_json> tryParseJson(std::string_view text) {
  if (!jsonDepthWithin(text)) return std::nullopt;
  auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace lumora
