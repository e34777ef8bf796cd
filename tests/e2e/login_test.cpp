// The app driven on the offscreen platform against the devserver: start-up, login, logout and the
// start-up token check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "account/login.h"
#include "account/akun.h"
#include "build_config.h"
#include "app/account/login.h"
#include "app/account/logout.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/toast.h"
#include "app/forms/set_edit_tex.h"
#include "app/shell/home_page.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "app/startup/platform.h"
#include "app/startup/token_recheck.h"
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

// Runs the whole program inside the test and checks three sides of each step: the window, the
// local database and the requests the server counted. EndToEnd owns a server and a documents
// folder, and AppRun builds a context, window and splash on that folder; start() then tells which
// screen the loads opened. Restart first logs in on the same folder without a window, so its
// AppRun finds a stored session. countOf reads the database side with a count(*) query; its where
// text has to bring the word "where" itself, and values fill the question marks in it.
int64_t countOf(Context& ctx, const std::string& table, const std::string& where = "", const db::SqlValues& values = {}) {
  return db::selectSqlite(ctx.db(), table, "count(*) AS n", where, "", values)[0]["n"].get<int64_t>();
}

// One run of the program: a context on the documents folder, the app's own platform layers, the root
// window and the splash, as main() builds them.
struct AppRun {
  // The member order matters: root refers to ctx and ui, and ctx to ui. Members are destroyed in
  // reverse, so the window goes first and the ui last.
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;
  AppSplash* splash = nullptr;

  AppRun(const std::filesystem::path& documents, const std::string& apiBase) {
    ctx = std::make_unique<Context>(
        ContextOptions{documents, apiBase, "http://127.0.0.1:1/img/", lumora::testing::kTestDefaultToken}, ui);
    // The platform layers are installed before the window and the splash are built, so both get a
    // context that is already complete.
    installPlatform(*ctx);
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1200, 800);
    root->setSplashSized(true);
    setUkuranLayarr(root.get(), true);
    splash = new AppSplash(*ctx);
    root->navigator()->push(splash);
  }
  // Shows the window and waits for the start-up loads; answers the screen they opened ("" for none).
  QString start() {
    // Gives "timeout" when the loads do not end within 15 seconds, a word apart from "", so a hang
    // is not taken for a start that opened no screen.
    QSignalSpy finished(splash, &AppSplash::loadingFinished);
    root->show();
    if (!finished.wait(15000)) return "timeout";
    QTest::qWait(20);
    // The first argument of the first emission is the name of the screen.
    return finished.at(0).at(0).toString();
  }
  // Null unless that screen is on top, so the tests use login() and home() to ask which screen is
  // open.
  Login* login() { return qobject_cast<Login*>(root->navigator()->top()); }
  HomePage* home() { return qobject_cast<HomePage*>(root->navigator()->top()); }
  // Clears first, so a second try replaces the earlier text instead of adding to it. An empty text
  // leaves the field blank.
  void type(SetEditTex* field, const QString& text) {
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
  }
  // True says only that the form was filled and the button clicked; whether the login worked has
  // to be read from the toasts or from home(). False means the login screen was not on top.
  bool masuk(const QString& email, const QString& password) {
    Login* l = login();
    if (!l) return false;
    type(l->emailField(), email);
    type(l->passwordField(), password);
    QTest::mouseClick(l->masukButton(), Qt::LeftButton);
    QTest::qWait(20);
    return true;
  }
  // Gives an empty text both when no dialog is open and when the top one has no alert label.
  QString alertText() {
    QWidget* card = root->dialogs()->topCard();
    auto* label = card ? card->findChild<QLabel*>("alertText") : nullptr;
    return label ? label->text() : QString();
  }
};

// gtest builds the fixture anew for each test, so every test has its own server, request counts
// and folder. Within one test the folder stays the same, which lets a later context find the
// database an earlier one left.
struct EndToEnd : ::testing::Test {
  std::unique_ptr<devserver::DevServer> server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  std::filesystem::path documents() const { return dir.path() / "home" / "Documents"; }
};

TEST_F(EndToEnd, FromAnEmptyDatabaseThroughLoginToTheHomeScreenAndBack) {
  AppRun app(documents(), server->apiBase());
  ASSERT_EQ(app.start(), "login");
  ASSERT_NE(app.login(), nullptr);
  // AppRun asked for 1200 x 800; with a screen open the height is expected to be one less.
  EXPECT_EQ(app.root->size(), QSize(1200, 799));
  Context& ctx = *app.ctx;

  ASSERT_TRUE(app.masuk("", "demo12345"));
  EXPECT_EQ(app.ui.toasts, std::vector<std::string>{"Email Atau Password Belum Di Isi"});
  // The empty email is caught in the app: no request reached the server.
  EXPECT_EQ(server->requestCount("login-mobile"), 0);

  app.ui.toasts.clear();
  ASSERT_TRUE(app.masuk("retail@lumora.test", "bukan-ini"));
  EXPECT_EQ(app.ui.toasts, std::vector<std::string>{"Email Atau Password Salah"});
  ASSERT_NE(app.login(), nullptr);
  EXPECT_EQ(app.login()->emailField()->lineEdit()->text(), "retail@lumora.test");  // typed texts stay
  EXPECT_EQ(app.root->dialogs()->openCount(), 0);

  app.ui.toasts.clear();
  ASSERT_TRUE(app.masuk("retail@lumora.test", "demo12345"));
  // The login goes on loading after the click, so the home screen is waited for and not expected
  // at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.home() != nullptr; }, 10000));
  // One screen in the navigator means that neither the splash nor the login is left below the home
  // screen.
  EXPECT_EQ(app.root->navigator()->count(), 1);
  EXPECT_EQ(app.root->dialogs()->openCount(), 0);
  EXPECT_TRUE(app.ui.toasts.empty());
  lumora::testing::saveGrab(app.root.get(), "e2e_home_after_login.png");

  // The token in the database and the one in memory have to agree, since a later start has only
  // the database to go by.
  EXPECT_EQ(db::selectSqlite(ctx.db(), "m_token", "token")[0]["token"], ctx.akun.token);
  EXPECT_EQ(countOf(ctx, "m_akun"), 1);
  EXPECT_EQ(countOf(ctx, "toko"), 1);
  EXPECT_EQ(countOf(ctx, "agen"), 1);
  EXPECT_GT(countOf(ctx, "menus"), 0);
  EXPECT_EQ(countOf(ctx, "m_settingan_aplikasi", "where kategori = 'Nota'"), 6);
  EXPECT_EQ(countOf(ctx, "m_settingan_aplikasi", "where kategori = 'Koneksi'"), 2);
  // A new install starts in the build's connection mode ("Online & Offline" unless set otherwise).
  EXPECT_EQ(countOf(ctx, "m_settingan_aplikasi", "where kategori = 'Koneksi' and status = 1 and nama_fild = ?",
                    {std::string(build::kFirstConnection)}),
            1);
  EXPECT_EQ(countOf(ctx, "m_settingan_aplikasi", "where kategori = 'Timeline'"), 3);
  // sqlite_master is SQLite's own list of tables, so a count of 3 means that all three were
  // created.
  EXPECT_EQ(countOf(ctx, "sqlite_master", "where name in ('t_retail_produk', 't_retail_transaksi', 't_checking')"), 3);
  EXPECT_EQ(ctx.akun.id_toko, "2");
  EXPECT_EQ(ctx.pos.tabel_kode, "retail");
  EXPECT_TRUE(ctx.akun.nota_kode_transaksi);

  // The user changes a receipt flag, logs out and logs in again: the settings are not seeded twice.
  db::updateSqlite(ctx.db(), "m_settingan_aplikasi", "status = 1", "nama_fild = 'Alamat'");
  // Keeps whole rows, with the changed flag in them. The comparison after the second login
  // therefore catches added rows as well as a flag set back.
  const Json settings = db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "*", "where kategori in ('Nota', 'Koneksi', 'Timeline')");
  Logout(ctx, app.root.get(), "");
  // Two dialogs come in turn: the yes-or-no question, then one that asks for the password again.
  // The short wait lets the second take the first one's place before topCard() is read.
  QTest::mouseClick(app.root->dialogs()->topCard()->findChild<QPushButton*>("alertYes"), Qt::LeftButton);
  QTest::qWait(20);
  QWidget* dialog = app.root->dialogs()->topCard();
  ASSERT_NE(dialog, nullptr);
  QTest::keyClicks(dialog->findChild<SetEditTex*>("logoutPasswordField")->lineEdit(), "demo12345");
  QTest::mouseClick(dialog->findChild<QPushButton*>("logoutButton"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.login() != nullptr; }, 10000));
  // Unlike after a wrong password, nothing typed earlier may be left in the fields after a logout.
  EXPECT_EQ(app.login()->emailField()->lineEdit()->text(), "");
  EXPECT_EQ(app.login()->passwordField()->lineEdit()->text(), "");
  EXPECT_EQ(app.root->size(), QSize(1200, 799));

  ASSERT_TRUE(app.masuk("retail@lumora.test", "demo12345"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.home() != nullptr; }, 10000));
  EXPECT_EQ(db::selectSqlite(ctx.db(), "m_settingan_aplikasi", "*", "where kategori in ('Nota', 'Koneksi', 'Timeline')"), settings);
  // The flag set in the database before the logout has to be back in memory, so the login reads
  // the stored settings and not defaults.
  EXPECT_TRUE(ctx.akun.nota_alamat);
}

// The login done with keys only: type, Tab, type, Enter; after a wrong password the focus is back in the
// password field and Enter sends the next try.
TEST_F(EndToEnd, LoginWithTheKeyboardOnly) {
  AppRun app(documents(), server->apiBase());
  ASSERT_EQ(app.start(), "login");
  // Qt reports a focus widget only while one of the program's windows is active, so without this
  // call focus() could stay null.
  app.root->activateWindow();
  // Asked anew at each use, because the keys sent in between move the focus.
  auto focus = [] { return QApplication::focusWidget(); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return focus() == app.login()->emailField()->lineEdit(); }, 2000));
  QTest::keyClicks(focus(), "retail@lumora.test");
  QTest::keyClick(focus(), Qt::Key_Tab);
  ASSERT_EQ(focus(), app.login()->passwordField()->lineEdit());
  QTest::keyClicks(focus(), "bukan-ini");
  // Return here and Enter further down are different keys in Qt, the main one and the one on the
  // number pad; the test covers both.
  QTest::keyClick(focus(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.ui.toasts.empty(); }, 10000));
  EXPECT_EQ(app.ui.toasts, std::vector<std::string>{"Email Atau Password Salah"});
  EXPECT_EQ(app.root->dialogs()->openCount(), 0);
  ASSERT_EQ(focus(), app.login()->passwordField()->lineEdit());
  EXPECT_TRUE(app.login()->passwordField()->lineEdit()->hasSelectedText());  // typing replaces it

  // Tab after the password reaches "Masuk" before the show-password eye; Space there does not show it.
  QTest::keyClick(focus(), Qt::Key_Tab);
  EXPECT_EQ(focus(), app.login()->masukButton());
  QTest::keyClick(focus(), Qt::Key_Tab);
  EXPECT_EQ(focus(), app.login()->visibilityButton());
  // Two steps back, from the eye over "Masuk" to the password field.
  QTest::keyClick(focus(), Qt::Key_Backtab);
  QTest::keyClick(focus(), Qt::Key_Backtab);
  ASSERT_EQ(focus(), app.login()->passwordField()->lineEdit());
  EXPECT_TRUE(app.login()->passwordHidden());

  QTest::keyClicks(focus(), "demo12345");
  // Shows that the new text took the place of the selected one; otherwise the field would hold
  // both passwords in a row.
  EXPECT_EQ(app.login()->passwordField()->text(), "demo12345");
  QTest::keyClick(focus(), Qt::Key_Enter);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.home() != nullptr; }, 10000));
  EXPECT_EQ(app.ctx->akun.email, "retail@lumora.test");
}

// A database left by a login in an earlier run of the program.
struct Restart : EndToEnd {
  // Plays the earlier run without a window. installPlatform is not called here, so the transport
  // is set by hand. The context ends with this method and leaves only its files behind, and the
  // counts are reset last so that the tests see only the requests of their own AppRun.
  void SetUp() override {
    RecordingUi ui;
    Context ctx(ContextOptions{documents(), server->apiBase(), "", lumora::testing::kTestDefaultToken}, ui);
    ctx.setTransport(std::make_shared<net::CurlTransport>());
    ASSERT_TRUE(layout::httpSendjumlahmanajemen(ctx));
    ASSERT_TRUE(account::setLogin(ctx, "klinik@lumora.test", "demo12345"));
    server->resetRequestCounts();
  }
};

TEST_F(Restart, TheTokenCheckRunsAndTheHomeScreenOpens) {
  // Added after the login in SetUp, so the total of 2 found in the local database below has to
  // come from this start.
  server->seedRows(7, "t_klinik_produk", Json::parse(R"([{"nama": "Paracetamol"}, {"nama": "Kasa Steril"}])"));
  AppRun app(documents(), server->apiBase());
  ASSERT_EQ(app.start(), "halamanutama");
  EXPECT_NE(app.home(), nullptr);
  EXPECT_EQ(app.root->size(), QSize(1200, 799));
  EXPECT_EQ(server->requestCount("deteksi-token-mobile/Windows"), 1);
  // The stored token travels in the request's header and not in its path.
  EXPECT_EQ(server->lastRequest("deteksi-token-mobile/Windows")->headers["token"], app.ctx->akun.token);
  EXPECT_EQ(db::selectSqlite(app.ctx->db(), "m_mobile_sqlite", "total_data", "where nama = 't_klinik_produk'")[0]["total_data"], 2);
  EXPECT_EQ(app.ctx->akun.email, "klinik@lumora.test");
  EXPECT_EQ(app.ctx->pos.tabel_kode, "klinik");
}

TEST_F(Restart, WithoutTheServerTheHomeScreenOpensAndTheTokenIsCheckedOnceTheServerAnswers) {
  server->seedRows(7, "t_klinik_produk", Json::parse(R"([{"nama": "Paracetamol"}, {"nama": "Kasa Steril"}])"));
  server->stop();
  AppRun app(documents(), server->apiBase());
  // A download an earlier run left unfinished.
  app.ctx->db().open();
  // The start has not run yet, so the database was opened by hand for this. The row is changed
  // before start(), which then meets a download marked as open with 2 rows to fetch.
  db::updateSqlite(app.ctx->db(), "m_mobile_sqlite", "total_data = 2, status_sync = 1", "nama = 't_klinik_produk'");
  ASSERT_EQ(app.start(), "halamanutama");
  ASSERT_NE(app.home(), nullptr);
  EXPECT_EQ(app.root->size(), QSize(1200, 799));
  EXPECT_EQ(app.ui.toasts, std::vector<std::string>{account::kTidakTerhubung});  // it says it is offline
  EXPECT_EQ(app.ctx->akun.email, "klinik@lumora.test");                        // on the local data
  EXPECT_EQ(app.ctx->pos.tabel_kode, "klinik");
  // The flag and the recheck belong together: both are on while the token is unconfirmed, and both
  // have to be off once the server has accepted it.
  EXPECT_TRUE(app.ctx->connection.token_unchecked);
  TokenRecheck* recheck = app.root->tokenRecheck();
  EXPECT_TRUE(recheck->active());
  QTest::qWait(20);
  lumora::testing::saveGrab(app.root.get(), "e2e_offline_start_home.png");

  recheck->tryNow();  // still no server: quietly, no second message
  EXPECT_EQ(app.ui.toasts.size(), 1u);
  EXPECT_TRUE(recheck->active());

  server->start();
  // tryNow() has its answer when it returns, so the next lines need no wait. Only the product
  // download runs on afterwards and is waited for.
  recheck->tryNow();
  EXPECT_FALSE(recheck->active());
  EXPECT_FALSE(app.ctx->connection.token_unchecked);
  EXPECT_EQ(server->requestCount("deteksi-token-mobile/Windows"), 2);  // the quiet try, then the check
  EXPECT_EQ(app.ui.toasts.size(), 1u);
  EXPECT_NE(app.home(), nullptr);
  // The download the offline start could not make runs now.
  EXPECT_TRUE(QTest::qWaitFor([&] { return countOf(*app.ctx, "t_klinik_produk") == 2; }, 5000));
}

TEST_F(Restart, ATokenRefusedOnceTheServerIsBackAsksForTheForcedLogoutAndTidakKeepsTheHomeScreen) {
  server->stop();
  AppRun app(documents(), server->apiBase());
  ASSERT_EQ(app.start(), "halamanutama");
  // Revoked while the server is down: the start could not notice it, so the refusal first shows in
  // the recheck.
  server->revokeTokens();
  server->start();
  app.root->tokenRecheck()->tryNow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.root->dialogs()->openCount() == 1; }, 3000));
  EXPECT_EQ(app.alertText(), "Sesi Login Tidak Valid, Silahkan Login Kembali");
  QTest::mouseClick(app.root->dialogs()->topCard()->findChild<QPushButton*>("alertNo"), Qt::LeftButton);
  EXPECT_EQ(app.root->dialogs()->openCount(), 0);
  EXPECT_NE(app.home(), nullptr);
  EXPECT_TRUE(app.root->isVisible());
  // Answering no must not touch the stored account.
  EXPECT_EQ(countOf(*app.ctx, "m_akun"), 1);  // still logged in
}

TEST_F(Restart, ATokenTheServerRefusesAsksForTheForcedLogout) {
  server->revokeTokens();
  AppRun app(documents(), server->apiBase());
  // "" means the loads ended without opening a screen, so the splash is still on top under the
  // question.
  EXPECT_EQ(app.start(), "");
  EXPECT_EQ(app.root->navigator()->top(), app.splash);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.root->dialogs()->openCount() == 1; }, 3000));
  EXPECT_EQ(app.alertText(), "Sesi Login Tidak Valid, Silahkan Login Kembali");
  // The layout check's read and the account read each say so; the token check then asks.
  EXPECT_EQ(app.ui.toasts, std::vector<std::string>(2, "Waktu Login Sudah Habis. Anda Harus Login Kembali."));
  // Neither message is drawn over the question.
  if (QFrame* toast = app.root->toasts()->current(); toast && toast->isVisible()) {
    // The card's corner is mapped into the window's coordinates, because a widget's own geometry
    // is relative to its parent and could not be compared with the toast's.
    QWidget* card = app.root->dialogs()->topCard();
    EXPECT_FALSE(toast->geometry().intersects(QRect(card->mapTo(app.root.get(), QPoint()), card->size())));
  }
  lumora::testing::saveGrab(app.root.get(), "e2e_forced_logout_at_start.png");

  // "Tidak": the splash offers the loads again and the window's close.
  QTest::mouseClick(app.root->dialogs()->topCard()->findChild<QPushButton*>("alertNo"), Qt::LeftButton);
  EXPECT_EQ(app.root->dialogs()->openCount(), 0);
  ASSERT_TRUE(app.splash->retryButton()->isVisible());
  EXPECT_TRUE(app.splash->windowButtons()->isVisible());
  // The splash window a third of 1366 x 768 and of 1024 x 600.
  const QSize was = app.root->size();
  // The widths are the thirds rounded down: 1366 / 3 gives 455 and 1024 / 3 gives 341. The retry
  // button has to lie wholly inside the window even at the smaller size.
  for (QSize splash : {QSize(455, 233), QSize(341, 182)}) {
    app.root->resize(splash);
    QTest::qWait(10);
    EXPECT_TRUE(app.root->rect().contains(app.splash->retryButton()->geometry()));
    lumora::testing::saveGrab(app.root.get(),
                              QString("e2e_splash_after_tidak_%1x%2.png").arg(splash.width()).arg(splash.height()));
  }
  app.root->resize(was);
  // The spy in start() is gone by now, so the retry needs its own. The signal may already come
  // during the click, hence the count is asked before waiting.
  QSignalSpy again(app.splash, &AppSplash::loadingFinished);
  QTest::mouseClick(app.splash->retryButton(), Qt::LeftButton);
  ASSERT_TRUE(again.count() == 1 || again.wait(10000));
  EXPECT_EQ(again.at(0).at(0).toString(), "");
  // The tokens are still revoked, so the retry has to end in the same question.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.root->dialogs()->openCount() == 1; }, 3000));
  EXPECT_EQ(app.alertText(), "Sesi Login Tidak Valid, Silahkan Login Kembali");
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // Sent to whichever widget has the focus, as a real key press would be, so it also shows that
  // the question holds the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // Escape answers "Tidak"
  EXPECT_EQ(app.root->dialogs()->openCount(), 0);
  EXPECT_TRUE(app.root->isVisible());

  // "Ya" ends the application after the wipe.
  QTest::mouseClick(app.splash->retryButton(), Qt::LeftButton);
  // The retry runs the loads again before it asks, hence the longer wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.root->dialogs()->openCount() == 1; }, 10000));
  QTest::mouseClick(app.root->dialogs()->topCard()->findChild<QPushButton*>("alertYes"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.root->isVisible(); }, 10000));
  // The wipe has to empty the account table, not remove it; the count below also needs the table
  // to exist. ctx belongs to AppRun, so the database can still be read after the window has
  // closed.
  EXPECT_EQ(countOf(*app.ctx, "sqlite_master", "where name = 'm_akun'"), 1);
  EXPECT_EQ(countOf(*app.ctx, "m_akun"), 0);  // the next start opens the login screen
}

}  // namespace
}  // namespace lumora::app
