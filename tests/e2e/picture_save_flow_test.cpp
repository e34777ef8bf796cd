// A picture picked in a generated form travels with its save: the devserver keeps it under the
// form's path, serves it from the image host, and the row's detail view shows it back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "account/akun.h"
#include "account/login.h"
#include "app/common/dialogs.h"
#include "app/common/image_service.h"
#include "app/common/navigator.h"
#include "app/forms/add_image.h"
#include "app/forms/detail_data.h"
#include "app/forms/koneksi_widget.h"
#include "app/forms/list_view_sqlite.h"
#include "app/forms/parse_widget.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/router/set_action.h"
#include "app/startup/my_app.h"
#include "common/base64.h"
#include "db/db_helper.h"
#include "net/curl_transport.h"
#include "net/send_api.h"
#include "support/dev_server_context.h"
#include "support/app_fixture.h"
#include "support/file_dialog.h"
#include "support/recording_qt_ui.h"
#include "sync/row_download.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
// This one name picks the rows to download, the description the form is built from and the server
// table searched after the save, so all three stay on the same table.
constexpr const char* kTable = "t_retail_suplier";

// ASSERT_NE returns from the enclosing function on a null widget, so the macro fits only functions
// that return void. The argument is evaluated once, and its source text goes into the failure
// message.
#define CLICK(w)                                         \
  do {                                                   \
    QWidget* target = (w);                               \
    ASSERT_NE(target, nullptr) << #w;                    \
    QTest::mouseClick(target, Qt::LeftButton);           \
  } while (0)

// processEvents leaves widgets given to deleteLater alive here, so their DeferredDelete events are
// sent by hand. The rounds repeat because a handler or a deletion can post further events.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The local rows and the menu entry must be there before the list can open. The form is then
// filled, the picture cropped and the row saved, and only after that are the posted body, the
// server's row and the drawn detail view compared with what was picked.
TEST(PictureSave, APickedPictureIsSentStoredServedAndShownBack) {
  // Locals are destroyed in reverse order: the window goes before the context and the UI recorder
  // it refers to, and the server goes last.
  auto server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  const std::string host = "http://127.0.0.1:" + std::to_string(server->port()) + "/images/";
  Context ctx(ContextOptions{dir.path() / "home" / "Documents", server->apiBase(), host,
                             lumora::testing::kTestDefaultToken},
              ui);
  ctx.setTransport(std::make_shared<net::CurlTransport>());
  MyApp root(ctx, ui);
  root.resize(1366, 768);
  lumora::setSize(ctx.setting_size, 0, 1366, 768);
  root.show();
  ASSERT_TRUE(account::setLogin(ctx, "retail@lumora.test", "demo12345"));
  account::setUsers(ctx);
  account::setToko(ctx);
  account::loadMenus(ctx);
  ASSERT_TRUE(sync::AmbilDataJson(ctx, kTable));

  auto menu = db::selectSqlite(ctx.db(), "m_mobile_menu", "*", "where nama = 'Suplier'");
  ASSERT_EQ(menu.size(), 1u);
  // The table's description supplies the form and later its "url_post"; its id is replaced by the
  // one the "Suplier" menu entry points to.
  Json table = net::getSqliteJson(ctx, kTable)[0];
  table["id"] = menu[0]["id_mobile_sqlite"];
  root.navigator()->push(new QWidget);
  root.navigator()->push(koneksiWidget(ctx, table, "Suplier"));
  settle();
  auto* list = root.findChild<SetListviewSqlite*>();
  ASSERT_NE(list, nullptr);
  QTest::mouseClick(list->addButton(), Qt::LeftButton);
  settle();
  QWidget* form = root.dialogs()->topCard();
  ASSERT_NE(form, nullptr);
  // findChildren returns only widgets that exist at that moment, so this comes before the lookup
  // of fields and spinners.
  finishDrawing(form);
  for (auto* f : form->findChildren<SetEditTex*>())
    if (f->label() == "* Nama Suplier") QTest::keyClicks(f->lineEdit(), "PT Bergambar");

  Spinner* kategori = nullptr;
  for (auto* sp : form->findChildren<Spinner*>())
    if (sp->judul() == "* Kategori Suplier") kategori = sp;
  ASSERT_NE(kategori, nullptr);
  ChoiceList* choices = kategori->open();
  ASSERT_NE(choices, nullptr);
  // The item's text holds code and label together, and MatchExactly compares the whole of it, so
  // "Pabrik" alone would find nothing.
  auto items = choices->list()->findItems("PABRIK=>Pabrik", Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1);
  // List items are not widgets of their own: the click goes to the viewport, at the item's
  // rectangle in viewport coordinates.
  QTest::mouseClick(choices->list()->viewport(), Qt::LeftButton, {},
                    choices->list()->visualItemRect(items[0]).center());
  settle();

  // A 1000 x 800 photo, red on its left half: picked, cropped to a square, kept as JPEG.
  QImage photo(1000, 800, QImage::Format_RGB32);
  photo.fill(Qt::blue);
  // The temporary painter ends with this statement, so the painting is finished before the image
  // is saved.
  QPainter(&photo).fillRect(0, 0, 500, 800, Qt::red);
  const QString file = QString::fromStdString((dir.path() / "logo.png").string());
  ASSERT_TRUE(photo.save(file, "PNG"));
  auto* field = form->findChild<AddImageDataku*>();
  ASSERT_NE(field, nullptr);
  CLICK(field->findChild<QToolButton*>("plihFile"));
  // The answer is arranged before the click that leads to the file dialog.
  lumora::testing::answerFileDialog(file);
  CLICK(root.dialogs()->topCard()->findChild<QPushButton*>("pilihPengambilanGambar_1"));
  ASSERT_EQ(root.dialogs()->topCard()->objectName(), "cropDialog");
  CLICK(root.dialogs()->topCard()->findChild<QToolButton*>("cropAspectRatios"));
  // A full-height square of this photo is 800 wide; wherever it sits between x = 0 and x = 200, it
  // keeps at least 300 columns of each color for the final check.
  CLICK(root.dialogs()->topCard()->findChild<QPushButton*>("aspectRatioDialog_0"));
  CLICK(root.dialogs()->topCard()->findChild<QPushButton*>("cropSelesai"));
  settle();
  ASSERT_EQ(root.dialogs()->topCard()->objectName(), "pilihPengambilanGambar");
  // The point lies near the corner, away from the card, so the child found there is the backdrop.
  QWidget* scrim = root.dialogs()->childAt(5, 5);
  ASSERT_NE(scrim, nullptr);
  QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(1, 1));  // the choice is dismissed by a tap outside
  settle();
  ASSERT_EQ(root.dialogs()->topCard(), form);
  // Copied before the save, so the later comparison with the posted body does not depend on what
  // the save leaves in the slot.
  const std::string sentText = ctx.formSlots.gambar_upload;
  const std::string sent = base64decode(sentText);

  finishDrawing(form);
  QAbstractButton* simpan = nullptr;
  for (auto* b : form->findChildren<QAbstractButton*>())
    if (b->text() == "Simpan") simpan = b;
  ASSERT_NE(simpan, nullptr);
  QTest::mouseClick(simpan, Qt::LeftButton);
  settle();
  // A refused save shows up as a toast, so the last one is added to the failure message; back()
  // needs a list that is not empty.
  ASSERT_EQ(root.dialogs()->topCard()->objectName(), "alertDialog") << (ui.toasts.empty() ? "" : ui.toasts.back());
  CLICK(root.dialogs()->topCard()->findChild<QPushButton*>("alertYes"));
  settle();
  ASSERT_EQ(ui.toasts.back(), "Berhasil Tersimpan");

  // The save sent the cropped square as JPEG under a ".jpg" path of the shop's folder; the row names it.
  QByteArray bytes = QByteArray::fromStdString(sent);
  // The buffer reads from the array without owning it, so the array must outlive both buffer and
  // reader. The format is detected from the bytes, not from a file name.
  QBuffer buf(&bytes);
  QImageReader reader(&buf);
  EXPECT_EQ(reader.format(), "jpeg");
  EXPECT_EQ(reader.read().size(), QSize(640, 640));
  Json row;
  for (const auto& r : server->tableRows(2, kTable))
    if (r["nama_suplier"] == "PT Bergambar") row = r;
  ASSERT_FALSE(row.is_null());
  const std::string logo = row["logo"];
  // Searching backwards from position 0 tries only the start of the string, which makes this a
  // test for the prefix.
  EXPECT_EQ(logo.rfind("dokumen-file/gambar_master_toko/", 0), 0u) << logo;
  EXPECT_EQ(logo.substr(logo.size() - 4), ".jpg");
  auto posted = server->lastRequest(table.value("url_post", std::string()));
  ASSERT_TRUE(posted);
  const Json body = Json::parse(posted->body);
  EXPECT_EQ(body.value("file_upload_gambar", std::string()), sentText);
  // The posted path lacks the leading "dokumen-file/" that the stored row carries, so it is added
  // before comparing.
  EXPECT_EQ("dokumen-file/" + body.value("file_upload_gambar_path", std::string()), logo);

  // The detail view of the new row shows the picture from the image host.
  QTest::keyClicks(list->searchField(), "Bergambar");
  settle();
  ASSERT_EQ(list->rowCards().size(), 1);
  QTest::mouseClick(list->rowCards()[0], Qt::LeftButton);
  settle();
  auto* detail = qobject_cast<DetailData*>(root.navigator()->top());
  ASSERT_NE(detail, nullptr);
  // Served back by the image host: the red and the blue halves show in the detail's picture.
  auto shows = [](const QImage& img, auto match) {
    for (int y = 0; y < img.height(); y += 4)
      for (int x = 0; x < img.width(); x += 4)
        if (match(img.pixelColor(x, y))) return true;
    return false;
  };
  // The picture arrives some time after the view opens, so a fresh grab is tested for up to 10
  // seconds. Both colors must be in the same grab, and the limits are loose because JPEG and
  // scaling shift the pure values.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    const QImage shown = detail->grab().toImage();
    return shows(shown, [](QColor c) { return c.red() > 200 && c.green() < 50 && c.blue() < 50; }) &&
           shows(shown, [](QColor c) { return c.blue() > 200 && c.red() < 50 && c.green() < 50; });
  }, 10000));
  lumora::testing::saveGrab(&root, "e2e_picture_detail.png");
  // Kept-alive picture connections would hold the devserver's stop for their idle time.
  ImageService::instance().dropConnections();
  settle();
}

}  // namespace
}  // namespace lumora::app
