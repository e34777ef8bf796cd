/*
 * Checks how setWarnaApp turns the m_warna_aplikasi row into settings on the context, and that
 * ModulLoading yields "login" when the test adds no account.
 */
#include <gtest/gtest.h>

#include "db/db_helper.h"
#include "startup/startup.h"
#include "support/test_context.h"

namespace lumora::startup {
namespace {

using db::SqlValue;

// Takes SqlValue so that a test can store null as well as text or a number.
void appearance(Context& ctx, SqlValue color, SqlValue background, SqlValue offset) {
  db::insertSqlite(ctx.db(), "m_warna_aplikasi", "color, color_background, ukuran_tulisan", "?, ?, ?",
                   {color, background, offset});
}

TEST(SetWarnaApp, NoRowKeepsDefaults) {
  testing::TestContext t;
  setWarnaApp(*t);
  EXPECT_EQ(t->setting.color, 0xff5979adu);
  EXPECT_EQ(t->setting.color_background, 0xffa28c1eu);
}

TEST(SetWarnaApp, ReadsColoursAndOffset) {
  testing::TestContext t;
  appearance(*t, std::string("0XFF123456"), std::string("#00ff00"), 2.5);
  setWarnaApp(*t);
  // Six digits gain an opaque alpha: "#00ff00" is read as 0xff00ff00.
  EXPECT_EQ(t->setting.color, 0xff123456u);
  EXPECT_EQ(t->setting.color_background, 0xff00ff00u);
  EXPECT_DOUBLE_EQ(t->setting.ukuran_tulisan, 2.5);
}

TEST(SetWarnaApp, NullBackgroundStopsAfterTheMainColour) {
  testing::TestContext t;
  appearance(*t, std::string("#112233"), db::sqlNull(), 5.0);
  setWarnaApp(*t);
  // The main colour is already applied when the null is met; the background keeps its default and
  // the stored 5.0 is not taken.
  EXPECT_EQ(t->setting.color, 0xff112233u);
  EXPECT_EQ(t->setting.color_background, 0xffa28c1eu);
  EXPECT_DOUBLE_EQ(t->setting.ukuran_tulisan, 0);
}

TEST(ModulLoadingTest, NoAccountRowOpensLogin) {
  testing::TestContext t;
  EXPECT_EQ(ModulLoading(*t).value_or(""), "login");
  EXPECT_EQ(t->akun.status_work, "OFF");
}

}  // namespace
}  // namespace lumora::startup
