#pragma once
#include <QStringList>
#include <QUrl>

namespace lumora::app {

// The desktop's link launcher, behind an interface so tests can record what would open.
class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  virtual bool canLaunch(const QUrl& url) = 0;
  virtual bool launch(const QUrl& url) = 0;
};

// Opens links with the desktop's handlers (QDesktopServices).
class DesktopUrlLauncher final : public UrlLauncher {
 public:
  bool canLaunch(const QUrl& url) override;
  bool launch(const QUrl& url) override;
};

// Opens nothing: records the links asked about and those it would open.
class RecordingUrlLauncher final : public UrlLauncher {
 public:
  explicit RecordingUrlLauncher(QStringList launchableSchemes) : schemes_(std::move(launchableSchemes)) {}
  bool canLaunch(const QUrl& url) override {
    asked << url.toString(QUrl::FullyEncoded);
    return schemes_.contains(url.scheme());
  }
  bool launch(const QUrl& url) override {
    opened << url.toString(QUrl::FullyEncoded);
    return schemes_.contains(url.scheme());
  }
  QStringList asked, opened;

 private:
  QStringList schemes_;
};

// The application's launcher: the desktop's unless one was installed.
UrlLauncher& urlLauncher();
// Installs launcher (not owned) for the application; null puts the desktop's back.
void setUrlLauncher(UrlLauncher* launcher);

}  // namespace lumora::app
