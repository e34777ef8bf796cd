/*
 * Builds the application's root window and connects it to the shared context and UI layer. It
 * keeps the context's size settings in step with the window, turns a forced logout into the logout
 * flow, and handles the change between splash size and working size. Opening a start screen
 * restores the window first, then builds the screen and puts it in place of the current page.
 */
#include "app/startup/my_app.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "app/account/logout.h"
#include "app/common/assets.h"
#include "app/common/dialogs.h"
#include "app/common/enter_clicks.h"
#include "app/common/navigator.h"
#include "app/common/qt_ui.h"
#include "app/common/theme.h"
#include "app/common/toast.h"
#include "app/router/set_action.h"
#include "app/startup/token_recheck.h"
#include "common/context.h"

namespace lumora::app {

MyApp::MyApp(Context& ctx, QtUi& ui, QWidget* parent) : QWidget(parent), ctx_(ctx), ui_(ui) {
  initAssets();
  setObjectName("MyApp");
  setWindowTitle("Lumora");
  setWindowFlag(Qt::FramelessWindowHint);
  lumora::setSize(ctx_.setting_size, ctx_.setting.ukuran_tulisan, width(), height());
  setFont(appFont(ctx_));
  setStyleSheet(appStyleSheet(ctx_));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  navigator_ = new Navigator(this);
  layout->addWidget(navigator_);
  dialogs_ = new DialogHost(this);
  toasts_ = new ToastHost(this);
  new EnterClicksButtons(this);
  tokenRecheck_ = new TokenRecheck(ctx_, this);
  ui_.setRoot(this, toasts_);
  // A 401 from the server: the forced logout over whatever the window shows.
  QPointer<MyApp> self(this);
  // The handler is held by ui_, not by this window, hence the guarded pointer; the destructor also
  // clears it.
  ui_.setForcedLogoutHandler([self](const QString& text) {
    if (!self) return;
    // An answer without a text still ends the session, never as a logout of the user's own.
    const QString shown = text.isEmpty() ? QStringLiteral("Waktu Login Sudah Habis. Anda Harus Login Kembali.") : text;
    Logout(self->context(), self, shown);
  });
}

const QList<CameraDevice>& MyApp::listKamera() {
  // The optional tells "not asked yet" from "no cameras", so an empty list is kept and not looked
  // up again.
  if (!listKamera_) listKamera_ = modules::cameras();
  return *listKamera_;
}

void MyApp::setListKamera(QList<CameraDevice> cameras) { listKamera_ = std::move(cameras); }

MyApp::~MyApp() {
  ui_.setForcedLogoutHandler({});
  ui_.setRoot(nullptr, nullptr);
}

MyApp* MyApp::of(QWidget* w) { return w ? qobject_cast<MyApp*>(w->window()) : nullptr; }

void MyApp::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  lumora::setSize(ctx_.setting_size, ctx_.setting.ukuran_tulisan, width(), height());
}

namespace {
constexpr const char* kSizeBeforeSplash = "lumoraSizeBeforeSplash";
}  // namespace

void setUkuranLayarr(QWidget* window, bool first) {
  // Read before the window state is cleared below, so a maximized window is scaled from its
  // maximized size. For example, 1366 x 768 shrinks to 455 x 233 and grows back to 1365 x 769,
  // which the bound below cuts to 768 on a screen of that height.
  QSize s = window->size();
  QSize next = first ? QSize(qRound(s.width() / 3.0), qRound(s.height() / 3.3))
                     : QSize(qRound(s.width() * 3.0), qRound(s.height() * 3.3));
  window->setWindowState(window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  // Dividing and multiplying again rounds up: the enlarged window never comes out larger than the
  // screen, nor than it was before the splash where it already was larger (a window set bigger on purpose).
  if (first) {
    window->setProperty(kSizeBeforeSplash, s);
  } else if (screen) {
    const QSize area = screen->availableGeometry().size();
    const QSize before = window->property(kSizeBeforeSplash).toSize();
    // Without a stored size the property reads as an invalid QSize and the screen area alone is
    // the limit; otherwise the larger of the two counts, for width and height separately.
    next = next.boundedTo(before.isValid() ? area.expandedTo(before) : area);
  }
  window->resize(next);
  if (screen) {
    QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(next.width() / 2, next.height() / 2));
  }
  window->show();
  window->activateWindow();
  window->setFocus();
}

void openStartScreen(MyApp* app, const QString& target) {
  if (!app) return;
  // The flag is cleared so that later calls, after a login or logout, do not enlarge the window
  // again.
  if (app->splashSized()) {
    app->setSplashSized(false);
    setUkuranLayarr(app, false);
  }
  QWidget* screen = setAction(app->context(), target, nlohmann::ordered_json(""), {}, app);
  // With no screen to show, the current page stays and no token recheck starts.
  if (!screen) return;
  app->navigator()->replaceTop(screen);
  if (app->context().connection.token_unchecked) app->tokenRecheck()->start();
}

}  // namespace lumora::app
