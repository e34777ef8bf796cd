#pragma once
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/notifier.h"

namespace lumora::forms {

// A slot key: the slot number written as text ("7") or a whole number (7). Anything else ("07", "0",
// "", " 7", -1, null) names no number and reaches the kind's spare slot.
class SlotKey {
 public:
  SlotKey(const char* text) : SlotKey(std::string_view(text ? text : "")) {}
  SlotKey(const std::string& text) : SlotKey(std::string_view(text)) {}
  SlotKey(std::string_view text);
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  SlotKey(T n) : number_(n > 0 && static_cast<uint64_t>(n) <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(n) : 0) {}
  SlotKey(const nlohmann::ordered_json& value);

  // The slot number, 0 when the key names none.
  int64_t number() const { return number_; }

 private:
  int64_t number_ = 0;
};

// The editing state of one text slot. Fields bound to it listen and show every change.
class TextSlot : public Notifier {
 public:
  const std::string& text() const { return text_; }
  // Listeners hear only real changes, so a field writing back what it shows does not loop.
  void setText(std::string text);

 private:
  std::string text_;
};

// One view of the form's picture preview: a centred line of text, a picture file, or a picture's
// Base64 (a thumbnail of the several-picture field).
struct PictureEntry {
  enum class Kind { label, file, picture };
  Kind kind;
  std::string value;
  bool operator==(const PictureEntry&) const = default;
};

// The application-wide form slots every input control writes into and every save reads from.
// Kinds keep their values by number: the numbers of the usual ranges behave as they always did,
// and a form with more fields than a range gives each extra field its own slot instead of
// letting them overwrite one another in the spare.
class SetTextEditController {
 public:
  static constexpr int64_t kTextSpare = 40;  // text keys that name no number edit slot 40
  static constexpr int64_t kListSpare = 6;   // option-list keys that name no number get listsp6

  // Text slots.
  std::string EditTextku(const SlotKey& key) const;
  std::shared_ptr<TextSlot> setEdit(const SlotKey& key);
  // The text slot of key, given initial when it is empty (what EditTextOtomatis does to its slot).
  std::shared_ptr<TextSlot> textSlotWithInitial(const SlotKey& key, const std::string& initial);

  // Drop-down slots.
  std::string getSpinnertxt(const SlotKey& key) const { return read(spinner_, key); }
  void setSpinnertxt(const SlotKey& key, std::string text) { spinner_[key.number()] = std::move(text); }
  // The id the chosen choice of a drop-down slot carries (empty for choices without one), so two
  // choices with the same text keep their own ids. Written with the text; emptied by setResetdata.
  std::string getSpinnerId(const SlotKey& key) const { return read(spinnerId_, key); }
  void setSpinnerId(const SlotKey& key, std::string id) { spinnerId_[key.number()] = std::move(id); }
  // Check-box slots.
  std::string getCheckBox(const SlotKey& key) const { return read(checkBox_, key); }
  void setCheckBox(const SlotKey& key, std::string text) { checkBox_[key.number()] = std::move(text); }
  // Date slots.
  std::string getDateku(const SlotKey& key) const { return read(date_, key); }
  void setDate(const SlotKey& key, std::string text) { date_[key.number()] = std::move(text); }
  // True once the date slot was written (emptied included) since the last reset.
  bool hasDate(const SlotKey& key) const { return date_.count(key.number()) > 0; }
  // Read-only flags: flag N locks the number and plain field bound to text slot N.
  bool getHiddenEdit(const SlotKey& key) const;
  void setHiddenEdit(const SlotKey& key, bool value) { hidden_[key.number()] = value; }
  // Cascading drop-down slots (kept by setResetdata).
  std::string getSpinnertxtJng(const SlotKey& key) const { return read(jenjang_, key); }
  void setSpinnertxtJng(const SlotKey& key, std::string text) { jenjang_[key.number()] = std::move(text); }
  // Option list of a cascading level, handed out to be cleared and filled in place (kept by setResetdata).
  std::vector<std::string>& setSpinnerlist(const SlotKey& key);

  // Empties the form state; keeps the cascading slots, the option lists and gambar_sebelumnya.
  void setResetdata();

  // Picture state of the current form.
  std::vector<PictureEntry> imageadd;     // the views of the form's picture preview, in order
  std::vector<std::string> gambar_multi;  // Base64 of each picture of the multi-picture field
  std::string gambar_upload;              // Base64 of the single picture, sent as "file_upload_gambar"
  std::string gambar_sebelumnya;          // stored path of the edited row's picture
  // The last picture file the camera screen accepted: its thumbnail on every later camera screen.
  // Application-wide; no reset clears it.
  std::string path_gambar;

 private:
  static std::string read(const std::map<int64_t, std::string>& m, const SlotKey& key);
  static int64_t textNumber(const SlotKey& key) { return key.number() > 0 ? key.number() : kTextSpare; }

  std::map<int64_t, std::shared_ptr<TextSlot>> text_;
  std::map<int64_t, std::string> spinner_, spinnerId_, checkBox_, date_, jenjang_;  // 0 is the spare
  std::map<int64_t, bool> hidden_;
  std::map<int64_t, std::vector<std::string>> lists_;
};

}  // namespace lumora::forms
