/*
 * Reads a barcode or QR code from the camera's pictures or from a typed line, and returns it to a
 * caller that waits. scan opens the page on the window's dialog host and runs a local event loop;
 * camera pictures, the typed code, the cancel button and Escape all end in finish, which reports
 * once and so lets the loop quit. An empty code stands for cancelling inside the page and becomes
 * "-1" only when scan returns.
 */
#include "app/common/camera_scanner.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/camera_feed.h"
#include "app/common/dialogs.h"

namespace lumora::app {
namespace {

constexpr qint64 kReadEveryMs = 200;  // pictures read at most this often

QPushButton* pageButton(const QString& text, const QString& name, const QString& style) {
  auto* b = new QPushButton(text);
  b->setObjectName(name);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(style);
  return b;
}

}  // namespace

QString decodeBarcode(const QImage& image, bool barcodeMode) {
  if (image.isNull()) return {};
  // The reader is a module of its own: a start never reads a picture for a code.
  using Decode = void (*)(const QImage&, bool, QString*);
  QString code;
  // The function is looked up by name and cast, so the compiler cannot check it: the Decode
  // signature has to match the module's function exactly. When the lookup gives null, code stays
  // empty.
  if (auto decode = reinterpret_cast<Decode>(modules::function("barcode", "lumora_decode_barcode")))
    decode(image, barcodeMode, &code);
  return code;
}

CameraScanPage::CameraScanPage(const ScanRequest& request, std::function<void(const QString&)> done,
                               const CameraDevice& camera, QWidget* parent)
    : QWidget(parent), request_(request), done_(std::move(done)), feed_(new CameraFeed(camera, this)) {
  setObjectName("cameraScanPage");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#cameraScanPage { background: white; border-radius: 8px; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(16, 16, 16, 12);
  col->setSpacing(10);
  auto* title = new QLabel(QString::fromStdString(request.title));
  title->setObjectName("scanTitle");
  QFont tf = title->font();
  tf.setPixelSize(18);
  tf.setBold(true);
  title->setFont(tf);
  title->setAlignment(Qt::AlignCenter);
  col->addWidget(title);

  preview_ = new QLabel;
  preview_->setObjectName("scanPreview");
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setWordWrap(true);
  preview_->setMinimumHeight(160);
  preview_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  preview_->setStyleSheet(QStringLiteral("#scanPreview { background: #263238; color: white; border-radius: 6px;"
                                         " border-bottom: 3px solid %1; padding: 16px; }")
                              .arg(QString::fromStdString(request.lineColor)));
  col->addWidget(preview_, 1);

  if (!feed_->hasCamera()) {
    preview_->setText("Kamera Tidak Ditemukan.\nKetik Kode Di Bawah Ini.");
  } else {
    preview_->setText("Membuka Kamera...");
    connect(feed_, &CameraFeed::frameArrived, this, &CameraScanPage::takeFrame);
    connect(feed_, &CameraFeed::failed, this,
            [this] { preview_->setText("Kamera Tidak Dapat Dibuka.\nKetik Kode Di Bawah Ini."); });
    // Started only after both signals are connected, so an early picture or failure is not missed.
    feed_->start();
  }

  auto* row = new QHBoxLayout;
  typed_ = new QLineEdit;
  typed_->setObjectName("scanTypedCode");
  typed_->setPlaceholderText("Kode Barcode");
  typed_->setStyleSheet("QLineEdit { border: 1px solid #c7ccd4; border-radius: 8px; padding: 8px; }");
  row->addWidget(typed_, 1);
  auto* use = pageButton("OK", "scanOk",
                         "QPushButton { background: #0256b1; color: white; border: none; border-radius: 8px;"
                         " padding: 8px 20px; font-weight: bold; }");
  row->addWidget(use);
  col->addLayout(row);
  auto* cancel = pageButton(QString::fromStdString(request.cancelText), "scanCancel",
                            "QPushButton { color: #c62828; background: transparent; border: none; padding: 8px;"
                            " font-weight: bold; }");
  col->addWidget(cancel, 0, Qt::AlignRight);

  auto typedDone = [this] {
    const QString code = typed_->text().trimmed();
    // Blank input is ignored and the page stays open, since an empty code would count as
    // cancelling; " 123 " is handed over as "123".
    if (!code.isEmpty()) finish(code);
  };
  connect(use, &QPushButton::clicked, this, typedDone);
  connect(typed_, &QLineEdit::returnPressed, this, typedDone);
  connect(cancel, &QPushButton::clicked, this, [this] { finish(QString()); });
  // Focus given to the page lands in the typed line, so a code can be entered at once.
  setFocusProxy(typed_);
}

CameraScanPage::~CameraScanPage() = default;

bool CameraScanPage::hasCamera() const { return feed_->hasCamera(); }

void CameraScanPage::takeFrame(const QImage& image) {
  // Pictures may still arrive after the page has finished; they must neither repaint it nor be
  // decoded.
  if (finished_ || image.isNull()) return;
  preview_->setPixmap(QPixmap::fromImage(image).scaled(preview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // The preview follows each picture, but decoding is spaced out: with pictures 33 ms apart, one
  // read at 0 ms is followed by the next at 231 ms. lastRead_ starts at 0, so the first picture is
  // read at once.
  if (now - lastRead_ < kReadEveryMs) return;
  lastRead_ = now;
  const QString code = decodeBarcode(image, request_.barcodeMode);
  if (!code.isEmpty()) finish(code);
}

void CameraScanPage::finish(const QString& code) {
  // Several ways of ending can come close together, such as a decoded picture and a press of OK;
  // the first one wins and done_ runs once.
  if (finished_) return;
  finished_ = true;
  feed_->stop();
  if (done_) done_(code);
}

void CameraScanPage::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Handled here because scan opens the page as not dismissible, so the host would swallow
    // Escape without closing anything.
    finish(QString());
    return;
  }
  QWidget::keyPressEvent(e);
}

std::string QtBarcodeScanner::scan(const ScanRequest& request) {
  QWidget* window = window_ ? window_() : nullptr;
  DialogHost* host = dialogHostOf(window);
  // Checked before the page is built, so there is nothing to clean up; a null window ends here
  // too.
  if (!host) return "-1";
  QString result;
  QEventLoop loop;
  auto* page = new CameraScanPage(
      request,
      [&](const QString& code) {
        result = code;
        loop.quit();
      },
      firstCamera(window));
  QPointer<CameraScanPage> alive(page);
  // A window 500 wide gives a page of 460, one of 800 gives 600, and one of 300 gives the minimum
  // of 320. The height works alike: 900 gives 750 - 40 = 710.
  page->setFixedWidth(std::min(600, std::max(320, window->width() - 40)));
  page->setFixedHeight(std::max(260, static_cast<int>(window->height() / 1.2) - 40));
  // If the page is destroyed while waiting, no code will come, so its destruction must end the
  // loop as well.
  QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
  host->open(page, false);
  page->setFocus();
  loop.exec();
  // After such a destruction alive is null and there is no dialog of this scan left to close.
  if (alive) popDialog(alive);
  return result.isEmpty() ? "-1" : result.toStdString();
}

}  // namespace lumora::app
