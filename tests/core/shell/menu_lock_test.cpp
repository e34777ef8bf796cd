// The menu lock's rows, PIN checks and settings.
#include "shell/menu_lock.h"

#include <gtest/gtest.h>

#include "common/password_hash.h"
#include "db/db_helper.h"
#include "support/test_context.h"

namespace lumora::shell {
namespace {

// Writes a lock row directly, with the password stored as given. This allows states the tests need
// beside saved settings, such as two rows for one name or a PIN in plain digits.
void row(Context& ctx, const std::string& nama, const std::string& password, int kunci) {
  db::insertSqlite(ctx.db(), "m_kunci_aplikasi", "nama_menu, password, kunci", "?, ?, ?", {nama, password, int64_t{kunci}});
}

TEST(MenuLock, TheLowestRowOfANameDecides) {
  testing::TestContext t;
  EXPECT_FALSE(kunciMenu(*t, "Dashboard"));
  row(*t, "Dashboard", "", kKunciSidikJari);
  row(*t, "Dashboard", hashPin("1234"), kKunciPin);
  // Differs from the first two rows in its first letter alone. Between those two, the one inserted
  // first has the lower id, so the fingerprint kind must win over the PIN.
  row(*t, "dashboard", hashPin("1234"), kKunciPin);
  auto r = kunciMenu(*t, "Dashboard");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->kunci, kKunciSidikJari);
  EXPECT_FALSE(kunciMenu(*t, "Dashboard "));  // compared exactly
}

TEST(MenuLock, PinRightWrongAndLegacyDigitsRewrittenAsAHash) {
  testing::TestContext t;
  row(*t, "Kunci Menu", hashPin("4821"), kKunciPin);
  auto hashed = *kunciMenu(*t, "Kunci Menu");
  EXPECT_TRUE(isPasswordHash(hashed.password));
  EXPECT_EQ(hashed.password.find("4821"), std::string::npos);
  EXPECT_EQ(cekPin(*t, hashed, "1111"), PinResult::salah);
  EXPECT_EQ(cekPin(*t, hashed, "4821"), PinResult::benar);

  // A row written before PINs were hashed: right digits open it and the row becomes a hash.
  row(*t, "Profil", "0007", kKunciPin);
  // History has the same digits as Profil but is not checked before the loop. Finding a hash there
  // shows that one right PIN rewrites both rows.
  row(*t, "History", "0007", kKunciPin);
  auto legacy = *kunciMenu(*t, "Profil");
  EXPECT_EQ(cekPin(*t, legacy, "7000"), PinResult::salah);
  // A wrong PIN must leave the old digits untouched, or the right ones would stop working.
  EXPECT_EQ(kunciMenu(*t, "Profil")->password, "0007");
  EXPECT_EQ(cekPin(*t, legacy, "0007"), PinResult::benar);
  for (const char* n : {"Profil", "History"}) {
    auto now = *kunciMenu(*t, n);
    EXPECT_TRUE(isPasswordHash(now.password)) << n;
    EXPECT_EQ(cekPin(*t, now, "0007"), PinResult::benar) << n;
  }
  // Neither a hash nor four digits: nothing opens it.
  row(*t, "Rusak", "12345", kKunciPin);
  // The PIN tried is the first four digits of the stored text, so a comparison of the beginning
  // alone would wrongly open it.
  EXPECT_EQ(cekPin(*t, *kunciMenu(*t, "Rusak"), "1234"), PinResult::salah);
}

TEST(MenuLock, RepeatedWrongPinsWaitLongerEachTime) {
  testing::TestContext t;
  row(*t, "Dashboard", hashPin("2580"), kKunciPin);
  auto r = *kunciMenu(*t, "Dashboard");
  // The argument is the number of failures so far. Two cost no wait, the wait grows from the third
  // on, and even 50 failures wait at most 300 seconds.
  EXPECT_EQ(pinWaitSeconds(2), 0);
  EXPECT_LT(pinWaitSeconds(3), pinWaitSeconds(4));
  EXPECT_LE(pinWaitSeconds(50), 300);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cekPin(*t, r, "0000"), PinResult::salah);
  // Waiting: not even the right PIN is checked.
  EXPECT_EQ(cekPin(*t, r, "2580"), PinResult::tunggu);
  // Exactly the wait for three failures has passed, so a PIN is checked again. It is wrong and
  // becomes the fourth failure.
  t.clock->advanceSeconds(pinWaitSeconds(3));
  EXPECT_EQ(cekPin(*t, r, "0000"), PinResult::salah);
  t.clock->advanceSeconds(pinWaitSeconds(3));
  EXPECT_EQ(cekPin(*t, r, "2580"), PinResult::tunggu);  // the fourth failure waits longer
  t.clock->advanceSeconds(pinWaitSeconds(4));
  EXPECT_EQ(cekPin(*t, r, "2580"), PinResult::benar);
  // A right PIN sets the count back to zero, so later mistakes start again without a wait.
  EXPECT_EQ(t->home.pin_failures, 0);
}

TEST(MenuLock, SettingsChecksInOrder) {
  struct Case {
    bool pinOn;
    const char *pin, *konfirmasi, *message;
  };
  // The first failing check gives the message. "12345" with no confirmation is told about its
  // length, not about the missing confirmation, and with the PIN switched off nothing is checked.
  const Case cases[] = {
      {false, "", "", ""},
      {true, "", "", "Kode PIN Belum Di Masukkan"},
      {true, "123", "123", "Kode PIN Harus 4 Angka"},
      {true, "12345", "", "Kode PIN Harus 4 Angka"},
      {true, "1234", "", "Konfirmasi Kode PIN Belum Di Masukkan"},
      {true, "1234", "1243", "Kode PIN Tidak Sesuai Dengan Konfirmasi Kode PIN"},
      {true, "1234", "1234", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(validasiKunciMenu(c.pinOn, c.pin, c.konfirmasi), c.message) << c.pin;
}

TEST(MenuLock, SavedSettingsAreReadBack) {
  testing::TestContext t;
  // The names arrive as one text joined by "_!_" and become one row per name. getMenu joins them
  // back in the same order.
  ASSERT_EQ(SImpanKunciMenu(*t, true, false, "Dashboard_!_Produk", "1357"), std::string(kKunciTersimpan));
  auto rows = db::selectSqlite(t->db(), "m_kunci_aplikasi", "*", "", "order by id");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["password"], rows[1]["password"]);
  EXPECT_EQ(rows[0]["kunci"], kKunciPin);
  auto s = getMenu(*t);
  EXPECT_TRUE(s.pin);
  EXPECT_FALSE(s.sidikJari);
  EXPECT_EQ(s.menu, "Dashboard_!_Produk");
  EXPECT_EQ(cekPin(*t, *kunciMenu(*t, "Produk"), "1357"), PinResult::benar);

  // A lock with no name ticked keeps one empty row so the lock kind shows on reopening.
  ASSERT_EQ(SImpanKunciMenu(*t, false, true, "", ""), std::string(kKunciTersimpan));
  s = getMenu(*t);
  EXPECT_TRUE(s.sidikJari);
  EXPECT_EQ(s.menu, "");
  // Saving replaces the earlier rows, so the lock on Produk is gone.
  EXPECT_FALSE(kunciMenu(*t, "Produk"));

  // With both lock kinds off the names are ignored: the table is emptied, and the message differs
  // from the one for a saved lock.
  ASSERT_EQ(SImpanKunciMenu(*t, false, false, "Dashboard", ""), std::string(kKunciNonAktif));
  EXPECT_TRUE(db::selectSqlite(t->db(), "m_kunci_aplikasi", "*").empty());

  // A failed write reports no success and leaves the rows as they were.
  ASSERT_TRUE(SImpanKunciMenu(*t, true, false, "Dashboard", "1111"));
  // The trigger makes any insert fail. Because a save replaces the old rows, their removal must be
  // undone together with the failed insert, or the menu would be left unlocked.
  t->db().exec("CREATE TRIGGER no_insert BEFORE INSERT ON m_kunci_aplikasi BEGIN SELECT RAISE(ABORT, 'full'); END");
  EXPECT_FALSE(SImpanKunciMenu(*t, true, false, "Produk", "2222"));
  EXPECT_EQ(getMenu(*t).menu, "Dashboard");
}

TEST(MenuLock, LockableNames) {
  testing::TestContext t;
  for (auto [nama, posisi, urutan] : {std::tuple{"Produk", "Menu Master", 1}, std::tuple{"Sync Data", "Menu Atas", 2},
                                      std::tuple{"Start Work", "Menu Atas", 1}, std::tuple{"Tengah", "Menu Tengah", 1}})
    db::insertSqlite(t->db(), "m_mobile_menu", "nama, posisi_menu, urutan", "?, ?, ?", {nama, posisi, int64_t{urutan}});
  // History, Profil and Dashboard come first without having rows. Then follow the Menu Atas
  // entries by urutan, so Start Work (1) precedes Sync Data (2) although it was inserted later,
  // and then Menu Master. Menu Tengah is left out.
  EXPECT_EQ(lockableNames(*t),
            (std::vector<std::string>{"History", "Profil", "Dashboard", "Start Work", "Sync Data", "Produk"}));
}

}  // namespace
}  // namespace lumora::shell
