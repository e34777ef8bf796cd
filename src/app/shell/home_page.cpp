/*
 * Builds the work screen: a sidebar beside a content pane, with a small strip of window buttons
 * laid over the top right corner. Page changes go through onTabTapped, whether they come from the
 * sidebar or from a page that was handed pageSwitch(). It records key and index in ctx.home, asks
 * setDataWidget for a new page when the key differs from the shown one, and then rebuilds the
 * sidebar. The constructor makes its first call the same way, so sidebar, pane and strip must
 * exist by then.
 */
#include "app/shell/home_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cashier/pos_screen.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/common/layouts.h"
#include "app/common/placeholder_page.h"
#include "app/common/theme.h"
#include "app/counters/counter_frame.h"
#include "app/shell/dashboard.h"
#include "app/shell/halaman_utama.h"
#include "app/shell/page1.h"
#include "app/shell/page_menu.h"
#include "app/shell/page_profile.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {
namespace {

// The strip in the theme colour with the window's minimise and close buttons.
class WindowBar : public QWidget {
 public:
  WindowBar(const Context& ctx, QWidget* home) : QWidget(home), color_(themeColor(ctx)) {
    setObjectName("windowBar");
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(22, 4, 10, 4);
    row->setSpacing(4);
    // The icon follows the ikon setting less 5 but stays at least 16: a setting of 30 gives 25 and
    // a button of 35 by 33, a setting of 18 gives 16 and a button of 26 by 24.
    const int size = std::max(16, static_cast<int>(ctx.setting_size.ikon) - 5);
    auto button = [&](const char* name, const char* icon, const char* tip) {
      auto* b = new QPushButton;
      b->setObjectName(name);
      b->setToolTip(tip);
      b->setCursor(Qt::PointingHandCursor);
      b->setFlat(true);
      b->setStyleSheet("QPushButton { border: none; background: transparent; border-radius: 4px; }"
                       "QPushButton:hover { background: rgba(255,255,255,40); }");
      auto* l = new QHBoxLayout(b);
      l->setContentsMargins(0, 0, 0, 0);
      l->addWidget(shellIcon(icon, size, Qt::white));
      b->setFixedSize(size + 10, size + 8);
      row->addWidget(b);
      return b;
    };
    // The question is answered some time after the click, so both steps test this pointer again
    // before reaching the window.
    QPointer<QWidget> where(home);
    connect(button("minimizeButton", "minimize", "Minimize"), &QPushButton::clicked, this, [where] {
      if (where) where->window()->showMinimized();
    });
    connect(button("closeButton", "close", "Tutup"), &QPushButton::clicked, this, [where] {
      if (!where) return;
      showAlertDialogProses(where, "Yakin Untuk Menutup Aplikasi ?", [where] {
        if (!where) return;
        QWidget* window = where->window();
        // The question is taken off the window before the window is asked to close.
        popDialog(window);
        window->close();
      });
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The rounded corner's radius is the bar's height, but at most 50.
    p.fillPath(cornerPath(rect(), 0, 0, 0, std::min<double>(height(), 50)), color_);
  }

 private:
  QColor color_;
};

}  // namespace

HomePage::HomePage(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  setObjectName("HomePage");
  // A new home screen (start-up, or a login after a logout) starts on the page of menus.
  ctx.home.home_page = "halaman_utama";
  ctx.home.home_index = 0;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  sidebar_ = new Page1(ctx, pageSwitch());
  row->addWidget(sidebar_);
  // After a download or a shift change the Dashboard on screen reads its figures again.
  connect(sidebar_, &Page1::storeChanged, this, [this] {
    // Does nothing when the pane shows a page without a Dashboard; a failed reload is handled by
    // guarded.
    if (auto* dashboard = page_ ? qobject_cast<Dashboard*>(shownChild(page_, "Dashboard")) : nullptr)
      guarded(ctx_, "Dashboard", [&] { dashboard->reload(); });
  });
  auto* paneBox = new QWidget;
  paneBox->setObjectName("homeContent");
  pane_ = new QVBoxLayout(paneBox);
  pane_->setContentsMargins(0, 20, 0, 0);
  row->addWidget(paneBox, 1);
  titleBar_ = new WindowBar(ctx, this);
  // Has to come after titleBar_ is set, because onTabTapped raises it.
  onTabTapped(ctx.home.home_index, QString::fromStdString(ctx.home.home_page));
  placeTitleBar();
}

// The returned function holds a guarded pointer, so a page that calls it after this screen is gone
// changes nothing.
PageSwitch HomePage::pageSwitch() {
  QPointer<HomePage> self(this);
  return [self](int index, const QString& key) {
    if (self) self->onTabTapped(index, key);
  };
}

// Creates a fresh widget on each call and leaves placing it to the caller. Counter keys are tried
// before the fixed names, and a null from counterPage means the key is not a counter's. An unknown
// key gets an empty label, so the pane still has something to hold.
QWidget* HomePage::setDataWidget(const QString& key) {
  if (key == "pos") return setPOSProvider(ctx_, pageSwitch(), nullptr);
  if (QWidget* counter = counterPage(ctx_, key, pageSwitch())) return counter;
  if (key == "halaman_utama") return new PageMenu(ctx_);
  if (key == "profil") return new PageProfile(ctx_);
  if (key == "orderan_online") return new OrderanOnline(ctx_);
  auto* empty = new QLabel;
  empty->setObjectName("homeEmptyPage");
  return empty;
}

void HomePage::onTabTapped(int index, const QString& key) {
  ctx_.home.home_page = key.toStdString();
  ctx_.home.home_index = index;
  // A tap with the key already shown keeps the page and what the user entered there; just the
  // index and the sidebar change.
  if (!page_ || key != shownKey_) {
    QWidget* next = setDataWidget(key);
    if (page_) {
      pane_->replaceWidget(page_, next);
      page_->hide();
      // Deleted later, since the switch may have been called from a handler inside this very page;
      // until then it is hidden.
      page_->deleteLater();
    } else {
      pane_->addWidget(next);
    }
    page_ = next;
    shownKey_ = key;
  }
  sidebar_->rebuild();
  // A newly added page could otherwise cover the buttons.
  titleBar_->raise();
}

void HomePage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(QPointF(0, 0), QPointF(width(), 0));
  g.setSpread(QGradient::ReflectSpread);
  g.setColorAt(0, themeColor(ctx_));
  g.setColorAt(1, themeBackgroundColor(ctx_));
  p.fillRect(rect(), g);
}

void HomePage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeTitleBar();
}

// The strip belongs to no layout, so it is positioned by hand at each resize: in a window 1280
// wide, a strip 90 wide starts at x 1190.
void HomePage::placeTitleBar() {
  titleBar_->adjustSize();
  const QSize s = titleBar_->sizeHint();
  titleBar_->setGeometry(width() - s.width(), 0, s.width(), s.height());
  titleBar_->raise();
}

}  // namespace lumora::app
