#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/ui.h"

namespace lumora::app {

class ToastHost;

// The screen side of the core's Ui port.
class QtUi : public Ui {
 public:
  // Attaches the root window; before that a message raises only the desktop notification.
  void setRoot(QWidget* root, ToastHost* toasts);
  QWidget* root() const { return root_; }
  void setForcedLogoutHandler(std::function<void(const QString&)> fn) { forcedLogout_ = std::move(fn); }

  void toast(const std::string& text) override;
  void toastWarning(const std::string& text) override;
  // The wait dialog opens when the event loop next turns: a wait that ends before then (a save on
  // this thread, which nothing could paint over anyway) makes no dialog and repaints nothing.
  void showWait() override;
  void closeWait() override;
  void startForcedLogout(const std::string& text) override;
  void later(int delayMs, std::function<void()> fn) override;
  // A message on the window only, never raised as a desktop notification (what a scanner typed).
  virtual void toastOnScreen(const std::string& text);

 private:
  void message(const std::string& text, bool warning);
  QPointer<QWidget> root_;
  // Scheduled calls die with the port, so none outlives the context it captured.
  std::unique_ptr<QObject> guard_ = std::make_unique<QObject>();
  ToastHost* toasts_ = nullptr;
  int waitsToOpen_ = 0;  // asked for, not open yet
  std::function<void(const QString&)> forcedLogout_;
};

}  // namespace lumora::app
