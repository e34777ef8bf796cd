#pragma once
// The QRIS card: one merchant code on the QRIS frame, as a stored code (mode 0, "Hapus Qris"), a code
// just read and not stored yet (mode 1, "Simpan Qris") or a payment code with its amount (mode 2,
// "Share & Cetak Qris"). Drawn only to be captured, it has no button.
#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "qris/qr_code.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// The QR code of text as a picture: modules side x side pixels at most, with a quiet zone of four
// modules, level high. A null picture when the text cannot be a QR code.
QImage qrImage(const std::string& text, int side);

// The modules of a QR code, painted black on white to the widget's size.
class QrView : public QWidget {
  Q_OBJECT
 public:
  QrView(const std::string& text, int side, QWidget* parent = nullptr);
  const std::string& text() const { return text_; }
  void setSide(int side) { setFixedSize(side, side); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string text_;
  qris::QrMatrix matrix_;
};

class GenerateQris : public QWidget {
  Q_OBJECT
 public:
  enum Mode { view = 0, baru = 1, payment = 2 };

  GenerateQris(Context& ctx, nlohmann::ordered_json record, int mode, int64_t amount, bool capture,
               QWidget* parent = nullptr);

  const nlohmann::ordered_json& record() const { return record_; }
  int mode() const { return mode_; }
  int64_t amount() const { return amount_; }
  QrView* qr() const { return qr_; }
  // Null when the card is drawn for a capture.
  QPushButton* button() const { return button_; }
  // Fits the card into a view of that height: the code grows no larger than leaves its texts (the
  // amount among them) in view, down to a side a phone still reads.
  void fitHeight(int height);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void simpan();
  void hapus();
  void placeCorner();

  Context& ctx_;
  nlohmann::ordered_json record_;
  int mode_;
  int64_t amount_;
  bool capture_;
  QWidget* panel_ = nullptr;
  QWidget* corner_ = nullptr;
  QrView* qr_ = nullptr;
  int qrSide_ = 0;  // the code's side where there is room
  QPushButton* button_ = nullptr;
};

}  // namespace lumora::app
