// The on-screen receipt: what it shows for a saved sale, its sections and sums, the flags, a code
// with no sale, the zig-zag card; and the preview page's Enter key.
#include "app/printing/nota_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app/printing/nota_text.h"
#include "app/printing/preview_nota.h"
#include "support/app_fixture.h"
#include "support/printing_app.h"

namespace lumora::app {
namespace {

using lumora::testing::labelTexts;
using lumora::testing::PrintingApp;
using lumora::testing::saleLine;
using Json = nlohmann::ordered_json;

// A stored sale of any shape: its header and lines.
void storeSale(PrintingApp& app, const std::string& kode, Json header, const std::vector<Json>& lines) {
  // The code and type are always overwritten, while the fields below are filled in only when
  // absent. A key given with an empty text counts as present, so a test can store an empty payment
  // kind.
  header["kode_transaksi"] = kode;
  header["id_jenis_transaksi"] = 7;
  if (!header.contains("tgl")) header["tgl"] = "2024-03-07";
  if (!header.contains("nama_transaksi")) header["nama_transaksi"] = "Bu Ani";
  if (!header.contains("jenis_pembayaran")) header["jenis_pembayaran"] = "TUNAI";
  if (!header.contains("status_transaksi")) header["status_transaksi"] = "Tersimpan";
  lumora::testing::insertRow(app.context().db(), app.table("_transaksi"), header);
  // Each line is copied, so the caller's list stays as it was; the code written into it ties the
  // line to its header.
  for (Json l : lines) {
    l["kode_transaksi"] = kode;
    lumora::testing::insertRow(app.context().db(), app.table("_transaksi_log"), l);
  }
}

// Pushes the widget onto the navigator and lets events run briefly, so that it is laid out before
// its texts are read.
QWidget* shown(PrintingApp& app, QWidget* w) {
  app.root->navigator()->push(w);
  QTest::qWait(5);
  return w;
}

TEST(SetNota, ShowsTheSavedSaleInItsCard) {
  PrintingApp app;
  const std::string kode = app.saveSale();
  QWidget* nota = shown(app, setNota(app.context(), kode));
  ASSERT_NE(qobject_cast<NotaCard*>(nota), nullptr);
  // The order matters as well as the texts. The sums are 2 x 12,500 + 3 x 5,000 = 40,000, and
  // 60,000 paid leaves 20,000 in change.
  EXPECT_EQ(labelTexts(nota),
            (QStringList{"TOKO MAJU", "Jl. Merdeka 1", "No Telepon 0812345", QString::fromStdString(kode), "TUNAI",
                         "07/03/2024", "Bu Ani", "Sabun Mandi", "2 x Rp12.500", "Rp25.000", "Teh Botol", "3 x Rp5.000",
                         "Rp15.000", "Total", "Rp40.000", "Total Uang Pembayaran", "Rp60.000", "Total Biaya", "Rp40.000",
                         "Total Kembalian", "Rp20.000"}));
  EXPECT_NE(nota->findChild<QLabel*>("notaFooter")->pixmap().height(), 0);
}

TEST(SetNota, SectionsAndSumsOfAnAwkwardSale) {
  PrintingApp app;  // a retail shop
  // The three lines with id 101 merge into one entry: price 12,500 gives the normal row, price 0
  // the "Bonus 1" row and price -2,000 the "Potongan" row, so its sum is 25,000 - 2,000 = 23,000.
  // The stored total of 53,900 is deliberately not the sum of the lines (38,900), which shows that
  // the totals are worked out from the header.
  storeSale(app, "PJ-1", {{"total", 53900}, {"total_uang", 60000}, {"total_kembalian", -6100}},
            {saleLine(101, "PRD1 / Sabun Mandi", 2, 12500, "Tersimpan", {{"id_produk", 1}}),
             saleLine(101, "PRD1 / Sabun Mandi", 1, 0, "Tersimpan", {{"id_produk", 1}}),
             saleLine(101, "PRD1 / Sabun Mandi", 1, -2000, "Tersimpan", {{"id_produk", 1}}),
             saleLine(103, "Potongan Keseluruhan", 1, -1000, "Tersimpan", {{"id_produk", -1}}),
             saleLine(104, "Ongkir Kurir Reguler Kota Bandung Timur", 1, 10000, "Tersimpan",
                      {{"id_produk", 0}, {"id_pengiriman", 3}}),
             saleLine(105, "Biaya Layanan", 1, 2000, "Tersimpan", {{"id_produk", 0}}),
             saleLine(106, "PPN - PJ-1", 1, 4900, "Tersimpan", {{"id_produk", -10}})});
  QWidget* nota = shown(app, setNota(app.context(), "PJ-1"));
  const QStringList texts = labelTexts(nota);
  // Skips the heading rows up to the customer name, which storeSale filled in. Were the name
  // missing, indexOf would give -1 and the whole list would be compared, so the check would fail
  // rather than pass by chance.
  const QStringList body = texts.mid(texts.indexOf("Bu Ani") + 1);
  // Extra lines are placed by their ids: the one with an id_pengiriman comes before the first
  // "Total", id_produk -1 is a discount, 0 without a delivery is a fee after that total, and -10
  // is the tax, its label cut before the dash. Each total builds on the last: 47,000 + 2,000 =
  // 49,000, and 49,000 + 4,900 = 53,900.
  EXPECT_EQ(body, (QStringList{"Sabun Mandi", "2 x Rp12.500", "Bonus 1", "Potongan Rp2.000", "Rp23.000",
                               "Ongkir Kurir Reguler Kota Band...", "Rp10.000",   // plain, cut at 30
                               "Potongan Keseluruhan", "-Rp1.000",              // discount
                               "Total", "Rp47.000",                             // 53900 - 2000 - 4900
                               "Biaya Layanan", "Rp2.000", "Total Biaya", "Rp49.000",
                               "PPN ", "Rp4.900",
                               "Total Uang Pembayaran", "Rp60.000", "Total Biaya", "Rp53.900", "Total Kembalian",
                               "Rp6.100"}));  // the change handed back; -6,100 stays stored
}

TEST(SetNota, CreditSaleFlagsOffAndNoSale) {
  PrintingApp app;
  auto& a = app.context().akun;
  // Each flag removes its own row: shop name, address, telephone, code and customer name. The
  // payment kind and the date have no flag here and stay.
  a.nota_nama_unit_usaha = a.nota_alamat = a.nota_tlp = a.nota_kode_transaksi = a.nota_nama_transaksi = false;
  // The "Kredit" line is the goods sold, the "Terbayar" lines are instalments paid. These are
  // summed apart from the goods: 10,000 + 10,000 = 20,000, which leaves 50,000 - 20,000 = 30,000
  // to pay.
  storeSale(app, "PJ-K", {{"total", 50000}, {"status_transaksi", "Kredit"}, {"jenis_pembayaran", "NON TUNAI"}},
            {saleLine(201, "PRD1 / Kulkas", 1, 50000, "Kredit", {{"id_produk", 1}}),
             saleLine(202, "Pembayaran Bulan Ke 1", 1, 10000, "Terbayar", {{"id_produk", 0}}),
             saleLine(203, "Pembayaran Bulan Ke 2", 1, 10000, "Terbayar", {{"id_produk", 0}})});
  QWidget* nota = shown(app, setNota(app.context(), "PJ-K"));
  EXPECT_EQ(labelTexts(nota),
            (QStringList{"NON TUNAI", "07/03/2024", "Kulkas", "1 x Rp50.000", "Rp50.000", "Total", "Rp50.000",
                         "Pembayaran Kredit", "Pembayaran Bulan Ke 1", "Rp10.000", "Pembayaran Bulan Ke 2", "Rp10.000",
                         "Total Pembayaran", "Rp20.000", "Sisa Pembayaran", "Rp30.000", "PENJUALAN KREDIT"}));

  // For an unknown code setNota still returns a widget, one that carries a message, while notset
  // and setNotaThema return null. Their callers have to check before using the result.
  QWidget* missing = shown(app, setNota(app.context(), "PJ-TIDAK-ADA"));
  EXPECT_EQ(labelTexts(missing), QStringList{"Transaksi Tidak Ditemukan"});
  EXPECT_EQ(notset(app.context(), "PJ-TIDAK-ADA"), nullptr);
  EXPECT_EQ(setNotaThema(app.context(), "PJ-TIDAK-ADA"), nullptr);
}

// The screens draw the receipt's rows with one widget; the share picture keeps them as labels. Both
// show the same picture, receipt by receipt and width by width, down to long words and empty texts.
TEST(SetNota, PaintedRowsLookLikeTheirLabels) {
  PrintingApp app;
  auto& a = app.context().akun;
  const std::string simple = app.saveSale();
  storeSale(app, "PJ-1", {{"total", 53900}, {"total_uang", 60000}, {"total_kembalian", -6100}},
            {saleLine(101, "PRD1 / Sabun Mandi Wangi Dengan Nama Yang Panjang Sekali Untuk Dibungkus", 2, 12500,
                      "Tersimpan", {{"id_produk", 1}}),
             saleLine(101, "PRD1 / Sabun Mandi", 1, 0, "Tersimpan", {{"id_produk", 1}}),
             saleLine(101, "PRD1 / Sabun Mandi", 1, -2000, "Tersimpan", {{"id_produk", 1}}),
             saleLine(102, "PRD2 / Kata_panjang_tanpa_spasi_sama_sekali_xxxxxxxxxxxxxxxxxxxx", 3, 123456789,
                      "Tersimpan", {{"id_produk", 2}}),
             saleLine(103, "Potongan Keseluruhan", 1, -1000, "Tersimpan", {{"id_produk", -1}}),
             saleLine(104, "Ongkir Kurir Reguler Kota Bandung Timur", 1, 10000, "Tersimpan",
                      {{"id_produk", 0}, {"id_pengiriman", 3}}),
             saleLine(105, "Biaya Layanan", 1, 2000, "Tersimpan", {{"id_produk", 0}}),
             saleLine(106, "PPN - PJ-1", 1, 4900, "Tersimpan", {{"id_produk", -10}})});
  // The payment kind is given as an empty text, so storeSale does not replace it, and the name has
  // no space at which it could wrap.
  storeSale(app, "PJ-K",
            {{"total", 50000}, {"status_transaksi", "Kredit"}, {"jenis_pembayaran", ""},
             {"nama_transaksi", "Pelanggan_dengan_nama_tanpa_spasi_yang_panjang_sekali"}},
            {saleLine(201, "PRD1 / Kulkas", 1, 50000, "Kredit", {{"id_produk", 1}}),
             saleLine(202, "Pembayaran Bulan Ke 1", 1, 10000, "Terbayar", {{"id_produk", 0}})});
  // One page serves as parent for all the columns, so both kinds are drawn in the same
  // surroundings.
  auto* page = new QWidget;
  shown(app, page);
  for (bool flags : {true, false}) {
    a.nota_alamat = a.nota_kode_transaksi = flags;
    // Long enough to need several lines at the narrow widths, where a difference in wrapping would
    // show.
    a.alamat = "Jl. Merdeka 1 RT 01 RW 02 Kelurahan Sukamaju Kecamatan Sukajadi Kota Bandung 40123";
    for (const std::string& kode : {simple, std::string("PJ-1"), std::string("PJ-K")}) {
      for (int width : {280, 330, 420, 700}) {
        // Indexed by the bool below: pictures[1] holds the labels, pictures[0] the painted rows.
        QImage pictures[2];
        for (bool labels : {true, false}) {
          QWidget* column = notaColumn(app.context(), kode, false, labels);
          ASSERT_NE(column, nullptr);
          // Setting a parent hides a widget, so show() has to come after it; settle() then
          // finishes the layout before the picture is taken.
          column->setParent(page);
          column->resize(width, 1200);
          column->show();
          app.settle();
          pictures[labels] = column->grab().toImage();
          // Removed before the next round, so that no earlier column is left on the page beside
          // the one being grabbed.
          delete column;
        }
        // The images must match pixel for pixel. The message names the receipt, width and flags,
        // as this one line is reached for 2 x 3 x 4 = 24 cases.
        EXPECT_EQ(pictures[0], pictures[1]) << kode << " at " << width << (flags ? "" : " flags off");
      }
    }
  }
}

TEST(ZigZagClipper, TwentyFourTeethFifteenDeepTopAndBottom) {
  // 240 / 24 = 10 puts one turn of the edge at x = 10 and the next at x = 20, which are the
  // positions probed below.
  const QPainterPath path = ZigZagClipper(QSizeF(240, 100));
  // The teeth cut into the card and do not stick out of it, so the path still fills the full size.
  EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 240, 100));
  EXPECT_TRUE(path.contains(QPointF(120, 50)));
  EXPECT_FALSE(path.contains(QPointF(10, 2)));    // the first top tooth dips to (10, 15)
  EXPECT_TRUE(path.contains(QPointF(20, 2)));     // between teeth the edge is at 0
  EXPECT_FALSE(path.contains(QPointF(10, 98)));   // bottom edge rises to (10, 85)
  // Just above the cut at (10, 85), so the card is whole again here.
  EXPECT_TRUE(path.contains(QPointF(10, 80)));
}

// On a 1024x600 screen the receipt's amounts stay whole: no label runs past the window's right edge.
TEST(PreviewNota, AmountsFitA1024By600Window) {
  PrintingApp app("10002", {1024, 600});
  app.saveSale();
  auto* page = new PreviewNota(app.context(), [] {});
  shown(app, page);
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "on_screen_receipt_1024.png"));
  const QRect window = app.root->rect();
  for (QLabel* l : page->findChildren<QLabel*>()) {
    // Hidden labels may never have been laid out and empty ones show nothing, so their positions
    // prove nothing.
    if (!l->isVisible() || l->text().isEmpty()) continue;
    // A label's position is relative to its parent; it is mapped to the root so that it can be
    // compared with the window's edge.
    const QRect r(l->mapTo(app.root.get(), QPoint(0, 0)), l->size());
    EXPECT_LE(r.right(), window.right()) << l->text().toStdString();
    // A label that does not wrap is clipped when narrower than its hint. One that wraps can break
    // its text instead, so it is exempt.
    if (!l->wordWrap()) EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->text().toStdString();
  }
  // The receipt's rows are drawn by one widget: its texts are held to the same.
  const auto painted = page->findChildren<NotaText*>();
  // Stops the test here if the widget is missing, because front() below needs an element.
  ASSERT_EQ(painted.size(), 1);
  int unwrapped = 0;  // the amounts and the payment kind at the right ends
  for (const NotaText::Placed& t : painted.front()->placed()) {
    if (t.text.isEmpty()) continue;
    const QRect r(painted.front()->mapTo(app.root.get(), t.rect.topLeft()), t.rect.size());
    EXPECT_LE(r.right(), window.right()) << t.text.toStdString();
    // The painted counterpart of the label check: needed is the width the text takes, and the
    // rectangle must hold it.
    if (!t.wrap) EXPECT_GE(t.rect.width(), t.needed) << t.text.toStdString();
    unwrapped += t.wrap ? 0 : 1;
  }
  // The sale has the payment kind, two line sums, the total, and the paid, cost and change
  // amounts: 1 + 2 + 1 + 3 = 7. The count also keeps the loop from passing with nothing placed.
  EXPECT_EQ(unwrapped, 7);
}

TEST(PreviewNota, ShowsTheSaleOfSlotTenAndEnterRunsThePayStep) {
  PrintingApp app;
  const std::string kode = app.saveSale();
  int steps = 0;
  // The page is given no code: it finds the sale through the context, where saveSale left it. The
  // callback stands for the pay step and only counts.
  auto* page = new PreviewNota(app.context(), [&] { ++steps; });
  shown(app, page);
  EXPECT_TRUE(labelTexts(page).contains(QString::fromStdString(kode)));
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "on_screen_receipt.png"));
  // The page has to take the focus by itself, since nothing here sets it; otherwise a cashier's
  // Enter would go elsewhere.
  QTRY_VERIFY(page->hasFocus());
  QTest::keyClick(page, Qt::Key_Return);
  // The keypad's Enter comes with KeypadModifier set, so it must count although other modifiers do
  // not. Of the three presses, Return and keypad Enter make the 2 steps.
  QTest::keyClick(page, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(page, Qt::Key_Return, Qt::ShiftModifier);  // with a modifier: not the pay step
  EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace lumora::app
