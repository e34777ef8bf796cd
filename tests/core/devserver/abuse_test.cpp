// The devserver under abuse, over HTTP: every test and demo runs against it, so one request must not
// take it down, block it, or make it grow for every shop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "devserver/codec.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"
#include "support/hostile_http.h"

namespace lumora::devserver {
namespace {

using lumora::testing::kTestDefaultToken;
using lumora::testing::RawClient;
using lumora::testing::startDevServer;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Http {
  net::CurlTransport curl;
  std::string base;
  std::string token;
  net::HttpResponse post(const std::string& path, const std::string& body, const std::string& as = "") {
    return curl.send({"POST", base + path, {{"token", as.empty() ? token : as}, {"Content-Type", "application/json"}}, body});
  }
  net::HttpResponse get(const std::string& path, const std::string& as = "") {
    return curl.send({"GET", base + path, {{"token", as.empty() ? token : as}}, ""});
  }
  bool alive() { return get("deteksi-token-mobile/Windows").status == 200; }
};

Http clientOf(DevServer& server, int64_t shop) { return {{}, server.apiBase(), server.issueToken(shop)}; }

std::string conditionSegment(int64_t id, int64_t shop) {
  std::string b64 = base64Encode("id=" + std::to_string(id) + " and id_toko=" + std::to_string(shop)), out;
  for (char c : b64) out += c == '=' ? std::string("%3D") : c == '/' ? std::string("%2F") : std::string(1, c);
  return out;
}

// The resident memory of this process (the devserver runs in it).
size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

std::string minimalPng() {
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29);
}

// A body nested 100,000 deep at every route that reads one: refused, and the server answers the next
// request (today's parse without the bound took the whole server down).
TEST(DevServerAbuse, ADeepBodyOnEveryRouteIsRefusedAndTheServerServesOn) {
  auto server = startDevServer();
  Http h = clientOf(*server, 2);
  // A shift to update, so the route reaches the row.
  auto shift = h.post("insert-t_checking", R"({"data": {"nama_kasir": "Dewi", "waktu_start": "2024-03-07 08:00:00"}})");
  ASSERT_EQ(shift.status, 200) << shift.body;
  const int64_t shiftId = Json::parse(shift.body)["data"]["id"].get<int64_t>();
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepInside = R"({"data": {"nama_suplier": "A", "keterangan": )" + deep + "}}";
  const std::string deepChange = R"([{"id_t_retail_transaksi": 1, "where": "id=1", "data": [{"x": )" + deep + "}]}]";
  struct Route {
    std::string path;
    const char* as;  // the token it is sent with: the shop's, or the default one
  };
  const std::vector<Route> routes = {
      {"login-mobile", kTestDefaultToken},
      {"cek-password", ""},
      {"insert-t_retail_suplier", ""},
      {"update-t_retail_suplier/" + conditionSegment(1, 2), ""},
      {"insert-t_checking", ""},
      {"update-t_checking/" + std::to_string(shiftId), ""},
      {"insert-t_qris_unit_usaha", ""},
      {"update-toko/" + base64Encode("id=2"), ""},
      {"resubmit-insert-t_retail_transaksi", ""},
      {"resubmit-update-t_retail_transaksi", ""},
      {"resubmit-delete-t_retail_transaksi", ""},
  };
  for (const auto& route : routes) {
    for (const std::string* body : {&deep, &deepInside, &deepChange}) {
      SCOPED_TRACE(route.path + " " + body->substr(0, 20));
      EXPECT_EQ(h.post(route.path, *body, route.as).status, 400);
      EXPECT_TRUE(h.alive());
    }
  }
  EXPECT_TRUE(server->tableRows(2, "t_retail_suplier").empty());
  EXPECT_TRUE(server->tableRows(2, "t_retail_transaksi").empty());
}

// A shop's insert that names a huge id: its row gets an id of the server's choosing, and every shop
// still stores rows in the tables they share, also after a restart.
TEST(DevServerAbuse, AHugeIdLeavesEveryShopsInsertsWorking) {
  lumora::testing::TempDir dir;
  DevServerOptions options;
  options.databasePath = (dir.path() / "devserver.db").string();
  constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
  struct Shared {
    const char* table;
    const char* field;
  } tables[] = {{"m_kategori_produk", "nama_kategori_produk"}, {"t_checking", "nama_kasir"},
                {"t_qris_unit_usaha", "merchant_name"}};
  {
    auto server = startDevServer(options);
    Http retail = clientOf(*server, 2);
    for (const auto& t : tables) {
      SCOPED_TRACE(t.table);
      const Json change = {{std::string("id_") + t.table, 1}, {"data", {{{"id", kHuge}, {t.field, "Besar"}}}}};
      auto res = retail.post(std::string("resubmit-insert-") + t.table, Json::array({change}).dump());
      ASSERT_EQ(res.status, 200) << res.body;
      const int64_t id = Json::parse(res.body)["data"][0]["id"].get<int64_t>();
      EXPECT_LT(id, 1000000);
      for (const auto& row : server->tableRows(2, t.table)) EXPECT_NE(row["id"], kHuge);
    }
  }
  auto server = startDevServer(options);  // the same store, started again
  Http resto = clientOf(*server, 3);
  for (const auto& t : tables) {
    SCOPED_TRACE(t.table);
    auto res = resto.post(std::string("insert-") + t.table, Json{{"data", {{t.field, "Kecil"}}}}.dump());
    EXPECT_EQ(res.status, 200) << res.body;
  }
}

// Without a token the answer is a 401 from the headers alone: a 256 MB body is never read (today it
// was, and every distinct path stayed recorded with its headers for ever).
TEST(DevServerAbuse, ARefusedRequestCostsNoMemory) {
  auto server = startDevServer();
  Http h = clientOf(*server, 2);
  const std::string chunk(1 << 20, 'x');
  ASSERT_TRUE(h.alive());
  const size_t before = residentBytes();
  {
    RawClient c(server->port());
    ASSERT_TRUE(c.connected());
    c.send("POST /api/resubmit-insert-t_retail_transaksi HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
           "Content-Length: " + std::to_string(size_t{256} << 20) + "\r\n\r\n");
    for (int i = 0; i < 256 && c.send(chunk); ++i) {
    }
    const std::string answer = c.receiveHead(3000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 401", 0), 0u) << answer.substr(0, 40);
  }
  EXPECT_TRUE(h.alive());
  EXPECT_LT(residentBytes(), before + (8 << 20));
  // A client that sends its whole body anyway (the app asks for no "100 Continue") still gets the 401.
  EXPECT_EQ(h.post("resubmit-insert-t_retail_transaksi", std::string(4 << 20, ' '), "bukan-token").status, 401);

  // Strangers' made-up paths: recorded up to a bound, then no more.
  for (int i = 0; i < 600; ++i) EXPECT_EQ(h.get("acak-" + std::to_string(i), "bukan-token").status, 401);
  EXPECT_EQ(server->requestCount("acak-0"), 1);
  EXPECT_EQ(server->requestCount("acak-599"), 0);
  EXPECT_TRUE(h.alive());
}

// 100 connections that trickle a header line every half second (well under the read time-out) do
// not hold up a real request, and each is cut off once its request has had its time.
TEST(DevServerAbuse, SlowClientsDoNotHoldTheServer) {
  DevServerOptions options;
  options.requestTimeoutSeconds = 2;
  options.readTimeoutSeconds = 4;
  auto server = startDevServer(options);
  Http h = clientOf(*server, 2);
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 100; ++i) {
    slow.push_back(std::make_unique<RawClient>(server->port()));
    slow.back()->send("POST /api/cek-password HTTP/1.1\r\nHost: x\r\ntoken: " + h.token + "\r\n");
  }
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (int n = 0; !stop; ++n) {
      for (auto& c : slow) c->send("X-Lambat-" + std::to_string(n) + ": 1\r\n");
      for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    EXPECT_TRUE(h.alive());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // Past the request time every trickling connection has been closed by the server.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  stop = true;
  trickle.join();
  int closed = 0;
  for (auto& c : slow) {
    c->receive(200);
    closed += c->closedByPeer();
  }
  EXPECT_EQ(closed, 100);
}

// Only JPEG and PNG pictures are kept, judged by their bytes; a refused save leaves no file, and an
// update of a row that does not exist writes no picture.
TEST(DevServerAbuse, OnlyPicturesAreKeptAndARefusedSaveLeavesNoFile) {
  auto server = startDevServer();
  Http h = clientOf(*server, 2);
  const std::string dir = "gambar_master_toko/TK0002/gambar_suplier/";
  auto save = [&](const std::string& nama, const std::string& bytes, const std::string& file) {
    return Json{{"data", {{"nama_suplier", nama}}},
                {"file_upload_gambar", base64Encode(bytes)},
                {"file_upload_gambar_path", dir + file},
                {"file_upload_gambar_sebelumnya", ""}}
        .dump();
  };
  auto files = [&] {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(server->picturesDir(), ec))
      if (e.is_regular_file()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  const struct {
    const char* name;
    std::string bytes;
  } notPictures[] = {
      {"HTML", "<html><script>alert(1)</script></html>"},
      {"ELF", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16)},
      {"SVG", R"(<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>)"},
      {"a PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8)},
  };
  for (const auto& bad : notPictures) {
    SCOPED_TRACE(bad.name);
    auto res = h.post("insert-t_retail_suplier", save("CV X", bad.bytes, "x.jpg"));
    EXPECT_EQ(res.status, 400);
    EXPECT_EQ(Json::parse(res.body)["status"], "Gambar Tidak Valid");
  }
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(server->tableRows(2, "t_retail_suplier").empty());

  ASSERT_EQ(h.post("insert-t_retail_suplier", save("CV A", minimalPng(), "a.png")).status, 200);
  const std::string jpeg = "\xff\xd8\xff\xe0" + std::string(16, '\0') + "\xff\xd9";
  ASSERT_EQ(h.post("insert-t_retail_suplier", save("CV B", jpeg, "b.jpg")).status, 200);
  EXPECT_EQ(files(), (std::vector<std::string>{"a.png", "b.jpg"}));
  const int64_t id = server->tableRows(2, "t_retail_suplier")[0]["id"].get<int64_t>();

  // An update of a row that is not there, and one whose picture is not one: no file, the row as it was.
  EXPECT_EQ(h.post("update-t_retail_suplier/" + conditionSegment(9999, 2), save("CV C", jpeg, "c.jpg")).status, 400);
  EXPECT_EQ(h.post("update-t_retail_suplier/" + conditionSegment(id, 2), save("CV D", "<html>", "a.png")).status, 400);
  EXPECT_EQ(files(), (std::vector<std::string>{"a.png", "b.jpg"}));
  EXPECT_EQ(server->tableRows(2, "t_retail_suplier")[0]["nama_suplier"], "CV A");
}

}  // namespace
}  // namespace lumora::devserver
