#pragma once
#include <optional>
#include <string>

namespace lumora {

struct PositionFix {
  double latitude = 0;
  double longitude = 0;
  bool mocked = false;
};

// Where a position comes from. A machine without a source answers nothing.
class PositionSource {
 public:
  virtual ~PositionSource() = default;
  virtual std::optional<PositionFix> read() = 0;
};

class NoPositionSource final : public PositionSource {
 public:
  std::optional<PositionFix> read() override { return std::nullopt; }
};

// The shortest decimal text of a number; whole values keep ".0" (106 -> "106.0").
std::string shortestDecimal(double v);

}  // namespace lumora
