/*
 * Starts the program and keeps it running until the event loop ends. The interface, the context,
 * the window and the start pool live on main's stack, each declared after what it uses, so they go
 * in reverse order on return.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <cstdio>

#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "app/startup/platform.h"
#include "app/startup/start_pool.h"
#include "common/context.h"
#include "common/heap.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
  using namespace lumora;
  common::keepFreedMemory();
  // Checked before QApplication, which ends the process itself when no display can be opened. A
  // set QT_QPA_PLATFORM passes, as with "offscreen".
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "lumora: no display found (DISPLAY or WAYLAND_DISPLAY is not set); start it on a desktop.\n");
    return 1;
  }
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
  app::StartPool pool(&root);  // one pool thread for the start-up; declared after root: gone before it
  auto* splash = new app::AppSplash(ctx);
  // Connected before the push, so the splash cannot go unnoticed, however it ends.
  QObject::connect(splash, &QObject::destroyed, &pool, &app::StartPool::releaseAfterNextPaint);
  root.navigator()->push(splash);
  return QApplication::exec();
}
