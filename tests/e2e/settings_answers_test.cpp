// The reset of transactions and the password change, from their screens against the devserver, when
// a 200 comes back that is not the server's answer ({}, {"data":[]}, {"status":"ok"}): nothing
// changes on either side, the user is told, and the server's real answer then does the work.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/profile/setting_password.h"
#include "app/profile/setting_reset.h"
#include "app/profile/settings_shop.h"
#include "net/send_api.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::SettingsShop;

// Feeds both screens well-formed 200 replies that lack the expected answer, then lets the real
// server reply. Each test loops over these bodies with one endpoint overridden, checks toast,
// dialogs and data after each, and removes the override before going on. The successful run comes
// last because it changes the state that the loop expects to find untouched.
const char* const kNotTheServers[] = {"{}", R"({"data":[]})", R"({"status":"ok"})"};

using lumora::testing::pushed;

TEST(SettingsAnswers, AResetIsDoneOnlyOnTheServersAnswer) {
  SettingsShop s;
  auto& db = s.db();
  // The sale is seeded on both sides with the same code and type 7, the type whose row is tapped
  // below, so a delete on one side alone would show.
  db::insertSqlite(db, "t_retail_transaksi", "id_toko, kode_transaksi, id_jenis_transaksi", "2, 'PJ-1', 7");
  db::insertSqlite(db, "t_retail_transaksi_log", "id_toko, kode_transaksi, id_jenis_transaksi, jumlah, total", "2, 'PJ-1', 7, 1, 5000");
  s.server->seedRows(2, "t_retail_transaksi", Json::array({{{"kode_transaksi", "PJ-1"}, {"id_jenis_transaksi", 7}}}));
  auto serverSales = [&] {
    size_t n = 0;
    for (const auto& r : s.server->tableRows(2, "t_retail_transaksi")) n += r["id_jenis_transaksi"] == 7;
    return n;
  };
  auto localLines = [&] { return db::selectSqlite(db, "t_retail_transaksi_log", "count(*) n", "where id_jenis_transaksi = 7")[0]["n"]; };
  const size_t before = serverSales();
  // With no sale on the server, "nothing deleted" would hold trivially.
  ASSERT_GE(before, 1u);
  auto* r = pushed<ResetSetting>(s, "reset_transaksi");
  ASSERT_TRUE(r);
  ASSERT_TRUE(QTest::qWaitFor([&] { return r->loaded(); }, 5000));
  for (const char* body : kNotTheServers) {
    SCOPED_TRACE(body);
    s.server->setAnswer("transaksi-hapus", 200, body);
    // Cleared in each round because the whole list is compared: a second toast, or one left from
    // the round before, fails the check.
    s.ui.toasts.clear();
    SettingsShop::tap(r->row("7"));
    s.answer("alertYes");
    EXPECT_EQ(s.ui.toasts, std::vector<std::string>{"Tidak Terkoneksi Ke Internet"});
    EXPECT_EQ(localLines(), 1) << "nothing deleted here";
    EXPECT_EQ(serverSales(), before) << "nor there";
    EXPECT_EQ(s.root->dialogs()->openCount(), 0) << "the wait dialog closed";
    EXPECT_EQ(s.top(), r);
    // Without this the real reset after the loop would still get the last false body.
    s.server->clearAnswers();
  }
  SettingsShop::tap(r->row("7"));
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), "Data Penjualan Berhasil Tereset");
  EXPECT_EQ(localLines(), 0);
  EXPECT_EQ(serverSales(), 0u);
}

TEST(SettingsAnswers, APasswordChangesOnlyOnTheServersAnswer) {
  SettingsShop s;
  auto* p = pushed<SettingPassword>(s, "password");
  ASSERT_TRUE(p);
  // What the server says of a password: the account's own check, quietly.
  auto check = [&](const char* password) {
    // Only the status counts: 200 when the password is the account's, 400 when it isn't. Asking
    // the server shows which password it holds, whatever the screen says.
    return net::postOutcome(*s.ctx, Json{{"password", password}}.dump(), s.ctx->options().apiBase + "cek-password",
                            net::Caller::none, false, true)
        .status;
  };
  // The old password, the new one and its repeat. It is typed again for each attempt, so every
  // round starts from the same input.
  auto fill = [&] {
    SettingsShop::type(p->field(0), "demo12345");
    SettingsShop::type(p->field(1), "rahasia123");
    SettingsShop::type(p->field(2), "rahasia123");
  };
  for (const char* body : kNotTheServers) {
    SCOPED_TRACE(body);
    s.server->setAnswer("ubah-password", 200, body);
    fill();
    s.ui.toasts.clear();
    SettingsShop::tap(p->simpanButton());
    s.answer("alertYes");
    EXPECT_EQ(s.ui.toasts, std::vector<std::string>{"Tidak Terkoneksi Ke Internet"});
    EXPECT_EQ(p->field(1)->lineEdit()->text(), "rahasia123") << "what was typed stays";
    EXPECT_EQ(s.root->dialogs()->openCount(), 0);
    s.server->clearAnswers();
    EXPECT_EQ(check("demo12345"), 200) << "the server still holds the old password";
    EXPECT_EQ(check("rahasia123"), 400);
  }
  fill();
  SettingsShop::tap(p->simpanButton());
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), "Data Berhasil Tersimpan");
  // Both directions are checked: the new password is accepted and the old one no longer is, the
  // reverse of the results in the loop.
  EXPECT_EQ(check("rahasia123"), 200);
  EXPECT_EQ(check("demo12345"), 400);
}

}  // namespace
}  // namespace lumora::app
