// The shift screen against the devserver, by mouse: a start with the staff choice or a plain
// confirmation, the cash entry, the stop confirmation with its summary, the printer sheet, the
// printout on a loopback printer, and the refusals before any write.
#include "app/shift/get_view_maps.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <regex>

#include "../../core/account/account_support.h"
#include "app/forms/set_edit_tex.h"
#include "app/shell/menu_atas.h"
#include "app/common/toast.h"
#include "app/shift/tile_map.h"
#include "app/startup/my_app.h"
#include "db/db_helper.h"
#include "shift/shift.h"
#include "support/app_fixture.h"
#include "support/escpos_decoder.h"
#include "support/escpos_sink.h"
#include "support/printing_app.h"
#include "support/recording_qt_ui.h"
#include "support/shop_steps.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using Lines = std::vector<std::string>;

// Hands back the same fix on every read. The third value of PositionFix matters at a stop: when it
// is true, RefusalsBeforeAnyWrite expects the kMockLocation message.
struct FixedPosition : PositionSource {
  PositionFix fix;
  explicit FixedPosition(PositionFix f) : fix(f) {}
  std::optional<PositionFix> read() override { return fix; }
};

// The retail demo account logged in against the devserver, its window shown.
struct ShiftApp {
  // Declared first and so destroyed last: the login and its context outlive the window built on
  // them.
  lumora::testing::LoggedIn t;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<MyApp> root;

  ShiftApp() {
    ctx().setUi(ui);
    ctx().pos.tabel_kode = "retail";  // as start-up sets it
    ctx().setPosition(std::make_shared<FixedPosition>(PositionFix{-6.2, 106.816666, false}));
    // The settings hold the same point as the fix above. With one point for both, the marker is
    // expected in the middle of the map.
    ctx().setting.latitude = -6.2;
    ctx().setting.longitude = 106.816666;
    ctx().setting.latlng = "-6.2,106.816666";
    setMapTilePattern("");  // no tiles from outside in tests: the plain ground
    root = std::make_unique<MyApp>(ctx(), ui);
    root->resize(1200, 800);
    lumora::setSize(ctx().setting_size, 0, 1200, 800);
    root->show();
  }
  ~ShiftApp() {
    // The window goes while ui is still in place. Then the context gets the session's own port
    // back, because ui is destroyed before t and the context must not keep referring to it.
    root.reset();
    ctx().setUi(t.s.ui());
  }
  Context& ctx() { return t.ctx(); }
  devserver::DevServer& server() { return *t.s.server; }
  DialogHost* dialogs() { return root->dialogs(); }
  QWidget* top() { return dialogs()->topCard(); }
  // With these rows a start opens startWorkDialog with its two choices; without them it asks
  // through the plain alertDialog. Call it before the start is pressed. The first name inserted is
  // the one the dialog preselects.
  void staff() {
    for (const char* n : {"Dewi Lestari", "Agus Santoso"})
      db::insertSqlite(ctx().db(), "t_retail_karyawan", "nama_karyawan", "?", {std::string(n)});
  }
  // The top-menu entry's way in: the screen in its dialog.
  GetViewMaps* open() {
    // The same entry serves both directions: the screen is titled Start Work or Stop Work by the
    // state of the shift, not by the name passed here. The result is null when no dialog opened.
    onAddDataMenuHeader(ctx(), root.get(), Json{{"nama", "Start Work"}, {"class", "startwork"}}, {});
    QApplication::processEvents();
    return top() ? top()->findChild<GetViewMaps*>() : nullptr;
  }
  // What follows depends on the shift: a start question when it is closed, the cash entry when it
  // is open, or a toast alone when the stop is refused. Callers therefore look at top() or the
  // toasts afterwards.
  void proses(GetViewMaps* s) { tap(s->findChild<QWidget*>("prosesData")); }
  void tap(QWidget* w) { lumora::testing::tapWidget(w); }
  void press(QWidget* in, const QString& text) { lumora::testing::pressButton(in, text); }
  // Delivers pending layout requests before a grab or a size check. It takes several rounds
  // because laying out one widget can post a new request for another.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
  }
  // The newest shift row of shop 2, read again on each call and returned as a copy, so a saved
  // result can serve as the state before a step. There must be at least one row.
  Json serverShift() { return server().tableRows(2, "t_checking").back(); }
  bool toasted(const std::string& text) { return std::find(ui.toasts.begin(), ui.toasts.end(), text) != ui.toasts.end(); }
  // Looks in the top card alone, so the dialog in question must be in front. The fallback text
  // tells a missing label apart from an empty one.
  QString value(const char* name) {
    auto* l = top()->findChild<QLabel*>(QString(name) + "_value");
    return l ? l->text() : QString("<none>");
  }
};

TEST(ShiftScreen, StartWithTheStaffChoice) {
  ShiftApp app;
  app.staff();
  GetViewMaps* s = app.open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->findChild<QLabel*>("shiftTitle")->text(), "Start Work");
  EXPECT_EQ(s->findChild<QWidget*>("prosesData")->toolTip(), "Proses Data");
  EXPECT_EQ(s->findChild<QWidget*>("posisiSekarang")->toolTip(), "Posisi Sekarang");
  ASSERT_TRUE(s->map()->markerPixel());
  // The map is centred on the position, so the marker sits at half the width and half the height,
  // whatever size the layout gave the map.
  EXPECT_EQ(*s->map()->markerPixel(), QPointF(s->map()->width() / 2.0, s->map()->height() / 2.0));
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "shift_screen.png"));

  app.proses(s);
  QWidget* dialog = app.top();
  ASSERT_EQ(dialog->objectName(), "startWorkDialog");
  EXPECT_EQ(dialog->findChild<QLabel*>("startWorkDialogTitle")->text(), "Yakin Untuk Melakukan Start work ?");
  auto* jenis = dialog->findChild<QComboBox*>("jenisShift");
  auto* kasir = dialog->findChild<QComboBox*>("namaKasir");
  ASSERT_TRUE(jenis && kasir);
  EXPECT_EQ(jenis->currentText(), "Shift 1");
  EXPECT_EQ(kasir->currentText(), "Dewi Lestari");
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. The
  // test emits it by hand so that handlers tied to a real choice run as well.
  jenis->setCurrentIndex(jenis->findText("Shift 3"));
  emit jenis->activated(jenis->currentIndex());
  kasir->setCurrentIndex(kasir->findText("Agus Santoso"));
  emit kasir->activated(kasir->currentIndex());
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "shift_start_dialog.png"));
  app.press(dialog, "Start Work");

  EXPECT_EQ(app.ctx().akun.status_work, "ON");
  // Both values differ from the preselected ones, Dewi Lestari and Shift 1, so a start that
  // ignored the choice would fail here.
  EXPECT_EQ(app.serverShift()["nama_kasir"], "Agus Santoso");
  EXPECT_EQ(app.serverShift()["keterangan"], "Shift 3");
  EXPECT_EQ(app.serverShift()["latlng"], "-6.2,106.816666");
  EXPECT_EQ(app.dialogs()->openCount(), 0) << "the shift screen closed after the start";
}

TEST(ShiftScreen, StartWithoutStaffAndAFailedStartKeepsTheScreen) {
  ShiftApp app;
  GetViewMaps* s = app.open();
  // The server answers the insert with 500 until clearAnswers() below, which makes the first
  // attempt fail and lets the second one through on the same screen.
  app.server().setStatus("insert-t_checking", 500);
  app.proses(s);
  ASSERT_EQ(app.top()->objectName(), "alertDialog");
  EXPECT_TRUE(lumora::testing::labelTexts(app.top()).contains("Yakin Untuk Melakukan Start work ?"));
  app.tap(app.top()->findChild<QPushButton*>("alertYes"));
  EXPECT_TRUE(app.toasted("Terjadi Bug Pada Aplikasi"));
  EXPECT_EQ(app.ctx().akun.status_work, "OFF");
  // Comparing with s shows that the very same screen is in front, not a newly opened one.
  EXPECT_EQ(app.top()->findChild<GetViewMaps*>(), s) << "the shift screen stays for another try";
  EXPECT_EQ(app.dialogs()->openCount(), 1);

  app.server().clearAnswers();
  app.proses(s);
  app.tap(app.top()->findChild<QPushButton*>("alertYes"));
  EXPECT_EQ(app.ctx().akun.status_work, "ON");
  // No staff was there to choose from, so the shift is stored with empty texts for the cashier and
  // the shift name.
  EXPECT_EQ(app.serverShift()["nama_kasir"], "");
  EXPECT_EQ(app.serverShift()["keterangan"], "");
}

TEST(ShiftScreen, CashEntryThenStopFromIt) {
  ShiftApp app;
  // Started straight through the shift module, before the screen opens, so that the screen comes
  // up in its Stop Work state.
  ASSERT_TRUE(shift::startWork(app.ctx(), "2024-03-07 08:00:00", "Dewi Lestari", "Shift 1"));
  GetViewMaps* s = app.open();
  EXPECT_EQ(s->findChild<QLabel*>("shiftTitle")->text(), "Stop Work");
  app.proses(s);
  QWidget* cash = app.top();
  ASSERT_EQ(cash->objectName(), "totalTunaiDialog");
  auto* field = cash->findChild<SetEditTex*>("totalTunai");
  ASSERT_TRUE(field);
  // The limit is exclusive: nothing typed, 0 and 100 are refused, while 101 further down is
  // accepted.
  for (const char* refused : {"", "0", "100"}) {
    SCOPED_TRACE(refused);
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), refused);
    // Emptied in each round, so the comparison proves exactly one message per refusal and not one
    // left from the round before.
    app.ui.toasts.clear();
    app.press(cash, "Simpan");
    EXPECT_EQ(app.ui.toasts, std::vector<std::string>{shift::kTunaiKurang});
    EXPECT_EQ(app.top(), cash);
  }
  field->lineEdit()->clear();
  QTest::keyClicks(field->lineEdit(), "101");
  app.press(cash, "Simpan");
  QWidget* confirm = app.top();
  ASSERT_EQ(confirm->objectName(), "stopWorkDialog");
  EXPECT_EQ(confirm->findChild<QLabel*>("stopWorkDialogTitle")->text(), "Yakin Untuk Melakukan Stop Work ?");
  EXPECT_EQ(app.value("totalTunaiDiKasir"), "Rp101");
  EXPECT_EQ(app.value("namaKasir"), "Dewi Lestari");
  // The shift has no sales, so the summary counts zero transactions.
  EXPECT_EQ(app.value("totalTransaksi"), "0");
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "shift_stop_confirmation.png"));

  app.ui.toasts.clear();
  app.press(confirm, "Stop Work");
  EXPECT_EQ(app.ctx().akun.status_work, "OFF");
  EXPECT_EQ(app.serverShift()["total_tunai"], 101);
  EXPECT_FALSE(app.serverShift()["waktu_stop"].get<std::string>().empty());
  // The confirmation and the cash entry closed; the shift screen says the shift is closed and now
  // offers the next start.
  ASSERT_EQ(app.dialogs()->openCount(), 1);
  // The screen from before the stop is still the one in front; it changed its title in place.
  EXPECT_EQ(app.top()->findChild<GetViewMaps*>(), s);
  EXPECT_EQ(s->findChild<QLabel*>("shiftTitle")->text(), "Start Work");
  EXPECT_EQ(app.ui.toasts, std::vector<std::string>{shift::kStopWorkBerhasil});
  app.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), "shift_stopped.png"));
  app.ui.toasts.clear();
  app.proses(s);
  EXPECT_EQ(app.top()->objectName(), "alertDialog") << "the next start";
  EXPECT_TRUE(lumora::testing::labelTexts(app.top()).contains("Yakin Untuk Melakukan Start work ?"));
}

// A count the cashier abandons (the stop confirmation closed by its close icon) writes nothing, here
// or on the server; the next stop asks again and stores the count of that moment with the stop.
TEST(ShiftScreen, AnAbandonedStopWritesNothing) {
  ShiftApp app;
  ASSERT_TRUE(shift::startWork(app.ctx(), "2024-03-07 08:00:00", "Dewi Lestari", "Shift 1"));
  // Taken while the shift is open. It names both the local row and the server's update request in
  // the checks below.
  const std::string id = app.ctx().akun.id_checking;
  const Json serverBefore = app.serverShift();
  // Queries anew on each call and returns the list of matching rows, so the whole list is compared
  // before the stop and its first row is read after it.
  const auto localShift = [&] { return db::selectSqlite(app.ctx().db(), "t_checking", "*", "where id = ?", "", {std::stoll(id)}); };
  const Json localBefore = localShift();
  GetViewMaps* s = app.open();
  // Goes from the shift screen to the stop confirmation with the given amount. It uses EXPECT
  // because a failing ASSERT returns without a value, which does not compile in a lambda that
  // returns a widget.
  const auto count = [&](const char* amount) {
    app.proses(s);
    QWidget* cash = app.top();
    EXPECT_EQ(cash->objectName(), "totalTunaiDialog");
    QTest::keyClicks(cash->findChild<SetEditTex*>("totalTunai")->lineEdit(), amount);
    app.press(cash, "Simpan");
    EXPECT_EQ(app.top()->objectName(), "stopWorkDialog");
    return app.top();
  };
  QWidget* confirm = count("105000");
  EXPECT_EQ(app.value("totalTunaiDiKasir"), "Rp105.000");
  app.tap(confirm->findChild<QWidget*>("stopWorkDialogClose"));
  EXPECT_EQ(app.dialogs()->openCount(), 1) << "the confirmation and the cash entry closed, the shift screen stays";
  EXPECT_EQ(app.ctx().akun.status_work, "ON");
  // Neither the cash entry nor the closed confirmation may have sent an update; the amount lived
  // in the dialogs alone.
  EXPECT_EQ(app.server().requestCount("update-t_checking/" + id), 0);
  EXPECT_EQ(app.serverShift(), serverBefore);
  EXPECT_EQ(localShift(), localBefore);

  // Later the drawer holds more: the count is asked again, afresh, and stored with the stop.
  confirm = count("250000");
  // The helper types without clearing the field, so this also proves that the new cash entry
  // starts empty: with 105000 left in it, the digits of both counts would have run together.
  EXPECT_EQ(app.value("totalTunaiDiKasir"), "Rp250.000");
  app.press(app.top(), "Stop Work");
  EXPECT_EQ(app.ctx().akun.status_work, "OFF");
  // One request over the whole test: the amount and the stop time travel in the same update.
  EXPECT_EQ(app.server().requestCount("update-t_checking/" + id), 1);
  const Json server = app.serverShift(), local = localShift()[0];
  EXPECT_EQ(server["total_tunai"], 250000);
  EXPECT_EQ(local["total_tunai"], 250000);
  const std::regex time(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  for (const Json& row : {server, local}) {
    ASSERT_TRUE(row["waktu_stop"].is_string()) << row.dump();
    EXPECT_TRUE(std::regex_match(row["waktu_stop"].get<std::string>(), time)) << row.dump();
  }
  // Both rows must carry the identical text, so the time has to be taken once and used for both
  // writes.
  EXPECT_EQ(server["waktu_stop"], local["waktu_stop"]);
}

TEST(ShiftScreen, ThePrinterDecidesAtTheStop) {
  ShiftApp app;
  lumora::testing::EscPosSink sink;
  ASSERT_TRUE(shift::startWork(app.ctx(), "2024-03-07 08:00:00", "Dewi Lestari", "Shift 1"));
  // Resets the print choices so that the checkbox starts unchecked, whatever the context held
  // before.
  app.ctx().printstopwork = {};
  GetViewMaps* s = app.open();
  const auto count = [&] {
    app.proses(s);
    QWidget* cash = app.top();
    EXPECT_EQ(cash->objectName(), "totalTunaiDialog");
    QTest::keyClicks(cash->findChild<SetEditTex*>("totalTunai")->lineEdit(), "250000");
    app.press(cash, "Simpan");
    return app.top();
  };
  QWidget* confirm = count();
  ASSERT_EQ(confirm->objectName(), "stopWorkDialog");
  // "Cetak di Printer" on without a connected printer: the printer sheet, the shift still open.
  auto* printer = confirm->findChild<QCheckBox*>("cetakPrinter");
  ASSERT_TRUE(printer);
  EXPECT_FALSE(printer->isChecked());
  // The tap reaches the context at once, before Stop Work is pressed, as the next check shows.
  app.tap(printer);
  EXPECT_TRUE(app.ctx().printstopwork.cetak_printer);
  app.press(confirm, "Stop Work");
  EXPECT_EQ(app.ctx().akun.status_work, "ON");
  EXPECT_TRUE(app.serverShift()["total_tunai"].is_null()) << "nothing stored while the shift stays open";
  EXPECT_NE(app.top(), confirm) << "the printer sheet";
  // Takes away the printer sheet alone, so the confirmation beneath it must be in front again with
  // the shift untouched.
  app.dialogs()->popDialog();
  ASSERT_EQ(app.top(), confirm);

  // Closing without stopping, then "Proses Data" again: the count once more.
  app.tap(confirm->findChild<QWidget*>("stopWorkDialogClose"));
  EXPECT_EQ(app.dialogs()->openCount(), 1) << "its close icon closes the cash entry beneath too";
  // The checkbox is not tapped this time. The choice made earlier is still in the context, and the
  // printout expected below depends on it.
  confirm = count();
  ASSERT_EQ(confirm->objectName(), "stopWorkDialog");

  // Puts a network printer in place by hand, with the port the sink listens on. The connected flag
  // is set directly, since it decides between the printer sheet and the printout.
  app.ctx().printer.selected = printing::BluetoothPrinter{"127.0.0.1", "127.0.0.1", printing::PrinterType::network};
  app.ctx().printer.port = std::to_string(sink.port());
  app.ctx().printer.connected = true;
  app.press(confirm, "Stop Work");
  EXPECT_EQ(app.ctx().akun.status_work, "OFF");
  EXPECT_EQ(app.dialogs()->openCount(), 1) << "the confirmation and the cash entry closed";
  auto jobs = lumora::testing::printouts(sink, 1);
  ASSERT_EQ(jobs.size(), 1u);
  const Lines lines = lumora::testing::escPosLines(jobs[0]);
  // Matches a whole printed line, so a heading with anything before or after it does not count.
  const auto has = [&](const std::string& t) { return std::find(lines.begin(), lines.end(), t) != lines.end(); };
  EXPECT_TRUE(has("PRODUK TERJUAL"));
  EXPECT_TRUE(has("LAPORAN TRANSAKSI"));
  // The cashier's name follows on the same line, so only the start is compared: rfind with
  // position 0 can match nowhere else. The line must appear exactly once.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Nama Kasir", 0) == 0; }), 1);
}

// The message of a refusal is seen while the shift screen's card is open, at both till sizes, also
// when it wraps to two lines; the cash count shows what is typed and all of its buttons.
TEST(ShiftScreen, MessagesAndTheCashCountAreSeenAtBothTillSizes) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    ShiftApp app;
    app.root->resize(size);
    // Repeats the size set-up of the constructor, which worked with 1200x800. It comes before the
    // screen opens, so the screen is built with the sizes of this window.
    lumora::setSize(app.ctx().setting_size, 0, size.width(), size.height());
    app.settle();
    ASSERT_TRUE(shift::startWork(app.ctx(), "2024-03-07 08:00:00", "", ""));
    GetViewMaps* s = app.open();
    // A row waiting in m_resubmit makes the stop refuse with a toast, which is the message to be
    // looked at here.
    db::insertSqlite(app.ctx().db(), "m_resubmit", "nama_tabel, status, isi_data", "'t_retail_transaksi', 'insert', ''");
    app.proses(s);
    app.settle();
    QFrame* toast = app.root->toasts()->current();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(app.root->rect().contains(toast->geometry()));
    EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), QString("shift_message_%1.png").arg(size.width())));
    // With the waiting row gone, the same button now leads on to the cash entry.
    db::deleteSqlite(app.ctx().db(), "m_resubmit", "", {});

    app.proses(s);
    QWidget* cash = app.top();
    ASSERT_EQ(cash->objectName(), "totalTunaiDialog");
    app.settle();
    auto* field = cash->findChild<SetEditTex*>("totalTunai");
    QTest::keyClicks(field->lineEdit(), "1250000");
    app.settle();
    QLineEdit* line = field->lineEdit();
    // The field must fit all seven digits with 8 pixels to spare, or part of the amount would
    // scroll out of view.
    EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance("1250000") + 8);
    EXPECT_GE(line->height(), line->fontMetrics().height());
    const QRect card = cash->rect();
    for (auto* b : cash->findChildren<QPushButton*>()) {
      // A button's own position is relative to its direct parent, which may be nested in the card.
      // mapTo turns it into card coordinates, so that contains() compares like with like.
      const QRect r(b->mapTo(cash, QPoint()), b->size());
      EXPECT_TRUE(card.contains(r)) << b->text().toStdString();
      EXPECT_GE(b->height(), b->fontMetrics().height());
    }
    EXPECT_TRUE(lumora::testing::saveGrab(app.root.get(), QString("shift_cash_count_%1.png").arg(size.width())));
  }
}

TEST(ShiftScreen, RefusalsBeforeAnyWrite) {
  ShiftApp app;
  ASSERT_TRUE(shift::startWork(app.ctx(), "2024-03-07 08:00:00", "", ""));
  GetViewMaps* s = app.open();
  db::insertSqlite(app.ctx().db(), "m_resubmit", "nama_tabel, status, isi_data", "'t_retail_transaksi', 'insert', ''");
  app.ui.toasts.clear();
  app.proses(s);
  // The refusal comes before the cash entry: one toast, and the shift screen remains the one open
  // dialog.
  EXPECT_EQ(app.ui.toasts, std::vector<std::string>{shift::kResubmitDulu});
  EXPECT_EQ(app.dialogs()->openCount(), 1);

  // Swapped after the screen opened, so the press has to read the position again and not rely on
  // an earlier fix.
  app.ctx().setPosition(std::make_shared<FixedPosition>(PositionFix{-6.2, 106.8, true}));
  app.ui.toasts.clear();
  app.proses(s);
  // The waiting row is still in m_resubmit, yet this is the one message shown, so the position is
  // checked before the waiting rows.
  EXPECT_EQ(app.ui.toasts, std::vector<std::string>{shift::kMockLocation});
  EXPECT_EQ(app.ctx().akun.status_work, "ON");
}

TEST(TileMap, TilesAndTheMarker) {
  // Zoom 3 has 2^3 = 8 tiles per side, and x wraps round the globe: -1 becomes 7, 8 becomes 0 and
  // -17 + 24 gives 7. A bare % would leave negative columns negative in C++. The third case also
  // wraps y, from 9 to 1.
  struct Case {
    int x, y, z;
    const char* address;
  } cases[] = {{5, 7, 3, "t/3/5/7"}, {-1, 0, 3, "t/3/7/0"}, {8, 9, 3, "t/3/0/1"}, {-17, 3, 3, "t/3/7/3"}};
  for (const auto& c : cases) EXPECT_EQ(tileAddress("t/{z}/{x}/{y}", c.z, c.x, c.y), c.address);
  // Jakarta at zoom 16 lies in tile column 52213, row 33898.
  const QPointF p = worldPixel({-6.2, 106.816666}, 16);
  // A tile is 256 pixels wide. At zoom 16 there are 65536 columns, and (106.816666 + 180) / 360 *
  // 65536 is about 52213.4, which truncates to 52213.
  EXPECT_EQ(static_cast<int>(p.x()) / 256, 52213);
  EXPECT_EQ(static_cast<int>(p.y()) / 256, 33898);

  lumora::testing::AppFixture f;
  TileMap map("");
  map.resize(400, 300);
  EXPECT_FALSE(map.markerPixel()) << "no position, no marker";
  map.setCenter(GeoPoint{-6.2, 106.8});
  map.setPosition(GeoPoint{-6.2, 106.8});
  // Centre and position are the same point, so the marker lies at half of 400 by 300.
  EXPECT_EQ(*map.markerPixel(), QPointF(200, 150));
  // At zoom 16 the world is 256 << 16 = 16777216 pixels wide, so 360 divided by that is one pixel
  // in degrees. The centre stays where it was, and the marker moves from 200 to 210. The
  // comparison allows for rounding in the degrees.
  map.setPosition(GeoPoint{-6.2, 106.8 + 360.0 / (256 << 16) * 10});  // ten pixels east
  EXPECT_NEAR(map.markerPixel()->x(), 210, 1e-6);
}

}  // namespace
}  // namespace lumora::app
