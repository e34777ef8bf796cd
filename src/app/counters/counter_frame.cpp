/*
 * Shows a counter as one card with up to two panes, a main page and an opened page beside it,
 * either inside the home screen or pushed as a screen of its own. Which page is open is kept in
 * ctx and not in the widgets: opening, closing and switching change that state and call build,
 * which replaces both panes. start has to run once after the constructor, as it makes the card and
 * does the first build. Work that could remove the control that asked for it is put off to the
 * event loop, and callbacks hold the frame by QPointer.
 */
#include "app/counters/counter_frame.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "app/cashier/pos_icons.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/common/cards.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/navigator.h"
#include "app/common/theme.h"
#include "app/counters/set_klinik.h"
#include "app/counters/set_rental.h"
#include "app/counters/set_restaurant.h"
#include "app/shell/halaman_utama.h"
#include "common/context.h"
#include "common/shared_sizes.h"
#include "counters/counter_state.h"

namespace lumora::app {
namespace {

constexpr char kTanyaKeluar[] = "Yakin Untuk Keluar Dari Halaman Ini ?,";

// The cashier screen pushed over a pushed counter, on the gradient a screen of its own stands on.
class CashierStage : public QWidget {
 public:
  explicit CashierStage(Context& ctx) : ctx_(ctx) {
    setObjectName("counterCashierStage");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(30, 0, 0, 0);
  }
  void setScreen(QWidget* screen) { layout()->addWidget(screen); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, themeColor(ctx_));
    g.setColorAt(1, themeBackgroundColor(ctx_));
    p.fillRect(rect(), g);
  }

 private:
  Context& ctx_;
};

// Makes Return and Enter click the watched button. A disabled button, or another key, falls
// through to the normal handling.
class EnterClicks : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isEnabled()) {
          b->click();
          return true;
        }
      }
    }
    return QObject::eventFilter(o, e);
  }
};

}  // namespace

void clickOnEnter(QAbstractButton* button) {
  // The filter is the button's child, so it lives as long as the button it watches.
  if (button) button->installEventFilter(new EnterClicks(button));
}

CounterFrame::CounterFrame(Context& ctx, PageSwitch home, QWidget* parent)
    : QWidget(parent), ctx_(ctx), home_(std::move(home)) {
  setMinimumSize(300, 400);
  // Every opening of a counter starts the cashier's values afresh.
  auto& pos = ctx_.pos;
  pos.panePriority = PanePriority::both;
  pos.left_page = pos.back_page = pos.right_page = 0;
  pos.item_count = pos.total = 0;
  pos.category = "Semua";
}

// Deletes the pages while the frame's members still exist; left to QWidget's destructor, they
// would go after those members.
CounterFrame::~CounterFrame() { dropPages(); }

// Deleting the card takes the panes and pages under it along, so the pointers into it are cleared
// as well. A second call does nothing, as deleting null is allowed.
void CounterFrame::dropPages() {
  delete card_;
  card_ = nullptr;
  leftPane_ = rightPane_ = leftPage_ = rightPage_ = nullptr;
  menuButton_ = nullptr;
}

void CounterFrame::start() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(pushed() ? 30 : 0, 30, 30, 30);
  card_ = new Card(15, Qt::white, false);
  card_->setObjectName("counterCard");
  outer->addWidget(card_);
  auto* cardLayout = static_cast<QVBoxLayout*>(card_->layout());
  cardLayout->setContentsMargins(0, 0, 0, 0);
  panes_ = new QBoxLayout(QBoxLayout::LeftToRight);
  panes_->setContentsMargins(0, 0, 0, 0);
  panes_->setSpacing(0);
  cardLayout->addLayout(panes_);
  build();
}

// Returns the state by reference, so what is written through it stays in ctx for the next build. A
// key other than the two tested gets the rental state.
counters::CounterPane& CounterFrame::pane() {
  const QString key = pageKey();
  if (key == "pos_restaurant") return ctx_.counters.restaurant;
  if (key == "pos_klinik") return ctx_.counters.klinik;
  return ctx_.counters.rental;
}

// isVisibleTo tells whether the pane would show once the frame does, so the answer holds even
// while the frame itself is hidden.
bool CounterFrame::rightShown() const { return rightPane_ && rightPane_->isVisibleTo(this); }

// Measures the whole window and not the frame: 499 is narrow, 500 is not.
bool CounterFrame::narrow() const { return window()->width() < 500; }

// The bar grows with the text size setting: at 16 one box is about 32.32, four make 129.26, and
// makePane cuts that to 129 pixels.
double CounterFrame::barHeight() const {
  // Four of the cashier screens' base boxes, as their pane bars.
  return 4 * (20.39473684210526 + ctx_.setting.ukuran_tulisan - 4.078947368421052);
}

// Wraps a page in a pane under a title bar. The left bar carries the menu button, and a back
// button when the counter is pushed; the right bar carries the close button. The page becomes the
// pane's child and is deleted with it.
QWidget* CounterFrame::makePane(bool left, QWidget* page, bool roundBothTop) {
  auto* pane = new QWidget;
  pane->setObjectName(left ? "counterKiri" : "counterKanan");
  auto* col = new QVBoxLayout(pane);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  const double r = 15;
  // Only the card's outer corners are rounded: a left pane standing alone gets both, while two
  // panes get one each, so that their bars meet square.
  auto* bar = new RoundedBar(themeColor(ctx_), left || roundBothTop ? r : 0, !left || roundBothTop ? r : 0, 0, 0);
  bar->setObjectName(left ? "counterKiriBar" : "counterKananBar");
  bar->setFixedHeight(static_cast<int>(barHeight()));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 0, 8, 0);
  row->setSpacing(4);
  const int icon = std::max(22, static_cast<int>(ctx_.setting_size.ikon + 4));
  if (left && pushed()) {
    auto* back = posIconButton(PosIcon::back, Qt::white, icon, "Kembali", "counterKembali");
    connect(back, &QToolButton::clicked, this, [this] { backAction(); });
    clickOnEnter(back);
    row->addWidget(back);
  }
  const QString name = QString::fromStdString(ctx_.akun.nama_jenis_usaha);
  auto* title = boldLabel(name, Qt::white, std::max(14.0, ctx_.setting_size.font_judul),
                          left ? "counterKiriTitle" : "counterKananTitle");
  // Ignored keeps a long name from widening the pane; the tooltip still shows it whole.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title->setToolTip(name);
  row->addWidget(title, 1);
  if (left) {
    menuButton_ = posIconButton(PosIcon::menu, Qt::white, icon, "Menu", "counterMenu");
    connect(menuButton_, &QToolButton::clicked, this, [this] { openMenu(); });
    clickOnEnter(menuButton_);
    row->addWidget(menuButton_);
  } else {
    auto* close = posIconButton(PosIcon::clear, Qt::white, icon, "Tutup", "counterTutup");
    connect(close, &QToolButton::clicked, this, [this] { closeRight(); });
    clickOnEnter(close);
    row->addWidget(close);
  }
  col->addWidget(bar);
  page->setParent(pane);
  col->addWidget(page, 1);
  return pane;
}

// Makes both panes anew from the state in ctx. The shared sizes are set first because the panes
// read them while they are made, and the lists of page makers are cleared before fillPages so that
// no entry appears twice.
void CounterFrame::build() {
  // Noted before the old panes go, since hiding the focused control moves the focus and its former
  // place would be lost.
  QWidget* focus = window()->focusWidget();
  const bool focusInside = focus && isAncestorOf(focus);
  guarded(ctx_, "counter", [&] {
    QWidget* w = window();
    setSizePOS(ctx_.setting_size, ctx_.setting.ukuran_tulisan, w->width(), w->height());
    childrenAtas.clear();
    childrenBawah.clear();
    fillPages();
    for (QWidget* old : {leftPane_, rightPane_})
      if (old) {
        old->hide();
        // The click that led here may come from a button in this pane whose code is still running,
        // so the pane is hidden now and deleted later.
        old->deleteLater();
      }
    leftPane_ = rightPane_ = nullptr;
    leftPage_ = rightPage_ = nullptr;
    menuButton_ = nullptr;
    auto& p = pane();
    const bool open = p.right_open;
    // A stored index that doesn't fit the list falls back to the first page: with three pages,
    // both -1 and 3 become 0. For an empty list the test below keeps 0 from being used.
    if (p.right_page < 0 || p.right_page >= static_cast<int>(childrenBawah.size())) p.right_page = 0;
    // The list holds functions that each make a page. fillPages has to leave at least one here, as
    // front on an empty list is undefined.
    leftPage_ = childrenAtas.front()();
    leftPane_ = makePane(true, leftPage_, !open);
    panes_->addWidget(leftPane_);
    if (open && !childrenBawah.empty()) {
      rightPage_ = childrenBawah[p.right_page]();
      rightPane_ = makePane(false, rightPage_, false);
      panes_->addWidget(rightPane_);
    }
  });
  narrow_ = narrow();
  const bool open = rightPane_ != nullptr;
  panes_->setDirection(narrow_ ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  if (leftPane_ && rightPane_) {
    // Stretch factors are whole numbers, so the share is counted in hundredths: 0.6 gives 60 to
    // the left pane and 40 to the right.
    const int share = static_cast<int>(leftShare() * 100 + 0.5);
    panes_->setStretchFactor(leftPane_, share);
    panes_->setStretchFactor(rightPane_, 100 - share);
  }
  // In a narrow window an open right page has the card to itself, unless narrowKeepsLeft asks for
  // both, one above the other.
  if (leftPane_) leftPane_->setVisible(!(open && narrow_ && !narrowKeepsLeft()));
  if (rightPane_) rightPane_->setVisible(true);
  // The keyboard comes into the counter when it opens and stays in it: on the page just opened, or
  // back on the main page.
  if (firstBuild_ || focusInside || window()->focusWidget() == nullptr) {
    // While the frame is hidden the wish is only noted; showEvent carries it out.
    focusPending_ = true;
    if (isVisible()) focusLater();
  }
  firstBuild_ = false;
  emit built();
}

void CounterFrame::reload() { build(); }

void CounterFrame::focusLater() {
  QPointer<CounterFrame> self(this);
  // After the event that led here: a control of the old page may be the one calling.
  QTimer::singleShot(0, this, [self] {
    if (self) self->focusPage();
  });
}

// Puts the keyboard on the right page if there is one, else on the left. The flag is cleared
// before the search, so of several queued calls only the first that finds the frame visible acts.
void CounterFrame::focusPage() {
  if (!focusPending_ || !isVisible()) return;
  focusPending_ = false;
  QWidget* target = rightPane_ ? rightPage_ : leftPage_;
  if (!target || !target->isVisible()) return;
  // A page names the control it starts on by its focus proxy.
  if (target->focusProxy()) {
    target->setFocus(Qt::OtherFocusReason);
    return;
  }
  QWidget* w = target->nextInFocusChain();
  // The focus chain is a ring through the whole window, so controls outside the page are passed
  // over. The walk ends back at the page itself, or after 500 steps.
  for (int guard = 0; w && guard < 500; ++guard, w = w->nextInFocusChain()) {
    if (target->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
    if (w == target) break;
  }
}

void CounterFrame::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (focusPending_) focusLater();
}

void CounterFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Rebuilds only when the width crosses the narrow limit, not at each step of a resize. Before
  // start has run card_ is null, and there is no layout to build into.
  if (card_ && narrow() != narrow_) build();
}

void CounterFrame::paintEvent(QPaintEvent*) {
  if (!pushed()) return;  // inside the home screen its ground shows through
  QPainter p(this);
  QLinearGradient g(0, 0, width(), 0);
  g.setColorAt(0, themeColor(ctx_));
  g.setColorAt(1, themeBackgroundColor(ctx_));
  p.fillRect(rect(), g);
}

// Stores the index unchecked, as build brings one that is out of range back to 0.
void CounterFrame::onTabTappedBawah(int index) {
  ctx_.formSlots.setSpinnertxt(9, "");
  pane().right_page = index;
  build();
}

// The function may be kept longer than the frame lives; once the frame is gone, calling it does
// nothing.
std::function<void(int)> CounterFrame::rightSwitch() {
  QPointer<CounterFrame> self(this);
  return [self](int index) {
    if (self) self->onTabTappedBawah(index);
  };
}

void CounterFrame::openRight(int index) {
  // Has to be set before the call below, which builds from it at once.
  pane().right_open = true;
  onTabTappedBawah(index);
}

void CounterFrame::closeRight() {
  ctx_.formSlots.setResetdata();
  pane().right_open = false;
  onTabTappedBawah(0);
}

QMenu* CounterFrame::openMenu() {
  if (!menuButton_) return nullptr;
  QList<PosMenuEntry> entries;
  // A menu reads "&" as the mark of a shortcut key: "&&" shows the one the text has.
  for (const auto& e : getDataMenu()) entries.push_back({e.icon, QString(e.text).replace("&", "&&"), e.key});
  QPointer<CounterFrame> self(this);
  menu_ = popupMenu(menuButton_, "counterMenuList", entries, [self](const QString& key) {
    if (!self) return;
    // The menu closes first; the choice may rebuild the counter, its button with it.
    QTimer::singleShot(0, self, [self, key] {
      if (self) self->chooseMenu(key);
    });
  });
  return menu_;
}

// Only the key comes back from the menu, so its entry is looked up again in a new list. The first
// match is run, and an unknown key does nothing.
void CounterFrame::chooseMenu(const QString& key) {
  for (const auto& e : getDataMenu())
    if (e.key == key) {
      guarded(ctx_, "counter menu", [&] { e.choose(); });
      return;
    }
}

// Goes one step back, for the back button and for Escape. An open right page is closed first, and
// only a further call leaves the counter.
void CounterFrame::backAction() {
  if (pane().right_open) {
    closeRight();
    return;
  }
  ctx_.formSlots.setResetdata();
  if (!asksOnExit()) {
    // The clinic has no exit of its own on the home screen; a pushed one is left at once.
    if (pushed()) Finish(this);
    return;
  }
  // The right pane's page goes back to its first (nothing to redraw: the pane is closed), so the
  // keyboard returns to the page it left when the question is answered "Tidak".
  ctx_.formSlots.setSpinnertxt(9, "");
  pane().right_page = 0;
  QPointer<CounterFrame> self(this);
  showAlertDialogProses(this, kTanyaKeluar, [self] {
    if (!self) return;
    popDialog(self);
    self->leave();
  });
}

// Leaves in one of three ways: to the main menu, to the home screen's first page, or, without a
// home switch, by finishing the frame itself.
void CounterFrame::leave() {
  if (leavesToMainMenu()) {
    // The tabbed main menu takes the place of every screen above the home screen; beneath it the
    // home screen shows its page of menus again, where its "Menu Utama" card points.
    Navigator* root = rootNavigatorOf(this);
    // Copied to a local, like root, because home_ may replace the page this frame is on, and its
    // members must not be read after that.
    Context& ctx = ctx_;
    if (home_) {
      ctx.home.home_index = 0;
      home_(0, "halaman_utama");
    }
    if (root) root->pushOverFirst(new HalamanUtama(ctx));
    return;
  }
  if (home_) {
    ctx_.home.home_index = 0;
    home_(0, "halaman_utama");
    return;
  }
  Finish(this);
}

void CounterFrame::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    backAction();
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Gives the counter's pages one way to change screens. Inside the home screen it is the home's own
// switch; otherwise the frame answers: "pos" pushes the cashier, its own key reloads it, and
// another key finishes it.
PageSwitch CounterFrame::homeSwitch() {
  if (home_) return home_;
  QPointer<CounterFrame> self(this);
  return [self](int, const QString& key) {
    if (!self) return;
    if (key == "pos") self->pushCashier();
    else if (key == self->pageKey()) self->reload();
    else Finish(self);
  };
}

// Opens the cashier on a stage above this counter. Both are held weakly, since either may be gone
// by the time the cashier asks to move.
void CounterFrame::pushCashier() {
  QPointer<CounterFrame> frame(this);
  auto* stage = new CashierStage(ctx_);
  QPointer<QWidget> stagePtr(stage);
  // The cashier screen's moves of the home screen: back to this counter, or away from it.
  PageSwitch cashierHome = [frame, stagePtr](int, const QString& key) {
    if (key == "pos" || !stagePtr) return;
    // The stage goes first, as it lies on top. This counter's own key leaves the frame standing
    // beneath it; another key finishes the frame too.
    Finish(stagePtr);
    if (frame && key != frame->pageKey()) Finish(frame);
  };
  stage->setScreen(new SetPOSProvider(ctx_, cashierHome));
  Navigate(this, stage, [frame] {
    if (frame) frame->reload();
  });
}

// Returns null for a key that names no counter, so the caller has to check. Unlike in pane, an
// unknown key does not fall back to the rental counter.
QWidget* counterPage(Context& ctx, const QString& pageKey, PageSwitch home, QWidget* parent) {
  if (pageKey == "pos_restaurant") return new SetRestaurant(ctx, std::move(home), parent);
  if (pageKey == "pos_klinik") return new SetKlinik(ctx, std::move(home), parent);
  if (pageKey == "pos_rental") return new SetRental(ctx, std::move(home), parent);
  return nullptr;
}

}  // namespace lumora::app
