/*
 * Shows one web page in a widget and decides which addresses, windows and permissions that page
 * may have. The constructor puts up only the waiting text and queues start(), which builds the
 * page box once: a refusal label for an address that may not be loaded, otherwise the engine view
 * with its handlers and progress bar. allowedWebAddress decides both for the first address and for
 * later navigations, which WebPage passes through it. Engine signals then drive the progress bar,
 * the error dialog and the permission dialog, and both dialogs need a DialogHost around the
 * widget.
 */
#include "app/web/my_web_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/common/dialogs.h"
#include "common/log.h"

namespace lumora::app {

namespace {

bool onThisMachine(const QString& host) {
  if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
  QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

QUrl allowedWebAddress(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return {};
  const QString scheme = url.scheme().toLower();
  if (scheme == "https") return url;
  if (scheme != "http") return {};
  if (onThisMachine(url.host())) return url;
  QUrl secure = url;
  secure.setScheme("https");
  // An explicit port 80 would send the https request to the http port; -1 removes it, so the
  // scheme's default 443 applies. Another explicit port, such as 8080, is kept.
  if (secure.port() == 80) secure.setPort(-1);
  return secure;
}

// An empty name is what makes askPermission deny at once, so adding a case here also makes the
// view start asking for that kind.
QString askedPermissionName(int feature) {
  switch (static_cast<QWebEnginePage::Feature>(feature)) {
    case QWebEnginePage::Geolocation:
      return "geolocation";
    case QWebEnginePage::MediaAudioCapture:
      return "microphone";
    case QWebEnginePage::MediaVideoCapture:
      return "camera";
    case QWebEnginePage::MediaAudioVideoCapture:
      return "camera and microphone";
    default:
      return {};
  }
}

// The page: no new windows, and no navigation to an address the view would not load.
class WebPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  // With no page returned the engine has nowhere to open the window, so the request is dropped.
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    const QUrl allowed = allowedWebAddress(url);
    if (allowed == url) return true;
    // The navigation being decided is refused, and the https form is loaded on the next turn of
    // the event loop, after this decision has been returned. That address comes out of
    // allowedWebAddress unchanged, so it does not go round again. Frames inside the page are only
    // refused, since loading their address here would replace the whole page.
    if (!allowed.isEmpty() && isMainFrame) QTimer::singleShot(0, this, [this, allowed] { load(allowed); });
    return false;
  }
};

MyWebView::MyWebView(const QString& url, QWidget* parent) : QWidget(parent), url_(url) {
  setObjectName("MyWebView");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  stack_ = new QStackedLayout(this);
  wait_ = new QLabel("Mohon Tunggu...");
  wait_->setObjectName("webViewWait");
  wait_->setAlignment(Qt::AlignCenter);
  QFont f = wait_->font();
  f.setPixelSize(24);
  f.setWeight(QFont::Black);
  wait_->setFont(f);
  stack_->addWidget(wait_);
  // The engine starts after the view is drawn: its start takes a while.
  QTimer::singleShot(0, this, [this] { start(); });
}

MyWebView::~MyWebView() {
  // Notifications first, then the engine.
  if (page_) page_->disconnect(this);
  if (view_) view_->disconnect(this);
  // The page is a child of the view and goes with it. Deleting the view here, rather than leaving
  // it to the QWidget base, ends the engine objects while this object's members still exist. For a
  // refused address view_ is null and nothing happens.
  delete view_;
}

QSize MyWebView::sizeHint() const {
  // The page needs a bounded place: a list around it gets most of the window's height.
  const int h = window() && window() != this ? window()->height() : 0;
  // Three quarters of the window's height but at least 360: a window 800 high gives 600, one 400
  // high gives 360 instead of 300. Without an enclosing window h is 0 and the result is 360.
  return {600, std::max(360, h * 3 / 4)};
}

void MyWebView::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  setMinimumHeight(std::min(sizeHint().height(), 360));
}

// isVisible is also false while a parent is hidden, so a page loading on a hidden screen reports
// false. A refused address has no bar at all.
bool MyWebView::loading() const { return progress_ && progress_->isVisible(); }

// Runs its body once; the two flags turn a second call away. The handlers are connected before
// load, so the first loadStarted already finds the bar and its handler in place.
void MyWebView::start() {
  if (starting_ || initialised_) return;
  starting_ = true;
  const QUrl address = allowedWebAddress(QUrl(url_));
  pageBox_ = new QWidget;
  pageBox_->setObjectName("webViewPage");
  auto* box = new QVBoxLayout(pageBox_);
  box->setContentsMargins(20, 20, 20, 20);
  if (address.isEmpty()) {
    refused_ = true;
    auto* refused = new QLabel("Alamat Tidak Dapat Dibuka");
    refused->setObjectName("webViewRefused");
    refused->setAlignment(Qt::AlignCenter);
    refused->setWordWrap(true);
    box->addWidget(refused);
    logLine("web view: address refused");
  } else {
    view_ = new QWebEngineView;
    view_->setObjectName("webEngineView");
    // The view as parent owns the page, which is why page_ is a QPointer. The default profile is
    // shared with other pages that use it.
    page_ = new WebPage(QWebEngineProfile::defaultProfile(), view_);
    view_->setPage(page_);
    QWebEngineSettings* settings = page_->settings();
    // Without this attribute the engine does not offer full screen to the page, and the
    // fullScreenRequested handler below would have nothing to answer.
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page_->setBackgroundColor(Qt::transparent);
    box->addWidget(view_);
    // The bar is left out of the layout so that it can lie over the view's top edge without taking
    // room from it; placeProgress sets its position.
    progress_ = new QProgressBar(pageBox_);
    progress_->setObjectName("webViewProgress");
    // Minimum and maximum both 0 make Qt draw a busy bar without a percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(4);
    progress_->hide();
    view_->installEventFilter(this);

    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
      progress_->show();
      placeProgress();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
      progress_->hide();
      // Set for a failed load too: from then on the end of the page's process no longer opens the
      // error dialog.
      loadedOnce_ = true;
      emit loadFinished(ok);
    });
    // The page's process ending before the first page was up is the start failing.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
              if (loadedOnce_ || status == QWebEnginePage::NormalTerminationStatus) return;
              progress_->hide();
              showEngineError(code, status == QWebEnginePage::CrashedTerminationStatus ? "The page process crashed"
                                    : status == QWebEnginePage::KilledTerminationStatus ? "The page process was killed"
                                                                                         : "The page process ended abnormally");
            });
    connect(page_, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
      // The page gets its full screen only through accept; the window itself has to be switched
      // separately below.
      request.accept();
      const bool on = request.toggleOn();
      logLine(std::string("Contains fullscreen element: ") + (on ? "true" : "false"));
      QWidget* w = window();
      if (on) w->showFullScreen();
      else w->showNormal();
    });
    connect(page_, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) { askPermission(origin, feature); });
    // Kinds the view never grants are refused without a question.
    connect(page_, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(page_, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // Newer Qt 6 releases mark the quota request as deprecated; the warning is silenced for this
    // one connection only.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(page_, &QWebEnginePage::quotaRequested, this, [](QWebEngineQuotaRequest request) { request.reject(); });
    QT_WARNING_POP
    page_->load(address);
  }
  stack_->addWidget(pageBox_);
  stack_->setCurrentWidget(pageBox_);
  // Set before started is emitted, so a receiver already sees initialised() as true, for a refused
  // address as well.
  initialised_ = true;
  starting_ = false;
  if (isVisible()) update();
  emit started();
}

void MyWebView::placeProgress() {
  if (!progress_ || !view_) return;
  // The view and the bar share pageBox_ as parent, so the view's geometry can be used directly:
  // with the margins of 20 the bar begins at 20, 20 and keeps its fixed height of 4.
  progress_->setGeometry(view_->geometry().left(), view_->geometry().top(), view_->width(), progress_->height());
  progress_->raise();
}

bool MyWebView::eventFilter(QObject* o, QEvent* e) {
  if (o == view_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move)) placeProgress();
  return QWidget::eventFilter(o, e);
}

// Opens the dialog one event loop turn later, outside the engine's signal that reported the
// failure. By then the view may be gone or have no dialog host, and in both cases nothing is
// shown.
void MyWebView::showEngineError(int code, const QString& message) {
  QPointer<MyWebView> self(this);
  QTimer::singleShot(0, this, [self, code, message] {
    if (!self) return;
    DialogHost* host = dialogHostOf(self);
    if (!host) return;
    QHBoxLayout* row = nullptr;
    QWidget* card =
        informasiCard("webErrorDialog", "Code: " + QString::number(code) + "\nMessage: " + message, row);
    if (auto* title = card->findChild<QLabel*>("alertTitle")) title->setText("Error");
    auto* ok = dialogTextButton("Continue", "webErrorContinue");
    row->addWidget(ok);
    connect(ok, &QPushButton::clicked, card, [card] { popDialog(card); });
    host->open(card, false);
  });
}

// Answers the engine at once for a kind without a name; for the others the answer comes later,
// from the button the user presses.
void MyWebView::askPermission(const QUrl& origin, int feature) {
  const auto kind = static_cast<QWebEnginePage::Feature>(feature);
  const QString name = askedPermissionName(feature);
  if (name.isEmpty()) {
    page_->setFeaturePermission(origin, kind, QWebEnginePage::PermissionDeniedByUser);
    return;
  }
  QHBoxLayout* row = nullptr;
  QWidget* card = informasiCard("webPermissionDialog", "WebView has requested permission '" + name + "'", row);
  if (auto* title = card->findChild<QLabel*>("alertTitle")) title->setText("WebView permission requested");
  auto* deny = dialogTextButton("Deny", "webPermissionDeny");
  auto* allow = dialogTextButton("Allow", "webPermissionAllow");
  row->addWidget(deny);
  row->addWidget(allow);
  // The dialog may outlive the page, so the answer goes through a guarded pointer; with the page
  // gone the card is just closed.
  QPointer<WebPage> page(page_);
  auto answer = [page, origin, kind, card](QWebEnginePage::PermissionPolicy policy) {
    if (page) page->setFeaturePermission(origin, kind, policy);
    popDialog(card);
  };
  connect(deny, &QPushButton::clicked, card, [answer] { answer(QWebEnginePage::PermissionDeniedByUser); });
  connect(allow, &QPushButton::clicked, card, [answer] { answer(QWebEnginePage::PermissionGrantedByUser); });
  // Closed without a button: no answer, the engine decides.
  DialogHost* host = dialogHostOf(this);
  // The card has not been handed to a host yet, so it must be deleted here; the request stays
  // unanswered, as when the dialog is closed without a button.
  if (!host) {
    delete card;
    return;
  }
  host->open(card, true);
}

}  // namespace lumora::app

// What the program finds when it loads this module on first use.
extern "C" Q_DECL_EXPORT QWidget* lumora_web_view(const QString& url, QWidget* parent) {
  // Handed back as a plain QWidget, so the loader needs no knowledge of the class. The parent owns
  // the view; without one the caller must delete it.
  return new lumora::app::MyWebView(url, parent);
}
