#pragma once
// A restaurant or clinic of the devserver's demo shops, from the splash and the login screen on,
// synced, "Online & Offline", its printer a loopback sink and a shift opened on the shift screen;
// the counters reached from the home screen's sidebar and driven by mouse and keyboard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/common/layouts.h"
#include "account/akun.h"
#include "app/account/login.h"
#include "app/cashier/cashier_fixture.h"
#include "app/cashier/pos_layanan.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/set_calculator.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/counters/set_klinik.h"
#include "app/counters/set_restaurant.h"
#include "app/counters/speed_dial.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/shell/home_page.h"
#include "app/shell/page1.h"
#include "app/shell/workspace_selection_card.h"
#include "app/shift/get_view_maps.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "db/db_helper.h"
#include "devserver/dev_server.h"
#include "net/curl_transport.h"
#include "support/dev_server_context.h"
#include "support/escpos_sink.h"
#include "support/recording_qt_ui.h"
#include "sync/sync_download.h"
#include "support/shop_steps.h"
#include "support/started_app.h"

namespace lumora::app {

struct CounterShop {
  using Json = nlohmann::ordered_json;
  struct Here : PositionSource {
    std::optional<PositionFix> read() override { return PositionFix{-6.2, 106.816666, false}; }
  };

  std::unique_ptr<devserver::DevServer> server;
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;
  lumora::testing::EscPosSink sink;
  std::string word;
  int64_t shop;

  // today: the app's clock and the day the devserver's demo rows lie around (the system clock's when unset).
  CounterShop(const std::string& w, int64_t idToko, std::optional<LocalTime> today = std::nullopt)
      : word(w), shop(idToko) {
    devserver::DevServerOptions options;
    options.defaultToken = lumora::testing::kTestDefaultToken;
    options.demoRows = true;
    options.today = today;
    server = std::make_unique<devserver::DevServer>(options);
    server->start();
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "home" / "Documents", server->apiBase(),
                                                   "http://127.0.0.1:1/img/", lumora::testing::kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    if (today) ctx->setClock(std::make_shared<FixedClock>(*today));
    ctx->setPosition(std::make_shared<Here>());
    setMapTilePattern("");
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    lumora::testing::startWithSplash(*ctx, *root);
    login();
    sync::simpandatasinkornisasi(*ctx);
    if (today) ctx->setClock(std::make_shared<FixedClock>(*today));
    auto& db = ctx->db();
    lumora::testing::setKoneksi(db, "Online & Offline");
    lumora::testing::connectPrinter(*ctx, sink.port());
  }
  ~CounterShop() {
    root.reset();
    ctx.reset();
    server->stop();
  }

  std::string table(const std::string& suffix) const { return "t_" + word + suffix; }
  HomePage* home() { return qobject_cast<HomePage*>(root->navigator()->top()); }
  void login() { ASSERT_TRUE(lumora::testing::loginThroughScreen(*root, QString::fromStdString(word + "@lumora.test"))); }
  QWidget* top() { return root->dialogs()->topCard(); }
  void tap(QWidget* w) { lumora::testing::tapWidget(w); }
  void press(QWidget* in, const QString& text) { lumora::testing::pressButton(in, text); }
  void answer(const char* button) {
    ASSERT_TRUE(top());
    tap(top()->findChild<QAbstractButton*>(button));
  }
  bool toasted(const std::string& t) const { return std::find(ui.toasts.begin(), ui.toasts.end(), t) != ui.toasts.end(); }
  WorkSpaceSelectionCard* card(const QString& title) {
    for (auto* c : home()->sidebar()->cards())
      if (c->title() == title) return c;
    return nullptr;
  }

  // The shift screen from the sidebar's top menu.
  GetViewMaps* openShiftScreen() {
    tap(lumora::app::shownChild(home(), "menuAtas_Start Work"));
    (void)QTest::qWaitFor([&] { return top() && top()->findChild<GetViewMaps*>(); }, 5000);
    return top() ? top()->findChild<GetViewMaps*>() : nullptr;
  }
  void startShift() {
    GetViewMaps* s = openShiftScreen();
    ASSERT_TRUE(s);
    tap(s->findChild<QWidget*>("prosesData"));
    ASSERT_TRUE(top());
    ASSERT_EQ(top()->objectName(), "startWorkDialog");
    press(top(), "Start Work");
    ASSERT_EQ(ctx->akun.status_work, "ON");
  }
  void stopShift(int64_t counted) {
    GetViewMaps* s = openShiftScreen();
    ASSERT_TRUE(s);
    tap(s->findChild<QWidget*>("prosesData"));
    ASSERT_TRUE(top());
    if (top()->objectName() == "totalTunaiDialog") {
      QTest::keyClicks(top()->findChild<SetEditTex*>("totalTunai")->lineEdit(), QString::number(counted));
      press(top(), "Simpan");
    }
    ASSERT_EQ(top()->objectName(), "stopWorkDialog");
    press(top(), "Stop Work");
    EXPECT_EQ(ctx->akun.status_work, "OFF");
    // Stopped from the cash entry, the shift screen stays open behind it.
    if (top() && top()->findChild<GetViewMaps*>()) root->dialogs()->popDialog();
  }

  // "Menu POS" and the counter's button of "PILIH METODE POS".
  void openCounter(const QString& button) {
    tap(card("Menu POS"));
    ASSERT_TRUE(top());
    ASSERT_EQ(top()->objectName(), "pilihMetodePos");
    tap(top()->findChild<QAbstractButton*>("pilih_" + button));
  }
  CounterFrame* frame() { return qobject_cast<CounterFrame*>(home()->page()); }
  SetPOSProvider* cashier() { return qobject_cast<SetPOSProvider*>(home()->page()); }
  void choose(const QString& entry) {
    ASSERT_TRUE(frame());
    ASSERT_TRUE(lumora::testing::chooseFromMenu(frame()->openMenu(), QString(entry).replace("&", "&&")))
        << entry.toStdString();
    QApplication::processEvents();
  }
  // The cashier screen's back arrow.
  void back() { tap(cashier()->tampilanKiri()->backButton()); }
  Json cart() { return lumora::testing::cartLinesOf(*ctx); }
  Json rows(const std::string& suffix, const std::string& where = "", const db::SqlValues& values = {}) {
    return ctx->db().query("select * from " + table(suffix) + " " + where, values);
  }
  Json serverRows(const std::string& suffix) { return server->tableRows(shop, table(suffix)); }
  // How many of the server's rows of the table carry the value in the column.
  size_t onServer(const std::string& suffix, const std::string& value, const char* column = "kode_transaksi") {
    size_t n = 0;
    for (const auto& r : serverRows(suffix)) n += r.contains(column) && r[column] == value;
    return n;
  }
  // The server drops the token: the forced logout wipes the tables, keeps the counters' open work and
  // closes the window; the app started again, the next login through its login screen, then "Sync Data".
  void forcedLogoutLoginAndSync() {
    server->revokeTokens();
    account::cekToken(*ctx);
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() != nullptr; }, 5000));
    answer("alertYes");
    ASSERT_TRUE(ctx->db().query("select 1 from sqlite_master where name = ?", {table("_transaksi")}).empty());
    root.reset();  // the closed window's app lets go of the shared ui before the next one takes it
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    lumora::testing::startWithSplash(*ctx, *root);
    login();
    sync::simpandatasinkornisasi(*ctx);
  }
  Json serverRow(const std::string& suffix, const char* column, const std::string& value) {
    for (const auto& r : serverRows(suffix))
      if (r[column] == value) return r;
    return Json();
  }

  // Pays the cart in cash from the pay button: the keypad, the checkout, the save and the receipt.
  void payCash() {
    SetPOSProvider* s = cashier();
    ASSERT_TRUE(s);
    tap(s->tampilanKiri()->payButton());  // "Bayar"
    ASSERT_TRUE(qobject_cast<SetCalculator*>(s->tampilanKiri()->page()));
    for (Qt::Key k : {Qt::Key_9, Qt::Key_Tab, Qt::Key_Tab}) QTest::keyClick(root->windowHandle(), k);
    tap(s->tampilanKiri()->payButton());  // "Lanjut"
    tap(s->tampilanKiri()->payButton());  // "Simpan"
    ASSERT_EQ(s->tampilanKiri()->payButton()->text(), "Selesai");
    tap(s->tampilanKiri()->payButton());  // "Selesai"
    ASSERT_TRUE(top());
    ASSERT_EQ(top()->objectName(), "ShowAlertNotaSimpan");
    tap(top()->findChild<QPushButton*>("notaSelesai"));
  }
};

}  // namespace lumora::app
