#pragma once
// A window started as the program starts: the splash as its first page, shown, and left once start-up
// chose the next screen (the login, or the home screen of a stored account).
#include <QSignalSpy>
#include <QString>
#include <QTest>

#include "app/account/login.h"
#include "app/common/navigator.h"
#include "app/forms/set_edit_tex.h"
#include "app/shell/home_page.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"

namespace lumora::testing {

inline void startWithSplash(Context& ctx, app::MyApp& root) {
  auto* splash = new app::AppSplash(ctx);
  root.navigator()->push(splash);
  QSignalSpy finished(splash, &app::AppSplash::loadingFinished);
  root.show();
  finished.wait(15000);
}

// The login screen on top of root, filled in and sent; whether the home screen came.
inline bool loginThroughScreen(app::MyApp& root, const QString& email, const QString& password = "demo12345") {
  auto* l = qobject_cast<app::Login*>(root.navigator()->top());
  if (!l) return false;
  for (auto [field, text] : {std::pair{l->emailField(), email}, std::pair{l->passwordField(), password}}) {
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
  }
  QTest::mouseClick(l->masukButton(), Qt::LeftButton);
  return QTest::qWaitFor([&] { return qobject_cast<app::HomePage*>(root.navigator()->top()) != nullptr; }, 15000);
}

}  // namespace lumora::testing
