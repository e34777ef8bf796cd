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

QString bonusText(const sales::ItemKeranjang& item) { return "Bonus " + QString::fromStdString(item.bonus); }
QString potonganText(const sales::ItemKeranjang& item) {
  return "Potongan " + rupiahText(sales::asDouble(item.potongan));
}

}  // namespace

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
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: #f4f6fa; }");
  column_ = new CartRows(scroll_);
  col->addWidget(scroll_);

  auto* pay = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
  pay->setContext(Qt::WidgetWithChildrenShortcut);
  connect(pay, &QShortcut::activated, this, [this] { screen_.payStep(); });

  wedge_ = new KeyboardWedge(this);
  connect(wedge_, &KeyboardWedge::scanned, this, &DataListKeranjang::onScanned);
  listener_ = screen_.cart().addListener([this] { rebuild(); });
  rebuild();
}

DataListKeranjang::~DataListKeranjang() { screen_.cart().removeListener(listener_); }

void DataListKeranjang::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  setFocus();
}

bool DataListKeranjang::visibleOnScreen() const { return isVisible() && !visibleRegion().isEmpty(); }

void DataListKeranjang::onScanned(const QString& text) {
  if (!visibleOnScreen() || text.isEmpty()) return;
  guarded(ctx_, "barcode scan", [&] {
    const auto result = sales::scanProduk(ctx_, screen_.cart(), text.toStdString());
    if (result.outcome == sales::ScanOutcome::notFound)
      toastOnScreen(ctx_, "Produk Barcode " + text + " Tidak Di Temukan");
    else if (result.outcome == sales::ScanOutcome::habis)
      ctx_.ui().toast(sales::stokHabis(result.nama));
  });
}

QWidget* DataListKeranjang::rowOf(const sales::ItemKeranjang& item, int group) {
  ++made_;
  if (item.status == "produk") return productRow(item);
  if (item.status == "potongan_member") return specialRow(item);
  return serviceRow(item, group == 5);
}

void DataListKeranjang::rebuild() {
  const auto& cart = screen_.cart();
  // A catalogue page changed, not the cart: the rows stay as they are.
  if (cart.changedItems && cart.changedItems->empty() && !rows_.empty()) return;
  const auto& items = cart.listKeranjang;
  if (items.empty()) {
    if (shown_.empty() && !rows_.empty()) return;  // the empty cart shows already
    std::vector<QWidget*> old;
    old.swap(rows_);
    shown_.clear();
    indexOf_.clear();
    rows_.push_back(emptyCart());
    column_->setRows(rows_);
    dropRows(old);
    return;
  }
  // A row stays while its item is the same: with the changed items named, only theirs are made
  // again; otherwise each item is compared with what its row shows.
  auto keyOf = [](const sales::ItemKeranjang& item) { return asText(field(item.data_keranjang, "id_transaksi")); };
  const auto changed = [&](const std::string& key) {
    return std::find(cart.changedItems->begin(), cart.changedItems->end(), key) != cart.changedItems->end();
  };
  // Rows are made after the catalogue's tiles: Tab goes from the list straight into the row's buttons.
  auto orderTabs = [&](size_t i) {
    QWidget* before = this;
    for (size_t k = i; k-- > 0 && before == this;) {
      auto buttons = rows_[k]->findChildren<QToolButton*>();
      for (auto* b : buttons)
        if (b->focusPolicy() != Qt::NoFocus) before = b;
    }
    for (auto* b : rows_[i]->findChildren<QToolButton*>()) {
      if (b->focusPolicy() == Qt::NoFocus) continue;
      QWidget::setTabOrder(before, b);
      before = b;
    }
  };
  // A tap or a scan changed a few items of the same list: their rows are updated or made again in
  // their places, and the other rows and items are neither copied nor compared (a long cart costs no
  // more). Only the changed items can have moved, the others keeping their order: when each changed
  // item stands where its row stands, the whole list does.
  if (cart.changedItems && !shown_.empty() && shown_.size() == items.size() && rows_.size() == items.size()) {
    std::vector<size_t> at;
    bool sameOrder = true;
    for (const auto& key : *cart.changedItems) {
      auto it = indexOf_.find(key);
      sameOrder = it != indexOf_.end() && keyOf(items[it->second]) == key;
      if (!sameOrder) break;
      at.push_back(it->second);
    }
    if (sameOrder) {
      std::sort(at.begin(), at.end());
      at.erase(std::unique(at.begin(), at.end()), at.end());
      const int group = setStatusCode(ctx_.pos.tabel_kode);
      for (size_t i : at) {
        if (!updateInPlace(rows_[i], shown_[i], items[i])) {
          std::vector<QWidget*> old{rows_[i]};
          rows_[i] = rowOf(items[i], group);
          column_->replaceRow(i, rows_[i]);
          dropRows(old);
          orderTabs(i);
        }
        shown_[i] = items[i];
      }
      return;
    }
  }
  std::vector<QWidget*> oldRows;
  std::vector<sales::ItemKeranjang> oldItems;
  oldRows.swap(rows_);  // the empty cart's row has no item and is not kept
  oldItems.swap(shown_);
  std::unordered_map<std::string, size_t> byKey;
  for (size_t i = 0; i < oldItems.size(); ++i) byKey.emplace(keyOf(oldItems[i]), i);
  const int group = setStatusCode(ctx_.pos.tabel_kode);
  std::vector<bool> kept(oldRows.size(), false);
  for (const auto& item : items) {
    const std::string key = keyOf(item);
    auto it = byKey.find(key);
    QWidget* row = nullptr;
    if (it != byKey.end() && !kept[it->second] &&
        (cart.changedItems ? !changed(key) : oldItems[it->second] == item)) {
      row = oldRows[it->second];
      kept[it->second] = true;
    } else {
      row = rowOf(item, group);
    }
    rows_.push_back(row);
    shown_.push_back(item);
  }
  std::vector<QWidget*> gone, stay;
  for (size_t i = 0; i < oldRows.size(); ++i) (kept[i] ? stay : gone).push_back(oldRows[i]);
  indexOf_.clear();
  for (size_t i = 0; i < shown_.size(); ++i) indexOf_.emplace(keyOf(shown_[i]), i);
  column_->setRows(rows_);
  dropRows(gone);
  // The Tab order of rows new or moved; rows that kept their places keep theirs.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (i >= stay.size() || stay[i] != rows_[i]) orderTabs(i);
}

// A product row whose item kept its name, picture, salesperson and kinds of lines takes the new
// quantity, bonus and discount into its own labels: no row is made, polished or placed again.
bool DataListKeranjang::updateInPlace(QWidget* row, const sales::ItemKeranjang& was, const sales::ItemKeranjang& now) {
  if (was.status != "produk" || now.status != "produk" || was.tabel_kode != now.tabel_kode) return false;
  if (sales::cart::isPromoLine(was.data_keranjang) != sales::cart::isPromoLine(now.data_keranjang)) return false;
  if (was.nama_produk != now.nama_produk || was.gambar != now.gambar || was.sales != now.sales) return false;
  if (was.bonus.empty() != now.bonus.empty() || was.potongan.empty() != now.potongan.empty()) return false;
  auto* jumlah = row->findChild<QLabel*>("rowJumlah");
  auto* bonus = row->findChild<QLabel*>("rowBonus");
  auto* potongan = row->findChild<QLabel*>("rowPotongan");
  if (!jumlah || (!now.bonus.empty() && !bonus) || (!now.potongan.empty() && !potongan)) return false;
  auto show = [](QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
  };
  show(jumlah, quantityLine(now.data_keranjang));
  if (bonus) show(bonus, bonusText(now));
  if (potongan) show(potongan, potonganText(now));
  return true;
}

QWidget* DataListKeranjang::emptyCart() {
  auto* box = new QWidget;
  box->setObjectName("cartEmpty");
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(10, 20, 10, 10);
  col->setSpacing(12);
  const bool layanan = ctx_.pos.tabel_kode == "jasa" || ctx_.pos.tabel_kode == "rental";
  auto* text = new QLabel(layanan ? "Silahkan Tambahkan Layanan" : "Silahkan Tambahkan Produk");
  text->setObjectName("cartEmptyText");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(sizedFont(std::max(13.0, ctx_.setting_size.font_besar), true));
  text->setStyleSheet("color: #9aa3af;");
  col->addWidget(text);
  QWidget* picture;
  if (layanan) {
    picture = hostPicture(ctx_, QString::fromStdString(ctx_.home.menu_icon), 120, 120, false);
    auto* faint = new QGraphicsOpacityEffect(picture);
    faint->setOpacity(0.3);
    picture->setGraphicsEffect(faint);
  } else {
    auto* label = new QLabel;
    // The same faint picture after every sale: drawn once.
    const QString key = QStringLiteral("cartEmptyPicture:produk:120");
    QPixmap shown;
    if (!QPixmapCache::find(key, &shown)) {
      QImage img = posImage(PosIcon::produk, QColor(0x37, 0x41, 0x51), 120);
      QImage faint(img.size(), QImage::Format_ARGB32_Premultiplied);
      faint.setDevicePixelRatio(img.devicePixelRatio());
      faint.fill(Qt::transparent);
      QPainter p(&faint);
      p.setOpacity(0.2);
      p.drawImage(0, 0, img);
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

QWidget* DataListKeranjang::productRow(const sales::ItemKeranjang& item) {
  const auto& main = item.data_keranjang;
  const bool promo = sales::cart::isPromoLine(main);
  const auto& s = ctx_.setting_size;
  auto* row = new BadgedCard;
  row->setObjectName("cartProdukRow");
  auto* h = new QHBoxLayout;
  const int avatar = std::max(40, static_cast<int>(s.gambar_list));
  h->addWidget(hostPicture(ctx_, QString::fromStdString(item.gambar), avatar, avatar, true), 0, Qt::AlignVCenter);
  h->addSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(line(QString::fromStdString(item.nama_produk), kDarkGrey, std::max(12.0, s.font_besar), "rowNama"));
  texts->addWidget(line(quantityLine(main), kMidGrey, std::max(11.0, s.font_kecil), "rowJumlah"));
  if (!item.bonus.empty()) texts->addWidget(line(bonusText(item), kBlue, std::max(11.0, s.font_kecil), "rowBonus"));
  if (!item.potongan.empty())
    texts->addWidget(line(potonganText(item), kRed, std::max(11.0, s.font_kecil), "rowPotongan"));
  h->addLayout(texts, 1);
  const std::string idTransaksi = asText(field(main, "id_transaksi"));
  const std::string idProduk = asText(field(main, "id_produk"));
  if (!promo) {
    auto* plus = posIconButton(PosIcon::plus, kBlue, 22, "Tambah", "cartPlus");
    auto* minus = posIconButton(PosIcon::minus, kRed, 22, "Kurangi", "cartMinus");
    h->addWidget(plus, 0, Qt::AlignVCenter);
    h->addWidget(minus, 0, Qt::AlignVCenter);
    const sales::Row mainCopy = main;
    const std::string word = item.tabel_kode;
    connect(plus, &QToolButton::clicked, this, [this, mainCopy, word] {
      guarded(ctx_, "tambah", [&] {
        auto& cart = screen_.cart();
        if (setStatusCode(word) == 3 && !sales::isEmptyId(field(mainCopy, "id_menu"))) {
          const auto menu = sales::cart::lookupById(ctx_, sales::shopTable(word, "_menu"),
                                                    sales::toSqlValue(field(mainCopy, "id_menu")));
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
      ctx_.pos.edit_id_transaksi = idTransaksi;
      screen_.leftSwitch()(2);
    });
    connect(hapus, &QAction::triggered, this, [this, idProduk, idTransaksi] {
      guarded(ctx_, "hapus", [&] { screen_.cart().deleteKeranjangProvider(ctx_, idProduk, idTransaksi); });
    });
    connect(more, &QToolButton::clicked, more, [more, menu] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    row->addBadge(more, BadgedCard::Corner::topRight);
  }
  row->content()->addLayout(h);
  if (!item.sales.empty())
    row->addBadge(badge(QString::fromStdString(item.sales), kBlue, Qt::white, std::max(10.0, s.font_mini), "rowSales"),
                  BadgedCard::Corner::topLeft);
  return row;
}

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
  texts->addWidget(line(QString::fromStdString(asText(field(main, "nama_transaksi"))), kDarkGrey,
                        std::max(12.0, s.font_besar), "rowNama"));
  texts->addWidget(line(quantityLine(main), kMidGrey, std::max(11.0, s.font_kecil), "rowJumlah"));
  if (rental && !item.bonus.empty())
    texts->addWidget(line(QString::fromStdString(item.bonus), kBlue, std::max(11.0, s.font_kecil), "rowBonus"));
  if (!item.potongan.empty())
    texts->addWidget(line("Potongan Harga : " + rupiahText(sales::asDouble(item.potongan)), kRed,
                          std::max(11.0, s.font_kecil), "rowPotongan"));
  h->addLayout(texts, 1);
  const std::string idTransaksi = asText(field(main, "id_transaksi"));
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
  if (!rental || !item.nama_produk.empty())
    row->addBadge(badge("Dikerjakan Oleh : " + QString::fromStdString(item.nama_produk), kBlue, Qt::white,
                        std::max(10.0, s.font_mini), "rowDikerjakan"),
                  BadgedCard::Corner::bottomRight, QPoint(12, 6));
  if (!item.sales.empty())
    row->addBadge(badge(QString::fromStdString(item.sales), kBlue, Qt::white, std::max(10.0, s.font_mini), "rowSales"),
                  BadgedCard::Corner::topLeft);
  return row;
}

QWidget* DataListKeranjang::specialRow(const sales::ItemKeranjang& item) {
  const auto& main = item.data_keranjang;
  const auto& s = ctx_.setting_size;
  auto* row = new BadgedCard;
  row->setObjectName("cartSpecialRow");
  row->content()->addWidget(line(QString::fromStdString(asText(field(main, "nama_transaksi"))), kDarkGrey,
                                 std::max(12.0, s.font_besar), "rowNama"));
  row->content()->addWidget(line("Total = " + rupiahText(static_cast<double>(asInt(field(main, "total")))), kRed,
                                 std::max(11.0, s.font_kecil), "rowTotal"));
  auto* del = posIconButton(PosIcon::remove, kRed, 22, "Hapus", "cartDelete");
  const std::string idTransaksi = asText(field(main, "id_transaksi"));
  connect(del, &QToolButton::clicked, this, [this, idTransaksi] {
    guarded(ctx_, "hapus", [&] { screen_.cart().deletePotonganMemberProvider(ctx_, idTransaksi); });
  });
  row->addBadge(del, BadgedCard::Corner::topRight, QPoint(20, 20));
  return row;
}

}  // namespace lumora::app
