#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "app/common/dialogs.h"
#include "app/account/login.h"
#include "app/common/navigator.h"
#include "app/common/placeholder_page.h"
#include "app/common/qt_ui.h"
#include "app/common/toast.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "common/context.h"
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
  QDir().mkpath(LUMORA_TEST_OUTPUT_DIR);
  return w->grab().save(QString(LUMORA_TEST_OUTPUT_DIR) + "/" + name);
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
  ASSERT_EQ(host->openCount(), 1);
  EXPECT_EQ(host->topCard()->findChild<QLabel*>("loaderText")->text(), "Mohon Tunggu...");
  saveGrab(f.root.get(), "wait_dialog.png");
  QTest::mouseClick(host->topCard()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(host->openCount(), 1);
  f.ui.closeWait();
  EXPECT_EQ(host->openCount(), 0);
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
