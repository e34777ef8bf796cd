/*
 * Reads item records from JSON or from separated text, searches them by name and translates
 * between picked items and the joined key text a form slot keeps. Text becomes records through
 * itemRecords and fromRecord, and TextItems offers them as an ItemSource. Searches over a source
 * return positions, so a caller builds a whole record only for the items it needs. pickedKeys and
 * pickedByKeys are the two directions of the stored selection.
 */
#include "forms/user_model.h"

#include <algorithm>
#include <cctype>

#include "common/money.h"
#include "forms/option_text.h"

namespace lumora::forms {
namespace {

std::string member(const nlohmann::ordered_json& map, const char* key) {
  auto it = map.find(key);
  // A missing key and a value that is not a text both read as empty, so the number 7 is not turned
  // into "7".
  return it != map.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

UserModel UserModel::fromJson(const nlohmann::ordered_json& map) {
  // A non-object gives a blank item instead of an error, so fromJsonList keeps one item per
  // element.
  if (!map.is_object()) return {};
  return {member(map, "id"), member(map, "judul"), member(map, "isi"), member(map, "item"), member(map, "image")};
}

std::vector<UserModel> UserModel::fromJsonList(const nlohmann::ordered_json& list) {
  std::vector<UserModel> out;
  if (list.is_array())
    for (const auto& m : list) out.push_back(fromJson(m));
  return out;
}

UserModel UserModel::fromRecord(std::string_view record) {
  auto f = splitText(record, kFieldSeparator);
  f.resize(std::max<size_t>(f.size(), 5));  // a short record reads its missing fields as empty
  // The untouched record text becomes the id, which isEqual compares; two records with the same
  // key but different prices are different items.
  return {std::string(record), f[0], priceLine(f[1], f[2]), f[3], f[4]};
}

std::string priceLine(std::string_view detail, std::string_view price) {
  if (price.empty()) return std::string(detail);
  // The text is cut at the first dot, so "12500.75" is formatted from 12500; the fraction is
  // dropped, not rounded.
  std::string whole(price.substr(0, price.find('.')));
  try {
    size_t used = 0;
    double amount = std::stod(whole, &used);
    // stod accepts a numeric beginning, so "12abc" would read as 12; the length check sends it to
    // the plain text below, as does the exception for a text without any number.
    if (used == whole.size()) return std::string(detail) + " / " + rupiah(amount);
  } catch (const std::exception&) {
  }
  return std::string(detail) + " / " + whole;
}

std::vector<UserModel> itemRecords(std::string_view data) {
  std::vector<UserModel> out;
  if (data.empty()) return out;  // a table without rows
  for (const auto& record : splitOptions(data)) out.push_back(UserModel::fromRecord(record));
  return out;
}

std::vector<UserModel> pickedByKeys(std::string_view data, std::string_view value) {
  if (value.empty()) return {};
  // The temporary source lives until the call returns, and the result holds copies of its records.
  return pickedByKeys(*textItems(data), value);
}

namespace {

// The records of a text, read at once: the lists of generated forms are short.
class TextItems : public ItemSource {
 public:
  explicit TextItems(std::vector<UserModel> records) : records_(std::move(records)) {}
  size_t size() const override { return records_.size(); }
  // The view points into records_ and is valid only as long as this source.
  std::string_view key(size_t i) const override { return records_[i].judul; }
  std::string_view name(size_t i) const override { return records_[i].item; }
  UserModel record(size_t i) const override { return records_[i]; }

 private:
  std::vector<UserModel> records_;
};

// Whether text holds wanted (already lower-cased), upper and lower case alike.
bool holds(std::string_view text, std::string_view wanted) {
  if (wanted.empty()) return true;
  if (wanted.size() > text.size()) return false;
  for (size_t at = 0; at + wanted.size() <= text.size(); ++at) {
    size_t k = 0;
    // Compares in place without building a lower-cased copy of each name. The casts to unsigned
    // char are needed because tolower is undefined for negative char values.
    while (k < wanted.size() &&
           std::tolower(static_cast<unsigned char>(text[at + k])) == static_cast<unsigned char>(wanted[k]))
      ++k;
    if (k == wanted.size()) return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<const ItemSource> textItems(std::string_view data) {
  return std::make_shared<TextItems>(itemRecords(data));
}

std::vector<size_t> searchSource(const ItemSource& items, std::string_view search) {
  const std::string wanted = lower(search);
  std::vector<size_t> out;
  out.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (holds(items.name(i), wanted)) out.push_back(i);
  return out;
}

std::vector<UserModel> pickedByKeys(const ItemSource& items, std::string_view value) {
  std::vector<UserModel> out;
  if (value.empty()) return out;
  const auto keys = splitOptions(value);
  // Items form the outer loop, so the order of the keys does not matter: with items a, b and the
  // value "b_!_a_!_a" the result is a, a, b.
  for (size_t i = 0; i < items.size(); ++i)
    for (const auto& key : keys)
      if (key == items.key(i)) out.push_back(items.record(i));
  return out;
}

std::vector<UserModel> searchItems(std::string_view data, std::string_view search) {
  const std::string wanted = lower(search);
  std::vector<UserModel> out;
  for (auto& record : itemRecords(data))
    if (lower(record.item).find(wanted) != std::string::npos) out.push_back(std::move(record));
  return out;
}

std::string pickedKeys(const std::vector<UserModel>& picked) {
  std::vector<std::string> keys;
  // Keys are written in the order of picking and repeats are kept; reading them back with
  // pickedByKeys gives item order instead.
  for (const auto& p : picked) keys.push_back(p.judul);
  return joinText(keys, kChoiceSeparator);
}

void togglePicked(std::vector<UserModel>& picked, const UserModel& record, bool ticked) {
  if (ticked) {
    picked.push_back(record);
    return;
  }
  std::erase_if(picked, [&](const UserModel& p) { return p.isEqual(record); });
}

}  // namespace lumora::forms
