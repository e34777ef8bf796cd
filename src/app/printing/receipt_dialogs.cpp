/*
 * Offers a stored sale's receipt as a printout or a PNG picture, from a dialog with one of two
 * button sets. A button marks the dialog busy, starts a job that ends in a callback, and the
 * callback makes the buttons ready again. Printing runs from setCetakBill through ShareBill to
 * runPrintout, while sharing enters ShareBill directly and goes on to the share sheet. The
 * callbacks hold QPointers, since the dialog or its window may be gone when a job ends.
 */
#include "app/printing/receipt_dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/share_sheet.h"
#include "app/common/theme.h"
#include "app/printing/nota_view.h"
#include "app/printing/print_runner.h"
#include "app/printing/printer_bluetoth.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/log.h"
#include "printing/nota_print.h"

namespace lumora::app {
namespace {

constexpr char kGambarGagalDisimpan[] = "Gambar Nota Gagal Disimpan";
// Milliseconds between showing the receipt off screen and grabbing it; the event loop runs
// meanwhile, so pending layout work can finish.
constexpr int kCaptureDelayMs = 1000;

// A window narrower than 500 (ukuranLayara).
bool narrowWindow(QWidget* context) { return context && context->window()->width() < 500; }

}  // namespace

NotaDialog::NotaDialog(Context& ctx, QWidget* context, const QString& kode, bool afterSale,
                       std::function<void()> onSelesai)
    : ctx_(ctx), kode_(kode), onSelesai_(std::move(onSelesai)) {
  setObjectName(afterSale ? "ShowAlertNotaSimpan" : "ShowAlertNota");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QHBoxLayout* row = nullptr;
  QWidget* card = informasiCard("notaDialogCard", "Cetak dan Share Bill Nota ?", row);
  outer->addWidget(card);
  fitText(context);
  if (afterSale) {
    // The doubled ampersand shows as a single one; written once it would mark a keyboard mnemonic
    // instead.
    QPushButton* cetak = dialogTextButton("Cetak && Selesai", "notaCetakSelesai");
    QPushButton* share = dialogTextButton("Share", "notaShare");
    QPushButton* selesai = dialogTextButton("Selesai", "notaSelesai");
    connect(cetak, &QPushButton::clicked, this, [this] { cetakSelesai(); });
    connect(share, &QPushButton::clicked, this, [this] { this->share(); });
    connect(selesai, &QPushButton::clicked, this, [this] {
      if (busy_) return;
      auto done = onSelesai_;
      close();
      if (done) guarded(ctx_, "Selesai", done);
    });
    for (auto* b : {cetak, share, selesai}) row->addWidget(b);
  } else {
    QPushButton* cetak = dialogTextButton("Cetak", "notaCetak");
    QPushButton* share = dialogTextButton("Share", "notaShare");
    QPushButton* tidak = dialogTextButton("Tidak", "notaTidak");
    connect(cetak, &QPushButton::clicked, this, [this] { this->cetak(); });
    connect(share, &QPushButton::clicked, this, [this] { this->share(); });
    connect(tidak, &QPushButton::clicked, this, [this] {
      if (!busy_) close();
    });
    for (auto* b : {cetak, share, tidak}) row->addWidget(b);
  }
}

// A 400 pixel window gives a text 300 wide, one of 200 stops at the floor of 120, and from 500 up,
// or without a context, the width is 200.
void NotaDialog::fitText(QWidget* context) {
  if (auto* text = findChild<QLabel*>("alertText"))
    text->setFixedWidth(narrowWindow(context) ? std::max(120, context->window()->width() - 100) : 200);
}

// Only the sale, the callback and the text width change. The button set stays as constructed, so a
// dialog built for one kind of use can't be refilled for the other. The width is worked out again
// because the window may have another size by now.
void NotaDialog::refill(QWidget* context, const QString& kode, std::function<void()> onSelesai) {
  kode_ = kode;
  onSelesai_ = std::move(onSelesai);
  setBusy(false);
  fitText(context);
}

// findChildren searches recursively, so it reaches the buttons nested inside the card. The slots
// test busy_ as well and don't rely on the disabled buttons alone.
void NotaDialog::setBusy(bool busy) {
  busy_ = busy;
  for (auto* b : findChildren<QPushButton*>()) b->setEnabled(!busy);
}

// Hides QWidget::close: the dialog is ended through its host, and without a host nothing happens.
void NotaDialog::close() {
  if (DialogHost* host = dialogHostOf(this)) host->closeDialog(this);
}

void NotaDialog::cetakSelesai() {
  if (busy_) return;
  setBusy(true);
  QPointer<NotaDialog> self(this);
  setCetakBill(ctx_, this, kode_, [self](CetakResult r) {
    if (!self) return;
    // Must come before the switch: the sheetClosed case calls cetakSelesai again, whose busy check
    // would otherwise return at once.
    self->setBusy(false);
    switch (r) {
      case CetakResult::printed: {
        // Callback and context are copied out first, because close may take the dialog and its
        // members away.
        auto done = self->onSelesai_;
        Context& ctx = self->ctx_;
        self->close();
        if (done) guarded(ctx, "Cetak & Selesai", done);
        return;
      }
      case CetakResult::failed:
        return;  // the warning is shown; the dialog stays for another try or "Selesai"
      case CetakResult::sheetClosed:
        // A printer connected on the sheet prints the receipt before the sale ends.
        if (self->ctx_.printer.connected) self->cetakSelesai();
        return;
    }
  });
}

// The result is ignored, so the dialog stays open whatever happened. Unlike cetakSelesai, a
// printer connected on the sheet doesn't start the print; "Cetak" has to be pressed again.
void NotaDialog::cetak() {
  if (busy_) return;
  setBusy(true);
  QPointer<NotaDialog> self(this);
  setCetakBill(ctx_, this, kode_, [self](CetakResult) {
    if (self) self->setBusy(false);
  });
}

void NotaDialog::share() {
  if (busy_) return;
  setBusy(true);
  QPointer<NotaDialog> self(this);
  ShareBill(ctx_, this, kode_, "share", [self](bool) {
    if (self) self->setBusy(false);
  });
}

namespace {

NotaDialog* openNotaDialog(Context& ctx, QWidget* context, const QString& kode, bool afterSale,
                           std::function<void()> onSelesai) {
  // The host is looked up before the dialog is built, so a null answer leaves no ownerless widget
  // behind.
  DialogHost* host = dialogHostOf(context);
  if (!host) return nullptr;
  auto* dialog = new NotaDialog(ctx, context, kode, afterSale, std::move(onSelesai));
  host->open(dialog, true);
  return dialog;
}

}  // namespace

NotaDialog* ShowAlertNotaSimpan(Context& ctx, QWidget* context, const QString& kode, std::function<void()> onSelesai) {
  return openNotaDialog(ctx, context, kode, true, std::move(onSelesai));
}

NotaDialog* ShowAlertNotaSimpan(Context& ctx, QWidget* context, const QString& kode, std::function<void()> onSelesai,
                                QPointer<NotaDialog>& kept) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return nullptr;
  // The dialog of the previous sale, filled with this one's (built once: most of its cost is its styles).
  if (kept) {
    NotaDialog* dialog = kept;
    // onSelesai is copied here, not moved: if openKept refuses, the new dialog below still needs
    // it.
    dialog->refill(context, kode, onSelesai);
    if (host->openKept(dialog)) return dialog;
  }
  // kept is still set at this point only when openKept refused it; that dialog is released before
  // a new one takes its place.
  if (kept) host->forget(kept);
  auto* dialog = new NotaDialog(ctx, context, kode, true, std::move(onSelesai));
  host->openKeeping(dialog);
  kept = dialog;
  return dialog;
}

NotaDialog* ShowAlertNota(Context& ctx, QWidget* context, const QString& kode) {
  return openNotaDialog(ctx, context, kode, false, {});
}

// The card on top right after the loader was shown is taken as the loader's handle, so nothing may
// open another dialog between these two calls.
QPointer<QWidget> openWaitDialog(QWidget* context) {
  showLoaderDialog(context);
  DialogHost* host = dialogHostOf(context);
  return host ? host->topCard() : nullptr;
}

void closeWaitDialog(QWidget* context, const QPointer<QWidget>& wait) {
  // A wait dialog that is already gone leaves a null pointer, so closing it a second time does
  // nothing.
  if (!wait) return;
  if (DialogHost* host = dialogHostOf(context)) host->closeDialog(wait);
}

void setCetakBill(Context& ctx, QWidget* context, const QString& kode, std::function<void(CetakResult)> done) {
  if (!ctx.printer.connected) {
    openPrinterSheet(ctx, context, [done] {
      if (done) done(CetakResult::sheetClosed);
    });
    return;
  }
  QPointer<QWidget> where(context);
  QPointer<QWidget> wait = openWaitDialog(context);
  QWidget* window = context->window();
  // The wait dialog is closed through the window, not through context, so it goes away even when
  // context was destroyed during the print. In that case done isn't called.
  ShareBill(ctx, context, kode, "print", [where, wait, window, done](bool ok) {
    closeWaitDialog(window, wait);
    if (where && done) done(ok ? CetakResult::printed : CetakResult::failed);
  });
}

QString notaSharePath(const Context& ctx, const QString& kode) {
  const std::string name = printing::notaShareFileName(kode.toStdString(), getDate(ctx.clock()));
  return QString::fromStdString((ctx.options().documentsDir / name).string());
}

// context must not be null, as its window is read before the mode is looked at.
void ShareBill(Context& ctx, QWidget* context, const QString& kode, const QString& mode, std::function<void(bool)> done) {
  QWidget* window = context->window();
  if (mode != "share") {
    // The code is copied into the lambda by value, so the lambda doesn't depend on the caller's
    // string.
    const std::string code = kode.toStdString();
    runPrintout(
        ctx, window,
        [&ctx, code](const printing::NotaPictures& pictures) {
          auto bytes = printing::printNota(ctx, code, pictures);
          if (!bytes) ctx.ui().toastWarning(kTransaksiTidakDitemukan);
          return bytes;
        },
        [done](const printing::PrintResult& r) {
          if (done) done(r.ok);
        });
    return;
  }

  NotaCard* card = nullptr;
  guarded(ctx, "ShareBill", [&] { card = setNotaThema(ctx, kode.toStdString()); });
  if (!card) {
    ctx.ui().toastWarning(kTransaksiTidakDitemukan);
    // Posted to the event loop so that done runs after ShareBill has returned, as it does on the
    // capture path.
    if (done) QTimer::singleShot(0, window, [done] { done(false); });
    return;
  }
  QPointer<QWidget> wait = openWaitDialog(context);
  // Drawn off screen with the calling screen's looks, at the size the receipt takes by itself.
  auto* holder = new ShareNota(card);
  holder->setAttribute(Qt::WA_DontShowOnScreen);
  // The holder isn't created as a child of the calling screen and so inherits none of its looks;
  // font, palette and style sheet are handed over before the size is computed from them.
  holder->setFont(context->font());
  holder->setPalette(context->palette());
  holder->setStyleSheet(window->styleSheet());
  holder->show();
  holder->adjustSize();
  const QString path = notaSharePath(ctx, kode);
  QPointer<QWidget> host(window);
  // With holder as the timer's context, the capture is dropped if holder is destroyed first.
  QTimer::singleShot(kCaptureDelayMs, holder, [&ctx, holder, host, wait, path, done] {
    QByteArray png;
    {
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      holder->grab().save(&buffer, "PNG");
    }
    holder->hide();
    // Deletion is deferred because this code runs in a timer call bound to holder.
    holder->deleteLater();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The order matters: an empty picture stops the chain before the file is opened. QSaveFile
    // replaces the target only on commit, so a failed write leaves an earlier picture of the same
    // name as it was.
    const bool written = !png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size() &&
                         file.commit();
    if (!written) {
      if (host) {
        closeWaitDialog(host, wait);
        ctx.ui().toastWarning(kGambarGagalDisimpan);
      }
      if (done) done(false);
      return;
    }
    logLine("location : " + path.toStdString());
    shareScreenshot(host, {path}, [host, wait, done] {
      if (host) closeWaitDialog(host, wait);
      // True means the picture was written and the share sheet called back; that callback carries
      // no result, so it doesn't tell whether anything was sent.
      if (done) done(true);
    });
  });
}

void shareScreenshot(QWidget* context, const QStringList& files, std::function<void()> done) {
  shareSheet().share(context, files, "Bagikan Screenshot", "Screenshot dari aplikasi", std::move(done));
}

}  // namespace lumora::app
