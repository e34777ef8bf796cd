/*
 * Turns slot keys into numbers and keeps the form's values in maps under those numbers. Text slots
 * are shared objects that fields hold and listen to, so a write here reaches the bound fields
 * through notifyListeners. Keys that name no number fall back to slot 0, or to a spare number for
 * texts and option lists.
 */
#include "forms/set_text_edit_controller.h"

namespace lumora::forms {

SlotKey::SlotKey(std::string_view text) {
  // Only the number as the forms write it: digits, no sign, blank or leading zero.
  if (text.empty() || text.size() > 18 || text.front() == '0') return;
  // At most eighteen digits stay below INT64_MAX, so the sum cannot overflow. number_ is set after
  // the last digit, so "12a" leaves it 0.
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return;
    n = n * 10 + (c - '0');
  }
  number_ = n;
}

SlotKey::SlotKey(const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    number_ = SlotKey(std::string_view(value.get_ref<const std::string&>())).number();
  } else if (value.is_number_unsigned()) {
    // Unsigned is tested before integer because is_number_integer also holds for unsigned values;
    // one above INT64_MAX names no slot.
    uint64_t n = value.get<uint64_t>();
    number_ = n <= static_cast<uint64_t>(INT64_MAX) ? static_cast<int64_t>(n) : 0;
  } else if (value.is_number_integer()) {
    int64_t n = value.get<int64_t>();
    number_ = n > 0 ? n : 0;
  }
}

void TextSlot::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  notifyListeners();
}

std::string SetTextEditController::EditTextku(const SlotKey& key) const {
  auto it = text_.find(textNumber(key));
  return it == text_.end() ? std::string() : it->second->text();
}

std::shared_ptr<TextSlot> SetTextEditController::setEdit(const SlotKey& key) {
  auto& slot = text_[textNumber(key)];
  if (!slot) slot = std::make_shared<TextSlot>();
  return slot;
}

std::shared_ptr<TextSlot> SetTextEditController::textSlotWithInitial(const SlotKey& key, const std::string& initial) {
  auto slot = setEdit(key);
  if (slot->text().empty()) slot->setText(initial);
  return slot;
}

bool SetTextEditController::getHiddenEdit(const SlotKey& key) const {
  auto it = hidden_.find(key.number());
  return it != hidden_.end() && it->second;
}

std::vector<std::string>& SetTextEditController::setSpinnerlist(const SlotKey& key) {
  // std::map does not move its entries, so the returned reference stays valid while other levels
  // add their lists.
  return lists_[key.number() > 0 ? key.number() : kListSpare];
}

void SetTextEditController::setResetdata() {
  spinner_.clear();
  spinnerId_.clear();
  checkBox_.clear();
  date_.clear();
  // Fields hold these slots by shared_ptr, so the texts are emptied in place; erasing the entries
  // would leave the fields bound to slots the controller no longer knows.
  for (auto& [n, slot] : text_) slot->setText("");
  imageadd.clear();
  gambar_multi.clear();
  gambar_upload.clear();
  hidden_.clear();
}

std::string SetTextEditController::read(const std::map<int64_t, std::string>& m, const SlotKey& key) {
  auto it = m.find(key.number());
  return it == m.end() ? std::string() : it->second;
}

}  // namespace lumora::forms
