// The rental status board reached as a cashier reaches it: compact on the cashier screen's left pane,
// full from the menu's router word; its chips, search, date filter, paging and booking dialog.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/cashier/cashier_fixture.h"
#include "counter_fixture.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/navigator.h"
#include "app/counters/status_transaksi.h"
#include "app/router/set_action.h"
#include "counters/rental.h"
#include "sales/transaksi_tables.h"
#include "support/app_fixture.h"
#include "support/sale_rows.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::saveGrab;
using lumora::testing::typeInto;
using Json = nlohmann::ordered_json;

// Seeds held bookings straight into the shop's tables, then drives the status board with simulated
// clicks and typed text. Checks look at three places: the tiles and dialogs on screen, the shared
// context that remembers the chosen state and the loaded booking, and the database rows behind
// them. Rows go in before a board is opened, so that its first load already finds them. Events are
// processed after an action before the outcome is read, and each cast, dialog or tile list is
// asserted before it is used.
constexpr int64_t kRental = 8;

// A held booking stored here: its "Draft" header and one booking row of the shop's first unit.
void heldBooking(Context& ctx, const std::string& kode, const std::string& tgl) {
  const auto table = [&](const char* suffix) { return sales::shopTable(ctx, suffix); };
  // Takes the lowest id, so every held booking rents the same unit. at(0) throws when the shop has
  // no unit, so the fixture's shop needs at least one.
  const Json unit = ctx.db().query("select id from " + table("_service") + " order by id limit 1").at(0);
  testing::insertRow(ctx.db(), table("_transaksi"),
                     {{"kode_transaksi", kode}, {"nama_transaksi", "Layanan Rental X"}, {"id_jenis_transaksi", 7},
                      {"total", 0}, {"status", "MASUK"}, {"status_transaksi", "Draft"}, {"tgl", tgl}});
  testing::insertRow(ctx.db(), table("_transaksi_detail"),
                     {{"nik", "5171010101900001"}, {"kode_transaksi", kode}, {"id_transaksi", 1},
                      {"id_service", unit["id"]}, {"id_teknisi", 0}, {"waktu_mulai", tgl + " 08:00:00"},
                      {"waktu_selesai", tgl + " 20:00:00"}, {"status_transaksi", "Keranjang"}});
}

// One cashier screen with helpers for the steps the tests share. openCompact() hands out a
// callback that captures this, so a Board has to stay where it was built and must not be copied or
// moved afterwards.
struct Board {
  CashierFixture f;
  explicit Board(QSize size = {1366, 768}) : f("10008", kRental, size) {}

  std::string table(const char* suffix) { return sales::shopTable(*f.ctx, suffix); }
  // Uses the same order as heldBooking(), so the name returned belongs to the unit the seeded
  // bookings rent.
  Json unit() { return f.ctx->db().query("select id, nama from " + table("_service") + " order by id limit 1").at(0); }
  void draft(const std::string& kode, const std::string& tgl) { heldBooking(*f.ctx, kode, tgl); }
  std::vector<std::pair<int, QString>> switched;  // the home screen's page switch as called
  // Opens the screen with a recorder in place of the real page switch, then reaches the board
  // through the left pane's menu. The result is null when the pane shows another page, so callers
  // assert it first.
  StatusTransaksi* openCompact() {
    f.open([this](int i, const QString& key) { switched.emplace_back(i, key); })->tampilanKiri()->chooseMenu("cekstatus");
    QApplication::processEvents();
    return qobject_cast<StatusTransaksi*>(f.screen->tampilanKiri()->page());
  }
  // Matches a chip by its exact text. An unknown state clicks nothing and raises no error here, so
  // the caller has to check that the choice took effect.
  void chip(StatusTransaksi* b, const char* state) {
    for (auto* c : b->chips())
      if (c->text() == state) QTest::mouseClick(c, Qt::LeftButton);
    QApplication::processEvents();
  }
  QStringList states(StatusTransaksi* b) {
    QStringList out;
    for (auto* t : b->tiles()) out << t->state();
    return out;
  }
  // Index i counts the tiles loaded so far, not the bookings stored. The dialog is looked up after
  // the events have run and may be null if none opened.
  QWidget* tapRow(StatusTransaksi* b, size_t i) {
    QTest::mouseClick(b->tiles().at(i), Qt::LeftButton);
    QApplication::processEvents();
    return f.topDialog();
  }
};

TEST(RentalStatusBoard, CompactBoardChipsSearchDatesAndPages) {
  Board t;
  // Codes run from DRF-101 to DRF-120. Odd numbers get April 20 and even ones April 25, ten each,
  // which overfills one page of 18 and lets a date range pick exactly half.
  for (int i = 1; i <= 20; ++i) t.draft("DRF-" + std::to_string(100 + i), i % 2 ? "2024-04-20" : "2024-04-25");
  auto* b = t.openCompact();
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->compact());
  EXPECT_EQ(t.f.ctx->pos.rental_status, "Draft");
  EXPECT_TRUE(b->findChild<QAbstractButton*>("chip_Draft")->isChecked());
  EXPECT_EQ(b->tiles().size(), 18u) << "one page";
  EXPECT_EQ(b->tiles().front()->row().tgl, "2024-04-25") << "newest header date first";
  // fromRgba keeps the alpha byte: 0x73 is 115 of 255, so this is black at about 45 percent.
  EXPECT_EQ(b->tiles().front()->stateColor(), QColor::fromRgba(0x73000000));
  EXPECT_TRUE(saveGrab(t.f.root.get(), "status_board_compact_1366.png"));

  // Scrolled to the end: 18 more are asked for, 2 come.
  QScrollBar* bar = b->listArea()->verticalScrollBar();
  // Without room to scroll, setting the bar to its maximum would change no value, and the next
  // page would not be requested.
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  EXPECT_EQ(b->tiles().size(), 20u);
  // The offset is where the second page began, 18, and not the 20 rows now on the board.
  EXPECT_EQ(t.f.ctx->statusRentalProvider().offset, 18);

  // The date filter pressed twice keeps one filter: the second range alone holds.
  t.f.ctx->formSlots.setDate("18", "2024-04-20");
  t.f.ctx->formSlots.setDate("19", "2024-04-20");
  QTest::mouseClick(b->findChild<QAbstractButton*>("filterToggle"), Qt::LeftButton);
  EXPECT_TRUE(b->filterPanel()->isVisible());
  QTest::mouseClick(b->findChild<QAbstractButton*>("cariTanggal"), Qt::LeftButton);
  // The two ranges share no day. Had the first filter stayed beside the second, no booking could
  // meet both and the list would be empty instead of showing the ten from April 25.
  t.f.ctx->formSlots.setDate("18", "2024-04-25");
  t.f.ctx->formSlots.setDate("19", "2024-04-30");
  QTest::mouseClick(b->findChild<QAbstractButton*>("cariTanggal"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(t.f.ctx->statusRentalProvider().filters.size(), 1u);
  EXPECT_EQ(b->tiles().size(), 10u);
  for (auto* tile : b->tiles()) EXPECT_EQ(tile->row().tgl, "2024-04-25");

  // By unit name: a part of the name lists the rows, another name none (the empty text).
  const QString nama = QString::fromStdString(t.unit()["nama"].get<std::string>());
  // The date filter is still on, and all ten remaining bookings rent this unit, so the matching
  // search leaves the count at ten.
  typeInto(b->searchField(), nama.left(4));
  QApplication::processEvents();
  EXPECT_EQ(b->tiles().size(), 10u);
  typeInto(b->searchField(), "tidak ada unit ini");
  QApplication::processEvents();
  EXPECT_TRUE(b->tiles().empty());
  EXPECT_EQ(b->emptyText(), "Data Status Layanan Rental Belum Di Tambahkan Atau Tidak Di Temukan");
  QTest::mouseClick(b->findChild<QAbstractButton*>("resetPencarian"), Qt::LeftButton);
  QApplication::processEvents();
  // Resetting the search drops the name but keeps the date range: ten rows return, not a first
  // page of 18.
  EXPECT_EQ(b->tiles().size(), 10u);
}

TEST(RentalStatusBoard, ChipsListTheDemoBookingsByTheirState) {
  Board t;
  auto* b = t.openCompact();
  ASSERT_TRUE(b);
  // The chip's text serves three times: as the label to click, as the end of the chip's object
  // name, and as the state expected on the tiles.
  struct Case {
    const char* chip;
    uint32_t color;
  };
  // "Belum Digunakan" and "Kredit" share a colour, so colour alone does not identify a state and
  // the text is compared as well.
  for (const Case& c : {Case{"Digunakan", 0xFF0F8644}, Case{"Belum Digunakan", 0xFF40C4FF}, Case{"Selesai", 0xFFFF0000},
                        Case{"Kredit", 0xFF40C4FF}}) {
    SCOPED_TRACE(c.chip);
    t.chip(b, c.chip);
    EXPECT_EQ(t.f.ctx->pos.rental_status, c.chip);
    EXPECT_TRUE(b->findChild<QAbstractButton*>(QString("chip_") + c.chip)->isChecked());
    // An empty list would let the loop below pass without checking a single tile.
    ASSERT_FALSE(b->tiles().empty());
    for (auto* tile : b->tiles()) {
      EXPECT_EQ(tile->state(), c.chip);
      EXPECT_EQ(tile->stateColor(), QColor::fromRgba(c.color));
      EXPECT_EQ(tile->line().toStdString(), counters::bookingLine(tile->row()));
    }
    // Wrapped in a string because comparing the bare pointer with a literal would compare
    // addresses, not text.
    if (std::string(c.chip) == "Digunakan") {
      EXPECT_TRUE(saveGrab(t.f.root.get(), "status_board_digunakan_1366.png"));
    }
  }
  // A paid booking's row opens without "Lihat Data"; the compact form has no "Salin Kode Transaksi".
  QWidget* dialog = t.tapRow(b, 0);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->objectName(), "dataLayananRental");
  EXPECT_FALSE(dialog->findChild<QPushButton*>("lihatData"));
  EXPECT_FALSE(dialog->findChild<QPushButton*>("salinKodeTransaksi"));
}

TEST(RentalStatusBoard, LihatDataOfTheCompactBoardReopensTheHeldBooking) {
  Board t;
  t.draft("DRF-201", "2024-04-28");
  auto* b = t.openCompact();
  ASSERT_TRUE(b);
  // The seeded booking is the sole held one, which makes row 0 certain to be DRF-201.
  ASSERT_EQ(b->tiles().size(), 1u);
  QWidget* dialog = t.tapRow(b, 0);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(saveGrab(t.f.root.get(), "status_board_dialog_1366.png"));
  EXPECT_FALSE(dialog->findChild<QPushButton*>("salinKodeTransaksi"));
  auto* lihat = dialog->findChild<QPushButton*>("lihatData");
  ASSERT_TRUE(lihat);
  QTest::mouseClick(lihat, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(t.f.ctx->pos.draft_kode, "DRF-201");
  EXPECT_EQ(t.f.ctx->pos.rental_nik, "5171010101900001");
  // Read back from the database, since the context could name the booking while its stored header
  // still said "Draft".
  auto header = t.f.ctx->db().query("select status_transaksi from " + t.table("_transaksi") + " where kode_transaksi = ?",
                                    {std::string("DRF-201")});
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0]["status_transaksi"], "Keranjang");
  // Compares addresses only. The old dialog may already be deleted, so it must not be dereferenced
  // here.
  EXPECT_NE(t.f.topDialog(), dialog) << "the dialog closed";
  // Comparing the whole list also proves that the page was switched exactly once.
  EXPECT_EQ(t.switched, (std::vector<std::pair<int, QString>>{{1, "pos"}}));
}

// "Lihat Data" on the board inside the cashier screen of the home screen: the screen shows the loaded
// booking at once (its code in the title, its total, its lines on the cart page); the booking the
// cart held goes back to being held.
TEST(RentalStatusBoard, LihatDataInsideTheCashierScreenShowsTheBookingAtOnce) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    testing::CounterWindow w("10008", kRental, size);
    auto& ctx = *w.ctx;
    const std::string log = sales::shopTable(ctx, "_transaksi_log");
    // The totals differ so that the label tells the bookings apart: 90.000 would mean DRF-A was
    // still showing, 150.000 means DRF-B was loaded.
    for (const auto& [kode, total] : std::vector<std::pair<std::string, int64_t>>{{"DRF-A", 90000}, {"DRF-B", 150000}}) {
      heldBooking(ctx, kode, "2024-05-03");
      testing::insertRow(ctx.db(), log, testing::saleLine(total, "Unit " + kode, 1, total, "Draft",
                                                          {{"kode_transaksi", kode}, {"id_jasa", 1}}));
    }
    // Puts DRF-A in the cart without going through the board, so that a booking is already there
    // when DRF-B is reopened.
    counters::lihatDataRental(ctx, "DRF-A", "5171010101900001");
    w.home->onTabTapped(1, "pos");
    auto* cashier = w.cashier();
    ASSERT_TRUE(cashier);
    auto* kiri = cashier->tampilanKiri();
    // Finds the label again on every call, so the title is still read correctly if the pane
    // rebuilds it.
    const auto title = [&] { return kiri->findChild<QLabel*>("posTitle")->property("fullTitle").toString(); };
    ASSERT_TRUE(title().endsWith(" DRF-A"));

    kiri->chooseMenu("cekstatus");
    QApplication::processEvents();
    auto* board = qobject_cast<StatusTransaksi*>(kiri->page());
    ASSERT_TRUE(board);
    ASSERT_EQ(board->tiles().size(), 1u) << "the booking in the cart is not held";
    QTest::mouseClick(board->tiles().at(0), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(w.topDialog());
    w.tap(w.inDialog<QPushButton>("lihatData"));

    // The same screen object must survive the switch, because the pane pointer taken from it
    // earlier is used in the checks that follow.
    ASSERT_EQ(w.cashier(), cashier);
    EXPECT_TRUE(title().endsWith(" DRF-B")) << title().toStdString();
    EXPECT_EQ(ctx.pos.left_page, 0);
    EXPECT_TRUE(kiri->totalLabel()->text().contains("150.000")) << kiri->totalLabel()->text().toStdString();
    EXPECT_EQ(kiri->payButton()->text(), "Bayar");
    auto cart = w.cartLines();
    // Exactly one line shows that DRF-B replaced the cart's contents and was not added to DRF-A's.
    ASSERT_EQ(cart.size(), 1u);
    EXPECT_EQ(cart[0]["kode_transaksi"], "DRF-B");
    EXPECT_EQ(ctx.db().query("select status_transaksi s from " + sales::shopTable(ctx, "_transaksi") +
                             " where kode_transaksi = 'DRF-A'")[0]["s"], "Draft");
    EXPECT_TRUE(kiri->totalLabel()->isVisible());
    EXPECT_TRUE(w.grab(QString("status_board_lihat_data_%1.png").arg(size.width())));
  }
}

TEST(RentalStatusBoard, FullBoardFromTheRouterCopiesTheCode) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    Board t(size);
    t.draft("DRF-301", "2024-04-28");
    // A state left over from earlier use. The full board must still open on "Draft", which the
    // page label and the single tile confirm below.
    t.f.ctx->pos.rental_status = "Selesai";
    auto* b = qobject_cast<StatusTransaksi*>(setAction(*t.f.ctx, "status_rental", Json(""), {}));
    ASSERT_TRUE(b);
    t.f.root->navigator()->push(b);
    t.f.showWindow();
    EXPECT_FALSE(b->compact());
    EXPECT_EQ(b->findChild<QLabel*>("statusTitle")->text(), "Status Layanan Rental");
    EXPECT_EQ(b->findChild<QLabel*>("statusHalaman")->text(), "Halaman Draft");
    ASSERT_EQ(b->tiles().size(), 1u);
    const QString w = QString::number(size.width());
    EXPECT_TRUE(saveGrab(t.f.root.get(), "status_board_full_" + w + ".png"));
    QWidget* dialog = t.tapRow(b, 0);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(saveGrab(t.f.root.get(), "status_board_full_dialog_" + w + ".png"));
    // The reverse of the compact dialog: the full form offers copying the code and has no button
    // to load the booking.
    EXPECT_FALSE(dialog->findChild<QPushButton*>("lihatData"));
    auto* salin = dialog->findChild<QPushButton*>("salinKodeTransaksi");
    ASSERT_TRUE(salin);
    QTest::mouseClick(salin, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "DRF-301");
    ASSERT_FALSE(t.f.ui.toasts.empty());
    EXPECT_EQ(t.f.ui.toasts.back(), "Kode Transaksi Di Salin");

    // The compact board at the same size.
    Board c(size);
    // This second board has its own context, so only DRF-302 is seeded for it.
    c.draft("DRF-302", "2024-04-28");
    ASSERT_TRUE(c.openCompact());
    EXPECT_TRUE(saveGrab(c.f.root.get(), "status_board_compact_" + w + ".png"));
  }
}

}  // namespace
}  // namespace lumora::app
