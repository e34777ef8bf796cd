#include "app/backoffice/transaksi_lainnya.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/backoffice/backoffice_widgets.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/common/guard.h"
#include "app/router/set_action.h"
#include "app/shell/shell_support.h"
#include "backoffice/stock_lines.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

constexpr double kCardWidth = 306.25;

QString text(const Json& entry, const char* key) { return QString::fromStdString(sales::asText(sales::field(entry, key))); }

// A total card: its cover picture with rounded corners, the title and the amount in white.
class TotalCard : public QWidget {
 public:
  TotalCard(const QString& picture, QWidget* parent = nullptr) : QWidget(parent), cover_(assetPath(picture)) {
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 16, 16);
    p.setClipPath(clip);
    const QSize cover = cover_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    p.drawPixmap(QRect(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), cover_);
  }

 private:
  QPixmap cover_;
};

QLabel* whiteLabel(const QString& t, double size, bool bold, const QString& name) {
  auto* l = new QLabel(t);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setFont(sizedFont(size, bold));
  l->setStyleSheet("color: white; background: transparent;");
  return l;
}

}  // namespace

TransaksiLainnya::TransaksiLainnya(Context& ctx, Json entries, std::function<void()> back, QWidget* parent)
    : QWidget(parent), ctx_(ctx), entries_(entries.is_array() ? std::move(entries) : Json::array()), back_(std::move(back)) {
  setObjectName("TransaksiLainnya");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#TransaksiLainnya { background: white; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* bar = ColorBarr1(ctx);
  // The arrow closes the hub; in the page of menus' pane, where nothing lies below it, the pane goes
  // back to its first entry.
  if (auto* arrow = bar->findChild<QAbstractButton*>()) {
    arrow->setObjectName("transaksiLainnyaBack");
    QObject::disconnect(arrow, nullptr, bar, nullptr);
    connect(arrow, &QAbstractButton::clicked, this, [this] {
      Navigator* nav = navigatorOf(this);
      if ((nav && nav->canPop()) || !back_) Finish(this);
      else back_();
    });
  }
  col->addWidget(bar);

  auto* scroll = columnScroll("transaksiLainnyaScroll");
  auto* body = new QWidget;
  body->setObjectName("transaksiLainnyaBody");
  body->setStyleSheet("#transaksiLainnyaBody { background: white; }");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 16);
  column->setSpacing(0);
  bandSlot_ = new QVBoxLayout;
  bandSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(bandSlot_);
  TransaksiLainnyaList(column);
  column->addStretch();
  scroll->setWidget(body);
  col->addWidget(scroll, 1);
  getdataList();
}

QWidget* TransaksiLainnya::band() {
  const auto& sz = ctx_.setting_size;
  auto* box = new GradientBox(themeBackgroundColor(ctx_), themeColor(ctx_));
  box->setObjectName("totalBand");
  box->setCorners(0, 0, 24, 24);
  box->setFixedHeight(bandHeight());
  auto* outer = new QHBoxLayout(box);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* cards = new QScrollArea;
  cards->setObjectName("totalCards");
  cards->setFrameShape(QFrame::NoFrame);
  cards->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cards->setWidgetResizable(true);
  cards->setStyleSheet("QScrollArea, #totalCardRow { background: transparent; }");
  auto* row = new QWidget;
  row->setObjectName("totalCardRow");
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(16, 14, 16, 18);
  h->setSpacing(14);
  const QString icon = QString::fromStdString(ctx_.home.menu_icon);
  auto card = [&](const QString& title, const QString& picture, const QString& name, QLabel*& amount) {
    auto* c = new TotalCard(picture);
    c->setObjectName(name);
    c->setFixedWidth(static_cast<int>(kCardWidth));
    auto* line = new QHBoxLayout(c);
    line->setContentsMargins(18, 12, 14, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addStretch();
    texts->addWidget(whiteLabel(title, sz.font_besar, false, name + "Title"));
    amount = whiteLabel("", std::max(18.0, sz.font_besar + 6), true, name + "Amount");
    texts->addWidget(amount);
    texts->addStretch();
    line->addLayout(texts, 1);
    line->addWidget(hostPicture(ctx_, icon, 56, 56, true), 0, Qt::AlignVCenter);
    h->addWidget(c);
  };
  card("Total Pemasukan", "assets/images/slider4.png", "totalPemasukan", pemasukan_);
  card("Total Pengeluaran", "assets/images/slider5.png", "totalPengeluaran", pengeluaran_);
  h->addStretch();
  cards->setWidget(row);
  outer->addWidget(cards);
  return box;
}

void TransaksiLainnya::getdataList() {
  if (band_) {
    band_->hide();
    band_->deleteLater();
    band_ = nullptr;
  }
  pemasukan_ = pengeluaran_ = nullptr;
  backoffice::HubTotals totals;
  const bool read = guarded(ctx_, "TransaksiLainnya totals", [&] { totals = backoffice::getdataList(ctx_); });
  if (read) {
    band_ = band();
    pemasukan_->setText("Rp." + QString::fromStdString(totals.pemasukan));
    pengeluaran_->setText("Rp." + QString::fromStdString(totals.pengeluaran));
  } else {
    band_ = ErrorLoad(this);
    band_->setObjectName("totalBandError");
    band_->setFixedHeight(bandHeight());
  }
  bandSlot_->addWidget(band_);
}

int TransaksiLainnya::bandHeight() const { return std::max(150, window()->height() / 4); }

void TransaksiLainnya::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (band_) band_->setFixedHeight(bandHeight());
}

void TransaksiLainnya::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (band_) band_->setFixedHeight(bandHeight());
}

QString TransaksiLainnya::pemasukan() const { return pemasukan_ ? pemasukan_->text() : QString(); }
QString TransaksiLainnya::pengeluaran() const { return pengeluaran_ ? pengeluaran_->text() : QString(); }

void TransaksiLainnya::TransaksiLainnyaList(QVBoxLayout* column) {
  const auto& sz = ctx_.setting_size;
  column->addSpacing(12);
  const QString icon = QString::fromStdString(ctx_.home.menu_icon);
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
    const Json& entry = entries_[static_cast<size_t>(i)];
    QPointer<TransaksiLainnya> self(this);
    auto* tile = new TapArea([self, i] {
      if (self) self->openEntry(i);
    });
    tile->setObjectName("transaksiLainnyaRow_" + QString::number(i));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setFocusPolicy(Qt::StrongFocus);
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet("#" + tile->objectName() + " { background: white; }" + "#" + tile->objectName() +
                        ":focus { background: #eef4fb; }" + "#" + tile->objectName() + ":hover { background: #f4f8fc; }");
    auto* h = new QHBoxLayout(tile);
    h->setContentsMargins(20, 10, 20, 10);
    h->setSpacing(14);
    const int side = std::max(40, static_cast<int>(sz.gambar_list));
    h->addWidget(hostPicture(ctx_, icon, side, side, true), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* label = new QLabel(text(entry, "label"));
    label->setObjectName("rowLabel");
    label->setTextFormat(Qt::PlainText);
    label->setFont(sizedFont(sz.font_sedang, true));
    label->setStyleSheet("color: #1f2d3d; background: transparent;");
    auto* isi = new QLabel(text(entry, "isi"));
    isi->setObjectName("rowIsi");
    isi->setTextFormat(Qt::PlainText);
    isi->setWordWrap(true);
    isi->setFont(sizedFont(sz.font_kecil));
    isi->setStyleSheet("color: #5c6b7f; background: transparent;");
    texts->addWidget(label);
    texts->addWidget(isi);
    h->addLayout(texts, 1);
    h->addWidget(shellIcon("chevron_right", 24, QColor(0x44, 0x8a, 0xff)), 0, Qt::AlignVCenter);
    column->addWidget(tile);
    auto* divider = new QFrame;
    divider->setObjectName("rowDivider");
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet("color: #e3e8ef;");
    column->addWidget(divider);
    rows_.push_back(tile);
  }
}

void TransaksiLainnya::openEntry(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const Json& entry = entries_[static_cast<size_t>(index)];
  QWidget* screen = nullptr;
  guarded(ctx_, "TransaksiLainnya entry", [&] {
    screen = setAction(ctx_, text(entry, "action"), sales::field(entry, "data"), ActionData(std::string()), this);
  });
  if (!screen) return;
  QPointer<TransaksiLainnya> self(this);
  Navigate(this, screen, [self] {
    if (self) self->getdataList();
  });
}

}  // namespace lumora::app
