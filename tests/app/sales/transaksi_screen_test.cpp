/*
 * Drives the transaction list screen in a real window, from the database up to the drawn tiles.
 * ListWindow starts a development server, fills the local ledger and opens the list through
 * setAction, as the router's callers do. The screen shows what the shared transaksiProvider holds,
 * so the tests click, type and scroll on the widgets and then compare tiles, provider state and
 * toasts. Reads that follow opening, scrolling or closing a dialog may arrive later, which is why
 * those steps wait on a condition.
 */
#include "app/sales/transaksi.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QApplication>

#include "app/backoffice/produk_masuk_add.h"
#include "app/forms/set_edit_tex.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/router/set_action.h"
#include "app/sales/transaksi_dialog.h"
#include "app/startup/my_app.h"
#include "common/base64.h"
#include "common/shared_sizes.h"
#include "layout/manajemen.h"
#include "sales/transaksi_provider.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/recording_qt_ui.h"
#include "support/shop_tables.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::saveGrab;

// A retail shop's window against the devserver, with 30 saved sales and 5 on credit in its ledger.
struct ListWindow {
  // Members are destroyed in reverse order, so the window goes first, then the context it refers
  // to, then the recording ui, and the server last. Moving a member changes that order.
  std::unique_ptr<devserver::DevServer> server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;

  ListWindow() {
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "Documents", server->apiBase(), "http://127.0.0.1:1/img/",
                                                   lumora::testing::kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1200, 800);
    // The stored size setting has to agree with the window size set above, because it is kept
    // separately from the widget.
    lumora::setSize(ctx->setting_size, 0, 1200, 800);
    // The token, the shop id and the id_toko of the inserted rows all use 2.
    ctx->akun.token = server->issueToken(2);
    ctx->akun.id_toko = "2";
    ctx->pos.tabel_kode = "retail";
    layout::httpSendjumlahmanajemen(*ctx);
    // Defines the filter panel's one field, stored as base64 text around a JSON list. Its options
    // are quoted texts separated by commas, and the drop-down puts "Semua Pembayaran" before them,
    // so TUNAI is index 1 and NON TUNAI index 2.
    ctx->db().run("UPDATE m_mobile_sqlite SET isi_search = ? where nama = 't_retail_transaksi'",
                  {base64encode(R"([{"field": "jenis_pembayaran", "label": "Pembayaran", "tipe_data": "enum",
                                     "isi": {"tabel_relasi": "\"TUNAI\",\"NON TUNAI\""}}])")});
    // One transaction commits the 35 inserts together instead of one by one.
    ctx->db().transaction([&] {
      // The numbers the tests expect come from this loop. Odd sales belong to Budi and even ones
      // to Sari, 15 each; each third sale is NON TUNAI, 10 in total. Sale i has the code
      // PJ-24030(100+i), the total 1000*i and day i of March, so sale 30 is the newest:
      // PJ-24030130, Sari, 30000.
      for (int i = 1; i <= 30; ++i)
        sale("PJ-24030" + std::to_string(100 + i), i % 2 ? "Budi" : "Sari", 1000 * i, "Tersimpan",
             "2024-03-" + std::string(i < 10 ? "0" : "") + std::to_string(i), i % 3 ? "TUNAI" : "NON TUNAI");
      for (int i = 1; i <= 5; ++i) sale("PJ-K" + std::to_string(i), "Kredit Andi", 500 * i, "Kredit", "2024-03-10");
    });
    // The list is opened from the page on top of the navigator, so one has to be there first.
    root->navigator()->push(new PlaceholderPage(*ctx, "halamanutama", "HomePage", "Halaman Utama"));
    root->show();
  }
  ~ListWindow() { ctx->setTransport(std::make_shared<net::CurlTransport>()); }

  void sale(const std::string& kode, const std::string& nama, int64_t total, const std::string& status,
            const std::string& tgl, const std::string& bayar = "TUNAI") {
    lumora::testing::insertRow(ctx->db(), "t_retail_transaksi",
                               {{"id", 0},
                                {"id_toko", 2},
                                {"kode_transaksi", kode},
                                {"nama_transaksi", nama},
                                {"id_jenis_transaksi", 7},
                                {"total", total},
                                {"jenis_pembayaran", bayar},
                                {"status_transaksi", status},
                                {"tgl", tgl}});
  }

  // The fild_ entries say which column fills which part of a tile: the code as title, the name as
  // text and the total on the right. "add" is the router word for the entry screen, here "return",
  // and "menu" lists the statuses that become chips.
  static Json parameters(Json menu = {"Tersimpan", "Kredit"}) {
    return {{"label", "Penjualan"}, {"menu", std::move(menu)}, {"where", "id_jenis_transaksi=7"},
            {"add", "return"},     {"fild_judul", "kode_transaksi"}, {"fild_isi", "nama_transaksi"},
            {"fild_kanan", "total"}, {"fild_icon", ""}, {"flag_add", true}};
  }

  // Opens the list through the router, as a menu entry does.
  Transaksi* open(const Json& isi = parameters()) {
    auto* screen = qobject_cast<Transaksi*>(setAction(*ctx, "transaksi", isi, {}));
    EXPECT_NE(screen, nullptr);
    Navigate(root->navigator()->top(), screen);
    // The first page is read only after the screen stands, so the tiles are not there when
    // setAction returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ctx->transaksiProvider().rows.empty(); }, 2000));
    QTest::qWait(10);
    return screen;
  }
  QString toast() const { return ui.toasts.empty() ? QString() : QString::fromStdString(ui.toasts.back()); }
  static std::vector<QString> titles(Transaksi* s) {
    std::vector<QString> out;
    for (auto* t : s->tiles()) out.push_back(t->judul());
    return out;
  }
  // ASSERT needs a function returning void and leaves only this helper, so the calling test
  // carries on after a button is not found.
  static void click(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }
};

TEST(TransaksiScreen, PagesSearchAndStatusChips) {
  ListWindow w;
  // Must be set before the list is opened, since the tiles take their picture from it.
  w.ctx->home.menu_icon = "dokumen-file/gambar_master-menu-mobile/transaksi.png";
  Transaksi* s = w.open();
  // A page holds 18 rows, newest first.
  ASSERT_EQ(s->tiles().size(), 18u);
  // Rows without a picture of their own show the picture of the menu entry that opened the list.
  EXPECT_EQ(s->tiles()[0]->findChild<QWidget*>("imageUrl")->property("address").toString(),
            "http://127.0.0.1:1/img/dokumen-file/gambar_master-menu-mobile/transaksi.png");
  EXPECT_EQ(s->tiles()[0]->judul(), "PJ-24030130");
  EXPECT_EQ(s->tiles()[0]->isi(), "Sari");
  EXPECT_EQ(s->tiles()[0]->kanan(), "Rp30.000");  // "total" is money: shown as every screen shows it
  EXPECT_EQ(s->findChild<QLabel*>("transaksiTitle")->text(), "Penjualan");
  EXPECT_EQ(s->findChild<QLabel*>("transaksiHalaman")->text(), "Halaman Tersimpan");
  EXPECT_TRUE(saveGrab(w.root.get(), "transaksi_list.png"));

  // Scrolled to its end, the list reads the next page; 17 rows shown read no more.
  QScrollBar* bar = s->listArea()->verticalScrollBar();
  bar->setValue(bar->maximum());
  // The second page brings the remaining 12 of the 30 saved sales; the 5 on credit have another
  // status and stay out.
  ASSERT_TRUE(QTest::qWaitFor([&] { return s->tiles().size() == 30u; }, 1000));
  // The wheel at the end reaches it again: one more (empty) page is read.
  bar->setValue(bar->maximum());
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(s->listArea()->viewport(), &wheel);
  // Two further reads moved the offset from 0 to 18 and then to 36, although the last one found no
  // rows.
  EXPECT_EQ(w.ctx->transaksiProvider().offset, 36);
  EXPECT_EQ(s->tiles().size(), 30u);

  // Typed in lower case, the text still finds "Budi". The list is read again while typing, so the
  // result can be checked without waiting.
  QTest::keyClicks(s->searchField(), "budi");
  EXPECT_EQ(s->tiles().size(), 15u);
  EXPECT_EQ(s->tiles()[0]->isi(), "Budi");
  // The letter is added to the text already there, making "budix", which matches no sale.
  QTest::keyClicks(s->searchField(), "x");
  EXPECT_TRUE(s->tiles().empty());
  EXPECT_EQ(s->emptyText(), "Data Penjualan Belum Di Tambahkan Atau Tidak Di Temukan");
  EXPECT_TRUE(saveGrab(w.root.get(), "transaksi_empty.png"));
  ListWindow::click(s, "resetPencarian");
  EXPECT_TRUE(s->searchField()->text().isEmpty());
  // Resetting the search goes back to the first page, so 18 tiles are expected and not the 30
  // loaded earlier.
  EXPECT_EQ(s->tiles().size(), 18u);

  ListWindow::click(s, "chip_Kredit");
  EXPECT_EQ(s->tiles().size(), 5u);
  EXPECT_EQ(s->findChild<QLabel*>("transaksiHalaman")->text(), "Halaman Kredit");
  EXPECT_TRUE(s->findChild<QPushButton*>("chip_Kredit")->isChecked());
  EXPECT_FALSE(s->findChild<QPushButton*>("chip_Tersimpan")->isChecked());
  bar->setValue(bar->maximum());  // 5 rows: no next page
  QTest::qWait(10);
  EXPECT_EQ(w.ctx->transaksiProvider().offset, 0);
}

TEST(TransaksiScreen, OneStatusShowsNeitherChipsNorPageLineAndTheSearchTextOutlivesTheList) {
  ListWindow w;
  // Set before opening, because the router keeps the search text. The field shows it and the first
  // read already applies it, giving Sari's 15 sales.
  w.ctx->transaksiProvider().editetxt = "Sari";
  Transaksi* s = w.open(ListWindow::parameters({"Tersimpan"}));
  // With a single status there is nothing to switch between, so these widgets are not created at
  // all, rather than hidden.
  EXPECT_EQ(s->findChild<QLabel*>("transaksiHalaman"), nullptr);
  EXPECT_EQ(s->findChild<QWidget*>("statusChips"), nullptr);
  EXPECT_EQ(s->searchField()->text(), "Sari");
  EXPECT_EQ(s->tiles().size(), 15u);
}

TEST(TransaksiScreen, FilterPanelChoosesAPaymentKindAndADateRange) {
  ListWindow w;
  Transaksi* s = w.open();
  EXPECT_FALSE(s->filterPanel()->isVisible());
  ListWindow::click(s, "filterToggle");
  ASSERT_TRUE(s->filterPanel()->isVisible());
  EXPECT_EQ(w.ctx->transaksiProvider().icon_filter, "arrow_up");
  auto* combo = s->findChild<QWidget*>("filter_jenis_pembayaran")->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), "Semua Pembayaran");
  combo->setCurrentIndex(2);
  // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
  // the signal is raised by hand.
  emit combo->activated(2);  // "NON TUNAI"
  ASSERT_TRUE(QTest::qWaitFor([&] { return s->tiles().size() == 10u; }, 1000));
  // Slots 18 and 19 hold the start and end of the range. The payment choice stays in force:
  // between 10 and 20 March the NON TUNAI sales are 12, 15 and 18, shown newest first.
  w.ctx->formSlots.setDate("18", "2024-03-10");
  w.ctx->formSlots.setDate("19", "2024-03-20");
  ListWindow::click(s, "cariTanggal");
  QTest::qWait(10);
  EXPECT_EQ(ListWindow::titles(s), (std::vector<QString>{"PJ-24030118", "PJ-24030115", "PJ-24030112"}));
  // The drop-down still shows the choice after the panel was drawn anew.
  combo = s->findChild<QWidget*>("filter_jenis_pembayaran")->findChild<QComboBox*>();
  EXPECT_EQ(combo->currentText(), "NON TUNAI");
  EXPECT_TRUE(saveGrab(w.root.get(), "transaksi_filter.png"));
  ListWindow::click(s, "filterToggle");
  EXPECT_FALSE(s->filterPanel()->isVisible());
}

TEST(TransaksiScreen, TilesAndTheAddButtonOpenTheEntryScreenInADialog) {
  ListWindow w;
  Transaksi* s = w.open();
  // Newest first, index 2 is sale 28, whose code the form must show.
  QTest::mouseClick(s->tiles()[2], Qt::LeftButton);
  QWidget* card = w.root->dialogs()->topCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->width(), 600);
  auto* form = card->findChild<ProdukMasukAdd*>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->form().add, "return");
  EXPECT_EQ(form->form().params, ListWindow::parameters());
  EXPECT_EQ(form->form().mode, "update");
  EXPECT_EQ(form->kodeField()->text(), "PJ-24030128");
  EXPECT_TRUE(saveGrab(w.root.get(), "transaksi_entry.png"));
  popDialog(s);
  QTest::qWait(10);

  // A new transaction: no row; once its dialog closes the list is read again.
  ListWindow::click(s, "tambahData");
  card = w.root->dialogs()->topCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->findChild<ProdukMasukAdd*>()->form().mode, "insert");
  // Added while the dialog is open and dated after the others, so it can reach the top of the list
  // only if closing the dialog triggers a new read.
  w.sale("PJ-BARU", "Baru", 1, "Tersimpan", "2024-04-01");
  popDialog(s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s->tiles().empty() && s->tiles()[0]->judul() == "PJ-BARU"; }, 1000));
}

TEST(TransaksiScreen, AOneRowRefreshRedrawsOnlyThatRow) {
  ListWindow w;
  Transaksi* s = w.open();
  std::vector<QString> before;
  for (auto* t : s->tiles()) before.push_back(t->kanan());
  // Every sale here is unsent (server id 0): only PJ-24030125's tile changes.
  w.ctx->db().run("UPDATE t_retail_transaksi SET total = 7 where kode_transaksi = 'PJ-24030125'");
  w.ctx->transaksiProvider().setDataProdukWhere(*w.ctx, "PJ-24030125");
  ASSERT_EQ(s->tiles().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(s->tiles()[i]->kanan(), s->tiles()[i]->judul() == "PJ-24030125" ? QString("Rp7") : before[i]);
  // Sale 25 sits at index 30 - 25 = 5 and must keep that place after the refresh.
  EXPECT_EQ(s->tiles()[5]->judul(), "PJ-24030125");
}

TEST(TransaksiScreen, TheDateRangeDialogRefusesThenPullsFromTheServer) {
  ListWindow w;
  Transaksi* s = w.open();
  // This row exists on the server only. Its date, 31 March, is one day after the newest local
  // sale, so once pulled it becomes the first tile.
  w.server->seedRows(2, "t_retail_transaksi",
                     Json::parse(R"([{"id": 77, "kode_transaksi": "PJ-SERVER", "nama_transaksi": "Dari Server",
                                      "id_jenis_transaksi": 7, "total": 123, "status_transaksi": "Tersimpan",
                                      "tgl": "2024-03-31"}])"));
  ListWindow::click(s, "syncData");
  auto* dialog = qobject_cast<TarikDataDialog*>(w.root->dialogs()->topCard());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("tarikDataTitle")->text(), "Sync Data Penjualan");
  // Slots 11 and 12 hold the dialog's range. These dates lie 7 days apart, which is still allowed,
  // so the refusal below comes from the missing choice between overwriting and deleting.
  w.ctx->formSlots.setDate("11", "2024-03-25");
  w.ctx->formSlots.setDate("12", "2024-04-01");
  EXPECT_TRUE(saveGrab(w.root.get(), "transaksi_tarik.png"));
  ListWindow::click(dialog, "prosesTarikData");
  EXPECT_EQ(w.toast(), "Silahkan Pilih Menimpa Data Atau Hapus Data");
  EXPECT_EQ(w.root->dialogs()->topCard(), dialog);

  auto radios = dialog->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  QTest::mouseClick(radios[0], Qt::LeftButton);  // "Menimpa Data"
  // One day more makes the dates 8 days apart, or nine counting both ends, and the range is
  // refused even though a choice has now been made.
  w.ctx->formSlots.setDate("12", "2024-04-02");   // nine days
  ListWindow::click(dialog, "prosesTarikData");
  EXPECT_EQ(w.toast(), "Maksimal Jumlah 7 Hari, Mohon Periksa Dari Tanggal dan Sampai Tanggal");

  w.ctx->formSlots.setDate("12", "2024-04-01");
  ListWindow::click(dialog, "prosesTarikData");
  EXPECT_EQ(w.toast(), "Berhasil Sync Data");
  // Success closes the dialog by itself, whereas the refusals left it open for another try; the
  // list is then read again.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.root->dialogs()->openCount() == 0; }, 1000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s->tiles().empty() && s->tiles()[0]->judul() == "PJ-SERVER"; }, 1000));
  EXPECT_EQ(s->tiles()[0]->kanan(), "Rp123");
}

}  // namespace
}  // namespace lumora::app
