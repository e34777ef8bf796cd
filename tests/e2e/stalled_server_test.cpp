// A back office that accepts and never answers: every request ends at its time-out, the wait dialog
// closes with the network message, and the window answers all along.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "account/akun.h"
#include "app/account/login.h"
#include "app/account/sync_tampilan.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/set_edit_tex.h"
#include "app/net/threaded_transport.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "db/db_helper.h"
#include "net/curl_transport.h"
#include "support/app_fixture.h"
#include "support/recording_qt_ui.h"
#include "support/stalling_server.h"

namespace lumora::app {
namespace {

constexpr net::Timeouts kShort{2000, 300};

struct StalledWindow {
  lumora::testing::StallingServer stalled;
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;
  int ticks = 0;
  int waitShownTicks = 0;  // ticks seen while the wait dialog was up
  QTimer tick;

  StalledWindow() {
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "Documents", stalled.apiBase(),
                                                   "http://127.0.0.1:1/img/", "DEVLUMOx"},
                                    ui);
    ctx->setTransport(std::make_shared<ThreadedTransport>(std::make_shared<net::CurlTransport>(kShort), kShort));
    ctx->db().open();
    // The login address, as a layout downloaded before any login leaves it.
    db::insertSqlite(ctx->db(), "m_mobile_sqlite", "id, nama, url_get, url_post", "?, ?, ?, ?",
                     {int64_t{1}, std::string("m_akun"), std::string("akun-mobile"), std::string("login-mobile")});
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    QObject::connect(&tick, &QTimer::timeout, [this] {
      ++ticks;
      if (root->dialogs()->openCount() > 0) ++waitShownTicks;
    });
    tick.start(20);
  }
};

TEST(StalledServer, LoginTimesOutWithTheNetworkMessageAndTheWindowStaysResponsive) {
  StalledWindow w;
  auto* login = new Login(*w.ctx);
  w.root->navigator()->push(login);
  w.root->show();
  w.root->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == login->emailField()->lineEdit(); }, 2000));
  QTest::keyClicks(QApplication::focusWidget(), "retail@lumora.test");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), "demo12345");
  QElapsedTimer clock;
  clock.start();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  const qint64 took = clock.elapsed();

  EXPECT_GE(took, 250);
  EXPECT_LT(took, 3000);
  EXPECT_GE(w.waitShownTicks, 5);  // the wait dialog was up and the window kept turning
  EXPECT_EQ(w.root->dialogs()->openCount(), 0);
  EXPECT_EQ(w.ui.toasts, std::vector<std::string>{"Tidak Terkoneksi Ke Internet"});
  EXPECT_EQ(QApplication::focusWidget(), login->passwordField()->lineEdit());
  EXPECT_EQ(w.root->navigator()->top(), login);
}

TEST(StalledServer, SyncTampilanAplikasiEndsWithItsMessageAndClosesTheWaitDialogOnce) {
  StalledWindow w;
  auto* page = new QWidget;
  w.root->navigator()->push(page);
  w.root->show();
  SyncTampilanAplikasi(*w.ctx, page);
  ASSERT_EQ(w.root->dialogs()->openCount(), 1);
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(w.root->dialogs()->topCard()->findChild<QPushButton*>("alertYes"), Qt::LeftButton);
  // A second after the question has closed the re-sync starts, under its wait dialog.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.ui.toasts.empty(); }, 5000));
  EXPECT_LT(clock.elapsed(), 4000);
  EXPECT_GE(w.waitShownTicks, 5);
  EXPECT_EQ(w.root->dialogs()->openCount(), 0);
  EXPECT_EQ(w.ui.toasts, std::vector<std::string>{account::kTidakTerhubung});
  EXPECT_EQ(w.root->navigator()->top(), page);
}

}  // namespace
}  // namespace lumora::app
