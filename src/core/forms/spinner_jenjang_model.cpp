/*
 * Runs a chain of drop-downs whose state lives in the application-wide form slots, not in the
 * model. The constructor fills the slots from the level descriptions, and options and value read
 * them back. choose writes the chosen text, requests the values of the next level and applies them
 * only if no newer choice at this level or above has overtaken the request. The counters in
 * choices_ make that decision.
 */
#include "forms/spinner_jenjang_model.h"

#include <algorithm>
#include <stdexcept>

#include "common/context.h"
#include "common/json_parse.h"
#include "forms/option_text.h"
#include "net/send_api.h"

namespace lumora::forms {
namespace {

using Json = nlohmann::ordered_json;

// Reports the missing or non-text member by name, so a broken description fails while the levels
// are read, before any slot is written.
std::string textMember(const Json& level, const char* key) {
  auto it = level.find(key);
  if (it == level.end() || !it->is_string())
    throw std::invalid_argument(std::string("a cascading level lacks the text \"") + key + "\"");
  return it->get<std::string>();
}

// The next level's values of a 200 answer, or nothing when the body is not {"data": [{"nama"}, ...]}.
std::optional<std::vector<std::string>> answerValues(const std::string& body) {
  auto parsed = tryParseJson(body);
  if (!parsed || !parsed->is_object() || !parsed->contains("data") || !(*parsed)["data"].is_array()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& e : (*parsed)["data"]) {
    // One element without "nama" rejects the whole answer, so a partly filled list never reaches
    // the level below.
    if (!e.is_object() || !e.contains("nama")) return std::nullopt;
    const Json& nama = e["nama"];
    // Values need not be texts: the number 12 becomes "12" and null becomes an empty choice.
    out.push_back(nama.is_string() ? nama.get<std::string>() : nama.is_null() ? "" : nama.dump());
  }
  return out;
}

// Yields an empty text when the body is not JSON or has no textual "status"; the caller's message
// then ends after its arrow.
std::string statusText(const std::string& body) {
  auto parsed = tryParseJson(body);
  if (parsed && parsed->is_object() && parsed->contains("status") && (*parsed)["status"].is_string())
    return (*parsed)["status"].get<std::string>();
  return "";
}

}  // namespace

std::vector<SpinnerJenjangModel::Level> SpinnerJenjangModel::levelsOf(const Json& data) {
  if (!data.is_array()) throw std::invalid_argument("the cascading levels are not a list");
  std::vector<Level> out;
  for (const auto& l : data) {
    if (!l.is_object()) throw std::invalid_argument("a cascading level is not an object");
    out.push_back({textMember(l, "no"), textMember(l, "label"), textMember(l, "data"), textMember(l, "value")});
  }
  return out;
}

// choices_ takes its size from levels_, which works because levels_ is declared, and so
// initialised, before it.
SpinnerJenjangModel::SpinnerJenjangModel(Context& ctx, std::vector<Level> levels)
    : ctx_(ctx), levels_(std::move(levels)), choices_(levels_.size(), 0) {
  for (const auto& l : levels_) {
    // setResetdata leaves these lists and slots alone, so they are overwritten here; otherwise
    // values of an earlier form with the same level numbers would show.
    auto& list = ctx_.formSlots.setSpinnerlist(l.no);
    list = splitLevelData(l.data).choices;
    ctx_.formSlots.setSpinnertxtJng(l.no, l.value);
  }
}

const std::vector<std::string>& SpinnerJenjangModel::options(size_t i) const {
  return ctx_.formSlots.setSpinnerlist(levels_.at(i).no);
}

std::string SpinnerJenjangModel::value(size_t i) const { return ctx_.formSlots.getSpinnertxtJng(levels_.at(i).no); }

std::string SpinnerJenjangModel::relationUrl(const std::string& key, const std::string& value) const {
  return ctx_.options().apiBase + "relasi-berjenjang/" + net::pathSegment(key) + "/" + net::base64Segment(value);
}

SpinnerJenjangModel::Result SpinnerJenjangModel::choose(size_t i, const std::string& text) {
  const Level& chosen = levels_.at(i);
  ctx_.formSlots.setSpinnertxtJng(chosen.no, text);
  ++choices_[i];
  LevelData data = splitLevelData(chosen.data);
  // Without a relation key, or at the last level, there is nothing to reload and storing the
  // choice is enough.
  if (!data.hasKey || data.key.empty() || i + 1 >= levels_.size()) return {Outcome::shown, ""};

  // What the answer belongs to: the choices at this level and above as they are now.
  const std::vector<uint64_t> asked(choices_.begin(), choices_.begin() + static_cast<long>(i) + 1);
  auto answer = net::sendApiGetBearer(ctx_, relationUrl(data.key, text), net::Caller::none);
  // Example with three levels: a first choice at level 0 makes the counters 1,0,0 and asked holds
  // 1. A second choice there during the wait makes them 2,0,0, so the first answer is dropped. A
  // choice at level 1 alone does not change the compared part.
  if (!std::equal(asked.begin(), asked.end(), choices_.begin())) return {Outcome::dropped, ""};
  if (!answer) return {Outcome::unanswered, ""};
  if (answer->status != 200) return {Outcome::failed, "Terjadi Kesalahan -> " + statusText(answer->body)};
  auto values = answerValues(answer->body);
  if (!values) return {Outcome::unanswered, ""};
  // The slots below are touched only after the whole answer was read, so the earlier returns leave
  // the old choice and list of that level in place.
  const Level& below = levels_[i + 1];
  ctx_.formSlots.setSpinnertxtJng(below.no, "");
  ctx_.formSlots.setSpinnerlist(below.no) = std::move(*values);
  return {Outcome::shown, ""};
}

}  // namespace lumora::forms
