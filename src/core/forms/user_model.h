#pragma once
// The items of the multi-select item drop-down (SpinnerCostume). An item travels as one record of
// five fields joined by "-!-": key, detail, price, name, picture path; the list joins records by "_!_".
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::forms {

struct UserModel {
  std::string id;     // the whole record text: two records are the same item when their ids are equal
  std::string judul;  // field 1, the key
  std::string isi;    // the price line
  std::string item;   // field 4, the name
  std::string image;  // field 5, the picture path below the image host

  static UserModel fromJson(const nlohmann::ordered_json& map);
  static std::vector<UserModel> fromJsonList(const nlohmann::ordered_json& list);
  // One record of an item list.
  static UserModel fromRecord(std::string_view record);

  const std::string& userAsStringByName() const { return item; }
  bool isEqual(const UserModel& other) const { return id == other.id; }
  const std::string& toString() const { return item; }
};

// The items of a multi-select drop-down, however they were read; each item is made whole only when it
// is asked for, so a list of tens of thousands of items costs little until it is shown.
class ItemSource {
 public:
  virtual ~ItemSource() = default;
  virtual size_t size() const = 0;
  // Field 1, the key slot "16" keeps, and field 4, the name the search reads.
  virtual std::string_view key(size_t i) const = 0;
  virtual std::string_view name(size_t i) const = 0;
  virtual UserModel record(size_t i) const = 0;
};
// The items of an item list text ("key-!-detail-!-price-!-name-!-picture" joined by "_!_").
std::shared_ptr<const ItemSource> textItems(std::string_view data);
// The positions of the items whose name holds search, upper and lower case alike, in order.
std::vector<size_t> searchSource(const ItemSource& items, std::string_view search);
// The items picked by value (keys joined by "_!_"), in item order, once per time their key is given.
std::vector<UserModel> pickedByKeys(const ItemSource& items, std::string_view value);

// Detail, " / " and the price's whole part in rupiah ("Stok 4 / Rp12.500"); the detail alone when
// the price is empty.
std::string priceLine(std::string_view detail, std::string_view price);

// The records of an item list, in order; the empty list text holds none.
std::vector<UserModel> itemRecords(std::string_view data);
// The records picked by value (keys joined by "_!_"): every record whose key is given, in record
// order, once per time its key is given; keys that match no record are dropped.
std::vector<UserModel> pickedByKeys(std::string_view data, std::string_view value);
// The records whose name holds search, upper and lower case alike (getData).
std::vector<UserModel> searchItems(std::string_view data, std::string_view search);
// The keys of picked records joined by "_!_": what slot "16" keeps.
std::string pickedKeys(const std::vector<UserModel>& picked);
// Ticking adds the record at the end; unticking removes every record with its id.
void togglePicked(std::vector<UserModel>& picked, const UserModel& record, bool ticked);

}  // namespace lumora::forms
