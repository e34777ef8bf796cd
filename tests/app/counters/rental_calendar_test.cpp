// The rental counter's booking calendar reached from the home screen: the periods its views show,
// the bars by state and where they stand, the booking dialog, the speed dial, the keyboard, and the
// timeline setting that chooses the view.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <map>

#include "account/login.h"
#include "app/counters/data_rental.h"
#include "app/counters/set_rental.h"
#include "app/counters/set_rental_timeline.h"
#include "app/counters/status_transaksi.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/common/navigator.h"
#include "app/forms/check_box.h"
#include "counters/rental.h"
#include "counter_fixture.h"
#include "sales/transaksi_tables.h"
#include "support/whole_in_view.h"

namespace lumora::app {
namespace {

using lumora::testing::CounterWindow;
using Json = nlohmann::ordered_json;

QDate d(const char* iso) { return QDate::fromString(iso, Qt::ISODate); }

TEST(RentalCalendarDays, EachViewShowsItsPeriod) {
  struct Case {
    TimelineView view;
    const char* around;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {TimelineView::week, "2024-05-01", "2024-04-28", "2024-05-04"},  // a Wednesday: from the Sunday before
      {TimelineView::week, "2024-04-28", "2024-04-28", "2024-05-04"},  // a Sunday starts its own week
      {TimelineView::week, "2024-05-04", "2024-04-28", "2024-05-04"},  // a Saturday ends it
      {TimelineView::week, "2025-01-01", "2024-12-29", "2025-01-04"},  // across the year
      {TimelineView::month, "2024-02-15", "2024-02-01", "2024-02-29"},
      {TimelineView::month, "2024-12-31", "2024-12-01", "2024-12-31"},
      {TimelineView::day, "2024-05-01", "2024-05-01", "2024-05-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.around);
    auto [first, last] = visibleDays(c.view, d(c.around));
    EXPECT_EQ(first, d(c.first));
    EXPECT_EQ(last, d(c.last));
  }
  EXPECT_EQ(timelineViewOf("Timeline Harian"), TimelineView::day);
  EXPECT_EQ(timelineViewOf("Timeline Bulanan"), TimelineView::month);
  for (const char* other : {"Timeline Mingguan", "", "timeline harian"}) EXPECT_EQ(timelineViewOf(other), TimelineView::week);
  EXPECT_EQ(periodTitle(TimelineView::day, d("2024-05-01"), d("2024-05-01")), "Rabu, 01 Mei 2024");
  EXPECT_EQ(periodTitle(TimelineView::week, d("2024-04-28"), d("2024-05-04")), "28 April - 04 Mei 2024");
  EXPECT_EQ(periodTitle(TimelineView::week, d("2024-12-29"), d("2025-01-04")), "29 Desember 2024 - 04 Januari 2025");
  EXPECT_EQ(periodTitle(TimelineView::month, d("2024-08-01"), d("2024-08-31")), "Agustus 2024");
}

// A rental shop on Wednesday 1 May 2024 at 10:00 with the demo bookings, and bookings of its own in
// the states the demo lacks: held ("Draft", "Deposit") and past ("Lewat").
struct Calendar : CounterWindow {
  explicit Calendar(QSize size = {1366, 768}) : CounterWindow("10008", 8, size) {
    account::setDataTimeline(*ctx);
    testing::insertRow(ctx->db(), table("_service"),
                       {{"id", 900}, {"nama", "Lensa - Tele"}, {"harga", 50000}, {"jenis_waktu", "Hari"}, {"jumlah_waktu", 1}});
  }
  std::string table(const char* suffix) const { return sales::shopTable(*ctx, suffix); }
  std::string nikOf(int customer) const {
    return ctx->db().query("select nik from " + table("_transaksi_pelanggan") + " order by nik limit 1 offset ?",
                           {int64_t{customer}})
        .at(0)["nik"]
        .get<std::string>();
  }
  void booking(const std::string& kode, const std::string& header, const std::string& row, const std::string& mulai,
               const std::string& selesai, const std::string& nik = "", int64_t unit = 900) {
    if (ctx->db().query("select 1 from " + table("_transaksi") + " where kode_transaksi = ?", {kode}).empty())
      testing::insertRow(ctx->db(), table("_transaksi"),
                         {{"kode_transaksi", kode}, {"nama_transaksi", "Layanan Rental X"}, {"id_jenis_transaksi", 7},
                          {"total", 0}, {"status", "MASUK"}, {"status_transaksi", header}, {"tgl", "2024-04-28"}});
    testing::insertRow(ctx->db(), table("_transaksi_detail"),
                       {{"nik", nik}, {"kode_transaksi", kode}, {"id_transaksi", 1}, {"id_service", unit},
                        {"id_teknisi", 0}, {"waktu_mulai", mulai}, {"waktu_selesai", selesai},
                        {"status_transaksi", row}});
  }
  // Every state the calendar colours, in this week.
  void everyState() {
    booking("PJ-DRAFT", "Draft", "Draft", "2024-05-01 14:00:00", "2024-05-03 14:00:00", nikOf(0));
    booking("PJ-DEPOSIT", "Deposit", "Deposit", "2024-05-02 08:00:00", "2024-05-04 20:00:00");
    booking("PJ-LEWAT", "Tersimpan", "Selesai", "2024-04-28 08:00:00", "2024-04-29 18:00:00", nikOf(1));
    booking("PJ-PAGI", "Lunas", "Kredit", "2024-05-01 01:00:00", "2024-05-01 08:00:00");  // ended this morning
  }
  DataRental* openRental() {
    tap(card("Menu POS"));
    QTest::qWait(10);  // the counter takes the keyboard once it shows
    auto* rental = page<SetRental>();
    return rental ? qobject_cast<DataRental*>(rental->leftPage()) : nullptr;
  }
  static std::map<std::string, AppointmentItem*> byKode(DataRental* page) {
    std::map<std::string, AppointmentItem*> out;
    for (auto* item : page->timeline()->items()) out[item->appointment().row.kode] = item;
    return out;
  }
  // The dialog's rows, label to value.
  std::map<QString, QString> fields() const {
    std::map<QString, QString> out;
    for (auto* row : topDialog()->findChildren<QWidget*>("textColom"))
      out[row->findChild<QLabel*>("textColomLabel")->text()] = row->findChild<QLabel*>("textColomValue")->text();
    return out;
  }
};

TEST(RentalCalendar, MenuPosOpensTheWeekWithEveryStateInItsColour) {
  Calendar t;
  t.everyState();
  DataRental* page = t.openRental();
  ASSERT_TRUE(page);
  EXPECT_EQ(t.home->page()->objectName(), "setRental");
  EXPECT_EQ(page->timeline()->view(), TimelineView::week);
  EXPECT_EQ(page->timeline()->first(), d("2024-04-28"));
  EXPECT_EQ(page->titleLabel()->text(), "28 April - 04 Mei 2024");
  // The demo's bookings of this week: a running one (a unit and a worker), one from tomorrow, one on credit.
  auto items = Calendar::byKode(page);
  std::map<std::string, std::pair<std::string, uint32_t>> seen;
  for (auto* item : page->timeline()->items())
    seen[item->appointment().tail] = {item->appointment().row.kode, item->appointment().color};
  const std::map<std::string, uint32_t> colours = {
      {"Sedang Digunakan", 0xFF0F8644}, {"Belum Digunakan", 0xFF0823F0}, {"Kredit", 0xFF0AC3D3},
      {"Draft", 0x73000000},            {"Waktunya Sudah Lewat", 0xFFFF0000}, {"Deposit", 0xFFD2B103}};
  for (const auto& [tail, colour] : colours) {
    SCOPED_TRACE(tail);
    ASSERT_TRUE(seen.count(tail));
    EXPECT_EQ(seen[tail].second, colour);
  }
  for (auto* item : page->timeline()->items()) {
    EXPECT_EQ(item->color(), QColor::fromRgba(item->appointment().color));
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->toolTip().toStdString(), item->appointment().subject);
  }
  // Bars that overlap in time never share a lane.
  const auto& all = page->timeline()->items();
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry()))
          << all[i]->appointment().row.kode << " " << all[j]->appointment().row.kode;
  // The held booking from Wednesday 14:00 to Friday 14:00 stands on its days.
  const double dayWidth = page->timeline()->canvas()->width() / 7.0;
  AppointmentItem* draft = items.at("PJ-DRAFT");
  EXPECT_NEAR(draft->geometry().left(), dayWidth * (3 + 14 / 24.0), 2);
  EXPECT_NEAR(draft->geometry().right(), dayWidth * (5 + 14 / 24.0), 4);
}

// The window's edges as each view computes them: the first day from 00:00:00 to the last at 23:59:00.
TEST(RentalCalendar, WindowEdgesOfEachView) {
  struct Case {
    const char* timeline;
    const char* mulai;
    const char* selesai;
    bool shown;
  };
  const Case cases[] = {
      {"Timeline Mingguan", "2024-04-20 10:00:00", "2024-05-20 10:00:00", true},   // spans the week
      {"Timeline Mingguan", "2024-04-27 10:00:00", "2024-04-28 00:00:00", true},   // ends at its start
      {"Timeline Mingguan", "2024-04-27 10:00:00", "2024-04-27 23:59:00", false},  // ends the day before
      {"Timeline Mingguan", "2024-05-04 23:59:00", "2024-05-05 10:00:00", true},   // 23:59 of Saturday
      {"Timeline Mingguan", "2024-05-05 00:00:00", "2024-05-05 10:00:00", false},  // the next Sunday
      {"Timeline Bulanan", "2024-05-31 23:59:00", "2024-06-01 10:00:00", true},
      {"Timeline Bulanan", "2024-06-01 00:00:00", "2024-06-01 10:00:00", false},
      {"Timeline Bulanan", "2024-04-30 08:00:00", "2024-05-01 00:00:00", true},
      {"Timeline Harian", "2024-05-01 23:59:00", "2024-05-02 10:00:00", true},
      {"Timeline Harian", "2024-05-02 00:00:00", "2024-05-02 10:00:00", false},
      {"Timeline Harian", "2024-04-30 00:00:00", "2024-04-30 23:59:00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.timeline) + " " + c.mulai);
    Calendar t;
    counters::simpanTimeline(*t.ctx, c.timeline);
    t.booking("PJ-EDGE", "Kredit", "Kredit", c.mulai, c.selesai);
    DataRental* page = t.openRental();
    ASSERT_TRUE(page);
    EXPECT_EQ(Calendar::byKode(page).count("PJ-EDGE"), c.shown ? 1u : 0u);
    if (c.shown && std::string(c.mulai) < "2024-04-28") {
      // Begun before the period: the bar runs from the period's start.
      EXPECT_LE(Calendar::byKode(page).at("PJ-EDGE")->geometry().left(), 2);
    }
  }
}

TEST(RentalCalendar, TheDialogReadsTheRowCopiesTheNikAndReopensAHeldBooking) {
  Calendar t;
  t.everyState();
  DataRental* page = t.openRental();
  ASSERT_TRUE(page);
  const std::string nik = t.nikOf(0);
  auto customer = t.ctx->db().query("select * from " + t.table("_transaksi_pelanggan") + " where nik = ?", {nik}).at(0);

  // A unit named with " - " and an empty NIK: the four transaction rows, read from the row.
  t.tap(Calendar::byKode(page).at("PJ-DEPOSIT"));
  ASSERT_TRUE(t.topDialog());
  EXPECT_EQ(t.topDialog()->objectName(), "dataLayananRental");
  EXPECT_EQ(t.fields(), (std::map<QString, QString>{{"Kode Transaksi", "PJ-DEPOSIT"},
                                                   {"Nama Transaksi", "Lensa - Tele"},
                                                   {"Keterangan", "02/05/2024 08:00 Sampai 04/05/2024 20:00"},
                                                   {"Status Transaksi", "Deposit"}}));
  EXPECT_FALSE(t.inDialog<QPushButton>("salinNik"));
  EXPECT_TRUE(t.inDialog<QPushButton>("lihatData"));
  t.key(Qt::Key_Escape);
  EXPECT_FALSE(t.topDialog());

  // A paid booking: its customer, no "Lihat Data"; "Salin NIK" fills the clipboard.
  t.tap(Calendar::byKode(page).at("PJ-LEWAT"));
  ASSERT_TRUE(t.topDialog());
  EXPECT_EQ(t.fields()["Status Transaksi"], "Waktunya Sudah Lewat");
  EXPECT_FALSE(t.inDialog<QPushButton>("lihatData"));
  EXPECT_TRUE(t.inDialog<QPushButton>("hubungiWhatsApp"));
  t.key(Qt::Key_Escape);

  t.tap(Calendar::byKode(page).at("PJ-DRAFT"));
  ASSERT_TRUE(t.topDialog());
  auto f = t.fields();
  EXPECT_EQ(f["NIK"].toStdString(), nik);
  EXPECT_EQ(f["Nama"].toStdString(), customer["nama"].get<std::string>());
  EXPECT_EQ(f["No Telepon/WahtsApp"].toStdString(), customer["tlp"].get<std::string>());
  EXPECT_EQ(f["Status Transaksi"], "Draft");
  EXPECT_TRUE(t.grab("rental_calendar_dialog_1366.png"));
  t.tap(t.inDialog<QPushButton>("salinNik"));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), nik);
  EXPECT_EQ(t.lastToast(), "NIK Di Salin");
  t.tap(t.inDialog<QPushButton>("lihatData"));
  EXPECT_FALSE(t.topDialog());
  ASSERT_TRUE(t.cashier()) << "the cashier screen holds the booking";
  EXPECT_EQ(t.ctx->pos.draft_kode, "PJ-DRAFT");
  EXPECT_EQ(t.ctx->pos.rental_nik, nik);
  EXPECT_TRUE(t.ctx->pos.rental_open);
  EXPECT_EQ(t.ctx->db().query("select status_transaksi from " + t.table("_transaksi") + " where kode_transaksi = 'PJ-DRAFT'")
                .at(0)["status_transaksi"],
            "Keranjang");
}

TEST(RentalCalendar, ByKeyboardNextWeekAndOpenAnAppointment) {
  Calendar t;
  t.everyState();
  DataRental* page = t.openRental();
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->isAncestorOf(QApplication::focusWidget())) << "the keyboard starts on the calendar";
  t.key(Qt::Key_PageDown);
  EXPECT_EQ(page->timeline()->first(), d("2024-05-05"));
  EXPECT_EQ(page->titleLabel()->text(), "05 - 11 Mei 2024");
  EXPECT_TRUE(page->timeline()->items().empty()) << "nothing booked next week";
  t.key(Qt::Key_PageUp);
  t.key(Qt::Key_PageUp);
  EXPECT_EQ(page->timeline()->first(), d("2024-04-21"));
  t.key(Qt::Key_Home);
  EXPECT_EQ(page->timeline()->first(), d("2024-04-28"));
  ASSERT_FALSE(page->timeline()->items().empty());
  // Tab walks to the bars in order of start; Enter opens the one with the focus.
  AppointmentItem* first = page->timeline()->items().front();
  for (int i = 0; i < 20 && QApplication::focusWidget() != first; ++i) t.key(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), first);
  EXPECT_EQ(first->appointment().row.kode, "PJ-LEWAT") << "the earliest start";
  t.key(Qt::Key_Return);
  ASSERT_TRUE(t.topDialog());
  EXPECT_EQ(t.fields()["Kode Transaksi"], "PJ-LEWAT");
}

TEST(RentalCalendar, KasirRentalOpensTheCashierScreen) {
  Calendar t;
  DataRental* page = t.openRental();
  ASSERT_TRUE(page);
  auto* dial = page->speedDial();
  t.tap(dial->mainButton());
  ASSERT_TRUE(dial->isOpen());
  ASSERT_TRUE(dial->action("tambahTransaksi"));
  t.tap(dial->action("kasirRental"));
  ASSERT_TRUE(t.cashier());
  EXPECT_TRUE(t.ctx->pos.rental_open);
  EXPECT_TRUE(t.ctx->pos.rental_nik.empty());
}

// "Tampilan Timeline": the saved choice leaves one row on, closes the pane, and the counter opened
// anew from the sidebar shows it.
TEST(RentalCalendar, TheTimelineSettingChoosesTheViewOfTheNextOpening) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    Calendar t(size);
    ASSERT_TRUE(t.openRental());
    t.choose("Tampilan Timeline");
    auto* setting = qobject_cast<SetRentalTimeline*>(t.frame()->rightPage());
    ASSERT_TRUE(setting);
    QStringList options;
    for (auto* b : setting->radio()->buttons()) options << b->text();
    EXPECT_EQ(options, (QStringList{"Timeline Bulanan", "Timeline Mingguan", "Timeline Harian"}));
    EXPECT_EQ(setting->radio()->selection(), "Timeline Mingguan");
    EXPECT_TRUE(t.grab(QString("rental_timeline_setting_%1.png").arg(size.width())));
    QRadioButton* harian = setting->radio()->buttons()[2];
    QTest::mouseClick(harian, Qt::LeftButton, {}, QPoint(30, harian->height() / 2));
    t.tap(setting->findChild<QPushButton*>("simpanTimeline"));
    t.answer("alertYes");
    EXPECT_EQ(t.lastToast(), "Data Berhasil Tersimpan");
    auto on = t.ctx->db().query("select nama_fild from m_settingan_aplikasi where kategori = 'Timeline' and status = 1");
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0]["nama_fild"], "Timeline Harian");
    ASSERT_TRUE(t.frame());
    EXPECT_FALSE(t.frame()->rightShown()) << "the pane closed";
    EXPECT_EQ(qobject_cast<DataRental*>(t.frame()->leftPage())->timeline()->view(), TimelineView::week)
        << "the calendar shown keeps its view";

    // Opened anew: the sidebar's "Menu Utama", then "Menu POS".
    t.tap(t.card("Menu Utama"));
    ASSERT_FALSE(t.frame());
    DataRental* again = t.openRental();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->timeline()->view(), TimelineView::day);
    EXPECT_EQ(again->titleLabel()->text(), "Rabu, 01 Mei 2024");
  }
}

// A counter pushed on its own (the tabbed main menu): "Lihat Data" pushes the cashier screen over it,
// and the timeline's save closes the counter.
TEST(RentalCalendar, APushedCounterReopensOverItselfAndClosesOnTheTimelineSave) {
  Calendar t;
  t.everyState();
  auto* pushed = new SetRental(*t.ctx, {});
  t.root->navigator()->push(pushed);
  QTest::qWait(10);
  auto* page = qobject_cast<DataRental*>(pushed->leftPage());
  ASSERT_TRUE(page);
  t.tap(Calendar::byKode(page).at("PJ-DRAFT"));
  t.tap(t.inDialog<QPushButton>("lihatData"));
  EXPECT_EQ(t.ctx->pos.draft_kode, "PJ-DRAFT");
  ASSERT_TRUE(t.root->navigator()->top()->findChild<SetPOSProvider*>()) << "the cashier screen over the counter";
  Finish(t.root->navigator()->top());
  QApplication::processEvents();
  ASSERT_EQ(t.root->navigator()->top(), pushed);

  ASSERT_TRUE(lumora::testing::chooseCounterMenu(pushed->openMenu(), "Tampilan Timeline"));
  QApplication::processEvents();
  auto* setting = qobject_cast<SetRentalTimeline*>(pushed->rightPage());
  ASSERT_TRUE(setting);
  t.tap(setting->findChild<QPushButton*>("simpanTimeline"));
  t.answer("alertYes");
  EXPECT_EQ(t.lastToast(), "Data Berhasil Tersimpan");
  EXPECT_TRUE(QTest::qWaitFor([&] { return t.root->navigator()->top() == t.home; }, 2000));
}

// The three views with every state's colour, at both window sizes, inside the home window (sidebar
// and menu column beside the counter): the period's title, its buttons and the legend whole and in
// view; grabbed for the eye.
TEST(RentalCalendar, GrabsOfTheThreeViews) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    for (const char* timeline : {"Timeline Harian", "Timeline Mingguan", "Timeline Bulanan"}) {
      SCOPED_TRACE(std::to_string(size.width()) + " " + timeline);
      Calendar t(size);
      t.everyState();
      counters::simpanTimeline(*t.ctx, timeline);
      DataRental* page = t.openRental();
      ASSERT_TRUE(page);
      EXPECT_FALSE(page->timeline()->items().empty());
      QTest::qWait(20);
      EXPECT_TRUE(t.root->rect().contains(QRect(t.frame()->mapTo(t.root.get(), QPoint()), t.frame()->size())));
      QLabel* title = page->titleLabel();
      EXPECT_GE(title->contentsRect().width(), title->fontMetrics().horizontalAdvance(title->text())) << title->text().toStdString();
      EXPECT_EQ(testing::cutOrHidden(t.frame()).join("\n").toStdString(), "");
      const QString name = QString(timeline).section(' ', 1).toLower();
      EXPECT_TRUE(t.grab(QString("rental_calendar_%1_%2.png").arg(name).arg(size.width())));
      if (std::string(timeline) == "Timeline Mingguan") {
        t.tap(page->speedDial()->mainButton());
        EXPECT_TRUE(t.grab(QString("rental_calendar_dial_%1.png").arg(size.width())));
      }
    }
  }
}

// The status board inside the home window at both till sizes: beside the calendar (the counter's
// "Cek Status Rental") and as the cashier screen's page, its six state chips read whole, and its
// search, rows and buttons are whole and in view.
TEST(RentalStatusBoardLook, SixChipsWholeBesideTheCalendarAndAtTheCashier) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    const QString s = QString::number(size.width());
    Calendar t(size);
    t.everyState();
    ASSERT_TRUE(t.openRental());
    t.choose("Cek Status Rental");
    auto* board = qobject_cast<StatusTransaksi*>(t.frame()->rightPage());
    ASSERT_TRUE(board);
    QTest::qWait(20);
    const auto chipsWhole = [](StatusTransaksi* b) {
      QStringList states;
      for (auto* chip : b->chips()) {
        states << chip->text();
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString();
        EXPECT_TRUE((QRegion(chip->rect()) - chip->visibleRegion()).isEmpty()) << chip->text().toStdString();
      }
      EXPECT_EQ(states, (QStringList{"Draft", "Deposit", "Digunakan", "Belum Digunakan", "Selesai", "Kredit"}));
    };
    chipsWhole(board);
    EXPECT_FALSE(board->tiles().empty());
    EXPECT_EQ(testing::cutOrHidden(t.frame()).join("\n").toStdString(), "");
    EXPECT_TRUE(t.grab("rental_status_board_" + s + ".png"));

    // The cashier screen's board, left page of "Kasir Rental".
    t.frame()->closeRight();
    DataRental* page = qobject_cast<DataRental*>(t.frame()->leftPage());
    ASSERT_TRUE(page);
    t.tap(page->speedDial()->mainButton());
    t.tap(page->speedDial()->action("kasirRental"));
    ASSERT_TRUE(t.cashier());
    t.cashier()->tampilanKiri()->chooseMenu("cekstatus");
    QApplication::processEvents();
    auto* kasirBoard = qobject_cast<StatusTransaksi*>(t.cashier()->tampilanKiri()->page());
    ASSERT_TRUE(kasirBoard);
    QTest::qWait(20);
    chipsWhole(kasirBoard);
    EXPECT_EQ(testing::cutOrHidden(kasirBoard).join("\n").toStdString(), "");
    EXPECT_TRUE(t.grab("rental_status_board_kasir_" + s + ".png"));
  }
}

}  // namespace
}  // namespace lumora::app
