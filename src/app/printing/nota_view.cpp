/*
 * Builds the widgets that show one sale's receipt, on the selling screens and as a picture to
 * share. The sale's header row is read by its code, receiptColumn then reads the sale's lines and
 * works out the subtotals, and a NotaCard puts the finished column on a white zig-zag ground over
 * the theme colour. Receipt rows pass through Rows, which turns the same calls into either
 * separate labels or one painted NotaText, so both forms take their texts and order from one
 * place. Builders return widgets without a parent, and the layout they are put into takes them
 * over. Scaled footer logos and card grounds are kept under keys made of what they depend on, so
 * the next receipt can use them again.
 */
#include "app/printing/nota_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QVBoxLayout>
#include <algorithm>

#include "app/common/assets.h"
#include "app/common/images.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/printing/nota_text.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/money.h"
#include "printing/nota_print.h"
#include "sales/transaksi_tables.h"

namespace lumora::app {
namespace {

using printing::NameMode;
using sales::asDouble;
using sales::asInt;
using sales::asText;
using sales::field;
using sales::Row;

QString q(const std::string& s) { return QString::fromStdString(s); }

QLabel* text(const QString& value, double size, bool bold, Qt::Alignment align = Qt::AlignLeft) {
  auto* l = new QLabel(value);
  l->setTextFormat(Qt::PlainText);  // record texts are shown as they are, never as markup
  l->setFont(sizedFont(size, bold));
  l->setWordWrap(true);
  l->setAlignment(align | Qt::AlignTop);
  // The receipt stands on a white ground, so its text is black whatever palette the theme gives.
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(pal);
  return l;
}

QWidget* rule() {
  auto* line = new QFrame;
  line->setObjectName("notaRule");
  line->setFixedHeight(1);
  line->setAttribute(Qt::WA_StyledBackground);
  // The selector matches the object name set above, so the two have to change together.
  line->setStyleSheet("#notaRule { background: black; }");
  return line;
}

// The label at the left end and the value at the right end.
QWidget* leftRight(const QString& left, const QString& right, double size, bool bold = false) {
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  // The same gap as kRowSpacing in nota_text.cpp; if the two differ, label rows and painted rows
  // divide their width differently.
  row->setSpacing(8);
  QLabel* l = text(left, size, bold);
  QLabel* r = text(right, size, bold, Qt::AlignRight);
  // The amount stays on one line and keeps its width; the left text, with stretch 1, takes the
  // rest and wraps.
  r->setWordWrap(false);
  l->setObjectName("notaLeft");
  r->setObjectName("notaRight");
  row->addWidget(l, 1, Qt::AlignTop);
  row->addWidget(r, 0, Qt::AlignRight | Qt::AlignTop);
  return w;
}

// The name logo shipped with the program, height or width fixed, the other side in proportion.
// Every receipt shows the same picture at the same size: it is decoded and scaled once.
QWidget* footerPicture(double side, bool byWidth) {
  auto* l = new QLabel;
  l->setObjectName("notaFooter");
  l->setAlignment(Qt::AlignCenter);
  // A size of zero or less gives an empty label, so the caller can add the footer without a check.
  if (side <= 0) return l;
  // Rounded to the nearest pixel and at least 1: 79.6 gives 80, and 0.3 would round to 0 but
  // becomes 1.
  const int s = std::max(1, static_cast<int>(side + 0.5));
  const QString path = assetPath("assets/images/logonama.png");
  // The screens fix the height and the share picture the width, so the key holds the fixed side as
  // well as the size; without it a logo 80 high could be returned for one 80 wide.
  const QString key = QStringLiteral("notaFooter:%1:%2:%3").arg(path).arg(s).arg(byWidth ? 'w' : 'h');
  QPixmap scaled;
  if (!QPixmapCache::find(key, &scaled)) {
    initAssets();
    const QImage img(path);
    // A picture that can't be read leaves the label empty and puts nothing in the cache, so the
    // next receipt tries again.
    if (img.isNull()) return l;
    scaled = QPixmap::fromImage(byWidth ? img.scaledToWidth(s, Qt::SmoothTransformation)
                                        : img.scaledToHeight(s, Qt::SmoothTransformation));
    QPixmapCache::insert(key, scaled);
  }
  l->setPixmap(scaled);
  return l;
}

// The texts of a receipt row: a plain row's cut name, or a detailed row's lines (the name, the
// quantity and price, then any bonus and discount); and the amount beside them.
struct ItemTexts {
  QString name;
  std::vector<QString> lines;
  QString amount;
};

// Fills either name (plain row) or lines (detailed row) and leaves the other empty, so the caller
// must read the one that matches the detailed it passed. The amount is the line's total less
// potongan in both cases: a total of 50000 with a potongan of 5000 shows 45000. A bonus or
// potongan of 0 adds no line, so a detailed row has two to four lines.
ItemTexts itemTexts(const Row& line, int64_t bonus, int64_t potongan, bool detailed) {
  ItemTexts t;
  t.amount = q(rupiah(asDouble(field(line, "total")) - static_cast<double>(potongan)));
  if (!detailed) {
    t.name = q(printing::itemName(line, NameMode::cut, 30));
    return t;
  }
  t.lines.push_back(q(printing::itemName(line, NameMode::split, 0)));
  t.lines.push_back(q(asText(field(line, "jumlah")) + " x " + rupiah(asDouble(field(line, "harga")))));
  if (bonus != 0) t.lines.push_back(q("Bonus " + currencyFormatter(static_cast<double>(bonus))));
  if (potongan != 0) t.lines.push_back(q("Potongan " + rupiah(static_cast<double>(potongan))));
  return t;
}

// Where the receipt's rows go: labels in the column (the share picture, drawn once off screen), or
// one painted NotaText (the screens, where a receipt is made for every sale).
class Rows {
 public:
  Rows(const Context& ctx, QVBoxLayout* col, bool painted) : ctx_(ctx), col_(col), painted_(painted) {}

  // Painted gaps are whole pixels, rounded to the nearest and never negative: 7.5 becomes 8.
  void space(double height) {
    if (!painted_) return col_->addWidget(Margin(height));
    painter()->addSpace(std::max(0, static_cast<int>(height + 0.5)));
  }
  void rule() {
    // The app:: prefix reaches the free function; without it the name would find this member. text
    // and leftRight below need it for the same reason.
    if (!painted_) return col_->addWidget(app::rule());
    painter()->addRule();
  }
  void text(const QString& value, double size, bool bold, Qt::Alignment align = Qt::AlignLeft,
            const QString& name = {}, int margin = 0) {
    if (!painted_) {
      QLabel* l = app::text(value, size, bold, align);
      if (!name.isEmpty()) l->setObjectName(name);
      if (margin) l->setContentsMargins(margin, margin, margin, margin);
      return col_->addWidget(l);
    }
    painter()->addText({value, size, bold, align, true, QMargins(margin, margin, margin, margin), name});
  }
  // name goes on the row's widget, so it has effect only with labels: a painted row has no widget,
  // and its two cells carry the names notaLeft and notaRight.
  void leftRight(const QString& left, const QString& right, double size, const QString& name = {}) {
    if (!painted_) {
      QWidget* row = app::leftRight(left, right, size);
      if (!name.isEmpty()) row->setObjectName(name);
      return col_->addWidget(row);
    }
    // The right cell must not wrap, because NotaText takes its height from the size hint and not
    // from the width it is given.
    painter()->addRow({{left, size, false, Qt::AlignLeft, true, {}, "notaLeft"}},
                      {right, size, false, Qt::AlignRight, false, {}, "notaRight"});
  }
  void moneyRow(const QString& label, double amount, double size) { leftRight(label, q(rupiah(amount)), size); }
  // A receipt row as setListView makes it.
  void item(const Row& line, int64_t bonus, int64_t potongan, bool detailed) {
    if (!painted_) return col_->addWidget(setListView(ctx_, line, bonus, potongan, detailed));
    const double body = ctx_.setting_size.font_kecil;
    // The same texts as setListView uses, so a change to itemTexts shows in both forms.
    const ItemTexts t = itemTexts(line, bonus, potongan, detailed);
    if (!detailed) return leftRight(t.name, t.amount, body);
    std::vector<NotaText::Cell> left;
    for (size_t i = 0; i < t.lines.size(); ++i)
      left.push_back({t.lines[i], body, false, Qt::AlignLeft, true, {}, i == 0 ? "notaItemName" : QString()});
    painter()->addRow(std::move(left), {t.amount, body, false, Qt::AlignRight, false, {}, "notaItemAmount"});
  }

 private:
  // Makes the NotaText at the first painted row and gives later rows to the same one. All painted
  // rows therefore stand where the first one was added: a widget put straight into col_ between
  // two rows would appear below all of them. This is why receiptColumn adds the logo before its
  // first row and the footer after its last.
  NotaText* painter() {
    if (!text_) {
      text_ = new NotaText;
      col_->addWidget(text_);
    }
    return text_;
  }

  const Context& ctx_;
  QVBoxLayout* col_;
  bool painted_;
  NotaText* text_ = nullptr;
};

// The receipt column; share selects the share picture's top space and footer, painted the rows
// drawn by one widget.
QWidget* receiptColumn(Context& ctx, const Row& h, bool share, bool painted) {
  const auto& sz = ctx.setting_size;
  const double body = sz.font_kecil, title = sz.font_besar;
  const Akun& a = ctx.akun;
  auto* column = new QWidget;
  column->setObjectName("notaColumn");
  column->setMinimumWidth(180);
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  Rows rows(ctx, col, painted);

  col->addWidget(Margin(share ? 10 : 50));
  if (a.nota_logo) {
    const int icon = static_cast<int>(sz.gambar_list + 0.5);
    PictureView* logo = ImageUrl(q(ctx.options().imageHost + a.icon_toko), icon, icon, "round");
    logo->setObjectName("notaLogo");
    logo->setPlaceholderPicture(":/images/gambar.png");
    logo->setFailurePicture(":/images/gambar.png");
    col->addWidget(logo, 0, Qt::AlignHCenter);
  }
  if (a.nota_nama_unit_usaha) rows.text(q(a.nama_jenis_usaha), title, true, Qt::AlignHCenter, "notaNamaUsaha", 8);
  if (a.nota_alamat) rows.text(q(a.alamat), body, true, Qt::AlignHCenter);
  if (a.nota_tlp) {
    rows.text(q("No Telepon " + a.tlp), body, true, Qt::AlignHCenter);
    rows.space(10);
  }
  // With the code switched off the left text is empty, but the row stays, as it also carries the
  // payment method at the right end.
  rows.leftRight(a.nota_kode_transaksi ? q(asText(field(h, "kode_transaksi"))) : QString(),
                 q(asText(field(h, "jenis_pembayaran"))), body, "notaKode");
  rows.text(q(UbahDateTime1(asText(field(h, "tgl")))), body, false);
  rows.rule();
  if (a.nota_nama_transaksi) {
    rows.text(q(asText(field(h, "nama_transaksi"))), title, true, Qt::AlignHCenter, "notaNamaTransaksi");
    rows.rule();
  }

  const std::string kodeTransaksi = asText(field(h, "kode_transaksi"));
  const printing::NotaLines lines = printing::readNotaLines(ctx, "kode_transaksi = ?", {kodeTransaksi}, false);
  // Sold items get a detailed row, with the item's discount taken off its amount and named on a
  // line of its own. Services pass a bonus of 0 and so never show a bonus line.
  auto detailed = [&](const printing::NotaItem& i, int64_t bonus) {
    rows.item(i.line, bonus, static_cast<int64_t>(i.discount), true);
    rows.space(10);
  };
  for (const auto& i : lines.products) detailed(i, i.bonus);
  for (const auto& i : lines.menus) detailed(i, i.bonus);
  for (const auto& i : lines.services) detailed(i, 0);
  for (const auto& i : lines.plain) {
    rows.item(i.line, 0, 0, false);
    rows.space(10);
  }
  rows.rule();
  for (const auto& i : lines.discounts) {
    rows.item(i.line, 0, 0, false);
    rows.space(10);
  }

  // The sale's total includes the other costs and the VAT, which are taken out here to show the
  // steps between. With a total of 115000, other costs of 5000 and VAT of 10000, "Total" is
  // 100000, "Total Biaya" is 105000 and the VAT row follows with 10000. Only the first VAT line is
  // used.
  const int64_t total = asInt(field(h, "total"));
  // Points into lines, which lives until the function ends; null means the sale has no VAT line.
  const Row* vat = lines.vat.empty() ? nullptr : &lines.vat.front().line;
  const int64_t vatTotal = vat ? asInt(field(*vat, "total")) : 0;
  int64_t other = 0;
  for (const auto& i : lines.other) other += asInt(field(i.line, "total"));
  rows.moneyRow("Total", static_cast<double>(total - other - vatTotal), body);
  if (!lines.other.empty()) {
    for (const auto& i : lines.other) rows.item(i.line, 0, 0, false);
    rows.moneyRow("Total Biaya", static_cast<double>(total - vatTotal), body);
  }
  if (vat) {
    const std::string nama = asText(field(*vat, "nama_transaksi"));
    // Shows the name up to its first hyphen: "Tax-A1" becomes "Tax". With no hyphen find returns
    // npos and the whole name is kept.
    rows.moneyRow(q(nama.substr(0, nama.find('-'))), static_cast<double>(vatTotal), body);
  }
  if (!lines.instalments.empty()) {
    rows.rule();
    rows.text("Pembayaran Kredit", body, true);
    // The instalments are added up while their rows are made. With a total of 100000 and payments
    // of 30000 and 20000, the rows below show 50000 paid and 50000 left.
    int64_t paid = 0;
    for (const auto& i : lines.instalments) {
      rows.item(i.line, 0, 0, false);
      paid += asInt(field(i.line, "total"));
    }
    rows.rule();
    rows.moneyRow("Total Pembayaran", static_cast<double>(paid), body);
    rows.moneyRow("Sisa Pembayaran", static_cast<double>(total - paid), body);
  }
  rows.rule();
  // A credit sale shows a heading in place of the money received, the total and the change.
  if (asText(field(h, "status_transaksi")) == sales::kKredit) {
    rows.text("PENJUALAN KREDIT", title, true, Qt::AlignHCenter, "notaKredit");
    rows.rule();
    rows.space(20);
  } else {
    rows.moneyRow("Total Uang Pembayaran", static_cast<double>(asInt(field(h, "total_uang"))), body);
    rows.moneyRow("Total Biaya", static_cast<double>(total), body);
    rows.moneyRow("Total Kembalian", printing::changeHandedBack(static_cast<double>(asInt(field(h, "total_kembalian")))), body);
  }
  // The two footers fix different sides: the share picture's logo is logo_nota + 30 wide, the
  // screen's is logo_nota high.
  col->addWidget(share ? footerPicture(sz.logo_nota + 30, true) : footerPicture(sz.logo_nota, false));
  col->addWidget(Margin(50));
  col->addStretch(1);  // a taller box than the receipt keeps the rows together at the top
  return column;
}

}  // namespace

// Outlines a sheet with toothed top and bottom edges: down the left side, along the bottom, up the
// right side and back along the top. Each toothed edge has 24 steps, with even points on the edge
// and odd points 15 inside it, so a width of 240 gives a point every 10 and 12 notches. The number
// of steps must stay even for both ends of an edge to meet the corners. The teeth cut inwards, so
// the path stays within size.
QPainterPath ZigZagClipper(const QSizeF& size) {
  const double w = size.width(), h = size.height(), depth = 15;
  QPainterPath path(QPointF(0, 0));
  path.lineTo(0, h);
  for (int k = 0; k <= 24; ++k) path.lineTo(k * w / 24, k % 2 ? h - depth : h);
  path.lineTo(w, 0);
  for (int k = 0; k <= 24; ++k) path.lineTo(w - k * w / 24, k % 2 ? depth : 0);
  path.closeSubpath();
  return path;
}

namespace {
// The least coloured margin beside the receipt: the zig-zag ground needs 10 of it.
constexpr int kNarrowSide = 12;
}  // namespace

NotaCard::NotaCard(const Context& ctx, QWidget* column, QWidget* parent)
    : QWidget(parent), color_(themeColor(ctx)), column_(column) {
  setObjectName("notaCard");
  // The full side margin: margin_nota rounded, plus the 10 by which the white ground reaches past
  // the column. A margin_nota of 20 gives 30.
  side_ = static_cast<int>(ctx.setting_size.margin_nota + 0.5) + 10;
  auto* outer = new QVBoxLayout(this);
  // The margin beside it grows to side_ where the card is wide enough (resizeEvent).
  outer->setContentsMargins(kNarrowSide, 20 + 10, kNarrowSide, 20 + 10);
  outer->addWidget(column);
}

// Asks for the width with full side margins, whatever margins are set now. With a column hint of
// 300, current margins of 12 and side_ of 30, the base hint of 324 becomes 360. Without this the
// hint would shrink with the margins, and a card once made narrow would not ask for its full width
// again.
QSize NotaCard::sizeHint() const {
  const QSize hint = QWidget::sizeHint();
  const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
  return {hint.width() - margins + 2 * side_, hint.height()};
}

void NotaCard::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A narrow pane (the cashier's left pane on a small screen) gives up the coloured margin before any
  // amount of the receipt is pushed out of it.
  const int spare = (width() - column_->sizeHint().width()) / 2;
  // With a column hint of 300 and side_ of 30, a card 340 wide gets margins of 20, one 310 wide
  // gets 12 and one 500 wide gets 30.
  const int side = std::clamp(spare, kNarrowSide, side_);
  QMargins m = layout()->contentsMargins();
  // Setting margins makes the layout work again, so it is done only on a change. Both sides are
  // kept equal, so testing the left one is enough.
  if (m.left() != side) {
    m.setLeft(side);
    m.setRight(side);
    layout()->setContentsMargins(m);
  }
}

// The white ground reaches 10 past the column on each side. At the narrowest side margin of 12
// this leaves 2 of colour beside it, and the top and bottom margins of 30 leave 20.
QRect NotaCard::groundRect() const {
  const QMargins m = layout()->contentsMargins();
  return rect().adjusted(m.left() - 10, m.top() - 10, -(m.right() - 10), -(m.bottom() - 10));
}

// Leaves the painter moved to the ground's corner, since the zig-zag path starts at (0, 0);
// anything drawn after it with the same painter would be shifted.
void NotaCard::drawGround(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), color_);
  const QRect ground = groundRect();
  p.translate(ground.topLeft());
  p.fillPath(ZigZagClipper(ground.size()), Qt::white);
}

void NotaCard::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // A see-through colour would need a kept picture with its own alpha: drawn as it is.
  if (color_.alpha() != 255) {
    drawGround(p);
    return;
  }
  // Each sale's receipt has a card of the same size and colour: its zig-zag ground is drawn once and
  // kept, and a paint copies it.
  const QRect ground = groundRect();
  // The key names everything drawGround depends on: the card's size, the ground's place and size,
  // and the colour. Anything new that changes the drawing has to be added here, or a card could
  // show a picture kept for another one.
  const QString key = QStringLiteral("notaCard:%1x%2:%3,%4,%5,%6:%7")
                          .arg(width())
                          .arg(height())
                          .arg(ground.x())
                          .arg(ground.y())
                          .arg(ground.width())
                          .arg(ground.height())
                          .arg(color_.rgba());
  paintKept(p, key, size(), true, [this](QPainter& g) { drawGround(g); }, e->region());
}

// The label form of a receipt row, which Rows::item uses when it isn't painting. The painted form
// there repeats this arrangement of cells, names and wrapping, so a change to one belongs in the
// other too.
QWidget* setListView(const Context& ctx, const Row& line, int64_t bonus, int64_t potongan, bool detailed) {
  const double body = ctx.setting_size.font_kecil;
  const ItemTexts t = itemTexts(line, bonus, potongan, detailed);
  if (!detailed) {
    QWidget* row = leftRight(t.name, t.amount, body);
    row->setObjectName("notaRow");
    return row;
  }
  auto* w = new QWidget;
  w->setObjectName("notaItem");
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  for (size_t i = 0; i < t.lines.size(); ++i) {
    QLabel* l = text(t.lines[i], body, false);
    if (i == 0) l->setObjectName("notaItemName");
    left->addWidget(l);
  }
  row->addLayout(left, 1);
  QLabel* right = text(t.amount, body, false, Qt::AlignRight);
  right->setWordWrap(false);
  right->setObjectName("notaItemAmount");
  row->addWidget(right, 0, Qt::AlignRight | Qt::AlignTop);
  return w;
}

// Returns null when no header is found for kode. labels is the opposite of receiptColumn's
// painted, hence the negation.
QWidget* notaColumn(Context& ctx, const std::string& kode, bool share, bool labels) {
  std::optional<Row> h = printing::notaHeader(ctx, kode);
  return h ? receiptColumn(ctx, *h, share, !labels) : nullptr;
}

// The share picture keeps its labels: it is drawn once, and a holder of its own size may squeeze them.
QWidget* notset(Context& ctx, const std::string& kode) { return notaColumn(ctx, kode, true, true); }

// Passes on the null of a sale that isn't found, so the caller has to check before using the card.
NotaCard* setNotaThema(Context& ctx, const std::string& kode) {
  QWidget* column = notset(ctx, kode);
  return column ? new NotaCard(ctx, column) : nullptr;
}

// Unlike setNotaThema it never returns null: a sale that isn't found gives a grey message in place
// of the card. It reads the header itself to tell the two cases apart, and uses painted rows.
QWidget* setNota(Context& ctx, const std::string& kode) {
  std::optional<Row> h = printing::notaHeader(ctx, kode);
  if (!h) {
    QWidget* missing = TextViewgrey(ctx, kTransaksiTidakDitemukan, 13);
    missing->setObjectName("notaNotFound");
    return missing;
  }
  auto* card = new NotaCard(ctx, receiptColumn(ctx, *h, false, true));
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);  // scrolled, never squeezed
  return card;
}

// The layout makes view a child of this holder, which then deletes it. With no margins, the view
// fills the holder to its edges.
ShareNota::ShareNota(QWidget* view, QWidget* parent) : QWidget(parent) {
  setObjectName("ShareNota");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->addWidget(view);
}

}  // namespace lumora::app
