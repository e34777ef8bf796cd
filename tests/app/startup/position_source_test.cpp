#include <gtest/gtest.h>

#include "app/common/modules.h"
#include "app/startup/platform.h"
#include "common/position.h"

namespace lumora::app {
namespace {

class FixedSource final : public PositionSource {
 public:
  std::optional<PositionFix> read() override { return PositionFix{-6.2, 106.8, false}; }
};

// The position module is loaded at the first read, once; without it there is no position, and it is
// not looked for again at every read.
TEST(PositionSource, TheModuleIsLoadedOnceAtTheFirstRead) {
  struct Case {
    const char* what;
    bool moduleThere;
  };
  for (const Case c : {Case{"no module", false}, Case{"module", true}}) {
    int made = 0;
    ModulePositionSource source([&]() -> PositionSource* {
      ++made;
      return c.moduleThere ? new FixedSource : nullptr;
    });
    EXPECT_EQ(made, 0) << c.what;  // nothing loaded before a position is asked for
    for (int read = 0; read < 2; ++read) {
      const std::optional<PositionFix> fix = source.read();
      ASSERT_EQ(fix.has_value(), c.moduleThere) << c.what;
      if (fix) {
        EXPECT_DOUBLE_EQ(fix->latitude, -6.2);
        EXPECT_DOUBLE_EQ(fix->longitude, 106.8);
        EXPECT_FALSE(fix->mocked);
      }
    }
    EXPECT_EQ(made, 1) << c.what;
  }
}

// The module is built with the program and gives a source.
TEST(PositionSource, ThePositionModuleIsFound) {
  std::unique_ptr<PositionSource> source(modules::positionSource());
  EXPECT_NE(source, nullptr);
}

}  // namespace
}  // namespace lumora::app
