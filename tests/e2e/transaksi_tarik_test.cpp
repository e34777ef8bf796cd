// Pull ("Sync") and push ("Resubmit") of a week of sales between a retail shop and the devserver.
#include <gtest/gtest.h>

#include "common/base64.h"
#include "sales/change_records.h"
#include "sales/transaksi_controller.h"
#include "support/shop_session.h"
#include "support/shop_tables.h"
#include "sync/resubmit.h"

namespace lumora::sales {
namespace {

using Json = nlohmann::ordered_json;
using testing::ShopSession;

constexpr const char* kHeader = "t_retail_transaksi";
constexpr const char* kLines = "t_retail_transaksi_log";

Json header(int64_t id, const std::string& kode, int64_t total, const std::string& tgl, int64_t kind = 7,
            const std::string& status = "Tersimpan") {
  return {{"id", id},       {"id_toko", 2}, {"kode_transaksi", kode}, {"nama_transaksi", "Penjualan"},
          {"id_jenis_transaksi", kind}, {"total", total}, {"status", "MASUK"}, {"jenis_pembayaran", "TUNAI"},
          {"status_transaksi", status}, {"tgl", tgl}};
}

Json line(int64_t id, int64_t idTransaksi, const std::string& kode, const std::string& nama, int64_t produk,
          int64_t jumlah, int64_t total, const std::string& tgl, const std::string& status = "Tersimpan",
          int64_t kind = 7, const std::string& arah = "MASUK") {
  return {{"id", id},          {"id_toko", 2},          {"id_transaksi", idTransaksi}, {"kode_transaksi", kode},
          {"nama_transaksi", nama}, {"id_produk", produk}, {"id_jenis_transaksi", kind}, {"jumlah", jumlah},
          {"harga", jumlah ? total / jumlah : 0}, {"total", total}, {"status", arah}, {"jenis_pembayaran", "TUNAI"},
          {"status_transaksi", status}, {"tgl", tgl}};
}

// A week of sales on both sides. The server has PJ-S1 and PJ-L1 in the range (with a main, a bonus and
// a discount line), one older sale and one stock-in; this machine has PJ-L1 (linked to the server's
// rows by their ids) and the unsent PJ-L2 in the range, an older sale, a cart line, a held sale and a
// parked booking whose deposit line is already "Tersimpan".
struct Tarik : ShopSession {
  TarikRange range{"id_jenis_transaksi=7", "2024-03-01", "2024-03-07"};

  Tarik() {
    ctx().pos.tabel_kode = "retail";
    server().seedRows(2, kHeader,
                      Json::array({header(100, "PJ-S1", 3000, "2024-03-02"), header(101, "PJ-L1", 9999, "2024-03-03"),
                                   header(102, "PJ-OLD", 1, "2024-02-20"), header(103, "PM-1", 5, "2024-03-02", 5)}));
    server().seedRows(2, kLines,
                      Json::array({line(200, 501, "PJ-S1", "Sabun", 12, 2, 3000, "2024-03-02"),
                                   line(201, 601, "PJ-L1", "Kopi", 13, 5, 9999, "2024-03-03"),
                                   line(202, 601, "PJ-L1", "Bonus Kopi", 13, 1, 0, "2024-03-03"),
                                   line(203, 601, "PJ-L1", "Potongan Kopi", 13, 1, -1, "2024-03-03")}));
    for (const auto& h : {header(101, "PJ-L1", 100, "2024-03-03"), header(0, "PJ-L2", 200, "2024-03-04"),
                          header(0, "PJ-LOLD", 7, "2024-02-10"), header(0, "PJ-D", 400, "2024-03-05", 7, "Draft"),
                          header(0, "PJ-DP", 300, "2024-03-05", 7, "Deposit")})
      testing::insertRow(db(), kHeader, h);
    for (const auto& l : {line(201, 601, "PJ-L1", "Kopi", 13, 1, 100, "2024-03-03"),
                          line(202, 601, "PJ-L1", "Bonus Kopi", 13, 0, 0, "2024-03-03"),
                          line(203, 601, "PJ-L1", "Potongan Kopi", 13, 1, -5, "2024-03-03"),
                          line(0, 701, "PJ-L2", "Teh", 14, 3, 200, "2024-03-04"),
                          line(0, 801, "", "Sabun", 12, 1, 1500, "2024-03-05", "Keranjang"),
                          line(0, 901, "PJ-D", "Kopi", 13, 4, 400, "2024-03-05", "Draft"),
                          line(0, 902, "PJ-DP", "Tenda", 0, 1, 200, "2024-03-05", "Deposit"),
                          line(0, 903, "PJ-DP", "Deposit", 0, 1, 100, "2024-03-05", "Tersimpan")})
      testing::insertRow(db(), kLines, l);
    for (int64_t p : {12, 13, 14})
      testing::insertRow(db(), "t_retail_produk",
                         {{"id", p}, {"nama", "P" + std::to_string(p)}, {"stok_awal", 50}, {"total_keluar", 77},
                          {"total_harga_keluar", 77}, {"total_masuk", 0}, {"total_harga_masuk", 0}});
    ui().clear();
  }

  bool run(const std::string& mode, const std::string& choice) {
    return setTarikData(ctx(), mode, range, "retail", choice);
  }

  // "kode:total" of the rows in local key order (server: id order).
  std::vector<std::string> local(const char* table, const char* key = "kode_transaksi") {
    std::vector<std::string> out;
    for (const auto& r : db().query(std::string("select * from ") + table + " order by id_" + table))
      out.push_back(r[key].get<std::string>() + ":" + r["total"].dump());
    return out;
  }
  std::vector<std::string> remote(const char* table, const char* key = "kode_transaksi") {
    std::vector<std::string> out;
    for (const auto& r : server().tableRows(2, table)) out.push_back(r[key].get<std::string>() + ":" + r["total"].dump());
    return out;
  }
  Json produk(int64_t id) { return db().query("select * from t_retail_produk where id = ?", {id}).at(0); }
};

using Rows = std::vector<std::string>;

TEST(TarikData, FourModesAgainstTheDevServer) {
  struct Case {
    const char* mode;
    const char* choice;
    Rows localHeaders, localLines, serverHeaders, serverLines;
  } cases[] = {
      {kModeSync, kMenimpaData,
       // PJ-L1 and its three lines each take their own server row; PJ-S1 and Sabun arrive.
       {"PJ-L1:9999", "PJ-L2:200", "PJ-LOLD:7", "PJ-D:400", "PJ-DP:300", "PJ-S1:3000"},
       {"Kopi:9999", "Bonus Kopi:0", "Potongan Kopi:-1", "Teh:200", "Sabun:1500", "Kopi:400", "Tenda:200", "Deposit:100", "Sabun:3000"},
       {"PJ-S1:3000", "PJ-L1:9999", "PJ-OLD:1", "PM-1:5"},
       {"Sabun:3000", "Kopi:9999", "Bonus Kopi:0", "Potongan Kopi:-1"}},
      {kModeSync, kHapusData,
       // The range becomes the server's; the cart line and the held sale stay.
       {"PJ-LOLD:7", "PJ-D:400", "PJ-DP:300", "PJ-S1:3000", "PJ-L1:9999"},
       {"Sabun:1500", "Kopi:400", "Tenda:200", "Deposit:100", "Sabun:3000", "Kopi:9999", "Bonus Kopi:0", "Potongan Kopi:-1"},
       {"PJ-S1:3000", "PJ-L1:9999", "PJ-OLD:1", "PM-1:5"},
       {"Sabun:3000", "Kopi:9999", "Bonus Kopi:0", "Potongan Kopi:-1"}},
      {kModeResubmit, kMenimpaData,
       {"PJ-L1:100", "PJ-L2:200", "PJ-LOLD:7", "PJ-D:400", "PJ-DP:300"},
       {"Kopi:100", "Bonus Kopi:0", "Potongan Kopi:-5", "Teh:200", "Sabun:1500", "Kopi:400", "Tenda:200", "Deposit:100"},
       // The linked rows are updated in place; PJ-L2 and Teh are new; the cart and the held sale stay here.
       {"PJ-S1:3000", "PJ-L1:100", "PJ-OLD:1", "PM-1:5", "PJ-L2:200"},
       {"Sabun:3000", "Kopi:100", "Bonus Kopi:0", "Potongan Kopi:-5", "Teh:200"}},
      {kModeResubmit, kHapusData,
       {"PJ-L1:100", "PJ-L2:200", "PJ-LOLD:7", "PJ-D:400", "PJ-DP:300"},
       {"Kopi:100", "Bonus Kopi:0", "Potongan Kopi:-5", "Teh:200", "Sabun:1500", "Kopi:400", "Tenda:200", "Deposit:100"},
       // The server's range becomes this machine's: PJ-S1 is gone, PJ-L1 keeps its id.
       {"PJ-L1:100", "PJ-OLD:1", "PM-1:5", "PJ-L2:200"},
       {"Kopi:100", "Bonus Kopi:0", "Potongan Kopi:-5", "Teh:200"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " / " + c.choice);
    Tarik t;
    ASSERT_TRUE(t.run(c.mode, c.choice));
    EXPECT_EQ(t.ui().toasts(), Rows{"Berhasil " + std::string(c.mode) + " Data"});
    EXPECT_EQ(t.ui().count("showWait"), 1);
    EXPECT_EQ(t.ui().count("closeWait"), 1);
    EXPECT_EQ(t.local(kHeader), c.localHeaders);
    EXPECT_EQ(t.local(kLines, "nama_transaksi"), c.localLines);
    EXPECT_EQ(t.remote(kHeader), c.serverHeaders);
    EXPECT_EQ(t.remote(kLines, "nama_transaksi"), c.serverLines);
    // After a push every sent row is linked to its server row (the parked booking's deposit line is not sent).
    if (std::string(c.mode) == kModeResubmit) {
      for (const char* table : {kHeader, kLines}) {
        EXPECT_EQ(t.count(table, "where tgl between '2024-03-01' and '2024-03-07' and status_transaksi = 'Tersimpan' "
                                 "and kode_transaksi <> 'PJ-DP' and (id is null or id = 0)"),
                  0);
      }
    }
    EXPECT_EQ(t.count("m_resubmit"), 0);
  }
}

TEST(TarikData, APullRecomputesTheTotalsOfTheProductsItTouched) {
  Tarik t;
  ASSERT_TRUE(t.run(kModeSync, kHapusData));
  // Sold totals by the sales rules: the cart line counts, the held sale only in the quantity.
  EXPECT_EQ(t.produk(12)["total_keluar"], 3);
  EXPECT_EQ(t.produk(12)["total_harga_keluar"], 4500);
  EXPECT_EQ(t.produk(13)["total_keluar"], 10);  // 5 + bonus 1 + held 4; the discount line not
  EXPECT_EQ(t.produk(13)["total_harga_keluar"], 9998);
  EXPECT_EQ(t.produk(14)["total_keluar"], 0);  // its only line left the range
  EXPECT_EQ(t.produk(14)["total_harga_keluar"], 0);

  // A stock-in list: the incoming totals follow the back office's rules (kind, direction, not held).
  t.server().seedRows(2, kLines, Json::array({line(300, 991, "PM-1", "Beras", 12, 10, 50000, "2024-03-02", "Tersimpan", 5)}));
  testing::insertRow(t.db(), kLines, line(0, 992, "PM-2", "Beras", 12, 3, 9000, "2024-03-02", "Draft", 5));
  t.range.where = "id_jenis_transaksi=5";
  ASSERT_TRUE(t.run(kModeSync, kMenimpaData));
  EXPECT_EQ(t.produk(12)["total_masuk"], 10);
  EXPECT_EQ(t.produk(12)["total_harga_masuk"], 50000);
  EXPECT_EQ(t.produk(12)["total_keluar"], 3);
}

TEST(TarikData, AHapusPullIsRefusedWhileTheQueueHoldsTheirRowsAndAnEmptyAnswerEmptiesTheRange) {
  Tarik t;
  t.queue(kLines, "update", R"({"where": "id_transaksi=701", "data": {"total": 1}})");
  const Rows before = t.local(kHeader);
  EXPECT_FALSE(t.run(kModeSync, kHapusData));
  EXPECT_EQ(t.ui().toasts(), Rows{kMasihAdaResubmit});
  EXPECT_EQ(t.ui().count("showWait"), 0);
  EXPECT_EQ(t.local(kHeader), before);
  // Merging is not refused.
  t.ui().clear();
  EXPECT_TRUE(t.run(kModeSync, kMenimpaData));

  Tarik empty;
  testing::insertRow(empty.db(), kHeader, header(0, "PJ-L5", 5, "2024-03-05"));
  testing::insertRow(empty.db(), kLines, line(0, 705, "PJ-L5", "Gula", 14, 1, 5, "2024-03-05"));
  empty.range.dari = empty.range.sampai = "2024-03-05";
  ASSERT_TRUE(empty.run(kModeSync, kHapusData));  // the server has nothing on the 5th
  EXPECT_EQ(empty.count(kHeader, "where tgl = '2024-03-05' and status_transaksi not in ('Draft', 'Deposit')"), 0);
  EXPECT_EQ(empty.local(kHeader), (Rows{"PJ-L1:100", "PJ-L2:200", "PJ-LOLD:7", "PJ-D:400", "PJ-DP:300"}));
  // The cart line, the held sale's line and the parked booking's two lines.
  EXPECT_EQ(empty.count(kLines, "where tgl = '2024-03-05'"), 4);
}

TEST(TarikData, FailuresSayWhatFailedAndLoseNothing) {
  {
    SCOPED_TRACE("the server refuses the headers' insert after their delete");
    Tarik t;
    t.server().failNext("resubmit-insert-t_retail_transaksi", 500, "rusak");
    EXPECT_FALSE(t.run(kModeResubmit, kHapusData));
    EXPECT_EQ(t.ui().toasts(),
              (Rows{"Terjadi Bug Pada Aplikasi", "Gagal Resubmit Data: Transaksi Disimpan Ke Antrian Resubmit"}));
    EXPECT_EQ(t.remote(kHeader), (Rows{"PJ-OLD:1", "PM-1:5"}));  // the range is gone from the server ...
    auto queued = t.db().query("select nama_tabel, status, isi_data from m_resubmit");
    ASSERT_EQ(queued.size(), 1u);  // ... and waits in the queue
    EXPECT_EQ(queued[0]["status"], "insert");
    const std::string body = base64decode(queued[0]["isi_data"].get<std::string>());
    EXPECT_NE(body.find("PJ-L1"), std::string::npos);
    EXPECT_NE(body.find("PJ-L2"), std::string::npos);
    EXPECT_EQ(t.remote(kLines, "nama_transaksi"), (Rows{"Kopi:100", "Bonus Kopi:0", "Potongan Kopi:-5", "Teh:200"}));
    // Once the server takes them, it holds the range again, PJ-L1 under its own id.
    sync::simpandataresubmititem(t.ctx(), kHeader, "insert");
    EXPECT_EQ(t.remote(kHeader), (Rows{"PJ-L1:100", "PJ-OLD:1", "PM-1:5", "PJ-L2:200"}));
    EXPECT_EQ(t.count("m_resubmit"), 0);
  }
  {
    SCOPED_TRACE("the server refuses the delete: nothing of that table is sent");
    Tarik t;
    t.server().failNext("resubmit-delete-t_retail_transaksi_log", 400, "Kondisi Data Tidak Valid");
    EXPECT_FALSE(t.run(kModeResubmit, kHapusData));
    EXPECT_EQ(t.ui().toasts(), (Rows{"Kondisi Data Tidak Valid",
                                     "Gagal Resubmit Data: Hapus Detail Transaksi Di Server Gagal, Detail Transaksi "
                                     "Tidak Dikirim"}));
    EXPECT_EQ(t.remote(kLines, "nama_transaksi"), (Rows{"Sabun:3000", "Kopi:9999", "Bonus Kopi:0", "Potongan Kopi:-1"}));
    EXPECT_EQ(t.remote(kHeader), (Rows{"PJ-L1:100", "PJ-OLD:1", "PM-1:5", "PJ-L2:200"}));
    EXPECT_EQ(t.count("m_resubmit"), 0);
  }
  {
    SCOPED_TRACE("no server");
    Tarik t;
    const Rows headers = t.local(kHeader), lines = t.local(kLines, "nama_transaksi");
    t.serverDown();
    EXPECT_FALSE(t.run(kModeSync, kHapusData));
    EXPECT_EQ(t.ui().toasts().back(), "Gagal Sync Data: Data Transaksi Tidak Diterima, Data Lokal Tidak Diubah");
    EXPECT_EQ(t.local(kHeader), headers);
    EXPECT_EQ(t.local(kLines, "nama_transaksi"), lines);
    t.ui().clear();
    EXPECT_FALSE(t.run(kModeResubmit, kMenimpaData));
    EXPECT_EQ(t.ui().toasts().back(), "Gagal Resubmit Data: Transaksi Tidak Terkirim, Detail Transaksi Tidak Terkirim");
    EXPECT_EQ(t.count("m_resubmit"), 0);
    EXPECT_EQ(t.ui().count("closeWait"), 1);
  }
}

TEST(TarikData, APushRepeatedNeverStoresARowTwice) {
  Tarik t;
  ASSERT_TRUE(t.run(kModeResubmit, kMenimpaData));
  const Rows headers = t.remote(kHeader), lines = t.remote(kLines, "nama_transaksi");
  t.db().run("UPDATE t_retail_transaksi SET total = 250 where kode_transaksi = 'PJ-L2'");
  ASSERT_TRUE(t.run(kModeResubmit, kMenimpaData));
  EXPECT_EQ(t.remote(kHeader), (Rows{"PJ-S1:3000", "PJ-L1:100", "PJ-OLD:1", "PM-1:5", "PJ-L2:250"}));
  EXPECT_EQ(t.remote(kLines, "nama_transaksi"), lines);
}

// A push while sales of the range wait in the change queue would send them twice (the push, then the
// queue's resend): it is refused until the queue is resent, and the server holds each sale once.
TEST(TarikData, APushIsRefusedWhileTheQueueHoldsTheirRecords) {
  Tarik t;
  const std::string body = getdatajson(t.ctx(), kHeader, Condition().eq("kode_transaksi", "PJ-L2"), "insert",
                                       "kode_transaksi");
  t.queue(kHeader, "insert", body);
  const Rows before = t.remote(kHeader);
  for (const char* choice : {kMenimpaData, kHapusData}) {
    SCOPED_TRACE(choice);
    t.ui().clear();
    EXPECT_FALSE(t.run(kModeResubmit, choice));
    EXPECT_EQ(t.ui().toasts(), Rows{kMasihAdaResubmit});
    EXPECT_EQ(t.ui().count("showWait"), 0);
    EXPECT_EQ(t.remote(kHeader), before);
  }
  sync::simpandataresubmititem(t.ctx(), kHeader, "insert");
  ASSERT_EQ(t.count("m_resubmit"), 0);
  ASSERT_TRUE(t.run(kModeResubmit, kMenimpaData));
  EXPECT_EQ(t.remote(kHeader), (Rows{"PJ-S1:3000", "PJ-L1:100", "PJ-OLD:1", "PM-1:5", "PJ-L2:200"}));
}

}  // namespace
}  // namespace lumora::sales
