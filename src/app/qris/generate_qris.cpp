/*
 * Draws a merchant's QRIS record as a card and, depending on its mode, stores, deletes or shares
 * it. The text of the code is turned into a module matrix once, and both qrImage and QrView paint
 * that matrix with a whole number of pixels per module. The panel with the code sits in the
 * layout, while the corner lines and the button float and are placed by placeCorner. fitHeight
 * shrinks the code, not the texts, when a view is too low.
 */
#include "app/qris/generate_qris.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "app/cashier/pos_widgets.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/qris/qris_payment.h"
#include "common/context.h"
#include "qris/qris_store.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// Counted in modules and needed on both sides, so a code of 45 modules takes up 53.
constexpr int kQuietZone = 4;
const QColor kQrisRed(0xD3, 0x2F, 0x2F);

QString field(const Json& record, const char* key) {
  // A missing key or a record that is no object gives an empty text, so an incomplete record still
  // yields a card.
  return record.is_object() && record.contains(key) ? QString::fromStdString(sales::asText(record[key])) : QString();
}

qris::QrMatrix matrixOf(const std::string& text) {
  try {
    // Level H restores about 30 percent of a damaged code, at the price of more modules for the
    // same text.
    return qris::encodeQr(text, qris::QrLevel::H);
  } catch (const std::exception&) {
    // An empty matrix stands for a text that cannot be encoded, such as one too long; the painters
    // test size == 0 for it.
    return {};
  }
}

QLabel* line(const QString& text, double size, bool bold, QColor color, const QString& name) {
  QLabel* l = textLabel(text, size, bold, color, name);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  return l;
}

// The QRIS frame's head: the mark and what it stands for.
QWidget* frameHead() {
  auto* head = new QWidget;
  head->setObjectName("qrisHead");
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(0, 0, 0, 0);
  auto* mark = line("QRIS", 30, true, kQrisRed, "qrisMark");
  mark->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->addWidget(mark);
  row->addStretch(1);
  auto* words = line("QR Code Standar\nPembayaran Nasional", 10, true, QColor(0x37, 0x47, 0x4f), "qrisWords");
  words->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(words);
  return head;
}

}  // namespace

QImage qrImage(const std::string& text, int side) {
  const qris::QrMatrix m = matrixOf(text);
  if (m.size == 0) return {};
  const int modules = m.size + 2 * kQuietZone;
  // Division rounds down: side 300 with 53 modules gives scale 5 and a picture of 265 pixels. One
  // pixel per module is the least, so below 53 the picture is larger than side.
  const int scale = std::max(1, side / modules);
  QImage img(modules * scale, modules * scale, QImage::Format_Grayscale8);
  // The white fill also makes the quiet zone, since the loop paints the dark modules alone.
  img.fill(Qt::white);
  QPainter p(&img);
  for (int y = 0; y < m.size; ++y)
    for (int x = 0; x < m.size; ++x)
      if (m.dark(x, y)) p.fillRect((x + kQuietZone) * scale, (y + kQuietZone) * scale, scale, scale, Qt::black);
  return img;
}

// The code is encoded here once; setSide changes the size and a repaint scales the same matrix.
QrView::QrView(const std::string& text, int side, QWidget* parent)
    : QWidget(parent), text_(text), matrix_(matrixOf(text)) {
  setObjectName("qrisQr");
  setFixedSize(side, side);
}

void QrView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath ground;
  ground.addRoundedRect(QRectF(rect()), 14, 14);
  p.fillPath(ground, Qt::white);
  // Without a code the white ground remains as an empty field.
  if (matrix_.size == 0) return;
  // Smoothing served the round corners; on the modules it could leave grey edges.
  p.setRenderHint(QPainter::Antialiasing, false);
  const int modules = matrix_.size + 2 * kQuietZone;
  // Whole pixels per module keep the code sharp for a scanner.
  const int scale = std::max(1, std::min(width(), height()) / modules);
  // What the whole scale leaves over is split evenly. Side 348 with 53 modules gives scale 6 and
  // 318 pixels used, so the first module starts at 15 + 24 = 39.
  const int offset = (std::min(width(), height()) - scale * modules) / 2 + kQuietZone * scale;
  for (int y = 0; y < matrix_.size; ++y)
    for (int x = 0; x < matrix_.size; ++x)
      if (matrix_.dark(x, y)) p.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
}

GenerateQris::GenerateQris(Context& ctx, Json record, int mode, int64_t amount, bool capture, QWidget* parent)
    : QWidget(parent), ctx_(ctx), record_(std::move(record)), mode_(mode), amount_(amount), capture_(capture) {
  setObjectName("GenerateQris");
  const auto& sz = ctx_.setting_size;
  // The lower bounds of 18 and 12 keep the card readable when a small font step is set.
  const double big = std::max(18.0, sz.font_judul + 2);
  const double normal = std::max(12.0, sz.font_sedang);
  const int gap = mode_ == payment ? 0 : 20;

  auto* outer = new QVBoxLayout(this);
  // At the till the share button stands beside the card, not above it, so the code keeps the height.
  outer->setContentsMargins(24, capture_ || mode_ == payment ? 32 : 64, 24, mode_ == payment ? 56 : 96);
  panel_ = new Card(18, Qt::white, true);
  panel_->setObjectName("qrisPanel");
  static_cast<Card*>(panel_)->setPadding({24, 16, 24, 18});
  // The cast relies on Card having a QVBoxLayout as its layout.
  auto* col = static_cast<QVBoxLayout*>(panel_->layout());
  col->setSpacing(4);
  col->addWidget(frameHead());
  col->addSpacing(gap);
  col->addWidget(line(field(record_, "merchant_name"), big, true, Qt::black, "qrisMerchantName"));
  col->addWidget(line("NMID: " + field(record_, "tanda_id") + field(record_, "merchant_id"), normal, false,
                      Qt::black, "qrisNmid"));
  col->addSpacing(gap);
  // With no tile width known yet 193.75 is used, which gives a side of 348, or 387 for a capture.
  const double box = (sz.lebar_gambar_tile > 0 ? sz.lebar_gambar_tile : 193.75) * (capture_ ? 2 : 1.8);
  qrSide_ = static_cast<int>(box);
  qr_ = new QrView(field(record_, "qrcode_lengkap").toStdString(), qrSide_);
  col->addWidget(qr_, 0, Qt::AlignHCenter);
  col->addWidget(line(field(record_, "bank"), normal + 2, true, Qt::black, "qrisBank"));
  col->addWidget(line(field(record_, "merchant_city"), normal, false, Qt::black, "qrisCity"));
  col->addWidget(line(field(record_, "identifikasi_bank"), normal - 2, true, Qt::black, "qrisIdentifikasi"));
  if (mode_ == payment) col->addSpacing(20);
  // An amount of zero or less leaves the total out.
  if (amount_ > 0) {
    // One line: the amount is never broken from its label.
    QLabel* total = line("TOTAL : " + rupiahText(static_cast<double>(amount_)), big + 4, true, Qt::black, "qrisTotal");
    total->setWordWrap(false);
    col->addWidget(total);
  }
  // Centred between stretches rather than by alignment, so its height is asked at the width it gets
  // (a merchant name wrapped at the card's width is taller than at the window's).
  auto* centre = new QHBoxLayout;
  centre->addStretch(1);
  centre->addWidget(panel_);
  centre->addStretch(1);
  outer->addLayout(centre);
  outer->addStretch(1);

  // The corner is a child of the card but in no layout, so it takes no room from the panel.
  corner_ = new QWidget(this);
  corner_->setObjectName("qrisCorner");
  auto* lines = new QVBoxLayout(corner_);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(2);
  auto white = [&](const QString& text, double size, bool bold, const QString& name) {
    auto* l = line(text, size, bold, Qt::white, name);
    l->setAlignment(Qt::AlignRight);
    lines->addWidget(l);
  };
  // A payment card drops these details of the merchant and keeps just the footer.
  if (mode_ != payment) {
    white("Kategori Unit Usaha : " + field(record_, "kategori_unit_usaha"), 9, false, "qrisKategori");
    white("Marchan Postal : " + field(record_, "merchant_postal"), 9, false, "qrisPostal");
    white(field(record_, "nomor_akun"), 9, false, "qrisNomorAkun");
    lines->addSpacing(10);
  }
  white("Dicetak Oleh : LUMORA POS", 11, true, "qrisFooter");

  if (!capture_) {
    static const char* const kTexts[] = {"Hapus Qris", "Simpan Qris", "Share && Cetak Qris"};  // && shows one &
    static const char* const kColors[] = {"#e53935", "#0256b1", "#2e7d32"};
    static const char* const kNames[] = {"hapusQris", "simpanQris", "shareCetakQris"};
    // The three tables are in the order of Mode: view, baru, payment.
    const int m = std::clamp(mode_, 0, 2);
    button_ = new QPushButton(kTexts[m], this);
    button_->setObjectName(kNames[m]);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                                          " padding: 9px 18px; font-weight: bold; }"
                                          " QPushButton:focus { border: 2px solid white; }")
                               .arg(kColors[m]));
    connect(button_, &QPushButton::clicked, this, [this] {
      if (mode_ == baru) simpan();
      else if (mode_ == payment) ShowAlertQRIS(ctx_, this, record_, amount_);
      else hapus();
    });
  }
  // button_ is still null on a card drawn for a capture, which placeCorner allows for.
  placeCorner();
}

void GenerateQris::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, themeBackgroundColor(ctx_));
  g.setColorAt(1, themeColor(ctx_));
  QPainterPath ground;
  ground.addRoundedRect(QRectF(rect()), 18, 18);
  p.fillPath(ground, g);
  // The frame's red band behind the panel's head, and a thin rule at the foot.
  p.fillRect(QRectF(0, 18, width(), 10), kQrisRed);
  p.fillRect(QRectF(24, height() - 12, width() - 48, 3), QColor(255, 255, 255, 140));
}

void GenerateQris::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeCorner();
}

void GenerateQris::placeCorner() {
  // The size has to be settled before the move, which reckons from the right and bottom edges.
  corner_->adjustSize();
  const int bottom = mode_ == payment ? 18 : 22;
  corner_->move(width() - corner_->width() - 28, height() - corner_->height() - bottom);
  if (button_) {
    button_->adjustSize();
    button_->move(width() - button_->width() - 20, 14);
    // The button may overlap the panel and must stay on top to be clickable.
    button_->raise();
  }
}

void GenerateQris::fitHeight(int height) {
  // A wrapped merchant name grows taller as the card narrows with the code, so the room is measured
  // again after each change of side.
  const auto needed = [this] {
    // A changed side makes the layout stale; activating it keeps the measured height from being
    // the old one.
    layout()->activate();
    return layout()->totalHeightForWidth(width());
  };
  // Where the full side is below 150 it is the floor too, which keeps the bounds of clamp in
  // order.
  const int floor = std::min(qrSide_, 150);
  // The needed height less the code is what the texts and margins take. For a view of 700, a need
  // of 800 and a code of 348, the texts take 452 and the side becomes 248.
  int side = std::clamp(height - (needed() - qr_->height()), floor, qrSide_);
  // If a name now wraps and the card needs 712, the next pass takes off the 12 too high and sets
  // 236. Four passes bound the loop, and at the floor it stops even when the card is still too
  // high.
  for (int tries = 0; tries < 4; ++tries) {
    if (side != qr_->height()) qr_->setSide(side);
    const int over = needed() - height;
    if (over <= 0 || side == floor) break;
    side = std::max(floor, side - over);
  }
}

void GenerateQris::simpan() {
  QPointer<GenerateQris> self(this);
  showAlertDialogProses(this, "Yakin Untuk Menyimpan Data ?", [self] {
    if (!self) return;
    // The question is closed before the loader opens, so that popDialog takes away the right one.
    popDialog(self);
    showLoaderDialog(self);
    bool stored = false;
    guarded(self->ctx_, "Simpan Qris", [&] { stored = qris::simpanQris(self->ctx_, self->record_); });
    // Finish follows a reported success alone, and self is tested again because the card may have
    // gone during the call.
    if (stored && self) Finish(self);
  });
}

// Takes the same course as simpan: question, loader, store call, then Finish if the record was
// deleted.
void GenerateQris::hapus() {
  QPointer<GenerateQris> self(this);
  showAlertDialogProses(this, "Yakin Untuk Menghapus Data ?", [self] {
    if (!self) return;
    popDialog(self);
    showLoaderDialog(self);
    bool deleted = false;
    guarded(self->ctx_, "Hapus Qris", [&] { deleted = qris::hapusQris(self->ctx_, self->record_); });
    if (deleted && self) Finish(self);
  });
}

}  // namespace lumora::app
