/*
 * Drives the sync routes over real HTTP: paged reads of a shop's table, and the resubmitted
 * inserts, updates and deletes. Each test makes its own Routes, which starts a server and takes a
 * token for shop 2. Rows are seeded and read back directly through the server object, so what is
 * stored can be checked apart from what a route answered. Rows of other shops are added in several
 * tests because the token, not the request body, decides whose rows are read or written.
 */
#include <gtest/gtest.h>

#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"

namespace lumora::devserver {
namespace {

using lumora::testing::kTestDefaultToken;
using lumora::testing::startDevServer;

constexpr const char* kSales = "t_retail_transaksi";

// The order of the members matters: retail is made by calling the server, so server has to be
// declared, and thus started, before it.
struct Routes {
  std::unique_ptr<DevServer> server = startDevServer();
  std::string retail = server->issueToken(2);
  net::CurlTransport http;

  net::HttpResponse get(const std::string& path, const std::string& token) {
    return http.send({"GET", server->apiBase() + path, {{"token", token}}, ""});
  }
  net::HttpResponse post(const std::string& path, const std::string& body, const std::string& token) {
    return http.send({"POST", server->apiBase() + path, {{"token", token}, {"Content-Type", "application/json"}}, body});
  }
};

// One entry of an insert request: the sender's own key for the row, then "data" as a pair of
// objects, the first with kode_transaksi and the second with the other columns. shopInBody lets a
// test claim a shop that differs from the token's.
Json saleInsert(int64_t key, const std::string& kode, int64_t shopInBody = 2) {
  return {{"id_t_retail_transaksi", key},
          {"data", {{{"kode_transaksi", kode}}, {{"id_toko", shopInBody}, {"total", 10}, {"active", true}}}}};
}

TEST(DevServerSyncRoutes, PagesOfFiveHundredRowsOfTheTokensShopOnly) {
  Routes r;
  Json rows = Json::array();
  // 1234 rows fill two pages of 500 and leave 234 for the third, which starts at id 1001. The
  // fourth is past the end and still answers 200, with an empty list.
  for (int i = 1; i <= 1234; ++i) rows.push_back({{"id", i}, {"kode_produk", "P" + std::to_string(i)}, {"harga_jual", i}});
  r.server->seedRows(2, "t_retail_produk", rows);
  // If shop 5's row leaked in, its id 5000 would sort last and page 3 would hold 235 rows instead
  // of 234.
  r.server->seedRows(5, "t_retail_produk", Json::parse(R"([{"id": 5000, "kode_produk": "LAIN"}])"));
  struct Case {
    const char* path;
    size_t rows;
    int firstId;
  } cases[] = {{"page-tampil-t_retail_produk?page=1", 500, 1},
               {"page-tampil-t_retail_produk?page=3", 234, 1001},
               {"page-tampil-t_retail_produk?page=4", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto res = r.get(c.path, r.retail);
    ASSERT_EQ(res.status, 200);
    Json data = Json::parse(res.body)["data"];
    ASSERT_EQ(data.size(), c.rows);
    if (c.rows) {
      EXPECT_EQ(data[0]["id"], c.firstId);
      EXPECT_EQ(data[0]["id_toko"], 2);
    }
  }
  // Pages count from 1. A page number that is zero or not a number is a bad request, while an
  // unknown table is not found.
  EXPECT_EQ(r.get("page-tampil-t_retail_produk?page=0", r.retail).status, 400);
  EXPECT_EQ(r.get("page-tampil-t_retail_produk?page=x", r.retail).status, 400);
  EXPECT_EQ(r.get("page-tampil-t_nothing?page=1", r.retail).status, 404);
  EXPECT_EQ(r.get("page-tampil-t_resto_produk?page=1", r.retail).status, 404);  // another kind's table
  // The default token is good enough for a login but not for reading a shop's rows.
  EXPECT_EQ(r.get("page-tampil-t_retail_produk?page=1", kTestDefaultToken).status, 401);
}

// Pages asked for in turn continue after the last id of the page before, which must answer exactly
// the rows the page's place in the id order gives: with another shop's rows among the ids, and after
// a row was added in front of the page.
TEST(DevServerSyncRoutes, PagesInTurnAreThePagesOfTheIdOrderEvenAfterAChange) {
  Routes r;
  std::vector<int64_t> ids;  // the shop's ids in order
  Json rows = Json::array(), others = Json::array();
  for (int64_t i = 1; i <= 1234; ++i) {
    // Even ids only, 2 to 2468, which leaves odd ones free for the other shop and for a row put in
    // later.
    ids.push_back(2 * i);
    rows.push_back({{"id", 2 * i}, {"kode_produk", "P" + std::to_string(i)}});
  }
  // These 200 odd ids lie between 1001 and 1399, inside the range of page 2, which runs from 1002
  // to 2000. Counting them would cut that page short.
  for (int64_t id = 1001; id < 1400; id += 2) others.push_back({{"id", id}, {"kode_produk", "LAIN"}});
  r.server->seedRows(2, "t_retail_produk", rows);
  r.server->seedRows(5, "t_retail_produk", others);
  auto page = [&](int n) {
    auto res = r.get("page-tampil-t_retail_produk?page=" + std::to_string(n), r.retail);
    EXPECT_EQ(res.status, 200);
    const Json answer = Json::parse(res.body);
    std::vector<int64_t> got;
    for (const auto& row : answer.at("data")) got.push_back(row.at("id").get<int64_t>());
    return got;
  };
  // Works out a page by position alone, from ids as it is at the time of the call. Both ends are
  // clamped to the size, so page 4 becomes an empty range: from is 1500, cut to 1234.
  auto expected = [&](int n) {
    const size_t from = std::min(ids.size(), static_cast<size_t>(n - 1) * 500);
    return std::vector<int64_t>(ids.begin() + static_cast<std::ptrdiff_t>(from),
                                ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), from + 500)));
  };
  EXPECT_EQ(page(1), expected(1));
  EXPECT_EQ(page(2), expected(2));
  // Id 3 lands between 2 and 4 and pushes later rows one place on. Page 2 had ended at 2000, so
  // continuing after that id would start page 3 at 2002, whereas by position it now starts at
  // 2000.
  r.server->seedRows(2, "t_retail_produk", Json::parse(R"([{"id": 3, "kode_produk": "BARU"}])"));
  ids.insert(ids.begin() + 1, 3);
  EXPECT_EQ(page(3), expected(3));
  EXPECT_EQ(page(4), expected(4));
  // Going back to page 1 and asking for page 2 twice breaks the sequence, so a remembered last id
  // must not be used for the wrong page.
  EXPECT_EQ(page(1), expected(1));
  EXPECT_EQ(page(2), expected(2));
  EXPECT_EQ(page(2), expected(2));
  EXPECT_EQ(page(3), expected(3));
  // The added row makes 1235, less the 1000 on the first two pages.
  EXPECT_EQ(page(3).size(), 235u);
}

TEST(DevServerSyncRoutes, ARetriedInsertIsAnsweredWithTheStoredIdAndTheShopComesFromTheToken) {
  Routes r;
  // The first sale claims shop 5 in its body although the token is for shop 2. Both sales must end
  // up in shop 2.
  Json body = Json::array({saleInsert(7, "PJ-7", 5), saleInsert(8, "PJ-8")});
  auto first = r.post("resubmit-insert-t_retail_transaksi", body.dump(), r.retail);
  ASSERT_EQ(first.status, 200);
  Json answer = Json::parse(first.body)["data"];
  ASSERT_EQ(answer.size(), 2u);
  // The answer repeats the sender's key as a condition, so each stored row can be matched to the
  // row that was sent.
  EXPECT_EQ(answer[0]["where"], "id_t_retail_transaksi = 7");
  EXPECT_EQ(answer[1]["where"], "id_t_retail_transaksi = 8");
  // The same body again, as after a lost answer. Equal data means the same ids came back, and the
  // two stored rows below mean nothing was inserted twice.
  auto again = r.post("resubmit-insert-t_retail_transaksi", body.dump(), r.retail);
  EXPECT_EQ(Json::parse(again.body)["data"], answer);
  Json stored = r.server->tableRows(2, kSales);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["id_toko"], 2);
  // Sent as true, stored as the number 1.
  EXPECT_EQ(stored[0]["active"], 1);
  EXPECT_TRUE(r.server->tableRows(5, kSales).empty());
  // Another kind of shop has no such table.
  EXPECT_EQ(r.post("resubmit-insert-t_retail_transaksi", body.dump(), r.server->issueToken(5)).status, 404);
}

TEST(DevServerSyncRoutes, ConditionsOutsideTheGrammarAreRefusedAndNothingChanges) {
  Routes r;
  r.server->seedRows(2, kSales, Json::parse(R"([{"id": 1, "kode_transaksi": "A", "total": 1},
                                                {"id": 2, "kode_transaksi": "B", "total": 2}])"));
  r.server->seedRows(3, "t_resto_transaksi", Json::parse(R"([{"id": 3, "kode_transaksi": "A", "total": 3}])"));
  // One raw string uses the delimiter j because its body contains a closing bracket followed by a
  // quote, which would end a plain raw string early.
  struct Case {
    const char* path;
    const char* body;
    int status;
  } cases[] = {
      {"resubmit-update-t_retail_transaksi", R"([{"where": "kode_transaksi = 'A' or 1 = 1", "data": {"total": 0}}])", 400},
      {"resubmit-update-t_retail_transaksi", R"j([{"where": "kode_transaksi = (select 'A')", "data": {"total": 0}}])j", 400},
      {"resubmit-update-t_retail_transaksi", R"([{"where": "nope = 1", "data": {"total": 0}}])", 400},
      {"resubmit-update-t_retail_transaksi", R"([{"data": {"total": 0}}])", 400},
      // One bad change refuses the whole request: the good one before it is not kept.
      {"resubmit-delete-t_retail_transaksi", R"([{"where": "kode_transaksi = 'B'"}, {"where": "1 = 1"}])", 400},
      {"resubmit-insert-t_retail_transaksi", R"([{"data": [{"kode_transaksi": "C"}]}])", 400},
      {"resubmit-insert-t_retail_transaksi", R"({"not": "a list"})", 400},
      {"resubmit-insert-t_nothing", "[]", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    auto res = r.post(c.path, c.body, r.retail);
    EXPECT_EQ(res.status, c.status);
    EXPECT_TRUE(Json::parse(res.body)["status"].is_string());
  }
  Json kept = r.server->tableRows(2, kSales);
  // Two rows are left, so B survived the refused delete and C was not added. A's total of 1 shows
  // that no refused update set it to 0.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]["total"], 1);
  // A good update touches only the token's shop, even where another shop has a matching row.
  auto ok = r.post("resubmit-update-t_retail_transaksi",
                   R"([{"where": "kode_transaksi = 'A'", "data": {"total": 50, "id_toko": 3}}])", r.retail);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(r.server->tableRows(2, kSales)[0]["total"], 50);
  // The update also sent id_toko 3. That value is ignored, so a request cannot move a row into
  // another shop.
  EXPECT_EQ(r.server->tableRows(2, kSales)[0]["id_toko"], 2);
  EXPECT_EQ(r.server->tableRows(3, "t_resto_transaksi")[0]["total"], 3);
  // A delete entry without a condition is accepted, while an update without one is refused in the
  // cases above.
  EXPECT_EQ(r.post("resubmit-delete-t_retail_transaksi", "[{}]", r.retail).status, 200);  // no local row matched
  EXPECT_EQ(r.post("resubmit-insert-t_retail_transaksi", "[]", kTestDefaultToken).status, 401);
}

}  // namespace
}  // namespace lumora::devserver
