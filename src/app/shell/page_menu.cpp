/*
 * Shows the menu entries as a grouped tile column beside a pane with the chosen entry's screen.
 * The index into entries_ ties the parts together: each tile captures it, ContentMenu checks it
 * and passes the entry's name to the lock, and selected_ and current_ change only once the lock
 * answers open. The column and the pane are then redrawn from the event loop. Index 0 is reserved
 * for the Dashboard, and entries_ is not empty once the constructor has run.
 */
#include "app/shell/page_menu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/guard.h"
#include "app/shell/bio_metric.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

// The dark column with rounded left corners.
class MenuColumn : public QWidget {
 public:
  MenuColumn() { setAttribute(Qt::WA_TranslucentBackground); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The radii run from the upper left corner clockwise, so the first and last round the left
    // side.
    p.fillPath(cornerPath(rect(), 20, 0, 0, 20), GlobalConst::secondColor);
  }
};

}  // namespace

// Both out pointers are written without a test and must not be null. The column comes back without
// a parent, and the caller's layout takes it over. Of the 240 pixels, 224 remain between the
// margins, and 218 while the 6 pixel scroll bar shows.
QWidget* makeMenuColumn(QWidget** scrollBody, QVBoxLayout** list) {
  auto* column = new MenuColumn;
  column->setObjectName("menuColumn");
  column->setFixedWidth(240);
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(8, 0, 8, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("menuScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(
      "QScrollArea, #menuList { background: transparent; }"
      "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
      "QScrollBar::handle:vertical { background: rgba(255,255,255,60); border-radius: 3px; min-height: 24px; }"
      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
  auto* body = new QWidget;
  body->setObjectName("menuList");
  *list = new QVBoxLayout(body);
  (*list)->setContentsMargins(0, 0, 0, 0);
  (*list)->setSpacing(2);
  scroll->setWidget(body);
  col->addWidget(scroll);
  *scrollBody = body;
  return column;
}

PageMenu::PageMenu(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("PageMenu");
  setAttribute(Qt::WA_TranslucentBackground);
  guarded(ctx, "PageMenu", [&] { entries_ = shell::menuEntries(ctx); });
  // Covers an empty menu as well as a failed load, so front() below has an element to return.
  if (entries_.empty()) entries_.push_back(shell::dashboardEntry());
  current_ = entries_.front();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 30, 30, 30);
  row->setSpacing(0);
  QWidget* body = nullptr;
  column_ = makeMenuColumn(&body, &list_);
  row->addWidget(column_);
  // Capturing this is enough here: the pane becomes a child of the page and is destroyed with it.
  content_ = new PageContent(ctx, Json(), [this](const Json& e) { onTabTapped(e); });
  row->addWidget(content_, 1);
  setDataListMenu();
  // The first display passes the lock of the Dashboard once; no shift is needed for it.
  QPointer<PageMenu> self(this);
  // Waits until the constructor has returned before the lock may show anything over the page. The
  // pane starts with an empty entry and stays that way if the lock is not opened.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    setActionMenu(self->ctx_, self, "Dashboard", [self](bool open) {
      if (self && open) self->content_->setEntry(self->current_);
    });
  });
}

void PageMenu::setDataListMenu() {
  QWidget* focus = QApplication::focusWidget();
  // Has to be read before clearLayout, which takes the focused tile away.
  const bool focusInList = focus && list_->parentWidget()->isAncestorOf(focus);
  clearLayout(list_);
  tiles_.clear();
  auto heading = [&](const char* text) {
    list_->addSpacing(15);
    list_->addWidget(HeaderMenu(ctx_, text));
  };
  heading("MAIN APP");
  tiles_.append(new MenuDarkTile(ctx_, selected_ == 0, Json(), "Dashboard", "dashboard", [this] { ContentMenu(0); }));
  list_->addWidget(tiles_.back());
  for (const char* posisi : {"Menu Utama", "Menu Laporan", "Menu Master"}) {
    if (std::string(posisi) == "Menu Laporan") heading("LAPORAN");
    if (std::string(posisi) == "Menu Master") heading("DATA MASTER");
    // Starts at 1 because the Dashboard tile is already placed. An entry whose posisi_menu is none
    // of the three texts gets no tile. Tiles follow the groups, so with entry 1 in "Menu Master"
    // and entry 2 in "Menu Utama", entry 2 is tiles_[1] and entry 1 is tiles_[2].
    for (int i = 1; i < static_cast<int>(entries_.size()); ++i) {
      if (entryText(entries_[i], "posisi_menu") != posisi) continue;
      tiles_.append(new MenuDarkTile(ctx_, selected_ == i, entries_[i], entryText(entries_[i], "nama"), "",
                                     [this, i] { ContentMenu(i); }));
      list_->addWidget(tiles_.back());
    }
  }
  list_->addSpacing(20);
  list_->addStretch();
  focusSelectedTile(tiles_, focusInList);
}

void PageMenu::onTabTapped(const Json& entry) {
  // Copied before the pane changes, as entry may belong to the screen that setEntry is about to
  // replace.
  current_ = entry;
  content_->setEntry(current_);
}

// An index out of range is ignored. The shift check holds for every tile, the Dashboard included,
// and a refused lock leaves both the highlight and the pane as they were.
void PageMenu::ContentMenu(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  if (ctx_.akun.status_work == "OFF") {
    ctx_.ui().toast(shell::kStartWorkDulu);
    return;
  }
  setStatusVersion(ctx_, this);
  QPointer<PageMenu> self(this);
  setActionMenu(ctx_, this, entryText(entries_[index], "nama"), [self, index](bool open) {
    if (!self || !open) return;
    self->selected_ = index;
    self->current_ = self->entries_[index];
    // The tiles are rebuilt after this tap has returned: the tapped tile is among them.
    QTimer::singleShot(0, self, [self] {
      if (!self) return;
      self->setDataListMenu();
      self->content_->setEntry(self->current_);
    });
  });
}

}  // namespace lumora::app
