// Services with technicians, rental periods and hired workers through the add dialogs.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "app/cashier/data_list_keranjang.h"
#include "app/cashier/pos_layanan.h"
#include "app/cashier/pos_screen.h"
#include "app/cashier/tampilan_kanan.h"
#include "app/cashier/tampilan_kiri.h"
#include "app/forms/datetime.h"
#include "app/forms/set_edit_tex.h"
#include "cashier_fixture.h"

namespace lumora::app {
namespace {

using lumora::testing::CashierFixture;
using lumora::testing::chooseFromMenu;
using lumora::testing::typeInto;

// Null when the right pane shows another kind of page. A change of kind can replace the page, so
// the tests call this again afterwards instead of keeping the pointer.
LayananList* listOf(SetPOSProvider* s) { return qobject_cast<LayananList*>(s->tampilanKanan()->getDataKanan()); }

// Switches the right pane through its menu, as a user does. A failed assertion ends only this
// helper, so the callers check the page they get next.
void chooseKind(CashierFixture& f, const QString& kind) {
  TampilanKanan* pane = f.screen->tampilanKanan();
  QTest::mouseClick(pane->kindsButton(), Qt::LeftButton);
  ASSERT_TRUE(chooseFromMenu(pane->openMenu(), kind));
}

// Finds a field of the open dialog by its exact label, including the "* " in front as in "*
// Jumlah". Null if no field has that label.
QLineEdit* fieldOf(CashierFixture& f, const QString& label) {
  for (auto* field : f.topDialog()->findChildren<SetEditTex*>())
    if (field->label() == label) return field->lineEdit();
  return nullptr;
}

// Clicks four pixels from the left edge, on the box itself, since the middle of a wide check box
// may lie beyond the part that reacts. The click toggles, so a second call for the same name would
// take the tick away.
void tickPekerja(CashierFixture& f, const QString& name) {
  for (auto* box : f.topDialog()->findChildren<QCheckBox*>("pekerjaOption"))
    if (box->text() == name) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
}

// Presses the dialog's add button. When an entry is missing the dialog stays open with a toast, so
// a test can correct it and press again.
void tambahkan(CashierFixture& f) { QTest::mouseClick(f.inDialog<QPushButton>("tambahkanYa"), Qt::LeftButton); }

TEST(LayananDialog, CommissionChoicesAreEachOnce) {
  const QStringList choices = LayananList::komisiChoices();
  EXPECT_EQ(choices.size(), 28);
  // A set drops duplicates, so the same size as the list means that no choice comes twice.
  EXPECT_EQ(QSet<QString>(choices.begin(), choices.end()).size(), 28);
  EXPECT_EQ(choices.first(), "0");
  // The choices are texts, not numbers: ten percent keeps its trailing zero.
  EXPECT_EQ(choices.at(10), "0.10");
  EXPECT_EQ(choices.last(), "0.75");
}

TEST(LayananDialog, AServiceNeedsATechnicianAndAWholeQuantity) {
  CashierFixture f("10004", 4);
  f.open();
  chooseKind(f, "Layanan Jasa");
  LayananList* list = listOf(f.screen);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->rowCount(), 7);
  QApplication::processEvents();
  QTest::mouseClick(list->row(0)->findChild<QWidget*>("layananRow"), Qt::LeftButton);
  ASSERT_TRUE(f.topDialog());
  EXPECT_EQ(f.topDialog()->objectName(), "tambahkanData");
  auto* komisi = f.inDialog<QComboBox>("persenKomisi");
  ASSERT_TRUE(komisi);
  // The 28 commissions and the prompt at index 0.
  EXPECT_EQ(komisi->count(), 29);
  EXPECT_EQ(komisi->currentText(), "Pilih Persen Komisi Sales");
  auto* sales = f.inDialog<QComboBox>("pilihSales");
  EXPECT_EQ(sales->itemText(0), "Pilih Sales");
  EXPECT_EQ(sales->count(), 3);
  EXPECT_EQ(fieldOf(f, "* Jumlah")->text(), "1");

  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(f.root.get(), "cashier_dialog_tambahkan_jasa.png"));
  // The quantity is a valid 1 here, so the missing technician is the only thing that can stop the
  // add.
  tambahkan(f);
  EXPECT_TRUE(f.toasted("Pekerja Belum Di Pilih"));
  tickPekerja(f, "Andi Saputra");
  // "00" is refused like "0": what counts is the value, not whether something was typed.
  for (const char* jumlah : {"", "0", "00"}) {
    // Toasts pile up, so without this the one from the pass before would satisfy the check.
    f.ui.toasts.clear();
    typeInto(fieldOf(f, "* Jumlah"), jumlah);
    tambahkan(f);
    EXPECT_TRUE(f.toasted("Jumlah Belum Di Masukkan")) << jumlah;
    EXPECT_TRUE(f.cartLines().empty());
  }
  typeInto(fieldOf(f, "* Jumlah"), "2");
  ASSERT_TRUE(lumora::testing::chooseInCombo(sales, "Sari Wulandari"));
  ASSERT_TRUE(lumora::testing::chooseInCombo(komisi, "5 %")) << "a fraction shows as the percentage it is";
  tambahkan(f);
  EXPECT_FALSE(f.topDialog()) << "the dialog closes after the add";
  auto lines = f.cartLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["jumlah"], 2);
  // 2 x 150,000 = 300,000; the 5 % commission does not change what the customer pays.
  EXPECT_EQ(lines[0]["total"], 300000);
  EXPECT_EQ(lines[0]["persen_komisi"], "0.05") << "the chosen text is stored as it stands";

  auto* cart = qobject_cast<DataListKeranjang*>(f.screen->tampilanKiri()->page());
  ASSERT_EQ(cart->rowCount(), 1);
  QWidget* row = cart->row(0);
  EXPECT_EQ(row->objectName(), "cartServiceRow");
  EXPECT_EQ(row->findChild<QLabel*>("rowDikerjakan")->text(), "Dikerjakan Oleh : Andi Saputra");
  EXPECT_EQ(row->findChild<QLabel*>("rowSales")->text(), "Sales Sari Wulandari / 5 %");
  EXPECT_EQ(row->findChild<QLabel*>("rowJumlah")->text(), "2 x Rp150.000 = Rp300.000");
  // One more and one less of the service, from its row.
  QApplication::processEvents();
  QTest::mouseClick(row->findChild<QToolButton*>("cartPlus"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(f.cartLines()[0]["jumlah"], 3);
  QApplication::processEvents();
  // The row is taken from the list again, because the plus may have drawn the rows anew. From 3
  // the minus leads back to 2, and the total to 300,000.
  QTest::mouseClick(cart->row(0)->findChild<QToolButton*>("cartMinus"), Qt::LeftButton);
  EXPECT_EQ(f.cartLines()[0]["jumlah"], 2);
  EXPECT_EQ(f.ctx->pos.total, 300000);
  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(f.root.get(), "cashier_elektronik_service_cart.png"));
}

TEST(LayananDialog, RentalPeriodsDoNotOverlapAndWorkersAreHired) {
  CashierFixture f("10008", 8);
  f.open();
  LayananList* list = listOf(f.screen);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->row(0)->findChild<QLabel*>("layananWaktu")->text(), "1 - Hari");
  // Asks for the list on each call, so it also works after the kind has been switched.
  auto openFirst = [&] {
    QApplication::processEvents();  // the list drawn anew after the cart changed is laid out
    QTest::mouseClick(listOf(f.screen)->row(0)->findChild<QWidget*>("layananRow"), Qt::LeftButton);
  };

  openFirst();
  // The rental periods below are counted from this start.
  EXPECT_EQ(f.inDialog<DatetimeFormat>("waktuMulai")->shown(), QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
  tambahkan(f);
  EXPECT_TRUE(f.toasted("Pekerja Belum Di Pilih"));
  // "Tidak Ada" counts as a choice and so passes the check that just failed, yet it puts no worker
  // on the line.
  tickPekerja(f, "Tidak Ada");
  tambahkan(f);
  ASSERT_EQ(f.cartLines().size(), 1u);
  auto* cart = qobject_cast<DataListKeranjang*>(f.screen->tampilanKiri()->page());
  EXPECT_EQ(cart->row(0)->objectName(), "cartRentalRow");
  // The unit is one day, so the period ends at the same hour on the next day.
  EXPECT_EQ(cart->row(0)->findChild<QLabel*>("rowBonus")->text(), "01/05/2024 10:00 Sampai 02/05/2024 10:00");
  EXPECT_FALSE(cart->row(0)->findChild<QLabel*>("rowDikerjakan")) << "no workers, no badge";

  // The same unit from the shared bound on is taken.
  openFirst();
  tickPekerja(f, "Tidak Ada");
  // The first rental ends at exactly this minute. Starting there is still refused, so both ends of
  // a period belong to it.
  f.ctx->formSlots.setDate(10, "2024-05-02 10:00");  // as the picker writes it
  f.inDialog<DatetimeFormat>("waktuMulai")->redraw();
  tambahkan(f);
  EXPECT_TRUE(f.toasted("Layanan Rental Untuk Kamera Mirrorless Sudah Terpakai Pada Tanggal 01/05/2024 10:00 Sampai "
                        "02/05/2024 10:00"));
  // Unlike a missing entry, a period already taken closes the dialog, and the cart keeps its one
  // line.
  EXPECT_FALSE(f.topDialog());
  EXPECT_EQ(f.cartLines().size(), 1u);

  chooseKind(f, "Layanan Pekerja");
  ASSERT_EQ(listOf(f.screen)->objectName(), "setPOSPekerjaList");
  EXPECT_FALSE(f.ctx->pos.rental_list);
  openFirst();
  EXPECT_FALSE(f.inDialog<QCheckBox>("pekerjaOption")) << "a hired worker needs no technicians";
  tambahkan(f);
  auto lines = f.cartLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["id_jasa"], -2);
  EXPECT_EQ(lines[1]["nama_transaksi"], "Andi Saputra - 1 Hari");
  // One day of the camera and one day of the worker, 250,000 each.
  EXPECT_EQ(f.ctx->pos.total, 250000 + 250000);
  EXPECT_EQ(f.screen->tampilanKiri()->totalLabel()->text(), "Total :  Rp500.000");
  QTest::qWait(20);
  EXPECT_TRUE(lumora::testing::saveGrab(f.root.get(), "cashier_rental_cart.png"));
}

// A search that leaves one service: Tab reaches its row, which shows the focus as a product tile
// does, and Return opens its dialog. The typed search is no scan, however fast it was typed.
TEST(LayananList, ARowTakesTheKeyboardAsAProductTileDoes) {
  CashierFixture f("10006", 6);
  f.open();
  chooseKind(f, "Layanan Jasa");
  f.showWindow();  // active again after the menu
  QLineEdit* search = f.screen->tampilanKanan()->searchField();
  search->setFocus();
  f.typeOnKeyboard("pijat");
  QApplication::processEvents();
  LayananList* list = listOf(f.screen);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->rowCount(), 1);
  QWidget* row = list->row(0)->findChild<QWidget*>("layananRow");
  ASSERT_TRUE(row);
  // Tab moves on until the row has the focus. The limit of 12 ends the loop if it never gets
  // there, and the assertion after it then fails.
  for (int i = 0; i < 12 && QApplication::focusWidget() != row; ++i) QTest::keyClick(f.window(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), row);
  // The focus mark, in the colour of a focused product tile, along the row's left edge.
  const QImage shown = row->grab().toImage();
  bool marked = false;
  // Looks through the first 12 columns at half height. The three channel differences together must
  // stay under 40, which allows for blended edges: (12, 96, 187) differs by 10 + 10 + 10 = 30 and
  // counts as the mark.
  for (int x = 0; x < 12 && !marked; ++x) {
    const QColor c = shown.pixelColor(x, shown.height() / 2);
    marked = std::abs(c.red() - 0x02) + std::abs(c.green() - 0x56) + std::abs(c.blue() - 0xb1) < 40;
  }
  EXPECT_TRUE(marked);
  f.pressEnter();
  ASSERT_TRUE(f.topDialog());
  EXPECT_EQ(f.topDialog()->objectName(), "tambahkanData");
  // front() is read only when the check fails, and then the list has an entry.
  EXPECT_TRUE(f.ui.screenToasts.empty()) << f.ui.screenToasts.front();
}

// The commission shows as the percentage it is; one chosen with the mouse stays as chosen when the
// dialog is scrolled with the pointer passing over it.
TEST(LayananDialog, ACommissionChosenWithTheMouseStaysWhenTheDialogScrolls) {
  CashierFixture f("10004", 4);
  f.open();
  chooseKind(f, "Layanan Jasa");
  f.showWindow();
  LayananList* list = listOf(f.screen);
  ASSERT_TRUE(list);
  QApplication::processEvents();
  QTest::mouseClick(list->row(0)->findChild<QWidget*>("layananRow"), Qt::LeftButton);
  auto* komisi = f.inDialog<QComboBox>("persenKomisi");
  ASSERT_TRUE(komisi);
  // Index 0 is the prompt, so item n shows choice n - 1: item 6 is "0.05" as 5 %, item 28 is
  // "0.75" as 75 %.
  EXPECT_EQ(komisi->itemText(1), "0 %");
  EXPECT_EQ(komisi->itemText(6), "5 %");
  EXPECT_EQ(komisi->itemText(28), "75 %");
  // Opened with a click, not set from code, because the focus afterwards depends on the choice
  // being made with the mouse.
  QTest::mouseClick(komisi, Qt::LeftButton);
  QApplication::processEvents();
  QAbstractItemView* popup = komisi->view();
  ASSERT_TRUE(popup->isVisible());
  popup->setCurrentIndex(komisi->model()->index(6, 0));
  QTest::keyClick(popup, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(komisi->hasFocus()) << "a choice made with the mouse leaves it without the focus";
  ASSERT_EQ(f.ctx->formSlots.getSpinnertxt(11), "0.05") << "the fraction is what is kept";
  EXPECT_EQ(komisi->currentText(), "5 %");
  // Three notches down, sent straight to the closed box. One that followed the wheel would move on
  // from 5 %, and both the slot and the text below would show it.
  for (int i = 0; i < 3; ++i) {
    const QPoint at = komisi->rect().center();
    QWheelEvent e(at, komisi->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(komisi, &e);
  }
  QApplication::processEvents();
  EXPECT_EQ(f.ctx->formSlots.getSpinnertxt(11), "0.05");
  EXPECT_EQ(komisi->currentText(), "5 %");
}

}  // namespace
}  // namespace lumora::app
