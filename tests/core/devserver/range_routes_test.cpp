// The devserver's side of the pull and push of a date range: reads that honour a condition, deletes
// over a date range, and pushed rows that carry the server id of a stored row.
#include <gtest/gtest.h>

#include "common/base64.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "net/send_api.h"
#include "support/dev_server_context.h"

namespace lumora::devserver {
namespace {

using lumora::testing::startDevServer;

// Checks reads, deletes and inserts that a shop sends for a range of dates, over HTTP against a
// devserver seeded with a few sales. Each test builds its own Routes, which starts the server,
// takes a token for shop 2 and seeds shops 2 and 3. Requests go in as shop 2, while results are
// also read directly from the server's tables, so a change that reaches the other shop is seen.
constexpr const char* kSales = "t_retail_transaksi";

// The server is declared before the token because the token's initialiser calls it.
struct Routes {
  std::unique_ptr<DevServer> server = startDevServer();
  std::string retail = server->issueToken(2);
  net::CurlTransport http;

  Routes() {
    // The dates sit on the edges of the range 2024-01-01 to 2024-01-07: A and B on its two ends, C
    // one day past it. D lies inside but has another id_jenis_transaksi, so only a condition that
    // tests both columns leaves it out.
    server->seedRows(2, kSales, Json::parse(R"([
      {"id": 1, "kode_transaksi": "A", "id_jenis_transaksi": 7, "tgl": "2024-01-01", "total": 1},
      {"id": 2, "kode_transaksi": "B", "id_jenis_transaksi": 7, "tgl": "2024-01-07", "total": 2},
      {"id": 3, "kode_transaksi": "C", "id_jenis_transaksi": 7, "tgl": "2024-01-08", "total": 3},
      {"id": 4, "kode_transaksi": "D", "id_jenis_transaksi": 5, "tgl": "2024-01-03", "total": 4}])"));
    server->seedRows(3, "t_resto_transaksi",
                     Json::parse(R"([{"id": 5, "kode_transaksi": "E", "id_jenis_transaksi": 7, "tgl": "2024-01-03"}])"));
  }
  net::HttpResponse get(const std::string& path) {
    return http.send({"GET", server->apiBase() + path, {{"token", retail}}, ""});
  }
  net::HttpResponse post(const std::string& path, const Json& body) {
    return http.send(
        {"POST", server->apiBase() + path, {{"token", retail}, {"Content-Type", "application/json"}}, body.dump()});
  }
  // Keeps the order of the rows, so comparing the result checks the order as well as the
  // selection.
  std::vector<std::string> kodes(const Json& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r["kode_transaksi"].get<std::string>());
    return out;
  }
};

TEST(DevServerRangeRoutes, ReadsAnswerOnlyTheRowsTheConditionSelects) {
  Routes r;
  // Segments are stored as they go into the path, so a case can send an empty one or one that is
  // not Base64. Both ends of a range count: the first case gives A and B, and the second, from the
  // 2nd to the 8th, gives B, C and D.
  struct Case {
    std::string segment;
    int status;
    std::vector<std::string> kodes;
  } cases[] = {
      {net::base64Segment("id_jenis_transaksi=7 and tgl between '2024-01-01' and '2024-01-07'"), 200, {"A", "B"}},
      {net::base64Segment("tgl BETWEEN '2024-01-02' AND '2024-01-08'"), 200, {"B", "C", "D"}},
      {net::base64Segment("kode_transaksi = 'E'"), 200, {}},  // another shop's row
      {"", 200, {"A", "B", "C", "D"}},                        // no condition: the whole table
      {"/", 200, {"A", "B", "C", "D"}},
      {net::base64Segment("id_jenis_transaksi=7 or 1=1"), 400, {}},
      {net::base64Segment("tgl between '2024-01-01'"), 400, {}},
      {net::base64Segment("tgl between '2024-01-01' and '2024-01-07' or id = 1"), 400, {}},
      {net::base64Segment("rahasia = 1"), 400, {}},
      {"QUJD", 400, {}},    // Base64 of a text that is no condition
      {"%40%40", 400, {}},  // not Base64
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.segment);
    auto res = r.get("tampil-t_retail_transaksi/" + c.segment);
    ASSERT_EQ(res.status, c.status);
    if (c.status == 200) EXPECT_EQ(r.kodes(Json::parse(res.body)["data"]), c.kodes);
    else EXPECT_EQ(Json::parse(res.body)["status"], "Kondisi Data Tidak Valid");
  }
}

TEST(DevServerRangeRoutes, DeletesOverADateRangeAndRefusesMalformedRanges) {
  Routes r;
  // Sent first, on the full table: had the refused delete removed a row, the figures below would
  // not come out.
  EXPECT_EQ(r.post("resubmit-delete-t_retail_transaksi",
                   Json::parse(R"([{"where": "tgl between '2024-01-01' and '2024-01-07' or 1 = 1"}])"))
                .status,
            400);
  auto res = r.post("resubmit-delete-t_retail_transaksi",
                    Json::parse(R"([{"where": "id_jenis_transaksi=7 and tgl between '2024-01-01' and '2024-01-07'"}])"));
  ASSERT_EQ(res.status, 200);
  EXPECT_EQ(Json::parse(res.body)["data"]["changed"], 2);
  // D is dated 2024-01-03, inside the range, and stays because its id_jenis_transaksi is 5.
  EXPECT_EQ(r.kodes(r.server->tableRows(2, kSales)), (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(r.server->tableRows(3, "t_resto_transaksi").size(), 1u);
}

TEST(DevServerRangeRoutes, AnInsertWithTheServerIdOfAStoredRowReplacesItAndIsNeverStoredTwice) {
  Routes r;
  // Sends one change and returns its answer. The data pair holds the fields that identify the row,
  // then the values to store; the server id, when given, travels among the values. The status is
  // checked with EXPECT because a fatal assertion cannot be used in a lambda that returns a value.
  auto insert = [&](int64_t key, const Json& fields) {
    Json change = {{"id_t_retail_transaksi", key}, {"data", {{{"kode_transaksi", fields["kode_transaksi"]}}, fields}}};
    auto res = r.post("resubmit-insert-t_retail_transaksi", Json::array({change}));
    EXPECT_EQ(res.status, 200);
    return Json::parse(res.body)["data"][0];
  };
  // Twice, with a fresh stamp each time: the stored row B is updated in place.
  for (const char* stamp : {"2024-02-01 10:00:00", "2024-02-01 11:00:00"}) {
    Json answer = insert(21, {{"kode_transaksi", "B"}, {"id", 2}, {"total", 20}, {"created_at", stamp}});
    EXPECT_EQ(answer["id"], 2);
    // The answer names the row by the local key it was sent with, 21, beside the server id 2.
    EXPECT_EQ(answer["where"], "id_t_retail_transaksi = 21");
  }
  // Still the four seeded rows: two inserts have added none, and B holds the values of the second.
  Json rows = r.server->tableRows(2, kSales);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1]["total"], 20);
  EXPECT_EQ(rows[1]["created_at"], "2024-02-01 11:00:00");
  // A row the shop's push deleted first comes back under its own id.
  ASSERT_EQ(r.post("resubmit-delete-t_retail_transaksi", Json::parse(R"([{"where": "kode_transaksi = 'A'"}])")).status,
            200);
  EXPECT_EQ(insert(22, {{"kode_transaksi", "A"}, {"id", 1}, {"total", 10}})["id"], 1);
  // Another shop's row is never taken over: the row is stored as a new one.
  r.server->seedRows(3, kSales, Json::parse(R"([{"id": 50, "kode_transaksi": "LAIN", "total": 9}])"));
  // Id 50 belongs to shop 3, so the row gets a new id and shop 2 goes from four rows to five.
  Json other = insert(23, {{"kode_transaksi", "X"}, {"id", 50}, {"total", 30}});
  EXPECT_NE(other["id"], 50);
  EXPECT_EQ(r.server->tableRows(3, kSales)[0]["kode_transaksi"], "LAIN");
  EXPECT_EQ(r.server->tableRows(2, kSales).size(), 5u);
}

}  // namespace
}  // namespace lumora::devserver
