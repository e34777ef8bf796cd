/*
 * Drives the login page with mouse and keyboard events inside the application window and checks
 * its layout, toasts, dialogs and form slots. The fixture builds the context and the window for
 * each test but not the page, so a test can fill the slots before open() puts the page on the
 * navigator. Toasts pile up in the recording ui, and a test that compares them clears them first.
 * The expected texts and pixel positions are exact, so a change of wording or proportions has to
 * be made here too.
 */
#include "app/account/login.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/set_edit_tex.h"
#include "app/startup/my_app.h"
#include "common/context.h"
#include "support/app_fixture.h"
#include "support/recording_qt_ui.h"
#include "support/test_context.h"

namespace lumora::app {
namespace {

// Members go in reverse order: the window first, then the context it was built on, then the ui and
// the folder. login is a bare pointer to the latest page, and each open() sets it anew.
struct LoginScreen : ::testing::Test {
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;
  Login* login = nullptr;

  void SetUp() override {
    // Both addresses point at port 1 of the local machine, and no test here relies on an answer
    // from them.
    ctx = std::make_unique<Context>(
        ContextOptions{dir.path() / "Documents", "http://127.0.0.1:1/api/", "http://127.0.0.1:1/img/", "DEVLUMOx"}, ui);
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1200, 800);
  }
  // May be called again in one test: the new page then replaces the top one instead of lying on
  // it, so the size loop starts each round on a new page.
  void open() {
    login = new Login(*ctx);
    if (root->navigator()->count() > 0)
      root->navigator()->replaceTop(login);
    else
      root->navigator()->push(login);
    root->show();
    // Lets the pending show and layout events run; before that the geometry the tests read is not
    // settled.
    QTest::qWait(20);
  }
  void type(SetEditTex* field, const QString& text) {
    // Emptying first makes the text replace what was there, and typing "" simply leaves the field
    // empty.
    field->lineEdit()->clear();
    QTest::keyClicks(field->lineEdit(), text);
  }
};

TEST_F(LoginScreen, CardFieldsAndTitleButtonsStandWhereTheyBelong) {
  open();
  // In the 1200 by 800 window: 1200 / 3 = 400 wide, 800 / 1.4 = 571 high, left edge (1200 - 400) /
  // 2 = 400 and top (800 - 571) / 2 = 114, both rounded down.
  EXPECT_EQ(login->card()->geometry(), QRect(400, 114, 400, 571));  // a third wide, height / 1.4, centred
  // QRect::right() is the last column inside the rectangle, so 1199 means flush with the edge of a
  // window 1200 wide.
  EXPECT_EQ(login->titleBar()->geometry().right(), 1199);
  EXPECT_EQ(login->titleBar()->y(), 25);
  EXPECT_EQ(login->findChild<QLabel*>("loginLogo")->height(), 160);
  EXPECT_EQ(login->findChild<QLabel*>("loginPicture")->height(), 80);
  EXPECT_FALSE(login->findChild<QLabel*>("loginLogo")->pixmap().isNull());
  EXPECT_FALSE(login->findChild<QLabel*>("loginPicture")->pixmap().isNull());
  EXPECT_EQ(login->emailField()->label(), "Email");
  EXPECT_EQ(login->passwordField()->label(), "Password");
  EXPECT_TRUE(login->passwordField()->isTextHidden());
  EXPECT_EQ(login->masukButton()->text(), "Masuk");
  // The eye sits inside the password field, at its right end.
  QRect eye(login->visibilityButton()->mapTo(login, QPoint(0, 0)), login->visibilityButton()->size());
  // The line edit's parent is taken as the field's frame. Button and frame are both mapped to the
  // page's coordinates, since their own positions are relative to different parents.
  QWidget* frame = login->passwordField()->lineEdit()->parentWidget();
  QRect field(frame->mapTo(login, QPoint(0, 0)), frame->size());
  EXPECT_TRUE(field.contains(eye)) << eye.x() << "," << eye.y() << " in " << field.x() << "," << field.y();
  type(login->emailField(), "retail@lumora.test");
  type(login->passwordField(), "rahasia");
  lumora::testing::saveGrab(root.get(), "login_screen.png");
}

// At the two common till sizes the whole card shows without scrolling, and each field names itself once:
// the hint while empty, the floating label once typed in, no caption above.
TEST_F(LoginScreen, EveryControlShowsAt1366x768And1024x600AndEachFieldNamesItselfOnce) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    root->resize(size);
    open();
    auto* scroll = login->findChild<QScrollArea*>("loginScroll");
    ASSERT_NE(scroll, nullptr);
    // A scroll range that ends at 0 means the content fits into the viewport.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    // Viewport and controls are compared in window coordinates, and contains() asks for the whole
    // control, so one that is cut off fails.
    const QRect view(scroll->viewport()->mapTo(root.get(), QPoint()), scroll->viewport()->size());
    for (QWidget* w : std::initializer_list<QWidget*>{login->emailField(), login->passwordField(), login->masukButton(),
                                                      login->visibilityButton()})
      EXPECT_TRUE(view.contains(QRect(w->mapTo(root.get(), QPoint()), w->size()))) << w->objectName().toStdString();
    for (SetEditTex* field : {login->emailField(), login->passwordField()}) {
      auto* caption = field->findChild<QLabel*>("fieldCaption");
      EXPECT_TRUE(!caption || !caption->isVisible());
    }
    type(login->emailField(), "");
    // Nothing is typed into the password field in this test, so it stands for the empty state,
    // while the email field below stands for the filled one.
    EXPECT_EQ(login->passwordField()->lineEdit()->placeholderText(), "Password");
    EXPECT_FALSE(login->passwordField()->findChild<QLabel*>("floatingLabel")->isVisible());
    type(login->emailField(), "retail@lumora.test");
    EXPECT_TRUE(login->emailField()->findChild<QLabel*>("floatingLabel")->isVisible());
    EXPECT_EQ(login->emailField()->lineEdit()->placeholderText(), "");
    lumora::testing::saveGrab(root.get(), QString("login_%1x%2.png").arg(size.width()).arg(size.height()));
  }
}

TEST_F(LoginScreen, AnEmptyFieldGivesTheToastAndNoRequest) {
  open();
  // Both empty, then each one alone, so a check that looked at a single field would fail a round.
  const std::pair<const char*, const char*> cases[] = {{"", ""}, {"retail@lumora.test", ""}, {"", "rahasia"}};
  for (const auto& [email, password] : cases) {
    SCOPED_TRACE(std::string(email) + "/" + password);
    // Without this the second round would compare two toasts with the one expected.
    ui.toasts.clear();
    type(login->emailField(), email);
    type(login->passwordField(), password);
    QTest::mouseClick(login->masukButton(), Qt::LeftButton);
    EXPECT_EQ(ui.toasts, std::vector<std::string>{"Email Atau Password Belum Di Isi"});
    EXPECT_EQ(root->dialogs()->openCount(), 0);  // no wait dialog: nothing was sent
  }
  EXPECT_EQ(root->navigator()->top(), login);
}

TEST_F(LoginScreen, TheEyeShowsAndHidesThePasswordAndKeepsIt) {
  open();
  type(login->passwordField(), "rahasia 1");
  EXPECT_TRUE(login->passwordField()->isTextHidden());
  QTest::mouseClick(login->visibilityButton(), Qt::LeftButton);
  EXPECT_FALSE(login->passwordHidden());
  EXPECT_FALSE(login->passwordField()->isTextHidden());
  EXPECT_TRUE(login->passwordField()->isVisible());
  EXPECT_TRUE(login->visibilityButton()->isVisible());
  EXPECT_EQ(login->passwordField()->text(), "rahasia 1");
  // Slot "2" holds the password. Showing the text must change neither the field nor the slot, and
  // the blank in "rahasia 1" must survive as well.
  EXPECT_EQ(ctx->formSlots.EditTextku("2"), "rahasia 1");
  lumora::testing::saveGrab(root.get(), "login_password_shown.png");
  QTest::mouseClick(login->visibilityButton(), Qt::LeftButton);
  EXPECT_TRUE(login->passwordField()->isTextHidden());
}

TEST_F(LoginScreen, FieldsShowWhatTheSlotsHold) {
  // The slot is filled before open(), because the test is about what the page takes over as it is
  // built. Slot "2" stays untouched, so the password field starts empty.
  ctx->formSlots.setEdit("1")->setText("kasir@lumora.test");
  open();
  EXPECT_EQ(login->emailField()->lineEdit()->text(), "kasir@lumora.test");
  EXPECT_EQ(login->passwordField()->lineEdit()->text(), "");
}

TEST_F(LoginScreen, TheCloseButtonAsksFirst) {
  open();
  auto* close = login->findChild<QAbstractButton*>("closeWindowButton");
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  ASSERT_EQ(root->dialogs()->openCount(), 1);
  EXPECT_EQ(root->dialogs()->topCard()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Menutup Aplikasi ?");
  QTest::mouseClick(root->dialogs()->topCard()->findChild<QPushButton*>("alertNo"), Qt::LeftButton);
  QTest::qWait(10);
  EXPECT_EQ(root->dialogs()->openCount(), 0);
  EXPECT_TRUE(root->isVisible());
  // The second click shows that "no" leaves the button working and that the question comes again.
  QTest::mouseClick(close, Qt::LeftButton);
  QTest::mouseClick(root->dialogs()->topCard()->findChild<QPushButton*>("alertYes"), Qt::LeftButton);
  EXPECT_FALSE(root->isVisible());
}

}  // namespace
}  // namespace lumora::app
