/*
 * Checks that unfinished counter work survives a logout and comes back only to the shop that made
 * it. Each test logs in, makes an order or a visit, calls setLogout, and logs in again before
 * reading the local tables. The logout parks the rows in kKerjaCounterTable, and a login followed
 * by startup::ModulLoading puts them back, so the two calls belong together in that order.
 */
#include "account/counter_work.h"

#include <gtest/gtest.h>

#include "account/logout.h"
#include "account_support.h"
#include "counters/klinik.h"
#include "counters/meja.h"
#include "counters/pasien.h"
#include "sales/provide_controller.h"
#include "startup/startup.h"

namespace lumora::account {
namespace {

using lumora::testing::countOf;
using lumora::testing::kDemoPassword;
using lumora::testing::LoggedIn;

struct Counter : LoggedIn {
  // The check is an EXPECT because googletest's ASSERT macros return from the function, which a
  // constructor does not allow.
  explicit Counter(const std::string& word) : LoggedIn(word + "@lumora.test") { EXPECT_TRUE(startup::ModulLoading(ctx()).has_value()); }
  void login(const std::string& word) {
    // A failed ASSERT leaves only this helper; the calling test runs on and fails at its own
    // checks.
    ASSERT_TRUE(setLogin(ctx(), word + "@lumora.test", kDemoPassword));
    ASSERT_TRUE(startup::ModulLoading(ctx()).has_value());
  }
};

TEST(CounterWork, AForcedLogoutKeepsItForTheShopsNextLogin) {
  Counter t("resto");
  auto& db = t.db();
  // The room and number make up the name opened below: "Lantai 1" and 1 are addressed as "Lantai 1
  // No 1".
  db::insertSqlite(db, "t_resto_meja", "nama_ruangan, no_meja, kapasitas", "?, ?, ?",
                   {std::string("Lantai 1"), int64_t{1}, int64_t{4}});
  db::insertSqlite(db, "t_resto_menu", "id, kode_produk, nama, harga_jual, total_keluar, total_harga_keluar",
                   "?, ?, ?, ?, ?, ?", {int64_t{9}, std::string("M9"), std::string("Soto"), int64_t{18000}, int64_t{0},
                                        int64_t{0}});
  EXPECT_FALSE(counterWorkOpen(t.ctx()));
  const std::string kode = counters::setAddMeja(t.ctx(), "Lantai 1 No 1");
  sales::ProvideController pc;
  pc.addProdukProviderMenu(t.ctx(), "9");
  // The second add of product 9 raises the same line, so the order ends with one line of jumlah 2.
  pc.addProdukProviderMenu(t.ctx(), "9");
  EXPECT_TRUE(counterWorkOpen(t.ctx()));

  // The server refuses the token while the order is in the cart: the wipe parks and keeps it.
  setLogout(t.ctx());
  EXPECT_EQ(countOf(db, kKerjaCounterTable), 2) << "the order's header and its line";
  // The context outlives the wipe, so the draft code it holds in memory has to be emptied as well
  // as the tables.
  EXPECT_EQ(t.ctx().pos.draft_kode, "");

  // Another shop's login leaves them waiting.
  t.login("klinik");
  EXPECT_FALSE(counterWorkOpen(t.ctx()));
  EXPECT_EQ(countOf(db, kKerjaCounterTable), 2);

  t.login("resto");
  EXPECT_EQ(countOf(db, kKerjaCounterTable), 0);
  auto header = db::selectSqlite(db, "t_resto_transaksi", "*");
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0]["kode_transaksi"], kode);
  EXPECT_EQ(header[0]["status_transaksi"], "Keranjang");
  auto lines = db::selectSqlite(db, "t_resto_transaksi_log", "*");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["status_transaksi"], "Draft") << "parked as the back step parks it";
  EXPECT_EQ(lines[0]["kode_transaksi"], kode);
  EXPECT_EQ(lines[0]["jumlah"], 2);
  EXPECT_TRUE(counterWorkOpen(t.ctx()));
}

TEST(CounterWork, WaitingVisitsKeepTheirPatients) {
  Counter t("klinik");
  auto& s = t.ctx().formSlots;
  s.setEdit(1)->setText("3201010101900001");
  s.setEdit(2)->setText("Ani");
  s.setSpinnertxt(3, "PEREMPUAN");
  s.setEdit(4)->setText("Bogor");
  s.setDate(5, "1999-02-03");
  s.setEdit(6)->setText("Jl. Mawar");
  s.setSpinnertxt(7, "UMUM");
  s.setEdit(9)->setText("Pusing");
  ASSERT_TRUE(counters::AddUpdatePemeriksaan(t.ctx(), counters::FormPasien::baru, Json::object(), ""));
  EXPECT_TRUE(counterWorkOpen(t.ctx()));
  setLogout(t.ctx());
  t.login("klinik");
  counters::ProvideControllerKlinik q;
  q.setDataPasien(t.ctx());
  ASSERT_EQ(q.listAntrian.size(), 1u);
  EXPECT_EQ(q.listAntrian[0]["nama"], "Ani");
  EXPECT_EQ(q.listAntrian[0]["status_transaksi"], "Baru");
  // The list shows the visit as Baru while the transaction table holds one Draft row, so both are
  // checked.
  EXPECT_EQ(countOf(t.db(), "t_klinik_transaksi", "where status_transaksi = 'Draft'"), 1);
}

}  // namespace
}  // namespace lumora::account
