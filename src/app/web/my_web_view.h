#pragma once
// One web page inside a screen (QtWebEngine). "Mohon Tunggu..." until the engine is up, then the page
// with a thin progress bar while it loads. New windows are refused; the page's full screen takes the
// whole window; position, camera and microphone are granted only when the user allows them, every
// other permission is denied at once. Only http and https addresses are loaded, and https for a host
// that is not this machine. When the page's process ends before the first page is up, "Error" tells
// its code and message. It lives in the web module, loaded when a screen first shows a web page
// (modules::webView).
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedLayout;
class QWebEngineView;

namespace lumora::app {

class WebPage;

// The address to load for url: itself for http(s) on this machine and https elsewhere, an http
// address of another host turned into https; an empty url for any other address (file:,
// javascript:, data:, ...), which is not loaded.
QUrl allowedWebAddress(const QUrl& url);
// The name a permission dialog gives a permission kind the user is asked about; empty for the
// kinds that are denied without asking.
QString askedPermissionName(int feature);

class MyWebView : public QWidget {
  Q_OBJECT
 public:
  explicit MyWebView(const QString& url, QWidget* parent = nullptr);
  ~MyWebView() override;

  const QString& url() const { return url_; }
  // The engine is up and the page shows (also for an address that was refused).
  bool initialised() const { return initialised_; }
  bool refused() const { return refused_; }
  bool loading() const;
  QWebEngineView* view() const { return view_; }
  QSize sizeHint() const override;

 signals:
  void started();
  void loadFinished(bool ok);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void start();
  void askPermission(const QUrl& origin, int feature);
  // The engine failed while the page was being started: "Error" with its code and message.
  void showEngineError(int code, const QString& message);
  void placeProgress();
  bool eventFilter(QObject* o, QEvent* e) override;

  QString url_;
  QStackedLayout* stack_;
  QLabel* wait_;
  QWidget* pageBox_ = nullptr;
  QWebEngineView* view_ = nullptr;
  QPointer<WebPage> page_;
  QProgressBar* progress_ = nullptr;
  bool initialised_ = false;
  bool refused_ = false;
  bool starting_ = false;
  bool loadedOnce_ = false;
};

}  // namespace lumora::app
