#include "app/router/url_launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace lumora::app {
namespace {

// Holds the installed launcher as a child of the application object.
class LauncherHolder : public QObject {
 public:
  explicit LauncherHolder(QObject* parent) : QObject(parent) { setObjectName("urlLauncher"); }
  DesktopUrlLauncher desktop;
  UrlLauncher* installed = nullptr;
};

LauncherHolder& holder() {
  QObject* app = QCoreApplication::instance();
  auto* h = app->findChild<LauncherHolder*>("urlLauncher", Qt::FindDirectChildrenOnly);
  return h ? *h : *new LauncherHolder(app);
}

}  // namespace

bool DesktopUrlLauncher::canLaunch(const QUrl& url) {
  const QString scheme = url.scheme();
  if (scheme == "http" || scheme == "https") return true;
#if defined(Q_OS_LINUX)
  // Other schemes open only when the desktop names a handler for them.
  QString tool = QStandardPaths::findExecutable("xdg-mime");
  if (tool.isEmpty()) return false;
  QProcess p;
  p.start(tool, {"query", "default", "x-scheme-handler/" + scheme});
  if (!p.waitForFinished(2000)) {
    p.kill();
    p.waitForFinished(500);
    return false;
  }
  return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
#else
  return true;
#endif
}

bool DesktopUrlLauncher::launch(const QUrl& url) { return QDesktopServices::openUrl(url); }

UrlLauncher& urlLauncher() {
  LauncherHolder& h = holder();
  return h.installed ? *h.installed : h.desktop;
}

void setUrlLauncher(UrlLauncher* launcher) { holder().installed = launcher; }

}  // namespace lumora::app
