// The embedded web view: which addresses it loads, a page of the devserver, and the permission prompt.
#include "app/web/my_web_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/common/dialogs.h"
#include "support/dev_server_context.h"
#include "support/form_page.h"
#include "support/stalling_server.h"

namespace lumora::app {
namespace {

using lumora::testing::FormPage;

TEST(MyWebView, LoadsOnlyHttpAndHttpsAndHttpsAwayFromThisMachine) {
  struct Case {
    const char* url;
    const char* loaded;  // empty: refused
  };
  const Case cases[] = {
      {"https://www.example.com/a?b=1", "https://www.example.com/a?b=1"},
      {"http://www.example.com/a", "https://www.example.com/a"},
      {"http://www.example.com:80/a", "https://www.example.com/a"},
      {"http://127.0.0.1:8080/halaman", "http://127.0.0.1:8080/halaman"},
      {"http://localhost/x", "http://localhost/x"},
      {"http://[::1]:9000/", "http://[::1]:9000/"},
      {"HTTP://127.0.0.1/", "http://127.0.0.1/"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"data:text/html,<b>x</b>", ""},
      {"ftp://example.com/", ""},
      {"chrome://gpu", ""},
      {"", ""},
      {"www.example.com", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(allowedWebAddress(QUrl(c.url)).toString(), c.loaded) << c.url;
  EXPECT_EQ(askedPermissionName(QWebEnginePage::Geolocation), "geolocation");
  EXPECT_EQ(askedPermissionName(QWebEnginePage::MediaVideoCapture), "camera");
  EXPECT_EQ(askedPermissionName(QWebEnginePage::MediaAudioCapture), "microphone");
  for (auto denied : {QWebEnginePage::Notifications, QWebEnginePage::MouseLock, QWebEnginePage::DesktopVideoCapture,
                      QWebEnginePage::DesktopAudioVideoCapture})
    EXPECT_EQ(askedPermissionName(denied), "");
}

// The page's title once it is what the script below makes it.
QString titleOnceSet(QWebEnginePage* page, const QString& prefix) {
  QString title;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (title = page->title()).startsWith(prefix); }, 20000)) << prefix.toStdString();
  return title;
}

// The window as the user sees it: the page is drawn apart from the widgets, so it is put in its place.
// The test page's own ground, by which its drawn frame is known.
const QColor kPageGround(0xe3, 0xf2, 0xfd);

void saveScreen(QWidget* window, MyWebView* view, const QString& name) {
  QWidget* page = view->view();
  QImage shot;
  // The page's first frames come a moment after the load: its ground first, its text after.
  auto hasText = [](const QImage& img) {
    for (int y = 0; y < std::min(img.height(), 120); ++y)
      for (int x = 0; x < std::min(img.width(), 400); ++x)
        if (img.pixelColor(x, y).lightness() < 60) return true;
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] {
    shot = page->grab().toImage();
    return shot.pixelColor(4, shot.height() - 4) == kPageGround && hasText(shot);
  }, 10000));
  QImage screen = window->grab().toImage();
  QPainter painter(&screen);
  painter.drawImage(page->mapTo(window, QPoint(0, 0)), shot);
  // Dialogs stand over the page.
  if (QWidget* dialog = view->window()->findChild<QWidget*>("dialogHost"); dialog && dialog->isVisible())
    painter.drawImage(dialog->mapTo(window, QPoint(0, 0)), dialog->grab().toImage());
  painter.end();
  screen.save(lumora::testing::testOutput(name));
}

TEST(MyWebView, ShowsADevserverPageRefusesNewWindowsAndAsksForThePosition) {
  auto server = lumora::testing::startDevServer();
  server->setAnswer("halaman", 200,
                    "<html><head><title>Halaman</title></head><body style='background:#e3f2fd'>"
                    "<h1>Halo dari server</h1><p>Lumora</p></body></html>",
                    "text/html; charset=utf-8");
  FormPage p;
  auto* view = p.add(new MyWebView(QString::fromStdString(server->apiBase()) + "halaman"));
  EXPECT_EQ(view->findChild<QLabel*>("webViewWait")->text(), "Mohon Tunggu...");
  EXPECT_FALSE(view->initialised());
  QSignalSpy finished(view, &MyWebView::loadFinished);
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_TRUE(finished.front().front().toBool());
  EXPECT_TRUE(view->initialised());
  EXPECT_FALSE(view->loading());
  QWebEnginePage* page = view->view()->page();
  EXPECT_EQ(page->title(), "Halaman");
  saveScreen(p.root.get(), view, "web_view_devserver_page.png");

  // A new window gives nothing to the page.
  page->runJavaScript("document.title = 'window:' + (window.open('about:blank') === null);");
  EXPECT_EQ(titleOnceSet(page, "window:"), "window:true");

  // Notifications are denied without a question.
  page->runJavaScript("Notification.requestPermission().then(r => document.title = 'notif:' + r);");
  EXPECT_EQ(titleOnceSet(page, "notif:"), "notif:denied");
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);

  // The position is asked for; "Deny" refuses it.
  page->runJavaScript("navigator.geolocation.getCurrentPosition(() => document.title = 'pos:ok',"
                      " e => document.title = 'pos:' + e.code);");
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.root->dialogs()->openCount() == 1; }, 20000));
  QWidget* dialog = p.root->dialogs()->topCard();
  EXPECT_EQ(dialog->findChild<QLabel*>("alertTitle")->text(), "WebView permission requested");
  EXPECT_EQ(dialog->findChild<QLabel*>("alertText")->text(), "WebView has requested permission 'geolocation'");
  saveScreen(p.root.get(), view, "web_view_permission.png");
  QTest::mouseClick(dialog->findChild<QPushButton*>("webPermissionDeny"), Qt::LeftButton);
  EXPECT_EQ(titleOnceSet(page, "pos:"), "pos:1");  // PERMISSION_DENIED
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);

  // The page's process ending during the start is told, with its code.
  QPointer<MyWebView> failing = p.add(new MyWebView(QString::fromStdString(server->apiBase()) + "halaman"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return failing->initialised(); }, 5000));
  emit failing->view()->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.root->dialogs()->openCount() == 1; }, 5000));
  QWidget* error = p.root->dialogs()->topCard();
  EXPECT_EQ(error->findChild<QLabel*>("alertTitle")->text(), "Error");
  EXPECT_EQ(error->findChild<QLabel*>("alertText")->text(), "Code: 11\nMessage: The page process crashed");
  QTest::mouseClick(error->findChild<QPushButton*>("webErrorContinue"), Qt::LeftButton);
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);
  delete failing;

  // Leaving while a page still loads takes the engine away without a word.
  lumora::testing::StallingServer stalling;
  QPointer<MyWebView> leaving = p.add(new MyWebView(QString::fromStdString(stalling.apiBase()) + "lambat"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return leaving->loading(); }, 20000));
  delete leaving;
  p.settle();
  EXPECT_EQ(p.root->dialogs()->openCount(), 0);
  EXPECT_EQ(page->title(), "pos:1");  // the first view goes on as it was
}

TEST(MyWebView, RefusesFileAndJavascriptAddresses) {
  FormPage p;
  for (const char* url : {"file:///etc/hostname", "javascript:document.title='x'"}) {
    SCOPED_TRACE(url);
    auto* view = p.add(new MyWebView(url));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->initialised(); }, 5000));
    EXPECT_TRUE(view->refused());
    EXPECT_EQ(view->view(), nullptr);  // no engine was started for it
    EXPECT_EQ(view->findChild<QLabel*>("webViewRefused")->text(), "Alamat Tidak Dapat Dibuka");
    delete view;
  }
}

}  // namespace
}  // namespace lumora::app
