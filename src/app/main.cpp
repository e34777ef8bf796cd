#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>

#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "app/startup/platform.h"
#include "common/context.h"
#include "common/heap.h"
#include "startup/startup.h"

namespace {

// Gives the global thread pool its threads back once the window has drawn the screen that follows
// the splash (armed when the splash goes): after that paint, not during it.
class PoolAfterFirstScreen final : public QObject {
 public:
  PoolAfterFirstScreen(QWidget* window, int threads) : window_(window), threads_(threads) {}
  void arm() { window_->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::UpdateRequest) {
      window_->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] { QThreadPool::globalInstance()->setMaxThreadCount(threads_); });
    }
    return false;
  }

 private:
  QWidget* window_;
  int threads_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace lumora;
  common::keepFreedMemory();
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "lumora: no display found (DISPLAY or WAYLAND_DISPLAY is not set); start it on a desktop.\n");
    return 1;
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // the web view's engine shares them
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Lumora");

  app::QtUi ui;
  Context ctx(ContextOptions::fromBuild(
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString()),
              ui);
  app::installPlatform(ctx);  // HTTP transport, position source, network state
  startup::setWarnaApp(ctx);

  app::MyApp root(ctx, ui);
  if (QScreen* screen = QGuiApplication::primaryScreen()) root.resize(screen->availableGeometry().size());
  root.setSplashSized(true);
  app::setUkuranLayarr(&root, true);
  // Qt spreads the conversion and smooth scaling of a large picture, and the fill of a large area, over
  // a pool thread per core; for the few pictures and first paints of the start-up, starting those
  // threads costs more than the work they share. One pool thread serves until the screen after the
  // splash has been drawn once.
  QThreadPool* pool = QThreadPool::globalInstance();
  PoolAfterFirstScreen poolBack(&root, pool->maxThreadCount());  // declared after root: gone before it
  pool->setMaxThreadCount(1);
  auto* splash = new app::AppSplash(ctx);
  QObject::connect(splash, &QObject::destroyed, &poolBack, &PoolAfterFirstScreen::arm);
  root.navigator()->push(splash);
  return QApplication::exec();
}
