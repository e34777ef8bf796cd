#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "app/common/camera_feed.h"
#include "app/common/dialogs.h"
#include "app/account/login.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/qt_ui.h"
#include "app/common/toast.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "app/startup/platform.h"
#include "common/context.h"
#include "support/app_fixture.h"
#include "support/test_context.h"

namespace lumora::app {
namespace {

struct AppFixture {
  lumora::testing::TempDir dir;
  QtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;
  AppFixture() {
    ctx = std::make_unique<Context>(
        ContextOptions{dir.path() / "Documents", "http://127.0.0.1:1/api/", "http://127.0.0.1:1/img/", "DEVLUMOx"}, ui);
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1200, 800);
  }
};

bool saveGrab(QWidget* w, const QString& name) {
  return w->grab().save(lumora::testing::testOutput(name));
}

// A grab that is one colour everywhere is a blank window.
bool isBlank(const QImage& img) {
  QRgb first = img.pixel(0, 0);
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 7)
      if (img.pixel(x, y) != first) return false;
  return true;
}

TEST(StartUp, SplashRunsTheLoadsAndLandsOnTheLoginScreen) {
  AppFixture f;
  f.root->setSplashSized(true);
  setUkuranLayarr(f.root.get(), true);
  EXPECT_EQ(f.root->size(), QSize(400, 242));
  auto* splash = new AppSplash(*f.ctx);
  QSignalSpy finished(splash, &AppSplash::loadingFinished);
  f.root->navigator()->push(splash);
  f.root->show();
  QImage splashShot = f.root->grab().toImage();
  EXPECT_FALSE(isBlank(splashShot));
  saveGrab(f.root.get(), "startup_splash.png");
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_EQ(finished.at(0).at(0).toString(), "login");
  QTest::qWait(10);
  ASSERT_NE(qobject_cast<Login*>(f.root->navigator()->top()), nullptr);
  EXPECT_EQ(f.root->size(), QSize(1200, 799));  // restored once: 400 x 3, 242 x 3.3
  EXPECT_EQ(f.root->navigator()->count(), 1);
  EXPECT_FALSE(isBlank(f.root->grab().toImage()));
  saveGrab(f.root.get(), "startup_landed.png");
  EXPECT_TRUE(std::filesystem::exists(db::databasePath(f.dir.path() / "Documents")));
}

// listKamera: read once, when a camera screen first asks (the camera module is not loaded at start),
// and kept by the root; a machine without a camera (this one) lists none and works all the same.
// The splash lets go of its picture once the loads name a screen; when none replaces it (here: a
// splash outside the program's window), it is drawn as before, picture and all, at any size.
TEST(StartUp, ASplashLeftStandingStillShowsItsPicture) {
  AppFixture f;
  AppSplash splash(*f.ctx);
  splash.resize(400, 242);
  const QImage before = splash.grab().toImage();
  QSignalSpy finished(&splash, &AppSplash::loadingFinished);
  splash.show();
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_EQ(finished.at(0).at(0).toString(), "login");
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();  // no focus frame in the grabs
  EXPECT_EQ(splash.grab().toImage(), before);
  AppSplash fresh(*f.ctx);
  fresh.resize(640, 327);
  splash.resize(640, 327);
  EXPECT_EQ(splash.grab().toImage(), fresh.grab().toImage());
  splash.resize(400, 242);
  EXPECT_EQ(splash.grab().toImage(), before);
}

TEST(StartUp, TheCameraListIsReadOnceAndKeptByTheRoot) {
  AppFixture f;
  QList<CameraDevice> cameras = listCameras();
  EXPECT_EQ(f.root->listKamera(), cameras);
  const QList<CameraDevice> stand{{"kamera-1", "Kamera Depan"}};
  f.root->setListKamera(stand);
  EXPECT_EQ(f.root->listKamera(), stand);
  EXPECT_EQ(firstCamera(f.root.get()), stand[0]);
}

TEST(InterfaceHelpers, ToastsQueueAndWarningIsRed) {
  AppFixture f;
  f.root->navigator()->push(new QWidget);
  f.root->show();
  f.ui.toast("Data Berhasil Tersimpan");
  f.ui.toastWarning(std::string(300, 'x'));
  ToastHost* toasts = f.root->toasts();
  ASSERT_NE(toasts->current(), nullptr);
  EXPECT_EQ(toasts->current()->findChild<QLabel*>("toastText")->text(), "Data Berhasil Tersimpan");
  EXPECT_EQ(toasts->current()->width(), 500);
  EXPECT_EQ(toasts->queued(), 1);
  saveGrab(f.root.get(), "toast.png");
  QTest::mouseClick(toasts->current()->findChild<QWidget*>("toastClose"), Qt::LeftButton);
  ASSERT_NE(toasts->current(), nullptr);
  EXPECT_TRUE(toasts->current()->property("warning").toBool());
  auto* label = toasts->current()->findChild<QLabel*>("toastText");
  EXPECT_TRUE(label->wordWrap());
  EXPECT_EQ(label->text().size(), 300);  // wrapped, never cut
}

TEST(InterfaceHelpers, ConfirmDialogTidakYaAndOutsideClick) {
  AppFixture f;
  f.root->navigator()->push(new QWidget);
  f.root->show();
  int ran = 0;
  DialogHost* host = f.root->dialogs();
  showAlertDialogProses(f.root.get(), "Yakin Untuk Menutup Aplikasi ?", [&] { ++ran; });
  ASSERT_EQ(host->openCount(), 1);
  EXPECT_EQ(host->topCard()->findChild<QLabel*>("alertTitle")->text(), "INFORMASI");
  EXPECT_EQ(host->topCard()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Menutup Aplikasi ?");
  saveGrab(f.root.get(), "confirm_dialog.png");
  QTest::mouseClick(host->topCard()->findChild<QWidget*>("alertNo"), Qt::LeftButton);
  EXPECT_EQ(host->openCount(), 0);
  EXPECT_EQ(ran, 0);

  showAlertDialogProses(f.root.get(), "q", [&] { ++ran; });
  QTest::mouseClick(host->topCard()->findChild<QWidget*>("alertYes"), Qt::LeftButton);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(host->openCount(), 1);  // "Ya" runs the action only; the action closes the dialog
  QWidget* scrim = host->topCard()->parentWidget();
  QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(host->openCount(), 0);
  EXPECT_EQ(ran, 1);
}

TEST(InterfaceHelpers, WaitDialogIgnoresOutsideClicks) {
  AppFixture f;
  f.root->navigator()->push(new QWidget);
  f.root->show();
  f.ui.showWait();
  DialogHost* host = f.root->dialogs();
  EXPECT_EQ(host->openCount(), 0) << "opens when the event loop turns";
  QApplication::processEvents();
  ASSERT_EQ(host->openCount(), 1);
  EXPECT_EQ(host->topCard()->findChild<QLabel*>("loaderText")->text(), "Mohon Tunggu...");
  saveGrab(f.root.get(), "wait_dialog.png");
  QTest::mouseClick(host->topCard()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(host->openCount(), 1);
  f.ui.closeWait();
  EXPECT_EQ(host->openCount(), 0);
}

// A wait over before the event loop turns (a sale saved on this thread) was never seen: it opens no
// dialog, so nothing is built, shown, closed and painted for it; a wait the loop turns in shows it.
TEST(InterfaceHelpers, AWaitOverBeforeTheLoopTurnsOpensNoDialog) {
  AppFixture f;
  f.root->navigator()->push(new QWidget);
  f.root->show();
  DialogHost* host = f.root->dialogs();
  QSignalSpy changes(host, &DialogHost::stackChanged);
  f.ui.showWait();
  f.ui.closeWait();
  QApplication::processEvents();
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(host->openCount(), 0);
  EXPECT_FALSE(host->isVisible());

  // Two waits, one over at once: the other opens with the loop and closes with its own end.
  f.ui.showWait();
  f.ui.showWait();
  f.ui.closeWait();
  QApplication::processEvents();
  EXPECT_EQ(host->openCount(), 1);
  EXPECT_EQ(host->topCard()->objectName(), "loaderDialog");
  f.ui.closeWait();
  EXPECT_EQ(host->openCount(), 0);
}

// Keys in a question: the keyboard starts inside it, Tab stays inside it, Escape is its "Tidak"; the wait
// dialog ignores Escape; when a dialog closes the focus returns where it was.
TEST(InterfaceHelpers, DialogsByKeyboard) {
  AppFixture f;
  auto* page = new QLineEdit;
  f.root->navigator()->push(page);
  f.root->show();
  f.root->activateWindow();
  page->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->hasFocus(); }, 2000));
  DialogHost* host = f.root->dialogs();
  int ran = 0;
  showAlertDialogProses(f.root.get(), "<b>Hapus</b> & keluar?", [&] { ++ran; });
  QWidget* no = host->topCard()->findChild<QWidget*>("alertNo");
  QWidget* yes = host->topCard()->findChild<QWidget*>("alertYes");
  EXPECT_EQ(host->topCard()->findChild<QLabel*>("alertText")->textFormat(), Qt::PlainText);
  EXPECT_EQ(QApplication::focusWidget(), no);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), yes);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), no);  // never out to the page beneath
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(host->openCount(), 0);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(QApplication::focusWidget(), page);

  showAlertDialogProses(f.root.get(), "Yakin ?", [&] {
    ++ran;
    popDialog(f.root.get());
  });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter presses the focused "Ya"
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(host->openCount(), 0);

  f.ui.showWait();
  QApplication::processEvents();
  QTest::keyClick(host->topCard(), Qt::Key_Escape);
  EXPECT_EQ(host->openCount(), 1);
  f.ui.closeWait();
  EXPECT_EQ(QApplication::focusWidget(), page);
}

// A message never covers a dialog: beside its card where there is room, else held (its time stopped)
// until the dialog closes. Record values reach a toast as plain text.
TEST(InterfaceHelpers, AToastStandsBesideAnOpenDialogOrWaits) {
  AppFixture f;
  f.root->navigator()->push(new QWidget);
  f.root->resize(1024, 600);
  f.root->show();
  DialogHost* host = f.root->dialogs();
  showAlertDialogProses(f.root.get(), "Sesi Login Tidak Valid, Silahkan Login Kembali", [] {});
  f.ui.toast("Waktu Login Sudah Habis. Anda Harus Login Kembali.");
  QFrame* toast = f.root->toasts()->current();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->findChild<QLabel*>("toastText")->textFormat(), Qt::PlainText);
  const QRect card(host->topCard()->mapTo(f.root.get(), QPoint()), host->topCard()->size());
  EXPECT_TRUE(toast->isVisible());
  EXPECT_FALSE(toast->geometry().intersects(card));
  saveGrab(f.root.get(), "toast_beside_dialog_1024x600.png");

  // The small splash window: no room beside the card, so the message waits.
  f.root->resize(341, 182);
  QTest::qWait(10);
  EXPECT_TRUE(f.root->toasts()->held());
  EXPECT_FALSE(toast->isVisible());
  saveGrab(f.root.get(), "toast_held_splash.png");
  popDialog(f.root.get());
  EXPECT_FALSE(f.root->toasts()->held());
  EXPECT_TRUE(toast->isVisible());
}

TEST(InterfaceHelpers, DialogsAtBothTillSizes) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    AppFixture f;
    f.root->resize(size);
    f.root->navigator()->push(new QWidget);
    f.root->show();
    f.root->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.root.get()));
    showAlertDialogProses(f.root.get(), "Yakin Untuk Menutup Aplikasi ?", [] {});
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the focus mark on "Ya"
    const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
    saveGrab(f.root.get(), "confirm_dialog_" + tag + ".png");
    popDialog(f.root.get());
    f.ui.showWait();
    QApplication::processEvents();
    saveGrab(f.root.get(), "wait_dialog_" + tag + ".png");
    f.ui.closeWait();
  }
}

TEST(InterfaceHelpers, FinishOnTheOnlyPageDoesNothing) {
  AppFixture f;
  auto* first = new QWidget;
  f.root->navigator()->push(first);
  Finish(first);
  EXPECT_EQ(f.root->navigator()->count(), 1);
  auto* second = new QWidget;
  bool closed = false;
  Navigate(first, second, [&] { closed = true; });
  EXPECT_EQ(f.root->navigator()->top(), second);
  Finish(second);
  EXPECT_TRUE(closed);
  EXPECT_EQ(f.root->navigator()->top(), first);
}

}  // namespace
}  // namespace lumora::app
