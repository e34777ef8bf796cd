#include "sync/resubmit.h"

#include <gtest/gtest.h>

#include "db/db_helper.h"
#include "net/curl_transport.h"
#include "sync/change_queue.h"
#include "support/shop_session.h"

namespace lumora::sync {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::ShopSession;

constexpr const char* kSales = "t_retail_transaksi";
constexpr const char* kInsertPath = "resubmit-insert-t_retail_transaksi";
constexpr const char* kUpdatePath = "resubmit-update-t_retail_transaksi";

// n local sales, each queued as its own insert record.
void queueSales(ShopSession& shop, int n, int from = 1) {
  shop.db().transaction([&] {
    for (int i = from; i < from + n; ++i) {
      std::string kode = "PJ-" + std::to_string(i);
      int64_t key = shop.addSale(kode, 1000 * i);
      shop.queue(kSales, "insert", ShopSession::saleInsert(key, kode, 1000 * i).dump());
    }
  });
}

const ResubmitLine* lineOf(const std::vector<ResubmitLine>& lines, const std::string& table) {
  for (const auto& l : lines)
    if (l.nama_tabel == table) return &l;
  return nullptr;
}

TEST(Resubmit, BatchesOfFiftyUntilTheTablesLineShowsNothingLeft) {
  ShopSession shop;
  queueSales(shop, 120);
  ASSERT_EQ(lineOf(resubmitLines(shop.ctx(), "insert"), kSales)->jumlah, 120);

  auto run = simpandataresubmit(shop.ctx());
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.hadDeletes);
  EXPECT_EQ(shop.server().requestCount(kInsertPath), 3);
  EXPECT_EQ(Json::parse(shop.server().lastRequest(kInsertPath)->body).size(), 20u);
  Json server = shop.server().tableRows(ShopSession::kShop, kSales);
  ASSERT_EQ(server.size(), 120u);
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  EXPECT_EQ(shop.count(kSales, "where id is null"), 0);
  // Each local row carries the id of its own server row.
  EXPECT_EQ(shop.count(kSales, "where id = ? and kode_transaksi = 'PJ-120'", {server[119]["id"].get<int64_t>()}), 1);
  EXPECT_EQ(lineOf(resubmitLines(shop.ctx(), "insert"), kSales), nullptr);
  EXPECT_FALSE(shop.ctx().resubmit.run_active);
  EXPECT_TRUE(shop.ui().pending.empty());
}

// The next batch is posted as soon as the last one is accepted, while its answer is applied; the
// batches still reach the server in queue order, each once.
TEST(Resubmit, TheNextBatchTravelsWhileTheLastAnswerIsApplied) {
  // Counts the requests started, before the server may have seen them.
  struct Started final : net::Transport {
    std::shared_ptr<net::Transport> inner = std::make_shared<net::CurlTransport>();
    int posts = 0;
    net::HttpResponse send(const net::HttpRequest& r) override { return inner->send(r); }
    std::unique_ptr<net::PendingResponse> start(const net::HttpRequest& r) override {
      posts += r.method == "POST";
      return inner->start(r);
    }
  };
  ShopSession shop;
  auto transport = std::make_shared<Started>();
  shop.ctx().setTransport(transport);
  queueSales(shop, 130);
  std::vector<int> postedAtApply;
  // Each accepted batch is applied in one transaction.
  shop.db().setStatementHook([&](const std::string& sql) {
    if (sql.rfind("BEGIN", 0) == 0) postedAtApply.push_back(transport->posts);
  });
  simpandataresubmititem(shop.ctx(), kSales, "insert");
  shop.db().setStatementHook({});
  // When the first batch's answer is applied the second is out already, and so on; the last has none after it.
  EXPECT_EQ(postedAtApply, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(shop.server().requestCount(kInsertPath), 3);
  Json server = shop.server().tableRows(ShopSession::kShop, kSales);
  ASSERT_EQ(server.size(), 130u);
  for (size_t i = 0; i < server.size(); ++i) EXPECT_EQ(server[i]["kode_transaksi"], "PJ-" + std::to_string(i + 1));
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  EXPECT_EQ(shop.count(kSales, "where id is null"), 0);
  EXPECT_TRUE(shop.ctx().resubmit.sending.empty());
}

TEST(Resubmit, PassesAreCountOverFiftyPlusOne) {
  struct Case {
    int queued;
    int requests;
  } cases[] = {{0, 0}, {1, 1}, {49, 1}, {50, 1}, {51, 2}, {100, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queued);
    ShopSession shop;
    shop.server().seedRows(ShopSession::kShop, kSales, Json::parse(R"([{"id": 1, "kode_transaksi": "PJ-1"}])"));
    for (int i = 0; i < c.queued; ++i)
      shop.queue(kSales, "update", R"({"where":"kode_transaksi='PJ-1'","data":{"total":)" + std::to_string(i) + "}}");
    simpandataresubmititem(shop.ctx(), kSales, "update");
    EXPECT_EQ(shop.server().requestCount(kUpdatePath), c.requests);
    EXPECT_EQ(shop.count("m_resubmit"), 0);
    if (c.queued) {
      EXPECT_EQ(shop.server().tableRows(ShopSession::kShop, kSales)[0]["total"], c.queued - 1);
    }
  }
}

// A change the server refuses for its form is set aside with the server's reason; the rest of its
// batch and the batches after it still go. It still counts as queued until "Hapus Data".
TEST(Resubmit, ARefusedChangeIsSetAsideAndNeverHoldsBackItsBatch) {
  ShopSession shop;
  queueSales(shop, 30);
  shop.queue(kSales, "insert", R"({"id_t_retail_transaksi": 999})");  // no "data": the server refuses it
  queueSales(shop, 90, 31);
  simpandataresubmit(shop.ctx());
  EXPECT_EQ(shop.ui().toasts(), std::vector<std::string>{"Data Tidak Valid"});  // once, not once per half
  EXPECT_EQ(shop.server().tableRows(ShopSession::kShop, kSales).size(), 120u);
  auto aside = setAsideChanges(shop.ctx());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].nama_tabel, kSales);
  EXPECT_EQ(aside[0].status, "insert");
  EXPECT_EQ(aside[0].ditolak, "Data Tidak Valid");
  EXPECT_EQ(jumlahResubmit(shop.ctx()), 1);
  EXPECT_EQ(lineOf(resubmitLines(shop.ctx(), "insert"), kSales)->jumlah, 1);

  // The next run tries it once more, alone and quietly; the server still refuses it.
  shop.ui().clear();
  shop.server().resetRequestCounts();
  simpandataresubmit(shop.ctx());
  EXPECT_EQ(shop.server().requestCount(kInsertPath), 1);
  EXPECT_TRUE(shop.ui().toasts().empty());
  EXPECT_EQ(jumlahResubmit(shop.ctx()), 1);
  EXPECT_TRUE(hapusDataResubmit(shop.ctx()));
  EXPECT_EQ(jumlahResubmit(shop.ctx()), 0);
}

TEST(Resubmit, ALostAnswerAfterTheServerStoredTheBatchCreatesNoDuplicate) {
  ShopSession shop;
  queueSales(shop, 60);
  shop.server().dropAfterCommit(kInsertPath);
  simpandataresubmit(shop.ctx());
  EXPECT_EQ(shop.server().tableRows(ShopSession::kShop, kSales).size(), 60u);
  EXPECT_EQ(shop.count("m_resubmit"), 60);
  EXPECT_EQ(shop.ui().toasts(), (std::vector<std::string>{"Tidak Terkoneksi Ke Internet", "Tidak Terkoneksi Ke Internet"}));

  shop.server().dropAfterCommit(kInsertPath, false);
  simpandataresubmit(shop.ctx());
  Json server = shop.server().tableRows(ShopSession::kShop, kSales);
  ASSERT_EQ(server.size(), 60u);
  std::set<std::string> codes;
  for (const auto& r : server) codes.insert(r["kode_transaksi"].get<std::string>());
  EXPECT_EQ(codes.size(), 60u);
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  EXPECT_EQ(shop.count(kSales, "where id = ? and kode_transaksi = 'PJ-1'", {server[0]["id"].get<int64_t>()}), 1);
}

TEST(Resubmit, InsertsThenUpdatesThenDeletesAndDeletesReloadTheLayoutASecondLater) {
  ShopSession shop;
  // Queued in the opposite order: the run must still insert before it updates and deletes.
  shop.queue(kSales, "delete", R"({"where":"kode_transaksi='PJ-2'"})");
  shop.queue(kSales, "update", R"({"where":"kode_transaksi='PJ-1'","data":{"total":999}})");
  queueSales(shop, 2);
  auto run = simpandataresubmit(shop.ctx());
  EXPECT_TRUE(run.hadDeletes);
  Json server = shop.server().tableRows(ShopSession::kShop, kSales);
  ASSERT_EQ(server.size(), 1u);
  EXPECT_EQ(server[0]["kode_transaksi"], "PJ-1");
  EXPECT_EQ(server[0]["total"], 999);
  EXPECT_EQ(shop.count("m_resubmit"), 0);
  ASSERT_EQ(shop.ui().pending.size(), 1u);
  EXPECT_EQ(shop.ui().pending[0].delayMs, 1000);
}

TEST(Resubmit, EmptyChangesAreNeverSentAndLeaveWithTheFirstAcceptedBatch) {
  ShopSession shop;
  shop.queue(kSales, "insert", "");
  queueSales(shop, 1);
  shop.queue(kSales, "update", "");  // no sendable update: it stays
  simpandataresubmit(shop.ctx());
  EXPECT_EQ(Json::parse(shop.server().lastRequest(kInsertPath)->body).size(), 1u);
  EXPECT_EQ(shop.server().requestCount(kUpdatePath), 0);
  auto left = db::selectSqlite(shop.db(), "m_resubmit", "status");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["status"], "update");
}

TEST(Resubmit, EveryQueuedTableIsCoveredAndAnotherShopsRowsAreLeftAlone) {
  ShopSession shop;
  // A "Manual" menu on the sale lines; the product and sale tables have none.
  auto logDef = db::selectSqlite(shop.db(), "m_mobile_sqlite", "id", "where nama = 't_retail_transaksi_log'");
  db::insertSqlite(shop.db(), "m_mobile_menu", "id, nama, id_mobile_sqlite, status, icon", "?, ?, ?, ?, ?",
                   {int64_t{900}, std::string("Penjualan"), logDef[0]["id"].dump(), std::string("Manual"),
                    std::string("dokumen-file/jual.png")});
  queueSales(shop, 3);
  shop.queue("t_retail_produk", "insert",
             R"({"id_t_retail_produk":1,"data":[{"kode_produk":"P1"},{"nama":"Sabun","harga_jual":5000}]})");
  shop.queue(kSales, "insert", ShopSession::saleInsert(99, "PJ-OTHER", 1).dump(), "5");
  shop.queue("t_gone", "delete", R"({"where":"id=1"})");

  auto lines = resubmitLines(shop.ctx(), "insert");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].nama_tabel, "t_retail_produk");
  EXPECT_EQ(lines[0].nama, "t_retail_produk");
  EXPECT_EQ(lines[0].jumlah, 1);
  EXPECT_EQ(lines[1].nama_tabel, kSales);
  EXPECT_EQ(lines[1].jumlah, 3);  // the other shop's row is not counted
  EXPECT_EQ(lines[2].nama, "Penjualan");
  EXPECT_EQ(lines[2].icon, "dokumen-file/jual.png");
  EXPECT_EQ(lines[2].jumlah, 0);
  EXPECT_EQ(lines[3].nama, "t_gone");  // no definition left: shown by its name
  EXPECT_EQ(lines[3].id, "");
  EXPECT_EQ(lineOf(resubmitLines(shop.ctx(), "delete"), "t_gone")->jumlah, 1);

  simpandataresubmit(shop.ctx());
  EXPECT_EQ(shop.server().tableRows(ShopSession::kShop, kSales).size(), 3u);
  // Accepted product batches leave the queue like every other table's.
  EXPECT_EQ(shop.server().tableRows(ShopSession::kShop, "t_retail_produk").size(), 1u);
  auto left = db::selectSqlite(shop.db(), "m_resubmit", "nama_tabel, id_toko", "", "order by id");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0]["id_toko"], "5");
  EXPECT_EQ(left[1]["nama_tabel"], "t_gone");  // no address to send it to

  EXPECT_TRUE(hapusDataResubmit(shop.ctx()));
  left = db::selectSqlite(shop.db(), "m_resubmit", "id_toko");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["id_toko"], "5");
  EXPECT_EQ(jumlahResubmit(shop.ctx()), 0);
}

TEST(Resubmit, NoSecondRunAndNoDiscardWhileARunIsUnderWay) {
  ShopSession shop;
  queueSales(shop, 60);
  int rebuilds = 0;
  ResubmitRun inner;
  bool discarded = true;
  auto run = simpandataresubmit(shop.ctx(), [&] {
    if (rebuilds++ == 0) {
      EXPECT_TRUE(shop.ctx().resubmit.run_active);
      inner = simpandataresubmit(shop.ctx());
      discarded = hapusDataResubmit(shop.ctx());
    }
  });
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(inner.started);
  EXPECT_FALSE(discarded);
  EXPECT_EQ(shop.server().requestCount(kInsertPath), 2);
  EXPECT_EQ(shop.server().tableRows(ShopSession::kShop, kSales).size(), 60u);
  EXPECT_EQ(rebuilds, 1 + 3);  // marked active, then after the table's inserts, updates and deletes
}

TEST(Resubmit, ARefusedTokenStartsTheForcedLogoutAndTheRowsStay) {
  ShopSession shop;
  queueSales(shop, 2);
  shop.server().failNext(kInsertPath, 401, "Sesi Login Tidak Valid");
  simpandataresubmit(shop.ctx());
  EXPECT_EQ(shop.ui().events.back(), (RecordingUi::Event{"forcedLogout", "Sesi Login Tidak Valid"}));
  EXPECT_EQ(shop.count("m_resubmit"), 2);
}

}  // namespace
}  // namespace lumora::sync
