// Payroll records: the year view's rows and total, the form's opening per tapped row, the staff lines
// (one per name, amounts rounded once), the checks and the save with what it queues.
#include <gtest/gtest.h>

#include "backoffice/kind_config.h"
#include "backoffice/payroll.h"
#include "support/backoffice_shop.h"

namespace lumora::backoffice {
namespace {

using testing::BackofficeShop;
using Json = nlohmann::ordered_json;
using Rows = std::vector<std::string>;

// Builds the settings object for one payroll kind, which the tests hand to initSetGaji and
// setDataGaji. tabel names the staff table, and nama and total say which column or SQL expression
// of it gives a line's name and amount.
Json payroll(const std::string& label, const std::string& add, int kind, const std::string& tabel,
             const std::string& nama, const std::string& total, const std::string& kode) {
  // The filter text and id_jenis_pembayaran both come from kind, so they cannot drift apart: kind
  // 2 gives "id_jenis_transaksi=2".
  return {{"label", label}, {"kode", kode}, {"add", add}, {"id_jenis_pembayaran", kind}, {"status", "KELUAR"},
          {"tabel", tabel}, {"menu", {"Tersimpan", "Draft"}}, {"where", "id_jenis_transaksi=" + std::to_string(kind)},
          {"fild_nama_transaksi", nama}, {"fild_total", total}};
}
Json gajiKaryawan() {
  return payroll("Gaji Karyawan", "penggajian", 1, "t_minimarket_karyawan", "nama_karyawan", "total_gaji", "GK-");
}
Json gajiSales() { return payroll("Gaji Sales", "penggajian", 2, "t_minimarket_sales", "nama_sales", "gaji", "GS-"); }
Json komisiSales() { return payroll("Komisi Sales", "komisi", 8, "t_minimarket_sales", "nama_sales", "komisi", "KS-"); }
// The amount here is an SQL expression, not a column. ifnull keeps a missing gaji or tunjangan
// from turning the whole sum into NULL; for row 61 it gives 2500000 + 250000 = 2750000.
Json gajiTeknisi() {
  return payroll("Gaji Teknisi", "penggajian", 11, "t_minimarket_teknisi", "nama_teknisi",
                 "ifnull(gaji, 0) + ifnull(tunjangan, 0)", "GT-");
}

// Seeds the staff tables so that wrong matches show. Two employees and two sales people share a
// name but have different amounts, so a test can tell which row was used. One name holds a hyphen,
// and only row 41 has a picture.
struct PayrollShop : BackofficeShop {
  PayrollShop() {
    insert("_karyawan", {{"id", 41}, {"nama_karyawan", "Dewi Lestari"}, {"total_gaji", 2200000}, {"foto", "k/41.png"}});
    insert("_karyawan", {{"id", 42}, {"nama_karyawan", "Agus Santoso"}, {"total_gaji", 2500000}});
    insert("_karyawan", {{"id", 43}, {"nama_karyawan", "Rina-Marlina"}, {"total_gaji", 1900000}});
    insert("_karyawan", {{"id", 44}, {"nama_karyawan", "Dewi Lestari"}, {"total_gaji", 2100000}});
    insert("_sales", {{"id", 51}, {"nama_sales", "Bima Prakoso"}, {"gaji", 2000000}, {"komisi", 350000}});
    insert("_sales", {{"id", 52}, {"nama_sales", "Bima Prakoso"}, {"gaji", 1800000}, {"komisi", 275000}});
    insert("_teknisi", {{"id", 61}, {"nama_teknisi", "Andi Saputra"}, {"gaji", 2500000}, {"tunjangan", 250000}});
  }
  // Sets the three globals that a tap in the year view leaves behind, then opens the form. They
  // must be in place before initSetGaji runs, because a new record takes its period from them.
  // Without a row the form inserts; with a stored row it updates.
  GajiForm open(const Json& params, int bulan, int year, const std::string& nama,
                const std::optional<Json>& row = std::nullopt) {
    ctx->gaji.bulan = bulan;
    ctx->gaji.nama_transaksi = nama;
    ctx->setting.tahun_add = year;
    return initSetGaji(*ctx, row, params);
  }
  // Builds the record name in the same form as the year view's month titles, for example "Bulan
  // Maret 2024" for month 3.
  GajiForm openMonth(const Json& params, int bulan = 3, int year = 2024) {
    return open(params, bulan, year, "Bulan " + setMonthName(bulan) + " " + std::to_string(year));
  }
  // Takes months 1 to 12, so January is k[0]. The allowance's month 0 would read before the array,
  // which is why those cases call open with a name of their own.
  static std::string setMonthName(int m) {
    static const char* k[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                              "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    return k[m - 1];
  }
  // Puts the picked staff ids, joined by "_!_", into spinner slot 16, where AddGaji looks for
  // them.
  bool add(const GajiForm& g, const std::string& ids) {
    ctx->formSlots.setSpinnertxt(16, ids);
    return AddGaji(*ctx, g);
  }
  // Fills the two choices a save insists on: payment in spinner slot 4 and status in slot 6. A new
  // form starts with placeholders in both, so this has to come after opening it.
  void header(const std::string& payment = "TUNAI", const std::string& status = "Tersimpan") {
    ctx->formSlots.setSpinnertxt(4, payment);
    ctx->formSlots.setSpinnertxt(6, status);
  }
  // A stored header as another device left it.
  void stored(const std::string& kode, const std::string& nama, int kind, int64_t total, const std::string& status,
              const std::string& tgl) {
    // The two status columns differ: status holds the direction of the money, KELUAR here, while
    // status_transaksi holds Draft or Tersimpan, which the year view filters on.
    insert("_transaksi", {{"id", 0}, {"kode_transaksi", kode}, {"nama_transaksi", nama}, {"id_jenis_transaksi", kind},
                          {"total", total}, {"status", "KELUAR"}, {"jenis_pembayaran", "TUNAI"},
                          {"status_transaksi", status}, {"tgl", tgl}});
  }
  // "nama:id_sales:total:status" of the record's lines.
  Rows shape(const GajiForm& g) {
    Rows out;
    // id_sales and total go through dump(), which prints numbers and null alike, so a missing id
    // would show as "null" in the comparison instead of throwing.
    for (const auto& l : gajiLines(*ctx, g.form))
      out.push_back(l["nama_transaksi"].get<std::string>() + ":" + l["id_sales"].dump() + ":" + l["total"].dump() + ":" +
                    l["status_transaksi"].get<std::string>());
    return out;
  }
};

// Month rows are dated on the first of their month, and the picker is limited to that month. Month
// 0 stands for the yearly allowance: the picker spans the whole of 2025, but the date starts at
// today, 2024-03-07. A commission ignores the tapped period and has no last date.
TEST(InitSetGaji, ANewRecordTakesTheTappedRowsPeriod) {
  struct Case {
    const char* what;
    Json params;
    int bulan, year;
    std::string nama, tgl, first;
    std::optional<std::string> last;
    bool namaLocked;
  } cases[] = {
      {"a month", gajiKaryawan(), 3, 2025, "Bulan Maret 2025", "2025-03-01", "2025-03-01", "2025-03-31", true},
      {"February, leap year", gajiKaryawan(), 2, 2024, "Bulan Februari 2024", "2024-02-01", "2024-02-01", "2024-02-29", true},
      {"February, common year", gajiSales(), 2, 2025, "Bulan Februari 2025", "2025-02-01", "2025-02-01", "2025-02-28", true},
      {"a 30-day month", gajiKaryawan(), 4, 2025, "Bulan April 2025", "2025-04-01", "2025-04-01", "2025-04-30", true},
      {"the allowance", gajiKaryawan(), 0, 2025, "Tunjangan Hari Raya Tahun 2025", "2024-03-07", "2025-01-01", "2025-12-31", true},
      // Whatever row was tapped last: dated today, named after this month, the name editable.
      {"a commission", komisiSales(), 5, 2023, "Bulan Mei 2023", "2024-03-07", "2024-01-01", std::nullopt, false},
  };
  // Each case gets its own shop, as the form slots and globals would otherwise carry values from
  // one case into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PayrollShop t;
    const GajiForm g = t.open(c.params, c.bulan, c.year, c.nama);
    auto& s = t->formSlots;
    EXPECT_EQ(s.getDateku(5), c.tgl);
    // A commission is named after the clock's month, March 2024, even though the globals say May
    // 2023.
    EXPECT_EQ(s.EditTextku(2), c.params["add"] == "komisi" ? "Bulan Maret 2024" : c.nama);
    EXPECT_EQ(g.firstDate, c.first);
    EXPECT_EQ(g.lastDate, c.last);
    EXPECT_EQ(s.getHiddenEdit(2), c.namaLocked);
    EXPECT_TRUE(s.getHiddenEdit(1));
    // rfind with position 0 works as a starts-with test: the kind's prefix and the leading digits
    // are fixed, and what follows them is left open.
    EXPECT_EQ(s.EditTextku(1).rfind(c.params["kode"].get<std::string>() + "1224030709050", 0), 0u) << s.EditTextku(1);
    EXPECT_EQ(s.getSpinnertxt(4), "* Pilih Jenis Pembayaran");
    EXPECT_EQ(s.getSpinnertxt(6), "* Pilih Status Transaksi");
    EXPECT_EQ(g.form.mode, "insert");
    // The options are the placeholder followed by the entries of menu, joined by "_!_".
    EXPECT_EQ(g.statusOptions, "* Pilih Status Transaksi_!_Tersimpan_!_Draft");
  }
}

// The globals deliberately name another period, July 2023, to show that a stored row's own name,
// date, payment and status win over them.
TEST(InitSetGaji, AStoredRecordLoadsItsOwnValues) {
  PayrollShop t;
  t.stored("GK-1", "Bulan Januari 2024", 1, 2200000, "Draft", "2024-01-25");
  const Json row = t.rows("_transaksi").at(0);
  const GajiForm g = t.open(gajiKaryawan(), 7, 2023, "Bulan Juli 2023", row);
  auto& s = t->formSlots;
  EXPECT_EQ(s.EditTextku(1), "GK-1");
  EXPECT_EQ(s.EditTextku(2), "Bulan Januari 2024");
  EXPECT_EQ(s.getSpinnertxt(4), "TUNAI");
  EXPECT_EQ(s.getDateku(5), "2024-01-25");
  EXPECT_EQ(s.getSpinnertxt(6), "Draft");
  EXPECT_EQ(g.form.mode, "update");
  EXPECT_EQ(g.judul, "Gaji Karyawan");
  // The picker offers the tapped row's period; the stored date stays as it is until it is changed.
  EXPECT_EQ(g.firstDate, "2023-07-01");
  // A save is refused when the record has no lines, so one is added under the same code before
  // saving.
  t.insert("_transaksi_log", {{"kode_transaksi", "GK-1"}, {"id_transaksi", 5}, {"nama_transaksi", "Dewi Lestari"},
                              {"total", 2200000}, {"status_transaksi", "Draft"}, {"tgl", "2024-01-25"}});
  // No call to header() is needed here, since opening the stored row has already filled payment
  // and status.
  ASSERT_TRUE(SimpanDataGaji(*t, g));
  // 2024-01-25 lies outside the offered July 2023 period, yet saving neither moves the header's
  // date into it nor restamps the line.
  EXPECT_EQ(t.rows("_transaksi").at(0)["tgl"], "2024-01-25");
  EXPECT_EQ(t.rows("_transaksi_log").at(0)["tgl"], "2024-01-25");
}

// A month's row is found by date, status and kind, and allowances named for the same year are kept
// out of it. The allowance row is found by its name and the year of its date. The total is a
// separate sum over the year's records, so it can be more than the rows show.
TEST(SetDataGaji, ShowsEachMonthsFirstRecordOfTheStatusAndTheYearsTotal) {
  PayrollShop t;
  // It is dated in April and stored before GK-B, so a lookup by date alone would show it as
  // April's record.
  t.stored("GK-A", "Tunjangan Hari Raya Tahun 2024", 1, 1000000, "Tersimpan", "2024-04-05");  // saved first
  t.stored("GK-B", "Bulan April 2024", 1, 4700000, "Tersimpan", "2024-04-25");
  t.stored("GK-C", "Bulan Mei 2024", 1, 4000000, "Tersimpan", "2024-05-25");
  t.stored("GK-D", "Bulan Mei 2024 (2)", 1, 100000, "Tersimpan", "2024-05-31");
  t.stored("GK-E", "Bulan Juni 2024", 1, 3000000, "Draft", "2024-06-25");
  t.stored("GK-F", "Bulan Maret 2023", 1, 2000000, "Tersimpan", "2023-03-25");
  t.stored("GS-G", "Bulan Juli 2024", 2, 3800000, "Tersimpan", "2024-07-25");
  // Named for 2023 but dated in December 2024, so it counts towards 2024 and appears under
  // December, not as either year's allowance.
  t.stored("GK-H", "Tunjangan Hari Raya Tahun 2023", 1, 900000, "Tersimpan", "2024-12-20");

  const GajiYear y = setDataGaji(*t, gajiKaryawan(), 2024);
  // Rows 0 to 11 are January to December and row 12 is the allowance, so a month sits at index
  // month - 1.
  ASSERT_EQ(y.rows.size(), 13u);
  EXPECT_EQ(y.status, "Tersimpan");
  Rows shown;
  for (const auto& r : y.rows) shown.push_back(r.title + "|" + r.subtitle + "|" + std::to_string(r.amount));
  EXPECT_EQ(shown[0], "Bulan Januari 2024|Belum Ditambahkan|0");
  EXPECT_EQ(shown[3], "Bulan April 2024|GK-B / 25/04/2024|4700000") << "the allowance is not a month's record";
  EXPECT_EQ(shown[4], "Bulan Mei 2024|GK-C / 25/05/2024|4000000") << "the first saved of two";
  EXPECT_EQ(shown[5], "Bulan Juni 2024|Belum Ditambahkan|0") << "another status";
  EXPECT_EQ(shown[6], "Bulan Juli 2024|Belum Ditambahkan|0") << "another kind";
  EXPECT_EQ(shown[11], "Bulan Desember 2024|GK-H / 20/12/2024|900000") << "last year's allowance paid late";
  EXPECT_EQ(shown[12], "Tunjangan Hari Raya Tahun 2024|GK-A / 05/04/2024|1000000");
  EXPECT_EQ(y.rows[12].month, 0);
  EXPECT_EQ(y.rows[3].month, 4);
  // This comes to 10700000, while the rows shown add up to 10600000: the second May record, GK-D,
  // counts here without having a row. The draft, the other kind and the record dated 2023 are left
  // out.
  EXPECT_EQ(y.total, 1000000 + 4700000 + 4000000 + 100000 + 900000);

  // For 2023 only GK-F remains, at index 2 for March. GK-H is left out of the total too, because
  // its date decides the year.
  const GajiYear last = setDataGaji(*t, gajiKaryawan(), 2023);
  EXPECT_EQ(last.rows[2].kode, "GK-F");
  EXPECT_EQ(last.rows[12].kode, "") << "named for 2023, dated 2024";
  EXPECT_EQ(last.total, 2000000);
  const GajiYear empty = setDataGaji(*t, gajiKaryawan(), 2022);
  for (const auto& r : empty.rows) EXPECT_EQ(r.subtitle + std::to_string(r.amount), "Belum Ditambahkan0");
  EXPECT_EQ(empty.total, 0);

  // The row's record, and the globals a tap leaves for the form.
  EXPECT_EQ(periodRecord(*t, y, y.rows[3]).value()["nama_transaksi"], "Bulan April 2024");
  // A row marked "Belum Ditambahkan" has no record behind it, so the result is empty and callers
  // must check before using it.
  EXPECT_FALSE(periodRecord(*t, y, y.rows[0]));
  // Leaves month, name and year as the fixture's open() sets them by hand; a form opened next
  // would start from this period.
  pilihPeriode(*t, y.rows[12], 2024);
  EXPECT_EQ(t->gaji.bulan, 0);
  EXPECT_EQ(t->gaji.nama_transaksi, "Tunjangan Hari Raya Tahun 2024");
  EXPECT_EQ(tahunAdd(*t), 2024);
}

// The entry exists only in _transaksi_log, so finding it under February shows that the year view
// reads the line table for this kind instead of the headers.
TEST(SetDataGaji, ReadsTheLineTableForIncomeKindsAndRefusesAnUnsafeCondition) {
  PayrollShop t;
  t.insert("_transaksi_log", {{"kode_transaksi", "PML-1"}, {"nama_transaksi", "Sewa"}, {"id_jenis_transaksi", 3},
                              {"total", 750}, {"status_transaksi", "Tersimpan"}, {"tgl", "2024-02-10"}});
  Json income = {{"label", "Pemasukan Lainnya"}, {"add", "add_transaksi_lainnya"}, {"menu", {"Tersimpan"}},
                 {"where", "id_jenis_transaksi=3"}};
  const GajiYear y = setDataGaji(*t, income, 2024);
  EXPECT_EQ(y.rows[1].kode, "PML-1");
  EXPECT_EQ(y.total, 750);
  // The added "or 1=1" would make the filter true for rows of every kind. setDataGaji throws
  // KindConfigError rather than return figures from such a query.
  income["where"] = "id_jenis_transaksi=3 or 1=1";
  EXPECT_THROW(setDataGaji(*t, income, 2024), KindConfigError);
  // The year menu grows with the calendar.
  EXPECT_EQ(tahunList(*t), (std::vector<int>{2023, 2024}));
  t.clock->set({2023, 5, 1, 8, 0, 0});
  EXPECT_EQ(tahunList(*t), (std::vector<int>{2023}));
}

// Lines follow the order of the picked ids. A salary line stores 0 in its person column, while a
// commission line stores the picked id, as the amounts of two people with one name differ.
TEST(AddGaji, OneLinePerNameWithDistinctIdsAndTheRightPersonColumn) {
  PayrollShop t;
  const GajiForm g = t.openMonth(gajiKaryawan());
  ASSERT_TRUE(t.add(g, "41_!_42_!_43"));
  EXPECT_EQ(t.shape(g), (Rows{"Dewi Lestari:0:2200000:Draft", "Agus Santoso:0:2500000:Draft",
                              "Rina-Marlina:0:1900000:Draft"}));
  const Json lines = gajiLines(*t, g.form);
  EXPECT_EQ(lines[0]["id_transaksi"], 1224030709050301);  // stem, position 0, kind 1
  // The position digit keeps ids apart within a record: stem 12240307090503, position 1, kind 1.
  EXPECT_EQ(lines[1]["id_transaksi"], 1224030709050311);
  EXPECT_EQ(lines[2]["id_transaksi"], 1224030709050321);
  EXPECT_TRUE(lines[0]["id_teknisi"].is_null()) << "a salary line names nobody, in the sales column";
  // A fresh line is dated today and has no payment yet; saving the record stamps both from the
  // form.
  EXPECT_EQ(lines[0]["tgl"], "2024-03-07");
  EXPECT_EQ(lines[0]["jenis_pembayaran"], "");
  // The same person again, or another row of the same name: no second line.
  ASSERT_TRUE(t.add(g, "41_!_44"));
  EXPECT_EQ(gajiLines(*t, g.form).size(), 3u);
  EXPECT_TRUE(t.queued().empty()) << "a new record queues nothing before its save";
  // 2200000 + 2500000 + 1900000; the skipped row 44 adds nothing.
  EXPECT_EQ(totalGaji(gajiLines(*t, g.form)), 6600000);
  EXPECT_EQ(fotoStaff(*t, g.form, "Dewi Lestari"), "k/41.png");
  EXPECT_EQ(fotoStaff(*t, g.form, "Nobody"), "");

  // A commission line carries the person picked, not the first of that name.
  PayrollShop k;
  const GajiForm kg = k.openMonth(komisiSales());
  // Row 51 has the same name and a commission of 350000, so 275000 together with id 52 shows the
  // lookup went by id.
  ASSERT_TRUE(k.add(kg, "52"));
  EXPECT_EQ(k.shape(kg), Rows{"Bima Prakoso:52:275000:Draft"});
  // A worker's payroll names the worker column.
  PayrollShop w;
  const GajiForm wg = w.openMonth(gajiTeknisi());
  ASSERT_TRUE(w.add(wg, "61"));
  // Here the worker column holds the 0 that employees' lines have in id_sales, where they leave
  // id_teknisi null.
  EXPECT_EQ(gajiLines(*w, wg.form)[0]["id_teknisi"], 0);
  EXPECT_EQ(gajiLines(*w, wg.form)[0]["total"], 2750000);
}

// Halves round up: 1000001 * 1.5 = 1500001.5 becomes 1500002, and 333333 * 1.5 = 499999.5 becomes
// 500000. The picker, the line, its unit price, the sum and the saved header must show the same
// figure; rounding separately at each step could leave them one rupiah apart.
TEST(AddGaji, AFractionalAmountIsRoundedOnceAndAgreesEverywhere) {
  struct Case {
    int64_t gaji;
    int64_t shown;
  } cases[] = {{1000001, 1500002}, {1000000, 1500000}, {333333, 500000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gaji);
    PayrollShop t;
    t->db().run("UPDATE " + t.table("_sales") + " SET gaji = ? where id = 51", {c.gaji});
    Json params = gajiSales();
    params["fild_total"] = "gaji * 1.5";
    const GajiForm g = t.openMonth(params);
    // Starts at an amount no case expects, so the check below fails if row 51 is not offered at
    // all.
    int64_t offered = -1;
    for (const auto& s : pilihStaff(*t, g))
      if (s.id == "51") offered = s.amount;
    EXPECT_EQ(offered, c.shown);
    ASSERT_TRUE(t.add(g, "51"));
    EXPECT_EQ(gajiLines(*t, g.form)[0]["total"], c.shown);
    EXPECT_EQ(gajiLines(*t, g.form)[0]["harga"], c.shown);
    EXPECT_EQ(totalGaji(gajiLines(*t, g.form)), c.shown);
    t.header();
    ASSERT_TRUE(SimpanDataGaji(*t, g));
    EXPECT_EQ(t.rows("_transaksi").at(0)["total"], c.shown);
  }
}

// The picker lists both people named Dewi Lestari; duplicates are dropped later, in AddGaji.
TEST(PilihStaff, OffersEveryRowAndDescribesThePickedOnes) {
  PayrollShop t;
  const GajiForm g = t.openMonth(gajiKaryawan());
  const auto choices = pilihStaff(*t, g);
  ASSERT_EQ(choices.size(), 4u);
  // The hyphen is shown as a space in the picker only. The description below and the stored line
  // keep "Rina-Marlina".
  EXPECT_EQ(choices[2].name, "Rina Marlina");
  EXPECT_EQ(choices[2].word, "Gaji");
  EXPECT_EQ(choices[0].foto, "k/41.png");
  // Descriptions are numbered in the order of the ids given, so 43 comes first although 41 is
  // stored before it.
  const std::string html = tampilPilihStaff(*t, g, "43_!_41");
  EXPECT_EQ(html.rfind("<br><h4> Karyawan 1</h4><table><tr><td>Nama Karyawan</td><td>: Rina-Marlina</td></tr>", 0), 0u)
      << html;
  EXPECT_NE(html.find("<h4> Karyawan 2</h4>"), std::string::npos);
  // Row 41 is among the picked ones and has a picture, so its absence is not for want of data.
  EXPECT_EQ(html.find("Foto"), std::string::npos) << "pictures are left out";
  EXPECT_EQ(tampilPilihStaff(*t, g, ""), "");
}

// Each case spoils one thing and leaves the rest valid, which ties each message to its own check.
TEST(SimpanDataGaji, ChecksInOrderWithTheirMessages) {
  struct Case {
    const char* payment;
    const char* status;
    bool lines;
    bool clearKode;
    std::string message;
  } cases[] = {
      {"TUNAI", "Tersimpan", true, true, "Kode Transaksi Tidak Ada"},
      {"* Pilih Jenis Pembayaran", "Tersimpan", true, false, "Jenis Pembayaran Belum Di Pilih"},
      {"TUNAI", "* Pilih Status Transaksi", true, false, "Status Transaksi Belum Di Pilih"},
      {"TUNAI", "Tersimpan", false, false, "Data Gaji Karyawan Belum Di Tambahkan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    PayrollShop t;
    const GajiForm g = t.openMonth(gajiKaryawan());
    if (c.lines) {
      ASSERT_TRUE(t.add(g, "41"));
    }
    t.header(c.payment, c.status);
    if (c.clearKode) t->formSlots.setEdit(1)->setText("");
    EXPECT_EQ(cekSimpanDataGaji(*t, g), c.message);
    // Drops anything shown so far, so the toast compared below can only come from the refused
    // save.
    t.ui.events.clear();
    // SimpanDataGaji shows the text cekSimpanDataGaji returns and stops before a header is
    // written.
    EXPECT_FALSE(SimpanDataGaji(*t, g));
    EXPECT_EQ(t.ui.toasts(), Rows{c.message});
    EXPECT_TRUE(t.rows("_transaksi").empty());
  }
}

// Follows one record through both stages. Until its first save, changes stay local and nothing is
// queued. Once stored, each add, edit or removal writes its line, updates the header's total and
// queues both straight away.
TEST(SimpanDataGaji, SavesTheHeaderStampsAndQueuesTheLinesAndLaterEditsStayStored) {
  PayrollShop t;
  const GajiForm g = t.openMonth(gajiKaryawan());
  ASSERT_TRUE(t.add(g, "41_!_42_!_43"));
  // The editor: an amount refused, then one taken; a line removed without a question.
  const Json lines = gajiLines(*t, g.form);
  // Empty, zero and non-numeric amounts all get the same message. The new amount is read from edit
  // slot 18.
  for (const char* bad : {"", "0", "12a"}) {
    t->formSlots.setEdit(18)->setText(bad);
    EXPECT_EQ(cekEditGaji(*t, g), "Total Gaji Karyawan Tidak Boleh Kosong");
    EXPECT_FALSE(EditGaji(*t, g, lines[1]));
  }
  t->formSlots.setEdit(18)->setText("2600000");
  ASSERT_TRUE(EditGaji(*t, g, lines[1]));
  // lines was read before the edit, but only the entry at index 1 has changed since, so index 2
  // still describes the stored line.
  ASSERT_TRUE(HapusGaji(*t, g, lines[2]));
  EXPECT_EQ(t.shape(g), (Rows{"Dewi Lestari:0:2200000:Draft", "Agus Santoso:0:2600000:Draft"}));
  EXPECT_TRUE(t.queued().empty());

  t.header("NON TUNAI", "Tersimpan");
  t.ui.events.clear();
  ASSERT_TRUE(SimpanDataGaji(*t, g));
  EXPECT_EQ(t.ui.toasts(), Rows{"Data Berhasil Tersimpan"});
  const Json header = t.rows("_transaksi").at(0);
  // 2200000 plus the edited 2600000; the removed line no longer counts.
  EXPECT_EQ(header["total"], 4800000);
  EXPECT_EQ(header["nama_transaksi"], "Bulan Maret 2024");
  EXPECT_EQ(header["tgl"], "2024-03-01");
  EXPECT_EQ(header["id_jenis_transaksi"], 1);
  for (const auto& l : gajiLines(*t, g.form)) {
    EXPECT_EQ(l["status_transaksi"], "Tersimpan");
    EXPECT_EQ(l["jenis_pembayaran"], "NON TUNAI");
    // The lines were dated 2024-03-07 when added and now carry the header's date.
    EXPECT_EQ(l["tgl"], "2024-03-01");
  }
  // The header is queued first, then one insert for each of the two remaining lines.
  EXPECT_EQ(t.records(), (Rows{"transaksi insert rows 1", "log insert rows 1", "log insert rows 1"}));

  // Opened again: an edited line keeps the stored status and reaches the queue at once.
  t->db().exec("DELETE FROM m_resubmit");
  // Passing the stored header puts the form in update mode, which is what makes the edits below
  // queue at once.
  const GajiForm again = t.open(gajiKaryawan(), 3, 2024, "Bulan Maret 2024", header);
  t->formSlots.setEdit(18)->setText("2700000");
  ASSERT_TRUE(EditGaji(*t, again, gajiLines(*t, again.form)[0]));
  EXPECT_EQ(gajiLines(*t, again.form)[0]["status_transaksi"], "Tersimpan");
  // Each line by its record and name, and the header's total with it: the record left by its back
  // arrow is whole on both sides.
  const std::string where = "kode_transaksi='" + t.kode() + "'";
  const std::string first = "log update " + where + " and nama_transaksi='Dewi Lestari'";
  const std::string headerRecord = "transaksi update " + where;
  EXPECT_EQ(t.records(), (Rows{first, headerRecord}));
  // 2700000 + 2600000. The header follows the line edit without a save.
  EXPECT_EQ(t.rows("_transaksi").at(0)["total"], 5300000);
  ASSERT_TRUE(t.add(again, "43"));
  // 5300000 + 1900000 for the added line.
  EXPECT_EQ(t.rows("_transaksi").at(0)["total"], 7200000);
  // Unlike a line added to a new record, which starts as Draft, this one takes the stored status.
  EXPECT_EQ(gajiLines(*t, again.form)[2]["status_transaksi"], "Tersimpan");
  const Json added = gajiLines(*t, again.form)[2];
  ASSERT_TRUE(HapusGaji(*t, again, added));
  EXPECT_EQ(t.rows("_transaksi").at(0)["total"], 5300000);
  // The queue has grown since it was last emptied: edit, add and removal each leave a line record
  // followed by a header record.
  EXPECT_EQ(t.records(), (Rows{first, headerRecord, "log insert rows 1", headerRecord,
                               "log delete " + where + " and nama_transaksi='Rina-Marlina'", headerRecord}));
  t->db().exec("DELETE FROM m_resubmit");
  ASSERT_TRUE(SimpanDataGaji(*t, again));
  EXPECT_EQ(t.rows("_transaksi").at(0)["total"], 5300000);
  // Saving again queues updates instead of inserts, as the other side already has the record; the
  // header again goes before its lines.
  EXPECT_EQ(t.records(), (Rows{"transaksi update " + where, "log update " + where + " and nama_transaksi='Dewi Lestari'",
                               "log update " + where + " and nama_transaksi='Agus Santoso'"}));
}

}  // namespace
}  // namespace lumora::backoffice
