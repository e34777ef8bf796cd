/*
 * Builds the two parts a hub page is made of, the band of total cards and the column of entry
 * rows, as free functions that keep no state between calls. hubBand returns a finished band for
 * the caller to place and hands back the amount labels, still empty, for the caller to fill.
 * hubEntryRows instead adds its rows straight to the caller's column and reports a tap by the
 * entry's index. Both take sizes and the icon from the context at the moment of the call, so later
 * changes there show only after a rebuild.
 */
#include "app/backoffice/hub_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/fitted_label.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "sales/row_values.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

constexpr double kCardWidth = 306.25;

QString text(const Json& entry, const char* key) { return QString::fromStdString(sales::asText(sales::field(entry, key))); }

// A total card: its cover picture with rounded corners (the theme's gradient where there is no picture),
// the title and the amount in white.
class TotalCard : public QWidget {
 public:
  // The picture is loaded once here, and paintEvent scales it to whatever size the card has at
  // that moment.
  TotalCard(const QString& picture, QColor from, QColor to, QWidget* parent = nullptr)
      : QWidget(parent), cover_(assetPath(picture)), from_(from), to_(to) {
    // Leaves the area outside the rounded corners unpainted, so the band shows through there.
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
    if (cover_.isNull()) {
      QLinearGradient g(rect().topLeft(), rect().bottomRight());
      g.setColorAt(0, from_);
      g.setColorAt(1, to_);
      p.fillRect(rect(), g);
      return;
    }
    // The picture is enlarged until it covers the card and then centred, and the clip cuts off the
    // overhang. A 400 by 200 picture on a 300 by 200 card stays 400 wide and starts at (300 - 400)
    // / 2 = -50, losing 50 pixels on each side.
    const QSize cover = cover_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    p.drawPixmap(QRect(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), cover_);
  }

 private:
  QPixmap cover_;
  QColor from_, to_;
};

QLabel* whiteLabel(const QString& t, double size, bool bold, const QString& name) {
  return textLabel(t, size, bold, Qt::white, name);
}

}  // namespace

QWidget* hubBand(Context& ctx, const std::vector<HubCard>& cards, int height, std::vector<FittedLabel*>& amounts) {
  const auto& sz = ctx.setting_size;
  auto* box = new GradientBox(themeBackgroundColor(ctx), themeColor(ctx));
  box->setObjectName("totalBand");
  box->setCorners(0, 0, 24, 24);
  box->setFixedHeight(height);
  auto* outer = new QHBoxLayout(box);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("totalCards");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  scroll->setStyleSheet("QScrollArea, #totalCardRow { background: transparent; }");
  auto* row = new QWidget;
  row->setObjectName("totalCardRow");
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(16, 14, 16, 18);
  h->setSpacing(14);
  const QString icon = QString::fromStdString(ctx.home.menu_icon);
  // Pointers from an earlier band are dropped first. The new labels belong to the returned box, so
  // the caller must forget them when it deletes that box.
  amounts.clear();
  for (const auto& c : cards) {
    // The card gets the two theme colours in the reverse order of the band behind it.
    auto* card = new TotalCard(c.picture, themeColor(ctx), themeBackgroundColor(ctx));
    card->setObjectName(c.name);
    // The cards share the pane's width up to their own, so the last one is not cut at a narrow pane.
    card->setMinimumWidth(200);
    // The cast cuts 306.25 down to 306, so a card is between 200 and 306 wide. Two cards need at
    // least 16 + 200 + 14 + 200 + 16 = 446; in a narrower pane the row scrolls sideways.
    card->setMaximumWidth(static_cast<int>(kCardWidth));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(18, 12, 14, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addStretch();
    auto* title = whiteLabel(c.title, sz.font_besar, false, c.name + "Title");
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* amount = new FittedLabel;
    amount->setObjectName(c.name + "Amount");
    // Six above the large font, but never under 18: a large font of 10 gives 18, one of 16 gives
    // 22.
    amount->setFont(sizedFont(std::max(18.0, sz.font_besar + 6), true));
    amount->setStyleSheet("color: white; background: transparent;");
    // The size is read back from the font, so setFont has to come first.
    amount->setSizes(amount->font().pixelSize(), 11);
    texts->addWidget(amount);
    texts->addStretch();
    line->addLayout(texts, 1);
    line->addWidget(hostPicture(ctx, icon, 56, 56, true), 0, Qt::AlignVCenter);
    h->addWidget(card);
    amounts.push_back(amount);
  }
  // Takes the width left over once the cards have reached their maximum, which keeps them at the
  // left.
  h->addStretch();
  scroll->setWidget(row);
  outer->addWidget(scroll);
  return box;
}

std::vector<QWidget*> hubEntryRows(Context& ctx, const Json& entries, QVBoxLayout* column, const QString& namePrefix,
                                   const std::function<void(int)>& onTap) {
  const auto& sz = ctx.setting_size;
  std::vector<QWidget*> rows;
  column->addSpacing(12);
  const QString icon = QString::fromStdString(ctx.home.menu_icon);
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const Json& entry = entries[static_cast<size_t>(i)];
    // Each tile keeps its own copy of onTap, so the caller may pass a temporary function that is
    // gone before the first tap.
    auto* tile = new TapArea([onTap, i] { onTap(i); });
    tile->setObjectName(namePrefix + QString::number(i));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setFocusPolicy(Qt::StrongFocus);
    tile->setAttribute(Qt::WA_StyledBackground);
    // The selectors carry the object name, which therefore has to be set beforehand, and so the
    // background does not spread to the labels inside. The hover rule comes last, so it wins on a
    // tile that is also focused.
    tile->setStyleSheet("#" + tile->objectName() + " { background: white; }" + "#" + tile->objectName() +
                        ":focus { background: #eef4fb; }" + "#" + tile->objectName() + ":hover { background: #f4f8fc; }");
    auto* h = new QHBoxLayout(tile);
    h->setContentsMargins(20, 10, 20, 10);
    h->setSpacing(14);
    // The icon follows the configured picture size but is never smaller than 40.
    const int side = std::max(40, static_cast<int>(sz.gambar_list));
    h->addWidget(hostPicture(ctx, icon, side, side, true), 0, Qt::AlignVCenter);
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
    // A line follows every row, the last one included. The lines are not in the result, so three
    // entries put six widgets into the column but return three.
    auto* divider = new QFrame;
    divider->setObjectName("rowDivider");
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet("color: #e3e8ef;");
    column->addWidget(divider);
    rows.push_back(tile);
  }
  return rows;
}

}  // namespace lumora::app
