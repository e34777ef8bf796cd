/*
 * Draws the sub-reports of a stored description as a column of tiles and opens the filter screen
 * of a tapped tile in a dialog. The constructor lays out the title bar and the scroll area once,
 * while the tile column is filled again each time LaporanKeuanganList runs. A tap goes through
 * onAddData, which clears the form slots, has filterScreen build the screen for the member and
 * hosts it in a card. When that card is destroyed the tiles are drawn anew.
 */
#include "app/reports/laporan_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "app/reports/laporan_item.h"
#include "app/reports/laporan_keuangan.h"
#include "app/reports/report_parts.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "reports/laporan_keuangan.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

// The shape is tested before the lookup because operator[] on a const JSON object must not be
// given a missing key. A description that is no object, or whose "isi" is no array, gives an empty
// array, so the chooser shows its title and no tiles.
Json entriesOf(const Json& description) {
  if (description.is_object() && description.contains("isi") && description["isi"].is_array())
    return description["isi"];
  return Json::array();
}

}  // namespace

LaporanView::LaporanView(Context& ctx, Member member, const QString& action, const Json& description, QWidget* parent)
    : QWidget(parent), ctx_(ctx), member_(member), action_(action), description_(description) {
  setObjectName("LaporanView");
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::StrongFocus);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(reportTitleBar(ctx, QString::fromStdString(reports::entryText(description_, "judul")), this));
  // reportScroll sets list_, so it has to run before LaporanKeuanganList, which clears and fills
  // that column.
  col->addWidget(reportScroll("laporanView", &list_), 1);
  LaporanKeuanganList();
}

// Walks the layout rather than keeping a list of its own, so the answer stays right after a
// rebuild. Spacers have no widget and the divider frames lack the name prefix, so both are passed
// over.
QList<QWidget*> LaporanView::tiles() const {
  QList<QWidget*> out;
  for (int i = 0; i < list_->count(); ++i)
    if (QWidget* w = list_->itemAt(i)->widget(); w && w->objectName().startsWith("laporanTile_")) out << w;
  return out;
}

void LaporanView::LaporanKeuanganList() {
  clearLayout(list_);
  list_->addSpacing(20);
  const Json entries = entriesOf(description_);
  const QString icon = QString::fromStdString(ctx_.home.menu_icon);
  const int picture = static_cast<int>(ctx_.setting_size.gambar_list);
  for (size_t i = 0; i < entries.size(); ++i) {
    // A copy for the tap handler: entries is local to this call and gone by the time a tile is
    // tapped.
    const Json entry = entries[i];
    QPointer<LaporanView> self(this);
    auto* tile = new TapArea([self, entry] {
      if (!self) return;
      guardedTap(self->ctx_, "LaporanView", [&] {
        self->onAddData(reports::kindFilter(entry), entry);
      });
    });
    const QString label = QString::fromStdString(reports::entryText(entry, "label"));
    tile->setObjectName("laporanTile_" + QString::number(i));
    tile->setProperty("label", label);
    tile->setFocusPolicy(Qt::StrongFocus);
    tile->setCursor(Qt::PointingHandCursor);
    // Without this attribute a QWidget subclass may not paint the background its style sheet sets.
    // The sheet selects by the tile's own object name, so the focus tint stays off the labels
    // inside.
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet("#" + tile->objectName() + ":focus { background: rgba(33,150,243,30); }");
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    row->addWidget(hostPicture(ctx_, icon, picture, picture), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* l = new QLabel(label);
    l->setObjectName("tileLabel");
    l->setWordWrap(true);
    l->setFont(sizedFont(ctx_.setting_size.font_sedang));
    texts->addWidget(l);
    auto* isi = new QLabel(QString::fromStdString(reports::entryText(entry, "isi")));
    isi->setObjectName("tileIsi");
    isi->setWordWrap(true);
    isi->setFont(sizedFont(ctx_.setting_size.font_kecil));
    isi->setStyleSheet("color: #555;");
    texts->addWidget(isi);
    row->addLayout(texts, 1);
    row->addWidget(shellIcon("chevron_right", 24, QColor(0x44, 0x8a, 0xff)), 0, Qt::AlignVCenter);
    list_->addWidget(tile);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet("color: #d9dee5;");
    list_->addWidget(divider);
  }
  list_->addStretch(1);
}

// The screen comes back without a parent, so the caller has to place it. The service case leaves
// the switch for the last return, which gives the function a value on every path.
QWidget* LaporanView::filterScreen(const db::SqlValues& kinds, const Json& entry) {
  switch (member_) {
    case Member::keuangan:
      return new LaporanKeuangan(ctx_, kinds, entry);
    case Member::produk:
      return new LaporanItem(ctx_, reports::ItemKind::produk, kinds, entry);
    case Member::menu:
      return new LaporanItem(ctx_, reports::ItemKind::menu, kinds, entry);
    case Member::jasa:
      break;
  }
  return new LaporanItem(ctx_, reports::ItemKind::jasa, kinds, entry);
}

// Without a dialog host the tap does nothing and the form slots keep their contents.
void LaporanView::onAddData(const db::SqlValues& kinds, const Json& entry) {
  DialogHost* host = dialogHostOf(this);
  if (!host) return;
  // Cleared before the screen is built, because a field such as reportDropDown takes its starting
  // text from its slot on construction. Clearing afterwards would leave old text showing.
  ctx_.formSlots.setResetdata();
  QWidget* screen = filterScreen(kinds, entry);
  auto* card = new QWidget;
  card->setObjectName("laporanDialog");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#laporanDialog { background: white; border-radius: 10px; }");
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(0, 0, 0, 8);
  col->addWidget(screen);
  const QWidget* w = window();
  // A third of the window's width but at least 300, and the height divided by 1.2. A window of
  // 1200 by 900 gives a card of 400 by 750; one 840 wide would give 280, so 300 is used.
  card->setFixedSize(std::max(300, w->width() / 3), static_cast<int>(w->height() / 1.2));
  QPointer<LaporanView> self(this);
  // Hooked to the card's destruction, so the redraw does not depend on how the dialog was closed.
  connect(card, &QObject::destroyed, this, [self] {
    if (self) self->LaporanKeuanganList();
  });
  // A click beside it leaves the form as it is; Escape closes it as its close icon does.
  host->open(card, false, true);
}

}  // namespace lumora::app
