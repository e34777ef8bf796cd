#pragma once
#include <QList>
#include <optional>
#include <QWidget>

#include "app/common/modules.h"

namespace lumora {
class Context;
}

namespace lumora::app {

class Navigator;
class DialogHost;
class ToastHost;
class QtUi;
class TokenRecheck;

// The application root: one frameless window holding the page stack, the dialogs and the messages.
class MyApp : public QWidget {
  Q_OBJECT
 public:
  MyApp(Context& ctx, QtUi& ui, QWidget* parent = nullptr);
  ~MyApp() override;

  Context& context() { return ctx_; }
  Navigator* navigator() const { return navigator_; }
  DialogHost* dialogs() const { return dialogs_; }
  ToastHost* toasts() const { return toasts_; }
  // The start-up shrank the window for the splash and it has not been restored yet.
  bool splashSized() const { return splashSized_; }
  void setSplashSized(bool v) { splashSized_ = v; }

  // listKamera: the system's cameras, listed once, when first asked (the camera module is not
  // loaded at start); the camera screen takes the first.
  const QList<CameraDevice>& listKamera();
  void setListKamera(QList<CameraDevice> cameras);
  // Tries the token check again after a start without the server.
  TokenRecheck* tokenRecheck() const { return tokenRecheck_; }

  // The root of any widget's window (null when the widget is not inside one).
  static MyApp* of(QWidget* w);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  Context& ctx_;
  QtUi& ui_;
  Navigator* navigator_;
  DialogHost* dialogs_;
  ToastHost* toasts_;
  TokenRecheck* tokenRecheck_;
  std::optional<QList<CameraDevice>> listKamera_;
  bool splashSized_ = false;
};

// Window size for the splash (true: width / 3, height / 3.3) or back (false: times 3 and 3.3), centred.
void setUkuranLayarr(QWidget* window, bool first);

// Opens the screen of an action word in place of the current page (what start-up, login and logout do).
// When the token could not be checked (no server) the check is tried again until the server answers.
void openStartScreen(MyApp* app, const QString& target);

}  // namespace lumora::app
