#pragma once
// What can be done with a stored sale: the dialog after a sale was saved (ShowAlertNotaSimpan),
// the same dialog for an older sale (ShowAlertNota), printing its bill (setCetakBill) and sharing
// its receipt as a PNG picture (ShareBill, shareScreenshot).
//
// The pay steps open the after-sale dialog once setSimpanData saved the sale:
//   ShowAlertNotaSimpan(ctx, this, kode, [=] { setSelesai(...); });
// "Cetak & Selesai" prints the receipt (opening the printer sheet first when no printer is
// connected) and, once the printer took it, closes the dialog and runs onSelesai; a failed print
// shows its warning and leaves the dialog open, so the cashier can print again or press "Selesai".
// "Selesai" closes the dialog and runs onSelesai. A click outside closes the dialog and nothing else.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace lumora {
class Context;
}

namespace lumora::app {

// The dialog's card, for tests and callers that need to know whether it is still open.
class NotaDialog : public QWidget {
  Q_OBJECT
 public:
  NotaDialog(Context& ctx, QWidget* context, const QString& kodeTransaksi, bool afterSale,
             std::function<void()> onSelesai);
  QString kodeTransaksi() const { return kode_; }
  bool busy() const { return busy_; }
  // Another sale's: its code and end, the buttons ready again.
  void refill(QWidget* context, const QString& kodeTransaksi, std::function<void()> onSelesai);

 private:
  void fitText(QWidget* context);
  void cetakSelesai();
  void cetak();
  void share();
  void close();
  void setBusy(bool busy);

  Context& ctx_;
  QString kode_;
  std::function<void()> onSelesai_;
  bool busy_ = false;
};

// The after-sale dialog: "Cetak & Selesai", "Share", "Selesai". Answers the dialog (null when
// context has no window to open it on).
NotaDialog* ShowAlertNotaSimpan(Context& ctx, QWidget* context, const QString& kodeTransaksi,
                                std::function<void()> onSelesai);
// The same, kept when it closes: kept holds the dialog of the previous sale, which is filled with this
// one instead of a new one built (a screen that ends sale after sale). The caller lets it go with
// DialogHost::forget.
NotaDialog* ShowAlertNotaSimpan(Context& ctx, QWidget* context, const QString& kodeTransaksi,
                                std::function<void()> onSelesai, QPointer<NotaDialog>& kept);
// The dialog of an older sale: "Cetak" (the dialog stays for another print), "Share", "Tidak".
NotaDialog* ShowAlertNota(Context& ctx, QWidget* context, const QString& kodeTransaksi);

enum class CetakResult { printed, failed, sheetClosed };
// setCetakBill: with a connected printer the bill prints under the wait dialog and done gets
// printed or failed (its warning shown); without one the printer sheet opens instead, nothing is
// printed, and done gets sheetClosed once the sheet closed.
void setCetakBill(Context& ctx, QWidget* context, const QString& kodeTransaksi, std::function<void(CetakResult)> done);

// ShareBill: mode "share" captures the receipt card and hands the PNG to the share sheet; any
// other mode prints the bill. done(ok) runs when it is over.
void ShareBill(Context& ctx, QWidget* context, const QString& kodeTransaksi, const QString& mode,
               std::function<void(bool)> done = {});

// Where the shared picture of the sale is written today.
QString notaSharePath(const Context& ctx, const QString& kodeTransaksi);

// The share sheet for picture files, subject "Bagikan Screenshot", text "Screenshot dari aplikasi".
void shareScreenshot(QWidget* context, const QStringList& files, std::function<void()> done = {});

// The wait dialog over context's window; closeWaitDialog closes exactly that one.
QPointer<QWidget> openWaitDialog(QWidget* context);
void closeWaitDialog(QWidget* context, const QPointer<QWidget>& wait);

}  // namespace lumora::app
