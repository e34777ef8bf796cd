// A new user of the retail demo shop sets the shop up from "Pengaturan" and sells, by mouse and again
// by keyboard: Start Work; the receipt items, "PPN 11%", "Online & Offline", a theme, a larger font and
// a typed QRIS merchant; a sale paid by QRIS printed on the loopback printer with exactly the chosen
// header items and the VAT, on the devserver at once; later screens and a restart keep theme and
// font; on "Offline" the next sale stays queued.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/common/layouts.h"
#include "app/account/login.h"
#include "app/cashier/pos_checkout.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/set_calculator.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/dialogs.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/forms/check_box.h"
#include "app/forms/set_edit_tex.h"
#include "app/profile/qris_setting.h"
#include "app/profile/setting_nota.h"
#include "app/profile/setting_tema.h"
#include "app/profile/setting_ukuran.h"
#include "app/qris/generate_qris.h"
#include "app/qris/qris_payment.h"
#include "app/shell/home_page.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page1.h"
#include "app/shell/page_content.h"
#include "app/shell/page_profile.h"
#include "app/shell/shell_support.h"
#include "app/shell/workspace_selection_card.h"
#include "app/shift/get_view_maps.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "common/money.h"
#include "common/shared_sizes.h"
#include "db/db_helper.h"
#include "devserver/demo_rows.h"
#include "startup/startup.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/printing_app.h"
#include "support/recording_qt_ui.h"
#include "sync/sync_download.h"
#include "support/shop_steps.h"
#include "support/wedge_keys.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

// Runs one shop user's whole first day through synthetic mouse or key events on a real window, a
// real database folder and a devserver in the same process. A NewUser object owns all of it, and
// its keyboard flag picks the input route inside the shared helpers, so both tests follow one
// script. Its constructor starts the server, seeds a product, opens the window, logs in, syncs and
// connects the printer; newUser then opens a shift, changes the settings and sells. The folder and
// server outlive the window, which is what lets the script drop window and context, call open
// again and check what was stored.
constexpr int64_t kRetail = 2;
// Opaque ARGB: the ff alpha byte has to be there, because the value is compared with
// QColor::rgba(), which includes alpha.
constexpr uint32_t kBiruLaut = 0xff1565c0;

// A constant position for the map step of "Start Work", so that the shift can be opened on a
// machine without a positioning device.
struct Here : PositionSource {
  std::optional<PositionFix> read() override { return PositionFix{-7.25, 112.75, false}; }
};

// One receipt line of 32 columns, left text and right text pushed apart: 5 and 10 characters get
// 17 spaces between them. The two together must not exceed 32, since the subtraction is unsigned.
std::string lr(const std::string& l, const std::string& r) { return l + std::string(32 - l.size() - r.size(), ' ') + r; }

// Member order matters: ui and dir are declared before ctx, and ctx before root, because each
// later one is built on the earlier ones and has to go first.
struct NewUser {
  bool keyboard;
  std::unique_ptr<devserver::DevServer> server;
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;
  lumora::testing::EscPosSink sink;

  // The steps depend on each other. The server must run before open asks for its address, and the
  // product must be seeded before the sync, which brings it into the local database the cashier
  // screen sells from.
  explicit NewUser(bool byKeyboard) : keyboard(byKeyboard) {
    devserver::DevServerOptions options;
    options.defaultToken = lumora::testing::kTestDefaultToken;
    options.demoRows = true;
    server = std::make_unique<devserver::DevServer>(options);
    server->start();
    // A product of 150,000 the cashier scans.
    server->seedRows(kRetail, "t_retail_produk",
                     Json::array({{{"kode_produk", "SET-150"}, {"nama", "Paket Hemat"}, {"harga_modal", 120000},
                                   {"harga_jual", 150000}, {"stok_awal", 10}, {"total_masuk", 0}, {"total_keluar", 0},
                                   {"total_expired", 0}}}));
    open();
    login();
    sync::simpandatasinkornisasi(*ctx);  // "Sync Data"
    lumora::testing::connectPrinter(*ctx, sink.port());
  }
  // The window goes before the context it was built on, and the server stops last, when its client
  // no longer exists.
  ~NewUser() {
    root.reset();
    ctx.reset();
    server->stop();
  }
  // The window as main makes it, on this user's documents folder.
  void open() {
    // The documents path is the same on each call, so a second open finds the database and
    // settings the first one left. The picture address is port 1 of the loopback, which keeps the
    // test away from any real picture host.
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "home" / "Documents", server->apiBase(),
                                                   "http://127.0.0.1:1/img/", lumora::testing::kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    ctx->setPosition(std::make_shared<Here>());
    setMapTilePattern("");
    // Comes before MyApp is built: after the restart the script expects the stored colour and font
    // as soon as open returns, before the home page is up.
    startup::setWarnaApp(*ctx);
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    auto* splash = new AppSplash(*ctx);
    root->navigator()->push(splash);
    // The spy is connected before the event loop turns, so it is already listening while the
    // splash loads.
    QSignalSpy finished(splash, &AppSplash::loadingFinished);
    root->show();
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
    finished.wait(15000);
  }
  void login() {
    // The cast fails unless the splash has already given way to the login page, so a slow or stuck
    // start is reported here and not as lost keystrokes.
    auto* l = qobject_cast<Login*>(root->navigator()->top());
    ASSERT_TRUE(l);
    QTest::keyClicks(l->emailField()->lineEdit(), "retail@lumora.test");
    QTest::keyClicks(l->passwordField()->lineEdit(), "demo12345");
    QTest::keyClick(l->passwordField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home() != nullptr; }, 15000));
  }
  // Null while another page is on top, which makes it usable as a wait condition: login polls it
  // until the home page arrives.
  HomePage* home() { return qobject_cast<HomePage*>(root->navigator()->top()); }
  QWidget* top() { return root->dialogs()->topCard(); }
  // Sends the key to the focused widget, or to the window when nothing has the focus. The events
  // are processed at once because callers look at the new focus right after the call.
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at ? at : root.get(), k, m);
    QApplication::processEvents();
  }
  // The user's way to a control: a click, or Tab until it has the focus and then Enter on a tile or
  // Space on a button or box.
  void press(QWidget* w) {
    // A failed ASSERT returns from press alone; the failure is recorded, but the caller carries on
    // with its next step.
    ASSERT_NE(w, nullptr);
    if (!keyboard) {
      // Qt accepts a click on a check box or radio button over its mark and text, not over the
      // empty rest of a wide row. In a row 400 wide with a text of 80 the centre, 200, would miss,
      // hence the point 6 pixels from the left.
      const bool mark = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
      QTest::mouseClick(w, Qt::LeftButton, {}, mark ? QPoint(6, w->height() / 2) : w->rect().center());
      QApplication::processEvents();
      return;
    }
    auto* radio = qobject_cast<QRadioButton*>(w);
    // For a radio button, focus on any member of its group counts as reached, because Tab enters
    // the group at one button, which need not be the wanted one.
    auto reached = [&] {
      if (w->hasFocus()) return true;
      // A radio group takes one Tab stop; the arrows move within it.
      if (!radio || !radio->group()) return false;
      for (auto* b : radio->group()->buttons())
        if (b->hasFocus()) return true;
      return false;
    };
    // The focus is tested before each Tab, so a control that already has it is not left. The limit
    // of 200 turns an unreachable control into a failure instead of an endless loop.
    for (int i = 0; i < 200 && !reached(); ++i) key(Qt::Key_Tab);
    ASSERT_TRUE(reached()) << w->objectName().toStdString() << " is not reached by Tab";
    // Walks the group with the arrows, comparing positions anew after each key: from button 0 to
    // button 2 it sends Down twice, from 2 to 0 Up twice. This needs the group's order to match
    // the order on screen.
    if (radio) {
      const auto buttons = radio->group()->buttons();
      for (int i = 0; i < buttons.size() && !w->hasFocus(); ++i)
        key(buttons.indexOf(qobject_cast<QAbstractButton*>(QApplication::focusWidget())) < buttons.indexOf(radio)
                ? Qt::Key_Down
                : Qt::Key_Up);
      ASSERT_TRUE(w->hasFocus());
    }
    key(qobject_cast<QAbstractButton*>(w) ? Qt::Key_Space : Qt::Key_Return);
  }
  void type(QLineEdit* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    if (keyboard) {
      for (int i = 0; i < 200 && !field->hasFocus(); ++i) key(Qt::Key_Tab);
      ASSERT_TRUE(field->hasFocus());
    }
    // Selecting first makes the typed text replace what the field holds. By mouse the keys go
    // straight to the field, so no click is needed before them.
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  // The keyboard route counts on the focus starting at "Tidak". The name is checked before Space
  // is sent, so a changed tab order fails here instead of silently answering no.
  void yes() {
    ASSERT_TRUE(top());
    if (keyboard) {
      key(Qt::Key_Tab);  // from "Tidak" to "Ya"
      ASSERT_EQ(QApplication::focusWidget()->objectName(), "alertYes");
      key(Qt::Key_Space);
    } else {
      press(top()->findChild<QPushButton*>("alertYes"));
    }
  }
  // Null when no card has the title, which press then reports as a failure. The home page must be
  // on top.
  WorkSpaceSelectionCard* card(const QString& title) {
    for (auto* c : home()->sidebar()->cards())
      if (c->title() == title) return c;
    return nullptr;
  }

  // The shift has to be open before anything is sold. The map arrives some time after the tile is
  // pressed, hence the wait; the last press must have set the status by the time it returns, as
  // nothing waits for it.
  void startShift() {
    press(lumora::app::shownChild(home(), "menuAtas_Start Work"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() && top()->findChild<GetViewMaps*>(); }, 5000));
    press(top()->findChild<GetViewMaps*>()->findChild<QWidget*>("prosesData"));
    ASSERT_EQ(top()->objectName(), "startWorkDialog");
    for (auto* b : top()->findChildren<QPushButton*>())
      if (b->text() == "Start Work") {
        // Leaves the loop at once: the press may close the dialog, and the remaining pointers in
        // the list belong to it.
        press(b);
        break;
      }
    ASSERT_EQ(ctx->akun.status_work, "ON");
  }
  // Answers null when the home page shows something else, for instance because the question was
  // not accepted; callers assert on it.
  PageProfile* settings() {
    press(card("Pengaturan"));
    // Leaving the cashier screen asks first.
    if (top() && top()->objectName() == "alertDialog") yes();
    return qobject_cast<PageProfile*>(home()->page());
  }
  // An entry of the settings pane, through the password where it asks one.
  QWidget* entry(PageProfile* pane, const QString& nama) {
    // The password dialog appears for some entries and not for others, so it is looked for after
    // the press. The result of the wait below is dropped, because each caller casts the returned
    // screen to the type it wants and asserts on that.
    press(pane->findChild<QWidget*>("menuTile_" + nama));
    if (top() && top()->objectName() == "passwordDialog") {
      type(top()->findChild<SetEditTex*>("logoutPasswordField")->lineEdit(), "demo12345");
      if (keyboard) key(Qt::Key_Return);
      else press(top()->findChild<QPushButton*>("masukButton"));
    }
    (void)QTest::qWaitFor([&] { return pane->content()->entry().value("nama", "") == nama.toStdString(); }, 3000);
    QTest::qWait(20);
    return pane->content()->screen();
  }
  // Serves the screens that have a "simpanData" button and ask for confirmation; without the yes
  // the new value would not be stored.
  void save(QWidget* screen) {
    press(screen->findChild<QAbstractButton*>("simpanData"));
    yes();
  }

  // The setup the user makes in "Pengaturan".
  void setUp() {
    PageProfile* pane = settings();
    ASSERT_TRUE(pane);
    auto* nota = qobject_cast<SettingNota*>(entry(pane, "Pengaturan Nota"));
    ASSERT_TRUE(nota);
    // Each press flips a box, so four presses do it: two set boxes are cleared and two clear ones
    // are set. The result depends on the defaults named below.
    auto* boxes = qobject_cast<CheckBox*>(nota->control());
    // From Kode Transaksi, Logo and Nama Unit Usaha to Kode Transaksi, Alamat and No Telepon.
    for (int i : {2, 3, 4, 5}) press(boxes->rows()[i]);
    save(nota);
    EXPECT_TRUE(ctx->akun.nota_alamat && ctx->akun.nota_tlp && !ctx->akun.nota_logo);

    auto* ppn = qobject_cast<SettingPPN*>(entry(pane, "PPN Setting"));
    ASSERT_TRUE(ppn);
    press(qobject_cast<RadioBottomm*>(ppn->control())->buttons()[0]);  // "PPN 11%"
    save(ppn);
    // The status holds the rate itself, and the sale later relies on it: 11% of 150,000 is 16,500.
    EXPECT_EQ(ctx->akun.status_ppn, 11);

    auto* koneksi = qobject_cast<SettingKoneksi*>(entry(pane, "Pengaturan Koneksi"));
    ASSERT_TRUE(koneksi);
    // The mode must be chosen before the QRIS sale, whose header is expected on the server without
    // a "Resubmit Data".
    press(qobject_cast<RadioBottomm*>(koneksi->control())->buttons()[0]);  // "Online & Offline"
    save(koneksi);

    auto* tema = qobject_cast<TemaAplikasi*>(entry(pane, "Tema Aplikasi"));
    ASSERT_TRUE(tema);
    // The themes are loaded after the screen appears, so the menu must not be opened before they
    // are there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tema->loaded(); }, 5000));
    press(tema->pilihButton());
    QMenu* menu = tema->findChild<QMenu*>("temaMenu");
    ASSERT_TRUE(menu);
    // The menu is a popup of its own, so the keys go to it directly and not through key(). One
    // Down lands on the first entry, the same one the mouse route triggers; triggering an action
    // from code does not close the menu, so that is done by hand.
    if (keyboard) {
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      menu->actions()[0]->trigger();
      menu->close();
    }
    QApplication::processEvents();
    // Picking changes the choice on the screen; the application's colour is checked after the
    // save.
    EXPECT_EQ(tema->chosenKey(), "biru_laut");
    save(tema);
    EXPECT_EQ(ctx->setting.color, kBiruLaut);

    auto* ukuran = qobject_cast<UkuranTulisan*>(entry(pane, "Ukuran Tulisan"));
    ASSERT_TRUE(ukuran);
    // There is no save here: pressing the row applies the size at once, as the check below shows.
    press(ukuran->row(3));  // "Besar XL"
    QApplication::processEvents();
    EXPECT_EQ(ctx->setting.ukuran_tulisan, 2.5);

    auto* qris = qobject_cast<QrisSetting*>(entry(pane, "QRIS Setting"));
    ASSERT_TRUE(qris);
    // The starting count matters, since the new code is recognised later as the third of three.
    ASSERT_EQ(qris->rows().size(), 2) << "the shop's two codes came with Sync Data";
    press(qris->tambahButton());
    auto* scanner = qobject_cast<QrisScannerDialog*>(top());
    ASSERT_TRUE(scanner);
    // The field is found by its label because the dialog may hold several inputs of the same
    // class.
    SetEditTex* typed = nullptr;
    for (auto* f : scanner->findChildren<SetEditTex*>())
      if (f->label() == "Kode QRIS") typed = f;
    // The printed code of another merchant, typed in.
    type(typed->lineEdit(), QString::fromStdString(merchantCode()));
    press(scanner->findChild<QPushButton*>("prosesQris"));
    // The accepted code opens a card above the scanner, so top() is no longer the scanner from
    // here on.
    auto* card = top()->findChild<GenerateQris*>();
    ASSERT_TRUE(card);
    press(card->button());  // "Simpan Qris"
    yes();
    EXPECT_EQ(ui.toasts.back(), "Berhasil Tersimpan");
    if (keyboard) key(Qt::Key_Escape);  // the scanner, left open by a typed code
    else root->dialogs()->popDialog();
    QTest::qWait(20);
    // Two synced codes and the new one, listed without reopening the screen.
    EXPECT_EQ(qris->rows().size(), 3);
  }
  // Taken from the demo rows of the resto shop, so it is a well-formed code with a merchant that
  // is not the retail shop's own. The sale checks the merchant_id against the same row.
  static std::string merchantCode() {
    return devserver::demoRows(3, "resto").at("t_qris_unit_usaha")[0]["qrcode_lengkap"];
  }

  // Null if the cashier screen does not come within five seconds. The sale methods turn that into
  // an empty code, which newUser asserts on, because ASSERT cannot be used in a function that
  // returns a value.
  SetPOSProvider* cashier() {
    press(card("Menu POS"));
    (void)QTest::qWaitFor([&] { return home()->findChild<SetPOSProvider*>() != nullptr; }, 5000);
    return home()->findChild<SetPOSProvider*>();
  }
  // Goes to the window and not to a search field, as a barcode scanner types wherever the focus
  // happens to be.
  void scan(const char* code) {
    lumora::testing::typeAsScanner(root.get(), code);
    QApplication::processEvents();
  }
  // Unlike key(), this enters at the native window, so Qt routes the key as it would a real one,
  // shortcuts included.
  void windowKey(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(root->windowHandle(), k, m);
    QApplication::processEvents();
  }
  // Rows waiting for "Resubmit Data"; zero means that everything has been sent.
  int64_t queued() { return ctx->db().query("select count(*) n from m_resubmit")[0]["n"].get<int64_t>(); }
  // A null value when the server has no such sale; the offline step relies on that to prove that
  // nothing was sent.
  Json serverHeader(const std::string& kode) {
    for (const auto& h : server->tableRows(kRetail, "t_retail_transaksi"))
      if (h["kode_transaksi"] == kode) return h;
    return Json();
  }

  // The sale paid by QRIS with the new merchant; answers its code.
  std::string sellByQris() {
    SetPOSProvider* s = cashier();
    if (!s) return {};
    TampilanKiri* kiri = s->tampilanKiri();
    scan("SET-150");
    // The basket total is still without VAT, which is added at the checkout.
    EXPECT_EQ(ctx->pos.total, 150000);
    if (keyboard) windowKey(Qt::Key_Return, Qt::ControlModifier);
    else press(kiri->payButton());
    windowKey(Qt::Key_A, Qt::ControlModifier);
    windowKey(Qt::Key_Return, Qt::ShiftModifier);  // NON TUNAI, Tersimpan
    auto* checkout = qobject_cast<SetPOSCheckOut*>(kiri->page());
    if (!checkout) return {};
    // Read while the checkout is open, because the code is the key to this sale on the receipt and
    // on the server once the screen is gone.
    const std::string kode = checkout->field("* Kode Transaksi")->text().toStdString();
    press(checkout->qrisButton());
    auto entries = top()->findChildren<QPushButton*>("qrisEntry");
    EXPECT_EQ(entries.size(), 3);
    // The code added last is expected at the end of the list; the merchant_id check below confirms
    // that it is the right one.
    press(entries.back());
    auto* code = top()->findChild<GenerateQris*>();
    EXPECT_TRUE(code);
    if (code) {
      EXPECT_EQ(code->amount(), 166500) << "the code's amount is the grand total";
      // In a QRIS payload the amount is field 54, followed by its two-digit length and the value:
      // 54, 06, 166500.
      EXPECT_NE(code->record()["qrcode_lengkap"].get<std::string>().find("5406166500"), std::string::npos);
      EXPECT_EQ(code->record()["merchant_id"], devserver::demoRows(3, "resto").at("t_qris_unit_usaha")[0]["merchant_id"]);
    }
    lumora::testing::saveGrab(root.get(), keyboard ? "e2e_settings_qris_keyboard.png" : "e2e_settings_qris.png");
    // Two dialogs to close, the code and the list of codes beneath it.
    for (int i = 0; i < 2; ++i) {
      if (keyboard) key(Qt::Key_Escape);
      else root->dialogs()->popDialog();
    }
    QApplication::processEvents();
    if (keyboard) {
      windowKey(Qt::Key_Return);  // "Simpan"
      windowKey(Qt::Key_Return);  // "Selesai"
    } else {
      // The same button serves twice: the first press saves the sale, the second finishes it.
      press(kiri->payButton());
      press(kiri->payButton());
    }
    EXPECT_TRUE(top() && top()->objectName() == "ShowAlertNotaSimpan");
    if (top()) press(top()->findChild<QPushButton*>("notaCetakSelesai"));
    return kode;
  }
  // A cash sale of the same product, finished without printing.
  std::string sellCash() {
    // Keys drive the basket and the payment in both runs; press follows the run's own route again
    // from the checkout on.
    SetPOSProvider* s = cashier();
    if (!s) return {};
    TampilanKiri* kiri = s->tampilanKiri();
    scan("SET-150");
    windowKey(Qt::Key_Return, Qt::ControlModifier);  // "Bayar"
    // The two Tabs turn the typed 2 into 2,000,000, which covers the 166,500 due.
    for (Qt::Key k : {Qt::Key_2, Qt::Key_Tab, Qt::Key_Tab}) windowKey(k);  // 2,000,000
    windowKey(Qt::Key_Return);                                                // "Lanjut"
    auto* checkout = qobject_cast<SetPOSCheckOut*>(kiri->page());
    if (!checkout) return {};
    const std::string kode = checkout->field("* Kode Transaksi")->text().toStdString();
    press(kiri->payButton());  // "Simpan"
    press(kiri->payButton());  // "Selesai"
    if (top()) press(top()->findChild<QPushButton*>("notaSelesai"));
    return kode;
  }
};

// Being a plain void function, it ends at its first failed ASSERT, and NewUser's destructor still
// closes the window and stops the server.
void newUser(bool keyboard) {
  NewUser u(keyboard);
  u.startShift();
  u.setUp();
  // Changing settings must not leave anything in the queue, or the zero checked after the sale
  // would mean nothing.
  EXPECT_EQ(u.ctx->db().query("select count(*) n from m_resubmit")[0]["n"], 0);
  lumora::testing::saveGrab(u.root.get(), keyboard ? "e2e_settings_setup_keyboard.png" : "e2e_settings_setup.png");

  const std::string kode = u.sellByQris();
  ASSERT_FALSE(kode.empty());
  const auto jobs = lumora::testing::printouts(u.sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return u.root->dialogs()->openCount() == 0; }, 10000)) << "printed and done";
  const Lines lines = lumora::testing::escPosLines(jobs[0]);
  // Compares whole lines, padding included, so "Retail" inside a longer line would not count as
  // the unit name.
  auto has = [&](const std::string& t) { return std::find(lines.begin(), lines.end(), t) != lines.end(); };
  // Exactly the chosen header items: the code, the address and the telephone.
  EXPECT_TRUE(has("Jl. Pahlawan No. 8"));
  EXPECT_TRUE(has("081234560002"));
  EXPECT_FALSE(has("Retail")) << "no unit name";
  EXPECT_FALSE(has("Penjualan")) << "no transaction name";
  // Counts pictures 200 wide, the logo's width; a picture of another width does not disturb the
  // check.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("<picture 200x", 0) == 0; }),
            0)
      << "no logo";
  // A prefix match, since other text may follow the code on its line.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(kode); }),
            lines.end());
  EXPECT_TRUE(has(lr("Total", rupiah(150000))));
  // The blank after "11%" belongs to the label and takes one of the 32 columns.
  EXPECT_TRUE(has(lr("PPN 11% ", rupiah(16500))));
  EXPECT_TRUE(has(lr("Total Biaya", rupiah(166500))));
  // On the devserver at once, nothing left for "Resubmit Data".
  EXPECT_EQ(u.serverHeader(kode)["total"], 166500);
  EXPECT_EQ(u.serverHeader(kode)["jenis_pembayaran"], "NON TUNAI");
  EXPECT_EQ(u.queued(), 0);

  // Screens built later show the theme and the font.
  auto* later = ColorBarr(*u.ctx, "Later");
  EXPECT_EQ(later->color().rgba(), kBiruLaut);
  // Built without a parent, so the test has to delete it.
  delete later;
  // 155 / 12 is 12.92; with the chosen 2.5 that makes 15.42, and adding 0.5 before the cut rounds
  // it to 15 pixels.
  EXPECT_EQ(u.root->font().pixelSize(), static_cast<int>(155.0 / 12 + 2.5 + 0.5));

  // "Offline": the next sale waits in the queue.
  ASSERT_EQ(u.root->dialogs()->openCount(), 0) << u.top()->objectName().toStdString();
  PageProfile* pane = u.settings();
  ASSERT_TRUE(pane);
  auto* koneksi = qobject_cast<SettingKoneksi*>(u.entry(pane, "Pengaturan Koneksi"));
  ASSERT_TRUE(koneksi);
  u.press(qobject_cast<RadioBottomm*>(koneksi->control())->buttons()[1]);
  u.save(koneksi);
  const std::string queuedKode = u.sellCash();
  ASSERT_FALSE(queuedKode.empty());
  // More than zero and not an exact count, because one sale may queue several requests.
  EXPECT_GT(u.queued(), 0);
  EXPECT_TRUE(u.serverHeader(queuedKode).is_null());

  // A restart reads theme, font, receipt items and VAT back.
  u.root.reset();
  // With both gone, nothing is left in memory; what open shows next comes from the folder or the
  // server.
  u.ctx.reset();
  u.open();
  EXPECT_EQ(u.ctx->setting.color, kBiruLaut);
  EXPECT_EQ(u.ctx->setting.ukuran_tulisan, 2.5);
  EXPECT_EQ(u.root->font().pixelSize(), static_cast<int>(155.0 / 12 + 2.5 + 0.5));
  // No login this time: the stored session must lead to the home page by itself. The account's
  // values are checked after that, the theme and font before it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return u.home() != nullptr; }, 15000));
  EXPECT_TRUE(u.ctx->akun.nota_alamat);
  EXPECT_FALSE(u.ctx->akun.nota_logo);
  EXPECT_EQ(u.ctx->akun.status_ppn, 11);
  lumora::testing::saveGrab(u.root.get(), keyboard ? "e2e_settings_restart_keyboard.png" : "e2e_settings_restart.png");
}

// Each test builds its own server, folder and window, so neither depends on the other having run.
TEST(SettingsNewUser, ByMouse) { newUser(false); }
TEST(SettingsNewUser, ByKeyboard) { newUser(true); }

}  // namespace
}  // namespace lumora::app
