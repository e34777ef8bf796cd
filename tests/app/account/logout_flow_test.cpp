/*
 * Takes a logged-in window through the two ways out of a session: the logout the user starts and
 * the one a 401 answer forces. The user's way asks for confirmation, stops if changes are still
 * queued, and then wants the password, which the devserver checks. The forced way only asks, and
 * it keeps the queue. The tests judge the outcome by the dialogs, the toasts, the server's request
 * counts, the SQLite tables and the token, where the default token means logged out.
 */
#include "app/account/logout.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "account/login.h"
#include "account/logout.h"
#include "app/account/login.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/forms/set_edit_tex.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "db/db_helper.h"
#include "layout/manajemen.h"
#include "net/curl_transport.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/recording_qt_ui.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// A logged-in window on the home placeholder, talking to a devserver.
struct LoggedInWindow : ::testing::Test {
  // Declared first so that it is destroyed last: the context and the window that talk to it go
  // before it.
  std::unique_ptr<devserver::DevServer> server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;

  void SetUp() override {
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "Documents", server->apiBase(), "http://127.0.0.1:1/img/",
                                                   lumora::testing::kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    // A fatal failure in SetUp keeps the test body from running, so no test starts without its
    // login.
    ASSERT_TRUE(layout::httpSendjumlahmanajemen(*ctx));
    ASSERT_TRUE(account::setLogin(*ctx, "retail@lumora.test", "demo12345"));
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1200, 800);
    openStartScreen(root.get(), "halamanutama");
    root->show();
    QTest::qWait(10);
    // Drops what login and start may have shown, so that the tests can compare the whole list of
    // toasts.
    ui.toasts.clear();
  }
  // One row in m_resubmit is enough to count as unsent work; the tests never send it.
  void queueOneChange() {
    db::insertSqlite(ctx->db(), "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?",
                     {std::string("t_retail_transaksi"), std::string("insert"), std::string("eyJpZCI6MX0=")});
  }
  // Null while no dialog is open. alertText() then gives an empty text, but yes() and no() need an
  // open alert.
  QWidget* top() { return root->dialogs()->topCard(); }
  QString alertText() { return top() ? top()->findChild<QLabel*>("alertText")->text() : QString(); }
  void yes() { QTest::mouseClick(top()->findChild<QPushButton*>("alertYes"), Qt::LeftButton); }
  void no() { QTest::mouseClick(top()->findChild<QPushButton*>("alertNo"), Qt::LeftButton); }
  Json queue() { return db::selectSqlite(ctx->db(), "m_resubmit", "*"); }
};

TEST_F(LoggedInWindow, AUserLogoutWithAQueuedChangeNeverAsksThePassword) {
  queueOneChange();
  Logout(*ctx, root.get(), "");
  EXPECT_EQ(alertText(), "Yakin Untuk Logout Aplikasi ? Peringatan Seluruh Data Akan Terhapus.");
  yes();
  QTest::qWait(10);
  EXPECT_EQ(ui.toasts, std::vector<std::string>{"Masih Ada Data Yang Belum Resubmit, Silahkan Anda Resubmit Terlebih Dahulu Sebelum Anda Logout"});
  EXPECT_EQ(root->dialogs()->openCount(), 0);
  // No request at all shows that the queue is looked at before the password is asked for.
  EXPECT_EQ(server->requestCount("cek-password"), 0);
  EXPECT_NE(ctx->akun.token, lumora::testing::kTestDefaultToken);
}

TEST_F(LoggedInWindow, AUserLogoutChecksThePasswordThenWipesAndShowsTheLogin) {
  // Old values are put into the slots on purpose; only so can the later check show that opening
  // the dialog empties them.
  ctx->formSlots.setEdit("1")->setText("retail@lumora.test");
  ctx->formSlots.setEdit("2")->setText("demo12345");
  Logout(*ctx, root.get(), "");
  // "No" has to end the logout here, without going on to the password dialog.
  no();
  QTest::qWait(10);
  EXPECT_EQ(root->dialogs()->openCount(), 0);

  Logout(*ctx, root.get(), "");
  yes();
  QTest::qWait(10);
  // One open dialog, not two: the confirmation has gone and the password dialog has taken its
  // place.
  ASSERT_EQ(root->dialogs()->openCount(), 1);
  QWidget* dialog = top();
  ASSERT_EQ(dialog->objectName(), "passwordDialog");
  EXPECT_EQ(dialog->findChild<QLabel*>("passwordDialogTitle")->text(), "MASUKKAN PASSWORD ANDA");
  auto* field = dialog->findChild<SetEditTex*>("logoutPasswordField");
  EXPECT_EQ(field->label(), "Password");
  EXPECT_TRUE(field->isTextHidden());
  EXPECT_EQ(ctx->formSlots.EditTextku("1"), "");  // every slot emptied when the dialog opens

  QTest::keyClicks(field->lineEdit(), "salah");
  lumora::testing::saveGrab(root.get(), "logout_password_dialog.png");
  QTest::mouseClick(dialog->findChild<QPushButton*>("logoutButton"), Qt::LeftButton);
  EXPECT_EQ(ui.toasts, std::vector<std::string>{"Password Yang Anda Masukkan Salah"});
  EXPECT_EQ(top(), dialog);  // stays for another try
  // The shop's product table still exists, so the wrong password has wiped nothing.
  EXPECT_TRUE(db::selectSqlite(ctx->db(), "sqlite_master", "name", "where name = 't_retail_produk'").size() == 1);

  // The wrong text is still in the field, and the next keys would be added to it.
  field->lineEdit()->clear();
  QTest::keyClicks(field->lineEdit(), "demo12345");
  QTest::mouseClick(dialog->findChild<QPushButton*>("logoutButton"), Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_EQ(root->dialogs()->openCount(), 0);
  auto* login = qobject_cast<Login*>(root->navigator()->top());
  ASSERT_NE(login, nullptr);
  // The login is the only page left, so there is no way back to the home page.
  EXPECT_EQ(root->navigator()->count(), 1);
  EXPECT_EQ(login->emailField()->lineEdit()->text(), "");
  EXPECT_EQ(login->passwordField()->lineEdit()->text(), "");
  EXPECT_EQ(ctx->akun.token, lumora::testing::kTestDefaultToken);
  // The wipe drops the shop's table itself, while m_akun stays and only loses its rows.
  EXPECT_TRUE(db::selectSqlite(ctx->db(), "sqlite_master", "name", "where name = 't_retail_produk'").empty());
  EXPECT_EQ(db::selectSqlite(ctx->db(), "m_akun", "*").size(), 0u);
  lumora::testing::saveGrab(root.get(), "logout_back_on_login.png");
}

TEST_F(LoggedInWindow, APasswordDialogClosedOutsideEndsTheLogout) {
  Logout(*ctx, root.get(), "");
  yes();
  QTest::qWait(10);
  ASSERT_EQ(top()->objectName(), "passwordDialog");
  // The card's parent fills the space around it, and the point (5, 5) near its corner misses the
  // card.
  QTest::mouseClick(top()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::qWait(10);
  EXPECT_EQ(root->dialogs()->openCount(), 0);
  Logout(*ctx, root.get(), "");
  yes();
  QTest::qWait(10);
  QTest::mouseClick(top()->findChild<QAbstractButton*>("passwordDialogClose"), Qt::LeftButton);
  QTest::qWait(10);
  EXPECT_EQ(root->dialogs()->openCount(), 0);
  // Escape in the password field closes it too.
  Logout(*ctx, root.get(), "");
  yes();
  QTest::qWait(10);
  QTest::keyClick(top()->findChild<SetEditTex*>("logoutPasswordField")->lineEdit(), Qt::Key_Escape);
  EXPECT_EQ(root->dialogs()->openCount(), 0);
  // Counted over all three ways of closing: none of them may send the password check.
  EXPECT_EQ(server->requestCount("cek-password"), 0);
  EXPECT_NE(ctx->akun.token, lumora::testing::kTestDefaultToken);
}

TEST_F(LoggedInWindow, AForcedLogoutAsksOnlyThenWipesKeepingTheQueueAndCloses) {
  queueOneChange();
  const Json before = queue();
  // The answer holds for both password checks below, so the question can be raised twice.
  server->setStatus("cek-password", 401, "Akun Anda Telah Login Di Perangkat Lain");
  // Any write answered 401 starts it; "Tidak" keeps the user logged in.
  EXPECT_FALSE(account::cekPassword(*ctx, "x"));
  // The dialog need not be there when cekPassword returns, so the test waits up to two seconds for
  // it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return root->dialogs()->openCount() == 1; }, 2000));
  EXPECT_EQ(alertText(), "Akun Anda Telah Login Di Perangkat Lain");
  no();
  QTest::qWait(10);
  EXPECT_TRUE(root->isVisible());
  // The account's row is still there, so "no" has wiped nothing.
  EXPECT_EQ(db::selectSqlite(ctx->db(), "m_akun", "*").size(), 1u);

  EXPECT_FALSE(account::cekPassword(*ctx, "x"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return root->dialogs()->openCount() == 1; }, 2000));
  lumora::testing::saveGrab(root.get(), "forced_logout_confirmation.png");
  yes();
  QTest::qWait(10);
  EXPECT_FALSE(root->isVisible());
  // The queue must be the same row for row, although the shop's tables are gone. The user's own
  // logout never gets this far with a queued change.
  EXPECT_EQ(queue(), before);
  EXPECT_TRUE(db::selectSqlite(ctx->db(), "sqlite_master", "name", "where name = 't_retail_produk'").empty());
  EXPECT_EQ(ctx->akun.token, lumora::testing::kTestDefaultToken);
}

}  // namespace
}  // namespace lumora::app
