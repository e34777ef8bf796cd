/*
 * Checks password hashes directly, then the account, token and row routes over HTTP. A test logs
 * in with the default token, gets a token tied to one account's shop, and sends that in the header
 * of its later requests. Rows are seeded and read back through the server object, past the routes,
 * so a test can see what a refused request left behind. The fixture is built anew for each test,
 * so seeded rows, revoked tokens and forced statuses do not carry over.
 */
#include <gtest/gtest.h>

#include "devserver/dev_server.h"
#include "devserver/fixtures.h"
#include "common/password_hash.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"

namespace lumora::devserver {
namespace {

using lumora::testing::kTestDefaultToken;
using lumora::testing::startDevServer;

// The bodies of the refused logins spell this password out, one of them a character short, so a
// change here has to be made there too.
constexpr const char* kDemoPassword = "demo12345";

// The server is declared first and so is destroyed last, after the HTTP client that talks to it.
struct DevServerAccounts : ::testing::Test {
  std::unique_ptr<DevServer> server = startDevServer();
  net::CurlTransport http;

  net::HttpResponse get(const std::string& path, const std::string& token) {
    return http.send({"GET", server->apiBase() + path, {{"token", token}}, ""});
  }
  net::HttpResponse post(const std::string& path, const std::string& token, const Json& body) {
    return http.send({"POST", server->apiBase() + path, {{"token", token}, {"Content-Type", "application/json"}}, body.dump()});
  }
  // Uses EXPECT because a GoogleTest ASSERT cannot return from a function that gives back a value.
  // A JSON answer without a token yields an empty string, which callers can test for.
  std::string login(const std::string& email, const std::string& password = kDemoPassword) {
    auto res = post("login-mobile", kTestDefaultToken, {{"email", email}, {"password", password}, {"id_mobile", ""}});
    EXPECT_EQ(res.status, 200) << email;
    return Json::parse(res.body).value("token", "");
  }
};

// Hashing one password twice must give two different texts, so a hash can be checked only with
// verifyPassword, not by hashing again and comparing.
TEST(DevServerPasswords, HashesAreSaltedAndCheckedByTheirOwnForm) {
  std::string a = hashPassword("rahasia", 1000), b = hashPassword("rahasia", 1000);
  EXPECT_NE(a, b);
  EXPECT_TRUE(verifyPassword("rahasia", a));
  EXPECT_FALSE(verifyPassword("Rahasia", a));
  EXPECT_FALSE(verifyPassword("", a));
  // 64 hex digits are 32 bytes, the length of a SHA-256 result. The strings that carry this key
  // therefore fail for another part: the algorithm's name, a count of zero or a count that is no
  // number. The last string has a key of only two bytes.
  const std::string key(64, '0');
  for (const std::string& bad : std::vector<std::string>{"", "rahasia", "pbkdf2-sha256$1000$zz$00", "pbkdf2-sha1$1000$00ff$" + key,
                                "pbkdf2-sha256$0$00ff$" + key, "pbkdf2-sha256$x$00ff$" + key,
                                "pbkdf2-sha256$1000$00ff$00ff"}) {
    EXPECT_FALSE(isPasswordHash(bad)) << bad;
    // The entry "rahasia" equals the password itself, so this also shows that a stored plain text
    // is not accepted as a match.
    EXPECT_FALSE(verifyPassword("rahasia", bad)) << bad;
  }
}

TEST_F(DevServerAccounts, EveryKindHasAnAccountThatLogsInAndReadsItsShop) {
  const Fixtures& f = server->fixtures();
  for (const char* word : kBusinessWords) {
    SCOPED_TRACE(word);
    const std::string token = login(std::string(word) + "@lumora.test");
    ASSERT_FALSE(token.empty());
    auto res = get("akun-mobile", token);
    ASSERT_EQ(res.status, 200);
    Json answer = Json::parse(res.body);
    const Json& data = answer["data"];
    EXPECT_EQ(data["email"], std::string(word) + "@lumora.test");
    EXPECT_FALSE(data.contains("password_hash"));
    // Searching the raw body finds a hash under whatever key or depth it might appear, which the
    // check on one key above cannot.
    EXPECT_EQ(res.body.find("pbkdf2"), std::string::npos);
    EXPECT_EQ(answer["toko"], *f.shop(data["id_toko"].get<int64_t>()));
    EXPECT_EQ(f.wordOfShop(data["id_toko"].get<int64_t>()), word);
    EXPECT_EQ(answer.contains("agen"), std::string(word) != "resto");
    // One matching menu is enough, as the flag is only ever set: for "retail" a menu must name
    // t_retail_produk.
    bool produk = false;
    for (const auto& m : answer["menus"]) produk |= m["table_name"] == "t_" + std::string(word) + "_produk";
    EXPECT_TRUE(produk);
  }
}

TEST_F(DevServerAccounts, RefusedLoginsGiveOneText) {
  const Json refused = {{"status", "Email Atau Password Salah"}};
  // A wrong password, an empty one, an unknown address, a missing field, a wrong type and a body
  // that is no JSON. They are sent as raw text because the post helper takes only a Json value.
  const std::vector<std::string> bodies = {
      R"({"email": "retail@lumora.test", "password": "demo1234"})",
      R"({"email": "retail@lumora.test", "password": ""})",
      R"({"email": "tidak.ada@lumora.test", "password": "demo12345"})",
      R"({"email": "retail@lumora.test"})",
      R"({"email": ["retail@lumora.test"], "password": "demo12345"})",
      R"(bukan json)",
  };
  for (const auto& body : bodies) {
    auto res = http.send({"POST", server->apiBase() + "login-mobile", {{"token", kTestDefaultToken}}, body});
    EXPECT_EQ(res.status, 400) << body;
    // The whole body is compared, so the answer cannot carry an extra field that tells which part
    // was wrong.
    EXPECT_EQ(Json::parse(res.body), refused) << body;
  }
  EXPECT_FALSE(login("Retail@Lumora.Test").empty());  // addresses compare without regard to case
}

TEST_F(DevServerAccounts, TokenCheckCountsTheShopsRowsAndNamesTheVersion) {
  // Shop 3 gets a product as well: the total for shop 2 must be 2, where a count over all shops
  // would give 3.
  server->seedRows(2, "t_retail_produk", Json::parse(R"([{"nama": "Kopi"}, {"nama": "Teh"}])"));
  server->seedRows(3, "t_retail_produk", Json::parse(R"([{"nama": "Nasi"}])"));
  server->seedRows(2, "t_checking", Json::parse(R"([{"keterangan": "Pagi"}])"));
  auto res = get("deteksi-token-mobile/Windows", login("retail@lumora.test"));
  ASSERT_EQ(res.status, 200);
  Json answer = Json::parse(res.body);
  EXPECT_EQ(answer["users"]["email"], "retail@lumora.test");
  EXPECT_EQ(answer["versi"]["versi_android"], "1.0.4");
  std::map<std::string, int64_t> totals;
  for (const auto& d : answer["data"]) totals[d["nama_tabel"]] = d["total"];
  EXPECT_EQ(totals["t_retail_produk"], 2);
  EXPECT_EQ(totals["t_checking"], 1);
  EXPECT_EQ(totals["t_retail_transaksi"], 0);
  // Looked up with count, since operator[] would insert the name with a total of 0.
  EXPECT_FALSE(totals.count("m_akun"));
  EXPECT_FALSE(totals.count("toko"));  // no read address
}

TEST_F(DevServerAccounts, ARowOfAnotherShopIsNeverReadOrChanged) {
  auto mine = server->seedRows(2, "t_checking", Json::parse(R"([{"keterangan": "Pagi", "waktu_stop": ""}])"));
  auto theirs = server->seedRows(3, "t_checking", Json::parse(R"([{"keterangan": "Malam", "waktu_stop": ""}])"));
  const std::string token = login("retail@lumora.test");

  auto read = get("tampil-t_checking", token);
  ASSERT_EQ(read.status, 200);
  EXPECT_EQ(Json::parse(read.body)["data"], mine);
  EXPECT_EQ(get("tampil-t_checking//", token).body, read.body);  // placeholders left as empty segments
  EXPECT_EQ(get("tampil-t_resto_produk", token).status, 404);   // another kind's table

  // Used for both updates below. It names another shop and another id, so the same body shows
  // which fields an update takes over and which it leaves alone.
  const Json stop = {{"data", {{"waktu_stop", "2024-03-07 09:05:03"}, {"id_toko", 3}, {"id", 99}}}};
  auto other = post("update-t_checking/" + theirs[0]["id"].dump(), token, stop);
  EXPECT_EQ(other.status, 400);
  EXPECT_EQ(Json::parse(other.body)["status"], "Data Tidak Ditemukan");
  // Compares the complete rows, so a change to any field of the other shop's row would show.
  EXPECT_EQ(server->tableRows(3, "t_checking"), theirs);

  auto own = post("update-t_checking/" + mine[0]["id"].dump(), token, stop);
  EXPECT_EQ(own.status, 200);
  Json row = server->tableRows(2, "t_checking")[0];
  EXPECT_EQ(row["waktu_stop"], "2024-03-07 09:05:03");
  EXPECT_EQ(row["id_toko"], 2);  // the body cannot move a row to another shop
  EXPECT_EQ(row["id"], mine[0]["id"]);
}

TEST_F(DevServerAccounts, PasswordCheckAndWhoMayAsk) {
  const std::string token = login("klinik@lumora.test");
  EXPECT_EQ(post("cek-password", token, {{"password", kDemoPassword}}).status, 200);
  auto wrong = post("cek-password", token, {{"password", "salah"}});
  EXPECT_EQ(wrong.status, 400);
  EXPECT_EQ(Json::parse(wrong.body)["status"], "Password Yang Anda Masukkan Salah");

  // The default token reads no account; a revoked token reads nothing at all.
  for (const char* path : {"akun-mobile", "deteksi-token-mobile/Windows", "tampil-t_checking"})
    EXPECT_EQ(get(path, kTestDefaultToken).status, 401) << path;
  EXPECT_EQ(post("cek-password", kTestDefaultToken, {{"password", kDemoPassword}}).status, 401);
  // Comes after the token has been accepted above, so the 401 that follows is due to the
  // revocation.
  server->revokeTokens();
  auto refused = get("deteksi-token-mobile/Windows", token);
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(Json::parse(refused.body)["status"], "Sesi Login Tidak Valid, Silahkan Login Kembali");
}

TEST_F(DevServerAccounts, AnyPathCanBeMadeToAnswer401) {
  const std::string token = login("jasa@lumora.test");
  server->setStatus("deteksi-token-mobile/Windows", 401, "Akun Anda Sedang Digunakan Di Perangkat Lain");
  auto res = get("deteksi-token-mobile/Windows", token);
  EXPECT_EQ(res.status, 401);
  EXPECT_EQ(Json::parse(res.body)["status"], "Akun Anda Sedang Digunakan Di Perangkat Lain");
  // The same token still works on another path, so the forced status holds for its own path and
  // does not end the session.
  EXPECT_EQ(get("akun-mobile", token).status, 200);
}

}  // namespace
}  // namespace lumora::devserver
