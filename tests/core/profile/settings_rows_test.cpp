// The receipt, connection and VAT settings rows: what each save writes, its refusals, and a failing
// write that leaves every row as it was.
#include "profile/settings_rows.h"

#include <gtest/gtest.h>

#include "account/akun.h"
#include "account/login.h"
#include "build_config.h"
#include "db/db_helper.h"
#include "support/shop_tables.h"
#include "support/test_context.h"

namespace lumora::profile {
namespace {

using Json = nlohmann::ordered_json;

// A shop with its default receipt, connection and timeline rows and three VAT rates to choose
// from. No VAT setting is stored yet, so the first SimpanPPN has to insert its row and later ones
// update it. The third rate, 11.5, is there to be refused.
struct Settings {
  testing::TestContext t;
  Settings() {
    testing::openShop(*t, "10002");
    account::setDataNota(*t);
    account::setDataOnlineOffline(*t);
    account::setDataTimeline(*t);
    db::insertSqlite(db(), "m_ppn", "id, nama_ppn, jumlah", "1, 'PPN 11%', 11");
    db::insertSqlite(db(), "m_ppn", "id, nama_ppn, jumlah", "2, 'PPN 12%', 12");
    db::insertSqlite(db(), "m_ppn", "id, nama_ppn, jumlah", "3, 'PPN Pecahan', 11.5");
    // Each test compares the full toast list, so messages from the setup are dropped.
    t.ui.clear();
  }
  db::Database& db() { return t->db(); }
  // "name=status" of a kategori's rows in stored order.
  std::string rows(const char* kategori) {
    // The status is written as JSON, so a stored number appears bare, as in "PPN 11%=11", while
    // stored text would appear in quotes. No rows give an empty string.
    std::string out;
    for (const auto& r : db::selectSqlite(db(), "m_settingan_aplikasi", "nama_fild, status", "where kategori = ?",
                                          "order by id", {std::string(kategori)}))
      out += (out.empty() ? "" : ",") + r["nama_fild"].get<std::string>() + "=" + r["status"].dump();
    return out;
  }
};

TEST(SettingRows, ChoicesAndTheStoredChoice) {
  Settings s;
  // Choices travel as one string joined by "_!_". The chosen ones use the same separator and keep
  // the order of the stored rows.
  EXPECT_EQ(settingChoices(*s.t, SettingKind::nota),
            "Kode Transaksi_!_Nama Transaksi_!_Logo_!_Nama Unit Usaha_!_Alamat_!_No Telepon");
  EXPECT_EQ(settingChosen(*s.t, SettingKind::nota), "Kode Transaksi_!_Logo_!_Nama Unit Usaha");
  EXPECT_EQ(settingChoices(*s.t, SettingKind::koneksi), "Online & Offline_!_Offline");
  EXPECT_EQ(settingChosen(*s.t, SettingKind::koneksi), build::kFirstConnection) << "a new install's mode";
  EXPECT_EQ(settingChoices(*s.t, SettingKind::ppn), "PPN 11%_!_PPN 12%_!_PPN Pecahan");
  EXPECT_EQ(settingChosen(*s.t, SettingKind::ppn), kTidakAda) << "no PPN row yet";
  // A shop whose VAT table has not come down offers nothing.
  s.db().exec("DROP TABLE m_ppn");
  EXPECT_EQ(settingChoices(*s.t, SettingKind::ppn), "");
}

TEST(SettingRows, SavesAsATable) {
  // One row of the table: what to call, which kategori to read back, and the rows and toasts
  // expected. The refusal cases negate the result, so save returns true whenever the call behaved
  // as expected.
  struct Case {
    const char* name;
    std::function<bool(Context&)> save;
    const char* kategori;
    const char* after;
    std::vector<std::string> toasts;
  };
  // The expected rows follow the stored order, not the order chosen: "Alamat_!_Nama Transaksi"
  // sets the fifth and second items. A save also switches off what isn't named. After two VAT
  // saves there is a single entry, "PPN 12%=12", because the second replaced the first.
  const Case cases[] = {
      {"all receipt items off", [](Context& c) { return SImpanNota(c, ""); }, "Nota",
       "Kode Transaksi=0,Nama Transaksi=0,Logo=0,Nama Unit Usaha=0,Alamat=0,No Telepon=0", {kBerhasilTersimpan}},
      {"two receipt items on", [](Context& c) { return SImpanNota(c, "Alamat_!_Nama Transaksi"); }, "Nota",
       "Kode Transaksi=0,Nama Transaksi=1,Logo=0,Nama Unit Usaha=0,Alamat=1,No Telepon=0", {kBerhasilTersimpan}},
      {"the same save twice",
       [](Context& c) { return SImpanNota(c, "Logo_!_No Telepon") && SImpanNota(c, "Logo_!_No Telepon"); }, "Nota",
       "Kode Transaksi=0,Nama Transaksi=0,Logo=1,Nama Unit Usaha=0,Alamat=0,No Telepon=1",
       {kBerhasilTersimpan, kBerhasilTersimpan}},
      {"online", [](Context& c) { return SimpanKoneksi(c, "Online & Offline"); }, "Koneksi",
       "Online & Offline=1,Offline=0", {kBerhasilTersimpan}},
      {"no mode", [](Context& c) { return SimpanKoneksi(c, ""); }, "Koneksi", "Online & Offline=0,Offline=0",
       {kBerhasilTersimpan}},
      {"the first VAT save inserts", [](Context& c) { return SimpanPPN(c, "PPN 11%"); }, "PPN", "PPN 11%=11",
       {kBerhasilTersimpan}},
      {"the next one updates",
       [](Context& c) { return SimpanPPN(c, "PPN 11%") && SimpanPPN(c, "PPN 12%"); }, "PPN", "PPN 12%=12",
       {kBerhasilTersimpan, kBerhasilTersimpan}},
      {"a rate that is no whole number", [](Context& c) { return !SimpanPPN(c, "PPN Pecahan"); }, "PPN", "",
       {kTarifPpnBulat}},
      {"Tidak Ada", [](Context& c) { return !SimpanPPN(c, kTidakAda); }, "PPN", "", {kPpnBelumDipilih}},
      {"nothing chosen", [](Context& c) { return !SimpanPPN(c, ""); }, "PPN", "", {kPpnBelumDipilih}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new shop for each case, so no case starts from the rows or toasts of the one before.
    Settings s;
    EXPECT_TRUE(c.save(*s.t));
    EXPECT_EQ(s.rows(c.kategori), c.after);
    EXPECT_EQ(s.t.ui.toasts(), c.toasts);
  }
}

TEST(SettingRows, ASaveReloadsWhatTheReceiptAndThePaymentRead) {
  Settings s;
  // A reference to the live account, so the checks below see what each save reloaded without
  // fetching it again.
  auto& a = s.t->akun;
  ASSERT_TRUE(SImpanNota(*s.t, "Nama Transaksi_!_No Telepon"));
  EXPECT_FALSE(a.nota_kode_transaksi);
  EXPECT_TRUE(a.nota_nama_transaksi);
  EXPECT_FALSE(a.nota_logo);
  EXPECT_TRUE(a.nota_tlp);
  ASSERT_TRUE(SimpanPPN(*s.t, "PPN 12%"));
  EXPECT_EQ(a.nama_ppn, "PPN 12%");
  // status_ppn holds the rate itself, here 12, and not an on or off flag.
  EXPECT_EQ(a.status_ppn, 12);
  EXPECT_EQ(settingChosen(*s.t, SettingKind::ppn), "PPN 12%");
}

TEST(SettingRows, AWriteThatFailsLeavesEveryRowAndSaysSo) {
  Settings s;
  // The VAT row must exist first. Otherwise the later save would insert, and the trigger on
  // updates would never fire.
  ASSERT_TRUE(SimpanPPN(*s.t, "PPN 11%"));
  s.t.ui.clear();
  const Json before = db::selectSqlite(s.db(), "m_settingan_aplikasi", "*", "", "order by id");
  // The last write of each save fails.
  s.db().exec(
      "CREATE TRIGGER refuse_alamat BEFORE UPDATE ON m_settingan_aplikasi WHEN NEW.nama_fild IN ('Alamat', 'Offline') "
      "AND NEW.status = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END;"
      "CREATE TRIGGER refuse_ppn BEFORE UPDATE ON m_settingan_aplikasi WHEN NEW.kategori = 'PPN' BEGIN "
      "SELECT RAISE(ABORT, 'refused'); END;");
  // By default Kode Transaksi is on and Alamat off. This save would switch the first off before
  // Alamat is refused, so a half-finished save would show up against the copy.
  EXPECT_FALSE(SImpanNota(*s.t, "Logo_!_Alamat"));
  EXPECT_FALSE(SimpanKoneksi(*s.t, "Offline"));
  EXPECT_FALSE(SimpanPPN(*s.t, "PPN 12%"));
  // All three failures are checked against one copy, so each save must have undone its own earlier
  // writes.
  EXPECT_EQ(db::selectSqlite(s.db(), "m_settingan_aplikasi", "*", "", "order by id"), before);
  EXPECT_EQ(s.t.ui.toasts(), (std::vector<std::string>{kTerjadiKesalahan, kTerjadiKesalahan, kTerjadiKesalahan}));
  // The account still holds the 11 from the first save, since a failed write must not reload it.
  EXPECT_EQ(s.t->akun.status_ppn, 11) << "nothing reloaded";
}

}  // namespace
}  // namespace lumora::profile
