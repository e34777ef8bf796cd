#pragma once
// A root window on a fresh Context for screen tests, with the shared sizes worked out.
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "app/common/qt_ui.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "support/test_context.h"

namespace lumora::testing {

struct AppFixture {
  TempDir dir;
  app::QtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<app::MyApp> root;

  explicit AppFixture(QSize size = {1200, 800}) {
    ctx = std::make_unique<Context>(
        ContextOptions{dir.path() / "Documents", "http://127.0.0.1:1/api/", "http://127.0.0.1:1/img/", "DEVLUMOx"}, ui);
    root = std::make_unique<app::MyApp>(*ctx, ui);
    root->resize(size);
    lumora::setSize(ctx->setting_size, ctx->setting.ukuran_tulisan, size.width(), size.height());
  }
  Context& context() { return *ctx; }
};

// Where screen tests leave their pictures (the build folder's test-output), made on first use.
QString testOutput(const QString& name);

inline bool saveGrab(QWidget* w, const QString& name) { return w->grab().save(testOutput(name)); }

}  // namespace lumora::testing
