/*
 * Runs the restaurant counter: a grid of tables on the left, and the table move, held sales and
 * bill reprint on the right. DataListMeja listens to the counter's table holder and rebuilds its
 * MejaCard widgets on each notice. Tapping a card opens that table in the sale and switches to the
 * cashier page. TukarMeja passes its two choices through form slots 9 and 10 and asks for page 0
 * after a successful move. The pages lean on the counter's holder, so they must be gone before it
 * is.
 */
#include "app/counters/set_restaurant.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/cashier/pos_icons.h"
#include "app/cashier/pos_widgets.h"
#include "app/cashier/transaksi_draft.h"
#include "app/common/buttons.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/forms/spinner.h"
#include "app/printing/preview_nota.h"
#include "common/context.h"
#include "counters/meja.h"
#include "sales/drafts.h"

namespace lumora::app {
namespace {

// Gives each plain name an empty second field, the form in which Spinner takes its options.
std::vector<forms::OptionChoice> plainChoices(const std::vector<std::string>& values) {
  std::vector<forms::OptionChoice> out;
  for (const auto& v : values) out.push_back({v, ""});
  return out;
}

}  // namespace

SetRestaurant::SetRestaurant(Context& ctx, PageSwitch onTabTapped, QWidget* parent)
    : CounterFrame(ctx, std::move(onTabTapped), parent) {
  setObjectName("setRestaurant");
  // The right pane opens as it was left, on the bill reprint page.
  ctx_.counters.restaurant.right_page = 2;
  start();
}

// The table grid's destructor calls holder().removeListener(), so the pages must go while
// restaurant_ still exists. Left to the base class, that would happen after the member was
// destroyed.
SetRestaurant::~SetRestaurant() { dropPages(); }

void SetRestaurant::fillPages() {
  childrenAtas = {[this] { return static_cast<QWidget*>(new DataListMeja(*this)); }};
  // The order counts: 0 table move, 1 held sales, 2 bill reprint are the numbers used by
  // getDataMenu() and by right_page in the constructor.
  childrenBawah = {
      [this] { return static_cast<QWidget*>(new TukarMeja(ctx_, rightSwitch())); },
      [this] {
        QPointer<SetRestaurant> self(this);
        return static_cast<QWidget*>(new TransaksiDraft(ctx_, cart(), this, rightSwitch(), [self](const std::string& k) {
          if (self) self->editDraft(k);
        }));
      },
      [this] { return static_cast<QWidget*>(new TransaksiNota(ctx_)); },
  };
}

std::vector<CounterFrame::MenuEntry> SetRestaurant::getDataMenu() {
  QPointer<SetRestaurant> self(this);
  return {
      {static_cast<int>(PosIcon::remove), "Hapus Semua Transaksi Meja", "hapusall",
       [self] {
         if (!self) return;
         // The counter can go while the question is open, so self is tested again in the answer.
         // The dialog is closed first, because hapusSemua() reloads the counter beneath it.
         showAlertDialogProses(self, "Yakin Untuk Menghapus Data ?", [self] {
           if (!self) return;
           popDialog(self);
           self->hapusSemua();
         });
       }},
      {static_cast<int>(PosIcon::cafe), "Pindahkan Meja & Ruangan", "tukar_meja", [self] {
         if (self) self->openRight(0);
       }},
      {static_cast<int>(PosIcon::cloudDownload), "Draft Penjualan", "draft", [self] {
         if (self) self->openRight(1);
       }},
      {static_cast<int>(PosIcon::print), "Cetak Bill Transaksi", "bill", [self] {
         if (self) self->openRight(2);
       }},
  };
}

// Reloads whether or not the deletion succeeded, so the grid shows what is stored now.
void SetRestaurant::hapusSemua() {
  guarded(ctx_, "deleteAllMeja", [&] { counters::deleteAllMeja(ctx_); });
  reload();
}

// Switches to the cashier as soon as the held sale is in the cart. opened is set before
// tambahDataMeja() runs, so a failure in that second step still leads to the cart; a sale that
// could not be opened leaves the counter where it is.
void SetRestaurant::editDraft(const std::string& kode) {
  bool opened = false;
  guarded(ctx_, "Edit Di Keranjang", [&] {
    // The held sale goes into the cart and the cart is shown: nothing waits unseen in it.
    opened = sales::EditKeranjangDraft(ctx_, kode, {});
    if (opened) counters::tambahDataMeja(ctx_);
  });
  if (opened) homeSwitch()(1, "pos");
}

// The card keeps its own copy of the record, so it can still paint and answer after the holder's
// list has been replaced. The tooltip names the order on a taken table, and the room and number on
// a free one.
MejaCard::MejaCard(const counters::MejaRecord& meja, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), meja_(meja), onTap_(std::move(onTap)) {
  setObjectName("mejaCard");
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  const QString name = QString::fromStdString(counters::namaMeja(meja.nama_ruangan, meja.no_meja));
  setAccessibleName(name);
  setToolTip(meja.status ? QString::fromStdString(meja.nama_transaksi) : name);
}

void MejaCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The 3 pixels left free on each side hold the focus ring. Its line is 3 wide and centred 1.5
  // outside r, so it covers exactly that border.
  const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
  QPainterPath path;
  path.addRoundedRect(r, 12, 12);
  p.setClipPath(path);
  // Loaded at the first paint and shared by the cards, as a QPixmap needs the running GUI
  // application.
  static const QPixmap taken(":/images/slider4.png"), free(":/images/slider5.png");
  const QPixmap& picture = meja_.status ? taken : free;
  // Fitted to cover: scaled to fill, the overflow cut off evenly.
  const QSizeF s = QSizeF(picture.size()).scaled(r.size(), Qt::KeepAspectRatioByExpanding);
  p.drawPixmap(QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height()), picture,
               picture.rect());
  // The focus ring lies outside the clip path and would be cut away with clipping still on.
  p.setClipping(false);
  if (hasFocus()) {
    p.setPen(QPen(QColor(0x02, 0x56, 0xb1), 3));
    p.drawRoundedRect(r.adjusted(-1.5, -1.5, 1.5, 1.5), 13, 13);
  }
  p.setPen(Qt::white);
  const double h = r.height();
  QFont big = font();
  big.setBold(true);
  // Text follows the card height down to a readable minimum: a height of 100 gives 14 pixels,
  // while 50 would give 7 and is raised to 11.
  big.setPixelSize(std::max(11, static_cast<int>(h * 0.14)));
  QFont small = big;
  small.setPixelSize(std::max(10, static_cast<int>(h * 0.11)));
  const QRectF text = r.adjusted(12, 8, -12, -8);
  p.setFont(big);
  const QFontMetricsF mb(big), ms(small);
  p.drawText(QRectF(text.left(), text.top(), text.width(), mb.height()), Qt::AlignLeft | Qt::AlignVCenter,
             mb.elidedText(QString::fromStdString(meja_.nama_ruangan), Qt::ElideRight, text.width()));
  QFont number = big;
  number.setPixelSize(std::max(14, static_cast<int>(h * 0.22)));
  p.setFont(number);
  const QFontMetricsF mn(number);
  p.drawText(QRectF(text.left(), text.top() + mb.height(), text.width(), mn.height()), Qt::AlignLeft | Qt::AlignVCenter,
             "No " + QString::fromStdString(meja_.no_meja));
  p.setFont(small);
  p.drawText(QRectF(text.left(), text.bottom() - ms.height(), text.width(), ms.height()),
             Qt::AlignLeft | Qt::AlignVCenter,
             ms.elidedText("Max " + QString::fromStdString(meja_.kapasitas) + " Orang", Qt::ElideRight, text.width()));
}

// A press that is dragged off the card and released elsewhere does not count as a tap.
void MejaCard::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
}

void MejaCard::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (onTap_) onTap_();
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // The list is not the direct parent: the card sits in the grid widget, which sits in the
      // scroll area's viewport. A card outside such a list leaves the arrow keys to QWidget.
      for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* list = qobject_cast<DataListMeja*>(p)) {
          list->moveFocus(this, e->key());
          return;
        }
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(e);
}

DataListMeja::DataListMeja(SetRestaurant& counter, QWidget* parent)
    : QScrollArea(parent), counter_(counter), ctx_(counter.context()) {
  setObjectName("DataListMeja");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Columns and card shape are chosen once, here; the grid does not follow a later change of
  // right_open until it is built anew.
  const bool open = ctx_.counters.restaurant.right_open;
  columns_ = open ? 4 : 5;
  aspect_ = open ? 9.0 / 7.0 : 1.5;
  grid_ = new QWidget;
  grid_->setObjectName("mejaGrid");
  grid_->setAttribute(Qt::WA_StyledBackground);
  grid_->setStyleSheet("#mejaGrid { background: white; }");
  auto* g = new QGridLayout(grid_);
  // The 90 below the cards lets the last row scroll clear of the floating button, which takes 56
  // plus a gap of 16.
  g->setContentsMargins(10, 10, 10, 90);
  g->setSpacing(6);
  setWidget(grid_);

  // A child of the scroll area itself, not of the grid, so it stays in its corner while the tables
  // scroll.
  tambah_ = new QPushButton(this);
  tambah_->setObjectName("tambahData");
  tambah_->setToolTip("Tambah Data");
  tambah_->setAccessibleName("Tambah Data");
  tambah_->setCursor(Qt::PointingHandCursor);
  tambah_->setIcon(posIcon(PosIcon::plus, Qt::white, 28));
  tambah_->setIconSize(QSize(28, 28));
  tambah_->setFixedSize(56, 56);
  const QColor c = themeColor(ctx_);
  tambah_->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 28px; }"
                                        "QPushButton:hover { background: %2; } QPushButton:focus { border: 3px solid "
                                        "#0256b1; }")
                             .arg(c.name(), c.lighter(110).name()));
  connect(tambah_, &QPushButton::clicked, this, &DataListMeja::tambahDataTapped);
  clickOnEnter(tambah_);

  auto& holder = counter_.holder();
  QPointer<DataListMeja> self(this);
  // fill() is called from this listener alone, so the listener must be registered before the first
  // load below. The holder may outlive the page, hence the QPointer here and the removal in the
  // destructor.
  listener_ = holder.addListener([self] {
    if (self) self->fill();
  });
  guarded(ctx_, "setDataMeja", [&] { holder.setDataMeja(ctx_); });
}

DataListMeja::~DataListMeja() { counter_.holder().removeListener(listener_); }

void DataListMeja::fill() {
  auto* g = static_cast<QGridLayout*>(grid_->layout());
  // Cards are hidden at once but deleted later, since a refill can start from inside a card's own
  // tap handler. The same holds for later changes here: a direct delete could destroy the widget
  // whose event is still running.
  for (auto* c : cards_) {
    c->hide();
    c->deleteLater();
  }
  cards_.clear();
  if (empty_) {
    empty_->deleteLater();
    empty_ = nullptr;
  }
  const auto& list = counter_.holder().listMeja;
  for (size_t i = 0; i < list.size(); ++i) {
    QPointer<DataListMeja> self(this);
    const int index = static_cast<int>(i);
    auto* card = new MejaCard(list[i], [self, index] {
      if (self) self->tap(index);
    });
    // Fills row by row: index 7 lands in row 1, column 2 with 5 columns, and in row 1, column 3
    // with 4.
    g->addWidget(card, index / columns_, index % columns_);
    cards_.push_back(card);
  }
  if (list.empty()) {
    empty_ = new QLabel("Data Meja Belum Ada");
    empty_->setObjectName("mejaKosong");
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet("color: #9e9e9e;");
    g->addWidget(empty_, 0, 0, 1, columns_);
  }
  for (int c = 0; c < columns_; ++c) g->setColumnStretch(c, 1);
  g->setRowStretch(g->rowCount(), 1);
  // Tab runs through the tables in grid order, then to "Tambah Data".
  QWidget* prev = nullptr;
  for (auto* c : cards_) {
    if (prev) QWidget::setTabOrder(prev, c);
    prev = c;
  }
  if (prev) QWidget::setTabOrder(prev, tambah_);
  // Focus given to the list goes to the first table, or to "Tambah Data" when there are none.
  setFocusProxy(cards_.empty() ? static_cast<QWidget*>(tambah_) : cards_.front());
  placeCards();
}

// The 20 is the grid's left and right margins and the 6 its spacing, so they must change together
// with the constructor. With 5 columns, a viewport of 1044 leaves 1000, so cards are 200 wide and
// 200 / 1.5 = 133 high. With 4 columns, 838 leaves 800, giving 200 by 155. Cards never get
// narrower than 60.
void DataListMeja::placeCards() {
  const int width = viewport()->width() - 20 - 6 * (columns_ - 1);
  const int w = std::max(60, width / columns_);
  const int h = static_cast<int>(w / aspect_);
  for (auto* c : cards_) c->setFixedSize(w, h);
  tambah_->move(this->width() - tambah_->width() - 20, this->height() - tambah_->height() - 16);
  tambah_->raise();
}

void DataListMeja::resizeEvent(QResizeEvent* e) {
  // The base class goes first: it settles the scroll bars, and with them the viewport width that
  // placeCards() measures.
  QScrollArea::resizeEvent(e);
  placeCards();
}

// Left and right move by one, up and down by a whole row. With 12 cards in 5 columns, up from 7
// goes to 2, down would be 12 and is ignored, and left from 5 goes to 4, the end of the row above.
void DataListMeja::moveFocus(MejaCard* from, int key) {
  auto it = std::find(cards_.begin(), cards_.end(), from);
  if (it == cards_.end()) return;
  int i = static_cast<int>(it - cards_.begin());
  const int step = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : key == Qt::Key_Up ? -columns_ : columns_;
  i += step;
  if (i < 0 || i >= count()) return;
  cards_[i]->setFocus(Qt::TabFocusReason);
  ensureWidgetVisible(cards_[i]);
}

void DataListMeja::tap(int index) {
  if (index < 0 || index >= count()) return;
  // A copy, because opening the table may notify the holder's listeners and replace the cards.
  const auto meja = cards_[index]->meja();
  bool opened = false;
  guarded(ctx_, "setAddMeja", [&] {
    counters::setAddMeja(ctx_, counters::namaMeja(meja.nama_ruangan, meja.no_meja));
    // Reached only when setAddMeja() did not fail; otherwise the grid stays on screen.
    opened = true;
  });
  if (!opened) return;
  // Held in a local, as the switch may destroy this page while it runs.
  PageSwitch home = counter_.homeSwitch();
  home(1, "pos");
}

void DataListMeja::tambahDataTapped() {
  guarded(ctx_, "Tambah Data", [&] { counters::tambahDataMeja(ctx_); });
  PageSwitch home = counter_.homeSwitch();
  home(1, "pos");
}

TukarMeja::TukarMeja(Context& ctx, std::function<void(int)> onTabTappedBawah, QWidget* parent)
    : QScrollArea(parent), ctx_(ctx), switch_(std::move(onTabTappedBawah)) {
  setObjectName("TukarMeja");
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Clears the target slot before its drop-down is built, so a table picked on an earlier visit is
  // not carried over.
  ctx_.formSlots.setSpinnertxt(10, "");
  auto* column = new QWidget;
  column->setObjectName("tukarMejaColumn");
  column->setAttribute(Qt::WA_StyledBackground);
  column->setStyleSheet("#tukarMejaColumn { background: white; }");
  auto* col = new QVBoxLayout(column);
  col->setContentsMargins(12, 20, 12, 20);
  col->setSpacing(12);
  std::vector<std::string> orders, tables;
  // Orders are read first: if reading the tables fails, the order list is still filled and the
  // table list stays empty.
  guarded(ctx_, "TukarMeja", [&] {
    orders = counters::openOrderNames(ctx_);
    tables = counters::freeMejaNames(ctx_);
  });
  order_ = new Spinner(ctx_, plainChoices(orders), "", "9", "* Transaksi Yang Mau Di Pindahkan");
  order_->setObjectName("transaksiPindah");
  col->addWidget(order_);
  meja_ = new Spinner(ctx_, plainChoices(tables), "", "10", "* Pindah Ke Meja & Ruangan");
  meja_->setObjectName("mejaTujuan");
  col->addWidget(meja_);
  QPointer<TukarMeja> self(this);
  // "&&": a button reads a single "&" as the mark of a shortcut key.
  QWidget* box = Button(ctx_, this, "", "Pindahkan Meja && Ruangan", [self] {
    if (self) self->PindahkanMeja();
  });
  button_ = box->findChild<QPushButton*>("button");
  if (button_) button_->setObjectName("pindahkanMeja");
  clickOnEnter(button_);
  col->addWidget(box);
  col->addStretch();
  setWidget(column);
}

// The choices reach the move through the form slots, so nothing is passed but the context. Without
// a successful move the page stays as it is, choices included.
void TukarMeja::PindahkanMeja() {
  bool moved = false;
  guarded(ctx_, "PindahkanMeja", [&] { moved = counters::PindahkanMeja(ctx_); });
  if (!moved) return;
  // The timer gets a copy of the handler, not the page, so it can still run if the page is gone by
  // then.
  auto sw = switch_;
  // The move rebuilds the counter, this page with it: after the click is over.
  QTimer::singleShot(0, [sw] {
    if (sw) sw(0);
  });
}

}  // namespace lumora::app
