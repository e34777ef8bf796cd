// Every overlay a user can open from the back office, the counters, the reports and the help has a
// visible way back and closes by Escape: the lists the other-transactions hub opens (the hub reads its
// totals again on return), a tapped list row's form and the add form, the QRIS card, the booking and
// NIK dialogs, the report form dialog, the help detail dialog, and a new stock form while its search
// field has the focus (after its own leave question). One pass by keyboard alone, one by mouse.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "app/backoffice/pemasukan_pengeluaran.h"
#include "app/backoffice/produk_list.h"
#include "app/backoffice/produk_masuk_add.h"
#include "app/backoffice/produk_masuk_add_produk.h"
#include "app/backoffice/transaksi_lainnya.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/counters/data_layanan_rental.h"
#include "app/counters/identity_form.h"
#include "app/profile/bantuan.h"
#include "app/qris/generate_qris.h"
#include "app/qris/qris_payment.h"
#include "app/reports/laporan_view.h"
#include "app/router/set_action.h"
#include "app/sales/transaksi.h"
#include "app/shell/page_menu.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "devserver/demo_rows.h"
#include "support/backoffice_shop.h"
#include "support/form_page.h"
#include "support/sale_rows.h"
#include "../shell/shell_test_support.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;

// Describes the list of other expenses, used both as an entry of the hub and directly with
// setAction. Its where clause picks id_jenis_transaksi 4, so lines added through addLine must
// carry 4 to be listed and totalled here.
Json pengeluaranLainnya() {
  return {{"label", "Pengeluaran Lainnya"}, {"kode", "PGL-"}, {"add", "add_transaksi_lainnya"},
          {"id_jenis_pembayaran", 4}, {"status", "KELUAR"}, {"tabel", "t_retail_transaksi"},
          {"menu", {"Tersimpan"}}, {"where", "id_jenis_transaksi=4"}, {"fild_judul", "kode_transaksi"},
          {"fild_isi", "nama_transaksi"}, {"fild_kanan", "total"}, {"flag_add", true}};
}

// Which half of a pass runs: keys opens by focus and a key press and leaves by Escape, mouse
// clicks the opener and the visible way back.
enum class Way { keys, mouse };

// A retail shop's window with a page the overlays open over; the mouse pass runs in the small till's
// window, where each visible way back must still lie inside it.
struct Window : lumora::testing::FormPage {
  Way way;
  // The base is built before the member way, so the size is chosen from the argument w; reading
  // way at that point would read an uninitialised value.
  explicit Window(Way w) : FormPage(w == Way::mouse ? QSize(1024, 600) : QSize(1366, 768)), way(w) {
    lumora::testing::openShop(*ctx, "10002");
    lumora::testing::insertRow(ctx->db(), "t_retail_produk", lumora::testing::produkRow(1, "Barang 1", 1000, 10));
    // Keys are sent to the window and reach whatever holds the focus, which needs an active
    // window. The result of the wait is dropped, so a failure to activate shows up later as a key
    // that did nothing.
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
  }
  // The card in front, or null when no dialog is open; the tests use the null to tell that an
  // overlay has closed.
  QWidget* top() { return root->dialogs()->topCard(); }
  Navigator* nav() { return root->navigator(); }
  // Settles on both sides of a short wait, so that work started by a timer during those 10 ms is
  // finished as well before the caller looks at the window.
  void wait() {
    settle();
    QTest::qWait(10);
    settle();
  }
  // Sends the key to the native window instead of a chosen widget, so it takes the route of a real
  // key press: through the focus and the shortcuts. A key sent straight to the overlay would pass
  // even where the focus sat elsewhere.
  void key(Qt::Key k) {
    QTest::keyClick(root->windowHandle(), k);
    wait();
  }
  // Clicks the middle of the widget and waits. A failed ASSERT here leaves this helper only; the
  // test that called it goes on, so callers check the outcome themselves.
  void click(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    wait();
  }
  // Opens by the opener: focused and Return, or clicked.
  void open(QWidget* opener) {
    // Same limit as in click: a null opener is reported and ends this helper, not the calling
    // test.
    ASSERT_TRUE(opener);
    if (way == Way::keys) {
      opener->setFocus(Qt::TabFocusReason);
      key(Qt::Key_Return);
    } else {
      click(opener);
    }
  }
  // Leaves by Escape, or by the visible control named control (which must be on screen).
  void leave(QWidget* overlay, const char* control) {
    // In the keys pass control is not looked at, so a missing button is noticed by the mouse pass
    // alone.
    ASSERT_TRUE(overlay);
    if (way == Way::keys) {
      key(Qt::Key_Escape);
      return;
    }
    // Several buttons may bear the same name, for example on a page beneath the front one, so
    // hidden ones are passed over. If more than one is visible, the last found is clicked.
    QAbstractButton* back = nullptr;
    for (auto* b : overlay->findChildren<QAbstractButton*>(control))
      if (b->isVisible()) back = b;
    ASSERT_TRUE(back) << "no visible " << control << " on " << overlay->objectName().toStdString();
    // The picture is taken before the click, while the overlay is still there, and is named after
    // the overlay's object name; overlays sharing a name in one run write to the same file name.
    EXPECT_TRUE(lumora::testing::saveGrab(root.get(), "closable_" + overlay->objectName() + ".png"));
    // The button's corner is carried into the window's coordinates so that its whole rectangle can
    // be compared with the window's. A button cut off at an edge of the 1024x600 window fails,
    // even though isVisible() is true for it.
    const QRect shown(back->mapTo(root.get(), QPoint(0, 0)), back->size());
    EXPECT_TRUE(root->rect().contains(shown)) << control << " outside the window";
    click(back);
  }
  // Writes one saved line straight into the log table. Type 3 is stored as MASUK and any other
  // type as KELUAR; the quantity is 1, so price and total are the same number.
  void addLine(int64_t jenis, const std::string& kode, const std::string& nama, int64_t total) {
    lumora::testing::insertRow(ctx->db(), "t_retail_transaksi_log",
                               {{"id_jenis_transaksi", jenis}, {"kode_transaksi", kode}, {"nama_transaksi", nama},
                                {"status", jenis == 3 ? "MASUK" : "KELUAR"}, {"status_transaksi", "Tersimpan"},
                                {"jenis_pembayaran", "TUNAI"}, {"tgl", "2024-03-07"}, {"jumlah", 1}, {"harga", total},
                                {"total", total}});
  }
};

// Opens each list from the hub, adds an expense behind its back, leaves, and checks that the hub
// shows the new sum. Only a fresh read on return can show it, since the line was written to the
// database without telling the hub.
void hubAndItsLists(Way way) {
  Window w(way);
  const Json entries = {{{"label", "Pembelian Produk"}, {"isi", "Stok dari suplier"}, {"action", "produk_masuk"},
                         {"data", lumora::testing::pembelianProduk()}},
                        {{"label", "Pengeluaran Lainnya"}, {"isi", "Biaya"}, {"action", "transaksi_keluar"},
                         {"data", pengeluaranLainnya()}}};
  auto* hub = new TransaksiLainnya(*w.ctx, entries);
  Navigate(w.page, hub);
  w.wait();
  for (size_t i = 0; i < hub->rows().size(); ++i) {
    SCOPED_TRACE(i);
    w.open(hub->rows()[i]);
    auto* list = qobject_cast<Transaksi*>(w.nav()->top());
    ASSERT_TRUE(list);
    // The hub reads its totals again once the list is closed.
    w.addLine(4, "PGL-" + std::to_string(i), "Listrik", 1000);
    // The list is a page on the navigator, not a dialog, so leaving it must bring the hub itself
    // back to the top.
    w.leave(list, "transaksiBack");
    ASSERT_EQ(w.nav()->top(), hub);
    // Each turn adds one line of 1000 whichever list was opened, so the sum grows with i:
    // "Rp.1,000" after the first list and "Rp.2,000" after the second.
    EXPECT_EQ(hub->pengeluaran(), "Rp." + QString::number(i + 1) + ",000");
  }
}

TEST(ClosableOverlays, HubListsByKeyboard) { hubAndItsLists(Way::keys); }
TEST(ClosableOverlays, HubListsByMouse) { hubAndItsLists(Way::mouse); }

// Opens the edit form from a row and then the add form from the list's button, leaving each in
// turn. The line is inserted before the list is built so that there is a row to tap.
void listRowAndAddForms(Way way) {
  Window w(way);
  w.addLine(4, "PGL-7", "Listrik", 25000);
  auto* list = qobject_cast<Transaksi*>(setAction(*w.ctx, "transaksi_keluar", pengeluaranLainnya(), ActionData()));
  ASSERT_TRUE(list);
  Navigate(w.page, list);
  w.wait();
  ASSERT_FALSE(list->tiles().empty());
  // A tapped row: "Edit Pengeluaran Lainnya".
  w.open(list->tiles().front());
  // top() is null if nothing opened; the test on it keeps findChild from being called on a null
  // pointer, and the ASSERT then reports the failure.
  auto* form = w.top() ? w.top()->findChild<PemasukanPengeluaran*>() : nullptr;
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), "Edit Pengeluaran Lainnya");
  w.leave(w.top(), "sheetBack");
  EXPECT_FALSE(w.top());
  // The add form.
  QWidget* add = list->findChild<QWidget*>("tambahData");
  // The add button is pressed with Space, where open() would send Return, so this branch sets the
  // focus itself.
  if (way == Way::keys) {
    add->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
  } else {
    w.click(add);
  }
  form = w.top() ? w.top()->findChild<PemasukanPengeluaran*>() : nullptr;
  ASSERT_TRUE(form);
  EXPECT_EQ(form->title(), "Tambah Pengeluaran Lainnya");
  w.leave(w.top(), "sheetBack");
  EXPECT_FALSE(w.top());
  // Both forms lay over the list as dialogs, so the same list page must still be on top of the
  // navigator once they are gone.
  EXPECT_EQ(w.nav()->top(), list);
}

TEST(ClosableOverlays, ListFormsByKeyboard) { listRowAndAddForms(Way::keys); }
TEST(ClosableOverlays, ListFormsByMouse) { listRowAndAddForms(Way::mouse); }

// Runs one open and leave for each overlay that needs no list beneath it. Each case must end with
// no dialog open, or the next case would find the previous card in front.
void cardsAndDialogs(Way way) {
  Window w(way);
  struct Case {
    const char* name;
    // Opens the overlay and gives its widget. Openers that return nothing of use hand back the
    // front card instead, which is null if nothing was shown.
    std::function<QWidget*()> open;
    const char* control;
  } cases[] = {
      {"the QRIS card",
       [&] {
         const Json record = devserver::demoRows(2, "retail").at("t_qris_unit_usaha")[0];
         return openQrisCardSheet(*w.ctx, w.page, record, GenerateQris::view, 0);
       },
       "sheetClose"},
      {"the booking dialog",
       [&] {
         counters::Booking b;
         b.kode = "RN-1";
         b.nama = "Sewa Tenda";
         b.mulai = "2024-03-07 08:00:00";
         b.selesai = "2024-03-07 12:00:00";
         b.status = "Draft";
         return DataLayananRental(*w.ctx, w.page, b, {"Draft"});
       },
       "closeButton"},
      {"the NIK dialog",
       [&] {
         askNik(*w.ctx, w.page, "AddRental", [](QWidget*) {});
         return w.top();
       },
       "closeButton"},
      {"the help detail dialog",
       [&] {
         Bantuan::onAddData(*w.ctx, w.page, Json{{"id", 1}, {"judul", "Cara Start Work"}, {"deskripsi", "Mulai"}});
         return w.top();
       },
       "closeButton"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The opener's own result and the front card are checked separately: the first tells that a
    // widget was made, the second that it is really shown by the dialog host.
    QWidget* shown = c.open();
    w.wait();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(w.top());
    w.leave(w.top(), c.control);
    EXPECT_FALSE(w.top());
  }
}

TEST(ClosableOverlays, CardsAndDialogsByKeyboard) { cardsAndDialogs(Way::keys); }
TEST(ClosableOverlays, CardsAndDialogsByMouse) { cardsAndDialogs(Way::mouse); }

// A new stock form with the focus in its lines' search field: Escape asks its leave question first.
void newFormFromItsSearchField(Way way) {
  Window w(way);
  auto* list = qobject_cast<Transaksi*>(setAction(*w.ctx, "produk_masuk", lumora::testing::pembelianProduk(), ActionData()));
  ASSERT_TRUE(list);
  Navigate(w.page, list);
  w.wait();
  // No record is passed, so the list opens the form for a new entry rather than for an existing
  // one.
  list->onAddData(std::nullopt);
  w.wait();
  auto* form = w.top() ? w.top()->findChild<ProdukMasukAdd*>() : nullptr;
  ASSERT_TRUE(form);
  // Tab 1 holds the product lines; it is selected before its search field is focused, since a
  // widget on a hidden tab cannot take the focus.
  form->tabBar()->setCurrentIndex(1);
  w.wait();
  auto* page = qobject_cast<ProdukMasukAddProduk*>(form->page(1));
  ASSERT_TRUE(page);
  QLineEdit* search = page->header()->searchField();
  search->setFocus();
  // Text is typed so that the field is in real use when Escape comes: the key must still reach the
  // form's leave question and not end in the field.
  QTest::keyClicks(search, "bar");
  w.wait();
  if (way == Way::keys) {
    w.key(Qt::Key_Escape);
  } else {
    ASSERT_TRUE(form->backButton() && form->backButton()->isVisible());
    w.click(form->backButton());
  }
  ASSERT_TRUE(w.top());
  ASSERT_TRUE(w.top()->findChild<QLabel*>("alertText"));
  EXPECT_EQ(w.top()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Keluar Dari Halaman Ini ?, Data Akan Di Hapus");
  // In the keys pass the question is first declined, which must leave the form open, then asked
  // again and accepted. The mouse pass accepts it at once.
  if (way == Way::keys) {
    w.key(Qt::Key_Escape);  // "Tidak": the form stays
    ASSERT_TRUE(w.top() && w.top()->findChild<ProdukMasukAdd*>());
    // Brings the question up a second time; without it there would be no alertYes button to focus
    // on the next line.
    w.key(Qt::Key_Escape);
    w.top()->findChild<QAbstractButton*>("alertYes")->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Return);
  } else {
    w.click(w.top()->findChild<QAbstractButton*>("alertYes"));
  }
  // One yes must close the question and the form together, leaving the list as it was.
  EXPECT_FALSE(w.top());
  EXPECT_EQ(w.nav()->top(), list);
}

TEST(ClosableOverlays, NewFormFromItsSearchFieldByKeyboard) { newFormFromItsSearchField(Way::keys); }
TEST(ClosableOverlays, NewFormFromItsSearchFieldByMouse) { newFormFromItsSearchField(Way::mouse); }

// The report form dialog of the page of menus' finance reports.
void reportForm(Way way) {
  // Uses the whole shell window instead of the Window above, because the dialog is reached through
  // the menu page and the content it loads.
  lumora::testing::ShellWindow w;
  Context& ctx = w.context();
  ctx.akun.status_work = "ON";
  auto* page = w.show(new PageMenu(ctx));
  w.root->activateWindow();
  (void)QTest::qWaitForWindowActive(w.root.get());
  lumora::testing::ShellWindow::tap(page->findChild<MenuDarkTile*>("menuTile_Laporan Keuangan"));
  // The report screen replaces the content some time after the tap, so the test polls for its type
  // for up to 3 seconds. The cast below is then known to succeed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<LaporanView*>(page->content()->screen()) != nullptr; }, 3000));
  auto* chooser = qobject_cast<LaporanView*>(page->content()->screen());
  QWidget* tile = chooser->tiles()[0];
  if (way == Way::keys) {
    tile->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.root->windowHandle(), Qt::Key_Return);
  } else {
    lumora::testing::ShellWindow::tap(tile);
  }
  QTest::qWait(10);
  ASSERT_TRUE(w.dialog());
  ASSERT_EQ(w.dialog()->objectName(), "laporanDialog");
  if (way == Way::keys) {
    QTest::keyClick(w.root->windowHandle(), Qt::Key_Escape);
  } else {
    // Hidden close buttons are skipped, as in Window::leave, so the one tapped is one the user
    // could see.
    QAbstractButton* close = nullptr;
    for (auto* b : w.dialog()->findChildren<QAbstractButton*>("closeButton"))
      if (b->isVisible()) close = b;
    ASSERT_TRUE(close);
    lumora::testing::ShellWindow::tap(close);
  }
  QTest::qWait(10);
  EXPECT_FALSE(w.dialog());
}

TEST(ClosableOverlays, ReportFormByKeyboard) { reportForm(Way::keys); }
TEST(ClosableOverlays, ReportFormByMouse) { reportForm(Way::mouse); }

}  // namespace
}  // namespace lumora::app
