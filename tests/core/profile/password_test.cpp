// The password change against the devserver: only the server's own answer changes the password and
// says "Data Berhasil Tersimpan"; a 200 of any other form changes nothing and tells the user so.
#include "profile/password.h"

#include <gtest/gtest.h>

#include "account/akun.h"
#include "core/account/account_support.h"
#include "net/send_api.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;

struct PasswordShop {
  lumora::testing::LoggedIn t{"retail@lumora.test"};
  PasswordShop() { account::setUsers(ctx()); }
  Context& ctx() { return t.ctx(); }
  // What the server says of a password: the account's own check.
  int check(const std::string& password) {
    return net::postOutcome(ctx(), Json{{"password", password}}.dump(), ctx().options().apiBase + "cek-password",
                            net::Caller::none, false, true)
        .status;
  }
};

TEST(SimpanPassword, OnlyTheServersAnswerChangesIt) {
  PasswordShop s;
  auto& ui = s.t.s.ui();
  for (const char* body : {"{}", R"({"data":[]})", R"({"status":"ok"})", R"({"status":"Password Berhasil Diubah"})",
                           R"({"status":"ok","data":{"id":999999}})", "<html>Login WiFi</html>"}) {
    SCOPED_TRACE(body);
    ui.clear();
    s.t.s.server->setAnswer("ubah-password", 200, body);
    EXPECT_FALSE(SimpanPassword(s.ctx(), lumora::testing::kDemoPassword, "rahasia123"));
    EXPECT_EQ(ui.toasts(), std::vector<std::string>{"Tidak Terkoneksi Ke Internet"});
    EXPECT_EQ(ui.count("closeWait"), 1);
    s.t.s.server->clearAnswers();
    EXPECT_EQ(s.check(lumora::testing::kDemoPassword), 200) << "the old password still works";
    EXPECT_EQ(s.check("rahasia123"), 400);
  }
  ui.clear();
  EXPECT_TRUE(SimpanPassword(s.ctx(), lumora::testing::kDemoPassword, "rahasia123"));
  EXPECT_EQ(ui.toasts(), std::vector<std::string>{"Data Berhasil Tersimpan"});
  EXPECT_EQ(s.check("rahasia123"), 200);
  EXPECT_EQ(s.check(lumora::testing::kDemoPassword), 400);
}

}  // namespace
}  // namespace lumora::profile
