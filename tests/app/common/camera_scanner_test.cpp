// The camera scanning page: codes read from pictures, and a typed code where there is no camera.
#define ZX_USE_UTF8
#include "app/common/camera_scanner.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/common/dialogs.h"
#include "app/startup/my_app.h"
#include "support/form_page.h"

namespace lumora::app {
namespace {

// Draws a code as a black and white picture with a quiet border. The picture takes its size from
// the matrix that comes back, not from w and h, so the loops stay inside both even if the writer
// settles on another size.
QImage codePicture(ZXing::BarcodeFormat format, const std::string& text, int w, int h) {
  ZXing::BitMatrix m = ZXing::MultiFormatWriter(format).setMargin(10).encode(text, w, h);
  QImage img(m.width(), m.height(), QImage::Format_Grayscale8);
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) img.setPixel(x, y, m.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return img;
}

TEST(CameraScanner, ReadsBarcodesInBarcodeModeAndQrCodesOtherwise) {
  QImage ean = codePicture(ZXing::BarcodeFormat::EAN13, "8991234567891", 400, 160);
  EXPECT_EQ(decodeBarcode(ean, true), "8991234567891");
  // The same code at three quarters of its size (400x160 to 300x120) and in another pixel format
  // must still be read.
  EXPECT_EQ(decodeBarcode(ean.scaled(300, 120).convertToFormat(QImage::Format_RGB32), true), "8991234567891");
  QImage qr = codePicture(ZXing::BarcodeFormat::QRCode, "00020101021126", 240, 240);
  EXPECT_EQ(decodeBarcode(qr, false), "00020101021126");
  // The mode restricts what is looked for: a good QR code gives the empty text in barcode mode,
  // the same answer as a blank or a null picture.
  EXPECT_EQ(decodeBarcode(qr, true), "");
  QImage blank(200, 100, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_EQ(decodeBarcode(blank, true), "");
  EXPECT_EQ(decodeBarcode(QImage(), true), "");
}

TEST(CameraScanner, WithoutACameraATypedCodeServesAndCancelAnswersMinusOne) {
  lumora::testing::FormPage p;
  QtBarcodeScanner scanner([&] { return static_cast<QWidget*>(p.root.get()); });
  QString shown;
  // The scan call below returns only once its page is closed, so the typing is queued beforehand
  // and runs while that call waits.
  QTimer::singleShot(0, [&] {
    auto* page = p.root->dialogs()->topCard()->findChild<QLineEdit*>("scanTypedCode")->parentWidget();
    // Read while the page is open, because the page is closed by the time the checks below run.
    shown = page->findChild<QLabel*>("scanPreview")->text();
    lumora::testing::saveGrab(p.root.get(), "camera_scan_page.png");
    auto* typed = page->findChild<QLineEdit*>("scanTypedCode");
    QTest::keyClicks(typed, "8991234567891");
    QTest::keyClick(typed, Qt::Key_Return);
  });
  EXPECT_EQ(scanner.scan(ScanRequest{}), "8991234567891");
  EXPECT_TRUE(shown.startsWith("Kamera Tidak Ditemukan"));
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);

  QTimer::singleShot(0, [&] {
    QTest::mouseClick(p.root->dialogs()->topCard()->findChild<QPushButton*>("scanCancel"), Qt::LeftButton);
  });
  EXPECT_EQ(scanner.scan(ScanRequest{}), "-1");
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);

  QtBarcodeScanner nowhere([] { return static_cast<QWidget*>(nullptr); });
  // With no widget to show the page on, the answer must come at once: nothing is queued here that
  // could close a page.
  EXPECT_EQ(nowhere.scan(ScanRequest{}), "-1");
}

}  // namespace
}  // namespace lumora::app
