/*
 * Runs setLogin and the later layout refresh against a local test server and checks what reaches
 * the database, the screen and the log. A login sends the password under the default token, takes
 * the account's own token from the answer, and uses that one to read the account and its layout.
 * Tests swap the transport or script the server's answers to break one step at a time, then check
 * that nothing half-done is stored. The refresh tests begin from an account already logged in.
 */
#include "account/login.h"

#include <gtest/gtest.h>

#include "account/akun.h"
#include "account_support.h"
#include "build_config.h"
#include "net/curl_transport.h"

namespace lumora::account {
namespace {

using lumora::testing::countOf;
using lumora::testing::DevServerContext;
using lumora::testing::kDemoPassword;
using lumora::testing::LoggedIn;
using lumora::testing::tableExists;

// Starts every test with no account but with the default layout fetched, because setLogin finds
// the address it posts to in that layout. A failed ASSERT in SetUp skips the test body.
struct Login : ::testing::Test {
  DevServerContext s;
  void SetUp() override { ASSERT_TRUE(layout::httpSendjumlahmanajemen(s.ctx())); }
  db::Database& db() { return s.ctx().db(); }
  Json settings() {
    // Ordering by id makes the comparison cover the order in which the rows were seeded, not only
    // their values.
    return db::selectSqlite(db(), "m_settingan_aplikasi", "kategori, nama_fild, status", "where kategori in ('Nota', 'Koneksi', 'Timeline')",
                            "order by id");
  }
};

TEST_F(Login, ARightPasswordStoresTheAccountAndItsLayout) {
  ASSERT_TRUE(setLogin(s.ctx(), "retail@lumora.test", kDemoPassword));
  // One showWait must be matched by one closeWait on every way out, or the dialog would stay over
  // the screen; the failing logins below check the same.
  EXPECT_EQ(s.ui().count("showWait"), 1);
  EXPECT_EQ(s.ui().count("closeWait"), 1);
  EXPECT_TRUE(s.ui().toasts().empty());

  auto sent = s.server->lastRequest("login-mobile");
  ASSERT_TRUE(sent);
  // The body is compared as raw text, so the key order and the fixed device fields are part of
  // what is checked.
  EXPECT_EQ(sent->body, R"({"email":"retail@lumora.test","password":"demo12345","id_mobile":"","firebase_token":"000000000000000","firebase_id":"0000000000000"})");
  // No account exists yet at this request, so it goes out under the default token.
  EXPECT_EQ(sent->headers["token"], lumora::testing::kTestDefaultToken);

  // The token every later request carries.
  const std::string token = s.ctx().akun.token;
  EXPECT_NE(token, lumora::testing::kTestDefaultToken);
  // The token has to be the same in memory and in m_token, and the requests that follow the login
  // must already carry it.
  EXPECT_EQ(db::selectSqlite(db(), "m_token", "token")[0]["token"], token);
  EXPECT_EQ(s.server->lastRequest("akun-mobile")->headers["token"], token);
  EXPECT_EQ(s.server->lastRequest("deteksi-token-mobile/Windows")->headers["token"], token);

  auto akun = db::selectSqlite(db(), "m_akun", "id, email, id_toko");
  EXPECT_EQ(akun.dump(), R"([{"id":102,"email":"retail@lumora.test","id_toko":2}])");
  EXPECT_EQ(db::selectSqlite(db(), "toko", "kode_toko, kode_jenis_usaha")[0]["kode_toko"], "TK0002");
  EXPECT_EQ(db::selectSqlite(db(), "agen", "nama_agen")[0]["nama_agen"], "Agen Makmur Surabaya");
  EXPECT_GT(countOf(db(), "menus", "where table_name = 't_retail_produk'"), 0);
  EXPECT_FALSE(s.ctx().akun.menus.empty());

  // The shop's layout and its tables, empty.
  EXPECT_TRUE(tableExists(db(), "t_retail_produk"));
  EXPECT_TRUE(tableExists(db(), "t_checking"));
  // The layout brings table definitions only; the shop's products are not loaded by the login
  // itself.
  EXPECT_EQ(countOf(db(), "t_retail_produk"), 0);
  EXPECT_GT(countOf(db(), "m_mobile_menu"), 0);

  EXPECT_EQ(settings().dump(),
            std::string(R"([{"kategori":"Nota","nama_fild":"Kode Transaksi","status":1},{"kategori":"Nota","nama_fild":"Nama Transaksi","status":0},)"
            R"({"kategori":"Nota","nama_fild":"Logo","status":1},{"kategori":"Nota","nama_fild":"Nama Unit Usaha","status":1},)"
            R"({"kategori":"Nota","nama_fild":"Alamat","status":0},{"kategori":"Nota","nama_fild":"No Telepon","status":0},)")
            // A new install starts in the build's connection mode.
            + std::string(std::string(build::kFirstConnection) == "Offline"
                              ? R"({"kategori":"Koneksi","nama_fild":"Online & Offline","status":0},{"kategori":"Koneksi","nama_fild":"Offline","status":1},)"
                              : R"({"kategori":"Koneksi","nama_fild":"Online & Offline","status":1},{"kategori":"Koneksi","nama_fild":"Offline","status":0},)") +
            R"({"kategori":"Timeline","nama_fild":"Timeline Bulanan","status":0},{"kategori":"Timeline","nama_fild":"Timeline Mingguan","status":1},)"
            R"({"kategori":"Timeline","nama_fild":"Timeline Harian","status":0}])");
}

TEST_F(Login, ARefusedLoginShowsTheServersTextAndChangesNothing) {
  // The table list is taken before the attempt, so a table created or dropped by a refused login
  // would show up in the comparison.
  const auto before = lumora::testing::layoutMadeTables(db());
  EXPECT_FALSE(setLogin(s.ctx(), "retail@lumora.test", "salah"));
  EXPECT_EQ(s.ui().toasts(), std::vector<std::string>{"Email Atau Password Salah"});
  EXPECT_EQ(s.ui().count("closeWait"), 1);
  EXPECT_EQ(s.ctx().akun.token, lumora::testing::kTestDefaultToken);
  EXPECT_EQ(lumora::testing::layoutMadeTables(db()), before);
  EXPECT_EQ(countOf(db(), "m_akun"), 0);
}

TEST_F(Login, WithoutTheLoginAddressTheLayoutIsFetchedOnTheNextTry) {
  // The last start had no server: no layout, so no login address.
  db::deleteSqlite(db(), "m_mobile_sqlite");
  // With no address stored, setLogin has to fetch the layout first, and here that fetch fails.
  s.ctx().setTransport(std::make_shared<lumora::testing::NoAnswerTransport>());
  EXPECT_FALSE(setLogin(s.ctx(), "retail@lumora.test", kDemoPassword));
  EXPECT_EQ(s.ui().toasts(), std::vector<std::string>{kTidakTerhubung});
  // The layout fetch inside the login must not open a second wait dialog or show a second toast.
  EXPECT_EQ(s.ui().count("showWait"), 1);
  EXPECT_EQ(s.ui().count("closeWait"), 1);

  // Only the transport changes. SetUp is not run again, so a successful login here means setLogin
  // fetched the missing layout itself.
  s.ctx().setTransport(std::make_shared<net::CurlTransport>());
  EXPECT_TRUE(setLogin(s.ctx(), "retail@lumora.test", kDemoPassword));
  EXPECT_EQ(countOf(db(), "m_akun"), 1);
}

TEST_F(Login, AFailedAccountReadKeepsTheLoginScreensStateAndTheNextTryRepeatsAll) {
  // The login request still succeeds and yields a token; only the account read after it fails.
  s.server->setStatus("akun-mobile", 500, "x");
  EXPECT_FALSE(setLogin(s.ctx(), "resto@lumora.test", kDemoPassword));
  EXPECT_EQ(s.ui().toasts(), std::vector<std::string>{"Terjadi Kesalahan"});
  EXPECT_EQ(s.ui().count("closeWait"), 1);
  EXPECT_EQ(countOf(db(), "m_akun"), 0);
  // The token was already received, yet it must not be stored: a kept token without an account row
  // would leave the login half done.
  EXPECT_EQ(countOf(db(), "m_token"), 0);

  s.server->clearAnswers();
  EXPECT_TRUE(setLogin(s.ctx(), "resto@lumora.test", kDemoPassword));
  // Exactly one row in each table shows that the failed try left nothing behind to be doubled.
  EXPECT_EQ(countOf(db(), "m_akun"), 1);
  EXPECT_EQ(countOf(db(), "m_token"), 1);
  EXPECT_EQ(countOf(db(), "agen"), 0);  // this account has no agent
}

TEST_F(Login, AnAccountAnswerWithoutItsClosingBraceIsStillRead) {
  // The answer is built by hand with a single menu and no agent, so the counts below can tell it
  // apart from the server's usual answer for this account.
  Json answer = {{"data", {{"id", 104}, {"email", "elektronik@lumora.test"}, {"nama", "Agus"}, {"id_toko", 4}}},
                 {"toko", *s.server->fixtures().shop(4)},
                 {"menus", Json::array({{{"id", 1}, {"table_name", "t_elektronik_produk"}, {"nama_menu", "Produk"}}})}};
  std::string body = answer.dump();
  // Dropping the last character removes only the outer closing brace; the inner objects and the
  // menu list stay complete.
  s.server->setAnswer("akun-mobile", 200, body.substr(0, body.size() - 1));
  EXPECT_TRUE(setLogin(s.ctx(), "elektronik@lumora.test", kDemoPassword));
  EXPECT_EQ(db::selectSqlite(db(), "m_akun", "email")[0]["email"], "elektronik@lumora.test");
  EXPECT_EQ(countOf(db(), "menus"), 1);  // the one menu of the answer, not the account's own list
  EXPECT_EQ(countOf(db(), "agen"), 0);
}

TEST_F(Login, NeitherTheTokenNorThePasswordReachesTheLog) {
  // An unreadable answer: the parser's message quotes what it read.
  const std::vector<std::string> answers = {R"({"token": "RAHASIA-TOKEN-123)", R"({"token": RAHASIA-TOKEN-123})"};
  for (const auto& body : answers) {
    // The first body ends inside a string and the second has a bare word as its value, so the
    // parser fails in two different ways.
    s.server->setAnswer("login-mobile", 200, body);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(setLogin(s.ctx(), "retail@lumora.test", "kata-sandi-rahasia"));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("RAHASIA"), std::string::npos) << log;
    EXPECT_EQ(log.find("kata-sandi"), std::string::npos) << log;
    // Without this check the two above would also pass on an empty log.
    EXPECT_NE(log.find("login-mobile"), std::string::npos) << log;  // the address and status are logged
  }
  s.server->clearAnswers();
  ::testing::internal::CaptureStderr();
  // The successful path is checked too, since there the real token and password go through the
  // same code.
  ASSERT_TRUE(setLogin(s.ctx(), "retail@lumora.test", kDemoPassword));
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find(s.ctx().akun.token), std::string::npos);
  EXPECT_EQ(log.find(kDemoPassword), std::string::npos);
}

TEST_F(Login, SettingsAreSeededOnlyWhereTheirCountIsWrong) {
  // Each case first changes the stored settings through before; notaStatus is what the six Nota
  // rows must hold in id order after seeding runs again.
  struct Case {
    const char* name;
    std::function<void(db::Database&)> before;
    std::vector<int64_t> notaStatus;
  };
  const std::vector<Case> cases = {
      {"user's choices stay", [](db::Database& d) { db::updateSqliteAll(d, "m_settingan_aplikasi", "status = 1"); },
       {1, 1, 1, 1, 1, 1}},
      {"deleted rows come back with the defaults", [](db::Database& d) { db::deleteSqlite(d, "m_settingan_aplikasi", "where kategori = 'Nota'"); },
       {1, 0, 1, 1, 0, 0}},
      {"a missing row replaces the kategori",
       [](db::Database& d) {
         // Every status is set to 1 first, so that replacing the kategori differs from adding the
         // one missing row: the result must be 1, 0, 1, 1, 0, 0 and not six ones.
         db::updateSqliteAll(d, "m_settingan_aplikasi", "status = 1");
         db::deleteSqlite(d, "m_settingan_aplikasi", "where nama_fild = 'Logo'");
       },
       {1, 0, 1, 1, 0, 0}},
  };
  // The first round fills the settings without a login. The cases then run in order on the same
  // database, each starting from what the one before left.
  setDataNota(s.ctx());
  setDataOnlineOffline(s.ctx());
  setDataTimeline(s.ctx());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.before(db());
    setDataNota(s.ctx());
    setDataOnlineOffline(s.ctx());
    setDataTimeline(s.ctx());
    std::vector<int64_t> nota;
    // Reading by id also shows that replaced rows are written in their default order, with Logo
    // third.
    for (const auto& r : db::selectSqlite(db(), "m_settingan_aplikasi", "status", "where kategori = 'Nota'", "order by id"))
      nota.push_back(r["status"].get<int64_t>());
    EXPECT_EQ(nota, c.notaStatus);
    // Seeding runs again in each case, so rows added without a count check would raise these
    // totals above 2 and 3.
    EXPECT_EQ(countOf(db(), "m_settingan_aplikasi", "where kategori = 'Koneksi'"), 2);
    EXPECT_EQ(countOf(db(), "m_settingan_aplikasi", "where kategori = 'Timeline'"), 3);
  }
}

TEST(LoginRefresh, SyncTampilanRefillsTheLayoutAndUpdatesTheAccount) {
  LoggedIn t;
  auto& db = t.db();
  // A product that exists only locally; dropping and recreating the data tables during the refresh
  // would lose it.
  db::insertSqlite(db, "t_retail_produk", "id, nama", "?, ?", {int64_t{1}, std::string("Kopi")});
  // The old values are markers: if the refresh skipped the account or the agent, they would still
  // be there below.
  db::updateSqliteAll(db, "m_akun", "nama = 'lama'");
  db::updateSqliteAll(db, "agen", "nama_agen = 'lama'");
  const int64_t menus = countOf(db, "m_mobile_menu");

  setgetDashboardupdate(t.ctx());
  EXPECT_EQ(t.s.ui().count("showWait"), 1);
  EXPECT_EQ(t.s.ui().count("closeWait"), 1);
  // An equal count shows that the menus were replaced and not added to the ones already stored.
  EXPECT_EQ(countOf(db, "m_mobile_menu"), menus);
  EXPECT_EQ(countOf(db, "t_retail_produk"), 1);  // no data table is dropped
  EXPECT_EQ(db::selectSqlite(db, "m_akun", "nama").dump(), R"([{"nama":"Siti Rahayu"}])");
  EXPECT_EQ(db::selectSqlite(db, "agen", "nama_agen")[0]["nama_agen"], "Agen Makmur Surabaya");
  EXPECT_EQ(t.s.server->requestCount("deteksi-token-mobile/Windows"), 1);

  // Without a connection the wait dialog closes once and the layout in use stays.
  t.s.ui().clear();
  // From here no request gets an answer, and the cleared screen record makes the counts below
  // belong to this second refresh alone.
  t.ctx().setTransport(std::make_shared<lumora::testing::NoAnswerTransport>());
  setgetDashboardupdate(t.ctx());
  EXPECT_EQ(t.s.ui().count("closeWait"), 1);
  EXPECT_EQ(t.s.ui().toasts(), std::vector<std::string>{kTidakTerhubung});
  EXPECT_EQ(countOf(db, "m_mobile_menu"), menus);
  EXPECT_EQ(countOf(db, "m_akun"), 1);
}

TEST(LoginRefresh, SyncTampilanTakesTheWholeLayoutOrKeepsTheOneInUse) {
  LoggedIn t;
  auto& db = t.db();
  // This is a copy, so the edits below change only the answer set on the server and not the shared
  // fixture.
  Json layout = t.s.server->fixtures().layouts.at("retail");
  const int64_t menus = countOf(db, "m_mobile_menu"), widgets = countOf(db, "m_mobile_widget");

  // A widget changed and a menu added: the counts of the widgets stay equal, the change comes all the same.
  layout["m_mobile_widget"][0]["judul"] = "Judul Baru";
  Json menu = layout["m_mobile_menu"][0];
  // The new menu is a copy of the first, so it needs an id of its own to count as a further row.
  menu["id"] = 9999;
  menu["nama"] = "Menu Baru";
  layout["m_mobile_menu"].push_back(menu);
  t.s.server->setAnswer("manajemen-widget", 200, layout.dump());
  setgetDashboardupdate(t.ctx());
  EXPECT_EQ(countOf(db, "m_mobile_menu"), menus + 1);
  EXPECT_EQ(countOf(db, "m_mobile_menu", "where nama = 'Menu Baru'"), 1);
  EXPECT_EQ(countOf(db, "m_mobile_widget"), widgets);
  // The widget changed above is the first in the list and is read back as the one with the lowest
  // id_mobile_widget.
  EXPECT_EQ(db::selectSqlite(db, "m_mobile_widget", "judul", "", "order by id_mobile_widget limit 1")[0]["judul"],
            "Judul Baru");
  EXPECT_EQ(t.s.server->requestCount("jumlah-manajemen"), 0) << "no count check decides it";

  // A layout that cannot be stored whole changes none of the three tables.
  const Json kept = db::selectSqlite(db, "m_mobile_menu", "*");
  Json broken = layout;
  // Only the widget list is spoiled, with text where an array belongs; the menus in the same
  // answer remain readable.
  broken["m_mobile_widget"] = "bukan daftar";
  t.s.ui().clear();
  t.s.server->setAnswer("manajemen-widget", 200, broken.dump());
  setgetDashboardupdate(t.ctx());
  EXPECT_EQ(db::selectSqlite(db, "m_mobile_menu", "*"), kept);
  // A widget table emptied before the failure was noticed would show here as a lower count.
  EXPECT_EQ(countOf(db, "m_mobile_widget"), widgets);
  EXPECT_EQ(t.s.ui().toasts(), std::vector<std::string>{"Terjadi Kesalahan"});
  EXPECT_EQ(t.s.ui().count("closeWait"), 1);

  // The server away: the same, and the user is told.
  t.s.server->clearAnswers();
  t.ctx().setTransport(std::make_shared<net::CurlTransport>());
  // The scripted answer is already cleared, so this failure is a lost connection and not an
  // unusable layout, and the toast differs from the one above.
  t.s.server->stop();
  t.s.ui().clear();
  setgetDashboardupdate(t.ctx());
  EXPECT_EQ(db::selectSqlite(db, "m_mobile_menu", "*"), kept);
  EXPECT_EQ(t.s.ui().toasts(), std::vector<std::string>{kTidakTerhubung});
}

}  // namespace
}  // namespace lumora::account
