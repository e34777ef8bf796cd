/*
 * Shows one table's rows as clickable cards and keeps them in step with the list provider in the
 * context, which holds the rows, search text, filters and open state of the panel. User actions
 * change or call that provider. Its listener then leads to follow(), which either redraws
 * everything or only adds cards from the first changed index. The widgets are made once in
 * build(), and that has to come before any drawing because the drawing methods fill the layouts it
 * creates. Clicking a card opens a detail view, and when that closes the cards are drawn again at
 * the same scroll position.
 */
#include "app/forms/list_view_sqlite.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/common/empty_notice.h"
#include "app/common/layouts.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/painted_button.h"
#include "app/common/theme.h"
#include "app/forms/crud.h"
#include "app/forms/list_icons.h"
#include "app/forms/json_text.h"
#include "app/forms/detail_data.h"
#include "app/forms/icons.h"
#include "app/forms/spinner.h"
#include "common/context.h"
#include "common/list_text.h"
#include "db/db_helper.h"
#include "forms/crud_form.h"
#include "forms/list_sqlite_provider.h"
#include "layout/layout_records.h"
#include "sync/row_download.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// The colour comes as text and QColor parses it, so both names such as "white" and codes such as
// "#1d2733" work.
QLabel* label(const QString& text, double size, bool bold, const QString& color, const QString& name) {
  return textLabel(text, size, bold, QColor(color), name);
}

// A white rounded card that opens its row when clicked or when Enter is pressed on it.
class RowCard : public QWidget {
 public:
  // Strong focus lets Tab and clicks reach the card, which the key handling below depends on. The
  // fixed vertical policy leaves spare height to the stretch at the end of the column, so a short
  // list doesn't pull its cards apart.
  explicit RowCard(std::function<void()> open) : open_(std::move(open)) {
    setObjectName("rowCard");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }

 protected:
  // The shadow is drawn first and the card over it, so only its lower edge shows. The inset leaves
  // room for that: at a height of 86 the card spans 1 to 84 and the shadow, moved down by 1.5,
  // ends at 85.5. The pen stays off unless the card has the focus.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = QRectF(rect()).adjusted(1, 1, -1, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 18));
    p.drawRoundedRect(r.translated(0, 1.5), 12, 12);
    p.setBrush(underMouse() ? QColor(0xf7, 0xfa, 0xff) : Qt::white);
    if (hasFocus()) p.setPen(QPen(QColor(0x21, 0x96, 0xf3), 1.5));
    p.drawRoundedRect(r, 12, 12);
  }
  // paintEvent reads the hover and focus state afresh, so each change of either has to ask for a
  // repaint.
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
  void focusInEvent(QFocusEvent*) override { update(); }
  void focusOutEvent(QFocusEvent*) override { update(); }
  // The release point decides: a press that is dragged off the card and let go outside opens
  // nothing.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) open_();
  }
  // Keys not used here go to the base class, which ignores them, so they travel up to the scroll
  // area. There eventFilter sees Down, Page Down and End even while a card has the focus.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
      open_();
      return;
    }
    QWidget::keyPressEvent(e);
  }

 private:
  std::function<void()> open_;
};

}  // namespace

// The menu and table descriptions are copied, so the caller's objects may go away. The listeners
// report only later changes, hence the two drawing calls at the end for what the provider already
// holds. The listeners hold a QPointer and do nothing once the widget is gone.
SetListviewSqlite::SetListviewSqlite(Context& ctx, const Json& menu, const Json& table, QWidget* parent)
    : QWidget(parent), ctx_(ctx), menu_(menu), table_(table) {
  setObjectName("setListviewSqlite");
  setAttribute(Qt::WA_TranslucentBackground);
  build();
  QPointer<SetListviewSqlite> self(this);
  listener_ = ctx_.listSqliteProvider().addListener([self] {
    if (self) self->follow();
  });
  // Rows downloaded while the list is open ("Sync Data" here or on the sync screen) are shown.
  downloaded_ = ctx_.syncdata.downloaded.addListener([self] {
    if (!self) return;
    auto& list = self->ctx_.listSqliteProvider();
    // The provider is shared and holds one menu at a time. A list whose table is not the one held
    // now must not start a reload on it.
    if (jsonText(list.menu, "id_mobile_sqlite") != jsonText(self->menu_, "id_mobile_sqlite")) return;
    guarded(self->ctx_, "list after download", [&] { list.onSearchTextChanged(self->ctx_); });
  });
  SearchEdit();
  TampilDatatbel();
}

// The context keeps its listener lists after this widget is gone, so both entries are taken out by
// the ids stored in the constructor.
SetListviewSqlite::~SetListviewSqlite() {
  ctx_.listSqliteProvider().removeListener(listener_);
  ctx_.syncdata.downloaded.removeListener(downloaded_);
}

// Creates the widgets and connections once; the filter panel stays empty until SearchEdit and the
// rows until TampilDatatbel. Sizes follow the settings: a tinggi_bar of 20 gives a header of 3 *
// 20 + 15 = 75 pixels and a search box of 40.
void SetListviewSqlite::build() {
  const auto& sz = ctx_.setting_size;
  auto& list = ctx_.listSqliteProvider();
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  // The header is painted by the screen (its lower right corner follows list.corner).
  header_ = new QWidget;
  header_->setObjectName("listHeader");
  header_->setFixedHeight(static_cast<int>(3 * sz.tinggi_bar + 15));
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(20, 8, 14, 8);
  row->setSpacing(12);
  auto* title = label(jsonText(menu_, "nama"), sz.font_besar, true, "white", "listTitle");
  row->addWidget(title);

  auto* searchBox = new QWidget;
  searchBox->setObjectName("listSearchBox");
  searchBox->setAttribute(Qt::WA_StyledBackground);
  searchBox->setStyleSheet("#listSearchBox { background: white; border-radius: 10px; }");
  searchBox->setFixedHeight(static_cast<int>(2 * sz.tinggi_bar));
  auto* searchRow = new QHBoxLayout(searchBox);
  searchRow->setContentsMargins(10, 0, 4, 0);
  searchRow->setSpacing(6);
  auto* searchIcon = new QLabel;
  searchIcon->setPixmap(listIcon(ListIcon::search, QColor(0x75, 0x75, 0x75), 18).pixmap(18, 18));
  searchRow->addWidget(searchIcon);
  // The provider's search text is put in before textChanged is connected further down, so showing
  // it again starts no reload.
  search_ = new QLineEdit(QString::fromStdString(list.editetxt));
  search_->setObjectName("listSearch");
  search_->setPlaceholderText("Search");
  search_->setFrame(false);
  QFont f = search_->font();
  f.setPixelSize(13);
  search_->setFont(f);
  search_->setStyleSheet("QLineEdit { background: transparent; color: black; }");
  searchRow->addWidget(search_, 1);
  auto* reset = new QToolButton;
  reset->setObjectName("listSearchReset");
  reset->setToolTip("Reset Pencarian");
  reset->setAutoRaise(true);
  reset->setCursor(Qt::PointingHandCursor);
  reset->setIcon(formIcon(FormIcon::clear, QColor(0x75, 0x75, 0x75), 18));
  reset->setIconSize(QSize(18, 18));
  reset->setStyleSheet("QToolButton { border: none; }");
  searchRow->addWidget(reset);
  row->addWidget(searchBox, 1);

  const int icon = static_cast<int>(sz.ikon);
  auto* sync = new ListIconButton(ListIcon::sync, "Sync Data", icon + 16, icon, Qt::white);
  sync->setObjectName("listSync");
  row->addWidget(sync);
  toggle_ = new ListIconButton(list.filter_open ? ListIcon::arrowUp : ListIcon::arrowDown, "Filter", icon + 16, icon,
                               Qt::white);
  toggle_->setObjectName("listFilterToggle");
  row->addWidget(toggle_);
  col->addWidget(header_);

  panel_ = new QWidget;
  panel_->setObjectName("listFilterPanel");
  panel_->setAttribute(Qt::WA_StyledBackground);
  // The panel rounds its own lower right corner by 30 pixels, the same as the closed header. While
  // it is open the header's corner is 0, so the two look like one shape.
  panel_->setStyleSheet("#listFilterPanel { background: " + themeColor(ctx_).name() +
                        "; border-bottom-right-radius: 30px; }");
  auto* panelRow = new QHBoxLayout(panel_);
  panelRow->setContentsMargins(14, 0, 14, 12);
  panelRow->setSpacing(10);
  col->addWidget(panel_);

  scroll_ = new QScrollArea;
  scroll_->setObjectName("listRows");
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet("QScrollArea#listRows { background: transparent; }");
  scroll_->viewport()->setAutoFillBackground(false);
  rows_ = new QWidget;
  rows_->setObjectName("listRowsContent");
  rowsColumn_ = new QVBoxLayout(rows_);
  rowsColumn_->setContentsMargins(16, 14, 16, 14);
  rowsColumn_->setSpacing(10);
  // This stretch stays the last item of the column for good. TampilDatatbel stops clearing when
  // only it is left, and appendCards inserts in front of it.
  rowsColumn_->addStretch();
  scroll_->setWidget(rows_);
  // Two filters are needed because wheel events arrive at the viewport and key events at the
  // scroll area itself.
  scroll_->viewport()->installEventFilter(this);
  scroll_->installEventFilter(this);
  col->addWidget(scroll_, 1);

  // Without the flag no button is made and add_ stays null, so users of addButton() have to expect
  // null.
  if (jsonText(menu_, "flag_add") == "1") {
    add_ = new FloatingAddButton(themeColor(ctx_), static_cast<int>(2 * sz.tinggi_bar) + 16, "listAdd", this);
    connect(add_, &QAbstractButton::clicked, this, [this] { guarded(ctx_, "onAddData", [&] { onAddData(); }); });
    // Below the rows, not over them: it never covers the amount at a row's right end.
    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(16, 6, 24, 12);
    foot->addStretch(1);
    foot->addWidget(add_);
    col->addLayout(foot);
  }

  connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { onSearchTextChanged(t); });
  connect(reset, &QToolButton::clicked, this, [this] {
    // Emptying the field reloads through its change; an already empty field reloads too.
    if (search_->text().isEmpty()) onSearchTextChanged(QString());
    else search_->clear();
  });
  connect(sync, &QAbstractButton::clicked, this, [this] { guarded(ctx_, "getDataServer", [&] { getDataServer(); }); });
  connect(toggle_, &QAbstractButton::clicked, this, [this] { toggleFilter(); });
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrollListener(); });
  setTabOrder(search_, reset);
  setTabOrder(reset, sync);
  setTabOrder(sync, toggle_);
}

// The header widget has no background of its own and shows what is painted here beneath it. With a
// corner of 30 the right edge stops 30 above the bottom and curves to a point 30 left of it; with
// 0 the curve shrinks to a sharp corner. Code that changes corner must call update().
void SetListviewSqlite::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(0xf1, 0xf4, 0xf8));
  const double corner = ctx_.listSqliteProvider().corner;
  QRectF r = header_->geometry();
  QPainterPath path;
  path.moveTo(r.topLeft());
  path.lineTo(r.topRight());
  path.lineTo(r.right(), r.bottom() - corner);
  path.quadTo(r.right(), r.bottom(), r.right() - corner, r.bottom());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.fillPath(path, themeColor(ctx_));
}

// changedFrom is the index of the first row that differs. If it is 18, cards 0 to 17 stay as they
// are and only rows from index 18 on get cards, so the scroll position holds.
void SetListviewSqlite::follow() {
  auto& list = ctx_.listSqliteProvider();
  if (list.changedFrom == 0) {
    // A reload starts the list again from its top.
    SearchEdit();
    TampilDatatbel();
    scroll_->verticalScrollBar()->setValue(0);
  } else {
    appendCards(list.changedFrom);
  }
}

// Rebuilds the spinners from nothing, so repeated calls don't pile them up. The cast relies on
// build() having given the panel a QHBoxLayout. The toggle is hidden when there are no filters,
// and the panel then stays hidden even if filter_open is set.
void SetListviewSqlite::SearchEdit() {
  auto& list = ctx_.listSqliteProvider();
  auto* row = static_cast<QHBoxLayout*>(panel_->layout());
  clearLayout(row);
  for (size_t k = 0; k < list.filterControls.size(); ++k) {
    const auto& c = list.filterControls[k];
    // The slot may have been reset by a form since: it shows what the list filters.
    ctx_.formSlots.setSpinnertxt(forms::SlotKey(c.no), c.chosen.text);
    ctx_.formSlots.setSpinnerId(forms::SlotKey(c.no), c.chosen.id);
    // The callback names its filter by position k, so the spinners must be built again whenever
    // the order of filterControls changes.
    auto* spinner = new SpinnerStandar(ctx_, c.choices, QString::fromStdString(c.value), QString::fromStdString(c.no),
                                       QString(), [this, k](const forms::OptionChoice& choice) {
                                         ctx_.listSqliteProvider().chooseFilter(ctx_, k, choice);
                                       });
    spinner->setObjectName("listFilter");
    spinner->setProperty("field", QString::fromStdString(c.field));
    row->addWidget(spinner, 1);
  }
  toggle_->setVisible(!list.filterControls.empty());
  panel_->setVisible(list.filter_open && !list.filterControls.empty());
  toggle_->setIcon(list.filter_open ? ListIcon::arrowUp : ListIcon::arrowDown);
  update();
}

// Only the look changes here; no rows are read. The open state is kept in the provider, so
// SearchEdit restores it after a reload.
void SetListviewSqlite::toggleFilter() {
  auto& list = ctx_.listSqliteProvider();
  list.filter_open = !list.filter_open;
  list.iconn = list.filter_open ? "arrow_up" : "arrow_down";
  list.corner = list.filter_open ? 0 : 30;
  panel_->setVisible(list.filter_open && !list.filterControls.empty());
  toggle_->setIcon(list.filter_open ? ListIcon::arrowUp : ListIcon::arrowDown);
  update();
}

// Checking the name passes over the empty notice, and the stretch has no widget at all. Replaced
// cards that still await deletion are out of the layout, so they don't appear either.
QList<QWidget*> SetListviewSqlite::rowCards() const {
  QList<QWidget*> out;
  for (int i = 0; i < rowsColumn_->count(); ++i)
    if (QWidget* w = rowsColumn_->itemAt(i)->widget(); w && w->objectName() == "rowCard") out << w;
  return out;
}

// Old cards are hidden at once but deleted only when control is back in the event loop, so a
// rebuild started from a card's own handler doesn't destroy that card while it runs. The counter
// restarts at 0 because appendCards counts up again.
void SetListviewSqlite::TampilDatatbel() {
  counter_ = 0;
  while (rowsColumn_->count() > 1) {
    QLayoutItem* item = rowsColumn_->takeAt(0);
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // The notice was among the widgets just removed. This must be cleared before appendCards(0),
  // which would otherwise see a notice and call back here without end.
  empty_ = nullptr;
  auto& list = ctx_.listSqliteProvider();
  // With no rows the counter stays 0, so scrollListener asks for no further page while the notice
  // is shown.
  if (list.rows.empty()) {
    const auto& sz = ctx_.setting_size;
    const int side = static_cast<int>(sz.gambar_kartu);
    PictureView* picture =
        ImageUrl(QString::fromStdString(ctx_.options().imageHost) + jsonText(menu_, "icon"), side, side, "");
    picture->setFailurePicture(assetPath("assets/images/gambar.png"));
    empty_ = emptyNotice("Data " + jsonText(menu_, "nama") + "  Belum Di Tambahkan Atau Tidak Di Temukan", picture,
                         {.name = "listEmpty",
                          .margins = QMargins(20, 60, 20, 20),
                          .spacing = 16,
                          .gap = 0,
                          .textStyle = "color: #8a8f98; background: transparent;",
                          .font = sizedFont(sz.font_judul),
                          .fade = 0.5})
                 .box;
    rowsColumn_->insertWidget(0, empty_);
    return;
  }
  appendCards(0);
}

// If the notice is on screen, a full rebuild replaces it and draws all rows, whatever from says. A
// from at or past the end adds nothing.
void SetListviewSqlite::appendCards(size_t from) {
  auto& list = ctx_.listSqliteProvider();
  if (empty_) {
    TampilDatatbel();
    return;
  }
  for (size_t i = from; i < list.rows.size(); ++i) {
    // The index is taken anew for each card: with three cards and the stretch, count() is 4 and
    // the new card goes to index 3, just before the stretch.
    rowsColumn_->insertWidget(rowsColumn_->count() - 1, setListView(list.rows[i]));
    ++counter_;
  }
}

QWidget* SetListviewSqlite::setListView(const Json& row) {
  const auto& sz = ctx_.setting_size;
  QPointer<SetListviewSqlite> self(this);
  // The card keeps its own copy of the row, so it can still open after the provider's rows have
  // been replaced.
  auto* card = new RowCard([self, row] {
    if (self) guarded(self->ctx_, "open row", [&] { self->openRow(row); });
  });
  card->setProperty("rowId", jsonText(row, "id"));
  auto* h = new QHBoxLayout(card);
  h->setContentsMargins(12, 10, 16, 10);
  h->setSpacing(14);
  const int side = static_cast<int>(sz.gambar_list);
  const QString icon = jsonText(row, "icon");
  const QString path = icon.isEmpty() ? jsonText(menu_, "icon") : icon;
  PictureView* picture = ImageUrl(QString::fromStdString(ctx_.options().imageHost) + path, side, side, "bulat");
  picture->setObjectName("rowPicture");
  picture->setFailurePicture(assetPath("assets/images/gambar.png"));
  h->addWidget(picture);
  auto* text = new QVBoxLayout;
  text->setSpacing(2);
  auto* judul = label(jsonText(row, "judul"), sz.font_sedang, true, "#1d2733", "rowJudul");
  // An ignored width hint stops a long text from widening the card. The list has no horizontal
  // scroll bar, so the amount at the right would otherwise be pushed out of reach.
  judul->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  text->addWidget(judul);
  const QString isi = jsonText(row, "isi");
  if (!isi.isEmpty()) {
    auto* l = label(isi, sz.font_kecil, true, "#8a8f98", "rowIsi");
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(l);
  }
  h->addLayout(text, 1);
  // A missing, null or non-text "fild_kanan" gives an empty column name instead of an exception
  // from get().
  const std::string column = ctx_.listSqliteProvider().tampil.value("fild_kanan", Json()).is_string()
                                 ? ctx_.listSqliteProvider().tampil["fild_kanan"].get<std::string>()
                                 : std::string();
  const QString kanan = QString::fromStdString(listRightText(column, jsonText(row, "kanan").toStdString()));
  if (!kanan.isEmpty()) {
    QLabel* right = label(kanan, sz.font_sedang, true, "#42a5f5", "rowKanan");
    right->setMinimumWidth(right->sizeHint().width());  // the amount stays whole; the texts give way
    h->addWidget(right);
  }
  // The picture and the 10 pixel margins above and below need side + 20, which leaves 6 to spare:
  // a side of 50 gives a card of 76.
  card->setFixedHeight(side + 26);
  return card;
}

// The provider's call takes no text, so the new one has to be stored in editetxt before it.
void SetListviewSqlite::onSearchTextChanged(const QString& text) {
  auto& list = ctx_.listSqliteProvider();
  list.editetxt = text.toStdString();
  guarded(ctx_, "onSearchTextChanged", [&] { list.onSearchTextChanged(ctx_); });
}

void SetListviewSqlite::getDataServer() {
  ctx_.ui().showWait();
  // The destructor takes the wait display away on every way out, also when the query or the
  // download throws.
  struct Closer {
    Context& ctx;
    ~Closer() { ctx.ui().closeWait(); }
  } closer{ctx_};
  // The menu holds only the table's id, so its name is looked up first. If no definition is found,
  // or the download returns false, no listener is told; otherwise the one from the constructor
  // reloads the list.
  auto defs = db::selectSqlite(ctx_.db(), "m_mobile_sqlite", "nama", "where id = ?", "limit 1",
                               {jsonText(menu_, "id_mobile_sqlite").toStdString()});
  if (!defs.empty() && sync::AmbilDataJson(ctx_, layout::textOf(defs[0]["nama"])))
    ctx_.syncdata.downloaded.notifyListeners();
  counter_ = static_cast<int>(ctx_.listSqliteProvider().rows.size());
}

void SetListviewSqlite::onAddData() {
  // The slots are shared with the filter spinners and have to be emptied before the form is built.
  // SearchEdit writes the filters' choices back on the next reload.
  ctx_.formSlots.setResetdata();
  const std::string nodes = forms::getDataFormCrud(ctx_, jsonText(table_, "nama").toStdString(), "simpan", "");
  ctx_.listSqliteProvider().filter_open = false;
  panel_->hide();
  ctx_.listSqliteProvider().corner = 30;
  toggle_->setIcon(ListIcon::arrowDown);
  update();
  QPointer<SetListviewSqlite> self(this);
  // The list is reloaded on closing whether or not anything was saved, as the callback isn't told
  // which. An empty description opens the dialog with an empty node list.
  openFormDialog(ctx_, this, "Tambah " + jsonText(menu_, "nama"),
                 nodes.empty() ? nlohmann::ordered_json::array() : forms::formDescription(nodes), [self] {
                   if (!self) return;
                   guarded(self->ctx_, "onAddData closed",
                           [&] { self->ctx_.listSqliteProvider().onSearchTextChanged(self->ctx_); });
                 });
}

void SetListviewSqlite::openRow(const Json& row) {
  auto& list = ctx_.listSqliteProvider();
  auto defs = db::selectSqlite(ctx_.db(), "m_mobile_sqlite", "*", "where id = ?", "limit 1",
                               {jsonText(menu_, "id_mobile_sqlite").toStdString()});
  if (defs.empty()) return;
  const Json& def = defs[0];
  const QString id = jsonText(row, "id");
  // This comes before the detail view is made, and list.title is read after it; keep that order.
  // If the title is empty, the row's own "judul" is used.
  list.setDataProdukWhere(ctx_, id.toStdString());
  auto* detail = new DetailData(ctx_, id, QString::fromStdString(list.title.empty() ? layout::textOf(row["judul"]) : list.title),
                                jsonText(def, "nama"), jsonText(row, "icon"), menu_);
  QPointer<SetListviewSqlite> self(this);
  auto rebuilt = [self] {
    if (self) self->rebuildKeepingPlace();
  };
  const QString include = jsonText(def, "isi_menu_include");
  // The text "null" counts as no include. With a real include the detail view opens as a screen of
  // its own, otherwise as a sheet over this one.
  if (!include.isEmpty() && include != "null") {
    Navigate(this, detail, rebuilt);
    return;
  }
  // The bottom sheet: the detail view at 0.95 of the window's height, closed by a click beside it.
  DialogHost* host = dialogHostOf(this);
  // Nothing has taken ownership of the detail view yet, so it has to be deleted here.
  if (!host) {
    delete detail;
    return;
  }
  QWidget* window = this->window();
  // In a window of 1280 by 800 the sheet is 900 wide and 780 * 0.95 = 741 high; in one 800 wide it
  // is 760 wide.
  detail->setFixedSize(std::min(window->width() - 40, 900), static_cast<int>((window->height() - 20) * 0.95));
  detail->setProperty("bottomSheet", true);
  // The signal comes while the sheet is still being destroyed, so the rebuild waits for the next
  // turn of the event loop. The list may be going away with the same window, hence the second
  // check.
  QObject::connect(detail, &QObject::destroyed, this, [self] {
    QTimer::singleShot(0, [self] {
      if (self) self->rebuildKeepingPlace();
    });
  });
  host->open(detail, true);
}

// Fewer rows than one page means that there is no next page: 17 rows stop here, 18 go on. A list
// too short to scroll has value and maximum both 0, so it counts as being at its end.
void SetListviewSqlite::scrollListener() {
  if (counter_ < forms::ListSqliteProvider::kPageSize) return;
  QScrollBar* bar = scroll_->verticalScrollBar();
  if (bar->value() < bar->maximum()) return;
  guarded(ctx_, "setPageCount", [&] { ctx_.listSqliteProvider().setPageCount(ctx_); });
}

bool SetListviewSqlite::eventFilter(QObject* o, QEvent* e) {
  // The list scrolls also when it cannot move (short, or already at its end): a turn of the wheel
  // or a key towards the end still asks for the next page.
  bool towardsEnd = false;
  if (o == scroll_->viewport() && e->type() == QEvent::Wheel)
    towardsEnd = static_cast<QWheelEvent*>(e)->angleDelta().y() < 0;
  if (o == scroll_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    towardsEnd = key == Qt::Key_End || key == Qt::Key_PageDown || key == Qt::Key_Down;
  }
  if (towardsEnd) {
    QPointer<SetListviewSqlite> self(this);
    // The check waits until the scroll area has handled the event, so it sees the new position.
    // The event itself is not swallowed.
    QTimer::singleShot(0, this, [self] {
      if (self) self->scrollListener();
    });
  }
  return QWidget::eventFilter(o, e);
}

// Draws from the rows already held, without a new query. The scroll range follows the new cards
// only after they are laid out, and setValue() cuts its argument to the current range, so the old
// position is set one turn later. If the list has become shorter, it ends up at the new end.
void SetListviewSqlite::rebuildKeepingPlace() {
  QScrollBar* bar = scroll_->verticalScrollBar();
  const int at = bar->value();
  TampilDatatbel();
  QPointer<QScrollBar> kept(bar);
  QTimer::singleShot(0, this, [kept, at] {
    if (kept) kept->setValue(at);
  });
}


}  // namespace lumora::app
