// The person lists of the reports (rental customers, clinic patients): one row per person, search and
// paging; a customer's rental history with each booking's state at a fixed clock; a patient's visits
// with their doctors and products.
#include <gtest/gtest.h>

#include "common/dates.h"
#include "reports/laporan_pelanggan.h"
#include "reports/rekam_medis.h"
#include "support/sale_rows.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;

// Takes the names in row order, so one comparison checks which people are listed and in what order
// they stand.
std::vector<std::string> names(const Json& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r["nama"].get<std::string>());
  return out;
}

// Fills one shop and drives its customer list through the form slots. The first star of `**this`
// gives the fixture, the second the context it holds.
struct Rental : ShopContext {
  Rental() : ShopContext("10008") {}
  // No id or date is passed, so the order of the calls is what makes one row newer than another.
  void customer(const std::string& nik, const std::string& nama, const std::string& tlp) {
    insert("_transaksi_pelanggan", {{"nik", nik}, {"nama", nama}, {"tlp", tlp}, {"alamat", "Jl. Mawar"}});
  }
  // The handler gets no text, only the context, so the slot has to be filled before it is called.
  void search(const std::string& text) {
    ctx->formSlots.setEdit("1")->setText(text);
    laporanPelangganList(**this).onSearchTextChanged(**this);
  }
  // Returns the list's own rows by reference: the next search or page changes what the caller
  // sees.
  const Json& rows() { return laporanPelangganList(**this).rows; }
};

// Rows of the same NIK collapse into one, and the list runs newest first: the second Budi row was
// added last, so it stands before Sari.
TEST(LaporanPelanggan, OneRowPerNikItsNewestSearchedByNameTelephoneOrNik) {
  Rental s;
  s.customer("3301", "Budi", "0812111");
  s.customer("3302", "Sari", "0813222");
  s.customer("3301", "Budi Santoso", "0812999");  // the same NIK again, newer
  s.search("");
  EXPECT_EQ(names(s.rows()), (std::vector<std::string>{"Budi Santoso", "Sari"}));
  struct Case {
    const char* text;
    std::vector<std::string> found;
  };
  // The text filter works before the newest row is picked. "0812" fits both rows of 3301 and shows
  // the newer name, while "111" fits only the older telephone 0812111 and so shows "Budi". "SAR"
  // finds Sari in either case. "%%%" and "___" must be taken literally, since as LIKE wildcards
  // they would match every name here.
  for (const Case& c : {Case{"SAR", {"Sari"}}, Case{"0812", {"Budi Santoso"}}, Case{"3302", {"Sari"}},
                        Case{"999", {"Budi Santoso"}}, Case{"111", {"Budi"}}, Case{"zzz", {}}, Case{"%%%", {}},
                        Case{"___", {}}}) {
    s.search(c.text);
    EXPECT_EQ(names(s.rows()), c.found) << c.text;
  }
  s.search("Bu");  // too short: the list stays
  // The last search that ran was "___", so the list that stays is the empty one. Had "Bu" been
  // run, Budi Santoso would be here.
  EXPECT_EQ(names(s.rows()), (std::vector<std::string>{}));
}

// 40 customers make pages of 18, 18 and 4. The page requests are queued and arrive only with
// runPending, which lets the test put other calls in between.
TEST(LaporanPelanggan, PagesOf18EachRowOnce) {
  Rental s;
  for (int i = 0; i < 40; ++i) s.customer("N" + std::to_string(i), "Pelanggan " + std::to_string(i), "08" + std::to_string(i));
  s.search("");
  // The reference stays good over later searches, because the context keeps one list and refills
  // it.
  auto& list = laporanPelangganList(*s);
  list.setPageCount(*s);
  list.setPageCount(*s);  // asked again while on its way: ignored
  s.ui.runPending();
  // The first 18 and one more page. If the repeated request had counted, the last 4 rows or a
  // repeated page would have been added.
  EXPECT_EQ(list.rows.size(), 36u);
  list.setPageCount(*s);
  // The new search replaces the rows while page three of the old one is still queued. That late
  // page must not be added to the new result.
  s.search("Pelanggan 1");  // a search typed while a page was on its way
  s.ui.runPending();
  std::set<std::string> seen;
  // insert reports false for a name already seen, so a row delivered twice fails here, while the
  // count below catches rows left over from the old search.
  for (const auto& n : names(list.rows)) EXPECT_TRUE(seen.insert(n).second) << n;
  EXPECT_EQ(list.rows.size(), 11u);  // 1 and 10..19
}

// The state shown comes from the transaction's header, the booking's own line and its two times,
// compared with the time passed in.
TEST(LaporanPelanggan, RentalStatesAgainstTheClock) {
  Rental s;
  s.insert("_service", {{"id", 5}, {"nama", "Mobil Avanza"}});
  s.insert("_teknisi", {{"id", 8}, {"nama_teknisi", "Pak Sopir"}});
  const std::string now = getDateTime(s->clock());  // 2024-03-07 09:05:03
  struct Case {
    const char* kode;
    const char* header;
    const char* line;
    const char* mulai;
    const char* selesai;
    const char* state;
  };
  // Kredit, Deposit and Draft win over the times: R2 and R3 ended long ago and R6 has not begun,
  // yet each keeps its word. For a saved, finished booking the times decide: ended is "Selesai",
  // not begun "Belum Digunakan", in between "Digunakan". R7 has no readable times and falls back
  // to the header's state.
  const Case cases[] = {
      {"R1", "Tersimpan", "Selesai", "2024-03-01 08:00", "2024-03-03 08:00", "Selesai"},
      {"R2", "Kredit", "Selesai", "2024-03-01 08:00", "2024-03-03 08:00", "Kredit"},
      {"R3", "Deposit", "Deposit", "2024-03-01 08:00", "2024-03-03 08:00", "Deposit"},
      {"R4", "Tersimpan", "Selesai", "2024-03-09 08:00", "2024-03-10 08:00", "Belum Digunakan"},
      {"R5", "Tersimpan", "Selesai", "2024-03-06 08:00", "2024-03-08 08:00", "Digunakan"},
      {"R6", "Draft", "Draft", "2024-03-09 08:00", "2024-03-10 08:00", "Draft"},
      {"R7", "Tersimpan", "Selesai", "kapan", "", "Tersimpan"},
  };
  // Ids rise with each line, so the insertion order is also the age order that the history turns
  // round.
  int64_t id = 0;
  for (const auto& c : cases) {
    s.insert("_transaksi", {{"kode_transaksi", c.kode}, {"status_transaksi", c.header}, {"tgl", "2024-03-01"}});
    s.insert("_transaksi_detail", {{"id", ++id}, {"kode_transaksi", c.kode}, {"nik", "3301"}, {"id_service", 5},
                                   {"waktu_mulai", c.mulai}, {"waktu_selesai", c.selesai}, {"status_transaksi", c.line}});
  }
  // A second line under R1, with a worker in place of a service. It gets a row of its own, since
  // the history goes by booking line and not by transaction.
  s.insert("_transaksi_detail", {{"id", ++id}, {"kode_transaksi", "R1"}, {"nik", "3301"}, {"id_teknisi", 8},
                                 {"waktu_mulai", "2024-03-01 08:00"}, {"waktu_selesai", "2024-03-03 08:00"},
                                 {"status_transaksi", "Selesai"}});
  // Another customer's line in the same transaction. It must stay out of the history of 3301, so
  // the NIK is matched on the line.
  s.insert("_transaksi_detail", {{"id", ++id}, {"kode_transaksi", "R1"}, {"nik", "9999"}, {"id_service", 5}});
  const auto history = rentalHistory(*s, "3301", now);
  // Seven cases and the worker's booking, without the line of 9999.
  ASSERT_EQ(history.size(), 8u);
  EXPECT_EQ(history[0]["nama"], "Pak Sopir");  // a hired worker's booking, newest first
  EXPECT_EQ(history[0]["tgl"], "2024-03-01");
  for (size_t i = 0; i < 7; ++i) {
    // Index 0 is the worker's booking, added last, so case i stands at 7 - i: R7 at 1 and R1 at 7.
    const auto& row = history[7 - i];
    EXPECT_EQ(row["kode_transaksi"], cases[i].kode);
    EXPECT_EQ(row["nama"], "Mobil Avanza");
    EXPECT_EQ(row["status_transaksi1"], cases[i].state) << cases[i].kode;
  }
  EXPECT_TRUE(rentalHistory(*s, "0000", now).empty());
  // The colours are pinned to exact values, so a change of palette has to be made here too.
  EXPECT_EQ(rentalBadgeColour("Draft"), 0xFF8C8C8Cu);
  EXPECT_EQ(rentalBadgeColour("Deposit"), 0xFFD2B103u);
  EXPECT_EQ(rentalBadgeColour("Digunakan"), 0xFF0F8644u);
  EXPECT_EQ(rentalBadgeColour("Selesai"), 0xFFFF0000u);
  EXPECT_EQ(rentalBadgeColour("Belum Digunakan"), 0xFF40C4FFu);
}

// The same arrangement for the patient list, plus a helper for the lines of a visit.
struct Klinik : ShopContext {
  Klinik() : ShopContext("10007") {}
  void search(const std::string& text) {
    ctx->formSlots.setEdit("1")->setText(text);
    rekamMedisList(**this).onSearchTextChanged(**this);
  }
  // `extra` is merged last, so its keys replace the defaults: {"jumlah", 3} overrides the 1.
  // `group` goes into id_transaksi, the key by which workers are tied to a line.
  void line(const std::string& kode, int64_t group, Json extra) {
    Json row = {{"kode_transaksi", kode}, {"id_transaksi", group}, {"id_jenis_transaksi", 7}, {"jumlah", 1},
                {"total", 10000},         {"status_transaksi", "Tersimpan"}};
    row.update(extra);
    insert("_transaksi_log", row);
  }
};

// The record number decides which rows are one patient, and the newest row gives the name. "002"
// occurs only in RM-0002, not in the NIK 3302, so that search can succeed only through the record
// number.
TEST(RekamMedis, OneRowPerRecordNumberAndSearchByPartOfIt) {
  Klinik s;
  s.insert("_transaksi_pasien", {{"no_rekam_medis", "RM-0001"}, {"nik", "3301"}, {"nama", "Ani"}});
  s.insert("_transaksi_pasien", {{"no_rekam_medis", "RM-0002"}, {"nik", "3302"}, {"nama", "Bayu"}});
  s.insert("_transaksi_pasien", {{"no_rekam_medis", "RM-0001"}, {"nik", "3301"}, {"nama", "Ani Wijaya"}});
  s.search("");
  EXPECT_EQ(names(rekamMedisList(*s).rows), (std::vector<std::string>{"Ani Wijaya", "Bayu"}));
  s.search("002");
  EXPECT_EQ(names(rekamMedisList(*s).rows), (std::vector<std::string>{"Bayu"}));
  s.search("wijaya");
  EXPECT_EQ(names(rekamMedisList(*s).rows), (std::vector<std::string>{"Ani Wijaya"}));
}

TEST(RekamMedis, VisitsDoctorsOncePerWorkerAndProductsWithoutDiscounts) {
  Klinik s;
  s.insert("_service", {{"id", 3}, {"nama", "Periksa Umum"}});
  s.insert("_teknisi", {{"id", 1}, {"nama_teknisi", "dr. Rina"}, {"keahlian", "Umum"}});
  s.insert("_teknisi", {{"id", 2}, {"nama_teknisi", "dr. Hadi"}, {"keahlian", "Anak"}});
  s.insert("_produk", testing::produkRow(9, "Paracetamol", 5000, 50));
  // The header has a different state for each visit while the examination row says "Selesai" for
  // all three. The history is expected to show the header's.
  for (const auto& [kode, state] : {std::pair{"K1", "Tersimpan"}, std::pair{"K2", "Return"}, std::pair{"K3", "Kredit"}}) {
    s.insert("_transaksi", {{"kode_transaksi", kode}, {"status_transaksi", state}, {"tgl", "2024-03-05"}, {"total", 45000}});
    s.insert("_transaksi_pemeriksaan", {{"kode_transaksi", kode}, {"no_rekam_medis", "RM-0001"},
                                        {"jenis_pelayanan", "Umum"}, {"status_transaksi", "Selesai"}});
  }
  // K1: a service with two doctors and its discount line in the same group; a product, its bonus and
  // its discount.
  s.line("K1", 100, {{"id_jasa", 3}, {"total", 30000}});
  // Without care this line would double the doctors: two lines in group 100 times two workers make
  // four rows, where two are expected.
  s.line("K1", 100, {{"id_jasa", 3}, {"total", -5000}});
  s.insert("_transaksi_teknisi", {{"id_transaksi", 100}, {"id_teknisi", 1}});
  s.insert("_transaksi_teknisi", {{"id_transaksi", 100}, {"id_teknisi", 2}});
  // Three lines of one product, told apart by their totals: 15000 is the sale, 0 the bonus, and
  // the negative one a discount that must not be listed.
  s.line("K1", 101, {{"id_produk", 9}, {"jumlah", 3}, {"total", 15000}});
  s.line("K1", 101, {{"id_produk", 9}, {"jumlah", 1}, {"total", 0}});
  s.line("K1", 101, {{"id_produk", 9}, {"jumlah", 1}, {"total", -1000}});
  // Group 102 has no worker and no product, so both lists for K2 come back empty.
  s.line("K2", 102, {{"id_jasa", 3}});

  const auto history = medicalHistory(*s, "RM-0001");
  // Returned and credit visits are listed as well, newest first.
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0]["kode_transaksi"], "K3");
  EXPECT_EQ(history[0]["status_transaksi1"], "Kredit");
  EXPECT_EQ(history[1]["status_transaksi1"], "Return");
  EXPECT_EQ(history[2]["tgl"], "2024-03-05");
  // Only the relation is checked: both kinds of return share a colour, and credit differs from
  // saved.
  EXPECT_EQ(visitBadgeColour("Return"), visitBadgeColour("Return Kredit"));
  EXPECT_NE(visitBadgeColour("Kredit"), visitBadgeColour("Tersimpan"));

  const auto doctors = visitDoctors(*s, "K1");
  ASSERT_EQ(doctors.size(), 2u);
  EXPECT_EQ(doctors[0]["nama_teknisi"], "dr. Rina");
  EXPECT_EQ(doctors[1]["keahlian"], "Anak");
  EXPECT_EQ(doctors[0]["nama_jasa"], "Periksa Umum");
  EXPECT_EQ(doctors[1]["nama_jasa"], "Periksa Umum");
  const auto products = visitProducts(*s, "K1");
  ASSERT_EQ(products.size(), 2u);
  EXPECT_EQ(products[0]["nama_produk"], "Paracetamol");
  EXPECT_EQ(products[0]["jumlah"], 3);
  EXPECT_EQ(products[1]["total"], 0);  // the bonus stays
  EXPECT_TRUE(visitDoctors(*s, "K2").empty());
  EXPECT_TRUE(visitProducts(*s, "K2").empty());
  EXPECT_TRUE(medicalHistory(*s, "RM-9999").empty());
}

}  // namespace
}  // namespace lumora::reports
