// The devserver over HTTP as a server on a network must hold: hostile bodies, strangers, slow
// connections, many tills and restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/password_hash.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"
#include "support/hostile_http.h"

namespace lumora::devserver {
namespace {

using lumora::testing::HostileServer;
using lumora::testing::kTestDefaultToken;
using lumora::testing::RawClient;
using lumora::testing::startDevServer;
using Clock = std::chrono::steady_clock;

constexpr int64_t kShop = 2;  // retail
constexpr const char* kLines = "t_retail_transaksi_log";

struct Http {
  Http(std::string base = "", std::string token = "") : base(std::move(base)), token(std::move(token)) {}
  net::CurlTransport curl;
  std::string base;
  std::string token;
  net::HttpResponse post(const std::string& path, const std::string& body, const std::string& as = "") {
    return curl.send({"POST", base + path, {{"token", as.empty() ? token : as}, {"Content-Type", "application/json"}}, body});
  }
  net::HttpResponse get(const std::string& path) { return curl.send({"GET", base + path, {{"token", token}}, ""}); }
};

struct Served {
  std::unique_ptr<DevServer> server;
  Http http;
  explicit Served(DevServerOptions options = {}) : server(startDevServer(std::move(options))) {
    http.base = server->apiBase();
    http.token = server->issueToken(kShop);
  }
  bool alive() { return http.get("deteksi-token-mobile/Windows").status == 200; }
};

Json lineInsert(int64_t localKey, const std::string& kode, int64_t total) {
  return {{"id_t_retail_transaksi_log", localKey},
          {"data",
           {{{"id_transaksi", "1224030709050371"}, {"nama_transaksi", "PRD1 / Teh"}},
            {{"kode_transaksi", kode}, {"total", total}, {"created_at", "2024-03-07 09:05:03"}}}}};
}

// Bodies no server should choke on: each is refused with a clear status, and the server serves on.
TEST(DevServerHardening, HostileBodiesAreRefusedAndTheServerServesOn) {
  DevServerOptions options;
  options.maxBodyBytes = 1 << 20;
  Served s(options);
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  std::string nested;
  for (int i = 0; i < 90000; ++i) nested += "{\"x\":";
  nested += "1" + std::string(90000, '}');
  const std::string deepChange = "[{\"id_t_retail_transaksi_log\": 1, \"data\": [{\"total\": " + nested + "}]}]";
  struct Case {
    const char* name;
    std::string path;
    std::string body;
    int status;
  } cases[] = {
      {"a nested list as the changes", "resubmit-insert-t_retail_transaksi_log", deep, 400},
      {"one deeply nested change", "resubmit-insert-t_retail_transaksi_log", deepChange, 400},
      {"a nested password check", "cek-password", deep, 400},
      {"a nested login", "login-mobile", deep, 400},
      {"a nested form save", "insert-t_retail_suplier", "{\"data\": {\"nama_suplier\": " + nested + "}}", 400},
      {"a body over the limit", "resubmit-insert-t_retail_transaksi_log", std::string(2 << 20, ' '), 413},
      {"not JSON", "resubmit-update-t_retail_transaksi_log", "<html>", 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto res = s.http.post(c.path, c.body, c.path == "login-mobile" ? kTestDefaultToken : "");
    EXPECT_EQ(res.status, c.status);
    EXPECT_TRUE(s.alive());
  }
  EXPECT_TRUE(s.server->tableRows(kShop, kLines).empty());
}

// A stranger's request is refused from its headers: a huge declared body is never read.
TEST(DevServerHardening, TheTokenIsCheckedBeforeTheBodyIsRead) {
  Served s;
  for (const std::string& token : {std::string(""), std::string("bukan-token"), std::string(kTestDefaultToken)}) {
    SCOPED_TRACE(token);
    RawClient c(s.server->port());
    ASSERT_TRUE(c.connected());
    const auto start = Clock::now();
    c.send("POST /api/resubmit-insert-t_retail_transaksi_log HTTP/1.1\r\nHost: x\r\ntoken: " + token +
           "\r\nContent-Type: application/json\r\nContent-Length: 1000000000\r\n\r\n[{\"a\":");
    const std::string answer = c.receiveHead(3000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 401", 0), 0u) << answer.substr(0, 40);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  }
  EXPECT_TRUE(s.alive());
}

TEST(DevServerHardening, BodiesAreKeptOnlyWhenATestAsksForThem) {
  for (bool keep : {false, true}) {
    DevServerOptions options;
    options.keepRequestBodies = keep;
    DevServer server(options);
    server.start();
    Http h{server.apiBase(), server.issueToken(kShop)};
    ASSERT_EQ(h.post("cek-password", R"({"password":"demo12345"})").status, 200);
    EXPECT_EQ(server.lastRequest("cek-password")->body.empty(), !keep);
  }
}

// Connections that stall do not hold the others up, and are closed once they have been silent a while.
TEST(DevServerHardening, SlowConnectionsStarveNothing) {
  DevServerOptions options;
  options.readTimeoutSeconds = 2;
  Served s(options);
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 12; ++i) {
    slow.push_back(std::make_unique<RawClient>(s.server->port()));
    slow.back()->send("POST /api/cek-password HTTP/1.1\r\nHost: x\r\ntoken: " + s.http.token + "\r\nContent-Le");
  }
  // Served while every stalled connection still holds its thread: none had to be closed first.
  EXPECT_TRUE(s.alive());
  for (auto& c : slow) EXPECT_FALSE(c->closedNow());
  slow.front()->receive(5000);
  EXPECT_TRUE(slow.front()->closedByPeer());
}

// An unknown e-mail costs what a wrong password costs: the time tells nothing about which accounts
// exist. The work is counted in key-derivation rounds, which no busy machine blurs.
TEST(DevServerHardening, LoginDoesTheSameWorkForAnUnknownEmailAndAWrongPassword) {
  Served s;
  auto work = [&](const std::string& email) {
    const uint64_t before = hashRoundsRun();
    auto res = s.http.post("login-mobile", Json{{"email", email}, {"password", "salah-sekali"}}.dump(), kTestDefaultToken);
    EXPECT_EQ(res.status, 400);
    return hashRoundsRun() - before;
  };
  (void)work("tidak-ada@lumora.test");  // the first also makes the server's stand-in hash, once per run
  const uint64_t wrongPassword = work("retail@lumora.test");
  EXPECT_GT(wrongPassword, 0u);
  EXPECT_EQ(work("tidak-ada@lumora.test"), wrongPassword);
}

TEST(DevServerHardening, PageNumbersThatCannotBeAnOffsetAreRefused) {
  Served s;
  for (const char* page : {"9223372036854775807", "18446744073709551616", "-1", "0", "2abc", "", "%201"}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(s.http.get(std::string("page-tampil-t_retail_produk?page=") + page).status, 400);
  }
  EXPECT_EQ(s.http.get("page-tampil-t_retail_produk?page=1").status, 200);
}

// Two tills send different lines with the same local key and item: both are stored. The very same
// change sent 32 times at once is one row.
TEST(DevServerHardening, OnlyTheVerySameChangeIsOneRow) {
  Served s;
  const std::string tillA = Json::array({lineInsert(5, "PJ-A", 1000)}).dump();
  const std::string tillB = Json::array({lineInsert(5, "PJ-B", 2000)}).dump();
  ASSERT_EQ(s.http.post("resubmit-insert-t_retail_transaksi_log", tillA).status, 200);
  ASSERT_EQ(s.http.post("resubmit-insert-t_retail_transaksi_log", tillB).status, 200);
  EXPECT_EQ(s.server->tableRows(kShop, kLines).size(), 2u);

  const std::string same = Json::array({lineInsert(9, "PJ-C", 3000)}).dump();
  std::vector<std::thread> tills;
  std::vector<Json> answers(32);
  for (int i = 0; i < 32; ++i)
    tills.emplace_back([&, i] {
      Http h{s.http.base, s.http.token};
      auto res = h.post("resubmit-insert-t_retail_transaksi_log", same);
      answers[static_cast<size_t>(i)] = res.status == 200 ? Json::parse(res.body) : Json();
    });
  for (auto& t : tills) t.join();
  auto rows = s.server->tableRows(kShop, kLines);
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& a : answers) EXPECT_EQ(a["data"][0]["id"], rows[2]["id"]);
}

// The tokens it issued outlive a restart, kept as digests: a logged-in app stays logged in.
TEST(DevServerHardening, SessionsOutliveARestart) {
  lumora::testing::TempDir dir;
  DevServerOptions options;
  options.databasePath = (dir.path() / "devserver.db").string();
  std::string token;
  {
    auto first = startDevServer(options);
    token = first->issueToken(kShop);
  }
  auto second = startDevServer(options);
  Http h{second->apiBase(), token};
  EXPECT_EQ(h.get("akun-mobile").status, 200);
  h.token = "bukan-token";
  EXPECT_EQ(h.get("akun-mobile").status, 401);
  for (const char* extra : {"", "-wal"}) {
    std::ifstream file(options.databasePath + extra, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(token), std::string::npos);
  }
  second->revokeTokens();
  h.token = token;
  EXPECT_EQ(h.get("akun-mobile").status, 401);
}

}  // namespace
}  // namespace lumora::devserver
