/*
 * Builds the sidebar column from the state in the context and turns taps on its cards into page
 * switches. rebuild() empties and refills the whole column, so tap handlers queue it with a zero
 * timer rather than remove the widget they were called from. Three cards leave through
 * setKeluarData, which asks before the cashier page is left; the POS card runs a chain of gates
 * and then getPOSset, which picks the counter. Both ways end in switchTo, which records home_index
 * and calls the owner's callback with an index and a page key.
 */
#include "app/shell/page1.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/images.h"
#include "app/common/theme.h"
#include "app/printing/printer_bluetoth.h"
#include "app/shell/menu_atas.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_support.h"
#include "app/shell/workspace_selection_card.h"
#include "app/shift/get_view_maps.h"
#include "build_config.h"
#include "common/business.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "counters/counter_cart.h"
#include "printing/printer_settings.h"
#include "shell/menu_dispatch.h"

namespace lumora::app {
namespace {

// The shop's picture with its green status dot.
class ShopPicture : public QWidget {
 public:
  ShopPicture(const Context& ctx) {
    setFixedSize(72, 72);
    const QString icon = QString::fromStdString(ctx.akun.icon_toko);
    QWidget* pic = nullptr;
    // The shop's icon can be the literal text "null" as well as empty; both show the person icon
    // instead of asking the image host.
    if (icon.isEmpty() || icon == "null") {
      auto* l = shellIcon("person", 48, QColor(0x90, 0xa4, 0xae));
      l->setFixedSize(60, 60);
      l->setStyleSheet("color: #90a4ae; background: white; border-radius: 30px;");
      pic = l;
    } else {
      pic = hostPicture(ctx, icon, 50, 50, true);
    }
    pic->setParent(this);
    // The 60 pixel picture sits centred in the 72 pixel widget (6 + 60 + 6), which leaves a margin
    // for the shadow.
    pic->setGeometry(6, 6, 60, 60);
    auto* shadow = new QGraphicsDropShadowEffect(pic);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 90));
    pic->setGraphicsEffect(shadow);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(GlobalConst::primaryColor, 2));
    p.setBrush(QColor(0x2e, 0xcc, 0x71));
    // Centre (60, 12) with radius 6 covers x 54 to 66 and y 6 to 18, the upper right corner of the
    // picture's square.
    p.drawEllipse(QPointF(60, 12), 6, 6);
  }
};

// Shows a card with two counters to choose from on the dialog host found from context; without a
// host nothing opens and the current page stays. beforeLeft belongs to the left button alone and
// may be empty.
void choiceDialog(Context& ctx, QWidget* context, const QString& icon, const QString& text, const QString& left,
                  const QString& leftKey, const QString& right, const QString& rightKey, const PageSwitch& open,
                  std::function<void()> beforeLeft) {
  DialogHost* host = dialogHostOf(context);
  if (!host) return;
  auto* card = new QWidget;
  card->setObjectName("pilihMetodePos");
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet("#pilihMetodePos { background: white; border-radius: 12px; }");
  card->setFixedWidth(440);
  auto* col = new QVBoxLayout(card);
  col->setContentsMargins(24, 18, 24, 22);
  col->setSpacing(12);
  auto* head = new QHBoxLayout;
  auto* title = new QLabel("PILIH METODE POS");
  title->setObjectName("pilihMetodeTitle");
  title->setFont(sizedFont(18, true));
  head->addWidget(title, 1);
  auto* close = new QPushButton;
  close->setObjectName("pilihMetodeClose");
  close->setFlat(true);
  close->setCursor(Qt::PointingHandCursor);
  auto* closeIcon = shellIcon("close", 20, QColor(0x55, 0x55, 0x55));
  auto* closeRow = new QHBoxLayout(close);
  closeRow->setContentsMargins(0, 0, 0, 0);
  closeRow->addWidget(closeIcon);
  close->setFixedSize(28, 28);
  head->addWidget(close);
  col->addLayout(head);
  col->addWidget(shellIcon(icon, 96, themeColor(ctx)), 0, Qt::AlignHCenter);
  auto* body = new QLabel(text);
  body->setObjectName("pilihMetodeText");
  body->setWordWrap(true);
  body->setAlignment(Qt::AlignCenter);
  col->addWidget(body);
  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  // Captures by reference, which holds because it is called only inside this function. The style
  // argument is placed inside the shared rule, so it must be plain declarations such as a
  // background.
  auto button = [&](const QString& label, const QString& style) {
    auto* b = new QPushButton(label);
    b->setObjectName("pilih_" + label);
    b->setCursor(Qt::PointingHandCursor);
    b->setFont(sizedFont(15, true));
    b->setStyleSheet("QPushButton { color: white; border: none; border-radius: 8px; padding: 12px 18px; " + style + " }");
    row->addWidget(b, 1);
    return b;
  };
  auto* a = button(left, "background: #00b386;");
  auto* b = button(right, "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #7474bf, stop:1 #348ac7);");
  col->addLayout(row);
  // The card's handlers run later, when the widget that asked may already be destroyed; the
  // pointer then reads null and they do nothing.
  QPointer<QWidget> where(context);
  // The order matters: before() resets state that the new page may read, home_index is set, the
  // dialog is closed, and only then does open switch the page. ctx is held by reference and has to
  // outlive the card.
  auto choose = [&ctx, where, open](const QString& key, std::function<void()> before) {
    if (!where) return;
    if (before) before();
    ctx.home.home_index = 1;
    popDialog(where);
    open(1, key);
  };
  QObject::connect(a, &QPushButton::clicked, card, [choose, leftKey, beforeLeft] { choose(leftKey, beforeLeft); });
  QObject::connect(b, &QPushButton::clicked, card, [choose, rightKey] { choose(rightKey, {}); });
  QObject::connect(close, &QPushButton::clicked, card, [where] {
    if (where) popDialog(where);
  });
  host->open(card, true);
}

}  // namespace

// Asks prepareGetPOSset for the business group and opens its counter; if that call fails under the
// guard, nothing opens. Groups 3 and 4 let the user choose, 5 goes straight to rental, and every
// other value, the initial 0 included, opens the plain cashier. With group 4, KLINIK ends in
// open(1, "pos_klinik"), while APOTIK first clears the two open flags and ends in open(1, "pos").
void getPOSset(Context& ctx, QWidget* context, const PageSwitch& open) {
  int group = 0;
  if (!guarded(ctx, "getPOSset", [&] { group = shell::prepareGetPOSset(ctx); })) return;
  if (group == 3) {
    choiceDialog(ctx, context, "restaurant", "Metode Kasir ada 2, khusus Cafe dan Restaurant", "CAFE", "pos",
                 "RESTORAN", "pos_restaurant", open, {});
  } else if (group == 4) {
    choiceDialog(ctx, context, "local_hospital", "Metode Kasir ada 2, khusus Apotik & Klinik", "APOTIK", "pos",
                 "KLINIK", "pos_klinik", open, [&ctx] {
                   ctx.pos.pasien_open = false;
                   ctx.pos.rental_open = false;
                 });
  } else if (group == 5) {
    // home_index is left to the callback here; the one from tapMenuPOS sets it in switchTo.
    open(1, "pos_rental");
  } else {
    ctx.home.home_index = 1;
    open(1, "pos");
  }
}

Page1::Page1(Context& ctx, PageSwitch onTabTapped, QWidget* parent)
    : QWidget(parent), ctx_(ctx), onTabTapped_(std::move(onTabTapped)) {
  setObjectName("Page1");
  setFixedWidth(kWidth);
  setAttribute(Qt::WA_TranslucentBackground);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName("sidebarScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet("QScrollArea, #sidebarBody { background: transparent; }");
  auto* body = new QWidget;
  body->setObjectName("sidebarBody");
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(6, 12, 6, 12);
  column_->setSpacing(6);
  scroll->setWidget(body);
  outer->addWidget(scroll);
  // Single shot, because each rebuild decides afresh whether another one is due.
  refresh_.setSingleShot(true);
  connect(&refresh_, &QTimer::timeout, this, &Page1::rebuild);
  rebuild();
}

// Replaces every widget of the column, so pointers taken from cards() earlier must not be used
// afterwards. Call it directly only from outside the column's own tap handlers.
void Page1::rebuild() {
  clearLayout(column_);
  // The logo with the program's name.
  auto* logoRow = new QHBoxLayout;
  logoRow->addStretch();
  logoRow->addWidget(Imagesrc1("assets/images/logo.png", 28));
  auto* name = new QLabel("Lumora");
  name->setObjectName("logoName");
  name->setFont(sizedFont(20, true));
  name->setStyleSheet("color: white;");
  logoRow->addWidget(name);
  logoRow->addStretch();
  column_->addLayout(logoRow);
  column_->addWidget(new ShopPicture(ctx_), 0, Qt::AlignHCenter);
  auto* jenis = new QLabel(QString::fromStdString(ctx_.akun.nama_jenis_usaha));
  jenis->setObjectName("namaJenisUsaha");
  jenis->setAlignment(Qt::AlignCenter);
  jenis->setWordWrap(true);
  jenis->setFont(sizedFont(14, true));
  jenis->setStyleSheet("color: white;");
  column_->addWidget(jenis);

  // menuAtasRow answers through this local's address, and the value is read right after the call,
  // so it has to be written before the call returns.
  bool running = false;
  // The entry callbacks and sheets can finish after the sidebar is gone, so they hold a guarded
  // pointer in place of this.
  QPointer<Page1> self(this);
  column_->addWidget(menuAtasRow(ctx_, 30, 9, &running, [self](const nlohmann::ordered_json& entry) {
    if (!self) return;
    tapMenuAtas(
        self->ctx_, self, entry,
        [self](const nlohmann::ordered_json& e, std::function<void()> closed) {
          if (self) onAddDataMenuHeader(self->ctx_, self, e, std::move(closed));
        },
        [self] {
          if (!self) return;
          // The column is redrawn from the event loop, after the callback that closed the sheet
          // has returned; storeChanged goes out at once.
          QTimer::singleShot(0, self, &Page1::rebuild);
          emit self->storeChanged();
        });
  }));
  // While a table download runs the entries are drawn again every 10 seconds.
  if (running)
    refresh_.start(kRefreshMs);
  else
    refresh_.stop();
  // Fires on the change from running to not running, with downloading_ remembering the previous
  // rebuild. Rebuilds that see false, true, true, false emit once, at the last one.
  if (downloading_ && !running) emit storeChanged();
  downloading_ = running;

  const int index = ctx_.home.home_index;
  struct C {
    int index;
    const char *title, *icon;
    void (Page1::*tap)();
  };
  // The first number is the home_index at which the card is drawn as selected, and it must match
  // the index its tap method passes on.
  const C cards[] = {{0, "Menu Utama", "home", &Page1::tapMenuUtama},
                     {1, "Menu POS", "add_business", &Page1::tapMenuPOS},
                     {2, "Orderan Online", "shopping_cart", &Page1::tapOrderanOnline},
                     {3, "Pengaturan", "settings", &Page1::tapPengaturan}};
  column_->addSpacing(6);
  cards_.clear();
  for (const auto& c : cards) {
    // Copied out of the loop entry because the cards array ends with this call, while the callback
    // runs on a later tap.
    auto tap = c.tap;
    cards_.append(new WorkSpaceSelectionCard(ctx_, c.index == index, [self, tap] {
      if (self) guardedTap(self->ctx_, "sidebar card", [&] { (self->*tap)(); });
    }, c.icon, c.title));
    column_->addWidget(cards_.back(), 0, Qt::AlignHCenter);
  }
  column_->addStretch();
  auto* version = new QLabel(QString("Version ") + build::kAppVersion);
  version->setObjectName("appVersion");
  version->setAlignment(Qt::AlignCenter);
  version->setStyleSheet("color: white;");
  column_->addWidget(version);
}

// home_index is written first, so a page built inside the callback already reads the new index.
void Page1::switchTo(int index, const QString& pageKey) {
  ctx_.home.home_index = index;
  onTabTapped_(index, pageKey);
}

// Text sizes are worked out again from the window's size before the switch, so the next page is
// built with them; this happens even if the user then stays. The question appears only while
// home_page is exactly "pos".
void Page1::setKeluarData(int index, const QString& pageKey) {
  if (QWidget* w = window()) lumora::setSize(ctx_.setting_size, ctx_.setting.ukuran_tulisan, w->width(), w->height());
  if (ctx_.home.home_page != "pos") {
    switchTo(index, pageKey);
    return;
  }
  QPointer<Page1> self(this);
  showAlertDialogProses(this, "Yakin Untuk Keluar Dari Halaman Ini ?, Data Keranjang Akan Di Hapus",
                        [self, index, pageKey] {
                          // The dialog is closed and the counter parked before switchTo, so
                          // parkOnLeave still finds the state of the page being left.
                          if (!self) return;
                          popDialog(self);
                          // A counter's order or visit is parked, not lost.
                          guardedTap(self->ctx_, "setKeluarData", [&] { counters::parkOnLeave(self->ctx_); });
                          self->switchTo(index, pageKey);
                        });
}

// Needs no started shift, unlike the POS and online order cards. When the page is already open the
// tap ends before setStatusVersion.
void Page1::tapMenuUtama() {
  if (ctx_.home.home_index == 0) return;
  setStatusVersion(ctx_, this);
  setKeluarData(0, "halaman_utama");
}

// The gates run in a fixed order: shift started, counter not already open, sisaDataPasses, then
// the printer. The first that stops the tap ends it, and getPOSset is reached only after all of
// them.
void Page1::tapMenuPOS() {
  if (ctx_.akun.status_work == "OFF") {
    ctx_.ui().toast(shell::kStartWorkDulu);
    return;
  }
  setStatusVersion(ctx_, this);
  if (ctx_.home.home_index == 1) return;
  QPointer<Page1> self(this);
  // Starts as false, so a check that fails inside the guard counts as not passed.
  bool passes = false;
  guardedTap(ctx_, "getSisaDataAll", [&] {
    passes = sisaDataPasses(ctx_, this, [self] {
      if (self) QTimer::singleShot(0, self, &Page1::rebuild);
    });
  });
  // Tested before any member is used, in case the sidebar was destroyed during the check.
  if (!self) return;
  if (!passes) {
    QTimer::singleShot(0, this, &Page1::rebuild);  // the sidebar may now read "Start Work"
    return;
  }
  ctx_.formSlots.setResetdata();
  // With the reminder on and no printer connected, the printer sheet takes the place of the
  // counter. It gets no callback to continue, so the user has to tap the card again.
  if (printing::printerReminder(ctx_) && !ctx_.printer.connected) {
    openPrinterSheet(ctx_, this);
    return;
  }
  getPOSset(ctx_, this, [self](int i, const QString& key) {
    if (self) self->switchTo(i, key);
  });
}

void Page1::tapOrderanOnline() {
  if (ctx_.akun.status_work == "OFF") {
    ctx_.ui().toast(shell::kStartWorkDulu);
    return;
  }
  setStatusVersion(ctx_, this);
  // The form slots are reset even when the online orders are already open; only the page switch
  // depends on the index.
  ctx_.formSlots.setResetdata();
  if (ctx_.home.home_index != 2) setKeluarData(2, "orderan_online");
}

// Has no shift check, so the settings can be reached while status_work is "OFF".
void Page1::tapPengaturan() {
  setStatusVersion(ctx_, this);
  if (ctx_.home.home_index != 3) setKeluarData(3, "profil");
}

}  // namespace lumora::app
