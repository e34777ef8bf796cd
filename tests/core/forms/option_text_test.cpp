/*
 * Covers the text formats in which options and picked items are packed into single strings.
 * Choices are joined with _!_, an enum's stored value ends at =>, and item records split their
 * fields with -!-. The checkbox slot and the picked keys use the same _!_ form, so what one
 * function writes another can split again.
 */
#include "forms/option_text.h"

#include <gtest/gtest.h>

#include "forms/user_model.h"

namespace lumora::forms {
namespace {

using Parts = std::vector<std::string>;

TEST(OptionText, EveryPartIsAChoiceAndEnumValuesEndAtTheArrow) {
  EXPECT_EQ(splitOptions("* Pilih Jenis Pembayaran_!_TUNAI_!_NON TUNAI"),
            (Parts{"* Pilih Jenis Pembayaran", "TUNAI", "NON TUNAI"}));
  // Empty text is one empty choice, not an empty list; itemRecords below differs and returns
  // nothing for it.
  EXPECT_EQ(splitOptions(""), Parts{""});
  EXPECT_EQ(splitOptions("A_!__!_B"), (Parts{"A", "", "B"}));
  EXPECT_EQ(enumStoredValue("1=>Aktif"), "1");
  EXPECT_EQ(enumStoredValue("a=>b=>c"), "a");
  EXPECT_EQ(enumStoredValue("TUNAI"), "TUNAI");

  // _?_ separates the choices from the key that follows them. hasKey tells an empty key from a
  // missing one.
  auto level = splitLevelData("Jawa Barat_!_Jawa Tengah_?_provinsi_kabupaten");
  EXPECT_EQ(level.choices, (Parts{"Jawa Barat", "Jawa Tengah"}));
  EXPECT_TRUE(level.hasKey);
  EXPECT_EQ(level.key, "provinsi_kabupaten");
  auto last = splitLevelData("_?_");
  EXPECT_EQ(last.choices, Parts{""});
  EXPECT_EQ(last.key, "");
  EXPECT_FALSE(splitLevelData("A_!_B").hasKey);
}

TEST(OptionText, CheckBoxSlotKeepsTheOrderOfTicksAndDropsEveryCopyOnUntick) {
  std::string slot;
  slot = clickCheckBoxText(slot, "B", true);
  slot = clickCheckBoxText(slot, "A", true);
  EXPECT_EQ(slot, "B_!_A");
  EXPECT_TRUE(detectData(slot, "A"));
  EXPECT_FALSE(detectData(slot, "a"));
  slot = clickCheckBoxText(slot, "B", false);
  EXPECT_EQ(slot, "A");
  EXPECT_EQ(clickCheckBoxText(slot, "A", false), "");
  EXPECT_EQ(clickCheckBoxText("A_!_B_!_C", "B", false), "A_!_C");
  EXPECT_EQ(clickCheckBoxText("A_!_B_!_A", "A", false), "B");
  EXPECT_FALSE(detectData("", ""));  // an empty slot ticks nothing, not even an empty option
}

// A record is key, detail, price, name and image. The price 12500.75 loses its fraction and is not
// rounded up, giving Rp12.500; without a price the slash is dropped too.
TEST(UserModel, RecordsPriceLinesSearchAndPicks) {
  const std::string data =
      "7-!-Stok 4-!-12500.75-!-Kopi Susu-!-gambar/kopi.png_!_"
      "9-!-Pcs-!--!-Teh Manis-!-_!_"
      "9-!--!--!-Teh Tawar-!-_!_"
      "11-!-Box-!-3000-!-KOTAK Nasi-!-";
  auto items = itemRecords(data);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].judul, "7");
  EXPECT_EQ(items[0].isi, "Stok 4 / Rp12.500");
  EXPECT_EQ(items[0].item, "Kopi Susu");
  EXPECT_EQ(items[0].image, "gambar/kopi.png");
  EXPECT_EQ(items[1].isi, "Pcs");
  EXPECT_EQ(items[2].isi, "");
  EXPECT_FALSE(items[1].isEqual(items[2]));  // one key, two items

  EXPECT_TRUE(itemRecords("").empty());
  EXPECT_TRUE(pickedByKeys("", "").empty());

  auto found = searchItems(data, "ko");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].item, "Kopi Susu");
  EXPECT_EQ(found[1].item, "KOTAK Nasi");
  EXPECT_TRUE(searchItems(data, "Stok").empty());  // the detail and the key are not searched
  EXPECT_TRUE(searchItems(data, "11").empty());

  auto picked = pickedByKeys(data, "11_!_9_!_404");
  ASSERT_EQ(picked.size(), 3u);  // record order; both records of key 9; unknown keys dropped
  EXPECT_EQ(picked[0].item, "Teh Manis");
  EXPECT_EQ(picked[2].item, "KOTAK Nasi");
  EXPECT_EQ(pickedKeys(picked), "9_!_9_!_11");
  // Unticking removes only the equal item, so the other record with key 9 stays, and a newly
  // ticked item goes to the end.
  togglePicked(picked, items[0], true);
  togglePicked(picked, items[1], false);
  EXPECT_EQ(pickedKeys(picked), "9_!_11_!_7");

  auto m = UserModel::fromJsonList(nlohmann::ordered_json::parse(R"([{"id": "x", "item": "Kopi", "judul": 3}])"));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].toString(), "Kopi");
  // A judul that is a number and not text is read as empty.
  EXPECT_EQ(m[0].judul, "");
}

}  // namespace
}  // namespace lumora::forms
