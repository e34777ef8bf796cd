#pragma once
// What the cascading drop-downs (Spinner_jenjang) decide, apart from how they look: each level keeps
// its choice in a cascading slot and its choices in an option list of the form slots; a choice at one
// level asks the server for the values of the level right below it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lumora {
class Context;
}

namespace lumora::forms {

class SpinnerJenjangModel {
 public:
  struct Level {
    std::string no;     // the level's number: its cascading slot and option list
    std::string label;  // the noun of the hint "Pilih " + label
    std::string data;   // the initial choices joined by "_!_", then "_?_" and the relation key
    std::string value;  // the initial choice
  };
  // The levels of a node's "data" array; throws std::invalid_argument when it is not an array of
  // objects whose "no", "label", "data" and "value" are texts.
  static std::vector<Level> levelsOf(const nlohmann::ordered_json& data);

  // Creation: every level's option list and slot are set again from its description.
  SpinnerJenjangModel(Context& ctx, std::vector<Level> levels);

  size_t size() const { return levels_.size(); }
  const Level& level(size_t i) const { return levels_.at(i); }
  const std::vector<std::string>& options(size_t i) const;
  std::string value(size_t i) const;

  enum class Outcome {
    shown,       // the slots changed (and the level below was reloaded when a request was sent)
    failed,      // the server refused: message holds the dialog text
    unanswered,  // no answer, or not the answer the request expects: only the chosen slot changed
    dropped,     // the answer came after a newer choice at this level or above it, and was not applied
  };
  struct Result {
    Outcome outcome;
    std::string message;
  };
  // The user chose text at level i. Sends the relation request when the level has a relation key and
  // a level below it, and waits for its answer (the window keeps running meanwhile, so further
  // choices may be made before it returns).
  Result choose(size_t i, const std::string& text);
  // The address of the relation request for a key and a chosen value.
  std::string relationUrl(const std::string& key, const std::string& value) const;

 private:
  Context& ctx_;
  std::vector<Level> levels_;
  std::vector<uint64_t> choices_;  // per level: how many choices were made at it
};

}  // namespace lumora::forms
