// The single-choice drop-downs, driven by mouse and keyboard.
#include "app/forms/spinner.h"
#include "app/forms/set_edit_tex.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimeEdit>
#include <QWheelEvent>

#include "app/common/dialogs.h"
#include "app/forms/datetime.h"
#include "app/startup/my_app.h"
#include "support/form_page.h"

namespace lumora::app {
namespace {

using lumora::testing::FormPage;
using Choices = std::vector<forms::OptionChoice>;

// The title line's state shows in its text colour, so that is read from the label's palette.
QColor lineColor(QWidget* control) {
  return control->findChild<QLabel*>("choiceTitleLine")->palette().color(QPalette::WindowText);
}

// Scrolls first, because the rectangle of a row outside the viewport would put the click where the
// list receives nothing.
void clickItem(QListWidget* list, int row) {
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

TEST(Spinner, SeedsAnEmptySlotAndKeepsAFilledOne) {
  FormPage p;
  auto& fs = p.context().formSlots;
  // The slot is seeded while the widget is built: "B" is in slot "1" before any event has run.
  auto* s = p.add(new Spinner(p.context(), optionChoices("A_!_B_!_C"), "B", "1", "Satuan"));
  EXPECT_EQ(fs.getSpinnertxt("1"), "B");
  EXPECT_EQ(s->fieldText(), "B");
  // Filled before the widget exists, so the start value "B" meets a slot that already holds "C"
  // and gives way to it.
  fs.setSpinnertxt("2", "C");
  auto* kept = p.add(new Spinner(p.context(), optionChoices("A_!_B_!_C"), "B", "2", "Satuan"));
  EXPECT_EQ(kept->fieldText(), "C");
  // An empty options text is one empty choice.
  auto* empty = p.add(new Spinner(p.context(), optionChoices(""), "", "9", ""));
  ASSERT_EQ(empty->choices().size(), 1u);
  EXPECT_EQ(empty->choices()[0].text, "");
}

TEST(Spinner, ChoosingByMouseStoresTheChoiceAndTurnsTheTitleBlue) {
  FormPage p;
  auto* s = p.add(new Spinner(p.context(), optionChoices("Jawa Barat_!_Bali_!_Papua"), "", "3", "* Provinsi"));
  p.settle();
  EXPECT_TRUE(s->titleLineRed());
  EXPECT_EQ(lineColor(s), kRequiredEmptyColor);
  EXPECT_EQ(s->findChild<QLabel*>("choiceHeading")->text(), "* Provinsi");

  QWidget* field = s->findChild<QWidget*>("spinnerField");
  QTest::mouseClick(field, Qt::LeftButton);
  // The open list exists only while it is shown; after the choice below, openList() is null again.
  ChoiceList* list = s->openList();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->searchBox()->placeholderText(), "Pencarian * Provinsi");
  EXPECT_LE(list->window()->height(), 350);
  EXPECT_EQ(list->window()->width(), field->width());
  EXPECT_TRUE(lumora::testing::saveGrab(list->window(), "spinner_open_list.png"));
  // Rows count from 0, so row 1 is "Bali".
  clickItem(list->list(), 1);
  EXPECT_FALSE(s->openList());
  EXPECT_EQ(p.context().formSlots.getSpinnertxt("3"), "Bali");
  EXPECT_EQ(s->fieldText(), "Bali");
  EXPECT_FALSE(s->titleLineRed());
  EXPECT_EQ(lineColor(s), kLabelColor);
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "spinner_chosen.png"));
}

TEST(Spinner, KeyboardOpensSearchesAndChooses) {
  FormPage p;
  auto* s = p.add(new Spinner(p.context(), optionChoices("Kopi_!_Teh_!_KOTAK"), "", "4", "Menu"));
  p.settle();
  QWidget* field = s->findChild<QWidget*>("spinnerField");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Space);
  ChoiceList* list = s->openList();
  ASSERT_TRUE(list);
  QTest::keyClicks(list->searchBox(), "ko");
  // Indexes refer to the full list of choices, not to the rows left after a search. "ko" matches
  // "Kopi" (0) and "KOTAK" (2) whatever the case, which gives {0, 2} once the delay is over.
  EXPECT_EQ(list->shownIndexes(), (std::vector<int>{0, 1, 2}));  // applied a second after the last key
  EXPECT_TRUE(QTest::qWaitFor([&] { return list->shownIndexes().size() == 2; }, 3000));
  EXPECT_EQ(list->shownIndexes(), (std::vector<int>{0, 2}));
  // The keys go to the search box, which steers the list without giving up the focus. The first
  // Down marks "Kopi", the second "KOTAK", since the filtered-out "Teh" is not stepped on.
  QTest::keyClick(list->searchBox(), Qt::Key_Down);
  QTest::keyClick(list->searchBox(), Qt::Key_Down);
  QTest::keyClick(list->searchBox(), Qt::Key_Return);
  EXPECT_EQ(p.context().formSlots.getSpinnertxt("4"), "KOTAK");
}

TEST(Spinner, AChangeActionGetsTheChoiceAndLeavesTheSlotToIt) {
  FormPage p;
  std::vector<forms::OptionChoice> got;
  // Both choices show "A" and differ only in their second field, so the check on got[0] proves
  // that the chosen row is passed on, not the first one with the same text.
  auto* s = p.add(new Spinner(p.context(), Choices{{"A", "1"}, {"A", "2"}}, "", "5", "X",
                              [&](const forms::OptionChoice& c) { got.push_back(c); }));
  s->open();
  ASSERT_TRUE(s->openList());
  clickItem(s->openList()->list(), 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (forms::OptionChoice{"A", "2"}));
  // With an action given, the widget does not write the slot itself; an action that wants the
  // choice kept has to store it.
  EXPECT_EQ(p.context().formSlots.getSpinnertxt("5"), "");
  s->choose(s->choices()[1]);  // the current choice again still calls the action
  EXPECT_EQ(got.size(), 2u);
}

TEST(SpinnerDialog, OpensAFixedWidthDialogAndClosesOnAChoiceOrEscape) {
  FormPage p;
  auto* s = p.add(new SpinnerDialog(p.context(), optionChoices("Umum_!_Member Gold_!_Member Silver"), "", "6", "Member"));
  p.settle();
  QTest::mouseClick(s->findChild<QWidget*>("spinnerField"), Qt::LeftButton);
  DialogHost* host = p.root->dialogs();
  ASSERT_EQ(host->openCount(), 1);
  QWidget* card = host->topCard();
  EXPECT_EQ(card->width(), 500);
  EXPECT_LE(card->height(), 600);
  p.settle();
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "spinner_dialog.png"));
  // The list inside the dialog is reached through the same openList() as the drop-down's; choosing
  // from it also closes the dialog.
  clickItem(s->openList()->list(), 2);
  EXPECT_EQ(p.context().formSlots.getSpinnertxt("6"), "Member Silver");
  EXPECT_EQ(host->openCount(), 0);

  s->open();
  ASSERT_EQ(host->openCount(), 1);
  // Escape is pressed in the search box, where typing happens, and must still reach the dialog.
  // Pending events are run before the count is read, so that a queued close is done by then.
  QTest::keyClick(s->openList()->searchBox(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(host->openCount(), 0);
  EXPECT_EQ(p.context().formSlots.getSpinnertxt("6"), "Member Silver");
}

TEST(SpinnerStandar, HintTitleLinesAndChoosingByMouseAndKeyboard) {
  FormPage p;
  auto& fs = p.context().formSlots;
  const QString data = "* Pilih Jenis Pembayaran_!_TUNAI_!_NON TUNAI";
  // The start value is the hint text itself, which is also choice 0. It is shown as the current
  // text, yet the title line stays red: holding the hint does not count as having chosen. The
  // action writes slot "7", as this widget's choice is left to its caller.
  auto* s = p.add(new SpinnerStandar(p.context(), optionChoices(data), "* Pilih Jenis Pembayaran", "7", "Jenis Pembayaran",
                                     [&](const forms::OptionChoice& c) { fs.setSpinnertxt("7", c.text); }));
  p.settle();
  EXPECT_TRUE(s->titleLineRed());
  EXPECT_EQ(s->findChild<QLabel*>("choiceHeading")->text(), "Jenis Pembayaran");
  EXPECT_EQ(s->findChild<QLabel*>("choiceTitleLine")->text(), "Jenis Pembayaran");
  EXPECT_EQ(s->comboBox()->currentText(), "* Pilih Jenis Pembayaran");  // the slot took the value

  QComboBox* combo = s->comboBox();
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  // Row 0 is the hint, so "TUNAI" is row 1.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
  EXPECT_EQ(fs.getSpinnertxt("7"), "TUNAI");
  // The action stored the choice only in the slot; the value is handed back to the widget before
  // its title line is checked.
  s->setValue("TUNAI");
  EXPECT_FALSE(s->titleLineRed());

  combo->setFocus();
  // Down moves on from "TUNAI" (row 1) to "NON TUNAI" (row 2) and runs the action without the
  // popup being opened.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(fs.getSpinnertxt("7"), "NON TUNAI");

  // With neither value nor title, the box shows its placeholder, "Pilih " followed by the empty
  // title, and both title labels are hidden.
  auto* bare = p.add(new SpinnerStandar(p.context(), optionChoices("A_!_B"), "", "8", ""));
  p.settle();
  EXPECT_TRUE(bare->hintShown());
  EXPECT_EQ(bare->comboBox()->placeholderText(), "Pilih ");
  EXPECT_FALSE(bare->findChild<QLabel*>("choiceHeading")->isVisible());
  EXPECT_FALSE(bare->findChild<QLabel*>("choiceTitleLine")->isVisible());
  EXPECT_TRUE(lumora::testing::saveGrab(p.root.get(), "spinner_standar.png"));
}

// A wheel turned over a drop-down while the form scrolls changes nothing; once the drop-down is in
// use (it has the focus), the wheel picks its next choice.
TEST(SpinnerStandar, TheWheelChangesOnlyTheDropDownInUse) {
  FormPage p;
  auto& fs = p.context().formSlots;
  auto* s = p.add(new SpinnerStandar(p.context(), optionChoices("0.05_!_0.10_!_0.15"), "0.10", "6", "Komisi"));
  p.settle();
  QComboBox* combo = s->comboBox();
  // One wheel notch towards the user: an angle of -120 asks for the next choice. sendEvent
  // delivers it at once, so the slot can be read straight afterwards.
  auto wheel = [&] {
    const QPoint at = combo->rect().center();
    QWheelEvent e(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &e);
  };
  // Takes the focus away from the drop-down, so that the first notch surely finds it unused.
  p.root->setFocus();
  wheel();  // left to the scrolling form
  EXPECT_EQ(fs.getSpinnertxt("6"), "0.10");
  EXPECT_FALSE(combo->hasFocus());
  combo->setFocus();
  wheel();
  // One notch moves one choice, from "0.10" to "0.15"; the ignored notch before has not been saved
  // up.
  EXPECT_EQ(fs.getSpinnertxt("6"), "0.15");
}

// The time of a date-and-time picker in its dialog: a wheel passing over it while the calendar has the
// focus leaves the time as it is.
TEST(SpinnerStandar, AWheelPassingOverTheTimeInADialogLeavesIt) {
  FormPage p;
  // A widget has the focus only in an active window, so without this the focus checks below would
  // say little.
  p.root->activateWindow();
  (void)QTest::qWaitForWindowActive(p.root.get());
  DatePickerDialog* d = showDatePicker(p.page, QDateTime(QDate(2024, 3, 7), QTime(9, 30)), QDate(2020, 1, 1),
                                       QDate(2030, 1, 1), true, {});
  ASSERT_TRUE(d);
  p.settle();
  auto* time = d->findChild<QTimeEdit*>("datePickerTime");
  ASSERT_TRUE(time);
  // The notch goes the other way here, +120, which steps a time upwards.
  auto wheel = [&] {
    const QPoint at = time->rect().center();
    QWheelEvent e(at, time->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(time, &e);
  };
  wheel();
  EXPECT_EQ(time->time(), QTime(9, 30));
  EXPECT_FALSE(time->hasFocus()) << "a wheel gives it no focus";
  time->setFocus();
  wheel();
  // Only a change is asked for, so the check does not depend on which part of the time the notch
  // steps.
  EXPECT_NE(time->time(), QTime(9, 30));
}

}  // namespace
}  // namespace lumora::app
