#pragma once
// A shop's home screen at a till's window size with the sidebar and the menu column, so that a screen
// opened from the menu column gets the content pane the app really gives it (not the whole window);
// and the checks that a figure or a button shows whole there: inside the pane, cut by no scroll area
// or edge, its text not cut short.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <string>

#include "app/common/navigator.h"
#include "app/shell/home_page.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_test_support.h"

namespace lumora::testing {

struct PaneWindow : ShellWindow {
  app::HomePage* home = nullptr;
  app::PageMenu* menu = nullptr;

  explicit PaneWindow(const std::string& kode = "10002", QSize size = {1366, 768}) : ShellWindow(kode, size) {
    ctx->akun.status_work = "ON";
    home = show(new app::HomePage(*ctx));
    menu = home->findChild<app::PageMenu*>();
    EXPECT_NE(menu, nullptr);
    QTest::qWait(20);
  }
  // The content pane: the room the app gives a screen of the menu column.
  app::PageContent* pane() const { return menu->content(); }

  // Taps the menu column's entry nama and answers the screen the pane then shows.
  QWidget* openMenu(const QString& nama) {
    auto* tile = menu->findChild<app::MenuDarkTile*>("menuTile_" + nama);
    EXPECT_NE(tile, nullptr) << nama.toStdString();
    if (!tile) return nullptr;
    QWidget* before = pane()->screen();
    tap(tile);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane()->screen() && pane()->screen() != before; }, 3000));
    QTest::qWait(30);
    return pane()->screen();
  }
  // Shows screen in the pane as an entry's screen is shown.
  template <typename T>
  T* inPane(T* screen) {
    pane()->pages()->replaceTop(screen);
    QTest::qWait(30);
    return screen;
  }
};

// Why w does not show whole inside area (empty when it does): hidden, cut by an ancestor (a scroll
// area's view, a pane's edge) or outside area, or its text longer than its room.
inline std::string notWhole(const QWidget* w, const QWidget* area) {
  if (!w) return "missing";
  const std::string name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
  if (!w->isVisible()) return name + " is hidden";
  const QWidget* top = area->window();
  const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
    const QRect clip(p->mapTo(top, QPoint(0, 0)), p->size());
    if (!clip.contains(r)) return name + " is cut by " + p->metaObject()->className() + " " + p->objectName().toStdString();
    if (p == area) break;
  }
  const QRect a(area->mapTo(top, QPoint(0, 0)), area->size());
  if (!a.contains(r)) return name + " lies outside the pane";
  // The text: one line as wide as its room at most, a wrapped one as high.
  auto wider = [&](const QString& text, const QFontMetrics& fm, int room) -> std::string {
    for (const QString& line : text.split('\n'))
      if (fm.horizontalAdvance(line) > room)
        return name + " cuts \"" + line.toStdString() + "\" (" + std::to_string(fm.horizontalAdvance(line)) + " > " +
               std::to_string(room) + ")";
    return {};
  };
  if (auto* l = qobject_cast<const QLabel*>(w); l && l->pixmap().isNull() && !l->text().isEmpty()) {
    if (l->wordWrap()) {
      if (l->heightForWidth(l->width()) > l->height()) return name + " wraps taller than it is";
      return {};
    }
    return wider(l->text(), l->fontMetrics(), l->contentsRect().width() - 2 * l->margin());
  }
  if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
    return wider(b->text(), b->fontMetrics(), b->contentsRect().width() - 8);
  if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    const QMargins m = e->textMargins();
    return wider(e->text(), e->fontMetrics(), e->contentsRect().width() - m.left() - m.right() - 8);
  }
  return {};
}

inline ::testing::AssertionResult showsWhole(const QWidget* w, const QWidget* area) {
  const std::string why = notWhole(w, area);
  if (why.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << why;
}

// Whether w can be brought whole into view inside area: as it stands, or by scroll areas around it
// whose scroll bar in that direction the user sees.
inline ::testing::AssertionResult reachable(QWidget* w, const QWidget* area) {
  if (!w) return ::testing::AssertionFailure() << "missing";
  for (QWidget* p = w->parentWidget(); p && p != area; p = p->parentWidget()) {
    auto* scroll = qobject_cast<QScrollArea*>(p);
    if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(w)) continue;
    const QRect view = scroll->viewport()->rect();
    const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
    const bool across = at.left() < view.left() || at.right() > view.right();
    const bool down = at.top() < view.top() || at.bottom() > view.bottom();
    if (across && !scroll->horizontalScrollBar()->isVisible())
      return ::testing::AssertionFailure() << w->objectName().toStdString() << " lies beside the view of "
                                           << scroll->objectName().toStdString() << " with no scroll bar to reach it";
    if (down && !scroll->verticalScrollBar()->isVisible())
      return ::testing::AssertionFailure() << w->objectName().toStdString() << " lies below the view of "
                                           << scroll->objectName().toStdString() << " with no scroll bar to reach it";
    scroll->ensureWidgetVisible(w, 0, 0);
  }
  QTest::qWait(5);
  return showsWhole(w, area);
}

}  // namespace lumora::testing
