/*
 * Drives one-line and multi-line form fields with simulated keys and clipboard text, then checks
 * the editor, the floating label and the form slot that holds the value. EditTextOtomatis builds a
 * field from a context, a slot key, a label, a flag, an initial text and a kind, and what is typed
 * travels from the editor through the kind's filter into ctx().formSlots. The tests read it back
 * there with EditTextku under the same key. Each FieldPage carries its own application fixture, so
 * the table-driven cases build a new one per row to keep slot text and flags from leaking into the
 * next.
 */
#include "app/forms/set_edit_tex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/common/navigator.h"
#include "support/app_fixture.h"

namespace lumora::app {
namespace {

using lumora::testing::AppFixture;

// Shows fields on a page of the root window, so they can take focus and keys.
struct FieldPage {
  AppFixture f;
  // Declared before col because members are initialised in declaration order and the layout's
  // constructor takes this page.
  QWidget* page = new QWidget;
  QVBoxLayout* col = new QVBoxLayout(page);
  FieldPage() {
    f.root->navigator()->push(page);
    f.root->show();
  }
  // The layout reparents the field to the page, so Qt deletes it with the page and tests keep the
  // returned pointer without freeing it. A widget added to a page already on screen starts hidden,
  // hence the explicit show before keys or focus are sent.
  SetEditTex* add(SetEditTex* field) {
    col->addWidget(field);
    field->show();
    return field;
  }
  Context& ctx() { return f.context(); }
};

QColor floatingColor(SetEditTex* field) { return field->labelColor(); }

TEST(SetEditTex, NumberFieldKeepsOnlyDigitsTypedOrPasted) {
  FieldPage p;
  SetEditTex* field = p.add(EditTextOtomatis(p.ctx(), "3", "* Jumlah", false, "", "number"));
  // The letter and the dot are both dropped: 12a.3 leaves 123, not 12.3, because a dot typed into
  // a whole number counts as a thousands mark.
  QTest::keyClicks(field->lineEdit(), "12a.3");
  EXPECT_EQ(field->lineEdit()->text(), "123");
  EXPECT_EQ(p.ctx().formSlots.EditTextku("3"), "123");
  EXPECT_EQ(field->floatingLabelText(), "* Jumlah : 123");

  // These keys append to the 123 already there, giving 1234567. The grouping commas appear in the
  // label, while the slot text stays plain digits.
  QTest::keyClicks(field->lineEdit(), "4567");
  EXPECT_EQ(field->floatingLabelText(), "* Jumlah : 1,234,567");

  // Emptied first so that the slot shows the pasted text alone. Pasting bypasses single key
  // presses, so this covers filtering a whole string at once: 9a8,7 6 becomes 9876.
  field->lineEdit()->clear();
  QApplication::clipboard()->setText("9a8,7 6");
  field->lineEdit()->paste();
  EXPECT_EQ(p.ctx().formSlots.EditTextku("3"), "9876");
}

TEST(SetEditTex, TelephoneFieldKeepsDigitsAndItsLeadingZeroWithoutAnAmount) {
  FieldPage p;
  SetEditTex* field = p.add(EditTextOtomatis(p.ctx(), "3", "* No Telepon", false, "0812", "tlp"));
  // Of these keys 3, 4 and 5 survive and follow the initial 0812. The zero must stay, since this
  // is text and not an amount; for the same reason the label gets no " : " part.
  QTest::keyClicks(field->lineEdit(), "3a.4-5");
  EXPECT_EQ(p.ctx().formSlots.EditTextku("3"), "0812345");
  EXPECT_EQ(field->floatingLabelText(), "* No Telepon");
  EXPECT_EQ(field->lineEdit()->inputMethodHints() & Qt::ImhDigitsOnly, Qt::ImhDigitsOnly);
}

// A stored fraction opens as the number it is and stays one while it is edited; whole numbers still
// drop the dots typed as thousands.
TEST(SetEditTex, AStoredFractionIsEditedAsTheNumberItIs) {
  FieldPage p;
  SetEditTex* field = p.add(EditTextOtomatis(p.ctx(), "5", "Harga", false, "3500.5", "number"));
  EXPECT_EQ(field->lineEdit()->text(), "3500.5");
  field->lineEdit()->setFocus();
  field->lineEdit()->end(false);
  // The text already has its decimal point, so the 1 is appended and the second dot is refused:
  // 3500.5 becomes 3500.51.
  QTest::keyClicks(field->lineEdit(), "1.");
  EXPECT_EQ(p.ctx().formSlots.EditTextku("5"), "3500.51");
  field->lineEdit()->end(false);
  // Three deletions walk back through 3500.5 and "3500." to 3500, so the point itself can be
  // removed too.
  QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
  QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
  QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(p.ctx().formSlots.EditTextku("5"), "3500");

  SetEditTex* whole = p.add(EditTextOtomatis(p.ctx(), "6", "Harga", false, "3500", "number"));
  whole->lineEdit()->setFocus();
  whole->lineEdit()->end(false);
  // With no fraction stored, the dot is dropped and the three zeros are appended: 3500 becomes
  // 3500000.
  QTest::keyClicks(whole->lineEdit(), ".000");
  EXPECT_EQ(p.ctx().formSlots.EditTextku("6"), "3500000");
}

TEST(SetEditTex, NumberLabelAmounts) {
  struct Case {
    QString text, shown;
  };
  // Digit-only text is grouped in threes after losing leading zeros, so 007 gives 7. The 20-digit
  // row exceeds a signed 64-bit integer and must still come out exact. Text that is not plain
  // digits, such as 2.5, null or 12,5, passes through unchanged, and empty stays empty.
  const Case cases[] = {
      {"", ""},          {"0", "0"},         {"1500", "1,500"}, {"007", "7"},
      {"1234567", "1,234,567"}, {"12345678901234567890", "12,345,678,901,234,567,890"},
      {"2.5", "2.5"},    {"null", "null"},   {"12,5", "12,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(groupedAmount(c.text), c.shown) << c.text.toStdString();

  FieldPage p;
  SetEditTex* unlabelled = p.add(EditTextOtomatis(p.ctx(), "4", "", false, "1500", "number"));
  EXPECT_EQ(unlabelled->floatingLabelText(), " : 1,500");
  EXPECT_EQ(unlabelled->findChild<QLabel*>("fieldCaption"), nullptr);
}

TEST(SetEditTex, RequiredLabelIsRedWhileEmptyAndBlueOnceTyped) {
  struct Case {
    QString label, type;
    bool redWhenEmpty;
    bool blueAfterTyping;  // long texts and positions keep their colour until drawn again
  };
  // The required mark is an asterisk followed by a space: "*Nama" without the space is treated as
  // optional and starts blue.
  const Case cases[] = {
      {"* Nama", "varchar", true, true},   {"* Jumlah", "number", true, true},  {"* Nama", "password", true, true},
      {"*Nama", "varchar", false, true},   {"Nama", "varchar", false, true},    {"", "varchar", false, true},
      {"* Catatan", "textarea", true, false}, {"* Lokasi", "latlng", true, false},
  };
  for (const auto& c : cases) {
    FieldPage p;
    SetEditTex* field = p.add(EditTextOtomatis(p.ctx(), "1", c.label, false, "", c.type));
    SCOPED_TRACE((c.label + " / " + c.type).toStdString());
    EXPECT_EQ(floatingColor(field), c.redWhenEmpty ? kRequiredEmptyColor : kLabelColor);
    // textArea() is null for fields with a one-line editor, so it decides which editor gets the
    // keys.
    QWidget* editor = field->textArea() ? static_cast<QWidget*>(field->textArea()) : field->lineEdit();
    editor->setFocus();
    QTest::keyClicks(editor, "7");
    EXPECT_EQ(p.ctx().formSlots.EditTextku("1"), "7");
    // A field that was never red is expected blue here whatever its kind; the red ones among long
    // texts and positions change at the redraw below.
    EXPECT_EQ(floatingColor(field), c.blueAfterTyping || !c.redWhenEmpty ? kLabelColor : kRequiredEmptyColor);
    field->redraw();
    EXPECT_EQ(floatingColor(field), kLabelColor);
  }
}

TEST(SetEditTex, HiddenAndReadOnlyByKindFlagAndSlotFlag) {
  struct Case {
    QString type;
    bool flag, slotFlag;
    bool hidden, readOnly;
  };
  // The same flag acts differently by kind: it hides varchar and number text but makes textarea
  // and latlng read-only. The slot flag locks varchar and number and leaves textarea and latlng
  // editable. A password is hidden with neither flag set.
  const Case cases[] = {
      {"password", false, false, true, false}, {"varchar", true, false, true, false},
      {"number", true, false, true, false},    {"varchar", false, false, false, false},
      {"varchar", false, true, false, true},   {"number", false, true, false, true},
      {"textarea", true, false, false, true},  {"textarea", false, false, false, false},
      {"textarea", false, true, false, false}, {"latlng", true, false, false, true},
      {"latlng", false, true, false, false},
  };
  for (const auto& c : cases) {
    FieldPage p;
    // Set before the field is built, so the field meets the slot flag at construction.
    p.ctx().formSlots.setHiddenEdit("3", c.slotFlag);
    SetEditTex* field = p.add(EditTextOtomatis(p.ctx(), "3", "Isi", c.flag, "abc", c.type));
    SCOPED_TRACE(c.type.toStdString() + (c.flag ? " flag" : "") + (c.slotFlag ? " slot flag" : ""));
    EXPECT_EQ(field->isTextHidden(), c.hidden);
    EXPECT_EQ(field->isReadOnly(), c.readOnly);
    if (c.type == "textarea") {
      EXPECT_EQ(field->textArea()->toPlainText(), "abc");
    }
    if (c.readOnly) {
      QWidget* editor = field->textArea() ? static_cast<QWidget*>(field->textArea()) : field->lineEdit();
      editor->setFocus();
      QTest::keyClicks(editor, "x");
      EXPECT_EQ(p.ctx().formSlots.EditTextku("3"), "abc");
    }
  }
}

TEST(SetEditTex, PasswordHidesWithBullets) {
  FieldPage p;
  SetEditTex* field = p.add(EditTextOtomatis(p.ctx(), "2", "Password", false, "", "password"));
  QTest::keyClicks(field->lineEdit(), "rahasia");
  EXPECT_EQ(field->lineEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(p.ctx().formSlots.EditTextku("2"), "rahasia");
  // One bullet for each of the seven letters, while the slot above holds the readable text.
  EXPECT_EQ(field->lineEdit()->displayText(), QString(7, QChar(0x2022)));
}

TEST(SetEditTex, EditTextOtomatisFillsOnlyAnEmptySlot) {
  struct Case {
    QString key;
    std::string before;
    QString initial;
    std::string after;
    forms::SlotKey slot;
  };
  // Keys "x" and "" name no slot of their own and land in slot 40. An initial text is written
  // where the slot is empty; with "ada" already in slot 1, "awal" is ignored and the editor shows
  // "ada".
  const Case cases[] = {
      {"1", "", "awal", "awal", "1"},       {"1", "ada", "awal", "ada", "1"},   {"40", "", "awal", "awal", "40"},
      {"x", "", "awal", "awal", "40"},      {"", "isi", "awal", "isi", "40"},    {"45", "", "awal", "awal", "45"},
  };
  for (const auto& c : cases) {
    FieldPage p;
    p.ctx().formSlots.setEdit(c.slot)->setText(c.before);
    SetEditTex* field = p.add(EditTextOtomatis(p.ctx(), c.key, "Isi", false, c.initial, "varchar"));
    EXPECT_EQ(p.ctx().formSlots.EditTextku(c.slot), c.after) << c.key.toStdString();
    EXPECT_EQ(field->lineEdit()->text().toStdString(), c.after);
  }
}

TEST(SetEditTex, FieldsFollowTheirSlotAndItsReset) {
  FieldPage p;
  SetEditTex* a = p.add(EditTextOtomatis(p.ctx(), "5", "* Nama", false, "", "varchar"));
  // Shares slot 5 with the field above, so typing in one must update the other's text and label
  // colour.
  SetEditTex* b = p.add(EditTextOtomatis(p.ctx(), "5", "* Nama", false, "", "varchar"));
  SetEditTex* area = p.add(EditTextOtomatis(p.ctx(), "6", "Catatan", false, "baris", "textarea"));
  a->lineEdit()->setFocus();
  QTest::keyClicks(a->lineEdit(), "Ani");
  EXPECT_EQ(b->lineEdit()->text(), "Ani");
  EXPECT_EQ(floatingColor(b), kLabelColor);

  p.ctx().formSlots.setResetdata();
  EXPECT_EQ(a->lineEdit()->text(), "");
  EXPECT_EQ(b->lineEdit()->text(), "");
  // The reset empties the slot and does not bring back the initial "baris".
  EXPECT_EQ(area->textArea()->toPlainText(), "");
  EXPECT_EQ(floatingColor(a), kRequiredEmptyColor);
}

TEST(SetEditTex, FirstPlainFieldTakesTheFocus) {
  FieldPage p;
  SetEditTex* area = p.add(EditTextOtomatis(p.ctx(), "1", "Catatan", false, "", "textarea"));
  SetEditTex* first = p.add(EditTextOtomatis(p.ctx(), "2", "Nama", false, "", "varchar"));
  SetEditTex* second = p.add(EditTextOtomatis(p.ctx(), "3", "Alamat", false, "", "varchar"));
  // Runs the event loop briefly so that pending focus changes are handled before the checks. The
  // text area was added earlier yet is passed over, and the later plain field must not take the
  // focus away.
  QTest::qWait(20);
  EXPECT_TRUE(first->lineEdit()->hasFocus());
  EXPECT_FALSE(second->lineEdit()->hasFocus());
  EXPECT_FALSE(area->textArea()->hasFocus());
}

}  // namespace
}  // namespace lumora::app
