/*
 * Shows the help entries as a searchable list that grows page by page, and opens the tapped one in
 * a dialog. The search text is shared through form slot "1" and the rows belong to the provider:
 * an edit writes the slot, then notifies the provider, whose listener calls redraw. Reaching the
 * end of the list asks the provider for a further page. redraw compares the provider's rows with
 * copies of those drawn, so it can append without rebuilding.
 */
#include "app/profile/bantuan.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/html.h"
#include "app/common/list_end.h"
#include "app/common/progress.h"
#include "app/common/theme.h"
#include "app/forms/list_icons.h"
#include "app/profile/profile_widgets.h"
#include "app/shell/shell_support.h"
#include "common/context.h"
#include "profile/bantuan_provider.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

// A missing key and a value that isn't a string both give an empty text; the number 5, for
// example, isn't turned into "5".
QString textAt(const Json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QToolButton* fieldIcon(ListIcon icon, const QString& tooltip, const QString& name) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setToolTip(tooltip);
  b->setCursor(Qt::PointingHandCursor);
  b->setIcon(listIcon(icon, QColor(0x6b, 0x77, 0x8c), 18));
  b->setIconSize(QSize(18, 18));
  b->setStyleSheet("QToolButton { border: none; background: transparent; padding: 2px; }"
                   "QToolButton:focus { background: #e8eef6; border-radius: 10px; }");
  return b;
}

}  // namespace

Bantuan::Bantuan(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Bantuan");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#Bantuan { background: #eef1f5; }");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  // The bar: the title and, filling the rest, the search field.
  auto* bar = new QWidget;
  bar->setObjectName("bantuanBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(QStringLiteral("#bantuanBar { background: %1; }").arg(themeColor(ctx).name()));
  // Scales with the size setting and drops the fraction: a tinggi_bar of 18 gives 3 * 18 + 10 = 64
  // pixels.
  bar->setFixedHeight(static_cast<int>(3 * ctx.setting_size.tinggi_bar + 10));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 16, 0);
  row->setSpacing(8);
  TitleBar::Style style;
  style.padding = {20, 0, 10, 0};
  style.fontSize = ctx.setting_size.font_sedang;
  auto* title = new TitleBar(ctx, "BANTUAN", style);
  title->setObjectName("bantuanTitle");
  title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  title->setFixedWidth(170);
  row->addWidget(title, 0, Qt::AlignVCenter);
  auto* field = new QWidget;
  field->setObjectName("bantuanSearchBox");
  field->setAttribute(Qt::WA_StyledBackground);
  field->setStyleSheet("#bantuanSearchBox { background: white; border-radius: 18px; }");
  field->setFixedHeight(38);
  auto* frow = new QHBoxLayout(field);
  frow->setContentsMargins(10, 0, 8, 0);
  frow->setSpacing(4);
  auto* lupe = fieldIcon(ListIcon::search, "Search", "bantuanSearchIcon");
  // The icon has no click handler; without focus it stays out of the tab order, and clicking it
  // doesn't take the focus from the field.
  lupe->setFocusPolicy(Qt::NoFocus);
  frow->addWidget(lupe);
  // Starts with what the slot holds, so field and slot agree from the beginning.
  search_ = new QLineEdit(QString::fromStdString(ctx.formSlots.EditTextku("1")));
  search_->setObjectName("bantuanSearch");
  search_->setPlaceholderText("Search");
  search_->setFrame(false);
  QFont f = search_->font();
  f.setPixelSize(12);
  search_->setFont(f);
  search_->setStyleSheet("QLineEdit { background: transparent; border: none; }");
  frow->addWidget(search_, 1);
  auto* cancel = fieldIcon(ListIcon::clear, "Batal", "bantuanCancel");
  frow->addWidget(cancel);
  row->addWidget(field, 1, Qt::AlignVCenter);
  col->addWidget(bar);
  // Every change is a search (the provider decides which it sends).
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
    ctx_.formSlots.setEdit("1")->setText(text.toStdString());
    guarded(ctx_, "help search", [&] { ctx_.bantuanProvider().onSearchTextChanged(ctx_); });
  });
  connect(cancel, &QToolButton::clicked, this, [this] { cancelSearch(); });
  auto* find = new QShortcut(QKeySequence::Find, this);
  // Limits the shortcut to times when the focus is on this page or one of its children.
  find->setContext(Qt::WidgetWithChildrenShortcut);
  connect(find, &QShortcut::activated, this, [this] { search_->setFocus(); });

  loading_ = new CircularProgress;
  loading_->setObjectName("bantuanLoading");
  loading_->setFixedHeight(48);
  col->addWidget(loading_);

  scroll_ = new QScrollArea;
  scroll_->setObjectName("bantuanList");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll_->setStyleSheet("QScrollArea, #bantuanRows { background: #eef1f5; }");
  auto* body = new QWidget;
  body->setObjectName("bantuanRows");
  rows_ = new QVBoxLayout(body);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  scroll_->setWidget(body);
  col->addWidget(scroll_, 1);
  connect(new ListEnd(scroll_), &ListEnd::reached, this, &Bantuan::atEnd);

  QPointer<Bantuan> self(this);
  listener_ = ctx.bantuanProvider().addListener([self] {
    if (self) self->redraw();
  });
  // The listener reports later changes only; this call draws what the provider already holds.
  redraw();
}

// The provider is reached through the context and can outlive this page, so the listener is taken
// off here.
Bantuan::~Bantuan() { ctx_.bantuanProvider().removeListener(listener_); }

void Bantuan::redraw() {
  const auto& provider = ctx_.bantuanProvider();
  loading_->setVisible(provider.loading);
  const Json& rows = provider.rows;
  // A further page only adds rows below those drawn; anything else draws the list anew, from its top.
  const bool appended = shown_.size() <= rows.size() && std::equal(shown_.begin(), shown_.end(), rows.begin());
  if (!appended) {
    removeAll(rows_);
    shown_.clear();
    scroll_->verticalScrollBar()->setValue(0);
  } else if (QLayoutItem* stretch = rows_->takeAt(rows_->count() - 1)) {
    // The stretch has to leave before rows are added, or they would land below it. On the first
    // draw the layout is empty, so takeAt(-1) gives null and this is skipped.
    delete stretch;
  }
  const double titleSize = ctx_.setting_size.font_sedang, subtitleSize = ctx_.setting_size.font_kecil;
  for (size_t i = shown_.size(); i < rows.size(); ++i) {
    // Copied, since the provider may replace its rows before the tile is tapped.
    const Json entry = rows[i];
    QPointer<Bantuan> self(this);
    auto* tile = chevronTile(QString("bantuanRow_%1").arg(i), shellIcon("menu_book", 31, themeColor(ctx_)),
                             textAt(entry, "judul"), textAt(entry, "deskripsi"), titleSize, subtitleSize,
                             [self, entry] {
                               if (self) guardedTap(self->ctx_, "help detail", [&] { onAddData(self->ctx_, self, entry); });
                             });
    rows_->addWidget(tile);
    rows_->addWidget(divider());
    shown_.push_back(entry);
  }
  // Keeps a short list at the top, and has to stay the last item because the next redraw takes the
  // last item away as the stretch.
  rows_->addStretch();
  drawn_ = static_cast<int>(shown_.size());
  // Set only when different: setText moves the cursor to the end, which would disturb someone
  // typing in the middle of the text.
  if (search_->text().toStdString() != ctx_.formSlots.EditTextku("1"))
    search_->setText(QString::fromStdString(ctx_.formSlots.EditTextku("1")));
}

// clear doesn't emit textEdited, so the slot and the provider are updated here by hand, slot first
// as in the edit handler.
void Bantuan::cancelSearch() {
  search_->clear();
  ctx_.formSlots.setEdit("1")->setText("");
  guarded(ctx_, "help search", [&] { ctx_.bantuanProvider().onSearchTextChanged(ctx_); });
}

void Bantuan::atEnd() {
  // Reaching the end of 17 rows or fewer asks for nothing; from 18 drawn rows on it requests a
  // page.
  if (drawn_ <= 17) return;
  // Started without waiting: the scroll that got here goes on.
  ctx_.ui().later(0, [&ctx = ctx_] { ctx.bantuanProvider().setPageCount(ctx); });
}

// Without a dialog host nothing opens and nothing is loaded. The card first shows a spinner, which
// the detail replaces once it has been fetched.
void Bantuan::onAddData(Context& ctx, QWidget* context, const Json& entry) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  QWidget* window = context->window();
  auto* card = new Card(16, Qt::white, false);
  card->setObjectName("bantuanDetail");
  // A window of 900 by 600 gives a card of 600 by 500. The size is fixed here and doesn't follow a
  // later resize.
  card->setFixedSize(static_cast<int>(window->width() / 1.5), static_cast<int>(window->height() / 1.2));
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  col->addWidget(ColorBarr(ctx, textAt(entry, "judul")));
  auto* waiting = new CircularProgress;
  waiting->setObjectName("bantuanDetailLoading");
  col->addWidget(waiting, 1);
  host->open(card, false, true);
  QPointer<QWidget> where(card);
  // The zero timer lets this function return before the fetch starts, so the card is already open
  // by then. Bound to the card, it doesn't fire if the card is destroyed first.
  QTimer::singleShot(0, card, [&ctx, where, waiting, entry] {
    std::string html;
    guarded(ctx, "DataDetail", [&] { html = profile::bantuanDetail(ctx, entry); });
    // Checked after the fetch, because the card may have gone in the meantime, and the spinner
    // with it. If the fetch delivered nothing, html is still empty and an empty page takes the
    // spinner's place.
    if (!where) return;
    auto* scroll = new QScrollArea;
    scroll->setObjectName("bantuanDetailScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet("QScrollArea, #bantuanDetailBody { background: white; }");
    auto* body = new QWidget;
    body->setObjectName("bantuanDetailBody");
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(10, 10, 10, 10);
    QWidget* htmlCard = setHtml(QString::fromStdString(html), "");
    htmlCard->setObjectName("bantuanDetailHtml");
    v->addWidget(htmlCard);
    v->addStretch();
    scroll->setWidget(body);
    auto* col = static_cast<QVBoxLayout*>(where->layout());
    col->replaceWidget(waiting, scroll);
    delete waiting;
  });
}

}  // namespace lumora::app
