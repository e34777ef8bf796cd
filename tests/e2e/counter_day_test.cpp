// A whole counter day of the retail demo shop against the devserver: log in, open a shift on the
// shift screen, open "Menu POS", sell for cash (receipt on the loopback printer) and non-cash, hold a
// third sale, close the shift with the counted cash and print the closing report. Online, every sale
// reaches the server at once; offline, the stop waits until "Resubmit Data" has delivered them.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/common/layouts.h"
#include "app/account/login.h"
#include "app/cashier/pos_produk.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/set_edit_tex.h"
#include "app/printing/receipt_dialogs.h"
#include "app/shell/home_page.h"
#include "app/shell/page1.h"
#include "app/shell/workspace_selection_card.h"
#include "app/shift/get_view_maps.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "app/sync/resubmit_data.h"
#include "common/dates.h"
#include "common/money.h"
#include "db/db_helper.h"
#include "sales/drafts.h"
#include "sales/provide_controller.h"
#include "sales/simpan_data.h"
#include "shift/shift.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/printing_app.h"
#include "support/recording_qt_ui.h"
#include "support/started_app.h"
#include "sync/sync_download.h"
#include "support/shop_steps.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

constexpr int64_t kRetail = 2;

struct Here : PositionSource {
  std::optional<PositionFix> read() override { return PositionFix{-6.2, 106.816666, false}; }
};

std::string lr(const std::string& l, const std::string& r) { return l + std::string(32 - l.size() - r.size(), ' ') + r; }

struct CounterDay {
  std::unique_ptr<devserver::DevServer> server;
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;
  lumora::testing::EscPosSink sink;

  QSize size;

  explicit CounterDay(const std::string& koneksi, QSize screen = QSize(1366, 768)) : size(screen) {
    devserver::DevServerOptions options;
    options.defaultToken = lumora::testing::kTestDefaultToken;
    options.demoRows = true;
    server = std::make_unique<devserver::DevServer>(options);
    server->start();
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "home" / "Documents", server->apiBase(),
                                                   "http://127.0.0.1:1/img/", lumora::testing::kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    ctx->setPosition(std::make_shared<Here>());
    setMapTilePattern("");
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(size);
    lumora::testing::startWithSplash(*ctx, *root);
    login();
    sync::simpandatasinkornisasi(*ctx);  // "Sync Data": the shop's rows, its staff among them
    auto& db = ctx->db();
    lumora::testing::setKoneksi(db, koneksi);
    lumora::testing::connectPrinter(*ctx, sink.port());
  }
  ~CounterDay() {
    root.reset();
    ctx.reset();
    server->stop();
  }

  HomePage* home() { return qobject_cast<HomePage*>(root->navigator()->top()); }
  void login() { ASSERT_TRUE(lumora::testing::loginThroughScreen(*root, "retail@lumora.test")); }
  QWidget* top() { return root->dialogs()->topCard(); }
  void tap(QWidget* w) { lumora::testing::tapWidget(w); }
  void press(QWidget* in, const QString& text) { lumora::testing::pressButton(in, text); }
  // The sidebar's top-menu entry for shifts, whatever it reads now.
  GetViewMaps* openShiftScreen() {
    QWidget* entry = lumora::app::shownChild(home(), "menuAtas_Start Work");
    tap(entry);
    (void)QTest::qWaitFor([&] { return top() && top()->findChild<GetViewMaps*>(); }, 5000);
    return top() ? top()->findChild<GetViewMaps*>() : nullptr;
  }
  void startShift() {
    GetViewMaps* s = openShiftScreen();
    ASSERT_TRUE(s);
    tap(s->findChild<QWidget*>("prosesData"));
    ASSERT_TRUE(top());
    ASSERT_EQ(top()->objectName(), "startWorkDialog");
    EXPECT_EQ(top()->findChild<QComboBox*>("namaKasir")->currentText(), "Dewi Lestari");
    press(top(), "Start Work");
    ASSERT_EQ(ctx->akun.status_work, "ON");
  }
  SetPOSProvider* openCashier() {
    WorkSpaceSelectionCard* pos = nullptr;
    for (auto* c : home()->sidebar()->cards())
      if (c->title() == "Menu POS") pos = c;
    tap(pos);
    (void)QTest::qWaitFor([&] { return home()->findChild<SetPOSProvider*>() != nullptr; }, 5000);
    return home()->findChild<SetPOSProvider*>();
  }
  void addTiles(SetPOSProvider* s, std::initializer_list<int> tiles) {
    auto* grid = qobject_cast<POSGrid*>(s->tampilanKanan()->getDataKanan());
    ASSERT_TRUE(grid);
    for (int i : tiles) QTest::mouseClick(grid->tile(i), Qt::LeftButton);
    QApplication::processEvents();
  }
  // Finishes the cart as a paid sale of the payment kind; answers its code.
  std::string finishSale(const std::string& jenis, const std::string& kode) {
    auto& form = ctx->formSlots;
    form.setEdit(10)->setText(kode);
    form.setEdit(11)->setText("Pelanggan");
    form.setSpinnertxt(12, jenis);
    form.setSpinnertxt(13, "Tersimpan");
    ctx->pos.paid = ctx->pos.total;
    ctx->pos.remaining = 0;
    EXPECT_TRUE(sales::setSimpanData(*ctx));
    return kode;
  }
  int64_t total(const std::string& kode) {
    auto rows = ctx->db().query("select total from t_retail_transaksi where kode_transaksi = ?", {kode});
    return rows.empty() ? -1 : rows[0]["total"].get<int64_t>();
  }
  Json serverSales() {
    Json out = Json::array();
    // Today's sales only: the demo shop also holds back-office transactions and earlier sales.
    for (const auto& h : server->tableRows(kRetail, "t_retail_transaksi"))
      if (h["id_jenis_transaksi"] == 7 && h["tgl"] == getDate(ctx->clock())) out.push_back(h);
    return out;
  }
  size_t serverLines(const std::string& kode) {
    size_t n = 0;
    for (const auto& l : server->tableRows(kRetail, "t_retail_transaksi_log")) n += l["kode_transaksi"] == kode;
    return n;
  }
  int64_t queued() { return ctx->db().query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>(); }

  // The keyboard alone.
  static QWidget* focus() { return QApplication::focusWidget(); }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(root->windowHandle(), k, m);
    QApplication::processEvents();
  }
  void type(const QString& text) {
    for (QChar c : text) QTest::keyClick(root->windowHandle(), c.toLatin1(), Qt::NoModifier, 150);
  }
  // Tab until the focus is on what found recognises (at most `most` presses).
  bool tabTo(const std::function<bool(QWidget*)>& found, int most = 120, bool backwards = false) {
    for (int i = 0; i < most; ++i) {
      if (focus() && found(focus())) return true;
      key(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return focus() && found(focus());
  }
  static std::function<bool(QWidget*)> named(const QString& name) {
    return [name](QWidget* w) { return w->objectName() == name; };
  }
  static std::function<bool(QWidget*)> button(const QString& text) {
    return [text](QWidget* w) {
      auto* b = qobject_cast<QAbstractButton*>(w);
      return b && b->text() == text;
    };
  }

  // The day's sales: cash with its receipt printed, non-cash, and a held third.
  void sell(SetPOSProvider* s, std::string& cash, std::string& nonCash) {
    addTiles(s, {0, 3});
    cash = finishSale("TUNAI", "PJ-DAY-1");
    NotaDialog* dialog = ShowAlertNotaSimpan(*ctx, root.get(), QString::fromStdString(cash), [] {});
    ASSERT_TRUE(dialog);
    tap(dialog->findChild<QPushButton*>("notaCetakSelesai"));
    addTiles(s, {5});
    nonCash = finishSale("NON TUNAI", "PJ-DAY-2");
    addTiles(s, {7});
    ASSERT_TRUE(sales::setSimpanDraft(*ctx));
    ctx->provideController().deleteAlldataKeranjangProvider(*ctx);
  }
  // The total bar shows the whole amount beside the whole pay button, inside the window.
  void checkTotalBar(SetPOSProvider* s) {
    QApplication::processEvents();
    auto* amount = s->findChild<QLabel*>("posTotal");
    auto* pay = s->findChild<QPushButton*>("posBayar");
    ASSERT_TRUE(amount && pay);
    const QRect a(amount->mapTo(root.get(), QPoint()), amount->size());
    const QRect p(pay->mapTo(root.get(), QPoint()), pay->size());
    const QRect window(QPoint(), size);
    EXPECT_FALSE(a.intersects(p)) << "amount " << a.x() << "+" << a.width() << ", pay " << p.x();
    EXPECT_TRUE(window.contains(a));
    EXPECT_TRUE(window.contains(p));
    for (const QString& line : amount->text().split('\n'))
      EXPECT_GE(amount->width(), amount->fontMetrics().horizontalAdvance(line)) << line.toStdString();
    EXPECT_TRUE(amount->text().contains(QString::fromStdString(rupiah(static_cast<double>(ctx->pos.total)))));
    EXPECT_GE(pay->width(), pay->fontMetrics().horizontalAdvance(pay->text()));
    EXPECT_EQ(root->size(), size);
  }
  // The morning: a shift opened on the shift screen, the cashier opened from "Menu POS", the sales.
  void morning(std::string& cash, std::string& nonCash) {
    ctx->printstopwork = {true, true, true};
    startShift();
    SetPOSProvider* s = openCashier();
    ASSERT_TRUE(s);
    sell(s, cash, nonCash);
    addTiles(s, {1, 2});
    checkTotalBar(s);
    lumora::testing::saveGrab(root.get(), QString("e2e_counter_day_cashier_%1.png").arg(size.width()));
    ctx->provideController().deleteAlldataKeranjangProvider(*ctx);
  }
  // The shift screen again: the counted cash, the stop confirmation, "Stop Work".
  void stopShift(int64_t counted) {
    GetViewMaps* s = openShiftScreen();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->findChild<QLabel*>("shiftTitle")->text(), "Stop Work");
    tap(s->findChild<QWidget*>("prosesData"));
    ASSERT_TRUE(top());
    ASSERT_EQ(top()->objectName(), "totalTunaiDialog");
    QTest::keyClicks(top()->findChild<SetEditTex*>("totalTunai")->lineEdit(), QString::number(counted));
    press(top(), "Simpan");
    ASSERT_EQ(top()->objectName(), "stopWorkDialog");
    QApplication::processEvents();
    lumora::testing::saveGrab(root.get(), "e2e_counter_day_stop.png");
    press(top(), "Stop Work");
    EXPECT_EQ(ctx->akun.status_work, "OFF");
  }
  // The receipt and the closing report, in the order printed.
  std::vector<Lines> printouts(size_t n) {
    std::vector<Lines> out;
    for (const auto& job : lumora::testing::printouts(sink, n)) out.push_back(lumora::testing::escPosLines(job));
    return out;
  }
  void checkDay(const std::string& cash, const std::string& nonCash) {
    const std::string shiftId = ctx->akun.id_checking;
    const Json shiftRow = server->tableRows(kRetail, "t_checking").back();
    EXPECT_EQ(std::to_string(shiftRow["id"].get<int64_t>()), shiftId);
    EXPECT_FALSE(shiftRow["waktu_start"].get<std::string>().empty());
    EXPECT_FALSE(shiftRow["waktu_stop"].get<std::string>().empty());
    EXPECT_EQ(shiftRow["nama_kasir"], "Dewi Lestari");
    const Json sales = serverSales();
    ASSERT_EQ(sales.size(), 2u) << "the two sales, once each; the held sale stays here";
    for (const auto& h : sales) EXPECT_EQ(std::to_string(h["id_checkin"].get<int64_t>()), shiftId);
    EXPECT_EQ(serverLines(cash), 2u);
    EXPECT_EQ(serverLines(nonCash), 1u);
    EXPECT_EQ(queued(), 0);

    const auto jobs = printouts(2);
    ASSERT_EQ(jobs.size(), 2u);
    const auto has = [](const Lines& l, const std::string& t) { return std::find(l.begin(), l.end(), t) != l.end(); };
    EXPECT_TRUE(has(jobs[0], lr("Total Biaya", rupiah(static_cast<double>(total(cash)))))) << "the cash receipt";
    const Lines& report = jobs[1];
    EXPECT_TRUE(has(report, lr("TUNAI ", rupiah(static_cast<double>(total(cash))))));
    EXPECT_TRUE(has(report, lr("NON TUNAI ", rupiah(static_cast<double>(total(nonCash))))));
    EXPECT_TRUE(has(report, lr("TOTAL ", rupiah(static_cast<double>(total(cash) + total(nonCash))))));
    EXPECT_TRUE(has(report, lr("Transaksi Selesai ", "2")));
    EXPECT_TRUE(has(report, lr("Transaksi Draft ", "0"))) << "a held sale carries no shift";
    EXPECT_TRUE(has(report, lr("JUMLAH TRANSAKSI ", "2")));
  }
};

TEST(CounterDay, OnlineEverySaleReachesTheServerAtOnce) {
  CounterDay day("Online & Offline");
  std::string cash, nonCash;
  day.morning(cash, nonCash);
  EXPECT_EQ(day.queued(), 0);
  day.stopShift(200000);
  EXPECT_EQ(day.server->tableRows(kRetail, "t_checking").back()["total_tunai"], 200000);
  day.checkDay(cash, nonCash);
}

// The same day on the small till screen: nothing a cashier needs is cut.
TEST(CounterDay, OnASmallTillScreen) {
  CounterDay day("Online & Offline", QSize(1024, 600));
  std::string cash, nonCash;
  day.morning(cash, nonCash);
  EXPECT_EQ(day.queued(), 0);
  day.stopShift(200000);
  day.checkDay(cash, nonCash);
}

// The day by keyboard alone: the sidebar's entries show the focus, open with Enter and close with
// Escape, Tab stays in an overlay, Enter presses the focused button, arrows walk the catalogue,
// Ctrl+Enter pays from a tile and Enter in the search field is no scan.
TEST(CounterDay, ByKeyboardAlone) {
  CounterDay day("Online & Offline");
  day.root->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(day.root.get()));

  ASSERT_TRUE(day.tabTo(CounterDay::named("menuAtas_Sync Data")));
  QWidget* entry = CounterDay::focus();
  const QImage focused = entry->grab().toImage();
  day.key(Qt::Key_Tab);
  EXPECT_NE(entry->grab().toImage(), focused) << "the focus shows on the entry";

  for (const char* name : {"menuAtas_Sync Data", "menuAtas_Resubmit Data", "menuAtas_Start Work"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(day.tabTo(CounterDay::named(name)));
    day.key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return day.top() != nullptr; }, 5000));
    QWidget* card = day.top();
    for (int i = 0; i < 15; ++i) {
      day.key(Qt::Key_Tab);
      ASSERT_TRUE(CounterDay::focus() == card || card->isAncestorOf(CounterDay::focus())) << "Tab left the overlay";
    }
    day.key(Qt::Key_Escape);
    EXPECT_EQ(day.root->dialogs()->openCount(), 0);
  }

  // The shift starts with Tab and Enter only.
  ASSERT_TRUE(day.tabTo(CounterDay::named("menuAtas_Start Work")));
  day.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.top() != nullptr; }, 5000));
  ASSERT_TRUE(day.tabTo(CounterDay::named("prosesData")));
  day.key(Qt::Key_Return);
  ASSERT_EQ(day.top()->objectName(), "startWorkDialog");
  ASSERT_TRUE(day.tabTo(CounterDay::button("Start Work")));
  day.key(Qt::Key_Return);
  ASSERT_EQ(day.ctx->akun.status_work, "ON");
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.root->dialogs()->openCount() == 0; }, 5000));

  // "Menu POS", then the catalogue by arrows and Enter.
  ASSERT_TRUE(day.tabTo([](QWidget* w) {
    auto* c = qobject_cast<WorkSpaceSelectionCard*>(w);
    return c && c->title() == "Menu POS";
  }));
  day.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.home()->findChild<SetPOSProvider*>() != nullptr; }, 5000));
  auto* s = day.home()->findChild<SetPOSProvider*>();
  ASSERT_TRUE(day.tabTo([](QWidget* w) { return qobject_cast<ProdukTile*>(w) != nullptr; }));
  auto* grid = qobject_cast<POSGrid*>(s->tampilanKanan()->getDataKanan());
  ASSERT_EQ(CounterDay::focus(), grid->tile(0));
  day.key(Qt::Key_Right);
  day.key(Qt::Key_Down);
  ASSERT_EQ(CounterDay::focus(), grid->tile(1 + POSGrid::kColumns));
  day.key(Qt::Key_Return);
  ASSERT_EQ(s->cart().listKeranjang.size(), 1u);

  // Enter in the search field searches; it is no barcode scan.
  ASSERT_TRUE(day.tabTo(CounterDay::named("posSearch"), 120, true));
  day.type("kopi susu 1");
  day.key(Qt::Key_Return);
  for (const auto& t : day.ui.screenToasts) EXPECT_EQ(t.find("Produk Barcode"), std::string::npos) << t;

  // Ctrl+Enter pays from a tile; Escape goes back; Enter presses the focused "Bayar".
  ASSERT_TRUE(day.tabTo([](QWidget* w) { return qobject_cast<ProdukTile*>(w) != nullptr; }));
  day.key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(day.ctx->pos.pay_label, "Lanjut");
  day.key(Qt::Key_Escape);
  EXPECT_EQ(day.ctx->pos.pay_label, "Bayar");
  ASSERT_TRUE(day.tabTo(CounterDay::named("posBayar")));
  day.key(Qt::Key_Return);
  EXPECT_EQ(day.ctx->pos.pay_label, "Lanjut");
  day.key(Qt::Key_Escape);
  lumora::testing::saveGrab(day.root.get(), "e2e_counter_day_keyboard_cashier.png");

  // The stop: the counted cash and "Stop Work" confirmed with Enter.
  ASSERT_TRUE(day.tabTo(CounterDay::named("menuAtas_Start Work")));
  day.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.top() != nullptr; }, 5000));
  ASSERT_TRUE(day.tabTo(CounterDay::named("prosesData")));
  day.key(Qt::Key_Return);
  ASSERT_EQ(day.top()->objectName(), "totalTunaiDialog");
  ASSERT_TRUE(day.tabTo([](QWidget* w) { return qobject_cast<QLineEdit*>(w) != nullptr; }));
  day.type("150000");
  ASSERT_TRUE(day.tabTo(CounterDay::button("Simpan")));
  day.key(Qt::Key_Return);
  ASSERT_EQ(day.top()->objectName(), "stopWorkDialog");
  ASSERT_TRUE(day.tabTo(CounterDay::button("Stop Work")));
  day.key(Qt::Key_Return);
  EXPECT_EQ(day.ctx->akun.status_work, "OFF");
}

TEST(CounterDay, OfflineTheStopWaitsForResubmit) {
  CounterDay day("Offline");
  std::string cash, nonCash;
  day.morning(cash, nonCash);
  EXPECT_GT(day.queued(), 0);
  EXPECT_TRUE(day.serverSales().empty());

  // The stop is refused while the queue holds rows.
  GetViewMaps* screen = day.openShiftScreen();
  ASSERT_TRUE(screen);
  day.ui.toasts.clear();
  day.tap(screen->findChild<QWidget*>("prosesData"));
  EXPECT_EQ(day.ui.toasts, std::vector<std::string>{shift::kResubmitDulu});
  day.tap(screen->findChild<QWidget*>("shiftBack"));
  ASSERT_EQ(day.root->dialogs()->openCount(), 0);

  // "Resubmit Data" delivers them; the stop then goes through.
  day.tap(lumora::app::shownChild(day.home(), "menuAtas_Resubmit Data"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.top() && day.top()->findChild<ResubmitData*>(); }, 5000));
  auto* resubmit = day.top()->findChild<ResubmitData*>();
  day.tap(resubmit->findChild<QWidget*>("prosesData"));
  day.tap(day.top()->findChild<QPushButton*>("alertYes"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return day.queued() == 0; }, 15000));
  day.root->dialogs()->popDialog();
  day.stopShift(200000);
  day.checkDay(cash, nonCash);
}

}  // namespace
}  // namespace lumora::app
