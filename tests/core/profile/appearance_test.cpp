// The theme and font-size writers of the appearance row, against the devserver's themes.
#include "profile/appearance.h"

#include <gtest/gtest.h>

#include "common/shared_sizes.h"
#include "db/db_helper.h"
#include "printing/printer_settings.h"
#include "startup/startup.h"
#include "support/dev_server_context.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;

// Every test builds its own devserver and logs in before its first line. row() hands back the
// whole result as an array, so its size is the number of appearance rows.
struct Themes {
  testing::DevServerContext s;
  Themes() { s.loginAs(2); }
  Context& ctx() { return s.ctx(); }
  Json row() { return db::selectSqlite(ctx().db(), "m_warna_aplikasi", "*"); }
};

TEST(Appearance, TheServersActiveThemesInItsOrder) {
  Themes t;
  const auto themes = getDataThema(t.ctx());
  ASSERT_EQ(themes.size(), 4u) << "the inactive one is left out";
  EXPECT_EQ(themes[0].value, "Biru Laut");
  EXPECT_EQ(themes[0].key, "biru_laut");
  EXPECT_EQ(themes[3].color, "0XFFB23A3A") << "as the server sent it";
  // Exactly one request: building the list takes a single read of the server's table.
  EXPECT_EQ(t.s.server->requestCount("get-tampil-bV9tb2JpbGVfY29sb3I=/YWN0aXZlPXRydWUgb3JkZXIgYnkgaWQ="), 1)
      << "m_mobile_color, active=true order by id";

  // Two names alike but for case and blanks share a key: the last one counts.
  EXPECT_EQ(themes[2].key, themes[3].key);
  // themes[2] and themes[3] both carry the key merah_bata, and the lookup gives the colour of
  // themes[3].
  EXPECT_EQ(themeOf(themes, "merah_bata")->color, "0XFFB23A3A");
  EXPECT_FALSE(themeOf(themes, "").has_value());

  // Without the server nothing is offered.
  t.ctx().setTransport(std::make_shared<net::CurlTransport>());
  // With the server gone the earlier answer must not be reused, so the list comes back empty
  // instead of with the four themes read above.
  t.s.server->stop();
  EXPECT_TRUE(getDataThema(t.ctx()).empty());
}

TEST(Appearance, ThemeSaveStoresTheRawTextsAndKeepsThePaperWidth) {
  Themes t;
  // Setting the width first makes the appearance row, so the later save has to change that row
  // rather than add or replace one.
  printing::setPaperWidth(t.ctx(), "80 mm");
  const auto themes = getDataThema(t.ctx());
  t.s.ui().clear();

  // An empty key matches no theme, so the save stops before the store is touched.
  EXPECT_FALSE(setSimpanData(t.ctx(), themes, ""));
  EXPECT_EQ(t.s.ui().toasts(), std::vector<std::string>{kTemaBelumDipilih});
  EXPECT_EQ(t.row()[0]["color"], nullptr) << "nothing written";

  t.s.ui().clear();
  ASSERT_TRUE(setSimpanData(t.ctx(), themes, "merah_bata"));
  EXPECT_EQ(t.s.ui().toasts(), std::vector<std::string>{"Data Berhasil Tersimpan"});
  const Json row = t.row();
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0]["nama_warna"], "merah_bata");
  EXPECT_EQ(row[0]["color"], "0XFFB23A3A");
  EXPECT_EQ(row[0]["color_background"], "0XFFE08E45");
  EXPECT_EQ(row[0]["ukuran_kertas"], "80 mm");
  // The row keeps the text 0XFFB23A3A as sent, while the running setting holds the number parsed
  // from it.
  EXPECT_EQ(t.ctx().setting.color, 0xffb23a3au);
  EXPECT_EQ(t.ctx().setting.color_background, 0xffe08e45u);

  // The next start reads it back.
  t.ctx().setting.color = 0;
  // The colour was zeroed just before, so the value expected below can only come from the stored
  // row.
  startup::setWarnaApp(t.ctx());
  EXPECT_EQ(t.ctx().setting.color, 0xffb23a3au);
}

TEST(Appearance, FontStepsStoreTheirOffsetAsARealNumber) {
  testing::TestContext t;
  ASSERT_EQ(setAmbilData(*t), 0);
  const double expected[] = {-5.0, -2.5, 0.0, 2.5, 5.0};
  for (size_t i = 0; i < fontSteps().size(); ++i) {
    SCOPED_TRACE(fontSteps()[i].title);
    EXPECT_EQ(fontSteps()[i].offset, expected[i]);
    ASSERT_TRUE(setFontStep(*t, fontSteps()[i].offset));
    // typeof gives SQLite's storage class. Offsets such as -5.0, 0.0 and 5.0 are whole numbers, so
    // comparing values alone would not notice one stored as an integer.
    const Json row = db::selectSqlite(t->db(), "m_warna_aplikasi", "typeof(ukuran_tulisan) kind, ukuran_tulisan, color");
    ASSERT_EQ(row.size(), 1u) << "the first tap made the row, the others change it";
    EXPECT_EQ(row[0]["kind"], "real");
    EXPECT_EQ(row[0]["ukuran_tulisan"].get<double>(), expected[i]);
    EXPECT_EQ(row[0]["color"], nullptr) << "the font tap writes no colours";
    EXPECT_EQ(setAmbilData(*t), expected[i]);
    EXPECT_EQ(t->setting.ukuran_tulisan, expected[i]);
    // The offset is added to a base of 155 / 12, about 12.92: the step of 2.5 gives about 15.42
    // and the step of -5 about 7.92.
    EXPECT_DOUBLE_EQ(t->setting_size.font_sedang, 155.0 / 12 + expected[i]);
  }
  EXPECT_EQ(t.ui.toasts(), std::vector<std::string>(5, "Data Berhasil Tersimpan"));

  // A start with a row that holds no colours keeps the default theme and takes the offset.
  printing::setPaperWidth(*t, "58 mm");
  // A fresh Setting drops what the loop left in memory, so the 5.0 expected below, the loop's last
  // step, must come from the row.
  Setting defaults;
  t->setting = defaults;
  startup::setWarnaApp(*t);
  EXPECT_EQ(t->setting.color, defaults.color);
  EXPECT_EQ(t->setting.ukuran_tulisan, 5.0);
  EXPECT_EQ(printing::storedPaperWidth(*t), "58 mm");
}

}  // namespace
}  // namespace lumora::profile
