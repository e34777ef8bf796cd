// The restaurant and clinic counters reached from the home screen: the frame's panes and menus, the
// pages at both window sizes, and the cashier's work by keyboard alone.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/cashier/pos_produk.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/cashier/transaksi_draft.h"
#include "app/counters/speed_dial.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/printing/preview_nota.h"
#include "app/shell/page_menu.h"
#include "counter_fixture.h"
#include "counters/counter_state.h"
#include "counters/meja.h"
#include "counters/pasien.h"
#include "devserver/demo_counters.h"

namespace lumora::app {
namespace {

using lumora::testing::chooseInCombo;
using lumora::testing::CounterWindow;
using lumora::testing::counterMenuTexts;

// Every window below pairs kResto with the code "10003" and kKlinik with "10007"; change one only
// together with the other.
constexpr int64_t kResto = 3, kKlinik = 7;

// Takes the status of each table card in grid order, so an index here is a card's place in the
// grid: 1 is "Lantai 1 No 2", 13 is "Teras No 4". Without a grid on the page the vector is empty,
// so callers may index it only while the tables are on show.
std::vector<bool> occupied(SetRestaurant* r) {
  std::vector<bool> out;
  auto* grid = r->findChild<DataListMeja*>();
  for (int i = 0; grid && i < grid->count(); ++i) out.push_back(grid->card(i)->meja().status);
  return out;
}

TEST(RestaurantCounter, PanesAndMenuOfTheFrame) {
  CounterWindow w("10003", kResto);
  auto& ctx = *w.ctx;
  // The restaurant takes its pane's state from ctx, as the end of this test shows, so it is set
  // closed before the page is opened, not after.
  ctx.counters.restaurant.right_open = false;
  w.openCounter("RESTORAN");
  auto* r = w.page<SetRestaurant>();
  ASSERT_TRUE(r);
  EXPECT_EQ(ctx.home.home_page, "pos_restaurant");
  EXPECT_FALSE(r->rightShown());
  auto* grid = qobject_cast<DataListMeja*>(r->leftPage());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->count(), 14) << "Lantai 1 tables 1 to 10, Teras 1 to 4";
  // Five columns go with a closed pane; the loop below expects four once it is open.
  EXPECT_EQ(grid->columns(), 5);
  EXPECT_EQ(r->findChild<QLabel*>("counterKiriTitle")->text(), "Resto");
  EXPECT_TRUE(w.grab("counter_resto_1366.png"));
  EXPECT_EQ(counterMenuTexts(w.menu()), (QStringList{"Hapus Semua Transaksi Meja", "Pindahkan Meja & Ruangan",
                                               "Draft Penjualan", "Cetak Bill Transaksi"}));
  // The list was opened only to be read. It is closed again because each w.choose below opens the
  // menu afresh through the frame.
  w.menu()->close();
  w.activate();

  // Each choice opens the pane on its page, even over another page; a switch clears drop-down 9.
  const std::vector<std::pair<QString, const char*>> pages = {
      {"Pindahkan Meja & Ruangan", "TukarMeja"}, {"Draft Penjualan", "TransaksiDraft"},
      {"Cetak Bill Transaksi", "TransaksiNota"}, {"Pindahkan Meja & Ruangan", "TukarMeja"}};
  // The first entry opens a closed pane, the next two switch the page of an open one, and the last
  // comes back to a page shown before.
  for (const auto& [entry, name] : pages) {
    // The slot is filled on purpose in each round, else finding it empty after the choice would
    // prove nothing.
    ctx.formSlots.setSpinnertxt(9, "dipilih");
    w.choose(entry);
    // The page is looked up again after every choice, so the checks don't rest on a pointer taken
    // before the frame changed.
    r = w.page<SetRestaurant>();
    ASSERT_TRUE(r->rightShown()) << name;
    EXPECT_EQ(r->rightPage()->metaObject()->className(), QString("lumora::app::") + name);
    EXPECT_EQ(ctx.formSlots.getSpinnertxt(9), "");
    EXPECT_EQ(qobject_cast<DataListMeja*>(r->leftPage())->columns(), 4);
  }
  EXPECT_TRUE(w.grab("counter_resto_tukar_meja_1366.png"));

  // Closing the pane clears every form slot; Escape closes it too.
  ctx.formSlots.setEdit(3)->setText("ketikan");
  // Slot 3 was filled just above, so finding it empty after the tap shows that closing clears more
  // than the drop-down slots.
  w.tap(r->findChild<QToolButton*>("counterTutup"));
  EXPECT_FALSE(ctx.counters.restaurant.right_open);
  EXPECT_EQ(ctx.formSlots.EditTextku(3), "");
  EXPECT_FALSE(w.page<SetRestaurant>()->rightShown());
  w.choose("Draft Penjualan");
  // The focus is put on a table card at the left, so Escape has to close the pane even when the
  // keys don't go to the right page.
  qobject_cast<DataListMeja*>(w.frame()->leftPage())->card(0)->setFocus();
  w.key(Qt::Key_Escape);
  EXPECT_FALSE(w.page<SetRestaurant>()->rightShown());

  // With the pane closed Escape asks; "Tidak" stays, "Ya" goes to the page of menus.
  w.key(Qt::Key_Escape);
  ASSERT_TRUE(w.topDialog());
  EXPECT_EQ(w.topDialog()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Keluar Dari Halaman Ini ?,");
  w.answer("alertNo");
  EXPECT_TRUE(w.page<SetRestaurant>());
  w.key(Qt::Key_Escape);
  w.answer("alertYes");
  EXPECT_EQ(ctx.home.home_page, "halaman_utama");
  EXPECT_TRUE(w.page<PageMenu>());

  // Left with its pane open, the restaurant comes back with the bill page beside a 4-column grid.
  w.openCounter("RESTORAN");
  w.choose("Pindahkan Meja & Ruangan");
  w.tap(w.card("Menu Utama"));
  w.openCounter("RESTORAN");
  r = w.page<SetRestaurant>();
  ASSERT_TRUE(r->rightShown());
  // The pane was on the move page when the restaurant was left. Only its being open is kept, not
  // which page it showed.
  EXPECT_TRUE(qobject_cast<TransaksiNota*>(r->rightPage()));
  EXPECT_EQ(qobject_cast<DataListMeja*>(r->leftPage())->columns(), 4);
}

TEST(ClinicCounter, OpensClosedAndANarrowWindowShowsTheRightPaneAlone) {
  CounterWindow w("10007", kKlinik);
  auto& ctx = *w.ctx;
  // Set open on purpose: the clinic must come up closed all the same, unlike the restaurant, which
  // keeps an open pane.
  ctx.counters.klinik.right_open = true;
  w.openCounter("KLINIK");
  auto* k = w.page<SetKlinik>();
  ASSERT_TRUE(k);
  EXPECT_FALSE(k->rightShown()) << "the clinic opens with its pane closed";
  EXPECT_EQ(counterMenuTexts(w.menu()), (QStringList{"Draft Penjualan", "Cetak Bill Transaksi"}));
  w.menu()->close();
  w.activate();
  // The clinic has no exit of its own on the home screen: Escape with the pane closed keeps it.
  w.key(Qt::Key_Escape);
  EXPECT_FALSE(w.topDialog());
  EXPECT_TRUE(w.page<SetKlinik>());

  // Pushed on its own in a window narrower than 500: the right page alone while it is open.
  w.root->resize(480, 700);
  auto* pushed = new SetKlinik(ctx, {});
  w.root->navigator()->push(pushed);
  QApplication::processEvents();
  // A resize is only a request, which a minimum size can hold back. Unless the window is really
  // under 500 the checks below would test the wide layout.
  ASSERT_LT(w.root->width(), 500);
  // w.choose can't be used here: it looks for the frame in the home screen's page, while this
  // clinic was pushed on the navigator above it.
  ASSERT_TRUE(lumora::testing::chooseCounterMenu(pushed->openMenu(), "Cetak Bill Transaksi"));
  QApplication::processEvents();
  EXPECT_TRUE(pushed->rightShown());
  // isVisibleTo asks about the page within its own frame, so the answer doesn't depend on whether
  // the windows around it are shown.
  EXPECT_FALSE(pushed->leftPage()->isVisibleTo(pushed));
  EXPECT_TRUE(w.grab("counter_klinik_sempit.png"));
  w.tap(pushed->findChild<QToolButton*>("counterTutup"));
  EXPECT_TRUE(pushed->leftPage()->isVisibleTo(pushed));
  // A pushed clinic is left by Escape with its pane closed.
  pushed->leftPage()->setFocus();
  w.key(Qt::Key_Escape);
  // Leaving the page may take some turns of the event loop, so the home screen is waited for, up
  // to 2 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.root->navigator()->top() == w.home; }, 2000));
}

// Every page of both counters, pane closed and open, at the two window sizes.
TEST(CounterLook, EveryPageAtBothSizes) {
  // The width goes into each picture's name, so the second size doesn't overwrite the pictures of
  // the first.
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    const QString s = QString::number(size.width());
    {
      CounterWindow w("10003", kResto, size);
      w.ctx->counters.restaurant.right_open = false;
      w.openCounter("RESTORAN");
      // Two tables taken, so both pictures show.
      sales::ProvideController pc;
      // Each table goes from being chosen to its parked draft before the next one starts, since
      // both rounds work on the same ctx.
      for (const char* meja : {"Lantai 1 No 2", "Teras No 1"}) {
        counters::setAddMeja(*w.ctx, meja);
        pc.addProdukProviderMenu(*w.ctx, "300001");
        counters::simPanDraft(*w.ctx);
      }
      // The tables were taken through ctx alone, without the page, so it has to load again before
      // the picture shows them.
      w.frame()->reload();
      EXPECT_TRUE(w.grab("counter_resto_grid_" + s + ".png"));
      for (const QString& entry : {"Pindahkan Meja & Ruangan", "Draft Penjualan", "Cetak Bill Transaksi"}) {
        w.choose(entry);
        EXPECT_TRUE(w.frame()->rightShown());
        // Blanks and "&" are replaced to give plain file names: "Pindahkan Meja & Ruangan" at the
        // first size becomes counter_resto_Pindahkan_Meja_n_Ruangan_1366.png.
        EXPECT_TRUE(w.grab("counter_resto_" + QString(entry).replace(' ', '_').replace('&', 'n') + "_" + s + ".png"));
      }
    }
    {
      CounterWindow w("10007", kKlinik, size);
      w.openCounter("KLINIK");
      EXPECT_TRUE(w.grab("counter_klinik_kosong_" + s + ".png"));
      auto* list = qobject_cast<DataAntrianPasien*>(w.frame()->leftPage());
      ASSERT_TRUE(list);
      w.tap(list->speedDial()->mainButton());
      EXPECT_TRUE(w.grab("counter_klinik_speed_dial_" + s + ".png"));
      w.tap(list->speedDial()->action("tambahPasien"));
      EXPECT_TRUE(w.grab("counter_klinik_nik_" + s + ".png"));
      // Only the number is typed here. The form that follows is saved as it stands, and the count
      // of 1 below shows that it was accepted.
      QTest::keyClicks(w.inDialog<SetEditTex>("nikField")->lineEdit(), devserver::kDemoNik[1]);
      w.tap(w.inDialog<QPushButton>("cekNik"));
      EXPECT_TRUE(w.grab("counter_klinik_form_" + s + ".png"));
      w.tap(w.inDialog<QPushButton>("simpanPasien"));
      ASSERT_EQ(qobject_cast<DataAntrianPasien*>(w.frame()->leftPage())->count(), 1);
      EXPECT_TRUE(w.grab("counter_klinik_antrian_" + s + ".png"));
      for (const QString& entry : {"Draft Penjualan", "Cetak Bill Transaksi"}) {
        w.choose(entry);
        EXPECT_TRUE(w.grab("counter_klinik_" + QString(entry).replace(' ', '_') + "_" + s + ".png"));
      }
    }
  }
}

TEST(RestaurantCounter, OpenAddParkResumeAndMoveByKeyboard) {
  CounterWindow w("10003", kResto);
  auto& ctx = *w.ctx;
  ctx.counters.restaurant.right_open = false;
  w.openCounter("RESTORAN");
  auto* grid = qobject_cast<DataListMeja*>(w.frame()->leftPage());
  // The focus may reach the first card only after the page is shown. An arrow key sent too early
  // would not start from card 0.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (w.root->focusWidget() == grid->card(0)); }, 3000));
  w.key(Qt::Key_Right);
  EXPECT_EQ(w.root->focusWidget(), grid->card(1));
  w.key(Qt::Key_Return);  // table 2
  SetPOSProvider* s = w.cashier();
  ASSERT_TRUE(s);
  // Kept to tell a resumed sale from a new one when the table is opened again below.
  const std::string kode = ctx.pos.draft_kode;
  EXPECT_TRUE(kode.starts_with("PJ-"));
  EXPECT_EQ(s->tampilanKiri()->findChild<QLabel*>("posTitle")->property("fullTitle").toString(),
            QString::fromStdString("Resto " + kode));
  auto* menu = qobject_cast<POSGrid*>(s->tampilanKanan()->getDataKanan());
  ASSERT_TRUE(menu);
  menu->tile(0)->setFocus();
  w.key(Qt::Key_Return);
  w.key(Qt::Key_Return);
  // Two presses on the same tile make one line with an amount of 2, not two lines.
  EXPECT_EQ(w.cartLines().size(), 1u);
  EXPECT_EQ(w.cartLines()[0]["jumlah"], 2);
  w.key(Qt::Key_Escape);  // parks
  ASSERT_TRUE(w.page<SetRestaurant>());
  EXPECT_EQ(occupied(w.page<SetRestaurant>())[1], true);
  EXPECT_TRUE(w.cartLines().empty());

  // The cashier screen took the home page's place in between, so the old grid pointer must not be
  // used any more.
  grid = qobject_cast<DataListMeja*>(w.frame()->leftPage());
  ASSERT_TRUE(QTest::qWaitFor([&] { return (w.root->focusWidget() == grid->card(0)); }, 3000));
  w.key(Qt::Key_Right);
  w.key(Qt::Key_Return);  // resumes table 2
  ASSERT_TRUE(w.cashier());
  // The same code and the one cart line show that the parked sale came back and that no new one
  // was started.
  EXPECT_EQ(ctx.pos.draft_kode, kode);
  EXPECT_EQ(w.cartLines().size(), 1u);
  // Parks the sale once more: the move below needs a table 2 that is taken.
  w.key(Qt::Key_Escape);

  // The menu by keyboard: its button, Enter, the move page; both drop-downs and the button.
  ASSERT_TRUE(w.page<SetRestaurant>());
  w.frame()->menuButton()->setFocus();
  w.key(Qt::Key_Return);
  QMenu* m = w.frame()->findChild<QMenu*>("counterMenuList");
  ASSERT_TRUE(m);
  // The keys go to the menu itself, as w.key would send them to the main window. The first Down
  // reaches "Hapus Semua Transaksi Meja", the second "Pindahkan Meja & Ruangan".
  QTest::keyClick(m, Qt::Key_Down);
  QTest::keyClick(m, Qt::Key_Down);
  QTest::keyClick(m, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.frame()->rightShown(); }, 3000));
  auto* tukar = qobject_cast<TukarMeja*>(w.frame()->rightPage());
  ASSERT_TRUE(tukar);
  // An empty move says what is missing and keeps the choice made.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tukar->orderChoice()->isAncestorOf(w.root->focusWidget()); }, 3000));
  w.key(Qt::Key_Return);
  ChoiceList* list = tukar->orderChoice()->openList();
  ASSERT_TRUE(list);
  // Nothing is typed in the search field, so Return takes the entry on offer. Slot 9 must then
  // hold the very text the drop-down shows.
  QTest::keyClick(list->findChild<QLineEdit*>(), Qt::Key_Return);
  EXPECT_EQ(ctx.formSlots.getSpinnertxt(9), w.frame()->findChild<Spinner*>("transaksiPindah")->fieldText().toStdString());
  w.activate();
  tukar->pindahkan()->setFocus();
  w.key(Qt::Key_Space);
  // Slot 9 is filled by now but no table has been chosen for slot 10, so the message is about the
  // table.
  EXPECT_EQ(w.lastToast(), counters::kMejaBelumDipilih);
  EXPECT_NE(ctx.formSlots.getSpinnertxt(9), "");
  tukar->mejaChoice()->findChild<QWidget*>()->setFocus();
  tukar->mejaChoice()->open();
  list = tukar->mejaChoice()->openList();
  ASSERT_TRUE(list);
  // The full name is typed so that Return takes this table and not another one of the list.
  QTest::keyClicks(list->findChild<QLineEdit*>(), "Teras No 4");
  QTest::keyClick(list->findChild<QLineEdit*>(), Qt::Key_Return);
  EXPECT_EQ(ctx.formSlots.getSpinnertxt(10), "Teras No 4");
  w.activate();
  tukar->pindahkan()->setFocus();
  // Return must press the button just as Space did above. This time both slots are filled, and the
  // pane closes once the move is done.
  QTest::keyClick(tukar->pindahkan(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.frame()->rightShown(); }, 3000))
      << w.lastToast().toStdString() << " / " << ctx.formSlots.getSpinnertxt(9) << " / "
      << ctx.formSlots.getSpinnertxt(10) << " / " << (w.root->focusWidget() ? w.root->focusWidget()->objectName().toStdString() : "");
  auto states = occupied(w.page<SetRestaurant>());
  // The sale has left table 2 and stands at the fourth Teras table: ten Lantai 1 cards come first,
  // so its index is 10 + 3 = 13.
  EXPECT_FALSE(states[1]);
  EXPECT_TRUE(states[13]);
}

TEST(ClinicCounter, RegisterAndLoadByKeyboard) {
  CounterWindow w("10007", kKlinik);
  auto& ctx = *w.ctx;
  w.openCounter("KLINIK");
  auto* antrian = qobject_cast<DataAntrianPasien*>(w.frame()->leftPage());
  ASSERT_TRUE(antrian);
  EXPECT_TRUE(antrian->findChild<QLabel*>("silahkanTambahkanPasien"));
  SpeedDial* dial = antrian->speedDial();
  dial->mainButton()->setFocus();
  w.key(Qt::Key_Return);
  ASSERT_TRUE(dial->isOpen());
  // Opening the dial by key also moves the focus onto its first action, so the arrows work at
  // once.
  EXPECT_EQ(w.root->focusWidget(), dial->action("kasirApotik"));
  w.key(Qt::Key_Up);
  EXPECT_EQ(w.root->focusWidget(), dial->action("tambahPasien"));
  w.key(Qt::Key_Return);
  ASSERT_TRUE(w.topDialog());
  EXPECT_EQ(w.topDialog()->objectName(), "AddPasien");
  // No field is focused first: the dialog has to open with its number field ready for the keys.
  w.typeOnKeyboard("3201999");
  w.pressEnter();
  // A number that isn't found is no dead end: the message appears, the form opens all the same,
  // and the number is carried over into slot 1.
  EXPECT_EQ(w.lastToast(), counters::kNikTidakDitemukan);
  ASSERT_EQ(w.topDialog()->objectName(), "AddFormPasien");
  EXPECT_EQ(ctx.formSlots.EditTextku(1), "3201999");
  EXPECT_FALSE(w.inDialog<QWidget>("noRekamMedis"));

  // Name, then Tab through the form; a failed check keeps what was typed.
  w.inDialog<SetEditTex>("pasienNama")->lineEdit()->setFocus();
  w.typeOnKeyboard("Dewi");
  w.inDialog<QPushButton>("simpanPasien")->setFocus();
  w.key(Qt::Key_Space);
  // The form reports one missing entry at a time. With the name given the gender is next, and once
  // that and the birthplace are filled, the birth date.
  EXPECT_EQ(w.lastToast(), "Jenis Kelamin Belum Di Pilih");
  ASSERT_EQ(w.topDialog()->objectName(), "AddFormPasien");
  EXPECT_EQ(w.inDialog<SetEditTex>("pasienNama")->text(), "Dewi");
  ASSERT_TRUE(chooseInCombo(w.inDialog<SpinnerStandar>("pasienJenkel")->comboBox(), "PEREMPUAN"));
  w.inDialog<SetEditTex>("pasienTempatLahir")->lineEdit()->setFocus();
  w.typeOnKeyboard("Depok");
  w.inDialog<QPushButton>("simpanPasien")->setFocus();
  w.key(Qt::Key_Space);
  EXPECT_EQ(w.lastToast(), "Tanggal Lahir Belum Di Isi") << "the birth date is empty until picked";
  auto* lahir = w.inDialog<Datetime>("pasienTanggalLahir");
  lahir->findChild<InputDropdown*>()->setFocus();
  w.key(Qt::Key_Return);
  ASSERT_EQ(w.topDialog()->objectName(), "datePicker");
  EXPECT_EQ(qobject_cast<DatePickerDialog*>(w.topDialog())->calendar()->minimumDate(), QDate(1945, 1, 1));
  // Return accepts the date the calendar already shows, which is enough to fill slot 5.
  w.key(Qt::Key_Return);
  EXPECT_FALSE(ctx.formSlots.getDateku(5).empty());
  w.inDialog<SetEditTex>("pasienAlamat")->lineEdit()->setFocus();
  w.typeOnKeyboard("Jl. Kenari 2");
  ASSERT_TRUE(chooseInCombo(w.inDialog<SpinnerStandar>("pasienPelayanan")->comboBox(), "UMUM"));
  w.inDialog<SetEditTex>("pasienKeluhan")->lineEdit()->setFocus();
  w.typeOnKeyboard("Flu");
  w.inDialog<QPushButton>("simpanPasien")->setFocus();
  w.key(Qt::Key_Space);
  EXPECT_FALSE(w.topDialog());

  // The list is fetched again after saving, so the count is read from the page now on show.
  antrian = qobject_cast<DataAntrianPasien*>(w.frame()->leftPage());
  ASSERT_EQ(antrian->count(), 1);
  auto* card = antrian->row(0)->findChild<QFrame*>("antrianCard");
  EXPECT_EQ(card->property("status").toString(), "Baru");
  EXPECT_EQ(antrian->row(0)->findChild<QLabel*>("antrianNama")->text(), "Dewi (3201999)");
  // Nothing follows the colon for this patient, yet the separator and its blank stay in the text.
  EXPECT_EQ(antrian->row(0)->findChild<QLabel*>("antrianPelayanan")->text(), "UMUM : ");
  // Load it from the keyboard: the row's plus button.
  antrian->row(0)->findChild<QToolButton*>("muatPasien")->setFocus();
  w.key(Qt::Key_Space);
  ASSERT_TRUE(w.cashier());
  EXPECT_TRUE(ctx.pos.pasien_open);
  EXPECT_FALSE(ctx.pos.draft_kode.empty());
}

// The speed dial's text labels press their buttons, as the round icons do.
TEST(ClinicCounter, SpeedDialLabelsPressTheirButtons) {
  CounterWindow w("10007", kKlinik);
  w.openCounter("KLINIK");
  auto* antrian = qobject_cast<DataAntrianPasien*>(w.frame()->leftPage());
  ASSERT_TRUE(antrian);
  SpeedDial* dial = antrian->speedDial();
  w.tap(dial->mainButton());
  auto* label = dial->findChild<QLabel*>("tambahPasienLabel");
  // The label must be on show before it is tapped, which it is only while the dial is open.
  ASSERT_TRUE(label && label->isVisible());
  w.tap(label);
  ASSERT_TRUE(w.topDialog());
  EXPECT_EQ(w.topDialog()->objectName(), "AddPasien");
  w.key(Qt::Key_Escape);
  // The dialog has to be gone before the second round, or the check for the cashier could be
  // reached with it still in the way.
  ASSERT_FALSE(w.topDialog());
  w.tap(dial->mainButton());
  w.tap(dial->findChild<QLabel*>("kasirApotikLabel"));
  EXPECT_TRUE(w.cashier()) << "the pharmacy sale opens the cashier screen";
}

}  // namespace
}  // namespace lumora::app
