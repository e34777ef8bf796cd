// Other income and expenses: one line each, its total the quantity times the cost, its id the digits of
// its code, refused input named, every change queued.
#include <gtest/gtest.h>

#include "backoffice/pemasukan.h"
#include "support/backoffice_shop.h"

namespace lumora::backoffice {
namespace {

using testing::BackofficeShop;
using Json = nlohmann::ordered_json;
using Rows = std::vector<std::string>;

// The settings object for income kind 3. Its menu has a single status, so fill() needs no status
// choice and the stored line becomes Tersimpan by itself.
Json pemasukanLainnya() {
  return {{"label", "Pemasukan Lainnya"}, {"kode", "PML-"}, {"add", "add_transaksi_lainnya"}, {"id_jenis_pembayaran", 3},
          {"status", "MASUK"}, {"tabel", "t_retail_transaksi"}, {"menu", {"Tersimpan"}}, {"where", "id_jenis_transaksi=3"}};
}

struct IncomeShop : BackofficeShop {
  // Types a form as a user would. Amounts are passed as text, because the save does the parsing
  // and the refusing. Edit slot 4 (cost) and spinner slot 4 (payment) are separate slots that
  // share a number.
  void fill(const std::string& nama, const std::string& jumlah, const std::string& biaya, const std::string& payment) {
    auto& s = ctx->formSlots;
    s.setEdit(2)->setText(nama);
    s.setEdit(3)->setText(jumlah);
    s.setEdit(4)->setText(biaya);
    s.setSpinnertxt(4, payment);
  }
};

// Takes one entry through adding, editing and deleting, emptying the queue between stages so each
// stage's record is seen alone. Unlike payroll there is no header: one row of _transaksi_log is
// the whole entry.
TEST(Pemasukan, ANewEntryStoresItsTotalAndTheDigitsOfItsCode) {
  IncomeShop t;
  const PemasukanForm f = openPemasukan(*t, pemasukanLainnya(), std::nullopt);
  EXPECT_EQ(f.title, "Tambah Pemasukan Lainnya");
  // The code is the prefix plus the digits, and the same digits, read as a number, become
  // id_transaksi below.
  EXPECT_EQ(t.kode(), "PML-" + f.digits);
  EXPECT_EQ(f.digits, "12240307090503");
  EXPECT_TRUE(t->formSlots.getHiddenEdit(1));
  EXPECT_EQ(t->formSlots.getDateku(5), "2024-03-07");
  t.fill("Sewa Etalase", "3", "250", "TUNAI");
  ASSERT_TRUE(SimpanDataPemasukan(*t, f));
  EXPECT_EQ(t.ui.toasts(), Rows{"Data Berhasil Tersimpan"});
  const Json row = t.rows("_transaksi_log").at(0);
  // 3 * 250.
  EXPECT_EQ(row["total"], 750);
  EXPECT_EQ(row["id_transaksi"], 12240307090503);
  EXPECT_EQ(row["id_jenis_transaksi"], 3);
  EXPECT_EQ(row["status"], "MASUK");
  EXPECT_EQ(row["status_transaksi"], "Tersimpan");
  EXPECT_EQ(row["id"], 0);
  EXPECT_EQ(t.records(), Rows{"log insert rows 1"});

  // Opened again: a new quantity recomputes the total from the stored cost; the code stays.
  t->db().exec("DELETE FROM m_resubmit");
  // Clears what fill() typed, so the cost read next must come from the stored row.
  t->formSlots.setResetdata();
  const PemasukanForm e = openPemasukan(*t, pemasukanLainnya(), row);
  EXPECT_EQ(e.title, "Edit Pemasukan Lainnya");
  EXPECT_EQ(t->formSlots.EditTextku(4), "250");
  t->formSlots.setEdit(3)->setText("4");
  ASSERT_TRUE(SimpanDataPemasukan(*t, e));
  const Json edited = t.rows("_transaksi_log").at(0);
  // 4 * 250, with the cost untouched since loading.
  EXPECT_EQ(edited["total"], 1000);
  EXPECT_EQ(edited["kode_transaksi"], row["kode_transaksi"]);
  // The update is addressed by the code alone, which is why an edit must not change it.
  EXPECT_EQ(t.records(), Rows{"log update kode_transaksi='" + row["kode_transaksi"].get<std::string>() + "'"});

  // Deleted: the record is built while the row is still there.
  t->db().exec("DELETE FROM m_resubmit");
  ASSERT_TRUE(HapusDataPemasukan(*t, e));
  EXPECT_TRUE(t.rows("_transaksi_log").empty());
  EXPECT_EQ(t.records(), Rows{"log delete kode_transaksi='" + row["kode_transaksi"].get<std::string>() + "'"});
}

// The third case leaves payment, quantity and cost all missing and names only the payment, so
// payment is checked before the amounts. The last case is one rupiah over the limit: 2 *
// 500000000000000 = 1000000000000000, although each factor is allowed on its own.
TEST(Pemasukan, RefusedInputIsNamedAndNothingIsWritten) {
  struct Case {
    const char *nama, *jumlah, *biaya, *payment;
    std::string message;
  } cases[] = {
      {"", "3", "250", "TUNAI", "Nama Pemasukan Lainnya Belum Di Isi"},
      {"Sewa", "3", "250", "* Pilih Jenis Pembayaran", "Jenis Pembayaran Belum Di Pilih"},
      {"Sewa", "", "", "* Pilih Jenis Pembayaran", "Jenis Pembayaran Belum Di Pilih"},
      {"Sewa", "", "250", "TUNAI", "Jumlah Belum Di Isi"},
      {"Sewa", "0", "250", "TUNAI", "Jumlah Belum Di Isi"},
      {"Sewa", "3", "", "TUNAI", "Biaya Belum Di Isi"},
      {"Sewa", "3", "0", "NON TUNAI", "Biaya Belum Di Isi"},
      // What a line can hold: six digits of quantity, fifteen of cost, and their product at most
      // Rp999.999.999.999.999, so a day's and a month's sums stay in range.
      {"Sewa", "1000000", "250", "TUNAI", "Jumlah Maksimal 6 Digit"},
      {"Sewa", "2.5", "250", "TUNAI", "Jumlah Harus Angka Bulat"},
      {"Sewa", "3", "1000000000000000", "TUNAI", "Biaya Maksimal 15 Digit"},
      {"Sewa", "3", "12,5", "TUNAI", "Biaya Harus Angka Bulat"},
      {"Sewa", "999999", "999999999999", "TUNAI",
       "Total Pemasukan Lainnya Tidak Boleh Lebih Dari Rp999.999.999.999.999"},
      {"Sewa", "2", "500000000000000", "TUNAI",
       "Total Pemasukan Lainnya Tidak Boleh Lebih Dari Rp999.999.999.999.999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A new shop for each case keeps the toast list and the table free of earlier cases.
    IncomeShop t;
    const PemasukanForm f = openPemasukan(*t, pemasukanLainnya(), std::nullopt);
    t.fill(c.nama, c.jumlah, c.biaya, c.payment);
    EXPECT_FALSE(SimpanDataPemasukan(*t, f));
    // Comparing the whole list also shows that a refusal gives one message, not one for each bad
    // field.
    EXPECT_EQ(t.ui.toasts(), Rows{c.message});
    EXPECT_TRUE(t.rows("_transaksi_log").empty());
    EXPECT_EQ(t->formSlots.EditTextku(2), c.nama) << "what was entered stays";
  }
}

// Sits exactly on the limit: 3 * 333333333333333 = 999999999999999. Dots between groups of three
// digits are accepted and dropped, whereas "2.5" is refused above as not being a whole number.
TEST(Pemasukan, TheLargestLineIsStoredToTheRupiah) {
  IncomeShop t;
  const PemasukanForm f = openPemasukan(*t, pemasukanLainnya(), std::nullopt);
  t.fill("Gedung", "3", "333.333.333.333.333", "TUNAI");  // thousands written with dots
  ASSERT_TRUE(SimpanDataPemasukan(*t, f));
  const Json row = t.rows("_transaksi_log").at(0);
  EXPECT_EQ(row["harga"], 333333333333333);
  EXPECT_EQ(row["total"], 999999999999999);
}

}  // namespace
}  // namespace lumora::backoffice
