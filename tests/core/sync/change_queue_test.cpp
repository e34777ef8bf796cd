#include "sync/change_queue.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "net/curl_transport.h"
#include "db/db_helper.h"
#include "sync/resubmit.h"
#include "support/shop_session.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::ShopSession;
using lumora::testing::TestContext;

constexpr const char* kSales = "t_retail_transaksi";
constexpr const char* kInsertPath = "resubmit-insert-t_retail_transaksi";

TEST(ParseDataResubmit, QuotesAndBlanksGoAndTheTextSplitsAtCommas) {
  auto r = parseDataResubmit("'t_retail_transaksi', 'insert', 'eyJhIjoxfQ=='");
  EXPECT_EQ(r.nama_tabel, "t_retail_transaksi");
  EXPECT_EQ(r.status, "insert");
  EXPECT_EQ(r.isi_data, "eyJhIjoxfQ==");
  auto shortRecord = parseDataResubmit("'t_x'");
  EXPECT_EQ(shortRecord.nama_tabel, "t_x");
  EXPECT_EQ(shortRecord.status, "");
  EXPECT_EQ(shortRecord.isi_data, "");
}

TEST(ResubmitAddress, OneAddressForEverySendOfAChange) {
  TestContext t;
  struct Case {
    const char* stored;
    const char* operation;
    const char* expected;
  } cases[] = {
      {"insert-t_x/$where", "insert", "insert-t_x"},
      {"update-t_x/$where", "update", "update-t_x"},
      {"delete-t_x", "delete", "delete-t_x"},
      {"insert-t_x/$tglskrng", "insert", "insert-t_x/2024-03-07"},
      {"insert-t_x/$tahun/$bulan", "insert", "insert-t_x//"},
      {"insert-t_x", "tampil", ""},
      {"insert-t_x", "upsert", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    db::deleteSqlite(t->db(), "m_mobile_sqlite");
    std::string column = std::string(c.operation) == "update" ? "url_update"
                         : std::string(c.operation) == "delete" ? "url_delete"
                                                                : "url_post";
    db::insertSqlite(t->db(), "m_mobile_sqlite", "id, nama, " + column, "?, ?, ?",
                     {int64_t{1}, std::string("t_x"), std::string(c.stored)});
    EXPECT_EQ(resubmitAddress(*t, "t_x", c.operation), c.expected);
  }
  // The newest definition wins; a table without one has no address.
  db::insertSqlite(t->db(), "m_mobile_sqlite", "id, nama, url_post", "?, ?, ?",
                   {int64_t{9}, std::string("t_x"), std::string("insert-newer")});
  EXPECT_EQ(getUrldata(*t, "t_x", "insert"), "insert-newer");
  EXPECT_EQ(resubmitAddress(*t, "t_missing", "insert"), "");
}

TEST(ChangeQueue, OfflineQueuesTheRecordUnchangedForTheShop) {
  ShopSession shop;
  int64_t key = shop.addSale("PJ-1", 5000);
  std::string record = ShopSession::record(kSales, "insert", ShopSession::saleInsert(key, "PJ-1", 5000).dump());
  setSimpanDataDraft(shop.ctx(), record);
  auto rows = db::selectSqlite(shop.db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["nama_tabel"], kSales);
  EXPECT_EQ(rows[0]["status"], "insert");
  EXPECT_EQ(rows[0]["isi_data"], parseDataResubmit(record).isi_data);
  EXPECT_EQ(rows[0]["id_toko"], "2");
  EXPECT_EQ(shop.server().requestCount(kInsertPath), 0);
  EXPECT_TRUE(shop.ui().toasts().empty());
}

TEST(ChangeQueue, OnlineInsertReachesTheServerAndTheLocalRowGetsItsId) {
  ShopSession shop;
  shop.setKoneksi("Online & Offline");
  int64_t a = shop.addSale("PJ-1", 5000);
  int64_t b = shop.addSale("PJ-2", 7000);
  // One record describing two rows: one answer entry each.
  std::string objects = ShopSession::saleInsert(a, "PJ-1", 5000).dump() + "," +
                        ShopSession::saleInsert(b, "PJ-2", 7000).dump();
  setSimpanDataDraft(shop.ctx(), ShopSession::record(kSales, "insert", objects));

  Json server = shop.server().tableRows(ShopSession::kShop, kSales);
  ASSERT_EQ(server.size(), 2u);
  EXPECT_EQ(server[0]["kode_transaksi"], "PJ-1");
  EXPECT_EQ(server[1]["total"], 7000);
  auto local = db::selectSqlite(shop.db(), kSales, "id", "", "order by id_t_retail_transaksi");
  EXPECT_EQ(local[0]["id"], server[0]["id"]);
  EXPECT_EQ(local[1]["id"], server[1]["id"]);
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  EXPECT_TRUE(shop.ui().toasts().empty());
  auto sent = shop.server().lastRequest(kInsertPath);
  ASSERT_TRUE(sent);
  EXPECT_EQ(Json::parse(sent->body).size(), 2u);
}

TEST(ChangeQueue, OnlineUpdateAndDeleteAreDoneOnTheServerAndLeaveNoQueueRow) {
  ShopSession shop;
  shop.setKoneksi("Online & Offline");
  shop.server().seedRows(ShopSession::kShop, kSales,
                         Json::parse(R"([{"id": 40, "kode_transaksi": "PJ-1", "total": 100},
                                         {"id": 41, "kode_transaksi": "PJ-2", "total": 200}])"));
  int64_t key = shop.addSale("PJ-1", 100);
  db::updateSqlite(shop.db(), kSales, "id = 40", "id_t_retail_transaksi = ?", {key});

  setSimpanDataDraft(shop.ctx(),
                     ShopSession::record(kSales, "update", R"({"where":"kode_transaksi='PJ-1'","data":{"total":150}})"));
  setSimpanDataDraft(shop.ctx(), ShopSession::record(kSales, "delete", R"({"where":"kode_transaksi='PJ-2'"})"));

  Json server = shop.server().tableRows(ShopSession::kShop, kSales);
  ASSERT_EQ(server.size(), 1u);
  EXPECT_EQ(server[0]["total"], 150);
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  auto local = db::selectSqlite(shop.db(), kSales, "id, total");
  EXPECT_EQ(local[0]["id"], 40);
  EXPECT_EQ(local[0]["total"], 100);
}

TEST(ChangeQueue, AnyOutcomeButAcceptanceQueuesTheRecord) {
  struct Case {
    const char* name;
    std::function<void(ShopSession&)> arrange;
    std::vector<std::string> toasts;
  };
  const Case cases[] = {
      {"server down", [](ShopSession& s) { s.serverDown(); }, {"Tidak Terkoneksi Ke Internet"}},
      {"refused", [](ShopSession& s) { s.server().failNext(kInsertPath, 400, "Data Ditolak"); }, {"Data Ditolak"}},
      {"server fault", [](ShopSession& s) { s.server().failNext(kInsertPath, 500, "x"); }, {"Terjadi Bug Pada Aplikasi"}},
      // A send without a screen shows nothing for a 401 and starts no logout.
      {"token refused", [](ShopSession& s) { s.server().failNext(kInsertPath, 401, "Sesi Habis"); }, {}},
      {"no address", [](ShopSession& s) { db::updateSqlite(s.db(), "m_mobile_sqlite", "url_post = ''", "nama = ?", {std::string(kSales)}); }, {}},
      {"unreadable body", [](ShopSession&) {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShopSession shop;
    shop.setKoneksi("Online & Offline");
    c.arrange(shop);
    int64_t key = shop.addSale("PJ-1", 5000);
    std::string record = std::string(c.name) == "unreadable body"
                             ? "'t_retail_transaksi', 'insert', 'bm90IGpzb24='"
                             : ShopSession::record(kSales, "insert", ShopSession::saleInsert(key, "PJ-1", 5000).dump());
    setSimpanDataDraft(shop.ctx(), record);
    auto rows = db::selectSqlite(shop.db(), "m_resubmit", "isi_data");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["isi_data"], parseDataResubmit(record).isi_data);
    EXPECT_EQ(shop.ui().toasts(), c.toasts);
    EXPECT_EQ(shop.ui().count("forcedLogout"), 0);
    EXPECT_EQ(db::selectSqlite(shop.db(), kSales, "id")[0]["id"], nullptr);
  }
}

TEST(ChangeQueue, AnEmptyBodyStillMakesARequestWithAnEmptyList) {
  ShopSession shop;
  shop.setKoneksi("Online & Offline");
  setSimpanDataDraft(shop.ctx(), "'t_retail_transaksi', 'insert', ''");
  auto sent = shop.server().lastRequest(kInsertPath);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->body, "[]");
  EXPECT_EQ(shop.count("m_resubmit"), 0);
}

TEST(ApplyInsertAnswer, OnlyPlainComparisonsOfTheTablesColumnsSetTheId) {
  ShopSession shop;
  int64_t a = shop.addSale("PJ-1", 100);
  int64_t b = shop.addSale("PJ-2", 200);
  struct Case {
    const char* where;
    int changed;
  } cases[] = {
      {"id_t_retail_transaksi = KEY_A", 1},
      {"kode_transaksi = 'PJ-2'", 1},
      {"kode_transaksi = 'PJ-1' and total = 100", 1},
      {"kode_transaksi = 'PJ-1' and total = 999", 0},
      {"id_t_retail_transaksi = (select max(id_t_retail_transaksi) from t_retail_transaksi)", 0},
      {"id_t_retail_transaksi = KEY_A or 1 = 1", 0},
      {"no_such_column = 1", 0},
      {"id_t_retail_transaksi = 999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    db::updateSqliteAll(shop.db(), kSales, "id = NULL");
    std::string where = c.where;
    if (auto at = where.find("KEY_A"); at != std::string::npos) where.replace(at, 5, std::to_string(a));
    Json answer = {{"data", {{{"id", 77}, {"where", where}}}}};
    EXPECT_EQ(applyInsertAnswer(shop.ctx(), kSales, answer), c.changed);
    EXPECT_EQ(shop.count(kSales, "where id = 77"), c.changed);
  }
  // Entries in order, each on its own row; a malformed entry is passed over.
  Json answer = Json::parse(R"({"data": [{"id": 5, "where": "kode_transaksi = 'PJ-1'"}, {"id": 6},
                                          {"id": 7, "where": "kode_transaksi = 'PJ-2'"}]})");
  EXPECT_EQ(applyInsertAnswer(shop.ctx(), kSales, answer), 2);
  EXPECT_EQ(shop.count(kSales, "where id = 5 and id_t_retail_transaksi = ?", {a}), 1);
  EXPECT_EQ(shop.count(kSales, "where id = 7 and id_t_retail_transaksi = ?", {b}), 1);
  EXPECT_THROW(applyInsertAnswer(shop.ctx(), kSales, Json::parse(R"({"status": "ok"})")), std::invalid_argument);

  // An id that does not fit 64 bits is refused, never stored as another number.
  db::updateSqliteAll(shop.db(), kSales, "id = NULL");
  answer = Json::parse(R"({"data": [{"id": 18446744073709551615, "where": "kode_transaksi = 'PJ-1'"},
                                     {"id": "99999999999999999999", "where": "kode_transaksi = 'PJ-2'"}]})");
  EXPECT_EQ(applyInsertAnswer(shop.ctx(), kSales, answer), 0);
  EXPECT_EQ(shop.count(kSales, "where id is not null"), 0);
}

// A 200 that does not show the server took the changes (a captive portal's page, JSON of another
// form, an insert answer that names none of the rows sent) is no acceptance: online changes stay
// queued, queued ones stay queued and counted.
TEST(ChangeQueue, AnAnswerThatIsNotTheServersAcceptsNothing) {
  struct Case {
    const char* operation;
    std::string body;  // KEY: the sale's local key
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const Case cases[] = {
      {"insert", "<html><body>Login WiFi</body></html>"},
      {"insert", R"({"status": "ok"})"},
      {"insert", "{}"},
      {"insert", R"({"data": []})"},
      {"insert", R"({"data": [{"id": 5, "where": "id_t_retail_transaksi = 999999"}]})"},  // another row
      {"insert", R"({"data": [{"id": 5, "where": "id_t_retail_transaksi_log = KEY"}]})"},  // another table's key
      {"insert", R"({"data": [{"id": 0, "where": "id_t_retail_transaksi = KEY"}]})"},  // no server id
      {"insert", R"({"data": [{"id": 5, "where": "id_t_retail_transaksi = KEY or 1 = 1"}]})"},
      {"insert", R"({"data": {"id": 5, "where": "id_t_retail_transaksi = KEY"}})"},
      {"insert", deep},
      {"insert", R"({"data": [{"id": 5, "where": "id_t_retail_transaksi = KEY", "x": )" + deep + "}]}"},
      {"update", "<html><body>Login WiFi</body></html>"},
      {"update", "{}"},
      {"update", R"({"data": []})"},
      {"update", R"({"status": "Data Berhasil Diubah"})"},
      {"update", R"({"data": {"changed": "1"}})"},
      {"update", deep},
      {"delete", ""},
      {"delete", "{}"},
      {"delete", "[]"},
      {"delete", R"({"data": {}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.body.substr(0, 70));
    ShopSession shop;
    const std::string path = std::string("resubmit-") + c.operation + "-t_retail_transaksi";
    int64_t key = shop.addSale("PJ-1", 5000);
    std::string body = c.body;
    if (auto at = body.find("KEY"); at != std::string::npos) body.replace(at, 3, std::to_string(key));
    shop.server().setAnswer(path, 200, body, "text/html");
    const std::string objects = std::string(c.operation) == "insert"
                                    ? ShopSession::saleInsert(key, "PJ-1", 5000).dump()
                                    : std::string(R"({"where": "kode_transaksi='PJ-1'", "data": {"total": 1}})");
    shop.queue(kSales, c.operation, objects);  // queued by an earlier offline save
    shop.setKoneksi("Online & Offline");
    setSimpanDataDraft(shop.ctx(), ShopSession::record(kSales, c.operation, objects));
    EXPECT_EQ(shop.count("m_resubmit"), 2);
    EXPECT_EQ(shop.ui().toasts(), std::vector<std::string>{"Tidak Terkoneksi Ke Internet"});
    simpandataresubmititem(shop.ctx(), kSales, c.operation);
    EXPECT_EQ(shop.count("m_resubmit"), 2);
    EXPECT_EQ(countResubmit(shop.ctx(), kSales, c.operation), 2);  // as "Resubmit Data" counts them
    EXPECT_EQ(shop.count(kSales, "where id is not null"), 0);
  }
}

// A queue row leaves only when the answer names every change it holds; the entries that name a
// change sent give their rows the server's ids, and no other entry touches a local row.
TEST(ChangeQueue, ARowLeavesOnlyWhenTheAnswerNamesEveryChangeItHolds) {
  ShopSession shop;
  const int64_t a = shop.addSale("PJ-1", 100), b = shop.addSale("PJ-2", 200), c = shop.addSale("PJ-3", 300);
  const int64_t other = shop.addSale("PJ-4", 400);  // not sent
  shop.queue(kSales, "insert",
             ShopSession::saleInsert(a, "PJ-1", 100).dump() + "," + ShopSession::saleInsert(b, "PJ-2", 200).dump());
  shop.queue(kSales, "insert", ShopSession::saleInsert(c, "PJ-3", 300).dump());
  auto where = [](int64_t key) { return "id_t_retail_transaksi = " + std::to_string(key); };
  shop.server().setAnswer(kInsertPath, 200,
                          Json{{"data", {{{"id", 71}, {"where", where(a)}},
                                         {{"id", 73}, {"where", where(c)}},
                                         {{"id", 74}, {"where", where(other)}}}}}
                              .dump());
  simpandataresubmititem(shop.ctx(), kSales, "insert");
  const auto left = db::selectSqlite(shop.db(), "m_resubmit", "isi_data");
  ASSERT_EQ(left.size(), 1u);  // the row of PJ-1 and PJ-2: PJ-2 was not named
  EXPECT_NE(base64decode(left[0]["isi_data"].get<std::string>()).find("PJ-2"), std::string::npos);
  EXPECT_EQ(shop.count(kSales, "where id = 71 and id_t_retail_transaksi = ?", {a}), 1);
  EXPECT_EQ(shop.count(kSales, "where id = 73 and id_t_retail_transaksi = ?", {c}), 1);
  EXPECT_EQ(shop.count(kSales, "where id is not null"), 2);

  // The server's own answer takes the rest.
  shop.server().clearAnswers();
  simpandataresubmititem(shop.ctx(), kSales, "insert");
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  EXPECT_EQ(shop.count(kSales, "where id is not null"), 3);
}

// The records of one save are sent after its commit in queue order; the first send that reaches no
// server ends the sending (one message, not one per record), and all of them stay queued.
TEST(ChangeQueue, OneSaveOneMessageWhenNoServerAnswers) {
  ShopSession shop;
  shop.setKoneksi("Online & Offline");
  int requests = 0;
  struct Counting : net::Transport {
    int* n;
    net::HttpResponse send(const net::HttpRequest&) override {
      ++*n;
      return {};
    }
  };
  auto counting = std::make_shared<Counting>();
  counting->n = &requests;
  shop.ctx().setTransport(counting);
  shop.db().transaction([&] {
    for (int i = 1; i <= 3; ++i) {
      const std::string kode = "PJ-" + std::to_string(i);
      setSimpanDataDraft(shop.ctx(), ShopSession::record(kSales, "insert",
                                                         ShopSession::saleInsert(shop.addSale(kode, i), kode, i).dump()));
    }
    EXPECT_EQ(requests, 0);  // nothing leaves before the commit
  });
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(shop.ui().toasts(), std::vector<std::string>{"Tidak Terkoneksi Ke Internet"});
  EXPECT_EQ(shop.count("m_resubmit"), 3);
}

// A transport that tells when an answer has come, as the app's does from its event loop; here the
// test tells, by running what was asked for.
struct TellingTransport : net::Transport {
  std::shared_ptr<net::Transport> inner = std::make_shared<net::CurlTransport>();
  std::vector<std::function<void()>> toTell;
  struct Telling : net::PendingResponse {
    std::unique_ptr<net::PendingResponse> pending;
    TellingTransport* owner;
    net::HttpResponse wait() override { return pending->wait(); }
    bool whenAnswered(std::function<void()> done) override {
      owner->toTell.push_back(std::move(done));
      return true;
    }
  };
  net::HttpResponse send(const net::HttpRequest& request) override { return inner->send(request); }
  std::unique_ptr<net::PendingResponse> start(const net::HttpRequest& request) override {
    auto t = std::make_unique<Telling>();
    t->pending = inner->start(request);
    t->owner = this;
    return t;
  }
  // Tells of the oldest answer asked for.
  void tell() {
    auto next = std::move(toTell.front());
    toTell.erase(toTell.begin());
    next();
  }
};

// The shop online over a transport that tells of each answer only when the test says so.
std::shared_ptr<TellingTransport> onlineTelling(ShopSession& shop) {
  shop.setKoneksi("Online & Offline");
  auto telling = std::make_shared<TellingTransport>();
  shop.ctx().setTransport(telling);
  return telling;
}

// Online, a save goes on while its change travels: the change's record stays queued until the
// server's answer is acted on, a change saved meanwhile waits its turn, and a resend sends neither
// of them again while they are on their way. Each reaches the server once.
TEST(ChangeQueue, ASaveGoesOnWhileItsChangeTravelsAndItLeavesTheQueueOnTheAnswer) {
  ShopSession shop;
  auto telling = onlineTelling(shop);
  auto save = [&](const std::string& kode, int64_t total) {
    setSimpanDataDraft(shop.ctx(), ShopSession::record(kSales, "insert",
                                                       ShopSession::saleInsert(shop.addSale(kode, total), kode, total).dump()));
  };
  save("PJ-1", 100);
  ASSERT_EQ(telling->toTell.size(), 1u) << "the save did not wait for the server";
  EXPECT_EQ(shop.count("m_resubmit"), 1) << "queued until the answer is acted on";
  save("PJ-2", 200);
  EXPECT_EQ(telling->toTell.size(), 1u) << "one request at a time";
  EXPECT_EQ(shop.count("m_resubmit"), 2);
  telling->tell();  // PJ-1's answer; PJ-2 goes
  EXPECT_EQ(shop.count("m_resubmit"), 1);
  ASSERT_EQ(telling->toTell.size(), 1u);
  simpandataresubmit(shop.ctx());  // the resend leaves PJ-2 to the send it is on
  EXPECT_EQ(shop.count("m_resubmit"), 1);
  telling->tell();
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  EXPECT_EQ(shop.server().requestCount(kInsertPath), 2) << "each change sent once";
  Json server = shop.server().tableRows(ShopSession::kShop, kSales);
  ASSERT_EQ(server.size(), 2u);
  EXPECT_EQ(server[0]["kode_transaksi"], "PJ-1");
  EXPECT_EQ(server[1]["kode_transaksi"], "PJ-2");
  auto local = db::selectSqlite(shop.db(), kSales, "id", "", "order by id_t_retail_transaksi");
  EXPECT_EQ(local[0]["id"], server[0]["id"]);
  EXPECT_EQ(local[1]["id"], server[1]["id"]);
  EXPECT_TRUE(shop.ui().toasts().empty());
}

// Online, a save's records of one table travel together: the header in one request, its lines in the
// next, neither waited for; each line leaves the queue with its own server id.
TEST(ChangeQueue, ASavesLinesTravelTogetherInOneRequestEachWithItsId) {
  ShopSession shop;
  auto telling = onlineTelling(shop);
  constexpr const char* kLines = "t_retail_transaksi_log";
  shop.db().transaction([&] {
    std::vector<std::string> records{
        ShopSession::record(kSales, "insert", ShopSession::saleInsert(shop.addSale("PJ-1", 600), "PJ-1", 600).dump())};
    for (int64_t k = 1; k <= 3; ++k) {
      const std::string name = "Barang " + std::to_string(k);
      db::insertSqlite(shop.db(), kLines, "kode_transaksi, id_transaksi, nama_transaksi, total", "?, ?, ?, ?",
                       {std::string("PJ-1"), k, name, int64_t{200}});
      records.push_back(ShopSession::record(
          kLines, "insert",
          Json{{"id_t_retail_transaksi_log", shop.db().lastInsertRowId()},
               {"data", {{{"id_transaksi", std::to_string(k)}, {"nama_transaksi", name}},
                         {{"kode_transaksi", "PJ-1"}, {"total", 200}}}}}
              .dump()));
    }
    queueRecords(shop.ctx(), records);
  });
  ASSERT_EQ(telling->toTell.size(), 1u) << "the header's request, not waited for";
  telling->tell();
  ASSERT_EQ(telling->toTell.size(), 1u) << "the lines' request";
  EXPECT_EQ(shop.count("m_resubmit"), 3);
  telling->tell();
  EXPECT_TRUE(telling->toTell.empty());
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  EXPECT_EQ(shop.server().requestCount(kInsertPath), 1);
  EXPECT_EQ(shop.server().requestCount("resubmit-insert-t_retail_transaksi_log"), 1);
  Json server = shop.server().tableRows(ShopSession::kShop, kLines);
  ASSERT_EQ(server.size(), 3u);
  auto local = db::selectSqlite(shop.db(), kLines, "id, nama_transaksi", "", "order by id_t_retail_transaksi_log");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(local[i]["nama_transaksi"], server[i]["nama_transaksi"]);
    EXPECT_EQ(local[i]["id"], server[i]["id"]);
  }
  EXPECT_TRUE(shop.ui().toasts().empty());
}

// A request of a save's records that the server refuses for one of them is not split and sent again
// at once (that would wait for the server on this thread): each record goes again alone, one request
// at a time, so only the refused one is set aside, its reason told once; the others reach the server once.
TEST(ChangeQueue, ARefusedRequestsRecordsGoAgainAloneAndOnlyTheRefusedOneIsSetAside) {
  ShopSession shop;
  auto telling = onlineTelling(shop);
  shop.db().transaction([&] {
    queueRecords(shop.ctx(),
                 {ShopSession::record(kSales, "insert", ShopSession::saleInsert(shop.addSale("PJ-1", 100), "PJ-1", 100).dump()),
                  ShopSession::record(kSales, "insert", R"({"id_t_retail_transaksi": 999})"),  // no "data": refused
                  ShopSession::record(kSales, "insert", ShopSession::saleInsert(shop.addSale("PJ-2", 200), "PJ-2", 200).dump())});
  });
  ASSERT_EQ(telling->toTell.size(), 1u);
  telling->tell();  // refused as a whole
  EXPECT_EQ(shop.count("m_resubmit"), 3);
  EXPECT_TRUE(setAsideChanges(shop.ctx()).empty());
  ASSERT_EQ(telling->toTell.size(), 1u) << "the first record again, alone, not waited for";
  for (int answers = 0; !telling->toTell.empty() && answers < 10; ++answers) telling->tell();
  EXPECT_EQ(shop.server().requestCount(kInsertPath), 4);
  auto aside = setAsideChanges(shop.ctx());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].ditolak, "Data Tidak Valid");
  EXPECT_EQ(shop.count("m_resubmit"), 1);
  Json server = shop.server().tableRows(ShopSession::kShop, kSales);
  ASSERT_EQ(server.size(), 2u);
  EXPECT_EQ(server[0]["kode_transaksi"], "PJ-1");
  EXPECT_EQ(server[1]["kode_transaksi"], "PJ-2");
  EXPECT_EQ(shop.ui().toasts(), std::vector<std::string>{"Data Tidak Valid"});
}

// An update of one of two lines that share every key field names it by its local key; the server
// knows the row by its id, so that is what it gets once the row has one: the change is accepted.
TEST(ChangeQueue, AnUpdateNamingALocalKeyReachesTheServerByTheRowsId) {
  ShopSession shop;
  constexpr const char* kLines = "t_retail_transaksi_log";
  auto line = [&](int64_t total) {
    db::insertSqlite(shop.db(), kLines, "kode_transaksi, id_transaksi, nama_transaksi, total", "?, ?, ?, ?",
                     {std::string("PJ-1"), int64_t{77}, std::string("Servis"), total});
    return shop.db().lastInsertRowId();
  };
  const int64_t main = line(50000), discount = line(-5000);
  for (int64_t key : {main, discount})
    shop.queue(kLines, "insert",
               Json{{"id_t_retail_transaksi_log", key},
                    {"data", {{{"id_transaksi", "77"}, {"nama_transaksi", "Servis"}},
                              {{"kode_transaksi", "PJ-1"}, {"total", key == main ? 50000 : -5000}}}}}
                   .dump());
  const std::string where = "kode_transaksi='PJ-1' and nama_transaksi='Servis' and id_transaksi=77 and "
                            "id_t_retail_transaksi_log=" + std::to_string(discount);
  shop.queue(kLines, "update", Json{{"where", where}, {"data", {{"total", -7000}}}}.dump());

  simpandataresubmit(shop.ctx());
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  EXPECT_TRUE(shop.ui().toasts().empty());
  Json server = shop.server().tableRows(ShopSession::kShop, kLines);
  ASSERT_EQ(server.size(), 2u);
  EXPECT_EQ(server[0]["total"], 50000);
  EXPECT_EQ(server[1]["total"], -7000);
  const std::string sent = shop.server().lastRequest("resubmit-update-t_retail_transaksi_log")->body;
  EXPECT_NE(sent.find("id=" + server[1]["id"].dump()), std::string::npos);
  EXPECT_EQ(sent.find("id_t_retail_transaksi_log"), std::string::npos);
}

}  // namespace
}  // namespace lumora::sync
