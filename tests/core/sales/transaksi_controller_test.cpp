/*
 * Checks the rules for pulling a range of transactions from the server: how days are counted, when
 * the dialog refuses, how the product id list grows, and how one range becomes both text for the
 * server and a bound condition for the local store. Apart from the range test, which needs a shop
 * store to resolve columns, these are plain calls on strings.
 */
#include "sales/transaksi_controller.h"

#include <gtest/gtest.h>

#include "support/sale_rows.h"

namespace lumora::sales {
namespace {

// Only whole 24-hour periods count, whatever the calendar says: 28 February 00:00:01 to 1 March
// 00:00:00 is one second short of two days, so 1. Minus 25 hours gives -1, where rounding down
// would give -2. A date that does not exist, or an empty one, gives no value.
TEST(TransaksiController, DaysBetweenCutsTowardZero) {
  struct Case {
    const char* later;
    const char* earlier;
    std::optional<int64_t> days;
  } cases[] = {
      {"2024-01-08 23:00:00.299871", "2024-01-01 00:00:00.299871", 7},
      {"2024-01-09 23:00:00.299871", "2024-01-01 00:00:00.299871", 8},
      {"2024-01-01 23:00:00.299871", "2024-01-01 00:00:00.299871", 0},
      {"2024-03-01 00:00:00", "2024-02-28 00:00:01", 1},  // over the leap day
      {"2023-12-30 23:00:00.299871", "2024-01-01 00:00:00.299871", -1},
      {"2024-01-01 00:00:00.5", "2023-12-31 00:00:00", 1},
      {"2024-02-30 00:00:00", "2024-01-01 00:00:00", std::nullopt},
      {"", "2024-01-01 00:00:00", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.later) + " - " + c.earlier);
    EXPECT_EQ(daysBetween_wrong1(c.later, c.earlier), c.days);
  }
}

TEST(TransaksiController, TheDialogRefusesWithoutAChoiceAndOverSevenDays) {
  struct Case {
    const char* choice;
    const char* dari;
    const char* sampai;
    std::optional<std::string> refused;
  } cases[] = {
      {"", "2024-01-01", "2024-01-02", kPilihMenimpaAtauHapus},
      {"Menimpa Data", "2024-01-01", "2024-01-08", std::nullopt},  // eight calendar days pass
      {"Hapus Data", "2024-01-01", "2024-01-09", kMaksimal7Hari},
      {"Hapus Data", "2024-01-05", "2024-01-05", std::nullopt},
      {"Hapus Data", "2024-01-05", "2024-01-01", std::nullopt},  // an end before the start passes
      {"Hapus Data", "", "2024-01-01", "Dari Tanggal Belum Di Pilih"},
      {"Hapus Data", "2024-01-01", "07/01/2024", "Sampai Tanggal Belum Di Pilih"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + " " + c.dari + " " + c.sampai);
    // The limit is on the difference, not on the dates covered: 1 to 8 January is 7 and passes, 1
    // to 9 January is 8 and is refused. A date in another format counts as not chosen.
    EXPECT_EQ(cekTarikData(c.choice, c.dari, c.sampai), c.refused);
  }
}

TEST(TransaksiController, ProductListKeepsEachIdOnceAtTheEnd) {
  std::string list;
  // Each result is fed back in: ",5", then ",5,9", then the second 5 leaves its old place and is
  // appended, giving ",9,5".
  for (const char* id : {"5", "9", "5"}) list = setIdProduk(list, id);
  EXPECT_EQ(list, ",9,5");
}

TEST(TransaksiController, TheRangeAsTheServerAndTheLocalStoreReadIt) {
  testing::ShopContext shop("10002", "2");
  struct Case {
    const char* where;
    const char* text;
    const char* sql;
  } cases[] = {
      {"id_jenis_transaksi=7", "id_jenis_transaksi=7 and tgl between '2024-01-01' and '2024-01-07'",
       "id_jenis_transaksi = ? AND tgl BETWEEN ? AND ?"},
      {"", "tgl between '2024-01-01' and '2024-01-07'", "tgl BETWEEN ? AND ?"},
      // The dates bound the whole of a disjunction.
      {"id_jenis_transaksi=3 or id_jenis_transaksi=4",
       "(id_jenis_transaksi=3 or id_jenis_transaksi=4) and tgl between '2024-01-01' and '2024-01-07'",
       "(id_jenis_transaksi = ? OR id_jenis_transaksi = ?) AND tgl BETWEEN ? AND ?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // Without the brackets around an "or", "and" would bind tighter and the dates would limit only
    // the second kind. The local form keeps values out of the SQL as placeholders.
    TarikRange range{c.where, "2024-01-01", "2024-01-07"};
    EXPECT_EQ(range.text(), c.text);
    EXPECT_EQ(range.local(*shop.ctx, "t_retail_transaksi").sql, c.sql);
  }
  // A quote in a date cannot close the text early.
  EXPECT_EQ(TarikRange({"", "2024-01-01' or '1'='1", "x"}).text(),
            "tgl between '2024-01-01'' or ''1''=''1' and 'x'");
  // The local form accepts only known columns: an unknown name throws, and so does a comparison of
  // two constants, even when joined to a valid one.
  EXPECT_THROW(TarikRange({"rahasia = 1", "a", "b"}).local(*shop.ctx, "t_retail_transaksi"), std::invalid_argument);
  EXPECT_THROW(TarikRange({"1 = 1 or id = 2", "a", "b"}).local(*shop.ctx, "t_retail_transaksi"), std::invalid_argument);
  EXPECT_EQ(TarikRange({"id_jenis_transaksi=7", "a", "b"}).condition().text(),
            "id_jenis_transaksi=7 and tgl between 'a' and 'b'");
}

}  // namespace
}  // namespace lumora::sales
