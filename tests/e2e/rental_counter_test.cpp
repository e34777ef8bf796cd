// The rental counter of the devserver's demo rental shop, "Online & Offline", a shift open, the app and
// the devserver on Wednesday 1 May 2024: the sidebar's "Menu POS" opens the booking calendar on the
// demo bookings, and the timeline setting chooses the view of the next opening.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "app/counters/data_rental.h"
#include "app/counters/set_rental.h"
#include "app/counters/set_rental_timeline.h"
#include "app/forms/check_box.h"
#include "counter_shop.h"

namespace lumora::app {
namespace {

constexpr int64_t kRental = 8;

struct RentalShop : CounterShop {
  RentalShop() : CounterShop("rental", kRental, LocalTime{2024, 5, 1, 10, 0, 0}) { startShift(); }
  DataRental* calendar() {
    auto* counter = qobject_cast<SetRental*>(home()->page());
    return counter ? qobject_cast<DataRental*>(counter->leftPage()) : nullptr;
  }
  // Each booking in view with the tails of its bars.
  std::map<std::string, std::multiset<std::string>> shown() {
    std::map<std::string, std::multiset<std::string>> out;
    for (auto* item : calendar()->timeline()->items()) out[item->appointment().row.kode].insert(item->appointment().tail);
    return out;
  }
  // The demo booking whose first row starts at that time.
  std::string kodeStarting(const std::string& mulai) {
    auto r = rows("_transaksi_detail", "where waktu_mulai = ? limit 1", {mulai});
    return r.empty() ? std::string() : r[0]["kode_transaksi"].get<std::string>();
  }
};

TEST(RentalEndToEnd, MenuPosOpensTheWeekAndTheSavedTimelineOpensTheDay) {
  RentalShop r;
  r.tap(r.card("Menu POS"));
  ASSERT_TRUE(r.calendar()) << "the rental shop goes straight to its counter";
  EXPECT_EQ(r.ctx->home.home_page, "pos_rental");
  EXPECT_EQ(r.calendar()->timeline()->view(), TimelineView::week);
  EXPECT_EQ(r.calendar()->titleLabel()->text(), "28 April - 04 Mei 2024");
  // Running since yesterday (a unit and a worker), from tomorrow, on credit across today; the past ones
  // lie in earlier weeks.
  const std::string running = r.kodeStarting("2024-04-30 08:00:00"), tomorrow = r.kodeStarting("2024-05-02 10:00:00"),
                    kredit = r.kodeStarting("2024-04-30 12:00:00");
  ASSERT_FALSE(running.empty());
  EXPECT_EQ(r.shown(), (std::map<std::string, std::multiset<std::string>>{
                           {running, {"Sedang Digunakan", "Sedang Digunakan"}},
                           {tomorrow, {"Belum Digunakan"}},
                           {kredit, {"Kredit"}}}));
  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(r.root.get(), "e2e_rental_week.png"));
  // Two weeks back: the past paid booking has run out.
  QTest::mouseClick(r.calendar()->findChild<QWidget*>("timelineSebelumnya"), Qt::LeftButton);
  const std::string past = r.kodeStarting("2024-04-25 09:00:00");
  ASSERT_FALSE(past.empty());
  EXPECT_EQ(r.shown()[past], (std::multiset<std::string>{"Waktunya Sudah Lewat"}));

  // "Tampilan Timeline": "Timeline Harian" saved.
  r.choose("Tampilan Timeline");
  auto* setting = qobject_cast<SetRentalTimeline*>(r.frame()->rightPage());
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->radio()->selection(), "Timeline Mingguan") << "the login's default";
  QRadioButton* harian = setting->radio()->buttons().at(2);
  QTest::mouseClick(harian, Qt::LeftButton, {}, QPoint(30, harian->height() / 2));
  r.tap(setting->findChild<QPushButton*>("simpanTimeline"));
  r.answer("alertYes");
  EXPECT_TRUE(r.toasted("Data Berhasil Tersimpan"));
  auto on = r.ctx->db().query("select nama_fild from m_settingan_aplikasi where kategori = 'Timeline' and status = 1");
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0]["nama_fild"], "Timeline Harian");
  ASSERT_TRUE(r.frame());
  EXPECT_FALSE(r.frame()->rightShown());

  // Opened anew from the sidebar ("Menu Utama", then "Menu POS"): the day, with today's bookings.
  r.tap(r.card("Menu Utama"));
  ASSERT_FALSE(r.frame());
  r.tap(r.card("Menu POS"));
  ASSERT_TRUE(r.calendar());
  EXPECT_EQ(r.calendar()->timeline()->view(), TimelineView::day);
  EXPECT_EQ(r.calendar()->titleLabel()->text(), "Rabu, 01 Mei 2024");
  EXPECT_EQ(r.shown(), (std::map<std::string, std::multiset<std::string>>{
                           {running, {"Sedang Digunakan", "Sedang Digunakan"}}, {kredit, {"Kredit"}}}));
  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(r.root.get(), "e2e_rental_day.png"));
}

}  // namespace
}  // namespace lumora::app
