// The devserver's settings routes: the password change (kept over a restart), the strict reads of
// the server-only tables, and the reset of transactions limited to the token's shop.
#include <gtest/gtest.h>

#include "common/base64.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "net/send_api.h"
#include "support/dev_server_context.h"
#include "support/test_context.h"

namespace lumora::devserver {
namespace {

using lumora::testing::kTestDefaultToken;

// Sends requests as an app would, with the token in a header of its own. The path is appended to
// apiBase() as it stands, so callers give it without a leading slash. The server is held by
// reference and must outlive the client.
struct Client {
  DevServer& server;
  net::CurlTransport http;
  net::HttpResponse get(const std::string& path, const std::string& token) {
    return http.send({"GET", server.apiBase() + path, {{"token", token}}, ""});
  }
  net::HttpResponse post(const std::string& path, const std::string& token, const std::string& body) {
    return http.send({"POST", server.apiBase() + path, {{"token", token}, {"Content-Type", "application/json"}}, body});
  }
  // Logs in with the default token rather than a shop's token, because a login comes before any
  // shop is known. Only the HTTP status comes back: 200 for a right password, 400 for a wrong one.
  int login(const std::string& password) {
    return post("login-mobile", kTestDefaultToken,
                Json{{"email", "retail@lumora.test"}, {"password", password}}.dump())
        .status;
  }
};

// Parses without exceptions, so a body that is not JSON gives an empty string and the caller's
// comparison fails with a readable message. A "status" that is not a string would still throw.
std::string statusOf(const net::HttpResponse& r) {
  auto j = Json::parse(r.body, nullptr, false);
  return j.is_object() && j.contains("status") ? j["status"].get<std::string>() : "";
}

TEST(DevServerSettings, PasswordChangeChecksAndKeepsTheNewOneOverARestart) {
  lumora::testing::TempDir dir;
  DevServerOptions options;
  // Both servers of this test get these same options, so the second one opens the file the first
  // one wrote. The directory is declared before them and is therefore removed after them.
  options.databasePath = (dir.path() / "server.db").string();
  options.defaultToken = kTestDefaultToken;
  {
    DevServer server(options);
    server.start();
    Client c{server};
    const std::string token = server.issueToken(2);
    struct Case {
      std::string body;
      int status;
      const char* text;
    };
    // Each case breaks one rule while the rest of the body is good, so the text shows which check
    // answered. The too short passwords come with the right current one, for instance; otherwise
    // the wrong-password text could hide the length check.
    const Case refused[] = {
        {"bukan json", 400, "Data Tidak Valid"},
        {R"({"password": "demo12345"})", 400, "Data Tidak Valid"},
        {R"({"password": "salah", "password_baru": "rahasia123"})", 400, "Password Yang Anda Masukkan Salah"},
        {R"({"password": "", "password_baru": "rahasia123"})", 400, "Password Yang Anda Masukkan Salah"},
        {R"({"password": "demo12345", "password_baru": "1234567"})", 400, "Password Baru Minimal 8 Karakter"},
        // Seven characters in fourteen bytes are still seven.
        {R"({"password": "demo12345", "password_baru": "ééééééé"})", 400, "Password Baru Minimal 8 Karakter"},
    };
    for (const auto& r : refused) {
      auto res = c.post("ubah-password", token, r.body);
      EXPECT_EQ(res.status, r.status) << r.body;
      EXPECT_EQ(statusOf(res), r.text) << r.body;
    }
    // The old password still logs in, so none of the refused requests stored its new one.
    EXPECT_EQ(c.login("demo12345"), 200) << "nothing changed yet";
    auto ok = c.post("ubah-password", token, R"({"password": "demo12345", "password_baru": "rahasia123"})");
    EXPECT_EQ(ok.status, 200);
    // The change has to show in both places that compare passwords, the check route and the login,
    // while the same server is still running.
    EXPECT_EQ(c.post("cek-password", token, R"({"password": "rahasia123"})").status, 200);
    EXPECT_EQ(c.post("cek-password", token, R"({"password": "demo12345"})").status, 400);
    EXPECT_EQ(c.login("demo12345"), 400);
    // The first server has to let go of the database file before the second one opens it.
    server.stop();
  }
  DevServer again(options);
  again.start();
  Client c{again};
  // Nothing but the file connects the two servers, so this login proves the new password was
  // written to it. The refused old one proves that starting again does not put the demo password
  // back.
  EXPECT_EQ(c.login("rahasia123"), 200);
  EXPECT_EQ(c.login("demo12345"), 400);
}

TEST(DevServerSettings, ServerTablesAnswerOnlyTheConditionsTheyKnow) {
  auto server = lumora::testing::startDevServer();
  Client c{*server};
  const std::string token = server->issueToken(2);
  auto read = [&](const std::string& table, const std::string& condition) {
    // Table and condition are encoded separately and joined by a slash, so spaces, commas and
    // brackets in a condition cannot disturb the path.
    return c.get("get-tampil-" + net::base64Segment(table) + "/" + net::base64Segment(condition), token);
  };
  // Keeps the ids in the order of the answer, so comparing the vectors checks the sorting as well
  // as the selection. The body is const and "data" must exist in it, which is why callers assert
  // the 200 first.
  auto ids = [](const net::HttpResponse& r) {
    std::vector<int64_t> out;
    const Json body = Json::parse(r.body);
    for (const auto& row : body["data"]) out.push_back(row["id"].get<int64_t>());
    return out;
  };
  struct Case {
    const char* table;
    const char* condition;
    std::vector<int64_t> ids;
  };
  // The expected ids follow from the built-in rows. m_mobile_color has five, as the empty
  // condition shows, and "active=true" drops row 5. Adding "id not in (1, 2)" leaves 3 and 4.
  // Sorting by nama puts 5 before 4, so that case cannot pass by falling back to id order.
  const Case answered[] = {
      {"m_mobile_color", "active=true order by id", {1, 2, 3, 4}},
      {"m_merchant_qris", "active=true order by id desc", {4, 3, 2, 1}},
      {"m_bank_kode_qris", "active=true order by id desc", {2, 1}},
      {"m_jenis_pembayaran", "id not in (9,11,12,13,14) order by id", {1, 2, 3, 4, 5, 6, 7, 8, 10}},
      {"m_jenis_pembayaran", "id not in (5,6,9,13,14) order by id", {1, 2, 3, 4, 7, 8, 10, 11, 12}},
      {"m_jenis_pembayaran", "id NOT IN ( 9 ) ORDER BY id DESC", {14, 13, 12, 11, 10, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"m_mobile_color", "active = true and id not in (1, 2)", {3, 4}},
      {"m_mobile_color", "", {1, 2, 3, 4, 5}},
      {"m_mobile_color", "order by nama", {1, 2, 3, 5, 4}},
  };
  for (const auto& a : answered) {
    auto res = read(a.table, a.condition);
    ASSERT_EQ(res.status, 200) << a.table << " / " << a.condition;
    EXPECT_EQ(ids(res), a.ids) << a.table << " / " << a.condition << ": " << res.body;
  }
  // The table is a known one, so it is the condition that gets refused. The list mixes well-formed
  // SQL outside the grammar, such as "id=1", with broken lists, text after a good part and a
  // dangling "and".
  for (const char* bad : {"id=1", "active=false", "active=true; drop table m_mobile_color", "active=true or 1=1",
                          "id not in ()", "id not in (1,x)", "id not in (1", "id in (1)", "order by", "order by id sideways",
                          "order by id; x", "and active=true", "active=true and"}) {
    auto res = read("m_mobile_color", bad);
    EXPECT_EQ(res.status, 400) << bad;
    EXPECT_EQ(statusOf(res), "Kondisi Data Tidak Valid") << bad;
  }
  // A shop's own table is not served by this route, even to a token of a retail shop, so it is
  // unknown here rather than a bad condition.
  EXPECT_EQ(read("t_retail_produk", "").status, 404);
  EXPECT_EQ(c.get("get-tampil-bV9tb2JpbGVfY29sb3I=", token).status, 404) << "no condition segment";
}

TEST(DevServerSettings, ResetDeletesOnlyWhatItNamesOfTheTokensShop) {
  auto server = lumora::testing::startDevServer();
  Client c{*server};
  // Shop 7 and transaction type 7 share a number but not a column: id_toko=7 below means the shop,
  // id_jenis_transaksi=7 the type.
  constexpr int64_t kKlinik = 7, kRetail = 2;
  const std::string token = server->issueToken(kKlinik);
  // Gives a shop one row of type 7 and one of type 5 in both transaction tables, plus two
  // patients. Both shops get identical rows, so a delete that ignored the shop would change the
  // other shop's counts.
  auto seed = [&](int64_t shop) {
    server->seedRows(shop, "t_klinik_transaksi", Json::array({{{"kode_transaksi", "A"}, {"id_jenis_transaksi", 7}},
                                                              {{"kode_transaksi", "B"}, {"id_jenis_transaksi", 5}}}));
    server->seedRows(shop, "t_klinik_transaksi_log", Json::array({{{"kode_transaksi", "A"}, {"id_jenis_transaksi", 7}},
                                                                  {{"kode_transaksi", "B"}, {"id_jenis_transaksi", 5}}}));
    server->seedRows(shop, "t_klinik_transaksi_pasien", Json::array({{{"nama", "Ani"}}, {{"nama", "Budi"}}}));
  };
  seed(kKlinik);
  seed(kRetail);  // another shop's rows in the same tables
  auto count = [&](int64_t shop, const char* table) { return server->tableRows(shop, table).size(); };
  // Runs after each refused request, so a partial delete is caught at the body that caused it.
  auto untouched = [&] {
    EXPECT_EQ(count(kKlinik, "t_klinik_transaksi"), 2u);
    EXPECT_EQ(count(kKlinik, "t_klinik_transaksi_log"), 2u);
    EXPECT_EQ(count(kKlinik, "t_klinik_transaksi_pasien"), 2u);
  };
  const std::string one = R"({"tabel": "t_klinik_transaksi", "where": "id_jenis_transaksi=7"})";
  // Most bodies fail on the shape, the table or the condition. "id_toko=2" is well formed but
  // names a shop other than the token's. The last body puts a good delete before a bad one, and
  // even the good one must not happen.
  for (const std::string& bad : std::vector<std::string>{
           "bukan json", "{}", "[]", R"([{"tabel": "t_klinik_transaksi"}])",
           R"([{"tabel": "t_retail_transaksi", "where": "id_jenis_transaksi=7"}])",
           R"([{"tabel": "t_klinik_produk", "where": "id_jenis_transaksi=7"}])",
           R"([{"tabel": "m_akun", "where": "id_toko=7"}])",
           R"([{"tabel": "t_klinik_transaksi", "where": "id_jenis_transaksi=7 or 1=1"}])",
           R"([{"tabel": "t_klinik_transaksi", "where": "id_jenis_transaksi='7'"}])",
           R"([{"tabel": "t_klinik_transaksi", "where": "status_transaksi=7"}])",
           R"([{"tabel": "t_klinik_transaksi", "where": "id_jenis_transaksi=-7"}])",
           R"([{"tabel": "t_klinik_transaksi_pasien", "where": "id_toko=2"}])",
           R"([{"tabel": "t_klinik_transaksi_pasien", "where": ""}])",
           "[" + one + R"(, {"tabel": "t_klinik_transaksi_log", "where": "1=1"}])"}) {
    auto res = c.post("transaksi-hapus", token, bad);
    EXPECT_EQ(res.status, 400) << bad;
    untouched();
  }
  auto res = c.post("transaksi-hapus", token,
                    "[" + one + R"(, {"tabel": "t_klinik_transaksi_log", "where": "id_jenis_transaksi=7"},)" +
                        R"({"tabel": "t_klinik_transaksi_pasien", "where": "id_toko=7"}])");
  ASSERT_EQ(res.status, 200) << res.body;
  // One type 7 row from each of the two transaction tables and both patients make 1 + 1 + 2 = 4.
  EXPECT_EQ(Json::parse(res.body)["data"]["jumlah"], 4);
  // B is the type 5 row, so the delete followed the condition and did not just remove one row.
  EXPECT_EQ(server->tableRows(kKlinik, "t_klinik_transaksi")[0]["kode_transaksi"], "B");
  EXPECT_EQ(count(kKlinik, "t_klinik_transaksi"), 1u);
  EXPECT_EQ(count(kKlinik, "t_klinik_transaksi_log"), 1u);
  EXPECT_EQ(count(kKlinik, "t_klinik_transaksi_pasien"), 0u);
  for (const char* table : {"t_klinik_transaksi", "t_klinik_transaksi_log", "t_klinik_transaksi_pasien"})
    EXPECT_EQ(count(kRetail, table), 2u) << "another shop's rows stay: " << table;
}

TEST(DevServerSettings, EveryShopStartsWithTheVatChoices) {
  auto server = lumora::testing::startDevServer();
  // Nothing is seeded here: the rows must be there from the server's start, with 11% first, for
  // each shop id from 1 to 8.
  for (int64_t shop = 1; shop <= 8; ++shop) {
    const Json rows = server->tableRows(shop, "m_ppn");
    ASSERT_EQ(rows.size(), 2u) << shop;
    EXPECT_EQ(rows[0]["nama_ppn"], "PPN 11%");
    EXPECT_EQ(rows[0]["jumlah"], 11);
    EXPECT_EQ(rows[1]["nama_ppn"], "PPN 12%");
  }
}

}  // namespace
}  // namespace lumora::devserver
