// The cashier report: the shift list's search, range, order and paging, and the cashier ledger's
// rows with the cashier and shift of each line.
#include <gtest/gtest.h>

#include "db/db_helper.h"
#include "reports/laporan_kasir.h"
#include "reports/laporan_keuangan.h"
#include "support/sale_rows.h"

namespace lumora::reports {
namespace {

using testing::ShopContext;
using Json = nlohmann::ordered_json;
using Rows = std::vector<Row>;

// Checks the two halves of the cashier report against a seeded database: a searchable list of
// shifts loaded page by page, and a ledger whose lines carry the cashier and shift they were rung
// up under. The list keeps its rows and offset between calls. A search reloads it at once, while
// setPageCount only queues the next page until the pending UI work is run, so paging tests must
// call runPending before looking at the rows. The ledger has no such state and is computed afresh
// from the form slots on each call.
struct ShiftShop : ShopContext {
  explicit ShiftShop(const std::string& kode = "10002") : ShopContext(kode) {
    ctx->formSlots.setResetdata();
    initShiftFilters(**this);  // 2024-03-01 .. 2024-03-07
  }
  // The name and the shift title go into separate columns because the search looks at both. The
  // date is stored twice, inside waktu_start and alone in tgl.
  void shift(int64_t id, const std::string& kasir, const std::string& nama, const std::string& tgl) {
    db::insertSqlite(ctx->db(), "t_checking", "id, id_toko, nama_kasir, keterangan, waktu_start, waktu_stop, tgl, status",
                     "?, 12, ?, ?, ?, '', ?, 'ON'", {id, kasir, nama, tgl + " 08:00:00", tgl});
  }
  // Ids run from 101 to 100 + n on a single date, so newest first means highest id first here.
  void shifts(int n) {
    for (int i = 1; i <= n; ++i) shift(100 + i, "Kasir " + std::to_string(i), "Shift Pagi", "2024-03-02");
  }
  KasirShiftList& list() { return laporanKasirList(**this); }
  // Setting the text is not enough by itself: the handler call is what makes the list read the
  // field and decide whether to reload.
  void search(const std::string& text) {
    ctx->formSlots.setEdit("1")->setText(text);
    list().onSearchTextChanged(**this);
  }
  std::vector<int64_t> ids() {
    std::vector<int64_t> out;
    for (const auto& r : list().rows) out.push_back(r["id"].get<int64_t>());
    return out;
  }
};

// With 19 shifts the first page holds ids 119 to 102 and leaves only 101 for the second.
TEST(LaporanKasirShift, PagesOf18NewestFirstOneNextPageAtATime) {
  ShiftShop s;
  s.shifts(19);
  s.search("");
  ASSERT_EQ(s.list().rows.size(), 18u);
  EXPECT_EQ(s.ids().front(), 119);
  EXPECT_EQ(s.ids().back(), 102);
  // Two arrivals at the end while one page is on its way load it once.
  s.list().setPageCount(*s);
  s.list().setPageCount(*s);
  s.ui.runPending();
  EXPECT_EQ(s.ids().size(), 19u);
  EXPECT_EQ(s.ids().back(), 101);
  // changedFrom is the index of the first appended row, here 18, so a view can refresh from there
  // on.
  EXPECT_EQ(s.list().changedFrom, 18u);
  // A page past the end appends nothing.
  s.list().setPageCount(*s);
  s.ui.runPending();
  EXPECT_EQ(s.ids().size(), 19u);
}

// A full page cannot tell whether more rows follow, so one further request is made. It returns
// nothing, yet the offset still moves on to 18.
TEST(LaporanKasirShift, ExactlyEighteenAskAPageThatComesBackEmpty) {
  ShiftShop s;
  s.shifts(18);
  s.search("");
  s.list().setPageCount(*s);
  s.ui.runPending();
  EXPECT_EQ(s.ids().size(), 18u);
  EXPECT_EQ(s.list().offset, 18);
}

// An empty text or one of at least three characters reloads; one or two characters leave the list
// as it was.
TEST(LaporanKasirShift, SearchRuleAndMatches) {
  ShiftShop s;
  s.shift(1, "Dewi Lestari", "Shift Pagi", "2024-03-02");
  s.shift(2, "Agus Santoso", "Shift Sore", "2024-03-03");
  s.shift(3, "Rina", "Lembur Malam", "2024-03-04");
  s.shift(4, "Dewi Lestari", "Shift Pagi", "2024-02-28");  // before the range
  s.shift(5, "Agus Santoso", "Shift Pagi", "2024-03-08");  // after it
  struct Case {
    const char* text;
    bool reloads;
    std::vector<int64_t> ids;
  };
  // The cases run in order on one list, so a skipped search shows the result before it: the second
  // "de" still has the {1} found by "DEW". Matching ignores case and finds text anywhere in the
  // cashier name or shift title. The percent and underscore signs are taken literally; as
  // wildcards, "%a%" would match every shift in range.
  const Case cases[] = {
      {"", true, {3, 2, 1}},       {"d", false, {3, 2, 1}},  {"de", false, {3, 2, 1}},
      {"DEW", true, {1}},          {"de", false, {1}},       {"sore", true, {2}},
      {"shift", true, {2, 1}},     {"malam", true, {3}},     {"xyz", true, {}},
      {"", true, {3, 2, 1}},       {"wi L", true, {1}},       {"%%%", true, {}},
      {"___", true, {}},          {"%a%", true, {}},
  };
  for (const auto& c : cases) {
    // A reload replaces the rows and so removes the marker, while a skipped search leaves it last.
    // Comparing ids alone could not tell a skipped search from a reload with the same result.
    s.list().rows.push_back({{"id", -1}});  // a marker a reload drops
    s.search(c.text);
    auto got = s.ids();
    if (!c.reloads) {
      ASSERT_FALSE(got.empty());
      EXPECT_EQ(got.back(), -1) << c.text;
      got.pop_back();
    }
    EXPECT_EQ(got, c.ids) << "search \"" << c.text << "\"";
    // Removes a marker that survived, so that it cannot be mistaken for the next case's.
    s.list().rows.erase(std::remove_if(s.list().rows.begin(), s.list().rows.end(),
                                       [](const Json& r) { return r["id"] == -1; }),
                        s.list().rows.end());
  }
}

TEST(LaporanKasirShift, ANewSearchDropsThePagesOfTheEarlierOne) {
  ShiftShop s;
  s.shifts(60);
  s.search("");
  for (int i = 0; i < 2; ++i) {
    s.list().setPageCount(*s);
    s.ui.runPending();
  }
  // Three pages of 18 are loaded, ids 160 down to 107, which leaves six for a fourth.
  EXPECT_EQ(s.ids().size(), 54u);
  // A page asked for, then a search typed before it came: each row once, from the first page.
  s.list().setPageCount(*s);
  // The queued fourth page would hold ids 106 to 101, and 101 is "Kasir 1", which the search also
  // finds. Appended late, it would appear twice, which the set comparison below catches.
  s.search("Kasir 1");
  s.ui.runPending();
  const auto ids = s.ids();
  EXPECT_EQ(std::set<int64_t>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_EQ(ids.front(), 119);
  EXPECT_EQ(s.list().offset, 0);
  // Reopening starts from the first page again.
  s.search("");
  EXPECT_EQ(s.ids().size(), 18u);
  EXPECT_EQ(s.ids().front(), 160);
}

struct KasirLedger : ShopContext {
  explicit KasirLedger(const std::string& kode = "10002") : ShopContext(kode) { initKasirLedgerFilters(**this); }
  // tgl is cut from the first ten characters of created, so the two dates cannot disagree. extra
  // is merged last and may replace a default, as the text total in the last test does.
  void line(int64_t kind, const std::string& nama, const std::string& status, const std::string& state,
            const std::string& bayar, const std::string& created, int64_t jumlah, int64_t harga, int64_t total,
            Json extra = Json::object()) {
    Json row = {{"id_jenis_transaksi", kind}, {"nama_transaksi", nama}, {"status", status},
                {"status_transaksi", state},  {"jenis_pembayaran", bayar}, {"tgl", created.substr(0, 10)},
                {"created_at", created},      {"jumlah", jumlah}, {"harga", harga}, {"total", total}};
    row.update(extra);
    insert("_transaksi_log", row);
  }
};

TEST(LaporanKasirTransaksi, EveryLineWithItsCashierAndShift) {
  KasirLedger s;
  db::insertSqlite(s->db(), "t_checking", "id, id_toko, nama_kasir, keterangan, tgl", "7, 12, 'Dewi', 'Shift Pagi', '2024-03-02'");
  s.line(7, "Sabun", "MASUK", "Tersimpan", "TUNAI", "2024-03-02 10:00:00", 2, 5000, 10000, {{"id_produk", 1}, {"id_checkin", 7}});
  s.line(7, "Teh", "MASUK", "Kredit", "NON TUNAI", "2024-03-02 11:00:00", 1, 8000, 8000, {{"id_produk", 2}, {"id_checkin", 7}});
  // No shift has id 99, so the line must stay in the ledger with cashier and shift left blank.
  s.line(4, "Listrik", "KELUAR", "Tersimpan", "TUNAI", "2024-03-03 09:00:00", 1, 50000, 50000, {{"id_checkin", 99}});
  s.line(10, "Saldo Awal Tunai", "MASUK", "Modal Awal", "TUNAI", "2024-03-01 07:00:00", 1, 100000, 100000, {{"id_checkin", 7}});
  s.line(7, "Sabun", "MASUK", "Keranjang", "", "2024-03-04 08:00:00", 1, 5000, 5000, {{"id_produk", 1}});
  // Draft and Deposit lines are left out even with all statuses selected, whereas the Keranjang
  // line above is kept.
  s.line(7, "Tahan", "MASUK", "Draft", "TUNAI", "2024-03-04 09:00:00", 1, 1, 1);
  s.line(7, "Titip", "MASUK", "Deposit", "TUNAI", "2024-03-04 09:00:00", 1, 1, 1);
  s.line(7, "Besok", "MASUK", "Tersimpan", "TUNAI", "2024-03-08 09:00:00", 1, 1, 1);
  // Lines run from newest to oldest. Outgoing money is negative, and so is a Kredit sale although
  // its status is MASUK. The last row adds up quantities, unit prices and totals separately: the
  // prices give 5,000 - 50,000 - 8,000 + 5,000 + 100,000 = 52,000, without weighting by quantity,
  // and the totals give 57,000.
  const Rows all = {
      {"1", "Penjualan Produk  Sabun", "", "1 x Rp5.000", "04/03/2024 08:00", "Rp5.000", "Keranjang", "", ""},
      {"2", "Pengeluaran Listrik", "TUNAI", "1 x -Rp50.000", "03/03/2024 09:00", "-Rp50.000", "Tersimpan", "", ""},
      {"3", "Penjualan Produk  Teh", "NON TUNAI", "1 x -Rp8.000", "02/03/2024 11:00", "-Rp8.000", "Kredit", "Dewi", "Shift Pagi"},
      {"4", "Penjualan Produk  Sabun", "TUNAI", "2 x Rp5.000", "02/03/2024 10:00", "Rp10.000", "Tersimpan", "Dewi", "Shift Pagi"},
      {"5", " Saldo Awal Tunai", "TUNAI", "1 x Rp100.000", "01/03/2024 07:00", "Rp100.000", "Modal Awal", "Dewi", "Shift Pagi"},
      {"", "JUMLAH TOTAL KESELURUHAN", "", "6 x Rp52.000", "", "Rp57.000", "", "", ""}};
  EXPECT_EQ(kasirLedgerRows(*s), all);

  // Three cash lines and the total row remain: -50,000 + 10,000 + 100,000 = 60,000. The line with
  // an empty payment kind drops out along with the NON TUNAI one.
  s->formSlots.setSpinnertxt("5", "TUNAI");
  const auto tunai = kasirLedgerRows(*s);
  ASSERT_EQ(tunai.size(), 4u);
  EXPECT_EQ(tunai.back()[5], "Rp60.000");
  EXPECT_EQ(kasirLedgerSubtitle(*s), "Dari Tanggal 01/03/2024 - 07/03/2024, TUNAI");

  // A range without lines still yields the total row, filled with zeros, so callers cannot use an
  // empty result as the sign of no data.
  s->formSlots.setDate("1", "2024-01-01");
  s->formSlots.setDate("2", "2024-01-31");
  const auto table = laporanKasirTransaksi(*s);
  EXPECT_EQ(table.title, "Semua Status Transaksi");
  EXPECT_EQ(table.rows, (Rows{{"", "JUMLAH TOTAL KESELURUHAN", "", "0 x Rp0", "", "Rp0", "", "", ""}}));
  EXPECT_EQ(table.headers, (std::vector<std::string>{"No", "Nama Transaksi", "Status", "keterangan", "Tanggal", "Total",
                                                     "Status Transaksi", "Nama Kasir", "Shift"}));
  EXPECT_EQ(table.widths, (std::vector<std::string>{"S", "L", "K", "M", "M", "M", "M", "M", "M"}));
}

TEST(LaporanKasirTransaksi, LabelsFollowTheBusinessGroupAndFailuresThrow) {
  KasirLedger klinik("10007");
  klinik.line(7, "Paracetamol", "MASUK", "Tersimpan", "TUNAI", "2024-03-02 10:00:00", 1, 9000, 9000, {{"id_produk", 3}});
  EXPECT_EQ(kasirLedgerRows(*klinik)[0][1], "Penjualan Produk Paracetamol");
  // A total that is text must raise ReportError instead of being counted as 0, which would give a
  // plausible but wrong sum.
  klinik.line(7, "Rusak", "MASUK", "Tersimpan", "TUNAI", "2024-03-02 11:00:00", 1, 1, 1, {{"total", "dua"}});
  EXPECT_THROW(kasirLedgerRows(*klinik), ReportError);
  klinik->db().exec("drop table t_checking");
  EXPECT_THROW(kasirLedgerRows(*klinik), ReportError);
}

}  // namespace
}  // namespace lumora::reports
