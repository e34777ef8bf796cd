#pragma once
// What the screen benchmarks share: a window of the app on a database of its own in a temporary
// folder, and the main that runs them under a QApplication.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/common/qt_ui.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/shared_sizes.h"

namespace bench {

struct BenchWindow {
  std::filesystem::path dir;
  lumora::app::QtUi ui;
  std::unique_ptr<lumora::Context> ctx;
  std::unique_ptr<lumora::app::MyApp> root;

  explicit BenchWindow(const std::string& name) {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("lumora-bench-" + name + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "Documents");
    ctx = std::make_unique<lumora::Context>(
        lumora::ContextOptions{dir / "Documents", "http://127.0.0.1:1/api/", "http://127.0.0.1:1/img/", "x"}, ui);
  }
  // The window at 1366x768 with page as its first page, shown.
  void show(QWidget* page) {
    root = std::make_unique<lumora::app::MyApp>(*ctx, ui);
    root->resize(1366, 768);
    lumora::setSize(ctx->setting_size, 0, 1366, 768);
    root->navigator()->push(page);
    root->show();
    QApplication::processEvents();
  }
  ~BenchWindow() {
    root.reset();
    ctx.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// On the offscreen platform unless another is chosen.
inline int runScreenBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
