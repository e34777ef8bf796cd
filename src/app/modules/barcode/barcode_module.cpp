// The barcode module: codes read from pictures through zxing-cpp, loaded the first time a picture is
// read for a code (a camera frame, a chosen QR picture).
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QString>

extern "C" Q_DECL_EXPORT void lumora_decode_barcode(const QImage& image, bool barcodeMode, QString* code) {
  QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                        static_cast<int>(grey.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(barcodeMode ? ZXing::BarcodeFormat::LinearCodes : ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (result.isValid()) *code = QString::fromStdString(result.text());
}
