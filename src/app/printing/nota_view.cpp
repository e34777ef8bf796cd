#include "app/printing/nota_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QVBoxLayout>

#include "app/common/assets.h"
#include "app/common/images.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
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
  line->setStyleSheet("#notaRule { background: black; }");
  return line;
}

// The label at the left end and the value at the right end.
QWidget* leftRight(const QString& left, const QString& right, double size, bool bold = false) {
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  QLabel* l = text(left, size, bold);
  QLabel* r = text(right, size, bold, Qt::AlignRight);
  r->setWordWrap(false);
  l->setObjectName("notaLeft");
  r->setObjectName("notaRight");
  row->addWidget(l, 1, Qt::AlignTop);
  row->addWidget(r, 0, Qt::AlignRight | Qt::AlignTop);
  return w;
}

QWidget* moneyRow(const QString& label, double amount, double size) {
  return leftRight(label, q(rupiah(amount)), size);
}

// The name logo shipped with the program, height or width fixed, the other side in proportion.
// Every receipt shows the same picture at the same size: it is decoded and scaled once.
QWidget* footerPicture(double side, bool byWidth) {
  auto* l = new QLabel;
  l->setObjectName("notaFooter");
  l->setAlignment(Qt::AlignCenter);
  if (side <= 0) return l;
  const int s = std::max(1, static_cast<int>(side + 0.5));
  const QString path = assetPath("assets/images/logonama.png");
  const QString key = QStringLiteral("notaFooter:%1:%2:%3").arg(path).arg(s).arg(byWidth ? 'w' : 'h');
  QPixmap scaled;
  if (!QPixmapCache::find(key, &scaled)) {
    initAssets();
    const QImage img(path);
    if (img.isNull()) return l;
    scaled = QPixmap::fromImage(byWidth ? img.scaledToWidth(s, Qt::SmoothTransformation)
                                        : img.scaledToHeight(s, Qt::SmoothTransformation));
    QPixmapCache::insert(key, scaled);
  }
  l->setPixmap(scaled);
  return l;
}

// The receipt column; share selects the share picture's top space and footer.
QWidget* receiptColumn(Context& ctx, const Row& h, bool share) {
  const auto& sz = ctx.setting_size;
  const double body = sz.font_kecil, title = sz.font_besar;
  const Akun& a = ctx.akun;
  auto* column = new QWidget;
  column->setObjectName("notaColumn");
  column->setMinimumWidth(280);
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  col->addWidget(Margin(share ? 10 : 50));
  if (a.nota_logo) {
    const int icon = static_cast<int>(sz.gambar_list + 0.5);
    PictureView* logo = ImageUrl(q(ctx.options().imageHost + a.icon_toko), icon, icon, "round");
    logo->setObjectName("notaLogo");
    logo->setPlaceholderPicture(":/images/gambar.png");
    logo->setFailurePicture(":/images/gambar.png");
    col->addWidget(logo, 0, Qt::AlignHCenter);
  }
  if (a.nota_nama_unit_usaha) {
    QLabel* name = text(q(a.nama_jenis_usaha), title, true, Qt::AlignHCenter);
    name->setObjectName("notaNamaUsaha");
    name->setContentsMargins(8, 8, 8, 8);
    col->addWidget(name);
  }
  if (a.nota_alamat) col->addWidget(text(q(a.alamat), body, true, Qt::AlignHCenter));
  if (a.nota_tlp) {
    col->addWidget(text(q("No Telepon " + a.tlp), body, true, Qt::AlignHCenter));
    col->addWidget(Margin(10));
  }
  QWidget* kode = leftRight(a.nota_kode_transaksi ? q(asText(field(h, "kode_transaksi"))) : QString(),
                            q(asText(field(h, "jenis_pembayaran"))), body);
  kode->setObjectName("notaKode");
  col->addWidget(kode);
  col->addWidget(text(q(UbahDateTime1(asText(field(h, "tgl")))), body, false));
  col->addWidget(rule());
  if (a.nota_nama_transaksi) {
    QLabel* nama = text(q(asText(field(h, "nama_transaksi"))), title, true, Qt::AlignHCenter);
    nama->setObjectName("notaNamaTransaksi");
    col->addWidget(nama);
    col->addWidget(rule());
  }

  const std::string kodeTransaksi = asText(field(h, "kode_transaksi"));
  const printing::NotaLines lines = printing::readNotaLines(ctx, "kode_transaksi = ?", {kodeTransaksi}, false);
  auto detailed = [&](const printing::NotaItem& i, int64_t bonus) {
    col->addWidget(setListView(ctx, i.line, bonus, static_cast<int64_t>(i.discount), true));
    col->addWidget(Margin(10));
  };
  for (const auto& i : lines.products) detailed(i, i.bonus);
  for (const auto& i : lines.menus) detailed(i, i.bonus);
  for (const auto& i : lines.services) detailed(i, 0);
  for (const auto& i : lines.plain) {
    col->addWidget(setListView(ctx, i.line, 0, 0, false));
    col->addWidget(Margin(10));
  }
  col->addWidget(rule());
  for (const auto& i : lines.discounts) {
    col->addWidget(setListView(ctx, i.line, 0, 0, false));
    col->addWidget(Margin(10));
  }

  const int64_t total = asInt(field(h, "total"));
  const Row* vat = lines.vat.empty() ? nullptr : &lines.vat.front().line;
  const int64_t vatTotal = vat ? asInt(field(*vat, "total")) : 0;
  int64_t other = 0;
  for (const auto& i : lines.other) other += asInt(field(i.line, "total"));
  col->addWidget(moneyRow("Total", static_cast<double>(total - other - vatTotal), body));
  if (!lines.other.empty()) {
    for (const auto& i : lines.other) col->addWidget(setListView(ctx, i.line, 0, 0, false));
    col->addWidget(moneyRow("Total Biaya", static_cast<double>(total - vatTotal), body));
  }
  if (vat) {
    const std::string nama = asText(field(*vat, "nama_transaksi"));
    col->addWidget(moneyRow(q(nama.substr(0, nama.find('-'))), static_cast<double>(vatTotal), body));
  }
  if (!lines.instalments.empty()) {
    col->addWidget(rule());
    col->addWidget(text("Pembayaran Kredit", body, true));
    int64_t paid = 0;
    for (const auto& i : lines.instalments) {
      col->addWidget(setListView(ctx, i.line, 0, 0, false));
      paid += asInt(field(i.line, "total"));
    }
    col->addWidget(rule());
    col->addWidget(moneyRow("Total Pembayaran", static_cast<double>(paid), body));
    col->addWidget(moneyRow("Sisa Pembayaran", static_cast<double>(total - paid), body));
  }
  col->addWidget(rule());
  if (asText(field(h, "status_transaksi")) == sales::kKredit) {
    QLabel* kredit = text("PENJUALAN KREDIT", title, true, Qt::AlignHCenter);
    kredit->setObjectName("notaKredit");
    col->addWidget(kredit);
    col->addWidget(rule());
    col->addWidget(Margin(20));
  } else {
    col->addWidget(moneyRow("Total Uang Pembayaran", static_cast<double>(asInt(field(h, "total_uang"))), body));
    col->addWidget(moneyRow("Total Biaya", static_cast<double>(total), body));
    col->addWidget(moneyRow("Total Kembalian", static_cast<double>(asInt(field(h, "total_kembalian"))), body));
  }
  col->addWidget(share ? footerPicture(sz.logo_nota + 30, true) : footerPicture(sz.logo_nota, false));
  col->addWidget(Margin(50));
  col->addStretch(1);  // a taller box than the receipt keeps the rows together at the top
  return column;
}

}  // namespace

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

NotaCard::NotaCard(const Context& ctx, QWidget* column, QWidget* parent)
    : QWidget(parent), color_(themeColor(ctx)), column_(column) {
  setObjectName("notaCard");
  const int side = static_cast<int>(ctx.setting_size.margin_nota + 0.5);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(side + 10, 20 + 10, side + 10, 20 + 10);
  outer->addWidget(column);
}

QRect NotaCard::groundRect() const {
  const QMargins m = layout()->contentsMargins();
  return rect().adjusted(m.left() - 10, m.top() - 10, -(m.right() - 10), -(m.bottom() - 10));
}

void NotaCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), color_);
  const QRect ground = groundRect();
  p.translate(ground.topLeft());
  p.fillPath(ZigZagClipper(ground.size()), Qt::white);
}

QWidget* setListView(const Context& ctx, const Row& line, int64_t bonus, int64_t potongan, bool detailed) {
  const double body = ctx.setting_size.font_kecil;
  const QString amount = q(rupiah(asDouble(field(line, "total")) - static_cast<double>(potongan)));
  if (!detailed) {
    QWidget* row = leftRight(q(printing::itemName(line, NameMode::cut, 30)), amount, body);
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
  QLabel* name = text(q(printing::itemName(line, NameMode::split, 0)), body, false);
  name->setObjectName("notaItemName");
  left->addWidget(name);
  left->addWidget(
      text(q(asText(field(line, "jumlah")) + " x " + rupiah(asDouble(field(line, "harga")))), body, false));
  if (bonus != 0) left->addWidget(text(q("Bonus " + currencyFormatter(static_cast<double>(bonus))), body, false));
  if (potongan != 0) left->addWidget(text(q("Potongan " + rupiah(static_cast<double>(potongan))), body, false));
  row->addLayout(left, 1);
  QLabel* right = text(amount, body, false, Qt::AlignRight);
  right->setWordWrap(false);
  right->setObjectName("notaItemAmount");
  row->addWidget(right, 0, Qt::AlignRight | Qt::AlignTop);
  return w;
}

QWidget* notset(Context& ctx, const std::string& kode) {
  std::optional<Row> h = printing::notaHeader(ctx, kode);
  return h ? receiptColumn(ctx, *h, true) : nullptr;
}

NotaCard* setNotaThema(Context& ctx, const std::string& kode) {
  QWidget* column = notset(ctx, kode);
  return column ? new NotaCard(ctx, column) : nullptr;
}

QWidget* setNota(Context& ctx, const std::string& kode) {
  std::optional<Row> h = printing::notaHeader(ctx, kode);
  if (!h) {
    QWidget* missing = TextViewgrey(ctx, kTransaksiTidakDitemukan, 13);
    missing->setObjectName("notaNotFound");
    return missing;
  }
  auto* card = new NotaCard(ctx, receiptColumn(ctx, *h, false));
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);  // scrolled, never squeezed
  return card;
}

ShareNota::ShareNota(QWidget* view, QWidget* parent) : QWidget(parent) {
  setObjectName("ShareNota");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->addWidget(view);
}

}  // namespace lumora::app
