#pragma once
// Every JSON text that comes from outside (a server answer, the layout's encoded columns, a queued
// change, a request to the devserver) is read through here: its nesting is bounded before it is
// parsed, so a hostile text can neither exhaust the stack of code that walks the tree nor the memory
// of code that copies it. Header-only: the devserver reads its requests with the same bound.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace lumora {

// Far deeper than any answer, layout or change the system reads (they nest a few levels).
inline constexpr size_t kMaxJsonDepth = 128;

// A JSON text nested deeper than kMaxJsonDepth. Its message quotes nothing of the text.
class JsonTooDeep : public std::runtime_error {
 public:
  JsonTooDeep() : std::runtime_error("the JSON text is nested too deeply") {}
};

// Whether no "[" or "{" outside strings opens more than limit levels (the text itself need not be JSON).
inline bool jsonDepthWithin(std::string_view text, size_t limit = kMaxJsonDepth) {
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"': {
        // A string ends at the first quote that no backslash escapes. Scans for one character pass
        // over most of a page's text at once, and only move forward, however many escapes it holds.
        size_t from = i + 1, quote = text.find('"', from);
        while (true) {
          if (quote == std::string_view::npos) return true;  // the rest is inside the string
          const size_t escape = text.substr(0, quote).find('\\', from);
          if (escape == std::string_view::npos) break;
          from = escape + 2;  // the escaped character, a quote or not, is passed over
          if (from > quote) quote = text.find('"', from);
        }
        i = quote;
        break;
      }
      case '[':
      case '{':
        if (++depth > limit) return false;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return true;
}

// Parses text; throws JsonTooDeep for a text nested deeper than limit and nlohmann's parse_error for
// one that is not JSON.
inline nlohmann::ordered_json parseJson(std::string_view text, size_t limit = kMaxJsonDepth) {
  if (!jsonDepthWithin(text, limit)) throw JsonTooDeep();
  return nlohmann::ordered_json::parse(text);
}

// The JSON value of text; nothing when it is nested deeper than limit or is not JSON.
inline std::optional<nlohmann::ordered_json> tryParseJson(std::string_view text, size_t limit = kMaxJsonDepth) {
  if (!jsonDepthWithin(text, limit)) return std::nullopt;
  auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

}  // namespace lumora
