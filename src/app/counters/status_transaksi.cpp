/*
 * Draws a list of rental bookings in one state, under a bar with a search field, a date panel that
 * folds away and a row of state chips. The search text, dates, loaded rows and panel flag live in
 * the context's shared provider and the chosen state in ctx.pos, so the widgets only mirror them.
 * Typing or pressing a chip first writes the shared value, then has the provider search. The
 * listener added in the constructor answers provider changes with refresh, which updates the
 * chips, dates and tiles. That listener holds a bare pointer to the board, so the destructor has
 * to remove it.
 */
#include "app/counters/status_transaksi.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/common/empty_notice.h"
#include "app/common/flow_layout.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/list_end.h"
#include "app/common/images.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/counters/data_layanan_rental.h"
#include "app/forms/datetime.h"
#include "common/context.h"
#include "counters/status_rental_provider.h"

namespace lumora::app {
namespace {

using counters::Booking;
constexpr char kTitle[] = "Status Layanan Rental";

// Bytes are read as UTF-8, the same encoding toStdString writes, so a search text or state name
// survives the trip both ways.
QString q(const std::string& s) { return QString::fromStdString(s); }

// fromRgba keeps the top byte as alpha, where the plain QColor constructor would make the colour
// opaque: 0x80ff0000 stays a half-transparent red.
QColor argb(uint32_t c) { return QColor::fromRgba(c); }

// A state chip: the chosen one glows wide in orange, the others plainly.
QPushButton* stateChip(const Context& ctx, const QString& state) {
  // The state is both the caption and the key: refresh compares the button's text with
  // ctx.pos.rental_status, so a translated or shortened caption would never show as chosen.
  auto* b = new QPushButton(state);
  b->setObjectName("chip_" + state);
  // The chips are in no exclusive group. A click toggles the pressed chip by itself, and it is
  // refresh that leaves just the chosen one checked.
  b->setCheckable(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setFont(sizedFont(ctx.setting_size.font_kecil, true));
  b->setFixedHeight(30);
  // The radius is half the fixed height of 30, which gives round ends. The focus rule stands last
  // and so wins over the checked border, while a chosen chip with focus keeps its orange text.
  b->setStyleSheet(
      "QPushButton { background: white; color: #0f2e48; border: 1px solid #c9d2dc; border-radius: 15px;"
      " padding: 0px 14px; }"
      "QPushButton:checked { border: 3px solid #ff9800; color: #e65100; }"
      "QPushButton:focus { border: 2px solid #0f2e48; }");
  return b;
}

}  // namespace

// ---- rows ----------------------------------------------------------------------------------------

StatusRentalTile::StatusRentalTile(Context& ctx, const Booking& row, QWidget* parent) : TapRow(parent), row_(row) {
  const auto& sz = ctx.setting_size;
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(14, 8, 14, 8);
  line->setSpacing(12);
  // A size of zero or less counts as unset and gives 50; a set size is never drawn under 40. So 0
  // gives 50, 30 gives 40 and 64 stays 64.
  const int side = std::max(40, static_cast<int>(sz.gambar_list > 0 ? sz.gambar_list : 50));
  line->addWidget(ImageUrl(q(ctx.options().imageHost) + q(ctx.home.menu_icon), side, side, "round"), 0,
                  Qt::AlignVCenter);
  auto* col = new QVBoxLayout;
  col->setSpacing(2);
  nama_ = new QLabel(q(row.nama));
  nama_->setObjectName("tileNama");
  // Without this QLabel guesses the format, and a name that looks like markup would be rendered
  // instead of shown as written.
  nama_->setTextFormat(Qt::PlainText);
  nama_->setFont(sizedFont(sz.font_sedang, true));
  nama_->setStyleSheet("color: #0f2e48;");
  col->addWidget(nama_);
  line_ = new QLabel(q(counters::bookingLine(row)));
  line_->setObjectName("tileLine");
  line_->setTextFormat(Qt::PlainText);
  line_->setWordWrap(true);
  line_->setFont(sizedFont(sz.font_kecil));
  line_->setStyleSheet("color: #5c6b7f;");
  col->addWidget(line_);
  // The text column takes all spare width, which pushes the state to the right edge and lets the
  // booking line wrap.
  line->addLayout(col, 1);
  state_ = new QLabel(q(row.status));
  state_->setObjectName("tileStatus");
  state_->setTextFormat(Qt::PlainText);
  state_->setFont(sizedFont(sz.font_sedang, true));
  // HexArgb writes the alpha byte into the style sheet too; the default name() would drop it.
  state_->setStyleSheet("color: " + argb(counters::boardColor(row.status)).name(QColor::HexArgb) + ";");
  line->addWidget(state_, 0, Qt::AlignVCenter);
}

QString StatusRentalTile::nama() const { return nama_->text(); }
QString StatusRentalTile::line() const { return line_->text(); }
QString StatusRentalTile::state() const { return state_->text(); }
// Computed from the tile's own copy of the row with the same function as the label's style, so
// both agree.
QColor StatusRentalTile::stateColor() const { return argb(counters::boardColor(row_.status)); }

// ---- the board -----------------------------------------------------------------------------------

StatusTransaksi::StatusTransaksi(Context& ctx, std::optional<PageSwitch> onTabTapped, QWidget* parent)
    : QWidget(parent), ctx_(ctx), switch_(std::move(onTabTapped)) {
  setObjectName("StatusTransaksi");
  // A QWidget subclass paints no style sheet background without this attribute. The selector by
  // object name keeps that background from spreading to the children.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#StatusTransaksi { background: #f2f4f7; }");
  auto& board = ctx.statusRentalProvider();
  // A board that opens starts with no date filter; it loads nothing itself.
  board.filters.clear();
  const auto& sz = ctx.setting_size;
  const QColor theme = themeColor(ctx);

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* bar = new QWidget;
  bar->setObjectName("statusBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet("#statusBar { background: " + theme.name() + "; }");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 10, 12, 10);
  row->setSpacing(10);
  // The icon size is the setting plus 10, or 34 when unset, and at least 28: 20 gives 30, 10 gives
  // 28. The other icons of the bar are derived from it.
  const int ikon = std::max(28, static_cast<int>(sz.ikon > 0 ? sz.ikon + 10 : 34));
  // The compact form has no titles, so halaman_ stays null there and refresh has to test it.
  if (!compact()) {
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = new QLabel(kTitle);
    title->setObjectName("statusTitle");
    title->setFont(sizedFont(sz.font_besar, true));
    title->setStyleSheet("color: white;");
    titles->addWidget(title);
    halaman_ = new QLabel;
    halaman_->setObjectName("statusHalaman");
    halaman_->setTextFormat(Qt::PlainText);
    halaman_->setFont(sizedFont(sz.font_kecil));
    halaman_->setStyleSheet("color: white;");
    titles->addWidget(halaman_);
    row->addLayout(titles, 2);
  }
  auto* searchBox = new QFrame;
  searchBox->setObjectName("searchBox");
  searchBox->setStyleSheet("#searchBox { background: white; border-radius: 18px; }");
  auto* searchRow = new QHBoxLayout(searchBox);
  searchRow->setContentsMargins(compact() ? 14 : 6, 2, 4, 2);
  if (!compact()) searchRow->addWidget(new ListIconButton(ListIcon::search, "Search", ikon - 6, ikon - 12, QColor(0x5c, 0x6b, 0x7f)));
  // Starts with the text the provider still holds from earlier, so the field agrees with the rows
  // already loaded.
  search_ = new QLineEdit(q(board.editetxt));
  search_->setObjectName("statusSearch");
  search_->setPlaceholderText("Search");
  search_->setFrame(false);
  search_->setFont(sizedFont(sz.font_sedang));
  search_->setStyleSheet("background: transparent; color: #0f2e48;");
  searchRow->addWidget(search_, 1);
  auto* clear = new ListIconButton(ListIcon::clear, "Reset Pencarian", ikon - 4, (ikon - 4) * 5 / 6, QColor(0x5c, 0x6b, 0x7f));
  clear->setObjectName("resetPencarian");
  searchRow->addWidget(clear);
  row->addWidget(searchBox, 3, Qt::AlignVCenter);
  arrow_ = new ListIconButton(ListIcon::arrowDown, "Filter", ikon, ikon * 5 / 6, Qt::white);
  arrow_->setObjectName("filterToggle");
  row->addWidget(arrow_, 0, Qt::AlignVCenter);
  col->addWidget(bar);

  // The date filter: "Dari Tanggal", "Sampai Tanggal" and the search button.
  panel_ = new QWidget;
  panel_->setObjectName("filterPanel");
  panel_->setAttribute(Qt::WA_StyledBackground);
  panel_->setStyleSheet("#filterPanel { background: " + theme.name() + "; }");
  auto* panelRow = new QHBoxLayout(panel_);
  panelRow->setContentsMargins(16, 4, 16, 12);
  panelRow->setSpacing(12);
  for (const auto& [label, slot] : {std::pair{"Dari Tanggal", "18"}, std::pair{"Sampai Tanggal", "19"}}) {
    auto* box = new QWidget;
    auto* boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(0, 0, 0, 0);
    boxCol->setSpacing(2);
    auto* caption = new QLabel(label);
    caption->setFont(sizedFont(sz.font_kecil, true));
    caption->setStyleSheet("color: white;");
    boxCol->addWidget(caption);
    auto* date = new Datetime(ctx_, "date", "", slot, "", QDate(2024, 1, 1), std::nullopt);
    date->setObjectName(QString("tanggal_") + slot);
    date->setStyleSheet("background: white; border-radius: 8px;");
    boxCol->addWidget(date);
    panelRow->addWidget(box, 0, Qt::AlignBottom);
  }
  auto* cari = new ListIconButton(ListIcon::search, "Pencarian", 40, 34, Qt::white);
  cari->setObjectName("cariTanggal");
  panelRow->addWidget(cari, 0, Qt::AlignBottom);
  panelRow->addStretch();
  panel_->setVisible(board.filter_open);
  col->addWidget(panel_);

  auto* chipBar = new QWidget;
  chipBar->setObjectName("statusChips");
  chipBar->setAttribute(Qt::WA_StyledBackground);
  chipBar->setStyleSheet("#statusChips { background: white; border-bottom: 1px solid #dde3ea; }");
  // The chips wrap onto a second line in a narrow pane rather than shrink: each reads whole.
  auto* chipRow = new FlowLayout(chipBar, 6);
  chipRow->setContentsMargins(12, 8, 12, 8);
  for (const char* state : counters::kChips) {
    auto* c = stateChip(ctx, state);
    const std::string s = state;
    // The state is captured by value because the handler outlives the loop. It is stored before
    // reload, which hands the provider nothing but the context.
    connect(c, &QAbstractButton::clicked, this, [this, s] {
      ctx_.pos.rental_status = s;
      reload();
    });
    chips_.push_back(c);
    chipRow->addWidget(c);
  }
  col->addWidget(chipBar);

  area_ = new QScrollArea;
  area_->setObjectName("statusList");
  area_->setWidgetResizable(true);
  area_->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  content->setObjectName("statusListContent");
  content->setStyleSheet("#statusListContent { background: #f2f4f7; }");
  list_ = new QVBoxLayout(content);
  list_->setContentsMargins(12, 10, 12, 24);
  list_->setSpacing(8);
  // This stretch stays the last item and holds the tiles at the top; rebuildList counts on it when
  // it works out where to insert.
  list_->addStretch();
  area_->setWidget(content);
  col->addWidget(area_, 1);

  // The notice and the list area both have stretch 1 in the same column, and rebuildList shows one
  // or the other, so the notice fills the place of the list.
  const EmptyNotice empty = emptyNotice(QString("Data ") + kTitle + " Belum Di Tambahkan Atau Tidak Di Temukan",
                                        ImageUrl(q(ctx.options().imageHost) + q(ctx.home.menu_icon), 140, 140, ""),
                                        listEmptyLook(ctx, "statusEmpty"));
  empty_ = empty.box;
  emptyText_ = empty.text;
  col->addWidget(empty_, 1);
  empty_->hide();

  // textEdited fires for typing only, not for changes made by code. Each keystroke therefore
  // starts one search, and clearing the field below starts none by itself.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) {
    ctx_.statusRentalProvider().editetxt = t.toStdString();
    reload();
  });
  // Since clear() emits no textEdited, the stored text has to be emptied and the search started by
  // hand.
  connect(clear, &QAbstractButton::clicked, this, [this] {
    search_->clear();
    ctx_.statusRentalProvider().editetxt.clear();
    reload();
  });
  connect(cari, &QAbstractButton::clicked, this, [this] {
    guarded(ctx_, "rental board dates", [&] { ctx_.statusRentalProvider().searchDates(ctx_); });
  });
  connect(arrow_, &QAbstractButton::clicked, this, &StatusTransaksi::toggleFilter);
  connect(new ListEnd(area_), &ListEnd::reached, this, &StatusTransaksi::onScrolled);

  // Registered last because refresh touches the chips, panel, list and notice, which must all
  // exist. The direct call then shows the rows the provider already has, as no load is started
  // here.
  listener_ = board.addListener([this] { refresh(); });
  refresh();
}

// Reaches the provider through ctx_, so the context has to outlive the board.
StatusTransaksi::~StatusTransaksi() { ctx_.statusRentalProvider().removeListener(listener_); }

// isVisibleTo asks whether the notice would show if the board were shown, so the answer is right
// even before the window is on screen.
QString StatusTransaksi::emptyText() const { return empty_->isVisibleTo(this) ? emptyText_->text() : QString(); }

// Shared by the chips, typing and reset. It changes no widget itself; the tiles follow when
// refresh runs.
void StatusTransaksi::reload() {
  guarded(ctx_, "rental board", [&] { ctx_.statusRentalProvider().onSearchTextChanged(ctx_); });
}

void StatusTransaksi::refresh() {
  if (halaman_) halaman_->setText("Halaman " + q(ctx_.pos.rental_status));
  // setChecked emits toggled but not clicked, so updating the chips cannot start another search.
  // If the state matches no chip, none is checked.
  for (auto* c : chips_) c->setChecked(c->text().toStdString() == ctx_.pos.rental_status);
  for (auto* date : panel_->findChildren<Datetime*>()) date->redraw();
  rebuildList();
}

// Appends where it can, so a further page keeps the existing tiles. With 18 tiles and 36 rows that
// begin with the same 18, only rows 18 to 35 get new tiles. If the rows shrink to 5, the size test
// fails at once and all tiles are replaced.
void StatusTransaksi::rebuildList() {
  auto& board = ctx_.statusRentalProvider();
  const auto& rows = board.rows;
  // The rows shown stay while the loaded rows start with them (a next page); otherwise drawn anew.
  bool prefix = tiles_.size() <= rows.size();
  // The state is compared along with the identifying fields, so a booking that moved to another
  // state is not left with its old label and colour. With no tiles the loop is skipped and every
  // row counts as new.
  for (size_t i = 0; prefix && i < tiles_.size(); ++i)
    prefix = tiles_[i]->row().kode == rows[i].kode && tiles_[i]->row().idService == rows[i].idService &&
             tiles_[i]->row().idTeknisi == rows[i].idTeknisi && tiles_[i]->row().mulai == rows[i].mulai &&
             tiles_[i]->row().status == rows[i].status;
  if (!prefix) {
    // A rebuild may start inside a tile's own tapped signal, where deleting the tile directly
    // would destroy the sender. Hiding it at once frees its place in the layout until the event
    // loop deletes it.
    for (auto* t : tiles_) {
      t->hide();
      t->deleteLater();
    }
    tiles_.clear();
  }
  for (size_t i = tiles_.size(); i < rows.size(); ++i) {
    auto* tile = new StatusRentalTile(ctx_, rows[i]);
    tile->setObjectName("statusTile_" + QString::number(i));
    // The handler reads the tile's copy of the booking, since the provider's vector may be
    // refilled or reallocated before the tap.
    connect(tile, &StatusRentalTile::tapped, this, [this, tile] { openBooking(tile->row()); });
    // Inserts just before the closing stretch: with 3 tiles the count is 4 and the new tile goes
    // to index 3.
    list_->insertWidget(list_->count() - 1, tile);
    tiles_.push_back(tile);
  }
  // onScrolled reads this count to decide about a next page, so it must be updated on every
  // rebuild.
  board.shown_rows = static_cast<int>(tiles_.size());
  const bool none = tiles_.empty();
  area_->setVisible(!none);
  empty_->setVisible(none);
}

// Flips the shared flag and shows or hides the panel; it neither loads rows nor touches the
// filters.
void StatusTransaksi::toggleFilter() {
  auto& board = ctx_.statusRentalProvider();
  board.filter_open = !board.filter_open;
  panel_->setVisible(board.filter_open);
  arrow_->setIcon(board.filter_open ? ListIcon::arrowUp : ListIcon::arrowDown);
}

// Fewer rows than one page means there is nothing more to fetch, so the end of a short list is
// ignored. From a full page on, each arrival at the end asks again, even with 25 rows shown.
void StatusTransaksi::onScrolled() {
  auto& board = ctx_.statusRentalProvider();
  if (board.shown_rows >= counters::kBoardPage)
    guarded(ctx_, "rental board page", [&] { board.setPageCount(ctx_); });
}

// The two forms get opposite options: compact passes on the page switch and turns salinKode off,
// full turns it on and passes no switch.
QWidget* StatusTransaksi::openBooking(const Booking& row) {
  DataLayananRentalOptions options;
  options.status = q(row.status);
  options.salinKode = !compact();
  if (compact()) options.lihatData = switch_;
  return DataLayananRental(ctx_, this, row, options);
}

}  // namespace lumora::app
