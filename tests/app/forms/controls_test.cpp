// Check boxes, radio group, dates, barcode, position, rating and the multi-select item drop-down.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>

#include "app/common/dialogs.h"
#include "app/forms/check_box.h"
#include "app/forms/datetime.h"
#include "app/forms/rating_star.h"
#include "app/forms/scan_barcode.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner_costume.h"
#include "support/form_page.h"
#include "support/scripted_scanner.h"

namespace lumora::app {
namespace {

using lumora::testing::FormPage;

// Puts form controls on a test page, works them by mouse or keyboard, and checks the text they
// leave in the context's form slots. Slots are keyed by short number strings and outlive a single
// widget, so adding a second control with the same key stands for a form being drawn again; what
// the slot already holds then wins over the value passed in. Check boxes and radio buttons write
// at once, while pickers write on confirmation and leave the slot alone when cancelled. Clicks
// land 8 pixels from the left at mid height, where the indicator sits, since the middle of a wide
// row can miss it.
void clickBox(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

TEST(CheckBox, TicksKeepTheirOrderAndAGivenValueOnlyFillsAnEmptySlot) {
  FormPage p;
  auto& fs = p.context().formSlots;
  auto* c = p.add(new CheckBox(p.context(), "Hari", "", "A_!_B_!_C", "1"));
  p.settle();
  EXPECT_EQ(c->findChild<QLabel*>("checkBoxTitle")->text(), "Pilih Hari");
  // Row 1 is ticked before row 0, so the slot reads "B_!_A": the order is that of ticking, not of
  // the options. Unticking B afterwards removes just that entry and leaves "A".
  clickBox(c->rows()[1]);
  clickBox(c->rows()[0]);
  EXPECT_EQ(fs.getCheckBox("1"), "B_!_A");
  clickBox(c->rows()[1]);
  EXPECT_EQ(fs.getCheckBox("1"), "A");
  c->rows()[0]->setFocus();
  QTest::keyClick(c->rows()[0], Qt::Key_Space);
  EXPECT_EQ(fs.getCheckBox("1"), "");

  // A re-created form shows what is stored and leaves it; an empty slot takes the given value.
  fs.setCheckBox("2", "A_!_B_!_C");
  auto* again = p.add(new CheckBox(p.context(), "Hari", "C", "A_!_B_!_C", "2"));
  EXPECT_EQ(fs.getCheckBox("2"), "A_!_B_!_C");
  clickBox(again->rows()[1]);
  EXPECT_EQ(fs.getCheckBox("2"), "A_!_C");
  // Nothing is stored under slot 3, so the given "B" is written there while the control is being
  // built, before any click.
  auto* seeded = p.add(new CheckBox(p.context(), "Hari", "B", "A_!_B", "3"));
  EXPECT_EQ(fs.getCheckBox("3"), "B");
  EXPECT_TRUE(seeded->rows()[1]->isChecked());

  // The same option twice: two rows ticked together; one empty options text: one empty row.
  auto* twice = p.add(new CheckBox(p.context(), "X", "", "A_!_A", "4"));
  clickBox(twice->rows()[0]);
  EXPECT_TRUE(twice->rows()[1]->isChecked());
  clickBox(twice->rows()[1]);
  EXPECT_EQ(fs.getCheckBox("4"), "");
  auto* empty = p.add(new CheckBox(p.context(), "X", "", "", "5"));
  ASSERT_EQ(empty->rows().size(), 1u);
  EXPECT_FALSE(empty->rows()[0]->isChecked());
  p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "check_boxes.png"));
}

// The chosen option is kept among the drop-down slots, read with getSpinnertxt(), so a radio group
// and a drop-down must not share a key.
TEST(RadioBottomm, ShowsTheStoredChoiceAndWritesANewOneAtOnce) {
  FormPage p;
  auto& fs = p.context().formSlots;
  auto* r = p.add(new RadioBottomm(p.context(), "Koneksi", "", "Online & Offline_!_Offline", "12"));
  EXPECT_EQ(r->selection(), "");
  EXPECT_EQ(r->buttons()[0]->text(), "Online && Offline");  // shows "&", not a shortcut mark
  EXPECT_FALSE(r->buttons()[0]->isChecked() || r->buttons()[1]->isChecked());
  clickBox(r->buttons()[1]);
  EXPECT_EQ(fs.getSpinnertxt("12"), "Offline");
  EXPECT_TRUE(r->buttons()[1]->isChecked());

  // Built from the stored text, as a redrawn form would be; the matching button has to come up
  // checked without a click.
  auto* again = p.add(new RadioBottomm(p.context(), "Koneksi", fs.getSpinnertxt("12").c_str(), "Online & Offline_!_Offline", "12"));
  EXPECT_TRUE(again->buttons()[1]->isChecked());
  // "Minggu" is the second option, so it lands in slot 13 and checks button 1.
  auto* seeded = p.add(new RadioBottomm(p.context(), "Timeline", "Minggu", "Hari_!_Minggu_!_Bulan", "13"));
  EXPECT_EQ(fs.getSpinnertxt("13"), "Minggu");
  EXPECT_TRUE(seeded->buttons()[1]->isChecked());
  p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "radio_group.png"));
}

TEST(Datetime, FillsTheSlotAndPicksWithinItsRange) {
  FormPage p;
  auto& fs = p.context().formSlots;
  // The two dates are the earliest and latest day on offer. The slot is filled at once with March
  // 7, 2024, and it stores the ISO form while the field shows "Mar 7, 2024".
  auto* today = p.add(new Datetime(p.context(), "date", "", "1", "* Join Date", QDate(2020, 1, 1), QDate(2024, 3, 7)));
  EXPECT_EQ(fs.getDateku("1"), "2024-03-07");
  EXPECT_EQ(today->shownText(), "Mar 7, 2024");
  // Stored before the field is built, so December 31 is kept and the March 5 passed in is not
  // used.
  fs.setDate("2", "2023-12-31");
  auto* kept = p.add(new Datetime(p.context(), "date", "2024-03-05", "2", "Tanggal", QDate(2020, 1, 1), std::nullopt));
  EXPECT_EQ(fs.getDateku("2"), "2023-12-31");
  EXPECT_EQ(kept->shownDate(), QDate(2023, 12, 31));
  p.settle();

  // By mouse: the picker, a day, OK.
  QTest::mouseClick(kept->findChild<InputDropdown*>(), Qt::LeftButton);
  auto* picker = p.root->dialogs()->topCard()->findChild<QCalendarWidget*>();
  ASSERT_TRUE(picker);
  // With no latest day given, the picker still has an upper limit, the first day of 2102.
  EXPECT_EQ(picker->maximumDate(), QDate(2102, 1, 1));
  // Selecting a day changes the calendar only; the slot gets "2025-01-07" when OK is clicked.
  picker->setSelectedDate(QDate(2025, 1, 7));
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "date_picker.png"));
  QTest::mouseClick(p.root->dialogs()->topCard()->findChild<QPushButton*>("datePickerOk"), Qt::LeftButton);
  EXPECT_EQ(fs.getDateku("2"), "2025-01-07");
  EXPECT_EQ(kept->shownText(), "Jan 7, 2025");

  // By keyboard; Cancel changes nothing; "* Join Date" offers no day after today.
  auto* input = today->findChild<InputDropdown*>();
  input->setFocus();
  QTest::keyClick(input, Qt::Key_Space);
  auto* dialog = qobject_cast<DatePickerDialog*>(p.root->dialogs()->topCard());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->calendar()->maximumDate(), QDate(2024, 3, 7));
  EXPECT_EQ(dialog->calendar()->minimumDate(), QDate(2020, 1, 1));
  // May 5, 2021 lies inside the allowed range, so it is the cancel that keeps it out of the slot
  // and not the limits.
  dialog->calendar()->setSelectedDate(QDate(2021, 5, 5));
  dialog->cancel();
  EXPECT_EQ(fs.getDateku("1"), "2024-03-07");

  // A reset slot is filled again when the field is drawn again.
  fs.setResetdata();
  today->redraw();
  EXPECT_EQ(fs.getDateku("1"), "2024-03-07");
}

TEST(Datetime, OptionalDatesOfGeneratedFormsStayEmptyUntilPickedAndCanBeCleared) {
  FormPage p;
  auto& fs = p.context().formSlots;
  // The final true makes the date optional: the field leaves its slot empty where a required one
  // would fill in the current day.
  auto* d = p.add(new Datetime(p.context(), "date", "", "3", "Tanggal Lahir", QDate(2020, 1, 1), std::nullopt, true));
  p.settle();
  EXPECT_EQ(fs.getDateku("3"), "");
  auto* clear = d->findChild<QToolButton*>("datetimeClear");
  // The clear button appears only while there is a date to remove.
  EXPECT_FALSE(clear->isVisible());
  // openPicker() returns the dialog it opened, so the test can set the day and confirm without
  // clicking through it.
  DatePickerDialog* picker = d->openPicker();
  picker->calendar()->setSelectedDate(QDate(2021, 2, 3));
  picker->confirm();
  EXPECT_EQ(fs.getDateku("3"), "2021-02-03");
  EXPECT_TRUE(clear->isVisible());
  p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "date_optional.png"));
  // Clearing empties both the slot and the shown text, and does not fall back to the current day.
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_EQ(fs.getDateku("3"), "");
  EXPECT_EQ(d->shownText(), "");
}

// Editing a row shows its stored optional date and sends it back unchanged; only a date the user
// empties stays empty, also when the form is drawn again.
TEST(Datetime, AnOptionalDateKeepsTheStoredValue) {
  FormPage p;
  auto& fs = p.context().formSlots;
  // Slot 4 holds nothing yet, so the record's date fills it, as for a required field.
  auto* d = p.add(new Datetime(p.context(), "date", "2023-08-17", "4", "Tanggal Lahir", QDate(2020, 1, 1),
                               std::nullopt, true));
  p.settle();
  EXPECT_EQ(fs.getDateku("4"), "2023-08-17");
  EXPECT_EQ(d->shownDate(), QDate(2023, 8, 17));
  auto* clear = d->findChild<QToolButton*>("datetimeClear");
  EXPECT_TRUE(clear->isVisible());
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_EQ(fs.getDateku("4"), "");
  // The slot is empty again and the same date is passed in, yet it must not return. A slot the
  // user emptied has to be told apart from one never filled, or the cleared date would be sent
  // back with the form.
  auto* again = p.add(new Datetime(p.context(), "date", "2023-08-17", "4", "Tanggal Lahir", QDate(2020, 1, 1),
                                   std::nullopt, true));
  EXPECT_EQ(fs.getDateku("4"), "");
  EXPECT_EQ(again->shownText(), "");
}

TEST(DatetimeFormat, FillsTheSlotWithNowAndPicksFromTheCurrentTime) {
  FormPage p;
  auto& fs = p.context().formSlots;
  // The test's clock stands at 09:05 on March 7, 2024. The slot stores year first and the field
  // shows day first, both to the minute.
  auto* d = p.add(new DatetimeFormat(p.context(), "", "10", "Waktu Mulai", QDate(2020, 1, 1)));
  EXPECT_EQ(fs.getDateku("10"), "2024-03-07 09:05");
  EXPECT_EQ(d->shownText(), "07/03/2024 09:05");
  // Writes the slot directly, past the widget; redraw() makes the field read it again.
  fs.setDate("10", "2024-02-01 08:00");
  d->redraw();
  EXPECT_EQ(d->shownText(), "01/02/2024 08:00");
  DatePickerDialog* picker = d->openPicker();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2024, 3, 7));  // the current date, not the shown one
  EXPECT_EQ(picker->timeEdit()->time(), QTime(9, 5));
  // Day and time are set in separate widgets and joined on confirmation into the single text
  // "2024-03-09 14:30".
  picker->calendar()->setSelectedDate(QDate(2024, 3, 9));
  picker->timeEdit()->setTime(QTime(14, 30));
  p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "datetime_picker.png"));
  picker->confirm();
  EXPECT_EQ(fs.getDateku("10"), "2024-03-09 14:30");
  EXPECT_EQ(d->shownText(), "09/03/2024 14:30");
}

TEST(ScanBarcode, ScansResetsAndKeepsAStoredCode) {
  FormPage p;
  // Each scan takes the next answer in line: closed without a code, a real code, then a failed
  // camera. The scan clicks below have to keep this order.
  auto scanner = std::make_shared<lumora::testing::ScriptedScanner>(std::deque<std::string>{"-1", "8991234567890", "!"});
  p.context().setBarcodeScanner(scanner);
  auto& fs = p.context().formSlots;
  // A code is already stored, so the "222" passed to the field is ignored.
  fs.setEdit("4")->setText("111");
  auto* b = p.add(new ScanBarcode(p.context(), "4", "Kode Produk", "222"));
  p.settle();
  EXPECT_EQ(fs.EditTextku("4"), "111");
  QTest::mouseClick(b->findChild<QToolButton*>("resetData"), Qt::LeftButton);
  EXPECT_EQ(fs.EditTextku("4"), "");
  QTest::mouseClick(b->findChild<QToolButton*>("scanProduk"), Qt::LeftButton);  // closed without a code
  EXPECT_EQ(fs.EditTextku("4"), "");
  QTest::mouseClick(b->findChild<QToolButton*>("scanProduk"), Qt::LeftButton);
  EXPECT_EQ(fs.EditTextku("4"), "8991234567890");
  EXPECT_EQ(b->field()->lineEdit()->text(), "8991234567890");
  // Neither a closed scanner nor a failed one may overwrite the slot: the code from the second
  // scan stays.
  QTest::mouseClick(b->findChild<QToolButton*>("scanProduk"), Qt::LeftButton);  // the camera failed
  EXPECT_EQ(fs.EditTextku("4"), "8991234567890");
  EXPECT_EQ(scanner->requests.front().title, "Silahkan Scan Barcode");
  // The digit goes after the scanned code, and the slot follows the typing with no confirmation,
  // growing from 13 to 14 digits.
  QTest::keyClicks(b->field()->lineEdit(), "1");  // typing serves too
  EXPECT_EQ(fs.EditTextku("4"), "89912345678901");
  EXPECT_EQ(b->findChild<QToolButton*>("scanProduk")->toolTip(), "Scan Produk");
}

TEST(GetLatLng, ResetAndCurrentPositionWriteTheSlotAndTheFieldStaysReadOnly) {
  FormPage p;
  auto& fs = p.context().formSlots;
  auto* a = p.add(getLatLng(p.context(), "5", "Lokasi Toko", ""));
  auto* b = p.add(getLatLng(p.context(), "6", "Lokasi Gudang", "1.0,2.0"));
  p.settle();
  EXPECT_TRUE(a->field()->isReadOnly());
  // No position is known to the context yet, so the button must leave the slot as it was.
  QTest::mouseClick(a->findChild<QToolButton*>("posisiSekarang"), Qt::LeftButton);
  EXPECT_EQ(fs.EditTextku("5"), "");  // no fix yet: nothing to write
  // Both fields read this one setting when their button is clicked, so the second field's own
  // "1.0,2.0" is replaced too.
  p.context().setting.latlng = "-6.2,106.8166";
  QTest::mouseClick(a->findChild<QToolButton*>("posisiSekarang"), Qt::LeftButton);
  QTest::mouseClick(b->findChild<QToolButton*>("posisiSekarang"), Qt::LeftButton);
  EXPECT_EQ(fs.EditTextku("5"), "-6.2,106.8166");
  EXPECT_EQ(fs.EditTextku("6"), "-6.2,106.8166");
  // Reset writes a zero position here, whereas the barcode field's reset empties its slot.
  QTest::mouseClick(a->findChild<QToolButton*>("resetData"), Qt::LeftButton);
  EXPECT_EQ(fs.EditTextku("5"), "0.0,0.0");
  QTest::mouseClick(a->findChild<QToolButton*>("pilihPosisi"), Qt::LeftButton);
  EXPECT_EQ(fs.EditTextku("5"), "0.0,0.0");
  // Added so that the saved picture shows a barcode field next to the position fields.
  p.add(new ScanBarcode(p.context(), "7", "Kode Produk", "899"));
  p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "barcode_and_position.png"));
}

TEST(RatingStar, StarsFollowTheRating) {
  using F = StarFill;
  // One rating with the fill expected for each of the five stars, from left to right.
  struct Case {
    double rating;
    std::vector<F> stars;
  };
  // For 3.5 the stars at 0 to 2 are full, the one at 3 is half and the one at 4 is empty. The
  // whole number 4 checks the edge: its last star must be empty and not half.
  const Case cases[] = {{3.5, {F::full, F::full, F::full, F::half, F::empty}},
                        {0, {F::empty, F::empty, F::empty, F::empty, F::empty}},
                        {5, {F::full, F::full, F::full, F::full, F::full}},
                        {4, {F::full, F::full, F::full, F::full, F::empty}}};
  for (const auto& c : cases) {
    std::vector<F> got;
    for (int i = 0; i < 5; ++i) got.push_back(starFillAt(i, c.rating));
    EXPECT_EQ(got, c.stars) << c.rating;
  }
}

// A click on the row at position i of the item list.
void clickRow(SpinnerCostumeDialog* dialog, int i) {
  QListView* list = dialog->listView();
  const QRect r = list->visualRect(list->model()->index(i, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// "_!_" separates records and "-!-" the fields in each. The first field is the id that ends up in
// the slot and the fourth is the name. Unfiltered positions 0 to 3 are ids 7, 9, 11 and 12; the
// second record leaves its third field empty.
const char* kItems =
    "7-!-Stok 4-!-12500-!-Kopi Susu-!-gambar/kopi.png_!_"
    "9-!-Pcs-!--!-Teh Manis-!-_!_"
    "11-!-Box-!-3000.5-!-KOTAK Nasi-!-_!_"
    "12-!-Stok 0-!-1500-!-Air Mineral-!-";

TEST(SpinnerCostume, PicksSeveralItemsInTheOrderTheyAreTicked) {
  FormPage p;
  auto& fs = p.context().formSlots;
  auto* none = p.add(new SpinnerCostume(p.context(), kItems, "", "16", "Produk"));
  EXPECT_EQ(none->fieldText(), "No Item Selected");
  // Both fields use slot 16, so it is emptied for the next one to take the "11_!_7" it is given.
  fs.setSpinnertxt("16", "");
  auto* s = p.add(new SpinnerCostume(p.context(), kItems, "11_!_7", "16", "Produk"));
  EXPECT_EQ(s->fieldText(), "Item Selected (2 Item)");
  EXPECT_EQ(fs.getSpinnertxt("16"), "11_!_7");
  p.settle();

  // Ticking three items and closing without "OK" changes nothing.
  QTest::mouseClick(s, Qt::LeftButton);
  auto* dialog = qobject_cast<SpinnerCostumeDialog*>(p.root->dialogs()->topCard());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->width(), 500);
  ASSERT_EQ(dialog->shownCount(), 4);
  // Positions 0 and 2 are ids 7 and 11, the two already picked.
  EXPECT_TRUE(dialog->isShownChecked(0) && dialog->isShownChecked(2));
  // A click toggles: rows 1 and 3 become ticked, while row 0 was picked before and becomes
  // unticked. Escape has to discard all three changes.
  for (int i : {1, 3, 0}) clickRow(dialog, i);
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);
  EXPECT_EQ(fs.getSpinnertxt("16"), "11_!_7");
  EXPECT_EQ(s->fieldText(), "Item Selected (2 Item)");

  // Picked at creation in record order (7, 11), then each newly ticked at the end.
  s->open();
  dialog = qobject_cast<SpinnerCostumeDialog*>(p.root->dialogs()->topCard());
  // The search ignores case and matches part of a name: "te" leaves just Teh Manis, id 9, at
  // position 0.
  QTest::keyClicks(dialog->searchBox(), "te");
  ASSERT_EQ(dialog->shownCount(), 1);
  clickRow(dialog, 0);
  // All four rows return, so position 3 is Air Mineral again. The tick made during the search must
  // survive this.
  dialog->searchBox()->clear();
  clickRow(dialog, 3);
  // Space on the current row unticks Kopi Susu.
  dialog->listView()->setFocus();
  // Space acts on the current row, so one has to be set after the list has the focus.
  dialog->listView()->setCurrentIndex(dialog->listView()->model()->index(0, 0));
  QTest::keyClick(dialog->listView(), Qt::Key_Space);
  p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "item_picker.png"));
  QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
  // The picks started as 7, 11, then gained 9 and 12, then lost 7, which leaves 11, 9, 12.
  EXPECT_EQ(fs.getSpinnertxt("16"), "11_!_9_!_12");
  EXPECT_EQ(s->fieldText(), "Item Selected (3 Item)");

  // A change action gets the records instead.
  std::vector<forms::UserModel> got;
  // The lambda holds a reference to the vector above, which therefore has to outlive this field.
  auto* acted = p.add(new SpinnerCostume(p.context(), kItems, "", "16", "Produk",
                                         [&](const std::vector<forms::UserModel>& picked) { got = picked; }));
  acted->confirm({forms::UserModel::fromRecord("12-!-Stok 0-!-1500-!-Air Mineral-!-")});
  ASSERT_EQ(got.size(), 1u);
  // The second and third fields are joined into one text, with 1500 written as Rp1.500.
  EXPECT_EQ(got[0].isi, "Stok 0 / Rp1.500");
  // With an action set, confirming leaves the slot alone, so it still holds the earlier picks and
  // not id 12 by itself.
  EXPECT_EQ(fs.getSpinnertxt("16"), "11_!_9_!_12");
}

}  // namespace
}  // namespace lumora::app
