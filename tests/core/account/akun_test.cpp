/*
 * Checks how the account functions turn the local store and the dev server's answers into the
 * context's akun and setting fields. Most tests start from LoggedIn, whose login leaves an account
 * in the store, then arrange rows, the clock or the server's answers before the call. Results are
 * read from the context, the local tables, the server's requests and the toasts. The clock has to
 * be set before the call, because deadlines, timestamps and the dated file name come from it.
 */
#include "account/akun.h"

#include <gtest/gtest.h>

#include <fstream>

#include "account/login.h"
#include "account_support.h"
#include "startup/startup.h"

namespace lumora::account {
namespace {

using lumora::testing::countOf;
using lumora::testing::LoggedIn;
using lumora::testing::TestContext;

// The start is cut to its full hour before the day is added: 08:45 on 6 March gives a deadline of
// 08:00 on 7 March, so 08:00:00 is overdue and 07:59:59 is not.
TEST(ShiftDeadline, TheStartsHourPlusADay) {
  struct Case {
    const char* start;
    LocalTime now;
    bool overdue;
  };
  // The rows also cover a start without seconds, the turn of the year and 29 February. A start
  // that is empty or in another date format is not overdue, even with the clock years ahead.
  const Case cases[] = {
      {"2024-03-06 08:45:00", {2024, 3, 7, 8, 0, 0}, true},
      {"2024-03-06 08:45:00", {2024, 3, 7, 7, 59, 59}, false},
      {"2024-03-06 08:45", {2024, 3, 9, 1, 0, 0}, true},
      {"2023-12-31 23:10:00", {2024, 1, 1, 23, 0, 0}, true},
      {"2023-12-31 23:10:00", {2024, 1, 1, 22, 59, 0}, false},
      {"2024-02-28 10:30:15", {2024, 2, 29, 10, 0, 0}, true},
      {"2024-03-07 08:45:00", {2024, 3, 7, 9, 5, 3}, false},
      {"07/03/2024 08:45", {2030, 1, 1, 0, 0, 0}, false},
      {"", {2030, 1, 1, 0, 0, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(shiftOverdue(c.start, c.now), c.overdue) << c.start;
}

struct Shift : ::testing::Test {
  LoggedIn t;
  // Puts the same shift on the server, for shop 2, and in the local store, because stopping a
  // shift changes both. A JSON null stop becomes SQL NULL locally; a string, the empty one
  // included, is stored as text.
  void addShift(int64_t id, const std::string& start, const Json& stop) {
    t.s.server->seedRows(2, "t_checking", Json::array({{{"id", id}, {"keterangan", "Pagi"}, {"waktu_start", start}, {"waktu_stop", stop}}}));
    db::insertSqlite(t.db(), "t_checking", "id, id_toko, keterangan, waktu_start, waktu_stop", "?, ?, ?, ?, ?",
                     {id, int64_t{2}, std::string("Pagi"), start,
                      stop.is_null() ? db::sqlNull() : db::SqlValue(stop.get<std::string>())});
  }
  Json local(int64_t id) {
    return db::selectSqlite(t.db(), "t_checking", "waktu_stop, latlng", "where id = ?", "", {id})[0];
  }
};

TEST_F(Shift, AShiftOpenedYesterdayIsStoppedInTheUsersName) {
  for (const Json& openStop : {Json(""), Json(nullptr)}) {
    SCOPED_TRACE(openStop.dump());
    const int64_t id = openStop.is_null() ? 71 : 70;
    addShift(id, "2024-03-06 08:45:00", openStop);
    t.s.t.clock->set({2024, 3, 7, 8, 0, 0});
    t.ctx().setting.latlng = "-6.2,106.8";
    t.ctx().akun.id_users.clear();  // a fresh start: the user is not loaded yet

    setToken(t.ctx());
    const std::string path = "update-t_checking/" + std::to_string(id);
    auto sent = t.s.server->lastRequest(path);
    ASSERT_TRUE(sent);
    // The body is compared as text, so the order of the keys counts too. updated_by is 102
    // although id_users was cleared above, which shows that setToken loads the user itself before
    // it sends.
    EXPECT_EQ(sent->body,
              R"({"data":{"waktu_stop":"2024-03-07 08:00:00","latlng":"-6.2,106.8","status":"Windows","active":"1",)"
              R"("updated_by":102,"updated_at":"2024-03-07 08:00:00"}})");
    EXPECT_EQ(sent->headers["token"], t.ctx().akun.token);
    EXPECT_EQ(local(id).dump(), R"({"waktu_stop":"2024-03-07 08:00:00","latlng":"-6.2,106.8"})");
    EXPECT_EQ(t.s.server->tableRows(2, "t_checking").back()["waktu_stop"], "2024-03-07 08:00:00");
    EXPECT_EQ(t.ctx().akun.status_work, "OFF");
    EXPECT_EQ(t.ctx().akun.id_checking, std::to_string(id));
  }
}

TEST_F(Shift, AShiftThatIsNotOverdueOrCannotBeStoppedStaysOpen) {
  struct Case {
    const char* name;
    const char* start;
    std::function<void(LoggedIn&, const std::string& path)> prepare;
    int requests;
  };
  // Only the case with status 500 sends a request. A 10:00 start has its deadline at 10:00 on 7
  // March, one second after the clock set below. The case that deletes m_akun has to come last, as
  // the cases share one fixture and later ones would have no user.
  const std::vector<Case> cases = {
      {"opened today", "2024-03-07 08:45:00", [](LoggedIn&, const std::string&) {}, 0},
      {"deadline a second away", "2024-03-06 10:00:00", [](LoggedIn&, const std::string&) {}, 0},
      {"start that does not parse", "kemarin", [](LoggedIn&, const std::string&) {}, 0},
      {"no answer", "2024-03-01 08:00:00",
       [](LoggedIn& t, const std::string& path) { t.s.server->setStatus(path, 500, "x"); }, 1},
      {"no user", "2024-03-01 08:00:00",
       [](LoggedIn& t, const std::string&) {
         db::deleteSqlite(t.db(), "m_akun");
         t.ctx().akun.id_users.clear();
       },
       0},
  };
  t.s.t.clock->set({2024, 3, 7, 9, 59, 59});
  int64_t id = 80;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = "update-t_checking/" + std::to_string(id);
    addShift(id, c.start, "");
    c.prepare(t, path);
    t.s.server->resetRequestCounts();
    setToken(t.ctx());
    EXPECT_EQ(t.ctx().akun.status_work, "ON");
    // Still empty even after the 500: a stop the server did not accept must not close the shift in
    // the local store alone.
    EXPECT_EQ(local(id)["waktu_stop"], "");
    EXPECT_EQ(t.s.server->requestCount(path), c.requests);
    ++id;
  }
}

TEST_F(Shift, AnOpenShiftBroughtBySyncDataStaysOpen) {
  // "Sync Data" stores the server's null stop time as the text "null".
  t.s.t.clock->set({2024, 3, 7, 9, 0, 0});
  // The start is one hour old, so the deadline plays no part: ON depends on the text "null" being
  // read as an open shift.
  addShift(95, "2024-03-07 08:00:00", "null");
  setToken(t.ctx());
  EXPECT_EQ(t.ctx().akun.status_work, "ON");
  EXPECT_EQ(t.ctx().akun.id_checking, "95");
}

TEST_F(Shift, AClosedNewestShiftMeansNoWork) {
  addShift(90, "2024-03-07 08:00:00", "2024-03-07 12:00:00");
  setToken(t.ctx());
  EXPECT_EQ(t.ctx().akun.status_work, "OFF");
  EXPECT_EQ(t.ctx().akun.id_checking, "90");
}

TEST(TokenCheck, CountsVersionAndAccountComeFromTheServer) {
  LoggedIn t;
  t.s.server->seedRows(2, "t_retail_produk", Json::parse(R"([{"nama": "Kopi"}, {"nama": "Teh"}, {"nama": "Gula"}])"));
  // A stale email is written first, so the address found afterwards shows that the check replaced
  // it.
  db::updateSqliteAll(t.db(), "m_akun", "email = 'lama@lumora.test'");
  EXPECT_TRUE(deteksiToken(t.ctx()));
  EXPECT_EQ(db::selectSqlite(t.db(), "m_mobile_sqlite", "total_data", "where nama = 't_retail_produk'")[0]["total_data"], 3);
  EXPECT_EQ(t.ctx().akun.versi, "1.0.4");
  EXPECT_TRUE(startup::isCurrentVersion(t.ctx()));
  EXPECT_EQ(t.ctx().akun.email, "retail@lumora.test");
  ASSERT_FALSE(t.ctx().akun.menus.empty());
  const Json& menu = t.ctx().akun.menus[0];
  EXPECT_TRUE(menu.contains("id_mobile_sqlite"));
  EXPECT_TRUE(menu.contains("table_name"));
  EXPECT_TRUE(menu.contains("total_data"));
  EXPECT_TRUE(t.s.ui().toasts().empty());
}

TEST(TokenCheck, OutcomesOfTheCheck) {
  struct Case {
    const char* name;
    std::function<void(LoggedIn&)> prepare;
    bool goAhead;
    std::vector<std::string> toasts;
    int forcedLogouts;
  };
  // goAhead separates the failures: a 500 shows a toast but lets the user go on, while a missing
  // answer, a rejected token or a 200 with an unusable body returns false.
  const std::vector<Case> cases = {
      {"server error", [](LoggedIn& t) { t.s.server->setStatus("deteksi-token-mobile/Windows", 500, "x"); }, true,
       {"Terjadi Kesalahan"}, 0},
      {"no answer", [](LoggedIn& t) { t.ctx().setTransport(std::make_shared<lumora::testing::NoAnswerTransport>()); }, false,
       {kTidakTerhubung}, 0},
      {"token no longer accepted", [](LoggedIn& t) { t.s.server->revokeTokens(); }, false,
       {"Waktu Login Sudah Habis. Anda Harus Login Kembali."}, 1},
      // A 200 whose answer cannot be applied is a failed check, not a passed one.
      {"an answer that cannot be stored", [](LoggedIn& t) { t.s.server->setAnswer("deteksi-token-mobile/Windows", 200, "[1, 2]"); },
       false, {"Terjadi Kesalahan"}, 0},
      {"an answer nested too deeply",
       [](LoggedIn& t) {
         // Well-formed JSON with 90000 arrays inside each other, so it is the depth and not the
         // syntax that must lead to the ordinary error toast.
         t.s.server->setAnswer("deteksi-token-mobile/Windows", 200, "{\"data\":" + std::string(90000, '[') + std::string(90000, ']') + "}");
       },
       false, {"Terjadi Kesalahan"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new login for each case, since a revoked token, a replaced transport or a set answer would
    // carry over.
    LoggedIn t;
    c.prepare(t);
    EXPECT_EQ(deteksiToken(t.ctx()), c.goAhead);
    EXPECT_EQ(t.s.ui().toasts(), c.toasts);
    EXPECT_EQ(t.s.ui().count("forcedLogout"), c.forcedLogouts);
    if (c.forcedLogouts) {
      EXPECT_EQ(t.s.ui().events.back().text, "Sesi Login Tidak Valid, Silahkan Login Kembali");
    }
  }
}

TEST(AccountLoaders, UserShopAgentAndAppearance) {
  LoggedIn t;
  db::insertSqlite(t.db(), "m_warna_aplikasi", "nama_warna, color, color_background, ukuran_tulisan", "?, ?, ?, ?",
                   {std::string("Hijau"), std::string("0xff2e7d32"), std::string("#a5d6a7"), 2.5});
  t.ctx().setting_size.rasio_tombol = 1.5;
  setUsers(t.ctx());
  setToko(t.ctx());
  setAgen(t.ctx());
  const auto& a = t.ctx().akun;
  EXPECT_EQ(a.id_users, "102");
  EXPECT_EQ(a.id_toko, "2");
  EXPECT_EQ(a.kode_toko, "TK0002");
  EXPECT_EQ(a.kode_jenis_usaha, "10002");
  EXPECT_EQ(a.nama_provinsi, "Jawa Timur");
  EXPECT_EQ(a.saldo, "0");
  EXPECT_EQ(a.icon_toko, "dokumen-file/toko/2.png");
  EXPECT_EQ(a.nama_agen, "Agen Makmur Surabaya");
  EXPECT_EQ(t.ctx().setting.color, 0xff2e7d32u);
  EXPECT_EQ(t.ctx().setting.color_background, 0xffa5d6a7u);
  EXPECT_NEAR(t.ctx().setting_size.font_sedang, 15.4167, 1e-4);
  EXPECT_EQ(t.ctx().setting_size.rasio_tombol, 1.5);
}

TEST(ReceiptFlags, EveryRowWithStatusOneSetsItsFlag) {
  TestContext t;
  auto add = [&](const char* nama, const char* kategori, db::SqlValue status) {
    db::insertSqlite(t->db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "?, ?, ?",
                     {std::string(nama), std::string(kategori), status});
  };
  // The field name picks the flag, so Logo counts under another category too. Status 1 sets it as
  // a number or as text, while 0 and 2 do not. In the PPN row the status is kept as a number, here
  // 11, along with the row's name.
  add("Kode Transaksi", "Nota", int64_t{1});
  add("Nama Transaksi", "Nota", int64_t{0});
  add("Logo", "Lain", int64_t{1});
  add("Alamat", "Nota", std::string("1"));
  add("No Telepon", "Nota", int64_t{2});
  add("PPN 11%", "PPN", int64_t{11});
  t->akun.nota_nama_unit_usaha = true;  // flags start from false on every read
  setGetNota(*t);
  const auto& a = t->akun;
  EXPECT_TRUE(a.nota_kode_transaksi);
  EXPECT_FALSE(a.nota_nama_transaksi);
  EXPECT_TRUE(a.nota_logo);
  EXPECT_FALSE(a.nota_nama_unit_usaha);
  EXPECT_TRUE(a.nota_alamat);
  EXPECT_FALSE(a.nota_tlp);
  EXPECT_EQ(a.nama_ppn, "PPN 11%");
  EXPECT_EQ(a.status_ppn, 11);

  // A decimal comma does not parse as a number, so the value falls to 0 rather than to 11, and the
  // receipt flags are still read.
  db::updateSqlite(t->db(), "m_settingan_aplikasi", "status = ?", "kategori = 'PPN'", {std::string("11,5")});
  setGetNota(*t);
  EXPECT_EQ(a.status_ppn, 0);
  EXPECT_TRUE(a.nota_kode_transaksi);
}

TEST(Repair, MissingFixedTablesComeBackAndTheQueueStays) {
  LoggedIn t;
  auto& db = t.db();
  db::insertSqlite(db, "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?",
                   {std::string("t_retail_transaksi"), std::string("insert"), std::string("eyJhIjoxfQ==")});
  db.exec("DROP TABLE m_settingan_aplikasi");
  db.exec("DROP TABLE m_mobile_menu");
  // Reading the settings meets the missing table and sets off the repair, which also brings back
  // m_mobile_menu and leaves the rows of m_akun and m_resubmit in place.
  setGetNota(t.ctx());

  EXPECT_EQ(countOf(db, "m_resubmit"), 1);
  EXPECT_EQ(countOf(db, "m_akun"), 1);  // the account stays logged in
  EXPECT_GT(countOf(db, "m_mobile_menu"), 0);  // downloaded again
  EXPECT_EQ(countOf(db, "m_settingan_aplikasi", "where kategori = 'Nota'"), 6);
  EXPECT_TRUE(t.ctx().akun.nota_kode_transaksi);
  EXPECT_FALSE(t.ctx().akun.nota_alamat);
}

TEST(Repair, AFileThatCannotBeOpenedIsMovedAsideUnderADatedName) {
  lumora::testing::DevServerContext s;
  const auto path = s.ctx().db().path();
  // Closed first so that the next use has to open the file again and meets the overwritten
  // contents.
  s.ctx().db().close();
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so all 4096 bytes are written out
  // before setGetNota runs.
  std::ofstream(path) << std::string(4096, 'x');
  s.t.clock->set({2024, 3, 7, 9, 5, 3});

  setGetNota(s.ctx());
  const auto aside = path.string() + ".rusak-20240307-090503";
  ASSERT_TRUE(std::filesystem::exists(aside));
  std::ifstream in(aside);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), std::string(4096, 'x'));
  auto& db = s.ctx().db();
  EXPECT_EQ(db.userVersion(), db::kStoreVersion);
  // Unlike the repair of single tables, a new file starts with an empty queue; the old bytes
  // remain only in the file set aside.
  EXPECT_EQ(countOf(db, "m_resubmit"), 0);
  EXPECT_EQ(countOf(db, "m_settingan_aplikasi", "where kategori = 'Koneksi'"), 2);
  EXPECT_EQ(db::selectSqlite(db, "m_mobile_sqlite", "nama").dump(), R"([{"nama":"m_akun"}])");
  EXPECT_TRUE(s.ctx().akun.nota_logo);
}

TEST(ShopCheck, ATableWithRowsOfAnotherShopIsRefused) {
  LoggedIn t;
  auto& db = t.db();
  auto add = [&](int64_t id, db::SqlValue toko) {
    db::insertSqlite(db, "t_retail_produk", "id, id_toko, nama", "?, ?, ?", {id, toko, std::string("x")});
  };
  // Rows of the account's own shop, 2, and rows without a shop both pass; the single row of shop 3
  // added below is enough to refuse the table.
  add(1, int64_t{2});
  add(2, db::sqlNull());
  EXPECT_TRUE(getIdTokoBerbeda(t.ctx(), "t_retail_produk"));
  EXPECT_TRUE(getIdTokoBerbeda(t.ctx(), "m_warna_aplikasi"));  // not a menu table of the account
  add(3, int64_t{3});
  EXPECT_FALSE(getIdTokoBerbeda(t.ctx(), "t_retail_produk"));
  EXPECT_EQ(t.s.ui().toasts(),
            std::vector<std::string>{"Anda Telah Mengubah Id Toko Yang Ada Di Database Local, Silahkan Anda Sync Data Ulang"});
}

}  // namespace
}  // namespace lumora::account
