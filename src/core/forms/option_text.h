#pragma once
// Option text: the one text format every choice control takes its choices in.
//   "_!_" joins the choices of a list (and the keys picked in the multi-select, the ticks of a check box)
//   "-!-" joins the fields of one record choice of the multi-select
//   "_?_" ends a cascading level's choices; the level's relation key follows it
//   "=>"  ends an enum choice's stored value; the text for the user follows it
#include <string>
#include <string_view>
#include <vector>

namespace lumora::forms {

inline constexpr std::string_view kChoiceSeparator = "_!_";
inline constexpr std::string_view kFieldSeparator = "-!-";
inline constexpr std::string_view kLevelKeySeparator = "_?_";

// Every part between separators, in order, an empty part included: "" is one empty part.
std::vector<std::string> splitText(std::string_view text, std::string_view separator);
std::string joinText(const std::vector<std::string>& parts, std::string_view separator);

// The choices of an option text ("A_!_B" -> A, B; "" -> one empty choice).
inline std::vector<std::string> splitOptions(std::string_view text) { return splitText(text, kChoiceSeparator); }

// One choice of a drop-down: what it shows (and what its slot stores) and, for choices read from a
// table's rows, the id of its row (empty otherwise).
struct OptionChoice {
  std::string text;
  std::string id;
  bool operator==(const OptionChoice&) const = default;
};
std::vector<OptionChoice> choicesOf(std::string_view optionText);
// What a list of choices shows: each choice's text, and for a text that several choices with their
// own ids share, the id after it ("Budi (7)"), so the rows can be told apart.
std::vector<std::string> shownTexts(const std::vector<OptionChoice>& choices);

// The stored value of an enum choice: the part before the first "=>", or the whole choice.
std::string enumStoredValue(std::string_view choice);

// Check-box slot text: the ticked options joined by "_!_" in the order they were ticked.
// Whether option is one of the ticked (exact comparison).
bool detectData(std::string_view slotText, std::string_view option);
// The slot text after option is ticked (added at the end) or unticked (every copy removed).
std::string clickCheckBoxText(std::string_view slotText, std::string_view option, bool ticked);

// A cascading level's "data": its choices, and the relation key to the next level when "_?_" is there.
struct LevelData {
  std::vector<std::string> choices;
  std::string key;
  bool hasKey = false;
};
LevelData splitLevelData(std::string_view data);

}  // namespace lumora::forms
