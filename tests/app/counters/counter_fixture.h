#pragma once
// A restaurant or clinic stocked with the devserver's demo rows, its home screen shown with a shift
// open, and the counter reached from the sidebar as a cashier reaches it.
#include <QAbstractButton>
#include <QMenu>

#include "app/cashier/cashier_fixture.h"
#include "app/counters/set_klinik.h"
#include "app/counters/set_restaurant.h"
#include "app/shell/home_page.h"
#include "app/shell/page1.h"
#include "app/shell/workspace_selection_card.h"
#include "support/shop_steps.h"

namespace lumora::testing {

// The counters' menus show "&" written as "&&": their entries as the user reads them.
inline QStringList counterMenuTexts(QMenu* menu) {
  QStringList out;
  for (const QString& t : menuTexts(menu)) out.append(QString(t).replace("&&", "&"));
  return out;
}
inline bool chooseCounterMenu(QMenu* menu, const QString& text) {
  return chooseFromMenu(menu, QString(text).replace("&", "&&"));
}

struct CounterWindow : CashierFixture {
  app::HomePage* home = nullptr;

  CounterWindow(const std::string& kode, int64_t shop, QSize size = {1366, 768}) : CashierFixture(kode, shop, size) {
    ctx->akun.status_work = "ON";
    home = new app::HomePage(*ctx);
    root->navigator()->push(home);
    showWindow();
  }
  void tap(QWidget* w) { lumora::testing::tapWidget(w); }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(window(), k, m);
    QApplication::processEvents();
  }
  app::WorkSpaceSelectionCard* card(const QString& title) {
    for (auto* c : home->sidebar()->cards())
      if (c->title() == title) return c;
    return nullptr;
  }
  // "Menu POS", then the counter's button of "PILIH METODE POS".
  void openCounter(const QString& button) {
    tap(card("Menu POS"));
    ASSERT_TRUE(topDialog());
    ASSERT_EQ(topDialog()->objectName(), "pilihMetodePos");
    tap(inDialog<QAbstractButton>("pilih_" + button));
    QApplication::processEvents();
  }
  template <typename T>
  T* page() const {
    return qobject_cast<T*>(home->page());
  }
  app::CounterFrame* frame() const { return qobject_cast<app::CounterFrame*>(home->page()); }
  app::SetPOSProvider* cashier() const { return page<app::SetPOSProvider>(); }
  QMenu* menu() { return frame()->openMenu(); }
  void choose(const QString& entry) {
    ASSERT_TRUE(chooseCounterMenu(menu(), entry)) << entry.toStdString();
    QApplication::processEvents();
    activate();
  }
  // A pop-up menu may leave the offscreen window inactive: its keys and focus come back.
  void activate() {
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
  }
  void answer(const char* button) {
    ASSERT_TRUE(topDialog());
    tap(inDialog<QAbstractButton>(button));
  }
  QString lastToast() const { return ui.toasts.empty() ? QString() : QString::fromStdString(ui.toasts.back()); }
  bool grab(const QString& name) {
    QTest::qWait(30);
    return saveGrab(root.get(), name);
  }
};

}  // namespace lumora::testing
