#pragma once
// A fresh Context on a temporary folder for each test, with a fixed clock and a recording Ui.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "common/context.h"

namespace lumora::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("lumora-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct TestContext {
  TempDir dir;
  RecordingUi ui;
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 9, 5, 3});
  std::unique_ptr<Context> ctx;

  explicit TestContext(std::string apiBase = "http://127.0.0.1:1/api/") : apiBase_(std::move(apiBase)) {
    std::filesystem::create_directories(documentsDir());
    open();
  }
  // The program closed and started again on the same file: a new Context, nothing kept in memory.
  void restart() {
    ctx.reset();
    open();
  }
  std::filesystem::path documentsDir() const { return dir.path() / "home" / "Documents"; }
  Context& operator*() { return *ctx; }
  Context* operator->() { return ctx.get(); }

 private:
  void open() {
    ctx = std::make_unique<Context>(
        ContextOptions{documentsDir(), apiBase_, "http://127.0.0.1:1/images/", "DEVLUMOtesttoken"}, ui);
    ctx->setClock(clock);
    ctx->setRandom(std::make_shared<SeededRandom>(7));
  }
  std::string apiBase_;
};

}  // namespace lumora::testing
