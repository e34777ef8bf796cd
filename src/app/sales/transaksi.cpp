/*
 * Draws a transaction list and turns taps, typing and scrolling into calls on the context's
 * transaksiProvider, which holds the rows, status, search text and filter controls. Handlers write
 * their change to that provider first and then ask it to search or load; its listener runs
 * refresh(), which redraws the chips, filter panel and tiles from the provider's state. Opening a
 * row or adding one goes through onAddData, which has the router build the entry screen and puts
 * it in a dialog. The listener is registered only after the widgets refresh() touches exist, and
 * the destructor takes it out again.
 */
#include "app/sales/transaksi.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/common/empty_notice.h"
#include "app/common/layouts.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/list_end.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/forms/datetime.h"
#include "app/forms/spinner.h"
#include "app/router/set_action.h"
#include "app/sales/transaksi_dialog.h"
#include "common/context.h"
#include "common/list_text.h"
#include "sales/row_values.h"
#include "sales/transaksi_provider.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

QString text(const Json& v) { return QString::fromStdString(sales::asText(v)); }
QString param(const Json& isi, const char* key) { return text(sales::field(isi, key)); }

const QColor kLightBlue = QColor(0x03, 0xa9, 0xf4);

// The bar in the theme colour; its lower right corner is round while the filter panel is closed.
class ListBar : public QWidget {
 public:
  ListBar(QColor color, QWidget* parent = nullptr) : QWidget(parent), color_(color) {
    setObjectName("transaksiBar");
    setAttribute(Qt::WA_TranslucentBackground);
  }
  void setRounded(bool rounded) {
    rounded_ = rounded;
    // paintEvent reads rounded_, so without a repaint the old corner would stay on screen.
    update();
  }
  bool rounded() const { return rounded_; }

 protected:
  // Only the lower right corner bends. A closed bar 800 wide and 60 high has its right edge stop
  // at y 30 and curve to x 770 on the bottom edge; with the panel open the radius is 0 and the
  // shape is a plain rectangle that meets the panel below.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double radius = rounded_ ? 30 : 0;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - radius);
    if (radius > 0) path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.fillPath(path, color_);
  }

 private:
  QColor color_;
  bool rounded_ = true;
};

// The filter panel: joins the bar in the theme colour, its lower corners round.
class FilterPanel : public QWidget {
 public:
  FilterPanel(QColor color, QWidget* parent = nullptr) : QWidget(parent), color_(color) {
    setObjectName("filterPanel");
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    // The rectangle starts 20 above the widget, so its round upper corners are clipped away and
    // the panel joins the bar with a straight edge.
    path.addRoundedRect(r.adjusted(0, -20, 0, 0), 20, 20);
    p.fillPath(path, color_);
  }

 private:
  QColor color_;
};

// A status chip of the bottom bar.
QPushButton* chip(const Context& ctx, const QString& status) {
  // The button's text must stay the bare status: refresh() compares it with the provider's status
  // to decide which chip is checked.
  auto* b = new QPushButton(status);
  b->setObjectName("chip_" + status);
  b->setCheckable(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setFont(sizedFont(ctx.setting_size.font_kecil, true));
  const QString theme = themeColor(ctx).name();
  b->setFixedHeight(30);
  b->setStyleSheet("QPushButton { background: white; color: " + theme + "; border: 1px solid " + theme +
                   "; border-radius: 15px; padding: 0px 16px; }"
                   "QPushButton:checked { background: " +
                   theme + "; color: white; }"
                           "QPushButton:focus { border: 2px solid #0f2e48; }");
  return b;
}

// A round icon button of the list's bar, its icon filling most of it.
ListIconButton* iconButton(ListIcon icon, const QString& tooltip, int side, QColor color, QWidget* parent = nullptr) {
  // Whole-number arithmetic: a side of 40 gives an icon of 33.
  return new ListIconButton(icon, tooltip, side, side * 5 / 6, color, parent);
}

// A white caption over the panel's fields.
QLabel* panelCaption(const Context& ctx, const QString& t) {
  auto* l = new QLabel(t);
  l->setFont(sizedFont(ctx.setting_size.font_kecil, true));
  l->setStyleSheet("color: white; background: transparent;");
  return l;
}

}  // namespace

// ---- tiles ---------------------------------------------------------------------------------------

TransaksiTile::TransaksiTile(Context& ctx, const Json& row, const QString& fallbackIcon, const std::string& kananColumn,
                             QWidget* parent)
    : TapRow(parent), row_(row) {
  // The constructor's default name; rebuildList replaces it with one that carries the row's
  // position.
  setObjectName("transaksiTile");
  const auto& sz = ctx.setting_size;
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(14, 10, 14, 10);
  line->setSpacing(12);
  const QString icon = text(sales::field(row, "icon"));
  // The row's own picture comes first; a row without one takes the picture the caller passed in.
  const QString path = icon.isEmpty() ? fallbackIcon : icon;
  // A size setting of 0 or less counts as 50, and a smaller positive one is raised to 40: 30 gives
  // 40, 64 stays 64.
  const int side = std::max(40, static_cast<int>(sz.gambar_list > 0 ? sz.gambar_list : 50));
  line->addWidget(ImageUrl(QString::fromStdString(ctx.options().imageHost) + path, side, side, "round"), 0,
                  Qt::AlignVCenter);
  auto* col = new QVBoxLayout;
  col->setSpacing(2);
  // The texts take what the amount leaves them: a long name ends in "…", the amount stays whole.
  judul_ = new ElidedLabel(text(sales::field(row, "judul")));
  judul_->setObjectName("tileJudul");
  judul_->setFont(sizedFont(sz.font_sedang, true));
  judul_->setStyleSheet("color: #0f2e48;");
  col->addWidget(judul_);
  const QString isi = text(sales::field(row, "isi"));
  // A row without this text gets no second label, so the title is centred alone; isi_ then stays
  // null, which isi() checks for.
  if (!isi.isEmpty()) {
    isi_ = new ElidedLabel(isi);
    isi_->setObjectName("tileIsi");
    isi_->setFont(sizedFont(sz.font_kecil));
    isi_->setStyleSheet("color: #5c6b7f;");
    col->addWidget(isi_);
  }
  line->addLayout(col, 1);
  // The column name goes along because the text's format depends on it; an empty result adds no
  // label and leaves kanan_ null.
  const std::string kanan = listRightText(kananColumn, sales::asText(sales::field(row, "kanan")));
  if (!kanan.empty()) {
    kanan_ = new QLabel(QString::fromStdString(kanan));
    kanan_->setObjectName("tileKanan");
    kanan_->setTextFormat(Qt::PlainText);
    kanan_->setFont(sizedFont(sz.font_sedang, true));
    kanan_->setStyleSheet("color: " + kLightBlue.name() + ";");
    // Taken after the text, font and style are set, since the size hint depends on them. As a
    // minimum width it keeps the layout from squeezing the amount, so the elided texts give way
    // instead.
    kanan_->setMinimumWidth(kanan_->sizeHint().width());
    line->addWidget(kanan_, 0, Qt::AlignVCenter);
  }
}

// Gives the whole title, not the shortened text a narrow row may show.
QString TransaksiTile::judul() const { return judul_->fullText(); }
QString TransaksiTile::isi() const { return isi_ ? isi_->fullText() : QString(); }
QString TransaksiTile::kanan() const { return kanan_ ? kanan_->text() : QString(); }

// ---- the screen ----------------------------------------------------------------------------------

Transaksi::Transaksi(Context& ctx, Json isi, QWidget* parent) : QWidget(parent), ctx_(ctx), isi_(std::move(isi)) {
  setObjectName("Transaksi");
  // A QWidget subclass paints its style sheet background only with this attribute set.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#Transaksi { background: #f2f4f7; }");
  // The filters are cleared before the search field copies editetxt and before this screen listens
  // to the provider, so refresh() cannot run on a half-built screen.
  auto& list = ctx.transaksiProvider();
  // A list that opens starts with no filters.
  list.clearFilters();
  const auto& sz = ctx.setting_size;
  const QColor theme = themeColor(ctx);
  const Json menu = sales::field(isi_, "menu");
  // Chips need at least two statuses to choose from. With a single one, or a "menu" that is not a
  // list, there is neither a chip bar nor a "Halaman" line, and halaman_ stays null.
  const bool chips = menu.is_array() && menu.size() > 1;

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  // The bar: title, search, pull, push and the panel's arrow.
  auto* bar = new ListBar(theme);
  bar_ = bar;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(20, 12, 16, 12);
  row->setSpacing(10);
  // Opened over another page (the other-transactions hub, the tabbed main menu): the way back.
  QAbstractButton* back = barIconButton(false, static_cast<int>(sz.ikon), Qt::white);
  back->setObjectName("transaksiBack");
  connect(back, &QAbstractButton::clicked, this, [this] { Finish(this); });
  row->addWidget(back, 0, Qt::AlignVCenter);
  backWhenPushed(this, back);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  auto* title = new QLabel(param(isi_, "label"));
  title->setObjectName("transaksiTitle");
  title->setTextFormat(Qt::PlainText);
  title->setFont(sizedFont(sz.font_besar, true));
  title->setStyleSheet("color: white; background: transparent;");
  titles->addWidget(title);
  if (chips) {
    halaman_ = new QLabel;
    halaman_->setObjectName("transaksiHalaman");
    halaman_->setTextFormat(Qt::PlainText);
    halaman_->setFont(sizedFont(sz.font_kecil));
    halaman_->setStyleSheet("color: white; background: transparent;");
    titles->addWidget(halaman_);
  }
  row->addLayout(titles, 2);

  auto* searchBox = new QFrame;
  searchBox->setObjectName("searchBox");
  searchBox->setStyleSheet("#searchBox { background: white; border-radius: 18px; }");
  auto* searchRow = new QHBoxLayout(searchBox);
  searchRow->setContentsMargins(14, 2, 4, 2);
  search_ = new QLineEdit(QString::fromStdString(list.editetxt));
  search_->setObjectName("transaksiSearch");
  search_->setPlaceholderText("Search");
  search_->setFrame(false);
  search_->setFont(sizedFont(sz.font_sedang));
  search_->setStyleSheet("background: transparent; color: #0f2e48;");
  searchRow->addWidget(search_, 1);
  // The setting plus 10, but at least 28: 24 gives 34, 12 gives 28, and an unset 0 gives 34. The
  // clear button inside the search box is 4 smaller.
  const int ikon = std::max(28, static_cast<int>(sz.ikon > 0 ? sz.ikon + 10 : 34));
  auto* clear = iconButton(ListIcon::clear, "Reset Pencarian", ikon - 4, QColor(0x5c, 0x6b, 0x7f));
  clear->setObjectName("resetPencarian");
  searchRow->addWidget(clear);
  row->addWidget(searchBox, 3, Qt::AlignVCenter);

  auto* pull = iconButton(ListIcon::sync, "Sync Data", ikon, Qt::white);
  pull->setObjectName("syncData");
  auto* push = iconButton(ListIcon::upload, "Resubmit Data", ikon, Qt::white);
  push->setObjectName("resubmitData");
  arrow_ = iconButton(ListIcon::arrowDown, "Filter", ikon, Qt::white);
  arrow_->setObjectName("filterToggle");
  for (auto* b : {pull, push, arrow_}) row->addWidget(b, 0, Qt::AlignVCenter);
  col->addWidget(bar);

  panel_ = new FilterPanel(theme);
  panelRow_ = new QHBoxLayout(panel_);
  panelRow_->setContentsMargins(20, 6, 20, 14);
  panelRow_->setSpacing(12);
  panel_->hide();
  col->addWidget(panel_);

  area_ = new QScrollArea;
  area_->setObjectName("transaksiList");
  area_->setWidgetResizable(true);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setStyleSheet("QScrollArea { background: transparent; }");
  auto* content = new QWidget;
  content->setObjectName("transaksiListContent");
  content->setStyleSheet("#transaksiListContent { background: #f2f4f7; }");
  list_ = new QVBoxLayout(content);
  list_->setContentsMargins(16, 12, 16, 12);
  list_->setSpacing(8);
  // This stretch must stay the last item: it pushes the tiles to the top, and rebuildList inserts
  // each tile just before it.
  list_->addStretch();
  area_->setWidget(content);
  col->addWidget(area_, 1);

  const int picture = 160;
  const EmptyNotice empty =
      emptyNotice("Data " + param(isi_, "label") + " Belum Di Tambahkan Atau Tidak Di Temukan",
                  ImageUrl(QString::fromStdString(ctx.options().imageHost) + fallbackIcon(), picture, picture, ""),
                  listEmptyLook(ctx, "transaksiEmpty"));
  // The notice and the scroll area share the same place in the column with equal stretch;
  // rebuildList shows one and hides the other, depending on whether there are tiles.
  empty_ = empty.box;
  emptyText_ = empty.text;
  col->addWidget(empty_, 1);
  empty_->hide();

  QHBoxLayout* chipRow = nullptr;
  if (chips) {
    auto* chipBar = new QWidget;
    chipBar->setObjectName("statusChips");
    chipBar->setAttribute(Qt::WA_StyledBackground);
    chipBar->setStyleSheet("#statusChips { background: white; border-top: 1px solid #dde3ea; }");
    chipRow = new QHBoxLayout(chipBar);
    chipRow->setContentsMargins(16, 8, 16, 8);
    chipRow->setSpacing(8);
    for (const auto& m : menu) {
      const QString status = text(m);
      auto* c = chip(ctx, status);
      // The status is captured by value because m refers to the local copy of the menu, which ends
      // with the constructor.
      connect(c, &QAbstractButton::clicked, this, [this, status] { setstatusmenu(status); });
      chips_.push_back(c);
      chipRow->addWidget(c);
    }
    chipRow->addStretch();
    col->addWidget(chipBar);
  }

  // Only the JSON boolean true brings the button; the text "true" or the number 1 does not compare
  // equal to it.
  if (sales::field(isi_, "flag_add") == Json(true)) {
    add_ = iconButton(ListIcon::add, "Tambah Data", 56, Qt::white, this);
    add_->setObjectName("tambahData");
    add_->setDisc(theme);
    connect(add_, &QAbstractButton::clicked, this, [this] { onAddData(std::nullopt); });
    // Below the rows (at the end of the chips' bar when there is one), not over them: it never covers
    // the amount at a row's right end.
    if (chipRow) {
      chipRow->addWidget(add_, 0, Qt::AlignVCenter);
    } else {
      auto* foot = new QHBoxLayout;
      foot->setContentsMargins(16, 6, 24, 12);
      foot->addStretch(1);
      foot->addWidget(add_);
      col->addLayout(foot);
    }
  }

  // textEdited fires for the user's typing but not for changes made by code, so search_->clear()
  // below does not start a search of its own. The reset handler therefore empties editetxt and
  // searches itself, once.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) {
    ctx_.transaksiProvider().editetxt = t.toStdString();
    onSearchTextChanged();
  });
  connect(clear, &QAbstractButton::clicked, this, [this] {
    search_->clear();
    ctx_.transaksiProvider().editetxt.clear();
    onSearchTextChanged();
  });
  connect(pull, &QAbstractButton::clicked, this, [this] { onAlertWithCustomContent("Sync"); });
  connect(push, &QAbstractButton::clicked, this, [this] { onAlertWithCustomContent("Resubmit"); });
  connect(arrow_, &QAbstractButton::clicked, this, &Transaksi::toggleFilter);
  connect(new ListEnd(area_), &ListEnd::reached, this, &Transaksi::onScrolled);

  // The listener holds a bare pointer to this screen, and its number is kept for the destructor.
  // The refresh() that follows draws whatever rows the provider holds at this moment.
  listener_ = list.addListener([this] { refresh(); });
  refresh();
}

// Left registered, the listener would call refresh() on a destroyed widget at the provider's next
// change. The context must outlive this screen for the same reason.
Transaksi::~Transaksi() { ctx_.transaksiProvider().removeListener(listener_); }

// The picture of the menu entry that opened the list (menubawah.menu_icon).
QString Transaksi::fallbackIcon() const { return QString::fromStdString(ctx_.home.menu_icon); }

// isVisibleTo asks whether the notice would show if this screen did, so the answer is right even
// while the screen itself is not on display.
QString Transaksi::emptyText() const { return empty_->isVisibleTo(this) ? emptyText_->text() : QString(); }

// Safe to run as often as the provider reports a change: setChecked does not emit clicked, so
// marking the chip does not start another search, and both rebuild methods keep widgets that still
// match.
void Transaksi::refresh() {
  auto& list = ctx_.transaksiProvider();
  if (halaman_) halaman_->setText("Halaman " + QString::fromStdString(list.status));
  for (auto* c : chips_) c->setChecked(c->text().toStdString() == list.status);
  rebuildPanel();
  rebuildList();
}

// Compares the shown tiles with the provider's rows by position and content. With 18 tiles and 36
// rows whose first 18 are the same, only rows 18 to 35 get new tiles and the scroll position
// holds; if row 5 differs, or there are fewer rows than tiles, all tiles are replaced.
void Transaksi::rebuildList() {
  auto& list = ctx_.transaksiProvider();
  const Json& rows = list.rows;
  // The tiles shown are kept while the rows start with them (a next page); otherwise drawn anew.
  bool prefix = tiles_.size() <= rows.size();
  for (size_t i = 0; prefix && i < tiles_.size(); ++i)
    prefix = tiles_[i]->row() == rows[i];
  if (!prefix) {
    for (auto* t : tiles_) {
      // deleteLater waits for the event loop, so a tile whose signal is still being handled stays
      // valid. Hiding it at once keeps old and new rows from showing together until then.
      t->hide();
      t->deleteLater();
    }
    tiles_.clear();
  }
  const QString fallback = fallbackIcon();
  for (size_t i = tiles_.size(); i < rows.size(); ++i) {
    auto* tile = new TransaksiTile(ctx_, rows[i], fallback, param(isi_, "fild_kanan").toStdString());
    tile->setObjectName("transaksiTile_" + QString::number(i));
    // The tile keeps its own copy of the row, so the tap does not depend on the provider's rows
    // staying as they were.
    connect(tile, &TransaksiTile::tapped, this, [this, tile] { onTile(tile); });
    list_->insertWidget(list_->count() - 1, tile);
    tiles_.push_back(tile);
  }
  // onScrolled reads this count to decide whether a further page is worth asking for.
  list.shown_rows = static_cast<int>(tiles_.size());
  const bool none = tiles_.empty();
  area_->setVisible(!none);
  empty_->setVisible(none);
}

void Transaksi::rebuildPanel() {
  auto& list = ctx_.transaksiProvider();
  // Drawn anew only when the controls changed, so a page load leaves the panel as it is.
  std::string signature;
  // One record for each control: column, chosen text and number of choices. The control characters
  // keep the parts apart, so "ab" with "c" cannot read the same as "a" with "bc".
  for (const auto& c : list.filterControls) signature += c.field + "\x1f" + c.chosen + "\x1f" + std::to_string(c.choices.size()) + "\x1e";
  // The count matters for the first build: with no filter controls the signature is empty and
  // equals the property that was not set yet, and without this test the date fields would not be
  // made. A kept panel still redraws its dates, as the signature does not cover them.
  if (panel_->property("signature").toString().toStdString() == signature && panelRow_->count() > 0) {
    for (auto* date : panel_->findChildren<Datetime*>()) date->redraw();
    return;
  }
  panel_->setProperty("signature", QString::fromStdString(signature));
  clearLayout(panelRow_);
  for (size_t i = 0; i < list.filterControls.size(); ++i) {
    const auto& c = list.filterControls[i];
    // Built as a separate list because the drop-down takes its choices by move, while the provider
    // keeps its own texts.
    std::vector<forms::OptionChoice> choices;
    for (const auto& t : c.choices) choices.push_back({t, ""});
    // The drop-down shows its slot: the choice the list holds for the column.
    ctx_.formSlots.setSpinnertxt(c.slot, c.chosen);
    auto* s = new SpinnerStandar(ctx_, std::move(choices), QString::fromStdString(c.chosen),
                                 QString::fromStdString(c.slot), "", [this, i](const forms::OptionChoice& choice) {
                                   // Copied because the choice is only a reference and the work
                                   // runs after this callback has returned. The timer has this
                                   // screen as its context, so it is dropped if the screen goes
                                   // first.
                                   const std::string picked = choice.text;
                                   // Chosen later: choosing rebuilds the panel this drop-down sits in.
                                   QTimer::singleShot(0, this, [this, i, picked] {
                                     guarded(ctx_, "transaction filter", [&] {
                                       ctx_.transaksiProvider().chooseFilter(ctx_, i, picked);
                                     });
                                   });
                                 });
    s->setObjectName("filter_" + QString::fromStdString(c.field));
    s->setMinimumWidth(160);
    panelRow_->addWidget(s, 0, Qt::AlignBottom);
  }
  // The panel uses slots 18 and 19 while the transfer dialog uses 11 and 12, so the two date
  // ranges do not overwrite each other.
  for (const auto& [label, slot] : {std::pair{"Dari Tanggal", "18"}, std::pair{"Sampai Tanggal", "19"}}) {
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_TranslucentBackground);
    auto* boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(0, 0, 0, 0);
    boxCol->setSpacing(2);
    boxCol->addWidget(panelCaption(ctx_, label));
    auto* date = new Datetime(ctx_, "date", "", slot, "", QDate(2024, 1, 1), std::nullopt);
    date->setObjectName(QString("tanggal_") + slot);
    date->setStyleSheet("background: white; border-radius: 8px;");
    boxCol->addWidget(date);
    panelRow_->addWidget(box, 0, Qt::AlignBottom);
  }
  // A drop-down applies its choice at once; the dates are applied through this button, so both
  // ends of the range can be set before one search.
  auto* cari = iconButton(ListIcon::search, "Pencarian", 40, Qt::white);
  cari->setObjectName("cariTanggal");
  connect(cari, &QAbstractButton::clicked, this, [this] {
    guarded(ctx_, "transaction date filter", [&] { ctx_.transaksiProvider().searchDates(ctx_); });
  });
  panelRow_->addWidget(cari, 0, Qt::AlignBottom);
  panelRow_->addStretch();
}

// The one way to search again, shared by typing, the reset button, the status chips and a closed
// new entry. The provider must already hold the new text or status, since nothing but the context
// is passed.
void Transaksi::onSearchTextChanged() {
  guarded(ctx_, "transaction list", [&] { ctx_.transaksiProvider().onSearchTextChanged(ctx_); });
}

// Writes only the status, so the search text typed so far stays in force for the new status.
void Transaksi::setstatusmenu(const QString& status) {
  ctx_.transaksiProvider().status = status.toStdString();
  onSearchTextChanged();
}

// The open state lives in the provider and is drawn here, not in refresh(), so the panel, the
// bar's corner and the arrow must change together in this method. The recorded height is the
// panel's wanted height when open and 30 when closed.
void Transaksi::toggleFilter() {
  auto& list = ctx_.transaksiProvider();
  list.filter_open = !list.filter_open;
  list.icon_filter = list.filter_open ? "arrow_up" : "arrow_down";
  list.tinggi_filter = list.filter_open ? panel_->sizeHint().height() : 30;
  panel_->setVisible(list.filter_open);
  // bar_ is declared as a plain QWidget because ListBar is known only in this file; the
  // constructor puts nothing but a ListBar there, which makes the cast valid.
  static_cast<ListBar*>(bar_)->setRounded(!list.filter_open);
  arrow_->setIcon(list.filter_open ? ListIcon::arrowUp : ListIcon::arrowDown);
}

// A list shorter than one page has nothing further to load: with pages of 18, 18 shown rows ask
// for the next page and 12 do not.
void Transaksi::onScrolled() {
  auto& list = ctx_.transaksiProvider();
  if (list.shown_rows > sales::kTransaksiPage - 1)
    guarded(ctx_, "transaction list page", [&] { list.setPageCount(ctx_); });
}

void Transaksi::onTile(TransaksiTile* tile) {
  std::optional<Json> row;
  // The row is fetched anew rather than taken from the tile, which may be out of date. The result
  // has to be tested before it is passed on, because onAddData takes an empty row as a request for
  // a new transaction and would open a blank form.
  guarded(ctx_, "transaction row", [&] { row = ctx_.transaksiProvider().rowOf(ctx_, tile->row()); });
  // A row changed or removed meanwhile opens nothing.
  if (row) onAddData(row);
}

void Transaksi::onAddData(const std::optional<Json>& row) {
  // Looked up first, so that without a host for the dialog nothing is reset or built.
  DialogHost* host = dialogHostOf(this);
  if (!host) return;
  // The slots are shared by the forms, so old entries are cleared before the screen is made;
  // clearing them afterwards would also wipe what the new screen had put there.
  ctx_.formSlots.setResetdata();
  // An existing row travels as an ordered_json inside the std::any, and a new transaction as an
  // empty one, which is how the screen can tell them apart. A null answer opens no dialog.
  QWidget* screen = setAction(ctx_, param(isi_, "add"), isi_, row ? ActionData(*row) : ActionData(), this);
  if (!screen) return;
  auto* card = new Card(12, Qt::white, true);
  card->setObjectName("entryDialog");
  card->layout()->addWidget(screen);
  // 600 wide and five sixths of the window's height: a window 900 high gives 750. It is measured
  // once, at opening.
  card->setFixedSize(600, static_cast<int>(window()->height() / 1.2));
  // Only a new transaction reloads the list from here, once its card is destroyed, so this happens
  // however the dialog was closed. The row count goes to 0 first, which keeps onScrolled from
  // asking for a next page until rebuildList has counted again.
  if (!row) {
    // The card may be destroyed while this screen is itself being torn down; the QPointer is then
    // null and the reload is skipped.
    QPointer<Transaksi> self(this);
    connect(card, &QObject::destroyed, this, [self] {
      if (!self) return;
      self->ctx_.transaksiProvider().shown_rows = 0;
      self->onSearchTextChanged();
    });
  }
  // The form inside answers Escape first (its own leave question, where it has one).
  host->open(card, false, true);
}

void Transaksi::onAlertWithCustomContent(const QString& mode) { showTarikDataDialog(ctx_, this, mode, isi_); }

}  // namespace lumora::app
