#pragma once
// Every JSON text that comes from outside (a server answer, the layout's encoded columns, a queued
// change) is read through here: its nesting is bounded before it is parsed, so a hostile text can
// neither exhaust the stack of code that walks the tree nor the memory of one that copies it.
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
bool jsonDepthWithin(std::string_view text, size_t limit = kMaxJsonDepth);

// Parses text; throws JsonTooDeep for a text nested too deeply and nlohmann's parse_error for one
// that is not JSON.
nlohmann::ordered_json parseJson(std::string_view text);

// The JSON value of text; nothing when it is nested too deeply or is not JSON.
std::optional<nlohmann::ordered_json> tryParseJson(std::string_view text);

}  // namespace lumora
