// Reopened sales: the credit settlement and the return's header save, the instalment schedule with its
// payments, the sale's lines as the return and credit pages group them, and the return of one line.
#include <gtest/gtest.h>

#include "backoffice/kredit.h"
#include "backoffice/produk_controller.h"
#include "backoffice/sale_lines.h"
#include "sales/row_values.h"
#include "support/backoffice_shop.h"

namespace lumora::backoffice {
namespace {

using Json = nlohmann::ordered_json;
using Rows = std::vector<std::string>;
using testing::saleLine;

// Drives the reopened sale through its credit and return pages against a shop holding one sale,
// "PJ-1". The parameter builders choose the page, and SaleShop stores the header, then the sale
// lines and the monthly payments, which share the _transaksi_log table. A test adds its rows,
// calls reopen(), fills numbered form slots as a user would, and runs the operation. It then
// compares the stored rows, the queued records and the recorded screen events. The rows must exist
// before reopen(), which also clears the queue and events so that later checks see the operation
// alone.
Json kreditParams() {
  return {{"label", "Kredit Penjualan"}, {"kode", "PJ-"}, {"add", "kredit"}, {"id_jenis_pembayaran", 7},
          {"status", "MASUK"}, {"tabel", "t_minimarket_produk"}, {"menu", {"Kredit", "Lunas", "Return Kredit"}},
          {"where", "id_jenis_transaksi=7"}, {"fild_judul", "kode_transaksi"}, {"fild_isi", "nama_transaksi"},
          {"fild_kanan", "total"}, {"flag_add", false}};
}

// Only the label, "add" and the menu differ from the credit page. The kind and its condition stay
// at 7, so both pages open the same stored sale and save it through the same SimpanDataPembelian
// call.
Json returnParams() {
  Json p = kreditParams();
  p["label"] = "Return Penjualan";
  p["add"] = "return";
  p["menu"] = {"Tersimpan", "Return"};
  return p;
}

// A shop of the kind with one stored sale "PJ-1" of 2026-01-10, its rows added by the test.
struct SaleShop : testing::BackofficeShop {
  // The header's total starts at 0, so a test that later reads 62000 knows the save worked it out.
  // A tenor of 0 makes a sale without monthly payments.
  explicit SaleShop(const std::string& status = "Kredit", int64_t tenor = 6, int64_t perBulan = 10000) {
    insert("_transaksi", {{"id", 500}, {"id_toko", 12}, {"kode_transaksi", "PJ-1"}, {"nama_transaksi", "Kredit Bu Ani"},
                          {"id_jenis_transaksi", 7}, {"total", 0}, {"status", "MASUK"}, {"jenis_pembayaran", "NON TUNAI"},
                          {"status_transaksi", status}, {"tgl", "2026-01-10"}, {"tenor_kredit", tenor},
                          {"total_kredit", perBulan}});
  }
  // An omitted extra is a JSON null, not an empty object, so it is turned into an object before
  // saleLine gets it. The sale's code and date are set last and win over whatever saleLine or
  // extra put there.
  void line(int64_t id, const std::string& nama, int64_t jumlah, int64_t harga, const std::string& status, Json extra = {}) {
    Json l = saleLine(id, nama, jumlah, harga, status, extra.is_null() ? Json::object() : extra);
    l["kode_transaksi"] = "PJ-1";
    l["tgl"] = "2026-01-10";
    insert("_transaksi_log", l);
  }
  // The id is 9000 plus the month, so month 11 is 9011. Tests tell payments from sale lines by
  // this alone, so sale line ids must stay below 9000. The two blanks before the slash match the
  // name a first payment is stored under.
  void paid(int month, const std::string& tgl, const std::string& status = "Terbayar", int64_t amount = 10000) {
    Json l = saleLine(9000 + month, "Pembayaran Bulan Ke " + std::to_string(month) + "  / PJ-1", 1, amount, status);
    l["kode_transaksi"] = "PJ-1";
    l["tgl"] = tgl;
    insert("_transaksi_log", l);
  }
  // The clearing has to come after open(), or what opening the form leaves behind would count as
  // the tested operation's work. at(0) throws if the header is gone.
  StockForm reopen(const Json& params) {
    StockForm form = open(params, rows("_transaksi", "where kode_transaksi = 'PJ-1'").at(0));
    ctx->db().exec("DELETE FROM m_resubmit");
    ui.events.clear();
    return form;
  }
  // Joins the statuses with commas in the order the rows are returned. The condition "1" takes
  // every line of the sale, and no matching row gives an empty string, which is how a sale without
  // payments is expected below.
  std::string statusOf(const std::string& where) {
    std::string out;
    for (const auto& r : rows("_transaksi_log", "where kode_transaksi = 'PJ-1' and " + where))
      out += (out.empty() ? "" : ",") + r["status_transaksi"].get<std::string>();
    return out;
  }
  // Reads the first header, which is enough because the fixture stores just one. Numbers become
  // text, so a total and a status can be compared alike.
  std::string header(const char* column) { return sales::asText(rows("_transaksi").at(0)[column]); }
};

// With a tenor, "Lunas" needs terbayar plus lunasTenor to equal it exactly: 5+0 and 7+0 of 6 are
// refused, 0+6 passes. "Return Kredit" is refused while a month is still "Terbayar", but settled
// months don't stop it. If the status changes, payments become "Lunas Tenor" for "Lunas",
// "Terbayar" for "Kredit", and otherwise take the chosen status itself.
TEST(KreditDecision, AcceptanceByStatusPaymentsAndWhetherTheStatusChanged) {
  struct Case {
    const char* chosen;
    const char* stored;
    // The sale's number of months, then how many payments stand as "Terbayar" and how many as
    // "Lunas Tenor".
    int64_t tenor, terbayar, lunasTenor;
    // Empty means the save is accepted; otherwise it holds the message to show.
    std::optional<std::string> refusal;
    std::optional<std::string> payments;  // none: they keep their status
  } cases[] = {
      {"Lunas", "Kredit", 6, 5, 0, kBelumDibayarSemua, std::nullopt},
      {"Lunas", "Kredit", 6, 6, 0, std::nullopt, "Lunas Tenor"},
      {"Lunas", "Kredit", 6, 7, 0, kBelumDibayarSemua, std::nullopt},
      // A settled sale saved again: its months are "Lunas Tenor" now, and still count.
      {"Lunas", "Lunas", 6, 0, 6, std::nullopt, std::nullopt},
      {"Lunas", "Lunas", 6, 1, 4, kBelumDibayarSemua, std::nullopt},
      {"Kredit", "Lunas", 6, 0, 6, std::nullopt, "Terbayar"},
      {"Kredit", "Kredit", 6, 2, 0, std::nullopt, std::nullopt},
      {"Return Kredit", "Kredit", 6, 1, 0, kHapusPembayaranDulu, std::nullopt},
      {"Return Kredit", "Kredit", 6, 0, 0, std::nullopt, "Return Kredit"},
      {"Return Kredit", "Lunas", 6, 0, 6, std::nullopt, "Return Kredit"},
      {"Tersimpan", "Kredit", 6, 3, 0, std::nullopt, "Tersimpan"},
      // Without months any status is taken.
      {"Lunas", "Kredit", 0, 0, 0, std::nullopt, "Lunas Tenor"},
      {"Return Kredit", "Kredit", 0, 2, 0, std::nullopt, "Return Kredit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + " from " + c.stored + " paid " + std::to_string(c.terbayar) + "+" +
                 std::to_string(c.lunasTenor));
    const KreditDecision d = kreditDecision(c.chosen, c.stored, c.tenor, c.terbayar, c.lunasTenor);
    EXPECT_EQ(d.refusal, c.refusal);
    // Checked for refused cases too: a refusal must not ask for a new payment status.
    EXPECT_EQ(d.paymentStatus, c.payments);
  }
}

// A refusal must leave header, lines and payments as they were and queue nothing, while an
// accepted save changes all three groups together. The cases lie on both sides of each limit: 5 or
// 6 payments for "Lunas", 1 or 0 for "Return Kredit".
TEST(SetSimpanDataKredit, SavesOrRefusesWholeAndPaymentsKeepTheirDates) {
  struct Case {
    const char* chosen;
    int paid;
    bool saved;
    const char* lines;     // statuses of the sale lines after
    const char* payments;  // statuses of the payment rows after
  } cases[] = {
      {"Lunas", 5, false, "Kredit,Kredit", "Terbayar,Terbayar,Terbayar,Terbayar,Terbayar"},
      {"Lunas", 6, true, "Lunas,Lunas", "Lunas Tenor,Lunas Tenor,Lunas Tenor,Lunas Tenor,Lunas Tenor,Lunas Tenor"},
      {"Kredit", 2, true, "Kredit,Kredit", "Terbayar,Terbayar"},
      {"Return Kredit", 1, false, "Kredit,Kredit", "Terbayar"},
      {"Return Kredit", 0, true, "Return Kredit,Return Kredit", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chosen) + " with " + std::to_string(c.paid));
    SaleShop t;
    t.line(1, "Barang 1", 2, 1000, "Kredit", {{"id_produk", 1}});
    // This line has no product id but still belongs to the sale's value: 2 x 1000 + 1 x 60000 =
    // 62000.
    t.line(2, "Bunga Kredit", 1, 60000, "Kredit");
    // Month m is paid on the 5th of month m+1, so month 6 falls on 2026-07-05. The fixed "0" in
    // the text holds only up to month 8.
    for (int m = 1; m <= c.paid; ++m) t.paid(m, "2026-0" + std::to_string(m + 1) + "-05");
    StockForm form = t.reopen(kreditParams());
    // Slot 6 holds the status chosen on the form.
    t->formSlots.setSpinnertxt(6, c.chosen);
    // A date that matches neither the stored header nor any payment, so a payment that wrongly
    // took it would show.
    t->formSlots.setDate(5, "2026-09-01");
    const SaveOutcome out = SimpanDataPembelian(*t, form);
    EXPECT_EQ(out.saved, c.saved);
    EXPECT_EQ(t.statusOf("id_transaksi < 9000"), c.lines);
    // With no payments the expected text is empty, which also proves that the save creates none.
    EXPECT_EQ(t.statusOf("id_transaksi > 9000"), c.payments);
    if (c.saved) {
      EXPECT_EQ(t.header("status_transaksi"), c.chosen);
      // Six payments of 10000 counted by mistake would give 122000.
      EXPECT_EQ(t.header("total"), "62000") << "the payments are not part of the sale's value";
      EXPECT_FALSE(t.queued().empty());
      EXPECT_EQ(t.ui.count("toast"), 1);  // "Data Berhasil Tersimpan"
    } else {
      EXPECT_EQ(t.header("status_transaksi"), "Kredit");
      EXPECT_TRUE(t.queued().empty()) << "a refused settlement queues nothing";
      EXPECT_EQ(t.ui.count("toastWarning"), 1);
      // The refusal must also take down the wait display, or the page would stay covered.
      EXPECT_EQ(t.ui.count("closeWait"), 1);
    }
    // Each payment keeps the day it was paid; the sale lines take the header's date.
    for (const auto& r : t.rows("_transaksi_log", "where id_transaksi > 9000"))
      EXPECT_EQ(r["tgl"].get<std::string>().substr(0, 7), "2026-0" + std::to_string(r["id_transaksi"].get<int64_t>() - 9000 + 1));
    if (c.saved)
      for (const auto& r : t.rows("_transaksi_log", "where id_transaksi < 9000")) EXPECT_EQ(r["tgl"], "2026-09-01");
  }
}

// Goes through three saves: 6 "Terbayar" months settle the sale, 6 "Lunas Tenor" months let it be
// saved as settled again, and a return to "Kredit" turns them back to "Terbayar". Counting only
// "Terbayar" months would refuse the second save with 0 of 6.
TEST(SetSimpanDataKredit, ASettledSaleSavesAgainAndGoesBackToCredit) {
  SaleShop t;
  t.line(1, "Barang 1", 1, 50000, "Kredit", {{"id_produk", 1}});
  for (int m = 1; m <= 6; ++m) t.paid(m, "2026-0" + std::to_string(m + 1) + "-05");
  StockForm form = t.reopen(kreditParams());
  t->formSlots.setSpinnertxt(6, "Lunas");
  ASSERT_TRUE(SimpanDataPembelian(*t, form).saved);
  // The form is opened anew so that it starts from the header as just saved, now "Lunas".
  form = t.reopen(kreditParams());
  t->formSlots.setSpinnertxt(6, "Lunas");
  ASSERT_TRUE(SimpanDataPembelian(*t, form).saved) << "a settled sale is saved again as it is";
  EXPECT_EQ(t.statusOf("id_transaksi > 9000"), "Lunas Tenor,Lunas Tenor,Lunas Tenor,Lunas Tenor,Lunas Tenor,Lunas Tenor");
  form = t.reopen(kreditParams());
  t->formSlots.setSpinnertxt(6, "Kredit");
  ASSERT_TRUE(SimpanDataPembelian(*t, form).saved);
  EXPECT_EQ(t.statusOf("id_transaksi > 9000"), "Terbayar,Terbayar,Terbayar,Terbayar,Terbayar,Terbayar");
  // The sale line goes back with the payments, so both groups of rows agree with the header again.
  EXPECT_EQ(t.statusOf("id_transaksi < 9000"), "Kredit");
}

// The header says "Tersimpan" while one line is already "Return", the state that returning a
// single line leaves. Saving under the same status must not undo that return; choosing another
// status overrides every line.
TEST(SetSimpanDataReturn, TheSameStatusKeepsEachLinesOwnANewOneSetsThemAll) {
  SaleShop t("Tersimpan", 0, 0);
  t.line(1, "Barang 1", 2, 1000, "Return", {{"id_produk", 1}});
  t.line(2, "Barang 2", 1, 2000, "Tersimpan", {{"id_produk", 2}});
  StockForm form = t.reopen(returnParams());
  t->formSlots.setSpinnertxt(6, "Tersimpan");
  ASSERT_TRUE(SimpanDataPembelian(*t, form).saved);
  EXPECT_EQ(t.statusOf("1"), "Return,Tersimpan");
  // A returned line doesn't count as stock out, so product 1 stays at 0 while product 2 counts its
  // one piece.
  EXPECT_EQ(t.produk(1)["total_keluar"], 0);
  EXPECT_EQ(t.produk(2)["total_keluar"], 1);
  EXPECT_EQ(t.ui.count("toast"), 0) << "a return saves without a message";
  form = t.reopen(returnParams());
  t->formSlots.setSpinnertxt(6, "Return");
  ASSERT_TRUE(SimpanDataPembelian(*t, form).saved);
  EXPECT_EQ(t.statusOf("1"), "Return,Return");
  // Once its line is returned too, product 2's quantity and value both drop back to 0.
  EXPECT_EQ(t.produk(2)["total_keluar"], 0);
  EXPECT_EQ(t.produk(2)["total_harga_keluar"], 0);
}

// Payments for months 2 and 11 show whether the month is matched as a whole number: a search for
// the text "Ke 1" would also find "Ke 11". One paid row is "Terbayar" and the other "Lunas Tenor",
// and both count as paid.
TEST(SetDataKredit, MonthsPaidByTheirOwnNumberOnly) {
  SaleShop t("Kredit", 12, 25000);
  t.line(1, "Barang 1", 1, 250000, "Kredit", {{"id_produk", 1}});
  t.paid(2, "2026-03-05", "Terbayar", 25000);
  t.paid(11, "2026-12-05", "Lunas Tenor", 25000);
  StockForm form = t.reopen(kreditParams());
  const Jadwal j = setDataKredit(*t, form);
  ASSERT_TRUE(j.withTenor);
  ASSERT_EQ(j.months.size(), 12u);
  Rows shown;
  for (const auto& m : j.months) shown.push_back(m.title + "|" + m.subtitle + "|" + std::to_string(m.amount));
  // An unpaid month's title ends in a blank and a paid one's doesn't. That blank later ends up in
  // the name of the stored payment.
  EXPECT_EQ(shown[0], "Pembayaran Bulan Ke 1 |Belum Di Bayar|25000") << "month 11 is not month 1";
  EXPECT_EQ(shown[1], "Pembayaran Bulan Ke 2|Sudah Di Bayar Tanggal 05/03/2026|25000");
  EXPECT_EQ(shown[10], "Pembayaran Bulan Ke 11|Sudah Di Bayar Tanggal 05/12/2026|25000");
  // The id of the stored row, 9000 + 2. An unpaid month has an empty id, which
  // EditPembayaranKredit takes as a new payment.
  EXPECT_EQ(j.months[1].idTransaksi, "9002");
  EXPECT_TRUE(j.months[0].idTransaksi.empty());
  // Two payments of 25000; the sale line of 250000 is left out.
  EXPECT_EQ(j.paidSum, 50000);
  // A sale paid later at once has no months; a list condition that does not parse fails the read.
  SaleShop once("Kredit", 0, 0);
  EXPECT_FALSE(setDataKredit(*once, once.reopen(kreditParams())).withTenor);
  Json bad = kreditParams();
  // An "or" is outside the condition grammar, so the read must fail rather than go on with a wider
  // condition.
  bad["where"] = "1=1 or id_jenis_transaksi=7";
  EXPECT_ANY_THROW(setDataKredit(*t, t.reopen(bad)));
  Json none = kreditParams();
  none.erase("where");
  EXPECT_EQ(setDataKredit(*t, t.reopen(none)).paidSum, 50000) << "no condition adds no test";
}

// Follows month 3 from refused amounts through the first payment and a new date to its deletion.
// Each step checks the stored row and the record queued for the server, which finds a payment by
// sale code and name, so a changed name must be handled with care.
TEST(EditPembayaranKredit, PayReDateAndDeleteAMonth) {
  SaleShop t("Kredit", 6, 45000);
  t.line(1, "Barang 1", 1, 250000, "Kredit", {{"id_produk", 1}});
  StockForm form = t.reopen(kreditParams());
  auto& s = t->formSlots;
  s.setDate(19, "2026-04-02");
  // Slot 18 is the amount and slot 19 the payment date. An empty amount and a zero are refused
  // with the same message.
  for (const char* amount : {"", "0"}) {
    s.setEdit(18)->setText(amount);
    // The empty id asks for a new payment, and the title carries the trailing blank of an unpaid
    // month.
    EXPECT_EQ(EditPembayaranKredit(*t, form, "", "Pembayaran Bulan Ke 3 "), std::string(kTotalHargaKosong));
  }
  EXPECT_TRUE(t.queued().empty());
  s.setEdit(18)->setText("45000");
  ASSERT_EQ(EditPembayaranKredit(*t, form, "", "Pembayaran Bulan Ke 3 "), std::nullopt);
  Json pay = t.rows("_transaksi_log", "where status_transaksi = 'Terbayar'").at(0);
  // The title's own blank plus the " / " separator make two blanks.
  EXPECT_EQ(pay["nama_transaksi"], "Pembayaran Bulan Ke 3  / PJ-1");
  EXPECT_EQ(pay["jumlah"], 1);
  EXPECT_EQ(pay["harga"], 45000);
  EXPECT_EQ(pay["total"], 45000);
  EXPECT_EQ(pay["tgl"], "2026-04-02");
  EXPECT_EQ(pay["jenis_pembayaran"], "NON TUNAI");
  EXPECT_EQ(pay["status"], "MASUK");
  // The two literals join into one number, 1224030709050317.
  EXPECT_EQ(pay["id_transaksi"].dump(), "12240307090503" "17");  // stem, "1", the kind
  // Only the payment is queued: no header update goes with it, since payments don't change the
  // sale's total.
  EXPECT_EQ(t.records(), Rows{"log insert rows 1"});
  const std::string id = pay["id_transaksi"].dump();
  // Saved again from its paid row: one blank before the slash, an update.
  s.setDate(19, "2026-04-09");
  ASSERT_EQ(EditPembayaranKredit(*t, form, id, "Pembayaran Bulan Ke 3"), std::nullopt);
  pay = t.rows("_transaksi_log", "where status_transaksi = 'Terbayar'").at(0);
  EXPECT_EQ(pay["nama_transaksi"], "Pembayaran Bulan Ke 3 / PJ-1");
  EXPECT_EQ(pay["tgl"], "2026-04-09");
  // Named as the server holds it, by the name it had; it carries the new one.
  EXPECT_EQ(t.records().back(), "log update kode_transaksi='PJ-1' and nama_transaksi='Pembayaran Bulan Ke 3  / PJ-1'");
  // The condition finds the server's row by its old name with two blanks, and the data renames it
  // to the one with a single blank. With the new name in the condition, the row would not be
  // found.
  EXPECT_EQ(Json::parse(t.queued().back()[2])["data"]["nama_transaksi"], "Pembayaran Bulan Ke 3 / PJ-1");
  // months is counted from 0, so index 2 is month 3.
  EXPECT_TRUE(setDataKredit(*t, form).months[2].paid);
  // Deleted: the record, built from the row as stored, first.
  HapusPembayaranKredit(*t, form, id);
  EXPECT_TRUE(t.rows("_transaksi_log", "where status_transaksi = 'Terbayar'").empty());
  EXPECT_EQ(t.records(), (Rows{"log insert rows 1",
                               "log update kode_transaksi='PJ-1' and nama_transaksi='Pembayaran Bulan Ke 3  / PJ-1'",
                               "log delete kode_transaksi='PJ-1' and nama_transaksi='Pembayaran Bulan Ke 3 / PJ-1'"}));
  const Jadwal after = setDataKredit(*t, form);
  // The schedule is read from the stored rows, so deleting the payment is enough to make the month
  // unpaid again.
  EXPECT_FALSE(after.months[2].paid);
  EXPECT_EQ(after.months[2].subtitle, "Belum Di Bayar");
}

// Ids are unique per till and second only: a payment and another sale's line can share one.
TEST(EditPembayaranKredit, AnotherSalesLineOfThePaymentsIdStaysOnBothSides) {
  SaleShop t("Kredit", 12, 45000);
  t.paid(11, "2026-11-10");
  // Has the same id, 9011, as the payment for month 11, but belongs to another sale and is an
  // ordinary product line.
  Json other = saleLine(9011, "Penggaris Isi 12", 1, 15000, "Kredit", {{"id_produk", 2}});
  other["kode_transaksi"] = "PJ-2";
  t.insert("_transaksi_log", other);
  StockForm form = t.reopen(kreditParams());
  t->formSlots.setEdit(18)->setText("10000");
  t->formSlots.setDate(19, "2026-11-12");
  // The id alone matches two rows here, so the update must also be limited to the form's sale.
  ASSERT_EQ(EditPembayaranKredit(*t, form, "9011", "Pembayaran Bulan Ke 11"), std::nullopt);
  HapusPembayaranKredit(*t, form, "9011");
  // The records name the sale and the payment instead of the shared id, so the server can't touch
  // the other sale's line either. The delete uses the name written by the update, with one blank.
  EXPECT_EQ(t.records(), (Rows{"log update kode_transaksi='PJ-1' and nama_transaksi='Pembayaran Bulan Ke 11  / PJ-1'",
                               "log delete kode_transaksi='PJ-1' and nama_transaksi='Pembayaran Bulan Ke 11 / PJ-1'"}));
  const Json kept = t.rows("_transaksi_log", "where kode_transaksi = 'PJ-2'");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["nama_transaksi"], "Penggaris Isi 12");
  // Still its own amount; an update by id alone would have made it 10000.
  EXPECT_EQ(kept[0]["total"], 15000);
  EXPECT_TRUE(t.rows("_transaksi_log", "where kode_transaksi = 'PJ-1'").empty());
}

}  // namespace
}  // namespace lumora::backoffice
