// Hostile or broken answers at every entry point that reads one: the start-up count check, the token
// check, login, the resend and the send after an online save. Each gives a clear message, leaves the
// process alive and loses nothing from the queue.
#include <gtest/gtest.h>

#include <functional>

#include "account/akun.h"
#include "account/login.h"
#include "db/db_helper.h"
#include "forms/crud_actions.h"
#include "layout/manajemen.h"
#include "net/curl_transport.h"
#include "sales/simpan_data.h"
#include "startup/startup.h"
#include "support/hostile_http.h"
#include "support/sale_rows.h"
#include "support/shop_session.h"
#include "sync/change_queue.h"
#include "sync/resubmit.h"

namespace lumora {
namespace {

using testing::HostileServer;
using testing::ShopSession;
using Json = nlohmann::ordered_json;

// 1 MiB, that is 1,048,576 bytes. The oversized cases are computed from it, so they stay over the
// limit if it changes: the huge body is 2 * kLimit spaces plus two brackets, 2,097,154 bytes.
constexpr size_t kLimit = 1 << 20;  // the answer limit of these tests' transport
constexpr const char* kTerjadiKesalahan = "Terjadi Kesalahan";
constexpr const char* kTidakTerkoneksi = "Tidak Terkoneksi Ke Internet";

// How an answer looks to the client, which decides the expected message: unreadable comes with
// status 200 but is not what the caller can use, noAnswer breaks off or passes the size limit,
// serverFault is a 500.
enum class Kind { unreadable, noAnswer, serverFault };

// behaviour is a factory and not a ready value, so a body of megabytes is built when an Entry is
// constructed, not each time the table is.
struct Hostile {
  const char* name;
  Kind kind;
  std::function<HostileServer::Behaviour()> behaviour;
};

// The nine answers that each entry point is run against. A new one needs the right Kind, because
// the entries pick their expected toasts and return values from it and not from the name.
std::vector<Hostile> hostileAnswers() {
  return {
      {"deep nesting", Kind::unreadable,
       [] { return HostileServer::answer(200, "{\"data\":" + std::string(90000, '[') + std::string(90000, ']') + "}"); }},
      {"deep nesting inside a row", Kind::unreadable,
       [] {
         // The brackets balance and the row starts with a plausible id and token, so a look at the
         // outer form finds nothing odd. The 90,000 levels inside x are what the reader has to
         // survive.
         return HostileServer::answer(
             200, R"({"data": {"id": 1, "token": "t", "x": )" + std::string(90000, '[') + std::string(90000, ']') + "}}");
       }},
      {"wrong types", Kind::unreadable, [] { return HostileServer::answer(200, R"([{"data": 5, "token": 7}, 2])"); }},
      {"HTML with 200", Kind::unreadable,
       [] { return HostileServer::answer(200, "<html><body>Silahkan Login WiFi</body></html>", "Content-Type: text/html\r\n"); }},
      {"huge body", Kind::noAnswer, [] { return HostileServer::answer(200, "[" + std::string(2 * kLimit, ' ') + "]"); }},
      {"compressed bomb", Kind::noAnswer,
       [] {
         // Static, so the 67,108,864 zero bytes are compressed once, on the first call, and reused
         // by the later entry points. To end as no answer, the limit has to count the bytes after
         // decompression.
         static const std::string bomb = testing::gzipOfZeros(64 * kLimit);  // 64 MB from a few kilobytes
         return HostileServer::answer(200, bomb, "Content-Type: application/json\r\nContent-Encoding: gzip\r\n");
       }},
      {"endless body", Kind::noAnswer, [] { return HostileServer::endless(); }},
      {"dropped connection", Kind::noAnswer, [] { return HostileServer::drop(); }},
      {"500", Kind::serverFault, [] { return HostileServer::answer(500, R"({"status": "rusak"})"); }},
  };
}

// A session whose requests to path go to the hostile server; two changes wait in its queue.
struct Entry {
  ShopSession shop;
  HostileServer hostile;
  // Sets the hostile behaviour before the transport is routed to it, then fills the queue. The
  // queue therefore starts at 2, the base for the 2, 4 and "at least 2" that the checks expect.
  explicit Entry(const std::string& path, const Hostile& h) {
    hostile.set(h.behaviour());
    auto curl = std::make_shared<net::CurlTransport>();
    curl->setMaxAnswerBytes(kLimit);
    shop.ctx().setTransport(std::make_shared<testing::RoutingTransport>(curl, hostile.base(), std::vector<std::string>{path}));
    // addSale stores the local sale first, and what it returns goes into the queued insert, so
    // each waiting change belongs to a sale that exists locally.
    for (const char* kode : {"PJ-Q1", "PJ-Q2"})
      shop.queue("t_retail_transaksi", "insert",
                 ShopSession::saleInsert(shop.addSale(kode, 100), kode, 100).dump());
  }
  int64_t queued() { return shop.count("m_resubmit"); }
};

// Runs six entry points against nine answers, 54 combinations. Each entry makes its own checks on
// return values and stored rows, then hands back the toasts it expects; the loop at the end does
// the checks common to them.
TEST(HostileAnswers, AtEveryEntryPointAClearMessageAndNothingLost) {
  struct EntryPoint {
    const char* name;
    // The one path that the Entry routes to the hostile server. It has to be the path the entry
    // point really calls, or the request count at the end stays 0.
    const char* path;
    // Runs the entry; answers the toasts expected for a kind of answer.
    std::function<std::vector<std::string>(Entry&, Kind)> run;
  };
  const std::vector<EntryPoint> entries = {
      {"start-up count check", "jumlah-manajemen",
       [](Entry& e, Kind k) {
         db::deleteSqlite(e.shop.db(), "m_akun");  // no account: the count check decides between splash and login
         auto target = startup::setLoading(e.shop.ctx());
         e.shop.ui().pending.clear();
         // Target and toast vary separately. A broken connection leads to "login" without a word,
         // a 500 leads to "login" with a toast, and an unreadable answer gives no target at all
         // but does give the toast.
         EXPECT_EQ(target, k == Kind::unreadable ? std::nullopt : std::optional<std::string>("login"));
         if (k == Kind::noAnswer) return std::vector<std::string>{};
         return std::vector<std::string>{kTerjadiKesalahan};
       }},
      {"token check", "deteksi-token-mobile",
       [](Entry& e, Kind k) {
         // A 500 still makes the check return true, although the user sees a toast. An unreadable
         // answer and no answer both return false, with different messages.
         EXPECT_EQ(account::deteksiToken(e.shop.ctx()), k == Kind::serverFault);
         if (k == Kind::noAnswer) return std::vector<std::string>{account::kTidakTerhubung};
         return std::vector<std::string>{kTerjadiKesalahan};
       }},
      {"login", "login-mobile",
       [](Entry& e, Kind k) {
         EXPECT_FALSE(account::setLogin(e.shop.ctx(), "retail@lumora.test", "demo12345"));
         if (k == Kind::unreadable) return std::vector<std::string>{kTerjadiKesalahan};
         if (k == Kind::noAnswer) return std::vector<std::string>{kTidakTerkoneksi};
         return std::vector<std::string>{"Terjadi Bug Pada Aplikasi"};
       }},
      {"resend", "resubmit-insert-t_retail_transaksi",
       [](Entry& e, Kind k) {
         sync::simpandataresubmit(e.shop.ctx());
         e.shop.ui().pending.clear();
         // Both changes must still be waiting after the failed resend. The lists below hold a
         // single toast for the whole run, not one for each waiting change.
         EXPECT_EQ(e.queued(), 2);
         if (k == Kind::serverFault) return std::vector<std::string>{"Terjadi Bug Pada Aplikasi"};
         return std::vector<std::string>{kTidakTerkoneksi};
       }},
      {"send after an online save", "resubmit-insert-t_retail_transaksi",
       [](Entry& e, Kind k) {
         auto& ctx = e.shop.ctx();
         e.shop.setKoneksi("Online & Offline");
         ctx.akun.id_toko = "2";
         ctx.akun.id_users = "102";
         ctx.pos.tabel_kode = "retail";
         // One cart line of 1 x 500 = 500 with status "Keranjang". It is what the save below turns
         // into a sale, and ctx.pos.paid is set to the same 500.
         db::insertSqlite(e.shop.db(), "t_retail_transaksi_log",
                          "id_transaksi, nama_transaksi, id_jenis_transaksi, jumlah, harga, total, status_transaksi",
                          "?, ?, ?, ?, ?, ?, ?",
                          {int64_t{9}, std::string("PRD / Teh"), int64_t{7}, int64_t{1}, int64_t{500}, int64_t{500},
                           std::string("Keranjang")});
         // The text in slot 10 becomes the sale's kode_transaksi, by which the row is looked up
         // after the save.
         ctx.formSlots.setEdit(10)->setText("PJ-S");
         ctx.formSlots.setEdit(11)->setText("Bu Ani");
         ctx.formSlots.setSpinnertxt(12, "TUNAI");
         ctx.formSlots.setSpinnertxt(13, "Tersimpan");
         ctx.pos.paid = 500;
         // The save reports success although its send fails: the sale is kept locally and its
         // records join the queue.
         EXPECT_TRUE(sales::setSimpanData(ctx));
         EXPECT_EQ(e.queued(), 4);  // the two waiting, and the sale's header and line
         // Exactly one row: the failed send neither takes the local sale back nor stores it twice.
         EXPECT_EQ(e.shop.count("t_retail_transaksi", "where kode_transaksi = 'PJ-S'"), 1);
         // A server fault may be one record's: the next one is still tried (header, then line).
         if (k == Kind::serverFault) return std::vector<std::string>(2, "Terjadi Bug Pada Aplikasi");
         // One toast although two records were to be sent, against two toasts for a 500.
         return std::vector<std::string>{kTidakTerkoneksi};
       }},
      {"a form's save", "insert-t_retail_suplier",
       [](Entry& e, Kind k) {
         const std::string body = Json{{"data", {{"id_toko", "2"}, {"nama_suplier", "CV Baru"}}},
                                       {"total_data", 0},
                                       {"file_upload_gambar", ""},
                                       {"file_upload_gambar_path", ""},
                                       {"file_upload_gambar_sebelumnya", ""}}
                                      .dump();
         EXPECT_EQ(forms::kirimSimpan(e.shop.ctx(), "t_retail_suplier", body), forms::CrudResult::failed);
         // Unlike the sale above, a form's save goes to the server first, so a failed one must
         // leave no local row.
         EXPECT_EQ(e.shop.count("t_retail_suplier"), 0);
         // A 200 that is not the server's answer is no answer: the form stays with what was typed.
         if (k == Kind::serverFault) return std::vector<std::string>{"Terjadi Bug Pada Aplikasi"};
         return std::vector<std::string>{kTidakTerkoneksi};
       }},
  };
  for (const auto& entry : entries) {
    for (const auto& h : hostileAnswers()) {
      SCOPED_TRACE(std::string(entry.name) + ": " + h.name);
      // A fresh session and server for each combination, so queue, account and settings changed by
      // one run cannot colour the next.
      Entry e(entry.path, h);
      // Drops what the set-up may have recorded, because the toasts are compared as a whole list:
      // an extra, missing or reordered one fails.
      e.shop.ui().clear();
      const auto expected = entry.run(e, h.kind);
      EXPECT_EQ(e.shop.ui().toasts(), expected);
      // Not an exact 2, because the online save adds two changes of its own.
      EXPECT_GE(e.queued(), 2);
      // Proves that the hostile answer was really asked for. Without it, a run that sent nothing
      // could pass where the expected outcome is that of no answer.
      EXPECT_GE(e.hostile.requests(), 1);
    }
  }
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// Parse errors name what failed, never what they read: no record contents, no position.
TEST(HostileAnswers, TheLogCarriesNoRecordContents) {
  const std::string secret = "Bu Rahasia Wati";
  // Stops after "where": with no value, so the parser has already read the name when it fails and
  // could quote it in its error.
  const std::string broken = R"({"data": [{"id": 1, "nama": ")" + secret + R"(", "where": )";
  struct Case {
    const char* name;
    const char* path;
    std::function<void(ShopSession&)> run;
  } cases[] = {
      {"a queued change that does not read", "",
       [&](ShopSession& shop) {
         // Here the stored change itself is cut off after a comma, so the failure comes from
         // reading the queue and not from an answer.
         shop.queue("t_retail_transaksi", "insert", R"({"id_t_retail_transaksi": 1, "nama": ")" + secret + "\", ");
         sync::simpandataresubmit(shop.ctx());
       }},
      {"an insert answer that does not read", "resubmit-insert-t_retail_transaksi",
       [&](ShopSession& shop) {
         shop.queue("t_retail_transaksi", "insert", ShopSession::saleInsert(shop.addSale("PJ-1", 1), "PJ-1", 1).dump());
         sync::simpandataresubmit(shop.ctx());
       }},
      {"an insert answer to an online save that does not read", "resubmit-insert-t_retail_transaksi",
       [&](ShopSession& shop) {
         shop.setKoneksi("Online & Offline");
         // Hands the record straight to the send, without putting it in the queue first as the
         // case above does.
         sync::setSimpanDataDraft(shop.ctx(), ShopSession::record("t_retail_transaksi", "insert",
                                                                  ShopSession::saleInsert(shop.addSale("PJ-1", 1), "PJ-1", 1).dump()));
       }},
      {"a token check answer that does not read", "deteksi-token-mobile",
       [&](ShopSession& shop) { account::deteksiToken(shop.ctx()); }},
      {"a login answer that does not read", "login-mobile",
       [&](ShopSession& shop) { account::setLogin(shop.ctx(), "retail@lumora.test", "demo12345"); }},
      {"a layout answer that does not read", "manajemen-widget",
       [&](ShopSession& shop) {
         db::deleteSqlite(shop.db(), "m_mobile_menu");
         layout::httpSendjumlahmanajemen(shop.ctx());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShopSession shop;
    HostileServer hostile;
    hostile.set(HostileServer::answer(200, broken));
    shop.ctx().setTransport(std::make_shared<testing::RoutingTransport>(
        std::make_shared<net::CurlTransport>(), hostile.base(), std::vector<std::string>{c.path[0] ? c.path : "-"}));
    ::testing::internal::CaptureStderr();
    c.run(shop);
    // Done while stderr is still captured, so anything logged by this step is checked too.
    shop.ui().pending.clear();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Rahasia"), std::string::npos) << log;
    EXPECT_EQ(log.find("column"), std::string::npos) << log;
    EXPECT_EQ(log.find("last read"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace lumora
