#pragma once
// A camera scanner that answers what the test scripted, in order, and records what it was shown with.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/barcode_scanner.h"

namespace lumora::testing {

class ScriptedScanner final : public BarcodeScanner {
 public:
  // "!" stands for a platform error.
  explicit ScriptedScanner(std::deque<std::string> answers) : answers_(std::move(answers)) {}
  std::string scan(const ScanRequest& request) override {
    requests.push_back(request);
    if (answers_.empty()) return "-1";
    std::string next = answers_.front();
    answers_.pop_front();
    if (next == "!") throw std::runtime_error("camera failed");
    return next;
  }
  std::vector<ScanRequest> requests;

 private:
  std::deque<std::string> answers_;
};

}  // namespace lumora::testing
