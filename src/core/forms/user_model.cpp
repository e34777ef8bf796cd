#include "forms/user_model.h"

#include <algorithm>
#include <cctype>

#include "common/money.h"
#include "forms/option_text.h"

namespace lumora::forms {
namespace {

std::string member(const nlohmann::ordered_json& map, const char* key) {
  auto it = map.find(key);
  return it != map.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

UserModel UserModel::fromJson(const nlohmann::ordered_json& map) {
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
  return {std::string(record), f[0], priceLine(f[1], f[2]), f[3], f[4]};
}

std::string priceLine(std::string_view detail, std::string_view price) {
  if (price.empty()) return std::string(detail);
  std::string whole(price.substr(0, price.find('.')));
  try {
    size_t used = 0;
    double amount = std::stod(whole, &used);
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
  return pickedByKeys(itemRecords(data), value);
}

std::vector<UserModel> pickedByKeys(const std::vector<UserModel>& records, std::string_view value) {
  std::vector<UserModel> out;
  if (value.empty()) return out;
  const auto keys = splitOptions(value);
  for (const auto& record : records)
    for (const auto& key : keys)
      if (key == record.judul) out.push_back(record);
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
