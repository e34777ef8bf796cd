// Printing from the cashier's pages to a loopback printer: an older sale found and printed again
// from the reprint page, the open cart as a bill and as a check list, and the QRIS ticket whose QR
// code carries the amount.
#include "app/printing/preview_nota.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/printing/cart_print.h"
#include "app/forms/datetime.h"
#include "app/forms/spinner.h"
#include "app/printing/printer_bluetoth.h"
#include "app/printing/receipt_dialogs.h"
#include "qris/scanner_qris.h"
#include "support/choice_pick.h"
#include "support/app_fixture.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/printing_app.h"

namespace lumora::app {
namespace {

using lumora::testing::decodeEscPos;
using lumora::testing::EscPosItem;
using lumora::testing::EscPosSink;
using lumora::testing::escPosLines;
using lumora::testing::PrintingApp;
using lumora::testing::saleLine;
using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

// Compares whole lines, so "Total" alone does not match a line that also carries an amount.
bool contains(const Lines& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// left, then right against the end of a 58 mm line.
std::string lr(const std::string& l, const std::string& r) { return l + std::string(32 - l.size() - r.size(), ' ') + r; }

// Picks choice in a plain drop-down by keyboard, as a user would.
void pick(SpinnerStandar* box, const QString& choice) { lumora::testing::pickChoice(box, choice); }

// Picks choice from a searchable drop-down's dialog: typed into the search, then clicked.
void pick(SpinnerDialog* box, const QString& choice) {
  // Opening gives the list to search in. If there is none the ASSERT ends this helper but not the
  // test that called it.
  ChoiceList* list = box->open();
  ASSERT_NE(list, nullptr);
  // Six characters narrow the list without settling the choice: for "Bu Ani - PJ-LAMA" only "Bu
  // Ani" is typed, which other sales to the same customer would match too. The loop below
  // therefore compares the full text.
  QTest::keyClicks(list->searchBox(), choice.left(6));
  // Applied directly so that the rows are filtered before the loop looks at which of them are
  // hidden.
  list->applySearch();
  QListWidget* items = list->list();
  for (int row = 0; row < items->count(); ++row)
    if (!items->item(row)->isHidden() && items->item(row)->text() == choice) {
      // Item views take mouse events on their viewport, and visualItemRect is given in its
      // coordinates. The return follows at once because the click may close the list, after which
      // its items should not be touched.
      QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(items->item(row)).center());
      return;
    }
  FAIL() << "no choice " << choice.toStdString();
}

// Picks a date in a date field's calendar.
void pickDate(Datetime* field, QDate date) {
  DatePickerDialog* picker = field->openPicker();
  ASSERT_NE(picker, nullptr);
  picker->calendar()->setSelectedDate(date);
  picker->confirm();
}

TEST(TransaksiNota, AnOlderSaleIsFoundAndPrintedAgain) {
  PrintingApp app;
  Context& ctx = app.context();
  EscPosSink sink;
  app.printerAt(sink.port());
  app.saveSale("PJ-LAMA");
  // Moves the sale out of today so that the page opens with an empty list. The date expected on
  // the printed receipt, 01/03/2024, is this one too.
  db::updateSqlite(ctx.db(), app.table("_transaksi"), "tgl = '2024-03-01'", "kode_transaksi = 'PJ-LAMA'");

  auto* page = new TransaksiNota(ctx);
  app.root->navigator()->push(page);
  // Lets the event loop run briefly, so that work queued while the page opened is done before the
  // list is checked.
  QTest::qWait(5);
  // Today lists nothing; the list follows new dates once searched.
  EXPECT_TRUE(page->transaksiChoice()->choices().empty());
  EXPECT_EQ(lumora::testing::labelTexts(page->receiptSection()), QStringList{"Transaksi Belum Di Pilih"});
  // Pressed with nothing picked: the page answers with a warning and opens no receipt dialog.
  QTest::mouseClick(page->cetakBillButton()->findChild<QPushButton*>("cetakBill"), Qt::LeftButton);
  EXPECT_TRUE(app.toasted("Transaksi Belum Di Pilih"));
  EXPECT_EQ(app.dialogs()->openCount(), 0);

  pickDate(page->findChild<Datetime*>("dariTanggal"), QDate(2024, 3, 1));
  // The form slot takes the new date at once, as year-month-day, while the list of sales stays as
  // it was until the search button is pressed.
  EXPECT_EQ(ctx.formSlots.getDateku("7"), "2024-03-01");
  EXPECT_TRUE(page->transaksiChoice()->choices().empty());  // not until the search
  QTest::mouseClick(page->searchButton(), Qt::LeftButton);
  ASSERT_EQ(page->transaksiChoice()->choices().size(), 1u);
  pick(page->transaksiChoice(), "Bu Ani - PJ-LAMA");
  EXPECT_EQ(ctx.formSlots.getSpinnertxt("9"), "Bu Ani - PJ-LAMA");
  // The choice reads customer, dash, code, and the page has to take the code alone out of it,
  // since that is what the receipt dialog is opened with.
  EXPECT_EQ(page->shownKode(), "PJ-LAMA");
  EXPECT_TRUE(lumora::testing::labelTexts(page->receiptSection()).contains("PJ-LAMA"));
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "reprint_page.png"));

  QTest::mouseClick(page->cetakBillButton()->findChild<QPushButton*>("cetakBill"), Qt::LeftButton);
  auto* dialog = qobject_cast<NotaDialog*>(app.topDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->kodeTransaksi(), "PJ-LAMA");
  QTest::mouseClick(dialog->findChild<QPushButton*>("notaCetak"), Qt::LeftButton);
  auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  const Lines lines = escPosLines(jobs[0]);
  EXPECT_TRUE(contains(lines, "01/03/2024"));
  // "PJ-LAMA" (7) and "TUNAI" (5) leave 20 spaces on a 32 character line.
  EXPECT_TRUE(contains(lines, lr("PJ-LAMA", "TUNAI")));

  // A new payment kind drops the pick.
  pick(page->jenisChoice(), "NON TUNAI");
  // The slot, the list and the shown receipt must be cleared together; a leftover in one of them
  // could let a sale of the former payment kind be printed.
  EXPECT_EQ(ctx.formSlots.getSpinnertxt("9"), "");
  EXPECT_TRUE(page->transaksiChoice()->choices().empty());
  EXPECT_EQ(lumora::testing::labelTexts(page->receiptSection()), QStringList{"Transaksi Belum Di Pilih"});
}

// A shop with an open cart: the same product twice, 2 pieces at 12.500 and 1 piece at 0, which
// counts as a bonus. The totals are worked out after both rows are in, because the tests pass the
// resulting total on to the print: 2 x 12.500 + 1 x 0 = 25.000.
struct CartShop : PrintingApp {
  CartShop() {
    auto& db = context().db();
    lumora::testing::insertRow(db, table("_transaksi_log"),
                               saleLine(601, "PRD1 / Sabun Mandi", 2, 12500, "Keranjang", {{"id_produk", 1}}));
    lumora::testing::insertRow(db, table("_transaksi_log"),
                               saleLine(601, "PRD1 / Sabun Mandi", 1, 0, "Keranjang", {{"id_produk", 1}}));
    sales::setJumlahData(context());
  }
};

TEST(PrintProdukKeranjang, BillAndCheckListReachThePrinter) {
  CartShop app;
  Context& ctx = app.context();
  EscPosSink sink;
  app.printerAt(sink.port());
  std::vector<bool> results;
  int prints = 0;
  // With a printer connected the action runs without the sheet; the counter shows later that it
  // ran exactly once.
  whenPrinterConnected(ctx, app.root.get(), [&] {
    ++prints;
    printProdukKeranjang(ctx, app.root.get(), false, ctx.pos.total, "Meja 1", [&](bool ok) { results.push_back(ok); });
  });
  ASSERT_EQ(lumora::testing::printouts(sink, 1).size(), 1u);
  // The first result is awaited before the second print starts, so the first job is surely the
  // bill and the second the check list.
  QTRY_COMPARE(results.size(), size_t{1});
  printProdukKeranjang(ctx, app.root.get(), true, ctx.pos.total, "Meja 1", [&](bool ok) { results.push_back(ok); });
  auto jobs = lumora::testing::printouts(sink, 2);
  ASSERT_EQ(jobs.size(), 2u);
  // The callbacks write into local variables by reference, so both must have run before the test
  // ends.
  QTRY_COMPARE(results.size(), size_t{2});
  EXPECT_EQ(prints, 1);
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_EQ(std::count(app.ui.toasts.begin(), app.ui.toasts.end(), "Berhasil Ter Print"), 2);

  const Lines bill = escPosLines(jobs[0]);
  EXPECT_TRUE(contains(bill, "Meja 1"));
  EXPECT_TRUE(contains(bill, lr("2 x Rp12.500", "Rp25.000")));
  EXPECT_TRUE(contains(bill, lr("Total Keseluruhan", "Rp25.000")));
  const Lines list = escPosLines(jobs[1]);
  // The list counts the free piece with the paid ones: 2 paid and 1 bonus make 3. "2 Item" (6) and
  // "3 Item _____" (12) leave 14 spaces between them.
  EXPECT_TRUE(contains(list, lr("2 Item", "3 Item _____")));
  EXPECT_TRUE(contains(list, "Bonus 1 Item"));
  // The check list is for counting goods, so the total that the bill carries must be absent from
  // it.
  EXPECT_FALSE(contains(list, lr("Total Keseluruhan", "Rp25.000")));
}

TEST(PrintProdukKeranjang, NoPrinterOpensTheSheetAndADeadOneWarns) {
  CartShop app;
  Context& ctx = app.context();
  int prints = 0, closed = 0;
  // The first action is for a connected printer, the second for a sheet closed without one.
  // Exactly one of them is expected to run, here the second.
  whenPrinterConnected(ctx, app.root.get(), [&] { ++prints; }, [&] { ++closed; });
  ASSERT_NE(app.topDialog(), nullptr);
  EXPECT_NE(qobject_cast<PrinterBluetoth*>(app.topDialog()), nullptr);
  QTest::mouseClick(app.topDialog()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));  // above the sheet
  QTRY_COMPARE(closed, 1);
  EXPECT_EQ(prints, 0);

  // Now a printer counts as connected but does not answer, so the print is attempted and fails on
  // its own.
  app.printerAt(lumora::testing::deadPort());
  std::vector<bool> results;
  printProdukKeranjang(ctx, app.root.get(), false, ctx.pos.total, "Meja 1", [&](bool ok) { results.push_back(ok); });
  // The callback has to run on failure as well, with false; a caller waiting for it would
  // otherwise hang. The longer wait leaves time for the connection attempt to give up.
  QTRY_COMPARE_WITH_TIMEOUT(results.size(), size_t{1}, 6000);
  EXPECT_FALSE(results[0]);
  EXPECT_TRUE(app.toasted("Printer Tidak Dapat Dihubungi"));
  EXPECT_FALSE(app.toasted("Berhasil Ter Print"));
}

TEST(PrintQRIS, TheTicketsQrCodeCarriesTheAmount) {
  PrintingApp app;
  Context& ctx = app.context();
  EscPosSink sink;
  app.printerAt(sink.port());
  ctx.formSlots.setEdit(10)->setText("PJ-9");
  ctx.formSlots.setSpinnertxt(12, "NON TUNAI");
  ctx.qris.merchant_codes = Json::array();
  // The second code equals the domain inside the stored QR text, and the first is the same domain
  // without the "ID.CO." prefix: "ID.CO." + "CONTOH.WWW" = "ID.CO.CONTOH.WWW".
  ctx.qris.bank_codes = Json::array({{{"kode1", "CONTOH.WWW"}, {"kode2", "ID.CO.CONTOH.WWW"}, {"nomorid", "ID.CO."}}});
  const std::string stored =
      "00020101021126680016ID.CO.CONTOH.WWW01189360999900000123450215M000000000123450303UMI51440014ID.CO.QRIS.WWW0215"
      "ID10200000001230303UMI5204541153033605802ID5911TOKO CONTOH6007BANDUNG6105401116304A446";
  // The stored text has no amount field, as its currency field is followed directly by the
  // country. The payment made here is a new code that carries 25.000.
  auto pay = qris::qrisPayment(ctx, Json{{"qrcode_lengkap", stored}}, 25000);
  ASSERT_TRUE(pay);
  std::vector<bool> results;
  printQRIS(ctx, app.root.get(), pay->record, pay->amount, [&](bool ok) { results.push_back(ok); });
  auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  QTRY_COMPARE(results, std::vector<bool>{true});
  // Checked after the result has arrived; earlier, an empty list would prove nothing.
  EXPECT_TRUE(app.ui.toasts.empty());  // no success toast on the ticket

  // Stays empty when the ticket holds no QR code, so a missing code is told apart from one with
  // empty text.
  std::optional<std::string> qr;
  for (const EscPosItem& item : decodeEscPos(jobs[0]))
    if (item.kind == EscPosItem::Kind::qr) qr = item.text;
  ASSERT_TRUE(qr);
  EXPECT_EQ(*qr, pay->record["qrcode_lengkap"].get<std::string>());
  // QRIS fields are written as id, length, value: "54" is the amount, "05" its five digits, then
  // "25000".
  EXPECT_NE(qr->find("540525000"), std::string::npos);
  // Adding the amount changes the text that the checksum at the end covers, so it has to be worked
  // out anew; keeping the stored one would make the code invalid.
  EXPECT_TRUE(qris::_validateChecksum(*qr));
  EXPECT_TRUE(contains(escPosLines(jobs[0]), "TOTAL : Rp25.000"));
}

}  // namespace
}  // namespace lumora::app
