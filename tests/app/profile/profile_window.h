#pragma once
// A window of a shop logged in against the devserver, for the profile screens: the account, shop and
// agent globals loaded, the image host the devserver's, requests on a worker while the window turns.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <fstream>

#include "account/akun.h"
#include "account/login.h"
#include "app/common/dialogs.h"
#include "app/common/image_service.h"
#include "app/common/navigator.h"
#include "app/net/threaded_transport.h"
#include "app/startup/my_app.h"
#include "common/business.h"
#include "common/shared_sizes.h"
#include "layout/manajemen.h"
#include "net/curl_transport.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/recording_qt_ui.h"

namespace lumora::testing {

struct ProfileWindow {
  std::unique_ptr<devserver::DevServer> server = startDevServer();
  TempDir dir;
  RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<app::MyApp> root;

  explicit ProfileWindow(const std::string& word = "retail", QSize size = {1366, 768}) {
    ctx = std::make_unique<Context>(
        ContextOptions{dir.path() / "home" / "Documents", server->apiBase(), server->imageHost(), kTestDefaultToken}, ui);
    ctx->setTransport(std::make_shared<app::ThreadedTransport>(std::make_shared<net::CurlTransport>()));
    EXPECT_TRUE(layout::httpSendjumlahmanajemen(*ctx));
    EXPECT_TRUE(account::setLogin(*ctx, word + "@lumora.test", "demo12345"));
    account::setUsers(*ctx);
    account::setToko(*ctx);
    account::setAgen(*ctx);
    account::loadMenus(*ctx);
    ctx->pos.tabel_kode = setTabelKode(ctx->akun.kode_jenis_usaha);
    root = std::make_unique<app::MyApp>(*ctx, ui);
    root->resize(size);
    lumora::setSize(ctx->setting_size, ctx->setting.ukuran_tulisan, size.width(), size.height());
    root->navigator()->push(new QWidget);  // the page below the pushed screens
    root->show();
    (void)QTest::qWaitForWindowExposed(root.get());
    ui.toasts.clear();
  }
  ~ProfileWindow() {
    // Kept-alive picture connections would hold the devserver's stop for their idle time.
    app::ImageService::instance().dropConnections();
    root.reset();
    ctx.reset();
    server->stop();
  }
  Context& context() { return *ctx; }
  QWidget* dialog() const { return root->dialogs()->topCard(); }
  std::string lastToast() const { return ui.toasts.empty() ? "" : ui.toasts.back(); }
  template <typename T>
  T* push(T* screen) {
    app::Navigate(root->navigator()->top(), screen);
    QTest::qWait(20);
    return screen;
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  static void tap(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  void press(const char* name) {
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->findChild<QAbstractButton*>(name));
  }
  // The window as it shows, with the drop-down list open over it when there is one.
  bool grab(const QString& name) {
    QTest::qWait(200);
    QPixmap shot = root->grab();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != root.get() && top->isVisible() && (top->windowFlags() & Qt::Popup) == Qt::Popup) {
        QPainter p(&shot);
        p.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - root->mapToGlobal(QPoint(0, 0)), top->grab());
      }
    return shot.save(testOutput(name));
  }
};

// A picture file of exactly size bytes that still decodes: a JPEG with padding after its end.
inline void paddedPicture(const std::filesystem::path& file, size_t size, QColor color = QColor(0x1f, 0x6f, 0x8b)) {
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(color);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPEG");
  std::string data = bytes.toStdString();
  data.resize(std::max(size, data.size()), '\0');
  std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

}  // namespace lumora::testing
