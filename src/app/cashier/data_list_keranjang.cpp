/*
 * Shows the cart as a scrolling column of cards, one for each item, with buttons that change the
 * cart through its holder. A listener on that holder runs rebuild, which compares the holder's
 * list with shown_, the items on display, and tells CartRows which lines to keep, make again or
 * measure again. CartRows calls back by line number, makeLine for a widget and lineHeight for a
 * height, and both look the number up in shown_. So shown_ must hold the new items before a call
 * into CartRows that can make or measure a row. indexOf_ gives the place of an id_transaksi in
 * shown_ and is filled again whenever the order may have changed.
 */
#include "app/cashier/data_list_keranjang.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "app/cashier/cart_rows.h"
#include "app/cashier/pos_icons.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/barcode_listener.h"
#include "app/common/cards.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "common/business.h"
#include "common/context.h"
#include "sales/cart_support.h"
#include "sales/cashier_support.h"
#include "sales/stock_totals.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {

using sales::asInt;
using sales::asText;
using sales::field;

namespace {

const QColor kDarkGrey(0x37, 0x41, 0x51);
const QColor kMidGrey(0x6b, 0x72, 0x80);
const QColor kBlue(0x02, 0x56, 0xb1);
const QColor kRed(0xd3, 0x2f, 0x2f);

QLabel* line(const QString& text, QColor color, double size, const QString& objectName) {
  return boldLabel(text, color, size, objectName, true);
}

// This wording and that of potonganText are shared by rowTexts and updateInPlace, so a label
// refreshed in place reads the same as one made anew.
QString bonusText(const sales::ItemKeranjang& item) { return "Bonus " + QString::fromStdString(item.bonus); }
QString potonganText(const sales::ItemKeranjang& item) {
  return "Potongan " + rupiahText(sales::asDouble(item.potongan));
}

enum class RowKind { produk, service, rental, special };
// The item's own status decides first; group only parts rental (5) from service. An item with
// status "produk" gets a product row even when group is 5.
RowKind kindOf(const sales::ItemKeranjang& item, int group) {
  if (item.status == "produk") return RowKind::produk;
  if (item.status == "potongan_member") return RowKind::special;
  return group == 5 ? RowKind::rental : RowKind::service;
}

// One wrapping text of a row.
struct RowText {
  QString text;
  QColor color;
  double size;
  // The label's object name. lineHeight finds the label by it, so it must be unique within a row.
  const char* name;
};

// The wrapping texts of a line's row, top to bottom, as its kind shows them: the rows and the probes
// that measure lines without a row take them from here.
std::vector<RowText> rowTexts(const Context& ctx, const sales::ItemKeranjang& item, RowKind kind) {
  const auto& main = item.data_keranjang;
  const auto& s = ctx.setting_size;
  // Floors for the shop's sizes: a font_besar of 10 still gives 12, a font_kecil of 10 gives 11.
  const double big = std::max(12.0, s.font_besar), small = std::max(11.0, s.font_kecil);
  // A special line returns here, so its bonus and potongan are not shown.
  if (kind == RowKind::special)
    return {{QString::fromStdString(asText(field(main, "nama_transaksi"))), kDarkGrey, big, "rowNama"},
            {"Total = " + rupiahText(static_cast<double>(asInt(field(main, "total")))), kRed, small, "rowTotal"}};
  const bool produk = kind == RowKind::produk;
  std::vector<RowText> out;
  out.push_back({QString::fromStdString(produk ? item.nama_produk : asText(field(main, "nama_transaksi"))), kDarkGrey,
                 big, "rowNama"});
  out.push_back({quantityLine(main), kMidGrey, small, "rowJumlah"});
  // A product's bonus gets the "Bonus " prefix, a rental's is shown as it stands, and a plain
  // service's is left out.
  if (produk && !item.bonus.empty()) out.push_back({bonusText(item), kBlue, small, "rowBonus"});
  if (kind == RowKind::rental && !item.bonus.empty())
    out.push_back({QString::fromStdString(item.bonus), kBlue, small, "rowBonus"});
  // Tested for an empty text, not for a zero amount: a potongan of "0" still gets its line.
  if (!item.potongan.empty())
    out.push_back({produk ? potonganText(item) : "Potongan Harga : " + rupiahText(sales::asDouble(item.potongan)), kRed,
                   small, "rowPotongan"});
  return out;
}

// A row's texts lie inside its white card, clear of the rounded corners.
QLabel* line(const RowText& t) {
  QLabel* l = line(t.text, t.color, t.size, t.name);
  paintOwnGround(l, Qt::white);
  return l;
}

// What sets a row's height besides the wrapping of its texts: its kind, its buttons, its parts, its
// picture's box and the sizes the shop chose. Lines of one shape differ only in their texts.
std::string shapeOf(const Context& ctx, const sales::ItemKeranjang& item, RowKind kind,
                    const std::vector<RowText>& texts) {
  const auto& s = ctx.setting_size;
  // A product that is no promo line, with a picture and without bonus or discount, starts as
  // "0-wg/rowNama/rowJumlah", followed by the four sizes.
  std::string shape = std::to_string(static_cast<int>(kind));
  shape += sales::cart::isPromoLine(item.data_keranjang) ? "p" : "-";
  // "-" stands for a rental without a name in nama_produk: serviceRow then leaves out both the
  // badge and the room of 14 under the texts. The two conditions must stay alike.
  shape += kind == RowKind::rental && item.nama_produk.empty() ? "-" : "w";
  shape += QString::fromStdString(item.gambar).trimmed().isEmpty() ? "-" : "g";  // no picture: a smaller box
  // The names tell rows with a bonus or discount line from rows without. They also make the texts
  // of one shape equal in number and order, which lineHeight needs to match them to the probe's
  // labels by index.
  for (const auto& t : texts) (shape += '/') += t.name;
  // A size changed in the settings gives a new shape and so a new probe; a probe made at the old
  // sizes is not restyled.
  for (double size : {s.font_besar, s.font_kecil, s.font_mini, s.gambar_list}) (shape += ':') += std::to_string(size);
  return shape;
}

}  // namespace

// Sets up the column, the pay shortcut, the scanner and the cart listener, then fills the list
// once by hand, since the cart may hold items already.
DataListKeranjang::DataListKeranjang(SetPOSProvider& screen, QWidget* parent)
    : QWidget(parent), screen_(screen), ctx_(screen.context()) {
  setObjectName("DataListKeranjang");
  setFocusPolicy(Qt::StrongFocus);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea;
  scroll_->setObjectName("cartScroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list itself takes the focus, not the scroll area within it; orderTabs starts the Tab order
  // from the list.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: #f4f6fa; }");
  column_ = new CartRows(
      scroll_, [this](size_t i) { return makeLine(i); }, [this](size_t i, int width) { return lineHeight(i, width); });
  // CartRows emits made after it has stored the row, so orderTabs can find it through madeRow.
  connect(column_, &CartRows::made, this, [this](size_t i, QWidget*) { orderTabs(i); });
  col->addWidget(scroll_);

  auto* pay = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
  // Ctrl+Return pays only while the focus is on the list or something inside it, so typing in
  // another pane does not set it off.
  pay->setContext(Qt::WidgetWithChildrenShortcut);
  connect(pay, &QShortcut::activated, this, [this] { screen_.payStep(); });

  wedge_ = new KeyboardWedge(this);
  connect(wedge_, &KeyboardWedge::scanned, this, &DataListKeranjang::onScanned);
  // The listener captures this, so its number is kept for the destructor to take it off again.
  listener_ = screen_.cart().addListener([this] { rebuild(); });
  rebuild();
}

// Without this the cart would call into a deleted widget. The screen and its cart must still exist
// at this point.
DataListKeranjang::~DataListKeranjang() { screen_.cart().removeListener(listener_); }

void DataListKeranjang::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // With the focus taken on show, the pay shortcut works without a click in the list first.
  setFocus();
}

// An empty cart counts as 1, because the empty picture and text take up a line of their own.
int DataListKeranjang::rowCount() const { return static_cast<int>(column_->count()); }

// Makes the row when the line has none, so asking for a far line costs a widget. An index out of
// range throws; a negative one turns into a huge size_t and throws as well.
QWidget* DataListKeranjang::row(int i) const { return column_->row(static_cast<size_t>(i)); }

// isVisible stays true for a widget that is wholly covered or clipped away; the visible region
// tells whether some of it can be seen.
bool DataListKeranjang::visibleOnScreen() const { return isVisible() && !visibleRegion().isEmpty(); }

void DataListKeranjang::onScanned(const QString& text) {
  // A list that is out of sight ignores the scan, so nothing goes into a cart the cashier is not
  // looking at.
  if (!visibleOnScreen() || text.isEmpty()) return;
  guarded(ctx_, "barcode scan", [&] {
    const auto result = sales::scanProduk(ctx_, screen_.cart(), text.toStdString());
    // These two outcomes get a message here; after another outcome this method shows nothing.
    if (result.outcome == sales::ScanOutcome::notFound)
      toastOnScreen(ctx_, "Produk Barcode " + text + " Tidak Di Temukan");
    else if (result.outcome == sales::ScanOutcome::habis)
      ctx_.ui().toast(sales::stokHabis(result.nama));
  });
}

QWidget* DataListKeranjang::rowOf(const sales::ItemKeranjang& item, int group) {
  switch (kindOf(item, group)) {
    case RowKind::produk: return productRow(item);
    case RowKind::special: return specialRow(item);
    case RowKind::rental: return serviceRow(item, true);
    // Leaves the switch for the return below it. With every kind named and no default, a compiler
    // can warn when a new RowKind is not handled.
    case RowKind::service: break;
  }
  return serviceRow(item, false);
}

QWidget* DataListKeranjang::makeLine(size_t i) {
  if (shown_.empty()) return emptyCart();
  // Counts rows made for items; the empty cart's box and the probes of lineHeight do not pass
  // here.
  ++made_;
  return rowOf(shown_.at(i), setStatusCode(ctx_.pos.tabel_kode));
}

// Measured on a hidden row of the line's shape, made once and given the line's texts: the same
// widgets, fonts and style as the line's own row, so the two heights are the same.
int DataListKeranjang::lineHeight(size_t i, int width) {
  if (shown_.empty()) return -1;  // the empty cart's row is made to be measured
  const auto& item = shown_.at(i);
  const int group = setStatusCode(ctx_.pos.tabel_kode);
  const RowKind kind = kindOf(item, group);
  const auto texts = rowTexts(ctx_, item, kind);
  // The first line of a shape creates an empty entry, filled in below; later lines of that shape
  // reuse its row.
  Probe& probe = probes_[shapeOf(ctx_, item, kind, texts)];
  if (!probe.row) {
    // The probe is a whole row built from this item, buttons included, but CartRows does not list
    // it and so neither places it nor lets it go.
    probe.row = rowOf(item, group);
    // As a child of column_ the probe takes the same inherited style as real rows and is deleted
    // with the column.
    probe.row->setParent(column_);
    // An explicit hide is needed: a child merely not shown yet would appear when column_ itself is
    // shown.
    probe.row->hide();
    for (const auto& t : texts) probe.texts.push_back(probe.row->findChild<QLabel*>(t.name));
    for (QLayout* l : probe.row->findChildren<QLayout*>()) {
      probe.layouts.push_back(l);
      // A nested layout answers the same parentWidget as the layout around it; the layout() test
      // lists such a widget once, for its top layout.
      if (QWidget* holder = l->parentWidget(); holder && holder->layout() == l) probe.holders.push_back(holder);
    }
  }
  bool changed = false;
  for (size_t k = 0; k < texts.size(); ++k) {
    // Lines with equal texts leave the layouts' cached sizes valid, so only a real change pays for
    // measuring anew.
    if (probe.texts[k]->text() == texts[k].text) continue;
    probe.texts[k]->setText(texts[k].text);
    changed = true;
  }
  // A hidden row's layouts are never activated, so neither they nor the layouts holding their widgets
  // drop what they measured for the texts before: dropped here.
  if (changed) {
    for (QLayout* l : probe.layouts) l->invalidate();
    for (QWidget* w : probe.holders) w->updateGeometry();
  }
  return CartRows::measure(probe.row, width);
}

// Puts the buttons of row i after those of the nearest made row above that has focusable ones, or
// after the list itself. If rows 0 and 2 exist and row 1 is made, setTabOrder slips its buttons in
// behind row 0's last one, and row 2's still follow.
void DataListKeranjang::orderTabs(size_t i) {
  QWidget* row = column_->madeRow(i);
  if (!row || shown_.empty()) return;
  QWidget* before = this;
  // Counts down from i - 1 to 0, so i = 0 skips the loop, and stops at the first row above that
  // yields a button.
  for (size_t k = i; k-- > 0 && before == this;) {
    QWidget* above = column_->madeRow(k);
    if (!above) continue;
    // Runs through the whole row on purpose: before ends up as its last focusable button.
    for (auto* b : above->findChildren<QToolButton*>())
      if (b->focusPolicy() != Qt::NoFocus) before = b;
  }
  for (auto* b : row->findChildren<QToolButton*>()) {
    if (b->focusPolicy() == Qt::NoFocus) continue;
    QWidget::setTabOrder(before, b);
    before = b;
  }
}

// Runs on every notice from the cart. It takes the cheapest way that fits: nothing to do, the
// empty line, the named lines in their places, or a full match of old lines to new items.
void DataListKeranjang::rebuild() {
  const auto& cart = screen_.cart();
  // A catalogue page changed, not the cart: the rows stay as they are.
  if (cart.changedItems && cart.changedItems->empty() && column_->count() > 0) return;
  const auto& items = cart.listKeranjang;
  if (items.empty()) {
    if (shown_.empty() && column_->count() > 0) return;  // the empty cart shows already
    shown_.clear();
    indexOf_.clear();
    column_->setLines({-1});
    return;
  }
  // A line stays while its item is the same: with the changed items named, only theirs are made
  // again; otherwise each item is compared with what its line shows.
  auto keyOf = [](const sales::ItemKeranjang& item) { return asText(field(item.data_keranjang, "id_transaksi")); };
  // Reads changedItems without a test, so it may be called only when that is set, as the condition
  // further down makes sure.
  const auto changed = [&](const std::string& key) {
    return std::find(cart.changedItems->begin(), cart.changedItems->end(), key) != cart.changedItems->end();
  };
  // A tap or a scan changed a few items of the same list: their lines are updated or made again in
  // their places, and the other lines and items are neither copied nor compared (a long cart costs no
  // more). Only the changed items can have moved, the others keeping their order: when each changed
  // item stands where its line stands, the whole list does.
  if (cart.changedItems && !shown_.empty() && shown_.size() == items.size() && column_->count() == items.size()) {
    std::vector<size_t> at;
    bool sameOrder = true;
    for (const auto& key : *cart.changedItems) {
      // An id not on display, or one whose old place now holds another id, means the list moved;
      // the full match below takes over and nothing has been changed yet.
      auto it = indexOf_.find(key);
      sameOrder = it != indexOf_.end() && keyOf(items[it->second]) == key;
      if (!sameOrder) break;
      at.push_back(it->second);
    }
    if (sameOrder) {
      std::sort(at.begin(), at.end());
      // An item named twice is handled once.
      at.erase(std::unique(at.begin(), at.end()), at.end());
      for (size_t i : at) {
        // The old item is moved out before its place is overwritten, because updateInPlace needs
        // both. The new one must be in shown_ before remake or remeasure, which may read it. Ids
        // and places stay the same here, so indexOf_ remains right.
        const sales::ItemKeranjang was = std::move(shown_[i]);
        shown_[i] = items[i];
        QWidget* row = column_->madeRow(i);
        // A line without a row is only measured again; its row is made from the new item.
        if (!row) column_->remeasure(i);
        else if (!updateInPlace(row, was, shown_[i])) column_->remake(i);
      }
      return;
    }
  }
  std::unordered_map<std::string, size_t> byKey;
  // With a repeated id, emplace keeps the first line that has it.
  for (size_t i = 0; i < shown_.size(); ++i) byKey.emplace(keyOf(shown_[i]), i);
  std::vector<int> was;
  was.reserve(items.size());
  std::vector<bool> kept(shown_.size(), false);
  for (const auto& item : items) {
    const std::string key = keyOf(item);
    auto it = byKey.find(key);
    // An old line can be claimed once, so a second item with the same id gets a new row instead of
    // sharing a widget.
    if (it != byKey.end() && !kept[it->second] &&
        (cart.changedItems ? !changed(key) : shown_[it->second] == item)) {
      kept[it->second] = true;
      // With A, B, C shown and A, C, D in the cart, A and C unchanged, was becomes 0, 2, -1: two
      // rows are kept, B's is let go and D is new.
      was.push_back(static_cast<int>(it->second));
    } else {
      was.push_back(-1);  // the empty cart's line has no item and is not kept
    }
  }
  // Only now may shown_ change: the matching above compares with the old items, while setLines
  // below may call makeLine and lineHeight, which need the new ones.
  shown_ = items;
  indexOf_.clear();
  for (size_t i = 0; i < shown_.size(); ++i) indexOf_.emplace(keyOf(shown_[i]), i);
  column_->setLines(was);
  // The Tab order of rows kept that moved; rows made new took their places in it as they were made.
  for (size_t i = 0; i < was.size(); ++i)
    if (was[i] >= 0 && static_cast<size_t>(was[i]) != i && column_->madeRow(i)) orderTabs(i);
}

// A product row whose item kept its name, picture, salesperson and kinds of lines takes the new
// quantity, bonus and discount into its own labels: no row is made, polished or placed again.
bool DataListKeranjang::updateInPlace(QWidget* row, const sales::ItemKeranjang& was, const sales::ItemKeranjang& now) {
  // False tells the caller to make the row again. The plus button holds the tabel_kode it was made
  // with, so another one needs a new row.
  if (was.status != "produk" || now.status != "produk" || was.tabel_kode != now.tabel_kode) return false;
  // Promo lines have no buttons, so turning into one or back changes the row's parts.
  if (sales::cart::isPromoLine(was.data_keranjang) != sales::cart::isPromoLine(now.data_keranjang)) return false;
  if (was.nama_produk != now.nama_produk || was.gambar != now.gambar || was.sales != now.sales) return false;
  // A bonus that goes from one text to another fits its label; from empty to a text, or back, a
  // label would have to be added or taken out.
  if (was.bonus.empty() != now.bonus.empty() || was.potongan.empty() != now.potongan.empty()) return false;
  auto* jumlah = row->findChild<QLabel*>("rowJumlah");
  auto* bonus = row->findChild<QLabel*>("rowBonus");
  auto* potongan = row->findChild<QLabel*>("rowPotongan");
  if (!jumlah || (!now.bonus.empty() && !bonus) || (!now.potongan.empty() && !potongan)) return false;
  auto show = [](QLabel* label, const QString& text) {
    // No height is handed on here: a new text makes the row's layout ask for its size again, and
    // CartRows catches that request through its event filter.
    if (label->text() != text) label->setText(text);
  };
  show(jumlah, quantityLine(now.data_keranjang));
  if (bonus) show(bonus, bonusText(now));
  if (potongan) show(potongan, potonganText(now));
  return true;
}

QWidget* DataListKeranjang::emptyCart() {
  const bool layanan = ctx_.pos.tabel_kode == "jasa" || ctx_.pos.tabel_kode == "rental";
  const double textSize = std::max(13.0, ctx_.setting_size.font_besar);
  // The three things the box depends on. While they stay the same the kept box is reused; when one
  // differs a new box is built.
  const QString made = QString("%1|%2|%3").arg(layanan).arg(textSize).arg(QString::fromStdString(ctx_.home.menu_icon));
  // Made once and shown again: not made, styled and laid out anew for every sale.
  if (column_->kept() && emptyFor_ == made) return column_->kept();
  auto* box = new QWidget;
  box->setObjectName("cartEmpty");
  // Handing the box to keep makes CartRows hide it rather than delete it when a sale starts, and
  // frees the box kept before once no line shows it.
  column_->keep(box);
  emptyFor_ = made;
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(10, 20, 10, 10);
  col->setSpacing(12);
  auto* text = new QLabel(layanan ? "Silahkan Tambahkan Layanan" : "Silahkan Tambahkan Produk");
  text->setObjectName("cartEmptyText");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(sizedFont(textSize, true));
  text->setStyleSheet("color: #9aa3af;");
  col->addWidget(text);
  QWidget* picture;
  if (layanan) {
    picture = hostPicture(ctx_, QString::fromStdString(ctx_.home.menu_icon), 120, 120, false);
    // The widget owns its effect from setGraphicsEffect on. The product picture below has its
    // faintness painted into the pixmap instead.
    auto* faint = new QGraphicsOpacityEffect(picture);
    faint->setOpacity(0.3);
    picture->setGraphicsEffect(faint);
  } else {
    auto* label = new QLabel;
    // The same faint picture after every sale: drawn once.
    const QString key = QStringLiteral("cartEmptyPicture:produk:120");
    QPixmap shown;
    // The cache may drop the picture at any time, so a miss simply draws it again.
    if (!QPixmapCache::find(key, &shown)) {
      QImage img = posImage(PosIcon::produk, QColor(0x37, 0x41, 0x51), 120);
      QImage faint(img.size(), QImage::Format_ARGB32_Premultiplied);
      // Set before painting, so both images use the same units: at a ratio of 2, 240 pixels are
      // drawn as 120 units and fill the copy exactly.
      faint.setDevicePixelRatio(img.devicePixelRatio());
      // A new QImage holds undefined pixels, which would show through the faint drawing.
      faint.fill(Qt::transparent);
      QPainter p(&faint);
      p.setOpacity(0.2);
      p.drawImage(0, 0, img);
      // The painter must let go of the image before it is turned into a pixmap.
      p.end();
      shown = QPixmap::fromImage(faint);
      QPixmapCache::insert(key, shown);
    }
    label->setPixmap(shown);
    picture = label;
  }
  picture->setObjectName("cartEmptyPicture");
  col->addWidget(picture, 0, Qt::AlignHCenter);
  return box;
}

// Builds a product's card: picture, texts, then buttons unless it is a promo line. The handlers
// work on copied ids and go through the cart holder; they do not touch the row or shown_.
QWidget* DataListKeranjang::productRow(const sales::ItemKeranjang& item) {
  const auto& main = item.data_keranjang;
  const bool promo = sales::cart::isPromoLine(main);
  const auto& s = ctx_.setting_size;
  auto* row = new BadgedCard;
  row->setObjectName("cartProdukRow");
  auto* h = new QHBoxLayout;
  // At least 40, with fractions cut off: 32 gives 40 and 64.9 gives 64.
  const int avatar = std::max(40, static_cast<int>(s.gambar_list));
  h->addWidget(hostPicture(ctx_, QString::fromStdString(item.gambar), avatar, avatar, true), 0, Qt::AlignVCenter);
  h->addSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  for (const auto& t : rowTexts(ctx_, item, RowKind::produk)) texts->addWidget(line(t));
  // The stretch gives the texts the width left over by picture and buttons, which sets where they
  // wrap and so the row's height.
  h->addLayout(texts, 1);
  const std::string idTransaksi = asText(field(main, "id_transaksi"));
  const std::string idProduk = asText(field(main, "id_produk"));
  if (!promo) {
    auto* plus = posIconButton(PosIcon::plus, kBlue, 22, "Tambah", "cartPlus");
    auto* minus = posIconButton(PosIcon::minus, kRed, 22, "Kurangi", "cartMinus");
    h->addWidget(plus, 0, Qt::AlignVCenter);
    h->addWidget(minus, 0, Qt::AlignVCenter);
    // Copied for the handler: item is a reference into shown_, which may have changed by the time
    // of the click.
    const sales::Row mainCopy = main;
    const std::string word = item.tabel_kode;
    connect(plus, &QToolButton::clicked, this, [this, mainCopy, word] {
      guarded(ctx_, "tambah", [&] {
        auto& cart = screen_.cart();
        // In group 3 a line with an id_menu is added as a menu; every other line goes by its
        // id_produk.
        if (setStatusCode(word) == 3 && !sales::isEmptyId(field(mainCopy, "id_menu"))) {
          const auto menu = sales::cart::lookupById(ctx_, sales::shopTable(word, "_menu"),
                                                    sales::toSqlValue(field(mainCopy, "id_menu")));
          // The record is read anew at the click; when it is gone, nothing is added.
          if (!menu.empty()) cart.addProdukProviderMenu(ctx_, asText(menu["id"]));
        } else {
          const auto produk = sales::cart::lookupById(ctx_, sales::shopTable(word, "_produk"),
                                                      sales::toSqlValue(field(mainCopy, "id_produk")));
          if (!produk.empty()) cart.addProdukProvider(ctx_, asText(produk["id"]), asText(field(produk, "nama")));
        }
      });
    });
    connect(minus, &QToolButton::clicked, this, [this, idTransaksi] {
      guarded(ctx_, "kurangi", [&] { screen_.cart().deleteItemKeranjangProvider(ctx_, idTransaksi); });
    });
    auto* more = posIconButton(PosIcon::more, QColor(0xe5, 0x39, 0x35), 22, "Ubah", "cartMenu");
    auto* menu = new QMenu(more);
    menu->setObjectName("cartRowMenu");
    menu->setStyleSheet("QMenu::item { min-height: 48px; padding: 0 24px 0 8px; }");
    QAction* edit = menu->addAction(posIcon(PosIcon::edit, kDarkGrey, 20), "Edit");
    QAction* hapus = menu->addAction(posIcon(PosIcon::remove, kDarkGrey, 20), "Hapus");
    connect(edit, &QAction::triggered, this, [this, idTransaksi] {
      // The id is in place before the switch to page 2, so whatever the switch sets off can
      // already read it.
      ctx_.pos.edit_id_transaksi = idTransaksi;
      screen_.leftSwitch()(2);
    });
    connect(hapus, &QAction::triggered, this, [this, idProduk, idTransaksi] {
      guarded(ctx_, "hapus", [&] { screen_.cart().deleteKeranjangProvider(ctx_, idProduk, idTransaksi); });
    });
    // popup returns at once, unlike exec, so no handler is left waiting while the row may be let
    // go. The menu is a child of the button and goes with it.
    connect(more, &QToolButton::clicked, more, [more, menu] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    row->addBadge(more, BadgedCard::Corner::topRight);
  }
  row->content()->addLayout(h);
  if (!item.sales.empty())
    row->addBadge(badge(QString::fromStdString(item.sales), kBlue, Qt::white, std::max(10.0, s.font_mini), "rowSales"),
                  BadgedCard::Corner::topLeft);
  return row;
}

// Serves two kinds: a rental has a picture and a single delete button, a service has plus and
// minus and no picture.
QWidget* DataListKeranjang::serviceRow(const sales::ItemKeranjang& item, bool rental) {
  const auto& main = item.data_keranjang;
  const bool promo = sales::cart::isPromoLine(main);
  const auto& s = ctx_.setting_size;
  auto* row = new BadgedCard;
  row->setObjectName(rental ? "cartRentalRow" : "cartServiceRow");
  auto* h = new QHBoxLayout;
  if (rental) {
    const int avatar = std::max(40, static_cast<int>(s.gambar_list));
    h->addWidget(hostPicture(ctx_, QString::fromStdString(item.gambar), avatar, avatar, true), 0, Qt::AlignVCenter);
    h->addSpacing(8);
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  for (const auto& t : rowTexts(ctx_, item, rental ? RowKind::rental : RowKind::service)) texts->addWidget(line(t));
  h->addLayout(texts, 1);
  const std::string idTransaksi = asText(field(main, "id_transaksi"));
  // As with products, a promo line gets no buttons of its own.
  if (!promo) {
    if (rental) {
      auto* del = posIconButton(PosIcon::remove, kRed, 22, "Hapus", "cartDelete");
      h->addWidget(del, 0, Qt::AlignVCenter);
      const std::string idProduk = asText(field(main, "id_produk"));
      connect(del, &QToolButton::clicked, this, [this, idProduk, idTransaksi] {
        guarded(ctx_, "hapus", [&] { screen_.cart().deleteKeranjangProvider(ctx_, idProduk, idTransaksi); });
      });
    } else {
      auto* plus = posIconButton(PosIcon::plus, kBlue, 22, "Tambah", "cartPlus");
      auto* minus = posIconButton(PosIcon::minus, kRed, 22, "Kurangi", "cartMinus");
      h->addWidget(plus, 0, Qt::AlignVCenter);
      h->addWidget(minus, 0, Qt::AlignVCenter);
      const std::string idJasa = asText(field(main, "id_jasa"));
      connect(plus, &QToolButton::clicked, this, [this, idJasa] {
        guarded(ctx_, "tambah", [&] { screen_.cart().addServiceProvider(ctx_, idJasa, {}); });
      });
      connect(minus, &QToolButton::clicked, this, [this, idTransaksi] {
        guarded(ctx_, "kurangi", [&] { screen_.cart().deleteItemServiceProvider(ctx_, idTransaksi); });
      });
    }
  }
  row->content()->addLayout(h);
  // Room under the texts for the workers' badge.
  row->content()->addSpacing(rental && item.nama_produk.empty() ? 0 : 14);
  // nama_produk holds the workers' names on these lines. A rental without one shows no badge,
  // while a service shows the badge even when the name is empty.
  if (!rental || !item.nama_produk.empty())
    row->addBadge(badge("Dikerjakan Oleh : " + QString::fromStdString(item.nama_produk), kBlue, Qt::white,
                        std::max(10.0, s.font_mini), "rowDikerjakan"),
                  BadgedCard::Corner::bottomRight, QPoint(12, 6));
  if (!item.sales.empty())
    row->addBadge(badge(QString::fromStdString(item.sales), kBlue, Qt::white, std::max(10.0, s.font_mini), "rowSales"),
                  BadgedCard::Corner::topLeft);
  return row;
}

// The card of a member discount: two texts straight in the card, no picture, and a delete button
// that is there without a promo check.
QWidget* DataListKeranjang::specialRow(const sales::ItemKeranjang& item) {
  const auto& main = item.data_keranjang;
  auto* row = new BadgedCard;
  row->setObjectName("cartSpecialRow");
  for (const auto& t : rowTexts(ctx_, item, RowKind::special)) row->content()->addWidget(line(t));
  auto* del = posIconButton(PosIcon::remove, kRed, 22, "Hapus", "cartDelete");
  const std::string idTransaksi = asText(field(main, "id_transaksi"));
  connect(del, &QToolButton::clicked, this, [this, idTransaksi] {
    guarded(ctx_, "hapus", [&] { screen_.cart().deletePotonganMemberProvider(ctx_, idTransaksi); });
  });
  row->addBadge(del, BadgedCard::Corner::topRight, QPoint(20, 20));
  return row;
}

}  // namespace lumora::app
