#pragma once
// A Random that answers the listed numbers in turn (again from the first after the last).
#include <vector>

#include "common/clock.h"

namespace lumora::testing {

class ListedRandom final : public Random {
 public:
  explicit ListedRandom(std::vector<int> n) : n_(std::move(n)) {}
  int uniform(int, int) override { return n_[i_++ % n_.size()]; }

 private:
  std::vector<int> n_;
  size_t i_ = 0;
};

}  // namespace lumora::testing
