/*
 * Checks what a logout removes, what it keeps, and which waiting changes count against it.
 * setLogout drops the account's tables and token, then fetches the default layout, while local
 * settings and the queue in m_resubmit stay. Queued rows carry the shop that made them, so after a
 * change of account queueHoldsRows and sync::jumlahResubmit count only the current shop's. The
 * tests therefore log out and in on one database and compare the rows before and after.
 */
#include "account/logout.h"

#include <gtest/gtest.h>

#include "account/akun.h"
#include "account/login.h"
#include "common/base64.h"
#include "sync/change_queue.h"
#include "account_support.h"

namespace lumora::account {
namespace {

using lumora::testing::countOf;
using lumora::testing::kDemoPassword;
using lumora::testing::LoggedIn;
using lumora::testing::tableExists;

// Rows of the tables the wipe must leave alone.
Json keptRows(db::Database& db) {
  // Whole rows are collected under their table's name, so one comparison catches a lost row, an
  // added row or a changed column.
  Json out = Json::object();
  for (const char* table : {"m_settingan_aplikasi", "m_warna_aplikasi", "m_kunci_aplikasi", "m_gambar", "m_resubmit"})
    out[table] = db::selectSqlite(db, table, "*");
  return out;
}

void addKeptRows(db::Database& db) {
  db::insertSqlite(db, "m_warna_aplikasi", "nama_warna, color, color_background, ukuran_tulisan, ukuran_kertas", "?, ?, ?, ?, ?",
                   {std::string("Biru"), std::string("#1565c0"), std::string("#90caf9"), 0.0, std::string("58 mm")});
  db::insertSqlite(db, "m_kunci_aplikasi", "nama_menu, password, kunci", "?, ?, ?",
                   {std::string("Laporan"), std::string("hash"), int64_t{2}});
  db::insertSqlite(db, "m_gambar", "id_m_gambar, kode_gambar, gambar", "?, ?, ?",
                   {int64_t{1}, std::string("produk-1"), std::string("iVBOR")});
  // Alamat is seeded as 0, so a 1 here tells the user's own choice apart from freshly written
  // defaults.
  db::updateSqlite(db, "m_settingan_aplikasi", "status = 1", "nama_fild = 'Alamat'");
}

TEST(Logout, TheWipeDropsTheAccountsTablesAndKeepsTheLocalOnes) {
  LoggedIn t;
  auto& db = t.db();
  addKeptRows(db);
  db::insertSqlite(db, "t_retail_produk", "id, nama", "?, ?", {int64_t{1}, std::string("Kopi")});
  // Stands for a password typed into a form; the logout has to empty the slot, or the next user
  // would find it.
  t.ctx().formSlots.setEdit("10")->setText(kDemoPassword);
  // Taken after the rows and the setting are in place, since both later comparisons rest on this
  // copy.
  const Json kept = keptRows(db);

  setLogout(t.ctx());
  EXPECT_EQ(t.s.ui().count("showWait"), 1);
  EXPECT_EQ(t.s.ui().count("closeWait"), 1);
  EXPECT_EQ(keptRows(db), kept);
  EXPECT_FALSE(tableExists(db, "t_retail_produk"));
  EXPECT_FALSE(tableExists(db, "t_checking"));
  EXPECT_FALSE(tableExists(db, "toko"));
  // The layout of the default token: the account definition and its empty table, nothing else.
  EXPECT_EQ(lumora::testing::layoutMadeTables(db), std::vector<std::string>{"m_akun"});
  EXPECT_EQ(countOf(db, "m_akun"), 0);
  EXPECT_EQ(db::selectSqlite(db, "m_mobile_sqlite", "nama").dump(), R"([{"nama":"m_akun"}])");
  EXPECT_EQ(t.ctx().akun.token, lumora::testing::kTestDefaultToken);
  // The layout is fetched after the token is reset; with the account's token it would bring the
  // shop's tables back.
  EXPECT_EQ(t.s.server->lastRequest("manajemen-widget")->headers["token"], lumora::testing::kTestDefaultToken);
  EXPECT_EQ(t.ctx().formSlots.EditTextku("10"), "");

  // The next login keeps the settings as the user left them.
  EXPECT_TRUE(setLogin(t.ctx(), "retail@lumora.test", kDemoPassword));
  // The login seeds settings only where rows are missing, so the Alamat choice must outlast it.
  EXPECT_EQ(keptRows(db), kept);
}

TEST(Logout, TheWipeKeepsQueuedChanges) {
  LoggedIn t;
  // This row names no shop, and it still counts as waiting work for the account in use.
  db::insertSqlite(t.db(), "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?",
                   {std::string("t_retail_transaksi"), std::string("insert"), std::string("eyJpZCI6MX0=")});
  EXPECT_TRUE(queueHoldsRows(t.ctx()));
  const Json queue = db::selectSqlite(t.db(), "m_resubmit", "*");
  setLogout(t.ctx());
  EXPECT_EQ(db::selectSqlite(t.db(), "m_resubmit", "*"), queue);
  db::deleteSqlite(t.db(), "m_resubmit");
  EXPECT_FALSE(queueHoldsRows(t.ctx()));
}

TEST(Logout, ThePasswordIsCheckedByTheServer) {
  LoggedIn t;
  // A wrong password gives false and a toast, while a refused session also gives false but raises
  // forcedLogout, even though the password sent last is right.
  EXPECT_FALSE(cekPassword(t.ctx(), "salah"));
  EXPECT_EQ(t.s.ui().toasts(), std::vector<std::string>{"Password Yang Anda Masukkan Salah"});
  EXPECT_TRUE(cekPassword(t.ctx(), kDemoPassword));
  EXPECT_EQ(t.s.server->lastRequest("cek-password")->body, R"({"password":"demo12345"})");
  t.s.server->setStatus("cek-password", 401, "Sesi Berakhir");
  EXPECT_FALSE(cekPassword(t.ctx(), kDemoPassword));
  EXPECT_EQ(t.s.ui().events.back(), (RecordingUi::Event{"forcedLogout", "Sesi Berakhir"}));
}

// Saves a change while offline, so it waits in the queue.
void queueOffline(Context& ctx) {
  // All connection rows go first, so that Offline is the only mode left.
  db::deleteSqlite(ctx.db(), "m_settingan_aplikasi", "where kategori = 'Koneksi'");
  db::insertSqlite(ctx.db(), "m_settingan_aplikasi", "nama_fild, kategori, status", "?, 'Koneksi', 1",
                   {std::string("Offline")});
  // The values are passed as a ready SQL list with the record in base64. The shop is not among
  // them, yet the stored row carries it.
  sync::setSimpanDataDraft(ctx, "'t_retail_transaksi', 'insert', '" + base64encode(R"({"id_t_retail_transaksi":1})") + "'");
}

TEST(QueueShop, QueuedChangesKeepTheShopThatMadeThem) {
  LoggedIn t;
  queueOffline(t.ctx());
  EXPECT_EQ(db::selectSqlite(t.db(), "m_resubmit", "id_toko").dump(), R"([{"id_toko":"2"}])");
  EXPECT_TRUE(queueHoldsRows(t.ctx()));

  // Another shop's account: the waiting change stays the first shop's and does not hold this logout.
  db::deleteSqlite(t.db(), "m_resubmit");
  // The row is written by hand for shop 2, so the steps below do not depend on how it was queued.
  db::insertSqlite(t.db(), "m_resubmit", "nama_tabel, status, isi_data, id_toko", "?, ?, ?, ?",
                   {std::string("t_retail_transaksi"), std::string("insert"), std::string("e30="), std::string("2")});
  setLogout(t.ctx());
  ASSERT_TRUE(setLogin(t.ctx(), "resto@lumora.test", kDemoPassword));
  EXPECT_EQ(db::selectSqlite(t.db(), "m_resubmit", "id_toko").dump(), R"([{"id_toko":"2"}])");
  // Shop 2's row is still in the table but is not counted while shop 3 is logged in, so it cannot
  // hold up this account's logout.
  EXPECT_EQ(sync::jumlahResubmit(t.ctx()), 0);
  EXPECT_FALSE(queueHoldsRows(t.ctx()));

  // A change saved now is the new shop's, and that one holds the logout.
  queueOffline(t.ctx());
  EXPECT_EQ(db::selectSqlite(t.db(), "m_resubmit", "id_toko", "", "order by id").dump(),
            R"([{"id_toko":"2"},{"id_toko":"3"}])");
  EXPECT_TRUE(queueHoldsRows(t.ctx()));

  // Back to the first shop: its change is counted again.
  db::deleteSqlite(t.db(), "m_resubmit", "where id_toko = '3'");
  setLogout(t.ctx());
  ASSERT_TRUE(setLogin(t.ctx(), "retail@lumora.test", kDemoPassword));
  EXPECT_EQ(sync::jumlahResubmit(t.ctx()), 1);
  EXPECT_TRUE(queueHoldsRows(t.ctx()));
}

}  // namespace
}  // namespace lumora::account
