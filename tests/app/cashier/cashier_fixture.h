#pragma once
// A shop of one kind stocked with the devserver's demo rows in its local tables, a root window and
// the cashier screen in it.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <memory>
#include <set>

#include "app/cashier/pos_screen.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/toast.h"
#include "app/startup/my_app.h"
#include "devserver/demo_rows.h"
#include "support/app_fixture.h"
#include "support/recording_qt_ui.h"
#include "support/shop_tables.h"
#include "support/test_context.h"

namespace lumora::testing {

inline const char* namaJenisUsaha(const std::string& kode) {
  static const std::map<std::string, const char*> names = {
      {"10001", "Minimarket"}, {"10002", "Retail"}, {"10003", "Resto"}, {"10004", "Elektronik"},
      {"10005", "Otomotif"},   {"10006", "Jasa"},   {"10007", "Klinik"}, {"10008", "Rental"}};
  return names.at(kode);
}

// Copies the devserver's demo rows of shop idToko into the local tables (the columns they have), dated
// around the context's today.
inline void stockDemoRows(Context& ctx, int64_t idToko) {
  auto& db = ctx.db();
  for (const auto& [table, rows] : devserver::demoRows(idToko, ctx.pos.tabel_kode, ctx.clock().now())) {
    std::set<std::string> columns;
    for (const auto& c : db.query("select name from pragma_table_info(?)", {table}))
      columns.insert(c["name"].get<std::string>());
    if (columns.empty()) continue;
    db.transaction([&] {
      for (const auto& row : rows) {
        nlohmann::ordered_json kept = nlohmann::ordered_json::object();
        for (const auto& [k, v] : row.items())
          if (columns.count(k)) kept[k] = v;
        insertRow(db, table, kept);
      }
    });
  }
}

// The cart lines of the shop's line table, and the sum of their totals.
inline nlohmann::ordered_json cartLinesOf(Context& ctx) {
  const std::string log = "t_" + ctx.pos.tabel_kode + "_transaksi_log";
  return ctx.db().query("select * from " + log + " where status_transaksi = 'Keranjang' order by id_" + log);
}
inline int64_t cartSumOf(Context& ctx) {
  int64_t sum = 0;
  for (const auto& l : cartLinesOf(ctx)) sum += l["total"].get<int64_t>();
  return sum;
}

struct CashierFixture {
  TempDir dir;
  RecordingQtUi ui;
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(LocalTime{2024, 5, 1, 10, 0, 0});
  std::unique_ptr<Context> ctx;
  std::unique_ptr<app::MyApp> root;
  app::SetPOSProvider* screen = nullptr;
  int64_t idToko;

  // kode: the shop's kind code; idToko: the fixture shop whose demo rows stock it.
  explicit CashierFixture(const std::string& kode, int64_t shop, QSize size = {1366, 768}) : idToko(shop) {
    ctx = std::make_unique<Context>(
        ContextOptions{dir.path() / "Documents", "http://127.0.0.1:1/api/", "http://127.0.0.1:1/img/", "DEVLUMOx"}, ui);
    ctx->setClock(clock);
    ctx->setRandom(std::make_shared<SeededRandom>(7));
    openShop(*ctx, kode, std::to_string(shop));
    ctx->akun.nama_jenis_usaha = namaJenisUsaha(kode);
    stockDemoRows(*ctx, shop);
    root = std::make_unique<app::MyApp>(*ctx, ui);
    root->resize(size);
    setSize(ctx->setting_size, ctx->setting.ukuran_tulisan, size.width(), size.height());
  }

  // Pushes the cashier screen on its own (as the tabbed main menu does) and shows the window.
  app::SetPOSProvider* open(app::PageSwitch home = {}) {
    screen = new app::SetPOSProvider(*ctx, std::move(home));
    root->navigator()->push(screen);
    showWindow();
    return screen;
  }
  void showWindow() {
    root->show();
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
    QApplication::processEvents();
  }

  template <typename T>
  T* find(const QString& name) const {
    return root->findChild<T*>(name);
  }
  QWindow* window() const { return root->windowHandle(); }

  // Keys typed on the keyboard into whatever has the focus in the window.
  void typeOnKeyboard(const QString& text) {
    for (QChar c : text) QTest::keyClick(window(), c.toLatin1());
  }
  void pressEnter() { QTest::keyClick(window(), Qt::Key_Return); }

  // The card of the top dialog (null when none is open).
  QWidget* topDialog() const { return root->dialogs()->topCard(); }
  template <typename T>
  T* inDialog(const QString& name) const {
    QWidget* card = topDialog();
    return card ? card->findChild<T*>(name) : nullptr;
  }
  nlohmann::ordered_json cartLines() { return cartLinesOf(*ctx); }
  int64_t cartSum() { return cartSumOf(*ctx); }
  bool toasted(const std::string& text) const {
    return std::find(ui.toasts.begin(), ui.toasts.end(), text) != ui.toasts.end();
  }
};

// Clicks the entry of an open menu.
inline bool chooseFromMenu(QMenu* menu, const QString& text) {
  if (!menu) return false;
  for (QAction* a : menu->actions())
    if (a->text() == text) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      QApplication::processEvents();
      return true;
    }
  return false;
}

inline QStringList menuTexts(QMenu* menu) {
  QStringList out;
  if (menu)
    for (QAction* a : menu->actions()) out.append(a->text());
  return out;
}

// Chooses a drop-down's entry by keyboard, as a cashier stepping through it with the arrow keys.
inline bool chooseInCombo(QComboBox* combo, const QString& text) {
  const int target = combo ? combo->findText(text) : -1;
  if (target < 0) return false;
  combo->setFocus();
  for (int step = 0; step < combo->count() && combo->currentIndex() != target; ++step)
    QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  QApplication::processEvents();
  return combo->currentText() == text;
}

// Types text into a slot-bound field, replacing what it shows.
inline void typeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

}  // namespace lumora::testing
