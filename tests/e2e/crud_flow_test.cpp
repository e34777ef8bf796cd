// A master table end to end against the devserver: from its menu entry, list, search, page, open a
// row, edit and save, add a row, a save with the server away, and a delete after its question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "account/akun.h"
#include "account/login.h"
#include "app/common/dialogs.h"
#include "app/common/navigator.h"
#include "app/forms/detail_data.h"
#include "app/forms/koneksi_widget.h"
#include "app/forms/list_view_sqlite.h"
#include "app/forms/parse_widget.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/router/set_action.h"
#include "app/shell/master.h"
#include "app/startup/my_app.h"
#include "db/db_helper.h"
#include "net/curl_transport.h"
#include "net/send_api.h"
#include "support/dev_server_context.h"
#include "support/recording_qt_ui.h"
#include "sync/row_download.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kTable = "t_retail_suplier";

// The members are destroyed in reverse order: the window first, then the context it was built on,
// the ui, the directory and last the server. Changing the order of the declarations would change
// that too.
struct Shop : ::testing::Test {
  std::unique_ptr<devserver::DevServer> server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;

  void SetUp() override {
    // 25 suppliers are more than the list's first page of 18, so the test can see the rest being
    // loaded. Odd numbers get GROSIR and even ones PABRIK.
    Json rows = Json::array();
    for (int i = 1; i <= 25; ++i)
      rows.push_back({{"nama_suplier", "Suplier " + std::to_string(i)}, {"kategori", i % 2 ? "GROSIR" : "PABRIK"},
                      {"tlp", "08123" + std::to_string(i)}, {"saldo_hutang", 1000 * i}, {"logo", ""}});
    // Index 6 is the seventh supplier. Seven is odd, so its category is GROSIR, which the test
    // expects to find unchanged after the edit.
    rows[6]["nama_suplier"] = "CV Sumber Rejeki";
    server->seedRows(2, kTable, rows);
    // Pictures from a host that is not there: the image service's open connections would otherwise
    // hold the devserver's stop for its keep-alive time.
    ctx = std::make_unique<Context>(ContextOptions{dir.path() / "home" / "Documents", server->apiBase(),
                                                   "http://127.0.0.1:1/images/", lumora::testing::kTestDefaultToken},
                                    ui);
    ctx->setTransport(std::make_shared<net::CurlTransport>());
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    lumora::setSize(ctx->setting_size, 0, 1366, 768);
    root->show();
    ASSERT_TRUE(account::setLogin(*ctx, "retail@lumora.test", "demo12345"));
    account::setUsers(*ctx);
    account::setToko(*ctx);
    account::loadMenus(*ctx);
    // Brings the seeded rows into the local table that the list reads. The messages up to here are
    // then cleared, so the test sees its own.
    ASSERT_TRUE(sync::AmbilDataJson(*ctx, kTable));
    ui.toasts.clear();
  }
  // Handling an event can post further ones, hence several rounds. Qt's processEvents() leaves
  // deferred deletes alone, so they are sent separately; without that, closed pages and dialogs
  // could still be found.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // The local row with this name, or a null value if there is none. onServer() answers in the same
  // way, so the two sides can be checked alike.
  Json local(const std::string& nama) {
    auto rows = db::selectSqlite(ctx->db(), kTable, "*", "where nama_suplier = ?", "", {nama});
    return rows.empty() ? Json() : rows[0];
  }
  Json onServer(const std::string& nama) {
    for (const auto& r : server->tableRows(2, kTable))
      if (r["nama_suplier"] == nama) return r;
    return Json();
  }
  QWidget* dialog() { return root->dialogs()->topCard(); }
  // The label must match in full, including the "* " that some labels here start with.
  SetEditTex* field(QWidget* in, const QString& label) {
    for (auto* f : in->findChildren<SetEditTex*>())
      if (f->label() == label) return f;
    return nullptr;
  }
  // The old text is selected and removed first, as typed keys would otherwise be added to it.
  void type(SetEditTex* f, const QString& text) {
    f->lineEdit()->selectAll();
    QTest::keyClick(f->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(f->lineEdit(), text);
  }
  // Presses the form's "Simpan" and answers the question.
  void simpan(QWidget* form, bool ya = true) {
    // The form's drawing is completed first, so that the button exists when it is searched for.
    finishDrawing(form);
    QAbstractButton* button = nullptr;
    for (auto* b : form->findChildren<QAbstractButton*>())
      if (b->text() == "Simpan") button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    ASSERT_NE(dialog(), nullptr);
    // The form is a dialog too and may still be the top one. The name makes sure that the answer
    // goes to the question.
    ASSERT_EQ(dialog()->objectName(), "alertDialog");
    QTest::mouseClick(dialog()->findChild<QPushButton*>(ya ? "alertYes" : "alertNo"), Qt::LeftButton);
    settle();
  }
  void choose(QWidget* form, const QString& judul, const QString& choice) {
    Spinner* spinner = nullptr;
    for (auto* s : form->findChildren<Spinner*>())
      if (s->judul() == judul) spinner = s;
    ASSERT_NE(spinner, nullptr);
    ChoiceList* list = spinner->open();
    ASSERT_NE(list, nullptr);
    auto items = list->list()->findItems(choice, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // List items are not widgets, so the click goes to the middle of the item's rectangle on the
    // list's viewport.
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, list->list()->visualItemRect(items[0]).center());
    settle();
  }
};

TEST_F(Shop, AMasterTableFromItsMenuEntry) {
  // The master page's entry "Suplier" opens its table's screens.
  ctx->akun.status_work = "ON";
  auto* master = new Master(*ctx);
  root->navigator()->push(master);
  QWidget* entry = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = master->findChild<QWidget*>("masterRow_Suplier")) != nullptr; }, 3000));
  QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
  SetListviewSqlite* list = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (list = root->findChild<SetListviewSqlite*>()) != nullptr; }, 3000));
  settle();
  EXPECT_EQ(root->navigator()->top()->objectName(), "koneksiWidget");
  EXPECT_EQ(list->rowCount(), 18);
  QScrollBar* bar = list->rowList()->verticalScrollBar();
  // Scrolling to the end loads the next page: 18 rows and the remaining 7 make 25.
  bar->setValue(bar->maximum());
  settle();
  EXPECT_EQ(list->rowCount(), 25);
  QTest::keyClicks(list->searchField(), "rejeki");
  settle();
  ASSERT_EQ(list->rowCards().size(), 1);

  // Its detail view opens as a page (the table has included menus), then its edit form.
  QTest::mouseClick(list->rowCards()[0], Qt::LeftButton);
  settle();
  auto* detail = qobject_cast<DetailData*>(root->navigator()->top());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->titleText(), "CV Sumber Rejeki");
  QTest::mouseClick(detail->editButton(), Qt::LeftButton);
  settle();
  QWidget* form = dialog();
  ASSERT_NE(form, nullptr);
  finishDrawing(form);
  SetEditTex* nama = field(form, "* Nama Suplier");
  ASSERT_NE(nama, nullptr);
  EXPECT_EQ(nama->text(), "CV Sumber Rejeki");
  type(nama, "CV Sumber Rejeki Jaya");
  simpan(form);
  EXPECT_EQ(ui.toasts.back(), "Berhasil Tersimpan");
  EXPECT_EQ(root->dialogs()->openCount(), 0);
  EXPECT_FALSE(onServer("CV Sumber Rejeki Jaya").is_null());
  EXPECT_EQ(onServer("CV Sumber Rejeki Jaya")["kategori"], "GROSIR");
  EXPECT_FALSE(local("CV Sumber Rejeki Jaya").is_null());
  // The open detail page must show the new name without being opened again. It is then closed to
  // get back to the list.
  EXPECT_EQ(detail->titleText(), "CV Sumber Rejeki Jaya");
  Finish(detail);
  settle();

  // A new row through the list's add button.
  list->searchField()->clear();
  settle();
  QTest::mouseClick(list->addButton(), Qt::LeftButton);
  settle();
  form = dialog();
  ASSERT_NE(form, nullptr);
  finishDrawing(form);
  type(field(form, "* Nama Suplier"), "PT Baru Sekali");
  // The text before "=>" is what gets saved: this choice is stored as DISTRIBUTOR.
  choose(form, "* Kategori Suplier", "DISTRIBUTOR=>Distributor");
  const int64_t servedBefore = static_cast<int64_t>(server->tableRows(2, kTable).size());

  // With the server away the save says so, the form stays open and nothing changes locally.
  ctx->setTransport(std::make_shared<net::CurlTransport>());
  server->stop();
  simpan(form);
  EXPECT_EQ(ui.toasts.back(), "Tidak Terkoneksi Ke Internet");
  // The very same form must be on top, not a new one, so what was typed is still there for the
  // next try.
  EXPECT_EQ(dialog(), form);
  EXPECT_TRUE(local("PT Baru Sekali").is_null());
  EXPECT_EQ(field(form, "* Nama Suplier")->text(), "PT Baru Sekali");

  // A captive portal's page with a 200 is no answer either: the same message, the form as it was.
  server->start();
  // The status alone looks like success, so the save has to judge the body. The prepared answer is
  // cleared below, before the try that should succeed.
  server->setAnswer("insert-t_retail_suplier", 200, "<html><body>Silahkan Login WiFi</body></html>", "text/html");
  simpan(form);
  EXPECT_EQ(ui.toasts.back(), "Tidak Terkoneksi Ke Internet");
  EXPECT_EQ(dialog(), form);
  EXPECT_TRUE(local("PT Baru Sekali").is_null());
  EXPECT_EQ(field(form, "* Nama Suplier")->text(), "PT Baru Sekali");
  server->clearAnswers();

  simpan(form);
  EXPECT_EQ(ui.toasts.back(), "Berhasil Tersimpan");
  // Three saves, one row more: the two failed tries left nothing on the server.
  EXPECT_EQ(static_cast<int64_t>(server->tableRows(2, kTable).size()), servedBefore + 1);
  Json added = onServer("PT Baru Sekali");
  ASSERT_FALSE(added.is_null());
  EXPECT_EQ(added["kategori"], "DISTRIBUTOR");
  EXPECT_EQ(added["id_toko"], 2);
  // The local row carries the id the server gave, so both sides mean the same row in later edits
  // and deletes.
  EXPECT_EQ(local("PT Baru Sekali")["id"], added["id"]);
  settle();
  EXPECT_EQ(root->dialogs()->openCount(), 0);

  // A delete asks first; "Tidak" keeps everything, "Ya" removes it on both sides.
  QTest::keyClicks(list->searchField(), "PT Baru");
  settle();
  ASSERT_EQ(list->rowCards().size(), 1);
  QTest::mouseClick(list->rowCards()[0], Qt::LeftButton);
  settle();
  // The earlier detail page was closed, so the pointer is set to the one now on top. "Tidak"
  // leaves this page open, and its delete button is pressed a second time.
  detail = qobject_cast<DetailData*>(root->navigator()->top());
  ASSERT_NE(detail, nullptr);
  QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
  settle();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Menghapus Data ?");
  QTest::mouseClick(dialog()->findChild<QPushButton*>("alertNo"), Qt::LeftButton);
  settle();
  EXPECT_FALSE(onServer("PT Baru Sekali").is_null());
  QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
  settle();
  QTest::mouseClick(dialog()->findChild<QPushButton*>("alertYes"), Qt::LeftButton);
  settle();
  EXPECT_EQ(ui.toasts.back(), "Berhasil Terhapus");
  EXPECT_TRUE(onServer("PT Baru Sekali").is_null());
  EXPECT_TRUE(local("PT Baru Sekali").is_null());
  // The deleted row's page has closed by itself and the list is on top again.
  EXPECT_EQ(root->navigator()->top()->objectName(), "koneksiWidget");
  EXPECT_TRUE(list->rowCards().isEmpty());  // the search still holds "PT Baru"
}

}  // namespace
}  // namespace lumora::app
