/*
 * Shows the rows of a PagedRows holder as a scrolling list that grows at its end, and supplies the
 * row tile and search box for such lists. Data flows one way: the holder changes its rows, its
 * listener calls follow, and follow appends or redraws according to changedFrom. Reaching the end
 * of the scroll asks the holder for more. The list keeps a reference to the holder, which must
 * therefore outlive it.
 */
#include "app/reports/report_row_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/empty_notice.h"
#include "app/common/guard.h"
#include "app/common/list_end.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "app/forms/list_icons.h"
#include "app/profile/profile_widgets.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "layout/layout_records.h"
#include "reports/paged_rows.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

ReportRowList::ReportRowList(Context& ctx, reports::PagedRows& holder, const QString& name, const QString& emptyText,
                             RowMaker makeRow, QWidget* parent)
    : QWidget(parent), ctx_(ctx), holder_(holder), name_(name), emptyText_(emptyText), makeRow_(std::move(makeRow)) {
  setObjectName(name);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  // No stop of its own in the Tab order: the rows inside take the focus and are scrolled to.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setObjectName(name + "Scroll");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea, #%1Rows { background: #eef1f5; }").arg(name));
  auto* body = new QWidget;
  body->setObjectName(name + "Rows");
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(1, 1, 1, 1);
  column_->setSpacing(0);
  scroll_->setWidget(body);
  col->addWidget(scroll_);
  connect(new ListEnd(scroll_), &ListEnd::reached, this, &ReportRowList::atEnd);
  QPointer<ReportRowList> self(this);
  // Registered once column_ exists, since follow draws into it. The call to follow below shows the
  // rows the holder already has, for which no notice would come.
  listener_ = holder_.addListener([self] {
    if (self) self->follow();
  });
  follow();
}

// The weak pointer would already turn a late notice into nothing, but without this the dead entry
// would stay registered with the holder.
ReportRowList::~ReportRowList() { holder_.removeListener(listener_); }

// Only widgets marked "reportRow" by follow count, which leaves out the dividers, the empty notice
// and the stretch.
QList<QWidget*> ReportRowList::rows() const {
  QList<QWidget*> out;
  for (int i = 0; i < column_->count(); ++i)
    if (QWidget* w = column_->itemAt(i)->widget(); w && w->property("reportRow").toBool()) out << w;
  return out;
}

void ReportRowList::follow() {
  const Json& rows = holder_.rows;
  // The first row that differs from what was drawn. With 20 rows shown, 20 here and 40 in the
  // holder, rows 20 to 39 are appended and the scroll position stays. A value of 0, one unlike the
  // shown count, or one beyond the end redraws everything. After an empty list the shown count is
  // 0, so the notice is cleared as well.
  const size_t from = holder_.changedFrom;
  // A further page adds below the rows drawn; anything else draws the list anew from its top.
  if (from == 0 || static_cast<size_t>(shown_) != from || from > rows.size()) {
    removeAll(column_);
    shown_ = 0;
    scroll_->verticalScrollBar()->setValue(0);
  } else if (QLayoutItem* stretch = column_->takeAt(column_->count() - 1)) {
    // takeAt hands over the item, so it is freed here. The last item is the stretch because follow
    // ends with one on both its paths; left in place, it would separate the old rows from the new.
    delete stretch;
  }
  if (rows.empty()) {
    column_->addWidget(emptyNotice());
    column_->addStretch(1);
    return;
  }
  for (size_t i = static_cast<size_t>(shown_); i < rows.size(); ++i) {
    // The index counts through the whole list, not from the start of the page just added.
    QWidget* row = makeRow_(rows[i], i);
    row->setProperty("reportRow", true);
    column_->addWidget(row);
    column_->addWidget(divider());
    // Counts rows, not layout items: each row also adds a divider, so the column's own count could
    // not be compared with changedFrom.
    ++shown_;
  }
  column_->addStretch(1);
}

QWidget* ReportRowList::emptyNotice() {
  // Falls back to a side of 120 when the configured size is zero or negative, so the notice keeps
  // a visible picture.
  const int side = static_cast<int>(ctx_.setting_size.gambar_kartu > 0 ? ctx_.setting_size.gambar_kartu : 120);
  QWidget* picture = hostPicture(ctx_, QString::fromStdString(ctx_.home.menu_icon), side, side);
  // The app:: is needed: inside the class the plain name finds this method, which takes no
  // arguments, and hides the free function.
  return app::emptyNotice(emptyText_, picture, {.name = name_ + "Empty"}).box;
}

// A list of 17 rows or fewer asks for nothing; 18 is the first count that does. The rows are not
// touched here, since drawing is left to follow when the holder reports a change.
void ReportRowList::atEnd() {
  if (shown_ <= 17) return;
  guarded(ctx_, "report list page", [&] { holder_.setPageCount(ctx_); });
}

// Gives an empty string for a missing key, so a row without some field still gets drawn.
QString rowText(const Json& row, const char* key) {
  auto it = row.find(key);
  return it == row.end() ? QString() : QString::fromStdString(layout::textOf(*it));
}

QWidget* reportListRow(Context& ctx, const QString& name, const QString& title, const QString& subtitle,
                       std::function<void()> onTap, QWidget* trailing) {
  const int side = 41;  // the shared icon box, 40.8 square
  QWidget* icon = hostPicture(ctx, QString::fromStdString(ctx.home.menu_icon), side, side);
  QWidget* tile = chevronTile(name, icon, title, subtitle, ctx.setting_size.font_sedang, ctx.setting_size.font_kecil,
                              std::move(onTap));
  tile->setStyleSheet("TapArea { background: white; } TapArea:focus { background: #e8eef6; }");
  if (auto* bold = tile->findChild<QLabel*>("tileTitle")) {
    QFont f = bold->font();
    f.setBold(true);
    bold->setFont(f);
  }
  if (trailing) {
    // Goes in just before the last item of the tile's row: with three items the index is 2, and
    // the old third item stays at the right edge.
    if (auto* row = qobject_cast<QHBoxLayout*>(tile->layout())) row->insertWidget(row->count() - 1, trailing);
  }
  return tile;
}

// The field starts with the text of slot "1", so a search survives the box being built again. Both
// handlers keep a reference to ctx, which must outlive the box.
QWidget* reportSearchBox(Context& ctx, const QString& name, std::function<void()> onChange) {
  auto* field = new QWidget;
  field->setObjectName(name + "Box");
  field->setAttribute(Qt::WA_StyledBackground);
  field->setStyleSheet("#" + name + "Box { background: white; border-radius: 18px; }");
  field->setFixedHeight(38);
  auto* row = new QHBoxLayout(field);
  row->setContentsMargins(10, 0, 8, 0);
  row->setSpacing(4);
  auto* lupe = new QLabel;
  lupe->setPixmap(listIcon(ListIcon::search, QColor(0x6b, 0x77, 0x8c), 18).pixmap(18, 18));
  row->addWidget(lupe);
  auto* edit = new QLineEdit(QString::fromStdString(ctx.formSlots.EditTextku("1")));
  edit->setObjectName(name);
  edit->setPlaceholderText("Search");
  edit->setFrame(false);
  QFont f = edit->font();
  f.setPixelSize(12);
  edit->setFont(f);
  edit->setStyleSheet("QLineEdit { background: transparent; border: none; color: black; }");
  row->addWidget(edit, 1);
  auto* cancel = new QToolButton;
  cancel->setObjectName(name + "Reset");
  cancel->setToolTip("Reset Pencarian");
  cancel->setCursor(Qt::PointingHandCursor);
  cancel->setIcon(listIcon(ListIcon::clear, QColor(0x6b, 0x77, 0x8c), 18));
  cancel->setStyleSheet("QToolButton { border: none; background: transparent; padding: 2px; }"
                        "QToolButton:focus { background: #e8eef6; border-radius: 10px; }");
  row->addWidget(cancel);
  // textEdited fires for typing but not for changes made in code, so the clear() in the reset
  // handler does not set off a second search. The slot is written before onChange, so that a read
  // started there finds the new text.
  QObject::connect(edit, &QLineEdit::textEdited, field, [&ctx, onChange](const QString& text) {
    ctx.formSlots.setEdit("1")->setText(text.toStdString());
    guarded(ctx, "report search", [&] { onChange(); });
  });
  QObject::connect(cancel, &QToolButton::clicked, field, [&ctx, edit, onChange] {
    edit->clear();
    // Needed because clearing the field in code does not reach the handler above; the slot would
    // otherwise keep the old search text.
    ctx.formSlots.setEdit("1")->setText("");
    guarded(ctx, "report search", [&] { onChange(); });
  });
  return field;
}

}  // namespace lumora::app
