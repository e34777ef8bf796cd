/*
 * Pins the ordering compareVersions gives dotted versions, and how isCurrentVersion and
 * updateQuestion act on the version in akun.versi.
 */
#include <gtest/gtest.h>

#include "startup/startup.h"
#include "support/test_context.h"

namespace lumora::startup {
namespace {

TEST(Versions, DottedNumbersCompareAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> order;
  };
  // Parts compare as integers, so 10 beats 9 and 01 equals 1; a missing part counts as zero. An
  // empty part, a letter or a trailing space gives nullopt, not an order.
  const Case cases[] = {
      {"1.0.4", "1.0.4", 0},
      {"1.0.10", "1.0.9", 1},
      {"1.0.3", "1.0.4", -1},
      {"2", "1.9.9", 1},
      {"1.1", "1.1.0", 0},
      {"01.0.4", "1.0.4", 0},
      {"", "1.0.4", std::nullopt},
      {"1.0.x", "1.0.4", std::nullopt},
      {"1..4", "1.0.4", std::nullopt},
      {"v1.0.5", "1.0.4", std::nullopt},
      {"1.0.4 ", "1.0.4", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " / " << c.b;
}

// Only a newer server version is offered; an older, equal, empty or unreadable one is no reason to nag.
TEST(Versions, OnlyANewerServerVersionIsOffered) {
  testing::TestContext t;
  for (const char* v : {"", "1.0.4", "1.0.3", "0.9", "terbaru"}) {
    t->akun.versi = v;
    EXPECT_TRUE(isCurrentVersion(*t)) << v;
  }
  // Relies on the running version being below 1.0.5; raising it that far makes this expectation
  // fail.
  t->akun.versi = "1.0.5";
  EXPECT_FALSE(isCurrentVersion(*t));
  EXPECT_EQ(updateQuestion(*t),
            "Silahkan Anda Update Aplikasi ke Versi 1.0.5, Jangan Lupa Untuk Resubmit Data Terlebih Dahulu");
}

}  // namespace
}  // namespace lumora::startup
