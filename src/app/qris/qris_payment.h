#pragma once
// The screens around the shop's stored QRIS codes: the payment sheet that picks a merchant and shows
// its code with the amount (getQRIS), the print-and-share dialog of a payment code (ShowAlertQRIS),
// and the flow that reads a new merchant code by camera, picture or typing (QRISScanner).
#include <QString>
#include <QWidget>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

class QLabel;
class QPixmap;
class QPushButton;

namespace lumora {
class Context;
}

namespace lumora::app {

class CameraScanPage;

// The wallet picture of the merchant lists, drawn at any size (opacity 0..1).
QPixmap walletPicture(int size, double opacity);
// One stored merchant as a list row ("qrisEntry"): the wallet, merchant_name + " - " + bank, below it
// "NMID : " + tanda_id + merchant_id + " - " + merchant_city, and a chevron.
QPushButton* merchantEntry(const nlohmann::ordered_json& merchant);

// "Pilih Pembayaran QRIS": a sheet of 80 % of the window listing the stored merchant codes; picking
// one shows its payment code for amountText (whole rupiah as digits) in a sheet of 95 %. With no
// stored code the sheet says where to add one ("QRIS Setting"). Answers the sheet.
QWidget* getQRIS(Context& ctx, QWidget* context, const std::string& amountText);

// The sheet of 95 % of the window holding a card; answers the card.
QWidget* openQrisCardSheet(Context& ctx, QWidget* context, const nlohmann::ordered_json& record, int mode,
                           int64_t amount);

// "INFORMASI" / "Share dan Cetak QRIS" with "Cetak QRIS", "Share QRIS" and "Tutup"; returns at once.
void ShowAlertQRIS(Context& ctx, QWidget* context, const nlohmann::ordered_json& record, int64_t amount);

class GenerateQris;

// The card's picture written as a PNG to its share file in the documents folder (qris::qrisSharePath,
// today's date). Answers the file, or empty when it could not be written.
QString writeQrisPicture(Context& ctx, GenerateQris& card);

// "Share QRIS": under the wait dialog the payment card is drawn off screen in its capture form,
// written to its share file a second later and handed to the share sheet; done(ok) when it is over.
void shareQris(Context& ctx, QWidget* context, const nlohmann::ordered_json& record, int64_t amount,
               std::function<void(bool)> done = {});

// The dialog of QRISScanner: the camera page for QR codes, a picture file, and the typed code on
// form slot 2 with "Proses QRIS".
class QrisScannerDialog : public QWidget {
  Q_OBJECT
 public:
  QrisScannerDialog(Context& ctx, int screenHeight, std::function<void(const QString&)> onRead,
                    std::function<void()> onTyped, QWidget* parent = nullptr);
  CameraScanPage* cameraPage() const { return camera_; }
  // A picture of a QR code, as the camera would have seen it; false when no code is read from it.
  bool readPicture(const QString& path);
  // "Proses QRIS".
  void prosesQris();

 private:
  Context& ctx_;
  std::function<void(const QString&)> onRead_;
  std::function<void()> onTyped_;
  CameraScanPage* camera_ = nullptr;
};

// Reads a new merchant code: the code tables reloaded under the wait dialog, then the dialog above.
// A code read by camera or picture closes the dialog; a typed one leaves it open. An accepted code
// (it rebuilds to itself exactly) opens the card to store it (mode 1). refresh runs when a card it
// opened has closed, so the caller can show the codes again.
void QRISScanner(Context& ctx, QWidget* context, std::function<void()> refresh);

}  // namespace lumora::app
