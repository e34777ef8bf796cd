#pragma once
// One demo shop of the devserver, logged in and synced, with the tabbed main menu's page open: the
// cashier screen opened from it and driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "account/akun.h"
#include "account/login.h"
#include "common/dates.h"
#include "db/db_helper.h"
#include "app/cashier/cashier_fixture.h"
#include "app/cashier/pos_layanan.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/pos_widgets.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/dialogs.h"
#include "app/common/placeholder_page.h"
#include "app/shell/home_page.h"
#include "app/shell/page_menu.h"
#include "app/startup/my_app.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "startup/startup.h"
#include "support/dev_server_context.h"
#include "support/recording_qt_ui.h"
#include "sync/sync_download.h"

namespace lumora::app {

// The sum of the rows' total: what their transaction's header holds.
inline int64_t totalOf(const nlohmann::ordered_json& rows) {
  int64_t total = 0;
  for (const auto& r : rows) total += r["total"].get<int64_t>();
  return total;
}

struct DemoShop {
  std::unique_ptr<devserver::DevServer> server;
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;

  // history: the devserver also keeps the shop's past days, as scripts/run starts it.
  explicit DemoShop(const std::string& word, bool history = false) {
    devserver::DevServerOptions options;
    options.defaultToken = lumora::testing::kTestDefaultToken;
    options.demoRows = true;
    options.demoHistory = history;
    server = std::make_unique<devserver::DevServer>(options);
    server->start();
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "home" / "Documents", server->apiBase(),
                                                   "http://127.0.0.1:1/img/", lumora::testing::kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    root->navigator()->push(new PlaceholderPage(*ctx, "menu", "Menuutama", "Menu Utama"));
    root->show();
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
    EXPECT_TRUE(account::setLogin(*ctx, word + "@lumora.test", "demo12345"));
    EXPECT_TRUE(startup::ModulLoading(*ctx).has_value());
    sync::simpandatasinkornisasi(*ctx);
    ctx->setClock(std::make_shared<FixedClock>(LocalTime{2024, 5, 1, 10, 0, 0}));
    EXPECT_EQ(ctx->pos.tabel_kode, word);
  }
  ~DemoShop() {
    root.reset();
    ctx.reset();
    server->stop();
  }

  // A shift open since the clock's time and the home screen on its page of menus.
  PageMenu* homeWithShift() {
    db::insertSqlite(ctx->db(), "t_checking", "id, id_toko, waktu_start, waktu_stop, tgl, status", "?, ?, ?, '', ?, 'ON'",
                     {int64_t{90}, ctx->akun.id_toko, getDateTime(ctx->clock()), getDate(ctx->clock())});
    account::setToken(*ctx);
    auto* home = new HomePage(*ctx);
    root->navigator()->push(home);
    settle();
    return qobject_cast<PageMenu*>(home->page());
  }
  void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
  }
  void click(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  QWidget* top() { return root->dialogs()->topCard(); }
  template <typename T>
  T* inTop(const char* name = nullptr) {
    return top() ? (name ? top()->findChild<T*>(name) : top()->findChild<T*>()) : nullptr;
  }

  // POS.getPOSset, choosing the shop counter where the kind asks.
  SetPOSProvider* openCashier(const QString& cashierButton = "") {
    POS::getPOSset(*ctx, root.get());
    if (!cashierButton.isEmpty()) {
      auto* b = root->dialogs()->topCard()->findChild<QPushButton*>("pilihKasir");
      EXPECT_EQ(b->text(), cashierButton);
      QTest::mouseClick(b, Qt::LeftButton);
    }
    QApplication::processEvents();
    return qobject_cast<SetPOSProvider*>(root->navigator()->top());
  }
  nlohmann::ordered_json cart() { return lumora::testing::cartLinesOf(*ctx); }
  int64_t cartSum() { return lumora::testing::cartSumOf(*ctx); }
  bool toasted(const std::string& t) { return std::find(ui.toasts.begin(), ui.toasts.end(), t) != ui.toasts.end(); }
  void kind(SetPOSProvider* s, const QString& text) {
    QTest::mouseClick(s->tampilanKanan()->kindsButton(), Qt::LeftButton);
    ASSERT_TRUE(lumora::testing::chooseFromMenu(s->tampilanKanan()->openMenu(), text));
  }
  void openRow(SetPOSProvider* s, int i) {
    auto* list = qobject_cast<LayananList*>(s->tampilanKanan()->getDataKanan());
    ASSERT_TRUE(list);
    QApplication::processEvents();  // the list drawn anew after the cart changed is laid out
    QTest::mouseClick(list->row(i)->findChild<QWidget*>("layananRow"), Qt::LeftButton);
    ASSERT_TRUE(root->dialogs()->topCard());
  }
  void tick(const QString& name) {
    for (auto* box : root->dialogs()->topCard()->findChildren<QCheckBox*>("pekerjaOption"))
      if (box->text() == name) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
  }
  void tambahkan() {
    QTest::mouseClick(root->dialogs()->topCard()->findChild<QPushButton*>("tambahkanYa"), Qt::LeftButton);
  }
  // What the cart pane shows agrees with the core's totals and the lines.
  void expectTotals(SetPOSProvider* s) {
    EXPECT_EQ(ctx->pos.total, cartSum());
    EXPECT_EQ(s->tampilanKiri()->totalLabel()->text(), "Total :  " + rupiahText(static_cast<double>(cartSum())));
  }
};

}  // namespace lumora::app
