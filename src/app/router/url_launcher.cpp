/*
 * Answers whether a link can open and hands it to the desktop, with one shared holder deciding
 * which launcher the application uses.
 */
#include "app/router/url_launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include "app/common/installed.h"

namespace lumora::app {
namespace {

using LauncherHolder = Installed<UrlLauncher, DesktopUrlLauncher>;
LauncherHolder& holder() { return LauncherHolder::of("urlLauncher"); }

}  // namespace

bool DesktopUrlLauncher::canLaunch(const QUrl& url) {
  const QString scheme = url.scheme();
  if (scheme == "http" || scheme == "https") return true;
#if defined(Q_OS_LINUX)
  // Other schemes open only when the desktop names a handler for them.
  QString tool = QStandardPaths::findExecutable("xdg-mime");
  // Without xdg-mime there is no way to ask for a handler, so every scheme but http and https is
  // refused.
  if (tool.isEmpty()) return false;
  QProcess p;
  p.start(tool, {"query", "default", "x-scheme-handler/" + scheme});
  // This blocks the caller for up to 2 seconds; after the kill, the short second wait lets the
  // process end before p is destroyed.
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

UrlLauncher& urlLauncher() { return holder().get(); }

void setUrlLauncher(UrlLauncher* launcher) { holder().installed = launcher; }

}  // namespace lumora::app
