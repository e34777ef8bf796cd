/*
 * Builds the main page: four tabs above a bottom bar that also has the cashier button. The first
 * tab, Menuutama, shows the balances, the upper menu row and the grid of menu tiles, and rebuilds
 * itself on a timer while that row reports something running. A tapped tile passes its own checks
 * and then ClickMenu, which asks the lock gate, resolves the target and navigates to its screen.
 * The work status in the shared context decides in several places whether a tap goes on, and
 * callbacks hold guarded pointers because pages can be gone when they run.
 */
#include "app/shell/halaman_utama.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/account/logout.h"
#include "app/cashier/pos_screen.h"
#include "app/shift/get_view_maps.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/header.h"
#include "app/common/images.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/text_view.h"
#include "app/common/theme.h"
#include "app/profile/profile_tab.h"
#include "app/reports/report.h"
#include "app/router/set_action.h"
#include "app/shell/bio_metric.h"
#include "app/shell/dashboard.h"
#include "app/shell/menu_atas.h"
#include "app/shell/page1.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "app/shell/page_profile.h"
#include "app/shell/shell_support.h"
#include "common/business.h"
#include "common/context.h"
#include "common/money.h"
#include "sales/transaksi_tables.h"
#include "shell/menu_dispatch.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

// A tile of the "Menu Utama" grid; blocked tiles show how many rows are missing.
QWidget* menuTile(Context& ctx, const shell::MenuUtamaTile& tile, QWidget* context) {
  // The entry is copied because the tap handler keeps it after the list of tiles it came from is
  // gone.
  const Json entry = tile.entry;
  const QString nama = entryText(entry, "nama");
  QPointer<QWidget> where(context);
  auto* box = new TapArea([&ctx, where, entry, missing = tile.missing] {
    if (!where) return;
    // Missing rows are checked before the work status, so a tile that fails both tests shows only
    // the message about syncing.
    if (missing > 0) {
      ctx.ui().toastWarning(shell::kSinkronkanDulu);
      return;
    }
    if (ctx.akun.status_work == "OFF") {
      ctx.ui().toast(shell::kStartWorkDulu);
      return;
    }
    setStatusVersion(ctx, where);
    ClickMenu(ctx, entryText(entry, "status"), entry, where, {});
  });
  box->setObjectName("menuUtama_" + nama);
  // Kept as a property so the count can be read from the tile without looking for the badge.
  box->setProperty("missing", static_cast<qlonglong>(tile.missing));
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(4, 4, 4, 4);
  col->setSpacing(4);
  auto* picture = hostPicture(ctx, entryText(entry, "icon"), 48, 48);
  if (tile.missing == 0) picture->setStyleSheet("border: 2px solid white;");
  col->addWidget(picture, 0, Qt::AlignHCenter);
  auto* l = new QLabel(nama);
  l->setObjectName("menuUtamaName");
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  l->setStyleSheet("color: black; font-weight: bold;");
  col->addWidget(l);
  if (tile.missing > 0) {
    // getMenuNotif: the badge of missing rows.
    auto* badge = new QLabel(QString::number(tile.missing), box);
    badge->setObjectName("menuUtamaBadge");
    badge->setStyleSheet("background: #e53935; color: white; border-radius: 6px; padding: 1px 6px; font-weight: bold;");
    badge->adjustSize();
    // The badge is a child of the box but not part of its layout, so it is placed by hand. The box
    // has no final size yet, which is why the size hint is used to find the right edge.
    badge->move(box->sizeHint().width() - badge->width(), 0);
  }
  return box;
}

}  // namespace

void ClickMenu(Context& ctx, const QString& status, const Json& entry, QWidget* context, std::function<void()> closed) {
  QPointer<QWidget> where(context);
  // The answer may come long after the tap, once a dialog has been filled in. For that reason
  // status, entry and closed are captured by value and the page is checked again before anything
  // is opened.
  setActionMenu(ctx, context, entryText(entry, "nama"), [&ctx, where, status, entry, closed](bool ok) {
    if (!where || !ok) return;
    showLoaderDialog(where);
    shell::MenuTarget target;
    const bool read = guarded(ctx, "ClickMenu", [&] { target = shell::ClickMenu(ctx, status.toStdString(), entry); });
    // The loader is removed before the result is looked at, so it does not stay on screen when the
    // read fails.
    popDialog(where);
    if (!read) return;
    using Kind = shell::MenuTarget::Kind;
    // Only generated and action targets lead to a screen here; the other kinds end without one.
    // closed is handed on to Navigate alone, so it is not called when the lock refuses or no
    // screen results.
    if (target.kind != Kind::generated && target.kind != Kind::action) return;
    if (QWidget* screen = screenFor(ctx, target, {}, where)) Navigate(where, screen, closed);
  });
}

QWidget* getMenuUtama(Context& ctx, QWidget* context) {
  auto* grid = new QWidget;
  grid->setObjectName("menuUtamaGrid");
  auto* g = new QGridLayout(grid);
  g->setContentsMargins(1, 1, 1, 1);
  g->setSpacing(10);
  std::vector<shell::MenuUtamaTile> tiles;
  // If the tiles cannot be read, the page still gets an empty framed box, so the layout around it
  // stays the same.
  if (!guarded(ctx, "getMenuUtama", [&] { tiles = shell::menuUtamaTiles(ctx); })) return GetCar(grid);
  // Tiles fill rows of four: the sixth, index 5, goes to row 1, column 1. context is the widget
  // that the tiles later navigate from, not the parent of the grid.
  for (int i = 0; i < static_cast<int>(tiles.size()); ++i) g->addWidget(menuTile(ctx, tiles[i], context), i / 4, i % 4);
  for (int c = 0; c < 4; ++c) g->setColumnStretch(c, 1);
  auto* framed = GetCar(grid);
  framed->setObjectName("menuUtamaBox");
  return framed;
}

OrderanOnline::OrderanOnline(Context& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName("OrderanOnline");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 30, 30, 30);
  auto* card = new Card(15, Qt::white, false);
  // The cast relies on Card having a QVBoxLayout as its layout; a different kind of layout there
  // would break this page.
  auto* col = static_cast<QVBoxLayout*>(card->layout());
  auto* bar = ColorBarrhideback(ctx, "Orderan Online");
  col->addWidget(bar);
  col->addSpacing(150);
  col->addWidget(Imagesrc1("assets/images/logo.png", 200), 0, Qt::AlignHCenter);
  col->addSpacing(50);
  auto* soon = new QLabel("Cooming Soon");
  soon->setObjectName("comingSoon");
  soon->setAlignment(Qt::AlignCenter);
  soon->setFont(sizedFont(25, true));
  col->addWidget(soon);
  col->addSpacing(50);
  col->addStretch();
  outer->addWidget(card);
}

Menuutama::Menuutama(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("Menuutama");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#Menuutama { background: #f3f5f8; }");
  // Set before the first rebuild() and before the other tabs are made. When the business type
  // gives no word, the earlier table code is kept.
  if (auto word = setTabelKode(ctx.akun.kode_jenis_usaha); !word.empty()) ctx.pos.tabel_kode = word;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet("QScrollArea, #menuutamaBody { background: transparent; }");
  auto* body = new QWidget;
  body->setObjectName("menuutamaBody");
  body_ = new QVBoxLayout(body);
  body_->setContentsMargins(0, 0, 0, 10);
  scroll->setWidget(body);
  outer->addWidget(scroll);
  refresh_.setSingleShot(true);
  // The timer fires once and rebuild() decides whether to start it again, so two refreshes cannot
  // pile up.
  connect(&refresh_, &QTimer::timeout, this, &Menuutama::rebuild);
  rebuild();
}

// Throws away the whole content and makes it anew from the context, so balances, upper menu and
// tiles all show the current state. It must not be called directly from a handler of a widget
// inside body_, because that widget is removed here.
void Menuutama::rebuild() {
  clearLayout(body_);
  // Header block: gradient, logo and bell, the business type, the balances and the "Menu Atas" box.
  auto* header = new GradientBox(themeBackgroundColor(ctx_), themeColor(ctx_));
  header->setObjectName("menuutamaHeader");
  header->setCorners(0, 0, 60, 60);
  auto* h = new QVBoxLayout(header);
  h->setContentsMargins(24, 30, 24, 24);
  auto* top = new QHBoxLayout;
  top->addWidget(Imagesrc1("assets/images/logo.png", 36));
  auto* brand = new QLabel("Lumora");
  brand->setFont(sizedFont(20, true));
  brand->setStyleSheet("color: white;");
  top->addWidget(brand);
  top->addStretch();
  auto* bell = new QPushButton;
  bell->setObjectName("bellButton");
  bell->setFlat(true);
  auto* bellRow = new QHBoxLayout(bell);
  bellRow->setContentsMargins(0, 0, 0, 0);
  bellRow->addWidget(shellIcon("notifications", 24, Qt::white));
  bell->setFixedSize(32, 32);
  top->addWidget(bell);
  h->addLayout(top);
  auto* jenis = new QLabel(QString::fromStdString(ctx_.akun.nama_jenis_usaha + " "));
  jenis->setObjectName("namaJenisUsaha");
  jenis->setFont(sizedFont(18, true));
  jenis->setStyleSheet("color: white;");
  h->addWidget(jenis);
  // getdataList: the two balance cards.
  auto* cards = new QHBoxLayout;
  cards->setSpacing(12);
  // The income balance is parsed and falls back to 0 when it is not a whole number. The points
  // beside it are shown as the text they are stored as.
  cards->addWidget(setDataBar1(ctx_, "Saldo Pendapatan",
                               QString::fromStdString(rupiah(
                                   static_cast<double>(sales::parseInt64(ctx_.akun.saldo).value_or(0)))),
                               1));
  cards->addWidget(setDataBar1(ctx_, "Saldo Point", QString::fromStdString(ctx_.akun.point) + " Point", 4));
  cards->addStretch();
  h->addLayout(cards);
  // menu_atas: the box of the "Menu Atas" row.
  auto* atas = new QWidget;
  atas->setObjectName("menuAtasBox");
  atas->setAttribute(Qt::WA_StyledBackground);
  atas->setStyleSheet(
      QStringLiteral("#menuAtasBox { background: %1; border: 1px solid white; border-radius: 20px; }").arg(themeColor(ctx_).name()));
  auto* atasRow = new QVBoxLayout(atas);
  bool running = false;
  QPointer<Menuutama> self(this);
  // menuAtasRow gets the address of running along with the tap handler. running is therefore read
  // only after this call, at the end of the header block.
  atasRow->addWidget(menuAtasRow(ctx_, 30, 10, &running, [self](const Json& entry) {
    if (!self) return;
    tapMenuAtas(
        self->ctx_, self, entry,
        [self](const Json& e, std::function<void()> closed) {
          if (!self) return;
          // When no screen comes of the entry, closed is called straight away, so whatever waits
          // for the end of the visit still goes on.
          QWidget* screen = setAction(self->ctx_, entryText(e, "class"), e, {}, self);
          if (screen)
            Navigate(self, screen, std::move(closed));
          else
            closed();
        },
        [self] {
          // Put off to the next turn of the event loop, because rebuild() removes the row whose
          // tap may still be in progress.
          if (self) QTimer::singleShot(0, self, &Menuutama::rebuild);
        });
  }));
  auto* atasBox = new QHBoxLayout;
  atasBox->setContentsMargins(40, 8, 40, 0);
  atasBox->addWidget(atas);
  h->addLayout(atasBox);
  body_->addWidget(header);
  // Each rebuild renews the timer while something in the upper row is running and stops it
  // otherwise, so an idle page does not keep refreshing.
  if (running)
    refresh_.start(kRefreshMs);
  else
    refresh_.stop();
  auto* gridBox = new QHBoxLayout;
  gridBox->setContentsMargins(20, 10, 20, 0);
  gridBox->addWidget(getMenuUtama(ctx_, this));
  body_->addLayout(gridBox);
  body_->addSpacing(10);
  body_->addStretch();
}

HalamanUtama::HalamanUtama(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("HalamanUtama");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#HalamanUtama { background: #f3f5f8; }");
  setFocusPolicy(Qt::ClickFocus);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  tabs_ = new QStackedWidget;
  tabs_->setObjectName("halamanUtamaTabs");
  // The order added here gives the tab numbers 0 to 3. The icons in paintBar() and the index test
  // in onTabTapped() depend on it, so a new or moved tab has to be changed in all three places.
  tabs_->addWidget(new Menuutama(ctx));
  tabs_->addWidget(new Report(ctx));
  tabs_->addWidget(new OrderanOnline(ctx));
  tabs_->addWidget(new Profile(ctx));
  col->addWidget(tabs_, 1);
  bar_ = new QWidget;
  bar_->setObjectName("bottomBar");
  bar_->setFixedHeight(64);
  col->addWidget(bar_);
  // Comes after the tabs are made, because the bar asks tabs_ which icon to highlight.
  paintBar();
}

int HalamanUtama::currentIndex() const { return tabs_->currentIndex(); }

// The bar is made from scratch each time, which is how the orange highlight moves to another tab
// and a changed theme colour gets in.
void HalamanUtama::paintBar() {
  // A widget can have only one layout, so the old one has to be deleted before a new one is set on
  // the bar.
  if (QLayout* old = bar_->layout()) {
    clearLayout(old);
    delete old;
  }
  bar_->setAttribute(Qt::WA_StyledBackground);
  bar_->setStyleSheet(QStringLiteral("#bottomBar { background: %1; border-top-left-radius: 28px;"
                                     " border-top-right-radius: 28px; }")
                          .arg(themeColor(ctx_).name()));
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(24, 6, 24, 6);
  // The way back to the home screen beneath, as Escape is.
  QAbstractButton* back = barIconButton(false, 24, Qt::white);
  back->setObjectName("halamanUtamaBack");
  connect(back, &QAbstractButton::clicked, this, [this] { goHome(); });
  row->addWidget(back);
  const char* icons[] = {"home", "public", "shopping_cart", "person"};
  for (int i = 0; i < 4; ++i) {
    // The cashier button goes in ahead of the third tab, which puts two tabs on either side of it.
    // It is not a tab itself and does not change the tab numbers.
    if (i == 2) {
      auto* pos = new QPushButton;
      pos->setObjectName("posButton");
      pos->setFixedSize(56, 56);
      pos->setCursor(Qt::PointingHandCursor);
      pos->setStyleSheet("QPushButton { background: white; border-radius: 28px; border: none; }");
      auto* l = new QHBoxLayout(pos);
      l->setContentsMargins(0, 0, 0, 0);
      l->addWidget(shellIcon("add_business", 28, themeColor(ctx_)));
      // The tap goes through guardedTap, unlike the plain tab buttons, since opening the cashier
      // does more than switch a page.
      connect(pos, &QPushButton::clicked, this, [this] { guardedTap(ctx_, "pos", [&] { onPos(); }); });
      row->addStretch();
      row->addWidget(pos);
    }
    auto* b = new QPushButton;
    b->setObjectName(QString("tab_") + icons[i]);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet("QPushButton { border: none; background: transparent; }");
    auto* l = new QHBoxLayout(b);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(shellIcon(icons[i], 28, i == tabs_->currentIndex() ? QColor(0xff, 0x98, 0x00) : QColor(Qt::white)));
    b->setFixedSize(44, 44);
    // i is captured by value, so each button keeps its own tab number after the loop has moved on.
    connect(b, &QPushButton::clicked, this, [this, i] { onTabTapped(i); });
    row->addStretch();
    row->addWidget(b);
  }
  row->addStretch();
}

void HalamanUtama::goHome() {
  // Does nothing when this page was not pushed on top of another one, as there would be nothing
  // beneath to return to.
  if (pushedAsPage(this)) Finish(this);
}

void HalamanUtama::keyPressEvent(QKeyEvent* e) {
  // Only a bare Escape leaves the page; with a modifier held, the key goes to the base class.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    goHome();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Focus is taken only when no widget inside the page has it, so a field that is being edited keeps
// the keyboard when the page is shown again.
void HalamanUtama::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The keyboard comes along, so Escape and Tab work from the first moment.
  if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
}

void HalamanUtama::onTabTapped(int index) {
  // Report and Orderan Online need a started work shift, while the home tab and the profile stay
  // open without one. The refusal comes before the switch, so the current tab stays as it is.
  if ((index == 1 || index == 2) && ctx_.akun.status_work == "OFF") {
    ctx_.ui().toast(shell::kStartWorkDulu);
    return;
  }
  tabs_->setCurrentIndex(index);
  // paintBar() removes the very button whose click is being handled, so it waits for the next turn
  // of the event loop. The guarded pointer covers the page closing in between.
  QTimer::singleShot(0, this, [self = QPointer<HalamanUtama>(this)] {
    if (self) self->paintBar();
  });
}

void HalamanUtama::onPos() {
  if (ctx_.akun.status_work == "OFF") {
    ctx_.ui().toast(shell::kStartWorkDulu);
    return;
  }
  QPointer<HalamanUtama> self(this);
  // Starts as false, so a check that fails with an error blocks the cashier just as a refusal
  // does.
  bool passes = false;
  guardedTap(ctx_, "getSisaDataAll", [&] { passes = sisaDataPasses(ctx_, this); });
  // The page is tested as well as the result, because it may have been closed while the check was
  // running.
  if (!self || !passes) return;
  // The form slots are emptied only once all checks have passed, so a refused tap leaves entered
  // values alone. It has to happen before the cashier opens, so that it starts with empty slots.
  ctx_.formSlots.setResetdata();
  POS::getPOSset(ctx_, this, [self] {
    if (self) self->paintBar();
  });
}

}  // namespace lumora::app
