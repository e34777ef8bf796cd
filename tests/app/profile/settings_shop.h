/*
 * Starts a devserver, logs a retail shop in and shows the app window, so that a test can push
 * screens and work them as a user would. The helpers build on each other: answer() and masuk()
 * look in the top dialog and click through tap(), while pushed() builds a screen from its action
 * and hands it to push(). Tests read the outcome from the recorded toasts, the local database and
 * the server's request counts, which start empty once the constructor is done.
 */
#pragma once
// A retail shop logged in against the devserver, its rows downloaded, in a 1366x768 window: the
// settings screens are opened on it and driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>

#include "account/akun.h"
#include "account/login.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/forms/set_edit_tex.h"
#include "app/profile/pushed_page.h"
#include "app/router/set_action.h"
#include "app/startup/my_app.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "startup/startup.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/recording_qt_ui.h"
#include "sync/sync_download.h"

namespace lumora::testing {

struct SettingsShop {
  static constexpr int64_t kRetail = 2;
  std::unique_ptr<devserver::DevServer> server;
  TempDir dir;
  // Declared before ctx and root, which are both built with it, so it outlives them.
  RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<app::MyApp> root;

  explicit SettingsShop(QSize size = {1366, 768}) {
    server = startDevServer();
    // The picture address is not the devserver's, so pictures are not loaded from it and add
    // nothing to its request counts.
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "home" / "Documents", server->apiBase(),
                                                   "http://127.0.0.1:1/img/", kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    root = std::make_unique<app::MyApp>(*ctx, ui);
    root->resize(size);
    // A page below the tested screens gives Escape and the back arrow somewhere to return to.
    root->navigator()->push(new app::PlaceholderPage(*ctx, "menu", "Menuutama", "Menu Utama"));
    root->show();
    // Qt reports a focus widget only while a window of the application is active, and key()
    // depends on it.
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
    // EXPECT and not ASSERT, because ASSERT returns from the function with a value that a
    // constructor cannot give.
    EXPECT_TRUE(account::setLogin(*ctx, "retail@lumora.test", "demo12345"));
    EXPECT_TRUE(startup::ModulLoading(*ctx).has_value());
    sync::simpandatasinkornisasi(*ctx);
    lumora::setSize(ctx->setting_size, ctx->setting.ukuran_tulisan, size.width(), size.height());
    ui.toasts.clear();
    // The login and the download have sent requests of their own; tests count from zero after
    // them.
    server->resetRequestCounts();
  }
  ~SettingsShop() {
    // The window goes first because it uses the context, and the server stops last, when neither
    // is left to call it.
    root.reset();
    ctx.reset();
    server->stop();
  }
  db::Database& db() { return ctx->db(); }
  QWidget* top() const { return root->navigator()->top(); }
  QWidget* dialog() const { return root->dialogs()->topCard(); }
  template <typename T>
  T* push(T* screen) {
    app::Navigate(top(), screen);
    QApplication::processEvents();
    return screen;
  }
  // A click where the control answers it: a check box or radio button on its mark.
  static QPoint spotOf(QWidget* w) {
    // A wide check box can have its centre beyond the part that reacts, so the click goes to the
    // mark at the left: (6, 10) for a height of 20.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) return {6, w->height() / 2};
    return w->rect().center();
  }
  static void tap(QWidget* w) {
    // A failed ASSERT leaves only this helper; the calling test records the failure and goes on.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, spotOf(w));
    QApplication::processEvents();
  }
  void answer(const char* button) {
    ASSERT_NE(dialog(), nullptr) << button;
    tap(dialog()->findChild<QAbstractButton*>(button));
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : root.get(), k, m);
    QApplication::processEvents();
  }
  static void type(app::SetEditTex* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
  }
  // The password dialog: typed text and its button ("MASUK", or "LOGOUT" for the logout).
  void masuk(const QString& password, const char* button = "masukButton") {
    ASSERT_NE(dialog(), nullptr);
    ASSERT_EQ(dialog()->objectName(), "passwordDialog");
    type(dialog()->findChild<app::SetEditTex*>("logoutPasswordField"), password);
    answer(button);
  }
  std::string lastToast() const { return ui.toasts.empty() ? "" : ui.toasts.back(); }
  bool grab(const QString& name) {
    QTest::qWait(30);
    return saveGrab(root.get(), name);
  }
};

// A settings screen pushed as the settings list pushes it.
template <typename T>
T* pushed(SettingsShop& s, const char* action) {
  // The current top screen is the opener, so it must be read before push() changes it.
  QWidget* screen = app::setAction(*s.ctx, action, nlohmann::ordered_json(""), {}, s.top());
  app::showAsPage(*s.ctx, screen);
  s.push(screen);
  // Null when the action leads to another type of screen, so callers can assert the result.
  return qobject_cast<T*>(screen);
}

}  // namespace lumora::testing
