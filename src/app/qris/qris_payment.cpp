/*
 * Runs the QRIS flows around the card: choosing a merchant to pay, printing or sharing a payment
 * code, and scanning a new one. For a payment getQRIS opens a sheet of stored codes, a chosen one
 * is rebuilt with the amount and shown by openQrisCardSheet, and the card's button leads to
 * ShowAlertQRIS. For a new code QRISScanner takes a camera read, a picture or typed text through
 * the same acceptance step to a card that can store it. Dialogs and callbacks can outlive each
 * other, so the lambdas hold widgets by QPointer and copy the records they need.
 */
#include "app/qris/qris_payment.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/layouts.h"
#include "app/common/camera_feed.h"
#include "app/common/camera_scanner.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/set_edit_tex.h"
#include "app/printing/cart_print.h"
#include "app/printing/receipt_dialogs.h"
#include "app/qris/generate_qris.h"
#include "common/context.h"
#include "common/dates.h"
#include "qris/qris_store.h"
#include "qris/scanner_qris.h"
#include "sales/row_values.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// Tells the height of a view whenever it changes.
class ViewportFit : public QObject {
 public:
  // The view is the parent, so the filter and the function it holds go when the view goes.
  ViewportFit(QWidget* view, std::function<void(int)> fit) : QObject(view), fit_(std::move(fit)) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // The widget already has its new size when the resize event is sent, so height() is the new
    // one.
    if (e->type() == QEvent::Resize) fit_(static_cast<QWidget*>(o)->height());
    // The event is passed on; returning true would keep the view from handling its own resize.
    return false;
  }

 private:
  std::function<void(int)> fit_;
};

inline constexpr char kBelumDitambahkan[] =
    "Data QRIS  Belum Di Tambahkan, Silahkan Masuk Ke Setting atau Pengaturan Aplikasi Kemudian Pilih QRIS Setting "
    "Untuk Menambahkan Data QRIS";
inline constexpr char kGambarQrisGagal[] = "Gambar QRIS Gagal Disimpan";
constexpr int kCaptureDelayMs = 1000;
// A fixed width gives shared pictures the same layout whatever the size of the window.
constexpr int kShareWidth = 560;

QString field(const Json& row, const char* key) {
  return row.is_object() && row.contains(key) ? QString::fromStdString(sales::asText(row[key])) : QString();
}

// A bottom sheet over the window, the given share of its height.
QWidget* openSheet(QWidget* context, const QString& name, double share, QWidget* content) {
  DialogHost* host = dialogHostOf(context);
  if (!host) {
    // content has no parent yet, so it is deleted here. openSheet owns it in either case, and
    // after a null result the caller must not touch content or anything inside it.
    delete content;
    return nullptr;
  }
  auto* sheet = new QFrame;
  sheet->setObjectName(name);
  sheet->setAttribute(Qt::WA_StyledBackground);
  // The name in the selector keeps the rounded white ground from being applied to the widgets in
  // the sheet.
  sheet->setStyleSheet("#" + name + " { background: white; border-radius: 14px; }");
  auto* col = new QVBoxLayout(sheet);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  // The sheet's visible way out, beside Escape and a click above it.
  auto* top = new QHBoxLayout;
  top->setContentsMargins(8, 6, 8, 0);
  top->addStretch();
  QAbstractButton* close = dialogCloseButton(sheet);
  close->setObjectName("sheetClose");
  top->addWidget(close);
  col->addLayout(top);
  // The stretch gives the content all the height that the row with the close button leaves.
  col->addWidget(content, 1);
  host->openSheet(sheet, share);
  return sheet;
}

// The payment sheet's list of the stored codes.
void fillMerchantList(Context& ctx, QWidget* context, QVBoxLayout* list, const std::string& amountText) {
  // Filling starts from an empty list, so entries are not doubled if it is done again.
  clearLayout(list);
  const Json rows = qris::qrisMerchants(ctx);
  Context* cx = &ctx;
  QPointer<QWidget> where(context);
  for (const auto& row : rows) {
    QPushButton* entry = merchantEntry(row);
    // The row and the amount are copied, as both are gone from the stack by the time of a click.
    // With the entry as context the connection ends when the entry is deleted.
    QObject::connect(entry, &QPushButton::clicked, entry, [cx, where, row, amountText] {
      if (!where) return;
      // The stored code rebuilt with the amount; a code that does not parse has shown why.
      guarded(*cx, "getQRIS", [&] {
        Json answer = qris::parseQris(*cx, sales::asText(sales::field(row, "qrcode_lengkap")), amountText);
        if (!answer["sukses"].get<bool>()) return;
        // An amount that cannot be read counts as 0, and the card then shows no total.
        const int64_t amount = sales::parseInt64(answer["ammount"].get<std::string>()).value_or(0);
        openQrisCardSheet(*cx, where, answer["data"], GenerateQris::payment, amount);
      });
    });
    list->addWidget(entry);
  }
  if (!rows.empty()) {
    // The stretch holds a short list at the top instead of spreading its entries over the sheet.
    list->addStretch(1);
    return;
  }
  // With no stored code the sheet explains where to add one, above a faded wallet.
  auto* empty = new QWidget;
  empty->setObjectName("qrisEmpty");
  auto* col = new QVBoxLayout(empty);
  col->setContentsMargins(30, 30, 30, 30);
  col->setSpacing(14);
  auto* hint = new QLabel(kBelumDitambahkan);
  hint->setObjectName("qrisEmptyText");
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignCenter);
  hint->setTextFormat(Qt::PlainText);
  hint->setStyleSheet("color: #9e9e9e;");
  hint->setFont(sizedFont(15, true));
  col->addWidget(hint);
  auto* wallet = new QLabel;
  wallet->setPixmap(walletPicture(120, 0.5));
  wallet->setAlignment(Qt::AlignCenter);
  col->addWidget(wallet);
  col->addStretch(1);
  list->addWidget(empty);
}

}  // namespace

// The shapes are given as fractions of size, so one drawing serves the list entry at 40 and the
// empty sheet at 120. At size 100 the body is 84 by 52 at (8, 30), and the flap ends at 92, flush
// with the body's right edge.
QPixmap walletPicture(int size, double opacity) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The opacity applies to each shape as it is drawn, so below 1 the back part shines through the
  // body where they overlap.
  p.setOpacity(opacity);
  const double s = size;
  QPainterPath back;
  back.addRoundedRect(QRectF(s * 0.16, s * 0.18, s * 0.62, s * 0.3), s * 0.05, s * 0.05);
  p.fillPath(back, QColor(0x90, 0xA4, 0xAE));
  QPainterPath body;
  body.addRoundedRect(QRectF(s * 0.08, s * 0.3, s * 0.84, s * 0.52), s * 0.08, s * 0.08);
  p.fillPath(body, QColor(0x02, 0x56, 0xB1));
  QPainterPath flap;
  flap.addRoundedRect(QRectF(s * 0.6, s * 0.46, s * 0.32, s * 0.2), s * 0.05, s * 0.05);
  p.fillPath(flap, QColor(0x64, 0xB5, 0xF6));
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(s * 0.7, s * 0.56), s * 0.035, s * 0.035);
  return pm;
}

// The entry comes back without a parent and without a click action; the caller adds both.
QPushButton* merchantEntry(const Json& merchant) {
  auto* entry = new QPushButton;
  entry->setObjectName("qrisEntry");
  entry->setCursor(Qt::PointingHandCursor);
  entry->setStyleSheet("QPushButton { border: none; border-bottom: 1px solid #e0e0e0; background: white;"
                       " text-align: left; } QPushButton:hover, QPushButton:focus { background: #eef3fb; }");
  auto* row = new QHBoxLayout(entry);
  row->setContentsMargins(14, 8, 14, 8);
  row->setSpacing(12);
  auto* icon = new QLabel;
  icon->setPixmap(walletPicture(40, 1));
  // The labels in the entry pass the mouse on, so hover and click reach the button as a whole.
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(icon);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new QLabel(field(merchant, "merchant_name") + " - " + field(merchant, "bank"));
  title->setObjectName("qrisEntryTitle");
  title->setTextFormat(Qt::PlainText);
  title->setFont(sizedFont(15, true));
  auto* subtitle = new QLabel("NMID : " + field(merchant, "tanda_id") + field(merchant, "merchant_id") + " - " +
                              field(merchant, "merchant_city"));
  subtitle->setObjectName("qrisEntrySubtitle");
  subtitle->setTextFormat(Qt::PlainText);
  subtitle->setStyleSheet("color: #546e7a;");
  for (QLabel* l : std::initializer_list<QLabel*>{title, subtitle}) {
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(l);
  }
  row->addLayout(texts, 1);
  auto* chevron = new QLabel("›");
  chevron->setFont(sizedFont(24, true));
  chevron->setStyleSheet("color: #90a4ae;");
  chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(chevron);
  // A QPushButton takes its size hint from its own text and icon, not from a layout put inside it;
  // without this minimum the entry would be too low for its two lines.
  entry->setMinimumHeight(64);
  return entry;
}

QWidget* getQRIS(Context& ctx, QWidget* context, const std::string& amountText) {
  auto* content = new QWidget;
  content->setObjectName("pilihPembayaranQris");
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarr(ctx, "Pilih Pembayaran QRIS"));
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* holder = new QWidget;
  holder->setObjectName("qrisList");
  auto* list = new QVBoxLayout(holder);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(0);
  scroll->setWidget(holder);
  col->addWidget(scroll, 1);
  QWidget* sheet = openSheet(context, "qrisSheet", 0.8, content);
  // The list is filled once the sheet is up, because a failed openSheet has already deleted it.
  // The sheet itself is passed as the context, so a click does nothing once it is gone.
  if (sheet) fillMerchantList(ctx, sheet, list, amountText);
  return sheet;
}

QWidget* openQrisCardSheet(Context& ctx, QWidget* context, const Json& record, int mode, int64_t amount) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName("qrisCardScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // capture is false here, which gives the card its button for the mode.
  auto* card = new GenerateQris(ctx, record, mode, amount, false);
  scroll->setWidget(card);
  // The code takes what the sheet leaves once the amount and the merchant's lines are in view.
  scroll->viewport()->installEventFilter(new ViewportFit(scroll->viewport(), [card](int h) { card->fitHeight(h); }));
  // On failure the scroll area is deleted together with the card inside it, so null is returned
  // and not the card.
  if (!openSheet(context, "qrisCardSheet", 0.95, scroll)) return nullptr;
  return card;
}

void ShowAlertQRIS(Context& ctx, QWidget* context, const Json& record, int64_t amount) {
  // informasiCard sets this to the row that takes the buttons.
  QHBoxLayout* row = nullptr;
  QWidget* card = informasiCard("alertQris", "Share dan Cetak QRIS", row);
  QWidget* w = context->window();
  // Narrow windows give the dialog their whole width.
  if (w->width() < 500) card->setFixedWidth(w->width());
  else card->setMinimumWidth(200);
  auto* cetak = dialogTextButton("Cetak QRIS", "cetakQris");
  auto* share = dialogTextButton("Share QRIS", "shareQris");
  auto* tutup = dialogTextButton("Tutup", "tutupQris");
  row->addWidget(cetak);
  row->addWidget(share);
  row->addWidget(tutup);
  Context* cx = &ctx;
  QPointer<QWidget> dialog(card);
  // The lambda is copied into several callbacks and looks the host up when it runs, so a second
  // call after the dialog has gone does nothing.
  auto close = [dialog] {
    if (!dialog) return;
    if (DialogHost* host = dialogHostOf(dialog)) host->closeDialog(dialog);
  };
  QObject::connect(tutup, &QPushButton::clicked, card, close);
  // Printed, the dialog closes; without a printer the printer sheet opens and the dialog stays.
  QObject::connect(cetak, &QPushButton::clicked, card, [cx, dialog, record, amount, close] {
    if (!dialog) return;
    whenPrinterConnected(*cx, dialog, [cx, dialog, record, amount, close] {
      // Finding a printer can take a while, so the dialog is tested again before printing.
      if (!dialog) return;
      printQRIS(*cx, dialog, record, amount, [close](bool ok) {
        if (ok) close();
      });
    });
  });
  // Sharing leaves the dialog open, so the code can still be printed afterwards.
  QObject::connect(share, &QPushButton::clicked, card, [cx, dialog, record, amount] {
    if (dialog) shareQris(*cx, dialog, record, amount);
  });
  // Without a host nobody would take over the card.
  if (DialogHost* host = dialogHostOf(context)) host->open(card, true);
  else delete card;
}

QString writeQrisPicture(Context& ctx, GenerateQris& card) {
  const auto file = qris::qrisSharePath(ctx.options().documentsDir, card.record(), card.amount(), getDate(ctx.clock()));
  const QString path = QString::fromStdString(file.string());
  QByteArray png;
  {
    // The inner block destroys the buffer before png is read, so the bytes are complete.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // grab renders the widget into a pixmap, which works for a card that is not on the screen.
    card.grab().save(&buffer, "PNG");
  }
  // QSaveFile does not create folders, so the path has to exist before open.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile out(path);
  // The data goes to a temporary file that commit puts in place, so a failed or short write leaves
  // an earlier picture untouched. The checks run in order and stop at the first failure, which the
  // caller sees as an empty path.
  const bool written =
      !png.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(png) == png.size() && out.commit();
  return written ? path : QString();
}

void shareQris(Context& ctx, QWidget* context, const Json& record, int64_t amount, std::function<void(bool)> done) {
  QWidget* window = context->window();
  QPointer<QWidget> wait = openWaitDialog(context);
  // Drawn off screen with the window's looks, in its capture form.
  auto* card = new GenerateQris(ctx, record, GenerateQris::payment, amount, true);
  // The card is laid out and polished as if shown, but no window appears.
  card->setAttribute(Qt::WA_DontShowOnScreen);
  // Without a parent the card inherits nothing, so the font and the style sheet are copied from
  // the window.
  card->setFont(window->font());
  card->setStyleSheet(window->styleSheet());
  // The width is fixed before adjustSize, so that just the height is left to fit the content.
  card->setFixedWidth(kShareWidth);
  card->show();
  card->adjustSize();
  Context* cx = &ctx;
  QPointer<QWidget> host(window);
  // The picture is taken once the card has settled.
  QTimer::singleShot(kCaptureDelayMs, card, [cx, card, host, wait, done] {
    const QString path = writeQrisPicture(*cx, *card);
    card->hide();
    // The card has no parent to delete it; the picture is written by now, and deleteLater waits
    // until this callback, which runs with the card as its context, has returned.
    card->deleteLater();
    if (path.isEmpty()) {
      // With the window gone there is no wait dialog or toast to handle, but done is still called,
      // so the caller gets an answer.
      if (host) {
        closeWaitDialog(host, wait);
        cx->ui().toastWarning(kGambarQrisGagal);
      }
      if (done) done(false);
      return;
    }
    shareScreenshot(host, {path}, [host, wait, done] {
      if (host) closeWaitDialog(host, wait);
      // True means that the picture was written and shareScreenshot has called back.
      if (done) done(true);
    });
  });
}

QrisScannerDialog::QrisScannerDialog(Context& ctx, int screenHeight, std::function<void(const QString&)> onRead,
                                     std::function<void()> onTyped, QWidget* parent)
    : QWidget(parent), ctx_(ctx), onRead_(std::move(onRead)), onTyped_(std::move(onTyped)) {
  setObjectName("qrisScanner");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#qrisScanner { background: white; border-radius: 12px; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(16, 16, 16, 16);
  col->setSpacing(0);
  ScanRequest request;
  request.title = "Silahkan Scan QRIS";
  request.cancelText = "Cancel";
  // readPicture passes the same false to decodeBarcode, so camera and picture look for the same
  // kind of code.
  request.barcodeMode = false;
  QPointer<QrisScannerDialog> self(this);
  camera_ = new CameraScanPage(
      request,
      [self](const QString& code) {
        if (!self) return;
        // Read or cancelled, the dialog closes; what was read goes on from there.
        auto onRead = self->onRead_;
        // The handler was copied to a local beforehand, because closing can delete the dialog and
        // its onRead_ with it.
        popDialog(self);
        // An empty code means the scan was cancelled and is passed on as "-1", which QRISScanner
        // ignores.
        if (onRead) onRead(code.isEmpty() ? QString("-1") : code);
      },
      firstCamera(parent));
  // A window 900 high gives the camera 500; at 432 or less it stays at 240.
  camera_->setFixedSize(600, std::max(240, static_cast<int>(screenHeight / 1.8)));
  col->addWidget(camera_, 0, Qt::AlignHCenter);
  // With no camera, a saved picture of the code serves as well.
  auto* picture = new QPushButton("Pilih Gambar QRIS");
  picture->setObjectName("pilihGambarQris");
  picture->setCursor(Qt::PointingHandCursor);
  picture->setStyleSheet("QPushButton { color: #0256b1; background: transparent; border: none; padding: 6px;"
                         " font-weight: bold; } QPushButton:focus { text-decoration: underline; }");
  connect(picture, &QPushButton::clicked, this, [self] {
    if (!self) return;
    const QString file = QFileDialog::getOpenFileName(self, "Pilih Gambar QRIS", QDir::homePath(),
                                                      "Gambar (*.png *.jpg *.jpeg *.bmp)");
    // The file dialog runs its own event loop, during which the scanner may be closed, hence the
    // second test. An empty name means that no file was chosen.
    if (self && !file.isEmpty()) self->readPicture(file);
  });
  col->addWidget(picture, 0, Qt::AlignRight);
  col->addSpacing(20);
  auto* prompt = new QLabel("Masukkan Kode QRIS ");
  prompt->setObjectName("masukkanKodeQris");
  prompt->setFont(sizedFont(15, true));
  col->addWidget(prompt);
  // The field starts with the text held in form slot 2, the slot that prosesQris and QRISScanner
  // read.
  col->addWidget(EditTextOtomatis(ctx_, "2", "Kode QRIS", false, QString::fromStdString(ctx_.formSlots.EditTextku(2)),
                                  "text"));
  col->addSpacing(10);
  auto* proses = new QPushButton("Proses QRIS");
  proses->setObjectName("prosesQris");
  proses->setCursor(Qt::PointingHandCursor);
  proses->setStyleSheet("QPushButton { background: #0256b1; color: white; border: none; border-radius: 8px;"
                        " padding: 10px 18px; font-weight: bold; } QPushButton:focus { border: 2px solid #01305f; }");
  connect(proses, &QPushButton::clicked, this, &QrisScannerDialog::prosesQris);
  col->addWidget(proses);
}

bool QrisScannerDialog::readPicture(const QString& path) {
  QImageReader reader(path);
  // Turns a photo upright by the orientation stored in it before it is decoded.
  reader.setAutoTransform(true);
  const QString code = decodeBarcode(reader.read(), false);
  // A file that cannot be read as an image gives a null picture, and no code in it is told by the
  // same toast. The dialog stays open for another try.
  if (code.isEmpty()) {
    ctx_.ui().toast("QRCode Tidak Terbaca");
    return false;
  }
  // The code goes on through the camera page, so a picture ends the scan in the same way as a
  // camera read.
  camera_->finish(code);
  return true;
}

void QrisScannerDialog::prosesQris() {
  if (ctx_.formSlots.EditTextku(2).empty()) {
    ctx_.ui().toast("Kode QRIS Belum Di Isi");
    return;
  }
  // The dialog does not close itself here, unlike after a camera read; the next step is left to
  // the handler.
  if (onTyped_) onTyped_();
}

void QRISScanner(Context& ctx, QWidget* context, std::function<void()> refresh) {
  ctx.ui().showWait();
  // The result is not looked at, so the wait is closed and the scanner opens whether or not the
  // call succeeded.
  guarded(ctx, "getMerchantKode", [&] { qris::getMerchantKode(ctx); });
  ctx.ui().closeWait();
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  Context* cx = &ctx;
  QPointer<QWidget> where(context);
  // An accepted code opens the card to store it; the caller is told once that card has closed.
  auto showAccepted = [cx, where, refresh](const std::string& text) {
    if (!where) return;
    std::optional<Json> record;
    // The card is opened if the call went through and gave a record; either one missing ends the
    // attempt here.
    if (!guarded(*cx, "QRISScanner", [&] { record = qris::acceptQris(*cx, text); }) || !record) return;
    QWidget* card = openQrisCardSheet(*cx, where, *record, GenerateQris::baru, 0);
    // Tied to the card's destruction, refresh runs whether the code was stored or the sheet just
    // closed, so it must cope with unchanged data.
    if (card && refresh) QObject::connect(card, &QObject::destroyed, [refresh] { refresh(); });
  };
  // Both handlers end in showAccepted: the first with what was read, the second with the slot's
  // text at the moment of the click.
  auto* dialog = new QrisScannerDialog(
      ctx, context->window()->height(),
      [showAccepted](const QString& code) {
        if (code != "-1") showAccepted(code.toStdString());
      },
      [cx, showAccepted] { showAccepted(cx->formSlots.EditTextku(2)); }, context);  // the window's camera
  host->open(dialog, true);
}

}  // namespace lumora::app
