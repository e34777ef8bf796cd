// The finance ledger over small ledgers worked out by hand: labels, signs, filters, the stored
// condition and the total row.
#include "reports/laporan_keuangan.h"

#include <gtest/gtest.h>

#include "support/sale_rows.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Rows = std::vector<Row>;

// Kind 7 isn't named by its number alone: the shop's group, the ids on the line and, in group 2,
// the business word decide. An id of "0", "null" or "" counts as none, while "-1" counts as one,
// so the clinic line with service id -1 is still "Layanan".
TEST(LedgerLabel, EveryKindByBusinessGroup) {
  struct Case {
    int64_t kind;
    std::string jasa, produk, status;
    int group;
    const char* word;
    const char* label;
  };
  // The blank that ends some labels is part of the expected text. The ledger adds another before
  // the name, so "Penjualan Produk " and "Sabun" stand two blanks apart in a row. Kinds without a
  // label, such as 9 and 10, give empty text, not an error.
  const Case cases[] = {
      {1, "", "", "", 0, "minimarket", "Gaji"},
      {2, "", "", "", 1, "retail", "Gaji"},
      {3, "", "", "", 0, "minimarket", "Pemasukan"},
      {4, "", "", "", 0, "minimarket", "Pengeluaran"},
      {5, "", "", "", 0, "minimarket", "Pembelian Produk"},
      {6, "", "", "Rusak", 0, "minimarket", "Inventori Produk Rusak"},
      {7, "", "", "", 0, "minimarket", "Penjualan Produk "},
      {7, "3", "", "", 1, "retail", "Penjualan Produk "},
      {7, "", "", "", 3, "resto", "Penjualan Produk "},
      {7, "4", "", "", 2, "elektronik", "Layanan Jasa "},
      {7, "", "9", "", 2, "otomotif", "Penjualan Produk "},
      {7, "", "9", "", 2, "jasa", ""},
      {7, "0", "null", "", 2, "elektronik", ""},
      {7, "-1", "", "", 4, "klinik", "Layanan"},
      {7, "", "9", "", 4, "klinik", "Penjualan Produk"},
      {7, "", "", "", 4, "klinik", ""},
      {7, "5", "", "", 5, "rental", "Layanan Rental "},
      {7, "", "9", "", 5, "rental", ""},
      {8, "", "", "", 0, "minimarket", "Komisi Sales"},
      {10, "", "", "", 0, "minimarket", ""},
      {11, "", "", "", 2, "jasa", "Gaji Teknisi"},
      {12, "", "", "", 2, "jasa", "Komisi Teknisi"},
      {13, "", "", "", 3, "resto", "Pembelian Bahan"},
      {14, "", "", "", 5, "rental", "Tunjangan"},
      {9, "", "", "", 0, "minimarket", ""},
      {-1, "", "", "", 0, "minimarket", ""},
  };
  for (const auto& c : cases) {
    LedgerLine l;
    l.jenis = c.kind;
    l.idJasa = c.jasa;
    l.idProduk = c.produk;
    l.statusTransaksi = c.status;
    EXPECT_EQ(ssetLabel(l, c.group, c.word), c.label) << c.kind << " " << c.word << " " << c.jasa << "/" << c.produk;
    // Clearing both ids must change nothing in these groups; a label that came to depend on an id
    // there would be wrong in the ledgers.
    if (!labelReadsIds(c.group)) {  // the ledgers leave the ids unread there
      l.idJasa.clear();
      l.idProduk.clear();
      EXPECT_EQ(ssetLabel(l, c.group, c.word), c.label) << c.kind << " " << c.word << " without ids";
    }
  }
}

// KELUAR turns the sign once and Kredit turns it again, so a purchase on credit adds to the total.
// An empty direction counts as incoming.
TEST(LedgerSign, OutgoingAndCreditEachTurnTheSign) {
  EXPECT_EQ(ledgerSign("MASUK", "Tersimpan"), 1);
  EXPECT_EQ(ledgerSign("MASUK", "Kredit"), -1);
  EXPECT_EQ(ledgerSign("KELUAR", "Tersimpan"), -1);
  EXPECT_EQ(ledgerSign("KELUAR", "Kredit"), 1);
  EXPECT_EQ(ledgerSign("", "Lunas"), 1);
}

// Null and empty text are worth zero, but text that is no number throws, so a broken amount can't
// slip into a sum as zero. Numeric text is trimmed and rounded like a number: "7.5" gives 8.
TEST(LedgerAmounts, WholeNumbersHalvesAwayFromZero) {
  using Json = nlohmann::ordered_json;
  EXPECT_EQ(wholeAmount(Json(12)), 12);
  EXPECT_EQ(wholeAmount(Json(2.5)), 3);
  EXPECT_EQ(wholeAmount(Json(-2.5)), -3);
  EXPECT_EQ(wholeAmount(Json(-15000.4)), -15000);
  EXPECT_EQ(wholeAmount(Json()), 0);
  EXPECT_EQ(wholeAmount(Json("")), 0);
  EXPECT_EQ(wholeAmount(Json(" 42 ")), 42);
  EXPECT_EQ(wholeAmount(Json("7.5")), 8);
  EXPECT_THROW(wholeAmount(Json("dua")), ReportError);
  EXPECT_THROW(wholeAmount(Json("12a")), ReportError);
}

TEST(LedgerEntry, KindsStatusWordsAndOptions) {
  using Json = nlohmann::ordered_json;
  // kindFilter takes a list or a single value. Numeric text is converted and other text dropped,
  // so ["5", "x"] leaves 5; a missing key gives the same empty list as [].
  EXPECT_EQ(kindFilter(Json::parse(R"({"id_jenis_transaksi": [7, 10]})")), (db::SqlValues{int64_t{7}, int64_t{10}}));
  EXPECT_EQ(kindFilter(Json::parse(R"({"id_jenis_transaksi": 7})")), (db::SqlValues{int64_t{7}}));
  EXPECT_EQ(kindFilter(Json::parse(R"({"id_jenis_transaksi": ["5", "x"]})")), (db::SqlValues{int64_t{5}}));
  EXPECT_TRUE(kindFilter(Json::parse(R"({"id_jenis_transaksi": []})")).empty());
  EXPECT_TRUE(kindFilter(Json::parse(R"({"label": "x"})")).empty());
  const Json entry = Json::parse(R"({"label": "Penjualan", "data": ["Tersimpan", "Kredit"]})");
  // The choices form one text joined by _!_, led by the choice for all statuses even when the
  // entry lists none.
  EXPECT_EQ(statusOptions(entry), "Semua Status Transaksi_!_Tersimpan_!_Kredit");
  EXPECT_EQ(statusOptions(Json::parse(R"({"data": []})")), "Semua Status Transaksi");
  EXPECT_EQ(entryText(Json::parse(R"({"isi": 3})"), "isi"), "");
  EXPECT_EQ(rangeRefusal("2024-03-02", "2024-03-01"), "Tanggal Berakhir Tidak Boleh Sebelum Tanggal Mulai");
  EXPECT_EQ(rangeRefusal("2024-03-01", "2024-03-01"), "");
}

// The filters are set on construction because setgetData reads dates, status and payment from the
// form slots. Tests change a slot only afterwards, or the initial values would overwrite it.
struct LedgerShop : ShopContext {
  explicit LedgerShop(const std::string& kode = "10002") : ShopContext(kode) { initLedgerFilters(**this); }
  // The extra columns are written last, so they would replace a column of the same name.
  void line(int64_t kind, const std::string& nama, const std::string& status, const std::string& state,
            const std::string& bayar, const std::string& tgl, const std::string& created, Json jumlah, Json harga,
            Json total, Json extra = Json::object()) {
    Json row = {{"id_jenis_transaksi", kind}, {"nama_transaksi", nama}, {"status", status},
                {"status_transaksi", state},  {"jenis_pembayaran", bayar}, {"tgl", tgl},
                {"created_at", created},      {"jumlah", jumlah}, {"harga", harga}, {"total", total}};
    for (const auto& [k, v] : extra.items()) row[k] = v;
    insert("_transaksi_log", row);
  }
  Rows rows(const Json& entry) { return setgetData(**this, kindFilter(entry), entry); }
  void range(const std::string& from, const std::string& to) {
    ctx->formSlots.setDate("1", from);
    ctx->formSlots.setDate("2", to);
  }
};

TEST(LaporanKeuangan, SalesAndPurchasesSignedNewestFirstWithTheTotalRow) {
  LedgerShop s;  // retail
  // The initial range is 1 to 7 March, so the lines of 29 February and 8 March fall one day
  // outside it.
  EXPECT_EQ(s->formSlots.getDateku("1"), "2024-03-01");
  EXPECT_EQ(s->formSlots.getDateku("2"), "2024-03-07");
  s.line(7, "Sabun", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "2024-03-02 10:15:00", 2, 5000, 10000, {{"id_produk", 1}});
  s.line(7, "Teh", "MASUK", "Kredit", "NON TUNAI", "2024-03-03", "2024-03-03 11:00:00", 1, 8000, 8000, {{"id_produk", 2}});
  s.line(5, "Beras", "KELUAR", "Tersimpan", "TUNAI", "2024-03-04", "2024-03-04 08:00:00", 10, 12000, 120000);
  s.line(5, "Gula", "KELUAR", "Kredit", "TUNAI", "2024-03-05", "2024-03-05 09:30:00", 3, 14000, 42000);
  s.line(7, "Potongan Sabun", "MASUK", "Tersimpan", "TUNAI", "2024-03-06", "2024-03-06 12:00:00", 1, -1000, -1000, {{"id_produk", 1}});
  // Never shown: a draft, a deposit, another kind, a day outside the range.
  s.line(7, "Draft", "MASUK", "Draft", "TUNAI", "2024-03-02", "2024-03-02 10:00:00", 1, 1, 1);
  s.line(7, "Deposit", "MASUK", "Deposit", "TUNAI", "2024-03-02", "2024-03-02 10:00:00", 1, 1, 1);
  s.line(3, "Lain", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "2024-03-02 10:00:00", 1, 1, 1);
  s.line(7, "Besok", "MASUK", "Tersimpan", "TUNAI", "2024-03-08", "2024-03-08 10:00:00", 1, 1, 1);
  s.line(7, "Kemarin", "MASUK", "Tersimpan", "TUNAI", "2024-02-29", "2024-02-29 10:00:00", 1, 1, 1);

  // The statuses under data don't filter the rows, which is why Kredit lines are expected though
  // the entry lists just Tersimpan; they feed the drop-down through statusOptions.
  const Json entry = Json::parse(R"({"label": "Penjualan dan Pembelian", "id_jenis_transaksi": [7, 5], "data": ["Tersimpan"]})");
  // The sign applies to price and total, while the quantity keeps its own. The last row adds the
  // signed columns: -1000 + 42000 - 120000 - 8000 + 10000 = -77000 for the totals, -2000 for the
  // unit prices, 17 for the quantities.
  EXPECT_EQ(s.rows(entry),
            (Rows{{"1", "Penjualan Produk  Potongan Sabun", "TUNAI", "1 x -Rp1.000", "06/03/2024 12:00", "-Rp1.000", "Tersimpan"},
                  {"2", "Pembelian Produk Gula", "TUNAI", "3 x Rp14.000", "05/03/2024 09:30", "Rp42.000", "Kredit"},
                  {"3", "Pembelian Produk Beras", "TUNAI", "10 x -Rp12.000", "04/03/2024 08:00", "-Rp120.000", "Tersimpan"},
                  {"4", "Penjualan Produk  Teh", "NON TUNAI", "1 x -Rp8.000", "03/03/2024 11:00", "-Rp8.000", "Kredit"},
                  {"5", "Penjualan Produk  Sabun", "TUNAI", "2 x Rp5.000", "02/03/2024 10:15", "Rp10.000", "Tersimpan"},
                  {"", "JUMLAH TOTAL KESELURUHAN", "", "17 x -Rp2.000", "", "-Rp77.000", ""}}));

  // The status and payment drop-downs narrow it; the last day of the range counts.
  s->formSlots.setSpinnertxt("4", "Tersimpan");
  s->formSlots.setSpinnertxt("5", "TUNAI");
  auto narrowed = s.rows(entry);
  ASSERT_EQ(narrowed.size(), 4u);
  // Beras, Sabun and its discount remain: -120000 + 10000 - 1000 = -111000.
  EXPECT_EQ(narrowed.back()[5], "-Rp111.000");
  s.range("2024-03-06", "2024-03-06");
  EXPECT_EQ(s.rows(entry).size(), 2u);

  // The subtitle is built from the slots as they stand now, so it follows the narrowed range and
  // both choices.
  EXPECT_EQ(ledgerSubtitle(*s), "Dari Tanggal 06/03/2024 - 06/03/2024, Tersimpan, TUNAI");
  auto table = laporanKeuangan(*s, kindFilter(entry), entry);
  EXPECT_EQ(table.title, "Laporan Penjualan dan Pembelian");
  EXPECT_EQ(table.headers, ledgerHeaders());
  EXPECT_EQ(table.widths, (std::vector<std::string>{"S", "L", "K", "M", "M", "M", "M"}));
}

// No kinds means no lines, not all lines: the Sabun sale lies in the initial range and must still
// stay out. The total row is kept in both cases, so a caller reading the last row finds one.
TEST(LaporanKeuangan, EmptyKindsOrRangeGiveTheZeroTotalRow) {
  LedgerShop s;
  s.line(7, "Sabun", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "2024-03-02 10:15:00", 2, 5000, 10000);
  const Rows zero = {{"", "JUMLAH TOTAL KESELURUHAN", "", "0 x Rp0", "", "Rp0", ""}};
  EXPECT_EQ(s.rows(Json::parse(R"({"label": "Kosong", "id_jenis_transaksi": []})")), zero);
  s.range("2024-01-01", "2024-01-31");
  EXPECT_EQ(s.rows(Json::parse(R"({"label": "Penjualan", "id_jenis_transaksi": [7]})")), zero);
}

// A column compared with a quoted value passes. A condition that can't be accepted stops the read
// instead of being left out, which would show too many lines.
TEST(LaporanKeuangan, AStoredConditionIsBoundOrTheReadFails) {
  LedgerShop s;
  s.line(7, "Tunai", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "2024-03-02 10:00:00", 1, 100, 100);
  s.line(7, "Bank", "MASUK", "Tersimpan", "NON TUNAI", "2024-03-02", "2024-03-02 11:00:00", 1, 200, 200);
  auto entry = Json::parse(R"({"label": "Tunai", "id_jenis_transaksi": [7], "where": "jenis_pembayaran = 'TUNAI'"})");
  auto rows = s.rows(entry);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "Penjualan Produk  Tunai");
  // Text that would change the statement, or names what the table lacks, refuses the read.
  for (const char* where : {"1=1) or (1=1", "jenis_pembayaran = 'TUNAI'; drop table m_resubmit",
                            "tidak_ada = 1", "jenis_pembayaran = TUNAI", "(select 1) = 1"}) {
    // An unquoted TUNAI is refused like the unknown column, since without quotes it is a name and
    // not a value.
    entry["where"] = where;
    EXPECT_THROW(s.rows(entry), ReportError) << where;
  }
  // A condition that isn't text is an error too, while one of blanks counts as none and lets both
  // lines through.
  entry["where"] = 5;
  EXPECT_THROW(s.rows(entry), ReportError);
  entry["where"] = "  ";
  EXPECT_EQ(s.rows(entry).size(), 3u);
}

TEST(LaporanKeuangan, AmountsThatAreNoNumberFailAndFractionsRound) {
  LedgerShop s;
  s.line(7, "Pecahan", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "2024-03-02 10:00:00", 2.5, 1000.5, 2501.25);
  // Null and empty amounts count as zero. The line is still found because the range is tested on
  // tgl, not on the unreadable created_at.
  s.line(7, "Kosong", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "bukan tanggal", Json(), "", Json());
  const Json entry = Json::parse(R"({"label": "Penjualan", "id_jenis_transaksi": [7]})");
  auto rows = s.rows(entry);
  ASSERT_EQ(rows.size(), 3u);
  // Each figure is rounded on its own: 2.5 to 3, 1000.5 to 1001, 2501.25 to 2501. The shown
  // quantity times the shown price therefore needn't equal the shown total.
  EXPECT_EQ(rows[0][3], "3 x Rp1.001");
  EXPECT_EQ(rows[0][5], "Rp2.501");
  EXPECT_EQ(rows[1][3], "0 x Rp0");
  EXPECT_EQ(rows[1][4], "");  // an unreadable time shows empty
  s.line(7, "Rusak", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "2024-03-02 12:00:00", "dua", 1, 1);
  EXPECT_THROW(s.rows(entry), ReportError);
}

// The two lines differ in nothing but their shop. The clinic label has no closing blank, hence one
// blank before the name against two for electronics.
TEST(LaporanKeuangan, TheShopsGroupNamesItsSaleLines) {
  LedgerShop klinik("10007");
  klinik.line(7, "Periksa", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "2024-03-02 10:00:00", 1, 1, 1, {{"id_jasa", 3}});
  LedgerShop elektronik("10004");
  elektronik.line(7, "Servis", "MASUK", "Tersimpan", "TUNAI", "2024-03-02", "2024-03-02 10:00:00", 1, 1, 1, {{"id_jasa", 3}});
  const Json entry = Json::parse(R"({"label": "Penjualan", "id_jenis_transaksi": 7})");
  EXPECT_EQ(klinik.rows(entry)[0][1], "Layanan Periksa");
  EXPECT_EQ(elektronik.rows(entry)[0][1], "Layanan Jasa  Servis");
}

// A missing table must not look like an empty ledger, which would give the zero total row.
TEST(LaporanKeuangan, AShopWithoutItsLinesTableFails) {
  LedgerShop s;
  s->db().exec("DROP TABLE " + s.table("_transaksi_log"));
  EXPECT_THROW(s.rows(Json::parse(R"({"label": "x", "id_jenis_transaksi": [7]})")), ReportError);
}

}  // namespace
}  // namespace lumora::reports
