/*
 * Starts the program's window on an empty database against a devserver and follows the splash to
 * its end. The splash goes in as the first page, its requests travel over the app's own transport,
 * and its finishing signal names the screen that follows. The test then looks in three places: the
 * page on top of the navigator, the requests the server counted, and the tables the answers left
 * in the database.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "app/account/login.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/qt_ui.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "app/startup/platform.h"
#include "common/context.h"
#include "db/db_helper.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"

namespace lumora::app {
namespace {

TEST(StartUpAgainstDevServer, AnEmptyDatabaseGetsThePreLoginLayoutAndTheLoginScreen) {
  auto server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  QtUi ui;
  Context ctx(ContextOptions{dir.path() / "Documents", server->apiBase(), "http://127.0.0.1:1/img/",
                             lumora::testing::kTestDefaultToken},
              ui);
  installPlatform(ctx);  // the app's own transport: libcurl on a worker thread
  MyApp root(ctx, ui);
  root.resize(1200, 800);
  root.setSplashSized(true);
  setUkuranLayarr(&root, true);
  auto* splash = new AppSplash(ctx);
  QSignalSpy finished(splash, &AppSplash::loadingFinished);
  root.navigator()->push(splash);
  root.show();

  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(finished.at(0).at(0).toString(), "login");
  QTest::qWait(10);
  ASSERT_NE(qobject_cast<Login*>(root.navigator()->top()), nullptr);
  root.grab().save(lumora::testing::testOutput("startup_devserver_login.png"));

  EXPECT_EQ(server->requestCount("jumlah-manajemen"), 1);
  EXPECT_EQ(server->requestCount("manajemen-widget"), 1);
  EXPECT_EQ(server->lastRequest("manajemen-widget")->headers["token"], lumora::testing::kTestDefaultToken);
  // The layout's list of tables and the tables themselves are checked apart: m_akun must be named
  // in m_mobile_sqlite and also exist in SQLite's own catalogue.
  auto defs = db::selectSqlite(ctx.db(), "m_mobile_sqlite", "nama");
  EXPECT_EQ(defs.dump(), R"([{"nama":"m_akun"}])");
  EXPECT_EQ(db::selectSqlite(ctx.db(), "sqlite_master", "name", "where name = 'm_akun'").size(), 1u);
}

}  // namespace
}  // namespace lumora::app
