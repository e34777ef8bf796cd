// Profit and loss, income tax and the cash balance over small ledgers worked out by hand, the same
// figures from the monthly sums and from the lines, equal to the plain month-by-strftime statements
// over a random ledger; and the opening capital's save.
#include "reports/laba_rugi.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "common/dates.h"
#include "layout/layout_records.h"
#include "reports/laporan_keuangan.h"
#include "reports/ledger_months.h"
#include "reports/saldo_kas.h"
#include "sales/stock_totals.h"
#include "support/sale_rows.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;
using Rows = std::vector<Row>;

// Writes ledger lines straight into the log table, so a test controls kind, state and date without
// going through a sale.
struct StatementShop : ShopContext {
  StatementShop() : ShopContext("10002") {}
  std::string log() const { return table("_transaksi_log"); }
  // Fills only the columns that the period statements filter or add up.
  void line(int64_t kind, const std::string& status, const std::string& state, const std::string& bayar,
            const std::string& tgl, Json total) {
    insert("_transaksi_log", {{"id_jenis_transaksi", kind}, {"status", status}, {"status_transaksi", state},
                              {"jenis_pembayaran", bayar}, {"tgl", tgl}, {"total", total}});
  }
  // Slot 1 is the month, slot 2 the year and slot 5 the payment kind, the filters that the
  // statements read.
  void slots(const std::string& bulan, const std::string& tahun, const std::string& bayar = kSemuaJenisPembayaran) {
    ctx->formSlots.setSpinnertxt("1", bulan);
    ctx->formSlots.setSpinnertxt("2", tahun);
    ctx->formSlots.setSpinnertxt("5", bayar);
  }
  // Runs check with the monthly sums kept and again without them (the lines are read).
  template <typename F>
  void bothWays(F check) {
    // check runs twice on the same shop, so it must set the filters it needs or put them back at
    // its end. A failed ASSERT leaves only this function or the check itself, not the calling
    // test.
    createLedgerMonths(ctx->db(), log());
    ASSERT_TRUE(ledgerMonthsKept(ctx->db(), log()));
    {
      SCOPED_TRACE("monthly sums");
      check();
    }
    // The triggers go by name before the sums themselves. The assertion after the drop makes sure
    // that the second round cannot quietly read the sums again.
    const std::string sums = ledgerMonthsTable(log());
    ctx->db().exec("DROP TRIGGER " + sums + "_ai; DROP TRIGGER " + sums + "_ad; DROP TRIGGER " + sums + "_au;");
    dropLedgerMonths(ctx->db(), log());
    ASSERT_FALSE(ledgerMonthsKept(ctx->db(), log()));
    SCOPED_TRACE("lines");
    check();
  }
};

// Each entry describes one statement row: its kinds, states, heading and an extra condition.
// "Pengeluaran" has no "where" at all, which must work like an empty one, and "CATATAN" belongs to
// neither heading, so its row must not appear.
const Json kIsi = Json::parse(R"([
  {"label": "Penjualan", "id_jenis_transaksi": 7, "status_transaksi": ["Tersimpan", "Lunas"], "status": "PENDAPATAN", "where": ""},
  {"label": "Pemasukan Lainnya", "id_jenis_transaksi": 3, "status_transaksi": ["Tersimpan"], "status": "PENDAPATAN", "where": ""},
  {"label": "Pembelian", "id_jenis_transaksi": 5, "status_transaksi": ["Tersimpan"], "status": "BEBAN USAHA", "where": ""},
  {"label": "Pengeluaran", "id_jenis_transaksi": 4, "status_transaksi": ["Tersimpan"], "status": "BEBAN USAHA"},
  {"label": "Gaji Non Tunai", "id_jenis_transaksi": 1, "status_transaksi": ["Tersimpan"], "status": "BEBAN USAHA", "where": "jenis_pembayaran = 'NON TUNAI'"},
  {"label": "Catatan", "id_jenis_transaksi": 7, "status_transaksi": ["Kredit"], "status": "CATATAN", "where": ""}
])");

// Sales that count add up to 150,000 in March 2024 and, with 9,999 in April and 1,234,567 in May,
// to 1,394,566 for the year. The Kredit and Return lines in March must stay out of every figure.
void fillLedger(StatementShop& s) {
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-03-02", 100000);
  s.line(7, "MASUK", "Lunas", "NON TUNAI", "2024-03-31", 50000);
  s.line(7, "MASUK", "Kredit", "TUNAI", "2024-03-05", 70000);
  s.line(7, "MASUK", "Return", "TUNAI", "2024-03-05", 8000);
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-04-01", 9999);
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2023-03-10", 1000);
  s.line(7, "MASUK", "Lunas", "TUNAI", "2024-05-20", 1234567);
  s.line(3, "MASUK", "Tersimpan", "TUNAI", "2024-03-03", 20000);
  s.line(5, "KELUAR", "Tersimpan", "TUNAI", "2024-03-04", 30000);
  // An expense stored as a negative number; the statement must show it as -Rp5.000 and not turn it
  // positive.
  s.line(4, "KELUAR", "Tersimpan", "TUNAI", "2024-03-04", -5000);
  s.line(1, "KELUAR", "Tersimpan", "NON TUNAI", "2024-03-06", 40000);
  // Wages paid in cash, which the stored condition of "Gaji Non Tunai" has to filter out.
  s.line(1, "KELUAR", "Tersimpan", "TUNAI", "2024-03-06", 1500);
}

TEST(LabaRugi, StatementsForMonthsYearsAndPaymentKinds) {
  StatementShop s;
  fillLedger(s);
  initLabaRugiFilters(*s);
  // The filters start on the month and year of the test clock.
  EXPECT_EQ(s->formSlots.getSpinnertxt("1"), "Maret");
  EXPECT_EQ(s->formSlots.getSpinnertxt("2"), "2024");
  // The list offers "Semua Tahun" first and then the two years that occur in the ledger.
  EXPECT_EQ(labaRugiYearOptions(*s), "Semua Tahun_!_2023_!_2024");
  // Builds the ten expected rows. Expenses carry their sign, so the net figure is a plain sum:
  // 170,000 and -75,000 give 95,000.
  auto statement = [](const char* sales, const char* bayarLain, const char* pembelian, const char* pengeluaran,
                      const char* gaji, const char* pendapatan, const char* beban, const char* bersih) {
    return Rows{{"PENDAPATAN :", ""},        {"Penjualan", sales},          {"Pemasukan Lainnya", bayarLain},
                {"TOTAL PENDAPATAN :", pendapatan}, {"BEBAN USAHA :", ""},  {"Pembelian", pembelian},
                {"Pengeluaran", pengeluaran}, {"Gaji Non Tunai", gaji},     {"TOTAL BEBAN USAHA :", beban},
                {"TOTAL LABA BERSIH", bersih}};
  };
  struct Case {
    const char *bulan, *tahun, *bayar;
    Rows want;
    // The tiles show the three totals once more, with commas and without "Rp".
    const char *tileIn, *tileOut, *tileNet;
  };
  const Case cases[] = {
      // A positive expense shows negative, a negative one as it is.
      {"Maret", "2024", kSemuaJenisPembayaran,
       statement("Rp150.000", "Rp20.000", "-Rp30.000", "-Rp5.000", "-Rp40.000", "Rp170.000", "-Rp75.000", "Rp95.000"),
       "170,000", "-75,000", "95,000"},
      {"Maret", "2024", "TUNAI",
       statement("Rp100.000", "Rp20.000", "-Rp30.000", "-Rp5.000", "Rp0", "Rp120.000", "-Rp35.000", "Rp85.000"),
       "120,000", "-35,000", "85,000"},
      {"Maret", kSemuaTahun, kSemuaJenisPembayaran,
       statement("Rp151.000", "Rp20.000", "-Rp30.000", "-Rp5.000", "-Rp40.000", "Rp171.000", "-Rp75.000", "Rp96.000"),
       "171,000", "-75,000", "96,000"},
      {kSemuaBulan, "2024", kSemuaJenisPembayaran,
       statement("Rp1.394.566", "Rp20.000", "-Rp30.000", "-Rp5.000", "-Rp40.000", "Rp1.414.566", "-Rp75.000",
                 "Rp1.339.566"),
       "1,414,566", "-75,000", "1,339,566"},
      {kSemuaBulan, kSemuaTahun, kSemuaJenisPembayaran,
       statement("Rp1.395.566", "Rp20.000", "-Rp30.000", "-Rp5.000", "-Rp40.000", "Rp1.415.566", "-Rp75.000",
                 "Rp1.340.566"),
       "1,415,566", "-75,000", "1,340,566"},
      {"Februari", "2024", kSemuaJenisPembayaran,
       statement("Rp0", "Rp0", "Rp0", "Rp0", "Rp0", "Rp0", "Rp0", "Rp0"), "0", "0", "0"},
  };
  // The cases cover each mix of one or all months with one or all years. March of all years adds
  // the 1,000 from 2023, so sales rise from 150,000 to 151,000.
  s.bothWays([&] {
    for (const auto& c : cases) {
      s.slots(c.bulan, c.tahun, c.bayar);
      const LabaRugiData d = labaRugiData(*s, kIsi);
      EXPECT_EQ(d.rows, c.want) << c.bulan << " " << c.tahun << " " << c.bayar;
      EXPECT_EQ(d.tilePendapatan, c.tileIn);
      EXPECT_EQ(d.tileBeban, c.tileOut);
      EXPECT_EQ(d.tileBersih, c.tileNet);
    }
  });
  // No lines: the headings and totals, nothing read.
  EXPECT_EQ(labaRugiData(*s, Json::array()).rows,
            (Rows{{"PENDAPATAN :", ""}, {"TOTAL PENDAPATAN :", "Rp0"}, {"BEBAN USAHA :", ""},
                  {"TOTAL BEBAN USAHA :", "Rp0"}, {"TOTAL LABA BERSIH", "Rp0"}}));
  // A null definition counts as an empty list: the same five headings and totals.
  EXPECT_EQ(labaRugiData(*s, Json()).rows.size(), 5u);
  // A stored condition that is no condition over the lines fails the statement.
  for (const char* where : {"jenis_pembayaran = 'TUNAI'; drop table m_resubmit", "tidak_ada = 1", "1 = 1 or"}) {
    // Only the first row's condition is spoilt: by a second statement, by an unknown column and by
    // an unfinished expression. One bad row is enough to refuse the whole statement.
    Json bad = kIsi;
    bad[0]["where"] = where;
    EXPECT_THROW(labaRugiData(*s, bad), ReportError) << where;
  }
  // The cases above left the filters on February, and the subtitle is made from them.
  s.slots("Maret", "2024", kSemuaJenisPembayaran);
  const ReportTable t = labaRugiTable(*s, {{"judul", "Laba Rugi"}, {"isi", kIsi}});
  EXPECT_EQ(t.subtitle, "Periode Maret 2024, Semua Jenis Pembayaran");
  EXPECT_EQ(subtitleParts(t.subtitle).size(), 2u);
  EXPECT_EQ(t.headers, (std::vector<std::string>{"Keterangan", "Total"}));
}

TEST(PajakPPh, TwelveMonthsEachRoundedSoTheColumnAddsUp) {
  StatementShop s;
  fillLedger(s);
  initPajakFilters(*s);
  // The description holds a comma and a decimal comma on purpose; both matter for the subtitle at
  // the end of this test.
  const Json isi = {{"keterangan", "PPh final, 0,5%"}, {"pph", 0.005}};
  s.bothWays([&] {
    const Rows rows = pajakRows(*s, isi);
    // Twelve months and the total row; the assertion also guards the fixed indexes below.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], (Row{"PPh Periode Januari 2024", "Rp0", "Rp0"}));
    // Kredit and Return lines never count.
    EXPECT_EQ(rows[2], (Row{"PPh Periode Maret 2024", "Rp150.000", "Rp750"}));
    // 9,999 at 0.5% is 49.995 and rounds to 50. May gives 6,172.835 and rounds to 6,173, so the
    // total is 750 + 50 + 6,173 = 6,973.
    EXPECT_EQ(rows[3], (Row{"PPh Periode April 2024", "Rp9.999", "Rp50"}));
    EXPECT_EQ(rows[4], (Row{"PPh Periode Mei 2024", "Rp1.234.567", "Rp6.173"}));
    EXPECT_EQ(rows[12], (Row{"Total Pajak Usaha PPh :", "Rp1.394.566", "Rp6.973"}));
  });
  // A year without lines still gets its total row, filled with zeros.
  s->formSlots.setSpinnertxt("2", "2022");
  const Rows empty = pajakRows(*s, isi);
  EXPECT_EQ(empty.back(), (Row{"Total Pajak Usaha PPh :", "Rp0", "Rp0"}));
  const ReportTable pdf = pajakTable(*s, {{"judul", "Pajak"}, {"isi", isi}}, true);
  // The subtitle is split at each comma without trimming, so "0,5%" falls into two parts and the
  // leading blanks stay.
  EXPECT_EQ(subtitleParts(pdf.subtitle), (std::vector<std::string>{"Tahun 2022", " PPh final", " 0", "5%"}));
}

TEST(SaldoKas, BalancesPerPaymentKind) {
  StatementShop s;
  // Sets the filters to March 2024, the period that the figures below are worked out for.
  initSaldoKasFilters(*s);
  s.line(10, "MASUK", "Modal Awal", "TUNAI", "2020-01-01", 1000000);  // opening capital of any date
  s.line(10, "MASUK", "Modal Awal", "NON TUNAI", "2024-03-01", 500000);
  s.line(7, "MASUK", "Lunas", "TUNAI", "2022-12-31", 77777);            // before 2023: never carried
  s.line(7, "MASUK", "Lunas", "TUNAI", "2023-06-10", 300000);
  s.line(4, "KELUAR", "Tersimpan", "TUNAI", "2024-02-29", 100000);      // last day of the month before
  s.line(7, "MASUK", "Kredit", "TUNAI", "2024-02-10", 55555);           // income by the money condition
  s.line(7, "MASUK", "Tersimpan", "TUNAI", "2024-03-07", 200000);
  s.line(7, "MASUK", "Tersimpan", "NON TUNAI", "2024-03-07", 80000);
  s.line(5, "KELUAR", "Return", "TUNAI", "2024-03-02", 20000);          // a return counts as expense
  s.line(5, "KELUAR", "Kredit", "TUNAI", "2024-03-02", 99999);          // not an expense yet
  s.line(4, "KELUAR", "Tersimpan", "", "2024-03-02", 12345);            // no payment kind: no column
  const auto rupiahRow = [](const char* label, const char* a, const char* b, const char* c) { return Row{label, a, b, c}; };
  s.bothWays([&] {
    // The cash carried over is 300,000 from 2023 less the 100,000 spent on 29 February; the 55,555
    // on credit is left out. Profit is then 200,000 + 200,000 - 20,000 = 380,000, and the capital
    // of 1,000,000 brings the final balance to 1,380,000. The last column adds the two kinds, so
    // the line without a payment kind is missing there too.
    EXPECT_EQ(saldoKasRows(*s),
              (Rows{rupiahRow("Modal Awal", "Rp1.000.000", "Rp500.000", "Rp1.500.000"),
                    rupiahRow("Total Saldo Kas Periode Sebelumnya", "Rp200.000", "Rp0", "Rp200.000"),
                    rupiahRow("Total Pemasukan", "Rp200.000", "Rp80.000", "Rp280.000"),
                    rupiahRow("Total Pengeluaran", "Rp20.000", "Rp0", "Rp20.000"),
                    rupiahRow("Total Profit", "Rp380.000", "Rp80.000", "Rp460.000"),
                    rupiahRow("Total Saldo Akhir (Modal + Profit)", "Rp1.380.000", "Rp580.000", "Rp1.960.000")}));
    // January 2023: nothing is carried over.
    s->formSlots.setSpinnertxt("1", "Januari");
    // Carrying starts on 2023-01-01, so the first month of that year has nothing before it.
    s->formSlots.setSpinnertxt("2", "2023");
    EXPECT_EQ(saldoFigures(*s, "TUNAI").sebelumnya, 0);
    // Puts the period back, because the second round repeats the March figures and the label after
    // it names that month.
    s->formSlots.setSpinnertxt("1", "Maret");
    s->formSlots.setSpinnertxt("2", "2024");
  });
  EXPECT_EQ(saldoKasLabel(*s), "Periode Maret 2024, ");
}

// The rewrites over date ranges and monthly sums give what the month-by-strftime statements give.
TEST(PeriodStatements, EqualThePlainStatementsOverARandomLedger) {
  StatementShop s;
  std::mt19937 rng(20261213);
  // Mixes states that count as income, as expense or as neither, so a condition that treats one of
  // them wrongly changes a sum.
  const char* states[] = {"Tersimpan", "Lunas", "Kredit", "Return", "Draft", "Deposit", "Lunas Tenor", "Modal Awal"};
  const char* pays[] = {"TUNAI", "NON TUNAI", ""};
  // Kind 7 stands three times in the list so that the sales sums checked first get more lines.
  const int kinds[] = {1, 3, 4, 5, 7, 7, 7, 10};
  for (int i = 0; i < 600; ++i) {
    // The years start before 2023, where the carried balance begins, and days stop at 28 so that
    // each date exists in every month.
    const int year = 2021 + static_cast<int>(rng() % 5), month = 1 + static_cast<int>(rng() % 12),
              day = 1 + static_cast<int>(rng() % 28);
    char tgl[11];
    std::snprintf(tgl, sizeof tgl, "%04d-%02d-%02d", year, month, day);
    // The compiler chooses the order in which these arguments draw from rng, so the ledger may
    // differ between builds. That is harmless, since both sides of each comparison read the same
    // ledger. Totals run from -20,000 to 179,999.
    s.line(kinds[rng() % 8], rng() % 2 ? "MASUK" : "KELUAR", states[rng() % 8], pays[rng() % 3], tgl,
           static_cast<int64_t>(rng() % 200000) - 20000);
  }
  const std::string log = s.log();
  // The reference answer: one sum over the raw lines, with 0 instead of null when nothing matches.
  auto plain = [&](const std::string& where, const db::SqlValues& values) {
    return s->db().query("select ifnull(sum(total), 0) total from " + log + " where " + where, values)[0]["total"]
        .get<int64_t>();
  };
  s.bothWays([&] {
    for (const char* year : {"2021", "2023", "2025", kSemuaTahun})
      for (int month : {0, 1, 2, 12}) {
        const std::string mm = month ? setBulanString(month) : "";
        MonthSpan span;
        std::string where = "id_jenis_transaksi in (7) and status_transaksi in ('Tersimpan', 'Lunas')";
        db::SqlValues values;
        if (month) {
          where += " and strftime('%m', tgl) = ?";
          values.push_back(mm);
        }
        if (std::string(year) != kSemuaTahun) {
          where += " and strftime('%Y', tgl) = ?";
          values.push_back(std::string(year));
          // A whole year becomes the span from month 01 to month 12, and a single month has equal
          // ends. Without a year only everyYearMonth is set, and its empty text means no limit at
          // all.
          span.from = std::string(year) + "-" + (month ? mm : "01");
          span.to = std::string(year) + "-" + (month ? mm : "12");
        } else {
          span.everyYearMonth = mm;
        }
        // spanSum gets the condition and the period apart, while the plain statement holds both in
        // a single where clause.
        EXPECT_TRUE(spanSum(*s, "id_jenis_transaksi in (7) and status_transaksi in ('Tersimpan', 'Lunas')", {}, span) ==
                    plain(where, values))
            << year << "-" << mm;
      }
    for (const char* year : {"2023", "2024", "2025"})
      for (int month : {1, 3, 12}) {
        s->formSlots.setSpinnertxt("1", setMonth(month));
        s->formSlots.setSpinnertxt("2", year);
        const std::string mm = setBulanString(month);
        const int y = std::stoi(year);
        // The last day of the month before: December 31 for January, February 28 or 29 for March,
        // and the 30th for December. This is right only for the months and years looped over here;
        // adding February, for one, would need a 31.
        const std::string e = month == 1 ? std::to_string(y - 1) + "-12-31"
                                         : std::string(year) + "-" + setBulanString(month - 1) + "-" +
                                               (month - 1 == 2 ? (y % 4 == 0 ? "29" : "28") : "30");
        for (const char* x : {"TUNAI", "NON TUNAI"}) {
          const SaldoFigures f = saldoFigures(*s, x);
          // status_total is appended as it stands, so it has to continue the condition with its
          // own "and".
          const std::string masuk = std::string("status = 'MASUK' and jenis_pembayaran = ? and id_jenis_transaksi != 10 ") +
                                    sales::sql::status_total;
          // Return is not in this list, so returned purchases count as expense.
          const std::string keluar =
              "status = 'KELUAR' and jenis_pembayaran = ? and status_transaksi not in ('Draft', 'Kredit', 'Deposit')";
          EXPECT_EQ(f.modal, plain("id_jenis_transaksi = 10 and jenis_pembayaran = ?", {std::string(x)}));
          // The time part keeps the last day in: as text "2024-02-29" sorts before "2024-02-29
          // 00:00:00.000". For January 2023 the end lies before the start, so both sums are 0.
          EXPECT_EQ(f.sebelumnya,
                    plain(masuk + " and tgl between '2023-01-01' and ?", {std::string(x), e + " 00:00:00.000"}) -
                        plain(keluar + " and id_jenis_transaksi != 10 and tgl between '2023-01-01' and ?",
                              {std::string(x), e + " 00:00:00.000"}))
              << year << "-" << mm << " " << x;
          EXPECT_EQ(f.pemasukan, plain(masuk + " and strftime('%m', tgl) = ? and strftime('%Y', tgl) = ?",
                                       {std::string(x), mm, std::string(year)}));
          // Unlike the carried expense above, the month's expense does not exclude kind 10.
          EXPECT_EQ(f.pengeluaran, plain(keluar + " and strftime('%m', tgl) = ? and strftime('%Y', tgl) = ?",
                                         {std::string(x), mm, std::string(year)}));
        }
      }
  });
}

// A line's stored condition is read from the monthly sums only where they answer it as the lines
// would; a value the line column's affinity would convert (or a column the sums lack) reads the lines.
TEST(PeriodStatements, StoredConditionsFromTheSumsOnlyWhereTheyAnswerAlike) {
  StatementShop s;
  std::mt19937 rng(7);
  // The text "1" and the null are there for the comparisons with a number and with "is null" among
  // the conditions.
  const char* pays[] = {"TUNAI", "NON TUNAI", "", "1", nullptr};
  const char* states[] = {"Tersimpan", "Lunas", "Kredit"};
  for (int i = 0; i < 300; ++i) {
    char tgl[11];
    std::snprintf(tgl, sizeof tgl, "%04d-%02d-%02d", 2023 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 12),
                  1 + static_cast<int>(rng() % 28));
    const char* pay = pays[rng() % 5];
    s.insert("_transaksi_log", {{"id_jenis_transaksi", rng() % 2 ? 7 : 1}, {"status", rng() % 2 ? "MASUK" : "KELUAR"},
                                {"status_transaksi", states[rng() % 3]}, {"jenis_pembayaran", pay ? Json(pay) : Json()},
                                {"tgl", tgl}, {"total", static_cast<int64_t>(rng() % 90000) - 10000}});
  }
  struct Case {
    const char* where;
    // Tells whether monthlyCondition must accept the text. The sums compared below have to be
    // right either way.
    bool fromSums;
  };
  // The accepted ones also cover an upper-case column name, LIKE, whose match ignores ASCII case
  // so that 'mas%' finds MASUK, and true, which SQLite reads as 1.
  const Case cases[] = {
      {"jenis_pembayaran = 'TUNAI' or jenis_pembayaran = 'NON TUNAI'", true},
      {"JENIS_PEMBAYARAN <> 'TUNAI'", true},
      {"jenis_pembayaran is null or status like 'mas%'", true},
      {"status_transaksi not in ('Kredit') and (id_jenis_transaksi between 1 and 6 or status = 'KELUAR')", true},
      {"id_jenis_transaksi = true", true},
      {"id_jenis_transaksi = 7.0", true},
      // The lines compare the text '7' as the number 7, and the number 1 as the text '1'.
      {"id_jenis_transaksi = '7'", false},
      {"jenis_pembayaran = 1", false},
      {"jenis_pembayaran in ('TUNAI', 1)", false},
      {"total > 20000", false},
      {"tgl >= '2024-06-01'", false},
  };
  const std::string log = s.log();
  s.bothWays([&] {
    for (const auto& c : cases) {
      // Asked only in the first round, while the monthly sums exist.
      if (ledgerMonthsKept(s->db(), log)) EXPECT_EQ(monthlyCondition(s->db(), log, c.where).has_value(), c.fromSums) << c.where;
      Json isi = Json::array();
      // Kinds are given as a list here, where kIsi uses a single number; both forms are valid.
      isi.push_back({{"label", "Baris"}, {"id_jenis_transaksi", {7, 1}}, {"status_transaksi", {"Tersimpan", "Lunas"}},
                     {"status", "PENDAPATAN"}, {"where", c.where}});
      // The four shapes of a period: one month, one year, one month of every year, and everything.
      for (const auto& [bulan, tahun, period] :
           {std::tuple{"Maret", "2024", " and strftime('%Y-%m', tgl) = '2024-03'"},
            std::tuple{kSemuaBulan, "2024", " and strftime('%Y', tgl) = '2024'"},
            std::tuple{"Juni", kSemuaTahun, " and strftime('%m', tgl) = '06'"}, std::tuple{kSemuaBulan, kSemuaTahun, ""}}) {
        s.slots(bulan, tahun);
        // The brackets around the condition are needed: "and" binds tighter than "or", so without
        // them the first case would count NON TUNAI lines of any period, kind and state.
        const int64_t want =
            s->db().query("select ifnull(sum(total), 0) n from " + log +
                          " where id_jenis_transaksi in (7, 1) and status_transaksi in ('Tersimpan', 'Lunas')" + period +
                          " and (" + c.where + ")")[0]["n"].get<int64_t>();
        EXPECT_TRUE(labaRugiData(*s, isi).pendapatan == want) << c.where << " / " << bulan << " " << tahun;
      }
    }
  });
}

struct CapitalShop : StatementShop {
  // Field 17 holds the cash amount and field 18 the non-cash amount.
  void amounts(const std::string& tunai, const std::string& nonTunai) {
    ctx->formSlots.setEdit(17)->setText(tunai);
    ctx->formSlots.setEdit(18)->setText(nonTunai);
  }
  // The tests take row 0 as the cash line and row 1 as the non-cash line, the order in which they
  // are saved.
  Json capital() { return rows("_transaksi_log", "where id_jenis_transaksi = 10"); }
};

TEST(SaldoAwal, FirstSaveInsertsTheSecondChangesInPlace) {
  CapitalShop s;
  s.amounts("500000", "250000");
  // An empty text means that nothing speaks against saving; otherwise the answer is the message to
  // show.
  ASSERT_EQ(saldoAwalRefusal(*s), "");
  simpanSaldoAwal(*s);
  Json lines = s.capital();
  ASSERT_EQ(lines.size(), 2u);
  const std::string idTunai = layout::textOf(lines[0]["id_transaksi"]), idNon = layout::textOf(lines[1]["id_transaksi"]);
  // Both lines are made in one save, and the different tails keep their ids apart.
  EXPECT_TRUE(idTunai.ends_with("110")) << idTunai;
  EXPECT_TRUE(idNon.ends_with("210")) << idNon;
  EXPECT_EQ(lines[0]["kode_transaksi"], "MDL-" + idTunai);
  EXPECT_EQ(lines[0]["nama_transaksi"], "Saldo Awal Tunai");
  EXPECT_EQ(lines[1]["jenis_pembayaran"], "NON TUNAI");
  EXPECT_EQ(lines[1]["status_transaksi"], "Modal Awal");
  EXPECT_EQ(lines[0]["tgl"], "2024-03-07");
  EXPECT_EQ(lines[1]["total"], 250000);
  // A queued entry holds the table, the action and a text that names the line's id.
  auto queued = s.queued();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0][0], s.log());
  EXPECT_EQ(queued[0][1], "insert");
  EXPECT_NE(queued[1][2].find(idNon), std::string::npos);

  s.amounts("600000", "300000");
  simpanSaldoAwal(*s);
  lines = s.capital();
  // Still two lines with the first ids: a second save must change the capital and not add to it.
  // The price changes together with the total.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(layout::textOf(lines[0]["id_transaksi"]), idTunai);
  EXPECT_EQ(lines[0]["total"], 600000);
  EXPECT_EQ(lines[1]["harga"], 300000);
  queued = s.queued();
  // The two inserts stay in the queue and the updates follow them.
  ASSERT_EQ(queued.size(), 4u);
  EXPECT_EQ(queued[2][1], "update");
  EXPECT_EQ(queued[3][1], "update");
  EXPECT_NE(queued[2][2].find(idTunai), std::string::npos);
  EXPECT_NE(queued[3][2].find(idNon), std::string::npos);
  // Each update names only its own line; one that also named the cash id would put the non-cash
  // amount on both.
  EXPECT_EQ(queued[3][2].find(idTunai), std::string::npos);

  // The dialog shows the stored amounts.
  s.amounts("", "");
  getSaldoAwal(*s);
  EXPECT_EQ(s->formSlots.EditTextku(17), "600000");
  EXPECT_EQ(s->formSlots.EditTextku(18), "300000");
}

TEST(SaldoAwal, NothingIsStoredUnlessBothAmountsAreSaved) {
  {
    CapitalShop s;
    s.amounts("", "100");
    EXPECT_EQ(saldoAwalRefusal(*s), kSaldoAwalTunaiKosong);
    s.amounts("100", "");
    EXPECT_EQ(saldoAwalRefusal(*s), kSaldoAwalNonTunaiKosong);
  }
  {
    // The second amount's insert fails: neither line nor change stays.
    CapitalShop s;
    s.amounts("100", "200");
    int inserts = 0;
    // The hook sees each statement's text and throws at the second insert into the ledger. The
    // name is matched with its opening bracket, so that inserts into tables with a longer name do
    // not count.
    s->db().setStatementHook([&](const std::string& sql) {
      std::string lower = sql;
      for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.find("insert into " + s.log() + "(") != std::string::npos && ++inserts == 2)
        throw std::runtime_error("disk full");
    });
    EXPECT_THROW(simpanSaldoAwal(*s), std::runtime_error);
    // Removed before the checks, so that the reads below run without it.
    s->db().setStatementHook({});
    // Proves that the first insert had already gone through, which makes the empty ledger and
    // queue below evidence of a rollback.
    EXPECT_EQ(inserts, 2);
    EXPECT_TRUE(s.capital().empty());
    EXPECT_TRUE(s.queued().empty());
  }
  {
    CapitalShop s;
    // With a shop id of eighteen digits no valid line id can be made, and the save must fail
    // without leaving a line or a queued change.
    s->akun.id_toko = "123456789012345678";
    s.amounts("100", "200");
    EXPECT_THROW(simpanSaldoAwal(*s), sales::IdTransaksiError);
    EXPECT_TRUE(s.capital().empty());
    EXPECT_TRUE(s.queued().empty());
  }
}

}  // namespace
}  // namespace lumora::reports

namespace lumora::reports {
namespace {

// Amounts at the income form's old caps (999,999 x 999,999,999,999) and an opening capital at the
// 64-bit end: the ledger, the statement and the cash balance show them and their sums to the
// rupiah, from the monthly sums and from the lines, and never as a negative number.
TEST(LargeAmounts, EveryStatementShowsThemToTheRupiah) {
  StatementShop s;
  // kBesar is 999,998,999,999,000,001, which fits in 64 bits. The LL suffix makes the
  // multiplication 64 bits wide.
  constexpr int64_t kBesar = 999999LL * 999999999999LL, kMax = INT64_MAX;
  // Also fills quantity, price, name and creation time, which StatementShop::line leaves out and
  // the ledger list at the end shows.
  auto line = [&](int64_t kind, const char* state, const char* bayar, const char* tgl, int64_t jumlah, int64_t harga,
                  int64_t total) {
    s.insert("_transaksi_log", {{"id_jenis_transaksi", kind}, {"status", "MASUK"}, {"status_transaksi", state},
                                {"jenis_pembayaran", bayar}, {"tgl", tgl}, {"jumlah", jumlah}, {"harga", harga},
                                {"total", total}, {"nama_transaksi", "Besar"}, {"created_at", std::string(tgl) + " 10:00:00"}});
  };
  line(3, "Tersimpan", "TUNAI", "2024-03-03", 999999, 999999999999, kBesar);
  line(10, "Modal Awal", "TUNAI", "2020-01-01", 1, kMax, kMax);
  line(10, "Modal Awal", "NON TUNAI", "2020-01-01", 1, kMax, kMax);
  // Two more at the 64-bit end in one month: their sum is past 64 bits.
  line(3, "Tersimpan", "NON TUNAI", "2024-03-04", 1, kMax, kMax);
  // Twice the 64-bit maximum is 18,446,744,073,709,551,614, so a sum kept in int64_t could not
  // hold it.
  line(3, "Tersimpan", "NON TUNAI", "2024-03-05", 1, kMax, kMax);
  const Json isi = Json::parse(
      R"([{"label": "Pemasukan Lainnya", "id_jenis_transaksi": 3, "status_transaksi": ["Tersimpan"], "status": "PENDAPATAN"}])");
  s.bothWays([&] {
    initSaldoKasFilters(*s);
    s->formSlots.setSpinnertxt("1", "Maret");
    s->formSlots.setSpinnertxt("2", "2024");
    const Rows saldo = saldoKasRows(*s);
    // The two kinds fit on their own, and only their sum in the last column passes 64 bits.
    EXPECT_EQ(saldo[0], (Row{"Modal Awal", "Rp9.223.372.036.854.775.807", "Rp9.223.372.036.854.775.807",
                             "Rp18.446.744.073.709.551.614"}));
    EXPECT_EQ(saldo[2], (Row{"Total Pemasukan", "Rp999.998.999.999.000.001", "Rp18.446.744.073.709.551.614",
                             "Rp19.446.743.073.708.551.615"}));
    // Non-cash is three times the maximum, one from the capital and two from March; cash is the
    // maximum plus kBesar.
    EXPECT_EQ(saldo[5], (Row{"Total Saldo Akhir (Modal + Profit)", "Rp10.223.371.036.853.775.808",
                             "Rp27.670.116.110.564.327.421", "Rp37.893.487.147.418.103.229"}));

    // Sets the payment filter to all kinds as well, so the statement adds the cash line and the
    // two non-cash lines.
    s.slots("Maret", "2024");
    const LabaRugiData d = labaRugiData(*s, isi);
    EXPECT_EQ(d.rows[1], (Row{"Pemasukan Lainnya", "Rp19.446.743.073.708.551.615"}));
    EXPECT_EQ(d.tilePendapatan, "19,446,743,073,708,551,615");
    EXPECT_EQ(d.tileBersih, "19,446,743,073,708,551,615");
  });

  initLedgerFilters(*s);
  s->formSlots.setDate("1", "2024-03-01");
  s->formSlots.setDate("2", "2024-03-31");
  const Rows ledger = setgetData(*s, {int64_t{3}}, Json::object());
  // Three lines and the total row; the line of 3 March, inserted first, stands last of the three.
  ASSERT_EQ(ledger.size(), 4u);
  EXPECT_EQ(ledger[2][3], "999999 x Rp999.999.999.999");
  EXPECT_EQ(ledger[2][5], "Rp999.998.999.999.000.001");
  EXPECT_EQ(ledger[0][5], "Rp9.223.372.036.854.775.807");
  // The total row adds each column on its own: 999,999 + 1 + 1 pieces, and the sum of the three
  // prices. Its amount is the sum of the line totals, not the product of the two figures shown.
  EXPECT_EQ(ledger[3][3], "1000001 x Rp18.446.745.073.709.551.613");
  EXPECT_EQ(ledger[3][5], "Rp19.446.743.073.708.551.615");
}

}  // namespace
}  // namespace lumora::reports
