/*
 * Pins the small helpers that turn stored values into shown ones and back: dates, codes, money,
 * business kinds, colours, sizes and Base64. Most are run as plain input and output, many from a
 * table of cases, with the input printed when a case fails. The helpers that depend on the shop's
 * state take a TestContext, whose clock, position source and network monitor the tests replace to
 * steer the answer.
 */
#include <gtest/gtest.h>

#include "common/base64.h"
#include "common/business.h"
#include "common/codes.h"
#include "common/dates.h"
#include "common/hex_color.h"
#include "common/list_text.h"
#include "common/money.h"
#include "common/position.h"
#include "common/location.h"
#include "common/shared_sizes.h"
#include "support/test_context.h"

namespace lumora {
namespace {

TEST(Dates, FixedClockPatternsArePadded) {
  // Month, day, hour, minute and second are all single digits, so a missing zero would show in
  // each of them.
  FixedClock c({2024, 3, 7, 9, 5, 3});
  EXPECT_EQ(getDate(c), "2024-03-07");
  EXPECT_EQ(getDateTime(c), "2024-03-07 09:05:03");
  EXPECT_EQ(getDateTime1(c), "2024-03-07 09:05");
  EXPECT_EQ(getYear(c), 2024);
  EXPECT_EQ(getMonth(c), "03");
}

TEST(Dates, MonthsAndTwoDigitMonths) {
  EXPECT_EQ(setBulanString(9), "09");
  EXPECT_EQ(setBulanString(10), "10");
  EXPECT_EQ(setMonth(12), "Desember");
  EXPECT_EQ(setMonth("12"), "Desember");
  EXPECT_EQ(setMonth("1"), "Januari");
  // A month out of range gives an empty text, not an error.
  EXPECT_EQ(setMonth(13), "");
  // The text form takes months without a leading zero, so the "09" made by setBulanString is not
  // valid input for setMonth.
  EXPECT_EQ(setMonth("01"), "");
  EXPECT_EQ(setMonth("03"), "");
  EXPECT_EQ(setMonthToNumber("Maret"), "3");
  // Month names must match in case: "januari" is not found.
  EXPECT_EQ(setMonthToNumber("januari"), "");
}

TEST(Dates, StoredDatesToShownDates) {
  struct Case {
    const char* in;
    const char* out1;
    // Filled only when a date written with dashes is followed by a space and a time. The form with
    // a T still gives its date in out1 but nothing here, and seconds are dropped.
    const char* out3;
  } cases[] = {
      {"2024-03-07", "07/03/2024", ""},
      {"2024-03-07 21:15:00", "07/03/2024", "07/03/2024 21:15"},
      {"2024-3-7 9:05:00", "07/03/2024", "07/03/2024 09:05"},
      {"1999-12-31 0:00", "31/12/1999", "31/12/1999 00:00"},
      {"2024-03-07T21:15:00.000Z", "07/03/2024", ""},
      {"07/03/2024 09:00:00", "07/03/2024", ""},
      {"2024/03/07", "07/03/2024", ""},
      {"07/03/2024", "", ""},
      {"", "", ""},
      {"nonsense", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UbahDateTime1(c.in), c.out1) << c.in;
    EXPECT_EQ(UbahDateTime3(c.in), c.out3) << c.in;
  }
}

TEST(Codes, StemIsShopIdAndDateTimeDigits) {
  testing::TestContext t;
  t->akun.id_toko = "12";
  // Shop id, then two digits each for year, month, day, hour, minute and second: 12 + 240307 +
  // 090503. Two calls within one second give the same stem, so a caller that needs unique values
  // must add to it.
  EXPECT_EQ(getnamafilefoto(*t), "12240307090503");
  t.clock->set({2024, 12, 31, 23, 59, 59});
  t->akun.id_toko = "7";
  // The id is not padded, so the stem's length varies with it: 13 characters here, 14 above.
  EXPECT_EQ(getnamafilefoto(*t), "7241231235959");
}

TEST(Money, CurrencyAndQuantityFormats) {
  struct Case {
    double v;
    const char* full;
    const char* shown;
  } cases[] = {
      {12345, "Rp12.345,00", "Rp12.345"}, {0, "Rp0,00", "Rp0"},         {1000000, "Rp1.000.000,00", "Rp1.000.000"},
      {-12345, "-Rp12.345,00", "-Rp12.345"}, {1234.999, "Rp1.235,00", "Rp1.235"}, {1234.5, "Rp1.234,50", "Rp1.234"},
  };
  // The short form does not round a half up: 1234.5 shows as Rp1.234, while 1234.999 shows as
  // Rp1.235. Discounts worked out by potonganPersen do round 1234.5 up, to 1235.
  for (const auto& c : cases) {
    EXPECT_EQ(formatCurrency(c.v), c.full) << c.v;
    EXPECT_EQ(rupiah(c.v), c.shown) << c.v;
  }
  EXPECT_EQ(currencyFormatter(1234), "1,234");
  EXPECT_EQ(currencyFormatter(2.5), "2.5");
  // Quantities group with commas and keep at most three decimals, unlike the money texts with
  // their dots.
  EXPECT_EQ(currencyFormatter(1234567.1234), "1,234,567.123");
  EXPECT_EQ(currencyFormatter(0), "0");
}

// A list's right-hand text: a money column in the money format, anything else as stored.
TEST(Money, ListRightTextFormatsMoneyColumnsOnly) {
  struct Case {
    // The column's name decides, and it must match whole: total_masuk stays a plain number
    // although it begins with total, and a phone number made of digits is left alone.
    const char* column;
    // A value in a money column is formatted only if all of it is a number; "12abc" must not be
    // read as 12.
    const char* value;
    const char* shown;
  };
  for (const Case& c : {Case{"total", "397000", "Rp397.000"}, Case{"harga", "3500", "Rp3.500"},
                        Case{"harga_jual", "-1250", "-Rp1.250"}, Case{"total_gaji", "2500000.0", "Rp2.500.000"},
                        Case{"total", "", ""}, Case{"total", "lunas", "lunas"}, Case{"total", "12abc", "12abc"},
                        Case{"tlp", "08123456", "08123456"}, Case{"kapasitas", "4", "4"},
                        Case{"", "397000", "397000"}, Case{"total_masuk", "12", "12"}})
    EXPECT_EQ(listRightText(c.column, c.value), c.shown) << c.column << " " << c.value;
}

TEST(Business, KindCodesWordsAndGroups) {
  struct Case {
    const char* code;
    const char* word;
    int group;
  } cases[] = {{"10001", "minimarket", 0}, {"10002", "retail", 1}, {"10003", "resto", 3},
               {"10004", "elektronik", 2}, {"10005", "otomotif", 2}, {"10006", "jasa", 2},
               {"10007", "klinik", 4},     {"10008", "rental", 5},   {"99999", "", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(setTabelKode(c.code), c.word) << c.code;
    // An unknown word falls into group 0, the same as minimarket, so the group alone cannot tell
    // the two apart.
    EXPECT_EQ(setStatusCode(c.word), c.group) << c.word;
  }
  EXPECT_EQ(setStatusCode("anything"), 0);
}

TEST(HexColorTest, ParsesWithAndWithoutPrefixes) {
  // Six digits get a full alpha of ff in front; eight digits bring their own alpha first, as 80 in
  // 80ff0000.
  EXPECT_EQ(HexColor::fromHex("#5979ad"), 0xff5979adu);
  EXPECT_EQ(HexColor::fromHex("5979ad"), 0xff5979adu);
  EXPECT_EQ(HexColor::fromHex("80ff0000"), 0x80ff0000u);
  EXPECT_EQ(HexColor::fromHex("#80ff0000"), 0x80ff0000u);
  EXPECT_EQ(colorFromAppearanceText("0XFF123456"), 0xff123456u);
  EXPECT_THROW(HexColor::fromHex("zz"), std::invalid_argument);
  EXPECT_THROW(HexColor::fromHex(""), std::invalid_argument);
}

TEST(SharedSizes, OffsetAndCashierReductions) {
  SettingSize s;
  setSize(s, 2.5, 1200, 800);
  EXPECT_NEAR(s.font_sedang, 15.4167, 1e-4);
  EXPECT_NEAR(s.ikon, 21.3043, 1e-4);
  EXPECT_NEAR(s.rasio_tombol, 3.0, 1e-9);
  // Works on the sizes already set above and lowers them: the icon goes from 21.3043 to 17.0435
  // and the button ratio from 3.0 to 1.5.
  setSizePOS(s, 2.5, 1200, 800);
  EXPECT_NEAR(s.font_sedang, 12.8333, 1e-4);
  EXPECT_NEAR(s.ikon, 17.0435, 1e-4);
  EXPECT_NEAR(s.logo_nota, 31.0 / 3, 1e-9);
  EXPECT_NEAR(s.margin_nota, 155.0 / 6, 1e-9);
  EXPECT_NEAR(s.rasio_tombol, 1.5, 1e-9);
  SettingSize z;
  setSize(z, 0, 1200, 800);
  // s holds the cashier's icon size by now, and 17.0435 + 4.2609 gives back the 21.3043 that
  // setSize reached with an offset of 2.5.
  EXPECT_DOUBLE_EQ(z.ikon, s.ikon + 98.0 / 23);  // the offset never reaches the icons
}

TEST(Base64, RoundTripAndRejects) {
  // Lengths 0 to 3 cover the empty text and each amount of padding; the last text has characters
  // of several bytes.
  for (std::string s : {"", "a", "ab", "abc", "Rp12.345 — ✓"}) EXPECT_EQ(base64decode(base64encode(s)), s);
  EXPECT_EQ(base64encode("hello"), "aGVsbG8=");
  // Three characters are not a full group of four. The next text has the right length but holds a
  // character outside the alphabet.
  EXPECT_THROW(base64decode("abc"), std::invalid_argument);
  EXPECT_THROW(base64decode("ab!="), std::invalid_argument);
}

TEST(Position, NoSourceStoresNothingAndIsNotMocked) {
  testing::TestContext t;
  getalamat(*t);
  EXPECT_FALSE(t->setting.latlng.has_value());
  EXPECT_FALSE(getMocked(*t));
  struct Fixed : PositionSource {
    std::optional<PositionFix> read() override { return PositionFix{-6.2, 106, false}; }
  };
  t->setPosition(std::make_shared<Fixed>());
  getalamat(*t);
  // A whole number keeps one decimal in the stored text, so 106 becomes "106.0".
  EXPECT_EQ(t->setting.latlng.value_or(""), "-6.2,106.0");
}

TEST(Network, AWiredTillIsOnlineAndWithoutTheDesktopsWordTheLastRequestDecides) {
  for (auto [kind, online] : std::vector<std::pair<ConnectionKind, bool>>{{ConnectionKind::ethernet, true},
                                                                         {ConnectionKind::wifi, true},
                                                                         {ConnectionKind::mobile, true},
                                                                         {ConnectionKind::other, true},
                                                                         {ConnectionKind::none, false}})
    EXPECT_EQ(checkinternet(kind), online) << static_cast<int>(kind);

  testing::TestContext t;
  EXPECT_FALSE(checkinternet(*t));  // nothing known yet
  // With no monitor set, the outcome of the last request is all there is to go by.
  t->connection.last_answered = true;
  EXPECT_TRUE(checkinternet(*t));
  struct Wired : NetworkMonitor {
    std::optional<ConnectionKind> kind = ConnectionKind::none;
    std::optional<ConnectionKind> connection() override { return kind; }
  };
  // The test keeps its own pointer so that it can change the kind after handing the monitor over;
  // the change is seen because the monitor is asked again on each check.
  auto wired = std::make_shared<Wired>();
  t->setNetwork(wired);
  // last_answered is still true here, so a false answer can only come from the monitor.
  EXPECT_FALSE(checkinternet(*t));  // the desktop's word comes first
  wired->kind = ConnectionKind::ethernet;
  EXPECT_TRUE(checkinternet(*t));
}

}  // namespace
}  // namespace lumora
