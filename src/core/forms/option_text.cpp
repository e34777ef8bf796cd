/*
 * Splits, joins and edits the separator-delimited texts that choice controls work with, using
 * functions that keep no state. splitText is the base: choicesOf, detectData, clickCheckBoxText
 * and splitLevelData reach it through splitOptions. The two check-box functions work on the same
 * slot text, one reading the ticks and the other returning the changed text.
 */
#include "forms/option_text.h"

#include <map>

namespace lumora::forms {

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // For "A_!_B" the separator is found at 1, "A" is stored and start moves to 4; the tail "B" is
  // added after the loop. The separator must not be empty, or start would never advance.
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
    parts.emplace_back(text.substr(start, at - start));
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string joinText(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

std::vector<OptionChoice> choicesOf(std::string_view optionText) {
  std::vector<OptionChoice> out;
  for (auto& part : splitOptions(optionText)) out.push_back({std::move(part), ""});
  return out;
}

std::string enumStoredValue(std::string_view choice) {
  size_t at = choice.find("=>");
  return std::string(at == std::string_view::npos ? choice : choice.substr(0, at));
}

bool detectData(std::string_view slotText, std::string_view option) {
  if (slotText.empty()) return false;  // the empty text: nothing is ticked
  for (const auto& part : splitOptions(slotText))
    if (part == option) return true;
  return false;
}

std::string clickCheckBoxText(std::string_view slotText, std::string_view option, bool ticked) {
  // An empty slot takes the option alone; joining it would leave an empty first part that splits
  // back as a ticked "".
  if (ticked) return slotText.empty() ? std::string(option) : std::string(slotText) + "_!_" + std::string(option);
  std::vector<std::string> kept;
  for (auto& part : splitOptions(slotText))
    if (part != option) kept.push_back(std::move(part));
  return joinText(kept, kChoiceSeparator);
}

LevelData splitLevelData(std::string_view data) {
  LevelData level;
  size_t at = data.find(kLevelKeySeparator);
  // Kept apart from key because "A_?_" has the separator but an empty key.
  level.hasKey = at != std::string_view::npos;
  level.choices = splitOptions(level.hasKey ? data.substr(0, at) : data);
  if (level.hasKey) level.key = std::string(data.substr(at + kLevelKeySeparator.size()));
  return level;
}

std::vector<std::string> shownTexts(const std::vector<OptionChoice>& choices) {
  // Counted in a pass of its own, since the first of two equal texts must already know about the
  // second. Choices without an id are neither counted nor given a suffix.
  std::map<std::string, int> withId;
  for (const auto& c : choices)
    if (!c.id.empty()) ++withId[c.text];
  std::vector<std::string> out;
  out.reserve(choices.size());
  for (const auto& c : choices)
    out.push_back(!c.id.empty() && withId[c.text] > 1 ? c.text + " (" + c.id + ")" : c.text);
  return out;
}

}  // namespace lumora::forms
