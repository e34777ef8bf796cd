/*
 * Shows the reports tab: a strip of report entries over a column of summary figures. rebuild puts
 * up loading indicators and posts the reads to the event loop; getdataList then fills the strip,
 * getdataDashboard swaps in the tiles, and rebuilt is emitted last. A generation counter lets only
 * the latest posted read go ahead. openReport takes an entry through the menu lock to its screen,
 * and both a closed screen and one that could not be opened lead back to rebuild.
 */
#include "app/reports/report.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/fitted_label.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/reports/report_parts.h"
#include "app/router/set_action.h"
#include "app/shell/bio_metric.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_support.h"
#include "common/business.h"
#include "common/context.h"
#include "common/log.h"
#include "shell/menu_dispatch.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

QLabel* whiteLabel(const QString& text, double size, bool bold, const char* name) {
  return textLabel(text, size, bold, Qt::white, name);
}

// The minimum height keeps room for the indicator, so its place does not shrink to nothing while
// the reads are pending.
QWidget* loading(const char* name) {
  auto* box = new QWidget;
  box->setObjectName(name);
  auto* l = new QVBoxLayout(box);
  l->addWidget(new CircularProgress, 0, Qt::AlignCenter);
  box->setMinimumHeight(80);
  return box;
}

}  // namespace

// The texts are laid out in a column, but the icon is a plain child of the card, placed by hand.
// The card's width is therefore fixed first, since the icon's position is worked out from it.
QWidget* reportTile(const Context& ctx, const reports::ReportTile& t) {
  auto* card = new FigureCard(t.picture, 30);
  card->setObjectName("reportTile");
  card->setProperty("label", QString::fromStdString(t.label));
  card->setProperty("value", QString::fromStdString(t.value));
  card->setProperty("picture", t.picture);
  card->setFixedWidth(static_cast<int>(ctx.setting_size.lebar_panel));
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(20, 0, 20, 0);
  col->setSpacing(0);
  col->addSpacing(35);
  auto* label = whiteLabel(QString::fromStdString(t.label), ctx.setting_size.font_judul, false, "tileLabel");
  label->setWordWrap(true);
  col->addWidget(label);
  col->addSpacing(10);
  // The figure shrinks to the tile's width rather than lose its last digits.
  auto* value = new FittedLabel(QString::fromStdString(t.value));
  value->setObjectName("tileValue");
  value->setFont(sizedFont(ctx.setting_size.font_total, true));
  value->setStyleSheet("color: white; background: transparent;");
  // Comes after setFont, because the first size is read back from the font the label now has.
  value->setSizes(value->font().pixelSize(), 11);
  col->addWidget(value);
  col->addSpacing(8);
  col->addSpacing(35);
  // The icon's side also decides its place: with a card 400 wide and a side of 100 it lands at x =
  // 400 - 100 - 20 = 280, y = 30.
  const int side = static_cast<int>(ctx.setting_size.gambar_kartu);
  auto* icon = hostPicture(ctx, QString::fromStdString(t.icon), side, side);
  icon->setParent(card);
  icon->setObjectName("tileIcon");
  auto* faded = new QGraphicsOpacityEffect(icon);
  faded->setOpacity(0.8);
  icon->setGraphicsEffect(faded);
  // Over the box, 30 from the top and 20 from the right.
  icon->move(card->width() - side - 20, 30);
  // Under the texts: a long total runs over the icon and must stay readable.
  icon->lower();
  // The layout does not know the hand-placed icon and would reserve no height for it. A side of
  // 100 asks for 160, which leaves 30 above and 30 below.
  card->setMinimumHeight(side + 60);
  return card;
}

// rebuild comes last, as it needs strip_ to clear and tiles_ already sitting in body_ to be
// swapped out.
Report::Report(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Report");
  // An empty word leaves ctx.pos.tabel_kode as it was. This is set before rebuild posts the reads.
  if (auto word = setTabelKode(ctx.akun.kode_jenis_usaha); !word.empty()) ctx.pos.tabel_kode = word;
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(ColorBarrhideback1(ctx));
  QScrollArea* scroll = reportScroll("report", &body_);
  body_->setContentsMargins(0, 0, 0, 10);
  auto* band = new GradientBox(themeBackgroundColor(ctx), themeColor(ctx));
  band->setObjectName("reportBand");
  band->setFixedHeight(80);
  body_->addWidget(band);
  // The strip: a gradient box as wide as the window, its lower corners rounded.
  auto* box = new GradientBox(themeBackgroundColor(ctx), themeColor(ctx));
  box->setObjectName("reportStrip");
  box->setCorners(0, 0, 40, 40);
  // Room for two icon sides and one small text line, plus 20, the same as the bottom margin of the
  // items. With gambar_list 40 and font_kecil 12 that is 80 + 12 + 20 = 112.
  box->setFixedHeight(static_cast<int>(2 * ctx.setting_size.gambar_list + ctx.setting_size.font_kecil) + 20);
  auto* stripScroll = new QScrollArea;
  stripScroll->setObjectName("reportStripScroll");
  stripScroll->setWidgetResizable(true);
  stripScroll->setFrameShape(QFrame::NoFrame);
  stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  stripScroll->setStyleSheet("QScrollArea, #reportStripItems { background: transparent; }");
  auto* items = new QWidget;
  items->setObjectName("reportStripItems");
  strip_ = new QHBoxLayout(items);
  strip_->setContentsMargins(20, 0, 20, 20);
  strip_->setSpacing(24);
  stripScroll->setWidget(items);
  auto* boxRow = new QVBoxLayout(box);
  boxRow->setContentsMargins(0, 0, 0, 0);
  boxRow->addWidget(stripScroll);
  body_->addWidget(box);
  body_->addSpacing(10);
  // A placeholder must stand here from the start: each later change of the tile area replaces the
  // widget tiles_ points to.
  tiles_ = loading("reportTilesLoading");
  body_->addWidget(tiles_, 0, Qt::AlignHCenter);
  body_->addStretch(1);
  col->addWidget(scroll, 1);
  rebuild();
}

// The prefix ends in an underscore, so the indicator "reportStripLoading" does not count as an
// item and the list is empty while loading.
QList<QWidget*> Report::stripItems() const {
  QList<QWidget*> out;
  for (int i = 0; i < strip_->count(); ++i)
    if (QWidget* w = strip_->itemAt(i)->widget(); w && w->objectName().startsWith("report_")) out << w;
  return out;
}

void Report::rebuild() {
  clearLayout(strip_);
  strip_->addStretch(1);
  strip_->addWidget(loading("reportStripLoading"));
  strip_->addStretch(1);
  auto* waiting = loading("reportTilesLoading");
  // Swapping keeps the tile area in its place between the gap and the closing stretch; a widget
  // added anew would land below the stretch.
  body_->replaceWidget(tiles_, waiting);
  tiles_->deleteLater();
  tiles_ = waiting;
  // The reads run once the tab is on screen, so the indicators show meanwhile.
  const int generation = ++generation_;
  QPointer<Report> self(this);
  QTimer::singleShot(0, this, [self, generation] {
    // Two calls before the event loop runs post two timers, with generations 1 and 2. The first
    // finds generation_ at 2 and returns, so the reads run once and rebuilt is emitted once.
    if (!self || self->generation_ != generation) return;
    self->getdataList();
    self->getdataDashboard();
    emit self->rebuilt();
  });
}

// Clears the loading indicator first. If the read fails, entries stays empty and the strip is left
// with its two stretches alone. Otherwise those stretches keep the items centred.
void Report::getdataList() {
  clearLayout(strip_);
  std::vector<Json> entries;
  guarded(ctx_, "Report", [&] { entries = shell::entriesOf(ctx_, "Menu Laporan"); });
  strip_->addStretch(1);
  const int side = static_cast<int>(ctx_.setting_size.gambar_list);
  for (const auto& entry : entries) {
    QPointer<Report> self(this);
    // The handler holds its own copy of the entry, since the vector it comes from ends with this
    // function.
    auto* item = new TapArea([self, entry] {
      if (self) self->openReport(entry);
    });
    item->setObjectName("report_" + entryText(entry, "nama"));
    item->setFocusPolicy(Qt::StrongFocus);
    item->setCursor(Qt::PointingHandCursor);
    auto* v = new QVBoxLayout(item);
    v->setContentsMargins(4, 4, 4, 0);
    v->setSpacing(4);
    v->addWidget(hostPicture(ctx_, entryText(entry, "icon"), side, side), 0, Qt::AlignHCenter);
    auto* name = whiteLabel(entryText(entry, "nama"), ctx_.setting_size.font_kecil, true, "reportName");
    name->setAlignment(Qt::AlignCenter);
    v->addWidget(name);
    strip_->addWidget(item);
  }
  strip_->addStretch(1);
}

// Catches the failure here instead of using guarded, because the error is shown in place of the
// tiles.
void Report::getdataDashboard() {
  QWidget* column = nullptr;
  try {
    // Read before any widget is made. If this throws, column is still null and the delete below
    // does nothing; if building a tile throws, the delete removes the half-filled column with the
    // tiles already in it.
    const auto tiles = reports::reportTiles(ctx_);
    column = new QWidget;
    column->setObjectName("reportTiles");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(20, 0, 20, 0);
    v->setSpacing(20);
    for (const auto& t : tiles) v->addWidget(reportTile(ctx_, t), 0, Qt::AlignHCenter);
  } catch (const std::exception& e) {
    logLine(std::string("report tiles: ") + errorText(e));
    delete column;
    column = ErrorLoad(window());
  }
  // Reached on success and on a caught failure alike, so tiles_ keeps pointing to the widget that
  // is in the layout.
  body_->replaceWidget(tiles_, column);
  tiles_->deleteLater();
  tiles_ = column;
}

// The description is fetched before the lock is asked. A failed fetch leaves it empty, and the
// callback then opens nothing even when the lock lets the user in.
void Report::openReport(const Json& entry) {
  const std::string kelas = entryText(entry, "class").toStdString();
  std::optional<Json> description;
  guarded(ctx_, "Report", [&] { description = shell::screenDescription(ctx_, kelas); });
  ctx_.formSlots.setResetdata();
  // Shared state that the opened screens draw from: LaporanView puts this icon on its tiles, and
  // the report lists use it for their rows and empty notice. It must be set before the screen is
  // built.
  ctx_.home.menu_icon = entryText(entry, "icon").toStdString();
  QPointer<Report> self(this);
  // Everything is captured by value because the answer may come after openReport has returned; the
  // tab itself may be gone by then.
  setActionMenu(ctx_, this, entryText(entry, "nama"), [self, entry, description, kelas](bool open) {
    if (!self) return;
    QWidget* screen = nullptr;
    if (open && description)
      guarded(self->ctx_, "Report", [&] { screen = setAction(self->ctx_, QString::fromStdString(kelas), *description, {}, self); });
    // Covers a refused lock, a missing description and a screen that could not be built. The tab
    // reads itself again in each case.
    if (!screen) {
      self->rebuild();
      return;
    }
    Navigate(self, screen, [self] {
      if (self) self->rebuild();
    });
  });
}

}  // namespace lumora::app
