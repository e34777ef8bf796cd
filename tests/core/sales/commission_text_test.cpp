// A commission is kept as a fraction and read as the percentage it is.
#include <gtest/gtest.h>

#include "sales/commission_text.h"

namespace lumora::sales {
namespace {

TEST(CommissionText, AFractionReadsAsItsPercentage) {
  const std::pair<Row, std::string> cases[] = {
      {"0.05", "5"},   {"0.10", "10"}, {"0.75", "75"}, {"0", "0"},       {Row(0.05), "5"},     {Row(0), "0"},
      {"0.125", "12.5"}, {"1", "100"}, {"", ""},       {Row(), ""},      {"lima", "lima"},     {"0.05x", "0.05x"},
      {Row(2), "2"},   {"12.5", "12.5"},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(percentOfFraction(stored), shown) << stored.dump();
  EXPECT_EQ(salesCommissionText("Bima Prakoso", "0.05"), "Sales Bima Prakoso / 5 %");
}

}  // namespace
}  // namespace lumora::sales
