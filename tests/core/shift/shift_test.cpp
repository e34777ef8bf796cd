/*
 * Runs a cashier's shift from start to stop against a development server and checks that the
 * server accepts a step before the local t_checking row and the session change. startWork leaves
 * the server's shift id in akun.id_checking, and stopWork and the row count check work on that
 * shift, so their tests start one first. The fixture fixes the clock, shop kind and position,
 * which lets whole request bodies be compared as text. The remaining tests cover the cash amount,
 * the choice of the next step and the staff list.
 */
#include "shift/shift.h"

#include <gtest/gtest.h>

#include "../account/account_support.h"
#include "account/akun.h"
#include "db/db_helper.h"
#include "support/sale_rows.h"
#include "sync/sync_download.h"

namespace lumora::shift {
namespace {

using lumora::testing::countOf;
using lumora::testing::LoggedIn;
using Json = nlohmann::ordered_json;

struct ShiftSteps : ::testing::Test {
  LoggedIn t;
  Context& ctx() { return t.ctx(); }
  devserver::DevServer& server() { return *t.s.server; }
  RecordingUi& ui() { return t.s.ui(); }
  // Gives an array with the newest shift, or an empty one when none is stored, so its size tells
  // whether a shift was written.
  Json localShift() { return db::selectSqlite(t.db(), "t_checking", "*", "", "order by id desc limit 1"); }
  // back() needs at least one row, so call this after a shift has started. The 2 is the shop the
  // fixture is logged in to.
  Json serverShift() { return server().tableRows(2, "t_checking").back(); }
  void SetUp() override {
    ctx().pos.tabel_kode = "retail";  // as start-up sets it
    ctx().setting.latlng = "-6.2,106.8";
    // Two seconds later than the start time that start() passes. This keeps waktu_start, taken
    // from the argument, apart from created_at, taken from the clock.
    t.s.t.clock->set({2024, 3, 7, 8, 0, 0});
  }
  // A failed ASSERT here leaves this helper but not the test that called it, so later checks would
  // still run.
  void start(const std::string& kasir = "Dewi Lestari", const std::string& jadwal = "Shift 2") {
    ASSERT_TRUE(startWork(ctx(), "2024-03-07 07:59:58", kasir, jadwal));
  }
};

TEST_F(ShiftSteps, StartCashAndStopAreTheServersFirst) {
  // The row count noted for t_checking in the local table list. It can be null, which the check
  // below treats as 0.
  auto counted = [&] {
    return db::selectSqlite(t.db(), "m_mobile_sqlite", "total_data", "where nama = 't_checking'")[0]["total_data"];
  };
  const Json before = counted();
  start();
  // The server counts the new shift: its "Sync Data" line never reads more done than there are.
  EXPECT_EQ(counted(), (before.is_null() ? 0 : before.get<int64_t>()) + 1);
  EXPECT_EQ(counted(), sync::serverRowCount(ctx(), "t_checking"));
  auto sent = server().lastRequest("insert-t_checking");
  ASSERT_TRUE(sent);
  // The body is compared as text, so the order of its fields counts as well as their values.
  EXPECT_EQ(sent->body,
            R"({"data":{"id_toko":2,"nama_kasir":"Dewi Lestari","keterangan":"Shift 2","waktu_start":"2024-03-07 07:59:58",)"
            R"("tgl":"2024-03-07","latlng":"-6.2,106.8","status":"Windows","active":"1","created_by":102,)"
            R"("created_at":"2024-03-07 08:00:00"}})");
  const Json row = serverShift();
  EXPECT_EQ(ctx().akun.status_work, "ON");
  // The shift takes the id the server gave it. Later updates are addressed with this id, and the
  // local row must carry the same one.
  EXPECT_EQ(ctx().akun.id_checking, std::to_string(row["id"].get<int64_t>()));
  const Json local = localShift();
  ASSERT_EQ(local.size(), 1u);
  for (const char* k : {"id", "nama_kasir", "keterangan", "waktu_start", "tgl", "latlng", "status"})
    EXPECT_EQ(local[0][k], row[k]) << k;
  EXPECT_EQ(ui().count("showWait"), 1);
  EXPECT_EQ(ui().count("closeWait"), 1);

  EXPECT_EQ(prosesStep(ctx()), Proses::cashEntry);

  // The count travels with the stop, in one update.
  t.s.t.clock->set({2024, 3, 7, 17, 30, 0});
  ASSERT_TRUE(stopWork(ctx(), true, 150000));
  sent = server().lastRequest("update-t_checking/" + ctx().akun.id_checking);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->body,
            R"({"data":{"total_tunai":150000,"waktu_stop":"2024-03-07 17:30:00","latlng":"-6.2,106.8",)"
            R"("status":"Windows","active":"1","updated_by":102,"updated_at":"2024-03-07 17:30:00"}})");
  // Exactly one update: a second request for the cash could fail after the first had already
  // closed the shift.
  EXPECT_EQ(server().requestCount("update-t_checking/" + ctx().akun.id_checking), 1);
  EXPECT_EQ(serverShift()["total_tunai"], 150000);
  EXPECT_EQ(localShift()[0]["total_tunai"], 150000);
  EXPECT_EQ(serverShift()["waktu_stop"], "2024-03-07 17:30:00");
  EXPECT_EQ(localShift()[0]["waktu_stop"], "2024-03-07 17:30:00");
  EXPECT_EQ(ctx().akun.status_work, "OFF");
  EXPECT_EQ(ctx().akun.id_checking, std::to_string(row["id"].get<int64_t>()));  // kept for the report
  EXPECT_EQ(prosesStep(ctx()), Proses::start);
}

TEST_F(ShiftSteps, AFailedStepWritesNothingLocally) {
  struct Case {
    const char* path;
    int status;  // 0: the server does not answer
    const char* toast;
  } cases[] = {{"insert-t_checking", 400, "Data Ditolak"},
               {"insert-t_checking", 500, "Terjadi Bug Pada Aplikasi"},
               {"insert-t_checking", 200, "Tidak Terkoneksi Ke Internet"},  // a 200 naming no shift is not the server's
               {"deteksi-token-mobile/Windows", 0, account::kTidakTerhubung}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status));
    ui().clear();
    // Status 0 swaps the transport for one that gives no answer. The other cases keep the
    // connection and change what the server replies.
    if (c.status == 0) {
      ctx().setTransport(std::make_shared<lumora::testing::NoAnswerTransport>());
    } else if (c.status == 200) {
      server().setAnswer(c.path, 200, R"({"status":"ok"})");
    } else {
      server().setStatus(c.path, c.status, c.toast);
    }
    EXPECT_FALSE(startWork(ctx(), "2024-03-07 07:59:58", "", ""));
    EXPECT_EQ(localShift().size(), 0u);
    EXPECT_EQ(ctx().akun.status_work, "OFF");
    EXPECT_EQ(ctx().akun.id_checking, "");
    // ui() was cleared at the top of the loop, so this counts the current case alone.
    EXPECT_EQ(ui().count("closeWait"), 1);  // the wait dialog never stays
    EXPECT_EQ(ui().toasts().back(), c.toast);
    // Both the prepared answers and the transport are put back, or one case's failure would carry
    // over into the next.
    server().clearAnswers();
    ctx().setTransport(std::make_shared<net::CurlTransport>());
  }

  start();
  const Json before = localShift();
  // The server refuses the stop, so the local row and the ON status must stay as they were and the
  // stop can be tried again.
  server().setStatus("update-t_checking/" + ctx().akun.id_checking, 500);
  EXPECT_FALSE(stopWork(ctx(), true, 150000));
  EXPECT_EQ(localShift(), before);
  EXPECT_EQ(ctx().akun.status_work, "ON");

  // A refused token stops the step before anything is sent.
  server().clearAnswers();
  // The failed stop above already sent a request to this same path. Without the reset, the count
  // of 0 below could not hold.
  server().resetRequestCounts();
  server().setStatus("deteksi-token-mobile/Windows", 401, "Sesi Berakhir");
  EXPECT_FALSE(stopWork(ctx()));
  EXPECT_EQ(server().requestCount("update-t_checking/" + ctx().akun.id_checking), 0);
  EXPECT_EQ(ctx().akun.status_work, "ON");
}

TEST(ShiftRules, CashAmountAndTheProsesStep) {
  // An amount must be made of digits and be above 100: "100" gives nothing and "101" gives 101.
  // Text such as "12a" is refused as a whole, not read as 12.
  struct Cash {
    const char* text;
    std::optional<int64_t> amount;
  } cash[] = {{"", {}}, {"0", {}}, {"100", {}}, {"101", 101}, {"1500000", 1500000}, {"12a", {}}, {"-500", {}}};
  for (const auto& c : cash) EXPECT_EQ(cashAmount(c.text), c.amount) << c.text;

  lumora::testing::ShopContext t;
  t->akun.id_toko = "2";
  // The queue row's shop: none queued, one queued before shops were recorded (""), this shop's, or
  // another shop's left from before a forced logout (which waits for that shop's login).
  struct Step {
    const char* status;
    const char* queuedShop;
    Json total;
    Proses step;
  } steps[] = {{"OFF", "2", nullptr, Proses::start},      {"ON", "2", 500000, Proses::resubmitFirst},
               {"ON", "", 500000, Proses::resubmitFirst}, {"ON", "3", nullptr, Proses::cashEntry},
               {"ON", nullptr, nullptr, Proses::cashEntry},
               // A count stored by an earlier version is asked again: the drawer has changed since.
               {"ON", nullptr, 101, Proses::cashEntry},   {"ON", "3", 500000, Proses::cashEntry}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.status) + " " + (s.queuedShop ? s.queuedShop : "-") + " " + s.total.dump());
    // Both tables are emptied for each step, so a shift or a queued change of the step before
    // cannot decide this one.
    db::deleteSqlite(t->db(), "t_checking");
    db::deleteSqlite(t->db(), "m_resubmit");
    db::insertSqlite(t->db(), "t_checking", "id, waktu_start, total_tunai", "1, '2024-03-07 08:00:00', ?",
                     {s.total.is_null() ? db::sqlNull() : db::SqlValue(s.total.get<int64_t>())});
    // A null pointer queues nothing, while an empty text queues a row whose shop is SQL NULL. The
    // two must stay apart because they lead to different steps.
    if (s.queuedShop)
      db::insertSqlite(t->db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "'t', 'insert', '', ?",
                       {*s.queuedShop ? db::SqlValue(std::string(s.queuedShop)) : db::sqlNull()});
    t->akun.status_work = s.status;
    // The work status is weighed before the queue: OFF with a change queued for this very shop
    // still gives start, while ON with the same queue asks for the resubmit first.
    EXPECT_EQ(prosesStep(*t), s.step);
  }
}

TEST_F(ShiftSteps, RowCountCheckStopsTheShiftWhenLocalRowsOutnumberTheServers) {
  start();
  const std::string log = "t_retail_transaksi_log";
  // Rows the server has not seen do not count: a cart line and a queued line carry no server id.
  db::insertSqlite(t.db(), log, "id_transaksi, status_transaksi", "1, 'Keranjang'");
  db::insertSqlite(t.db(), log, "id_transaksi, status_transaksi", "2, 'Tersimpan'");
  EXPECT_EQ(getSisaDataAll(ctx()), SisaData::ok);
  EXPECT_EQ(ctx().akun.status_work, "ON");

  // A line with a server id the server does not count.
  db::insertSqlite(t.db(), log, "id, id_transaksi, status_transaksi", "9001, 3, 'Tersimpan'");
  ui().clear();
  // Moves the clock to noon, so the stop time found below can only come from the check itself; no
  // test code calls stopWork here.
  t.s.t.clock->set({2024, 3, 7, 12, 0, 0});
  // One local line has a server id and the server counts none. The check then ends the shift
  // itself, on the server and locally, besides reporting the mismatch.
  EXPECT_EQ(getSisaDataAll(ctx()), SisaData::mismatch);
  EXPECT_EQ(ui().toasts().front(), kSelisihData);
  EXPECT_EQ(serverShift()["waktu_stop"], "2024-03-07 12:00:00");
  EXPECT_EQ(localShift()[0]["waktu_stop"], "2024-03-07 12:00:00");
  EXPECT_EQ(ctx().akun.status_work, "OFF");
  EXPECT_EQ(server().tableRows(2, "t_checking").size(), 1u);  // a stop, not a new row

  ctx().setTransport(std::make_shared<lumora::testing::NoAnswerTransport>());
  // The extra line is still stored, but without an answer there is no count to compare it with, so
  // the result is neither ok nor mismatch.
  EXPECT_EQ(getSisaDataAll(ctx()), SisaData::unchecked);
}

TEST_F(ShiftSteps, StaffNamesInTableOrder) {
  EXPECT_TRUE(staffNames(ctx()).empty());
  // The blank name is to be skipped, and Dewi stands before Agus so that sorting by name would
  // fail the check.
  for (const char* n : {"Dewi Lestari", "", "Agus Santoso"})
    db::insertSqlite(t.db(), "t_retail_karyawan", "nama_karyawan", "?", {std::string(n)});
  EXPECT_EQ(staffNames(ctx()), (std::vector<std::string>{"Dewi Lestari", "Agus Santoso"}));
}

}  // namespace
}  // namespace lumora::shift
