#include "app/cashier/pos_screen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <cmath>

#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/paket_promo.h"
#include "app/cashier/pos_biaya_pengiriman.h"
#include "app/cashier/pos_checkout.h"
#include "app/cashier/pos_edit_keranjang.h"
#include "app/cashier/pos_icons.h"
#include "app/cashier/pos_layanan.h"
#include "app/cashier/pos_member.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_widgets.h"
#include "app/cashier/set_calculator.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/cashier/transaksi_draft.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/counters/counter_frame.h"
#include "app/counters/counter_park.h"
#include "app/counters/status_transaksi.h"
#include "app/printing/preview_nota.h"
#include "app/printing/receipt_dialogs.h"
#include "common/business.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "sales/cashier_support.h"
#include "sales/simpan_data.h"
#include "sales/transaksi_tables.h"
#include "shell/menu_dispatch.h"

namespace lumora::app {
namespace {
// Whether the pushed screen's gradient covers what lies beneath it.
bool opaqueGround(const Context& ctx) {
  return themeColor(ctx).alpha() == 255 && themeBackgroundColor(ctx).alpha() == 255;
}
}  // namespace

SetPOSProvider::SetPOSProvider(Context& ctx, PageSwitch onTabTapped, QWidget* parent)
    : QWidget(parent), ctx_(ctx), home_(std::move(onTabTapped)) {
  setObjectName("setPOSProvider");
  // Pushed on its own, the screen paints its whole ground itself (see paintEvent).
  if (!home_) setAttribute(Qt::WA_OpaquePaintEvent, opaqueGround(ctx_));
  // Small enough for a 1024x600 till below the home screen's top margin.
  setMinimumSize(480, 440);
  auto& pos = ctx_.pos;
  pos.left_page = 0;
  pos.pay_label = "Bayar";
  if (!pos.meja_open && !pos.pasien_open && !pos.rental_open) {
    // A new sale, not an order a counter loaded into the cart.
    pos.panePriority = PanePriority::both;
    pos.left_page = pos.back_page = pos.right_page = 0;
    pos.item_count = pos.total = 0;
    pos.category = "Semua";
    pos.service_mode = pos.menu_mode = false;
  }
  const int group = setStatusCode(pos.tabel_kode);
  if (group == 3) {
    pos.menu_mode = true;
    pos.right_page = 2;
  } else if (group == 5) {
    pos.service_mode = true;
    pos.right_page = 3;
  }
  // The search field shows text slot 1 and the catalogue loads filter by it.
  cart_.searchText = ctx_.formSlots.EditTextku(1);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(pushedWithoutHome() ? 30 : 0, 30, 30, 30);
  card_ = new Card(15, Qt::white, false);
  card_->setObjectName("posCard");
  outer->addWidget(card_);
  auto* cardLayout = static_cast<QVBoxLayout*>(card_->layout());
  cardLayout->setContentsMargins(0, 0, 0, 0);
  panes_ = new QBoxLayout(QBoxLayout::LeftToRight);
  panes_->setContentsMargins(0, 0, 0, 0);
  panes_->setSpacing(0);
  cardLayout->addLayout(panes_);

  setTampilanAtas(ukuranLayara());
  kiri_ = new TampilanKiri(*this, 4 * boxSize());
  kanan_ = new TampilanKanan(*this, 3 * boxSize() + 25);
  panes_->addWidget(kiri_);
  panes_->addWidget(kanan_);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { backStep(); });

  // A download finished while the screen is open: the catalogue shows what is stored now.
  downloaded_ = ctx_.syncdata.downloaded.addListener([this] {
    guarded(ctx_, "catalogue after download", [&] { cart_.onSearchTextChanged(ctx_, cart_.searchText); });
  });

  build();
}

SetPOSProvider::~SetPOSProvider() {
  ctx_.syncdata.downloaded.removeListener(downloaded_);
  if (nota_)
    if (DialogHost* host = dialogHostOf(nota_)) host->forget(nota_);
  // The panes and their pages listen to the cart holder: they go before it does.
  delete kiri_;
  delete kanan_;
}

double SetPOSProvider::boxSize() const { return 20.39473684210526 + ctx_.setting.ukuran_tulisan - 4.078947368421052; }

bool SetPOSProvider::ukuranLayara() const { return window()->width() < 500; }

void SetPOSProvider::setTampilanAtas(bool narrow) {
  ctx_.pos.panePriority = narrow && ctx_.pos.left_page > 0 ? PanePriority::left : PanePriority::both;
  childrenAtas = {
      [this] { return static_cast<QWidget*>(new DataListKeranjang(*this)); },
      [this] { return static_cast<QWidget*>(new SetCalculator(*this)); },
      [this] { return static_cast<QWidget*>(new POSEditKeranjang(*this)); },
      [this] { return static_cast<QWidget*>(new POSMember(*this)); },
      [this] { return static_cast<QWidget*>(new SetPOSCheckOut(*this)); },
      [this] { return static_cast<QWidget*>(new TransaksiDraft(*this)); },
      [this] {
        return static_cast<QWidget*>(new PreviewNota(
            ctx_, [this] { payStep(); }, kiri_ ? kiri_->pageHost() : nullptr));
      },
      [this] { return static_cast<QWidget*>(new TransaksiNota(ctx_)); },
      [this] { return static_cast<QWidget*>(new PaketPromo(*this)); },
      [this] { return static_cast<QWidget*>(new POSBiayaPengiriman(*this)); },
      [this] { return static_cast<QWidget*>(new StatusTransaksi(ctx_, boardSwitch())); },
  };
  childrenBawah = {
      [this] { return static_cast<QWidget*>(new POSGrid(*this, POSGrid::Kind::produk)); },
      [this] { return static_cast<QWidget*>(new LayananList(*this, LayananList::Kind::service)); },
      [this] { return static_cast<QWidget*>(new POSGrid(*this, POSGrid::Kind::menu)); },
      [this] { return static_cast<QWidget*>(new LayananList(*this, LayananList::Kind::rental)); },
      [this] { return static_cast<QWidget*>(new LayananList(*this, LayananList::Kind::pekerja)); },
  };
}

void SetPOSProvider::build() {
  guarded(ctx_, "setPOSProvider", [&] {
    const bool narrow = ukuranLayara();
    QWidget* w = window();
    setSizePOS(ctx_.setting_size, ctx_.setting.ukuran_tulisan, w->width(), w->height());
    setTampilanAtas(narrow);
    // A shop of this word sells only services: its catalogue always shows them.
    if (ctx_.pos.tabel_kode == "jasa") {
      ctx_.pos.service_mode = true;
      ctx_.pos.right_page = 1;
    }
    kiri_->refresh();
    kanan_->refresh(cartCurrent_);
    applyLayout(narrow);
  });
  emit built();
}

void SetPOSProvider::applyLayout(bool narrow) {
  narrow_ = narrow;
  panes_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  panes_->setStretch(0, narrow ? 17 : 32);
  panes_->setStretch(1, narrow ? 83 : 68);
  kanan_->setVisible(ctx_.pos.panePriority != PanePriority::left);
}

void SetPOSProvider::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const bool narrow = ukuranLayara();
  QWidget* w = window();
  setSizePOS(ctx_.setting_size, ctx_.setting.ukuran_tulisan, w->width(), w->height());
  setTampilanAtas(narrow);
  applyLayout(narrow);
}

void SetPOSProvider::paintEvent(QPaintEvent* e) {
  if (!pushedWithoutHome()) return;  // inside the home screen its ground shows through
  const QColor from = themeColor(ctx_), to = themeBackgroundColor(ctx_);
  const bool opaque = opaqueGround(ctx_);
  if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque) {
    // An opaque ground hides the window beneath it, which then need not be painted there first.
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    if (!opaque) update();
  }
  const qreal dpr = devicePixelRatioF();
  // Every paint of the screen shows the same ground: it is drawn again only when its size or colours change.
  if (ground_.size() != size() * dpr || ground_.devicePixelRatioF() != dpr || groundFrom_ != from || groundTo_ != to) {
    ground_ = QPixmap(size() * dpr);
    ground_.setDevicePixelRatio(dpr);
    // Opaque colours leave an opaque picture, which is copied rather than blended.
    if (!opaque) ground_.fill(Qt::transparent);
    QPainter g(&ground_);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    g.fillRect(rect(), gradient);
    groundFrom_ = from;
    groundTo_ = to;
  }
  QPainter p(this);
  // The white card covers the ground within its rounded corners: only the ground around it is
  // copied (the whole window's worth of it at every paint otherwise), one rectangle at a time, as
  // plain copies of rectangles are the fastest a painter makes.
  QRegion shown = e->region();
  if (opaque && card_->isVisible() && !card_->hasShadow() && card_->ground().alpha() == 255) {
    const QRect c = card_->geometry();
    const int r = static_cast<int>(std::ceil(card_->radius())) + 1;
    QRegion covered(c.adjusted(r, 1, -r, -1));
    covered += c.adjusted(1, r, -1, -r);
    shown -= covered;
  }
  copyKept(p, ground_, shown);
}

void SetPOSProvider::onTabTappedAtas(int index) {
  if (index < 0 || index >= static_cast<int>(childrenAtas.size())) return;
  ctx_.formSlots.setSpinnertxt(9, "");
  ctx_.pos.back_page = index != 0 ? ctx_.pos.left_page : 0;
  ctx_.pos.left_page = index;
  build();
}

void SetPOSProvider::onTabTappedBawah(int index) {
  if (index < 0 || index >= static_cast<int>(childrenBawah.size())) return;
  ctx_.formSlots.setSpinnertxt(9, "");
  ctx_.pos.right_page = index;
  build();
}

std::function<void(int)> SetPOSProvider::leftSwitch() {
  QPointer<SetPOSProvider> self(this);
  return [self](int index) {
    if (self) self->onTabTappedAtas(index);
  };
}

std::function<void(int)> SetPOSProvider::rightSwitch() {
  QPointer<SetPOSProvider> self(this);
  Context* ctx = &ctx_;
  return [self, ctx](int index) {
    ctx->formSlots.setSpinnertxt(9, "");
    if (!self) {
      ctx->ui().toast("Widget Tidak Di temukan");
      return;
    }
    self->onTabTappedBawah(index);
  };
}

PageSwitch SetPOSProvider::homeSwitch() {
  if (home_) return home_;
  // A pushed screen has no home screen to move: the steps that would move it close the screen.
  QPointer<SetPOSProvider> self(this);
  return [self](int, const QString&) {
    if (self) self->leaveScreen();
  };
}

PageSwitch SetPOSProvider::boardSwitch() {
  QPointer<SetPOSProvider> self(this);
  return [self](int index, const QString& key) {
    if (!self) return;
    if (key != "pos") {
      self->homeSwitch()(index, key);
      return;
    }
    // The home screen already shows this page and builds nothing anew: the cart, its code in the
    // title and its total are taken from the loaded booking here.
    if (self->home_) self->home_(index, key);
    if (!self) return;
    guarded(self->ctx_, "Lihat Data", [&] {
      self->ctx_.pos.pay_label = "Bayar";
      self->cart_.setDataKeranjang(self->ctx_);
    });
    self->onTabTappedAtas(sales::kPageKeranjang);
  };
}

void SetPOSProvider::leaveScreen() {
  guarded(ctx_, "keluarKeranjang", [&] { shell::keluarKeranjang(ctx_); });
  QPointer<SetPOSProvider> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) Finish(self);
  });
}

void SetPOSProvider::askLeave() {
  QPointer<SetPOSProvider> self(this);
  showAlertDialogProses(this, "Yakin Untuk Keluar Dari Halaman Ini ?, Data Keranjang Akan Di Hapus", [self] {
    if (!self) return;
    popDialog(self);
    self->leaveScreen();
  });
}

void SetPOSProvider::payStep() {
  sales::StepResult result;
  if (guarded(ctx_, "SimpanTransaksiPenjualan", [&] { result = sales::SimpanTransaksiPenjualan(ctx_); }))
    applyStep(result);
}

void SetPOSProvider::backStep() {
  sales::StepResult result;
  if (guarded(ctx_, "setBacData", [&] { result = sales::setBacData(ctx_); })) applyStep(result);
}

void SetPOSProvider::selesai() {
  sales::StepResult result;
  if (!guarded(ctx_, "setSelesai", [&] { result = sales::setSelesai(ctx_); })) return;
  // The switch to the receipt read the cart the sale emptied, and every change since went through
  // the cart holder: the way back to the next sale reads only the totals again.
  cartCurrent_ = true;
  applyStep(result);
  cartCurrent_ = false;
}

void SetPOSProvider::applyStep(const sales::StepResult& result) {
  const auto& pos = ctx_.pos;
  if (result.leaveCart) {
    // The counters park their own orders; a screen pushed on its own is left by the question.
    if (pos.meja_open || pos.pasien_open || pos.rental_open) parkCounterCart(*this);
    else if (pushedWithoutHome()) askLeave();
    else onTabTappedAtas(sales::kPageKeranjang);
  }
  if (result.page) onTabTappedAtas(*result.page);
  if (result.home) homeSwitch()(1, QString::fromStdString(*result.home));
  if (result.nota) showAlertNotaSimpan(*result.nota);
}

void SetPOSProvider::showAlertNotaSimpan(const std::string& kodeTransaksi) {
  QPointer<SetPOSProvider> self(this);
  ShowAlertNotaSimpan(
      ctx_, this, QString::fromStdString(kodeTransaksi),
      [self] {
        if (self) self->selesai();
      },
      nota_);
}

QWidget* setPOSProvider(Context& ctx, PageSwitch onTabTapped, QWidget* parent) {
  return new SetPOSProvider(ctx, std::move(onTabTapped), parent);
}

namespace {

struct CounterChoice {
  PosIcon picture;
  QString text;
  QString cashierButton, counterButton;
  QString counterScreen, counterTitle, counterKey;
};

void pushCashier(Context& ctx, QWidget* context, std::function<void()> onClosed) {
  Navigate(context, new SetPOSProvider(ctx, {}), std::move(onClosed));
}

void showCounterChoice(Context& ctx, QWidget* context, const CounterChoice& c, bool clearsFlags,
                       std::function<void()> onClosed) {
  auto* card = new QFrame;
  card->setObjectName("pilihMetodePos");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#pilihMetodePos { background: white; border-radius: 12px; }");
  card->setMinimumWidth(380);
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(24, 20, 24, 20);
  col->setSpacing(14);
  auto* title = new QLabel("PILIH METODE POS");
  title->setObjectName("pilihMetodeTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(sizedFont(20, true));
  col->addWidget(title);
  auto* picture = new QLabel;
  picture->setObjectName("pilihMetodePicture");
  picture->setPixmap(QPixmap::fromImage(posImage(c.picture, themeColor(ctx), 120)));
  picture->setAlignment(Qt::AlignCenter);
  col->addWidget(picture);
  auto* text = new QLabel(c.text);
  text->setObjectName("pilihMetodeText");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  col->addWidget(text);
  auto* row = new QHBoxLayout;
  QPointer<QWidget> ctxWidget(context);
  Context* cx = &ctx;
  const CounterChoice choice = c;
  // The choice comes back when the opened screen is closed.
  auto reopen = [cx, ctxWidget, choice, clearsFlags, onClosed] {
    if (onClosed) onClosed();
    if (ctxWidget) showCounterChoice(*cx, ctxWidget, choice, clearsFlags, onClosed);
  };
  for (bool cashier : {true, false}) {
    auto* b = new QPushButton(cashier ? c.cashierButton : c.counterButton);
    b->setObjectName(cashier ? "pilihKasir" : "pilihCounter");
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet("QPushButton { background: #0256b1; color: white; border: none; border-radius: 8px;"
                     " padding: 10px 18px; font-weight: bold; }");
    row->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, card, [cx, ctxWidget, cashier, choice, clearsFlags, reopen] {
      if (!ctxWidget) return;
      popDialog(ctxWidget);
      guarded(*cx, "getPOSset", [&] {
        if (cashier) {
          // The shop counter sells no table order.
          cx->pos.meja_open = false;
          if (clearsFlags) cx->pos.pasien_open = cx->pos.rental_open = false;
          pushCashier(*cx, ctxWidget, reopen);
        } else {
          Navigate(ctxWidget, counterPage(*cx, choice.counterKey, {}), reopen);
        }
      });
    });
  }
  col->addLayout(row);
  if (DialogHost* host = dialogHostOf(context)) host->open(card, true);
  else delete card;
}

}  // namespace

namespace POS {

void getPOSset(Context& ctx, QWidget* context, std::function<void()> onClosed) {
  switch (setStatusCode(ctx.pos.tabel_kode)) {
    case 3:
      showCounterChoice(ctx, context,
                        {PosIcon::cafe, "Metode Kasir ada 2, khusus Cafe dan Restaurant", "CAFE", "RESTORAN",
                         "setRestaurant", "Restoran", "pos_restaurant"},
                        false, onClosed);
      return;
    case 4:
      showCounterChoice(ctx, context,
                        {PosIcon::klinik, "Metode Kasir ada 2, khusus Apotik & Klinik", "APOTIK", "KLINIK", "setKlinik",
                         "Klinik", "pos_klinik"},
                        true, onClosed);
      return;
    case 5:
      showCounterChoice(ctx, context,
                        {PosIcon::klinik, "Metode Kasir ada 2, khusus Kasir Rental & Timeline Rental", "KASIR RENTAL",
                         "TIMELINE RENTAL", "setRental", "Timeline Rental", "pos_rental"},
                        true, onClosed);
      return;
    default:
      pushCashier(ctx, context, std::move(onClosed));
  }
}

}  // namespace POS

}  // namespace lumora::app
