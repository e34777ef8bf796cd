// As a new user of a retail shop, by mouse and again by keyboard: the settings card, the shop's profile
// in the pane, its edit form with the cascaded regions, the save through the devserver, a new logo, and
// the same profile after a restart.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/account/login.h"
#include "app/common/dialogs.h"
#include "app/common/image_service.h"
#include "app/common/navigator.h"
#include "app/forms/crop_view.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/profile/profil.h"
#include "app/profile/profil_edit.h"
#include "app/shell/bio_metric.h"
#include "app/shell/home_page.h"
#include "app/shell/page1.h"
#include "app/shell/page_content.h"
#include "app/shell/page_profile.h"
#include "app/shell/workspace_selection_card.h"
#include "app/startup/app_splash.h"
#include "app/startup/my_app.h"
#include "app/startup/platform.h"
#include "common/context.h"
#include "db/db_helper.h"
#include "shell/menu_lock.h"
#include "devserver/codec.h"
#include "support/app_fixture.h"
#include "support/dev_server_context.h"
#include "support/file_dialog.h"
#include "support/recording_qt_ui.h"
#include "support/started_app.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using profile::Region;

// Deletions requested with deleteLater are not carried out by processEvents here, so they are sent
// explicitly; several rounds catch events posted by earlier ones.
void settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// By keyboard the button gets the focus and a Return, by mouse a click in its middle. A null
// button ends only this helper, not the calling test, though the failure is recorded. The widget
// may be gone after settle, so callers should look it up again.
void press(QWidget* button, bool keyboard) {
  ASSERT_NE(button, nullptr);
  if (keyboard) {
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
  } else {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  settle();
}

// One run of the app over a documents folder. A second Window on the same folder acts as a
// restart, since it finds the local data of the first. The order of the members matters: root is
// destroyed first, then the context it uses, then the UI recorder the context refers to.
struct Window {
  lumora::testing::RecordingQtUi ui;
  std::unique_ptr<Context> ctx;
  std::unique_ptr<MyApp> root;

  Window(const std::filesystem::path& documents, devserver::DevServer& server) {
    ctx = std::make_unique<Context>(
        ContextOptions{documents, server.apiBase(), server.imageHost(), lumora::testing::kTestDefaultToken}, ui);
    // The platform is installed on the context before the main window is built from it and
    // started.
    installPlatform(*ctx);
    root = std::make_unique<MyApp>(*ctx, ui);
    root->resize(1366, 768);
    lumora::testing::startWithSplash(*ctx, *root);
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
  }
  // The body runs before the members are destroyed, so the picture connections are closed while
  // the window and context still exist; left open, they could delay the server's stop.
  ~Window() { ImageService::instance().dropConnections(); }
  void activate() {
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root.get());
  }
  // Null while another page, such as the login screen, is on top of the navigator.
  HomePage* home() { return qobject_cast<HomePage*>(root->navigator()->top()); }
  QWidget* dialog() { return root->dialogs()->topCard(); }
  std::string lastToast() { return ui.toasts.empty() ? "" : ui.toasts.back(); }
  bool login() { return lumora::testing::loginThroughScreen(*root, "retail@lumora.test"); }
  // Takes the first card with this title. Without a match nothing is pressed, and the failure
  // appears only in the caller's next check.
  void pressCard(const QString& title, bool keyboard) {
    for (auto* card : home()->sidebar()->cards()) {
      if (card->title() != title) continue;
      press(card, keyboard);
      return;  // the sidebar may have been built anew
    }
  }
  // "Pengaturan" on the sidebar: the settings pane, which opens on the shop's profile (after the PIN
  // when "Profil" has a lock row).
  Profil* openProfil(bool keyboard, const QString& pin = {}) {
    // The pane passes its lock when it is built: from another page.
    if (qobject_cast<PageProfile*>(home()->page())) pressCard("Menu Utama", keyboard);
    pressCard("Pengaturan", keyboard);
    if (!pin.isEmpty()) {
      // With a PIN given, the lock dialog must be on top; otherwise null is returned. Typing the
      // digits is enough, no confirming key follows.
      auto* dialog = qobject_cast<SetPin*>(this->dialog());
      if (!dialog) return nullptr;
      QTest::keyClicks(dialog->field(), pin);
      settle();
    }
    auto* pane = qobject_cast<PageProfile*>(home()->page());
    if (!pane) return nullptr;
    // The result of the wait is not used: after a timeout the cast below yields null, which the
    // caller's assertion reports.
    QTest::qWaitFor([&] { return qobject_cast<Profil*>(pane->content()->screen()) != nullptr; }, 5000);
    return qobject_cast<Profil*>(pane->content()->screen());
  }
};

// The row and its "rowValue" label must both exist, as neither lookup is checked.
QString rowValue(QWidget* view, const char* row) {
  return view->findChild<QWidget*>(row)->findChild<QLabel*>("rowValue")->text();
}

// The village is the last level of the cascade. Its spinner must exist and no loading may be under
// way before a test reads or picks a region, so this is polled after each choice that loads a
// further level.
bool regionsReady(ProfilEdit* form) { return form->regionSpinner(Region::kelurahan) && !form->loading(); }

// The two ways differ in how the text is used: the keyboard types it into the search box and takes
// the result with Return, while the mouse needs exactly one item whose whole text equals it. After
// a failed check the caller goes on, as in press.
void choose(Spinner* spinner, const QString& text, bool keyboard) {
  ASSERT_NE(spinner, nullptr);
  if (keyboard) {
    QWidget* field = spinner->findChild<QWidget*>("spinnerField");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    // The Return above has opened the list, so it is only fetched here; the mouse branch opens it
    // itself through open().
    ChoiceList* list = spinner->openList();
    ASSERT_NE(list, nullptr);
    QTest::keyClicks(list->searchBox(), text);
    QTest::keyClick(list->searchBox(), Qt::Key_Return);
  } else {
    ChoiceList* list = spinner->open();
    ASSERT_NE(list, nullptr);
    auto items = list->list()->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, list->list()->visualItemRect(items[0]).center());
  }
  settle();
}

// The names are what a user reads and picks in the form; the two ids are what the save must send
// for the chosen province and village.
struct Pass {
  bool keyboard;
  QString province, regency, district, village, owner;
  std::string idProvinsi, idKelurahan;
};

// Both passes run in one window against one server, so the keyboard pass starts from what the
// mouse pass saved. Each pass checks a refused save, a full save and a new logo, and compares the
// server's record, the local row, the globals and the view. A second window then proves that the
// last pass survives a restart.
TEST(ProfileFlow, ANewUserEditsTheShopProfileByMouseAndByKeyboard) {
  auto server = lumora::testing::startDevServer();
  lumora::testing::TempDir dir;
  const auto documents = dir.path() / "home" / "Documents";
  // The passes differ in each name and id, so values left over from the first cannot satisfy the
  // checks of the second.
  const Pass passes[] = {
      {false, "Jawa Tengah", "Kota Semarang", "Tembalang", "Tembalang", "Siti Aminah", "33", "33740201"},
      {true, "Bali", "Kota Denpasar", "Denpasar Selatan", "Sanur", "Siti Lestari", "51", "51710201"},
  };
  {
    // The inner block ends this window before the restart opens the same documents folder.
    Window w(documents, *server);
    ASSERT_TRUE(w.login());
    for (const auto& p : passes) {
      SCOPED_TRACE(p.keyboard ? "keyboard" : "mouse");
      // The mouse opens the profile at once; the keyboard meets a PIN lock put on it meanwhile.
      if (p.keyboard) ASSERT_TRUE(shell::SImpanKunciMenu(*w.ctx, true, false, "Profil", "2468"));
      Profil* view = w.openProfil(p.keyboard, p.keyboard ? "2468" : "");
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(rowValue(view, "rowKodeToko"), "TK0002");
      EXPECT_EQ(rowValue(view, "rowEmail"), "retail@lumora.test");
      press(view->editButton(), p.keyboard);
      ASSERT_NE(w.dialog(), nullptr);
      auto* form = w.dialog()->findChild<ProfilEdit*>();
      ASSERT_NE(form, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return regionsReady(form); }, 5000));
      EXPECT_EQ(form->regionSpinner(Region::provinsi)->fieldText(), QString::fromStdString(w.ctx->akun.nama_provinsi));
      EXPECT_EQ(form->regionSpinner(Region::kelurahan)->fieldText(), QString::fromStdString(w.ctx->akun.nama_kelurahan));
      if (!p.keyboard) lumora::testing::saveGrab(w.root.get(), "e2e_profile_edit_1366.png");

      choose(form->regionSpinner(Region::provinsi), p.province, p.keyboard);
      ASSERT_TRUE(QTest::qWaitFor([&] { return regionsReady(form); }, 5000));
      // Choosing a province must clear the three levels below it, or an old regency could be saved
      // under the new province.
      for (Region r : {Region::kabupaten, Region::kecamatan, Region::kelurahan})
        EXPECT_EQ(form->regionSpinner(r)->fieldText(), "");
      for (const auto& c : form->regionSpinner(Region::kabupaten)->choices()) EXPECT_NE(c.text, "SEMUA KABUPATEN");
      // Only the province is chosen at this point, so the save is refused and the toast names the
      // first level still open.
      press(form->simpanButton(), p.keyboard);
      EXPECT_EQ(w.lastToast(), "Kabupaten Belum Di Pilih");

      // Each choice loads the list of the next level, so the test waits before picking there. No
      // level follows the village, so no wait follows it.
      choose(form->regionSpinner(Region::kabupaten), p.regency, p.keyboard);
      ASSERT_TRUE(QTest::qWaitFor([&] { return regionsReady(form); }, 5000));
      choose(form->regionSpinner(Region::kecamatan), p.district, p.keyboard);
      ASSERT_TRUE(QTest::qWaitFor([&] { return regionsReady(form); }, 5000));
      choose(form->regionSpinner(Region::kelurahan), p.village, p.keyboard);
      QLineEdit* owner = form->field(1)->lineEdit();
      owner->setFocus();
      // The field already holds the current owner; selecting it makes the typed name replace it
      // instead of being added to it.
      owner->selectAll();
      QTest::keyClicks(owner, p.owner);
      press(form->simpanButton(), p.keyboard);
      ASSERT_NE(w.dialog(), nullptr);
      ASSERT_EQ(w.dialog()->objectName(), "alertDialog") << w.lastToast();
      press(w.dialog()->findChild<QPushButton*>("alertYes"), p.keyboard);
      // No card on top means that the confirmation and the edit form beneath it have both closed.
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.dialog() == nullptr; }, 5000)) << w.lastToast();
      EXPECT_EQ(w.lastToast(), "Data Berhasil Tersimpan");

      // The nine members in their order went to the devserver, which keeps them.
      const Json sent = Json::parse(server->lastRequest("update-toko/" + devserver::base64Encode("id=2"))->body)["data"];
      // The ordered JSON type keeps the members as they were posted, so comparing the lists checks
      // their order as well as that none is missing or extra.
      std::vector<std::string> members;
      for (const auto& [k, v] : sent.items()) members.push_back(k);
      EXPECT_EQ(members, (std::vector<std::string>{"nama_pemilik", "email", "tlp", "nama_jenis_usaha", "alamat",
                                                   "id_provinsi", "id_kabupaten", "id_kecamatan", "id_kelurahan"}));
      EXPECT_EQ(sent["id_provinsi"], p.idProvinsi);
      EXPECT_EQ(sent["id_kelurahan"], p.idKelurahan);
      const Json record = server->tableRows(2, "toko")[0];
      EXPECT_EQ(record["nama_pemilik"], p.owner.toStdString());
      EXPECT_EQ(record["nama_kelurahan"], p.village.toStdString());
      // The local row, the globals and the view follow.
      EXPECT_EQ(db::selectSqlite(w.ctx->db(), "toko", "nama_provinsi")[0]["nama_provinsi"], p.province.toStdString());
      EXPECT_EQ(w.ctx->akun.nama_pemilik, p.owner.toStdString());
      settle();
      // The view pointer is the one from before the save: the same widget must show the new
      // values, without the profile being opened again.
      EXPECT_EQ(rowValue(view, "rowNamaPemilik"), p.owner);
      EXPECT_EQ(rowValue(view, "rowProvinsi"), p.province);
      EXPECT_EQ(rowValue(view, "rowKelurahan"), p.village);
      if (!p.keyboard) lumora::testing::saveGrab(w.root.get(), "e2e_profile_saved.png");

      // A new logo: picked through the file dialog, "2:1", the aspect-ratio icon, "Selesai".
      const std::string old = w.ctx->akun.icon_toko;
      const int second = p.keyboard ? 4 : 3;
      // The logo's file name contains the time, so the clock is fixed. The seconds differ, 3 for
      // the mouse and 4 for the keyboard, which gives each pass its own name.
      w.ctx->setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 9, 5, second}));
      const auto picture = dir.path() / (p.keyboard ? "logo_keyboard.png" : "logo_mouse.png");
      QImage photo(640, 480, QImage::Format_RGB32);
      photo.fill(p.keyboard ? QColor(0x2e, 0x7d, 0x32) : QColor(0xd3, 0x2f, 0x2f));
      ASSERT_TRUE(photo.save(QString::fromStdString(picture.string()), "PNG"));
      // The answer must be ready before the camera button is pressed, as that press opens the file
      // dialog.
      lumora::testing::answerFileDialog(QString::fromStdString(picture.string()));
      w.activate();
      press(view->cameraButton(), p.keyboard);
      w.activate();  // back from the file dialog's window, as the window manager does
      ASSERT_NE(w.dialog(), nullptr);
      ASSERT_EQ(w.dialog()->objectName(), "cropDialog");
      press(w.dialog()->findChild<QWidget*>("cropAspectRatios"), p.keyboard);
      press(w.dialog()->findChild<QWidget*>("aspectRatioDialog_1"), p.keyboard);
      EXPECT_EQ(view->cropController()->aspectRatio(), 2.0);
      // The reset must drop the 2:1 ratio just chosen: the stored picture is expected as a 480 x
      // 480 square, the full height of the 640 x 480 photo, where 2:1 would give a wide one.
      press(w.dialog()->findChild<QWidget*>("cropReset"), p.keyboard);
      press(w.dialog()->findChild<QWidget*>("cropSelesai"), p.keyboard);
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.dialog() == nullptr; }, 5000));
      EXPECT_EQ(w.lastToast(), "Foto Berhasil Tersimpan");
      const std::string icon = server->tableRows(2, "toko")[0]["icon"];
      // 2024-03-07 09:05:03 appears as 240307090503 at the end of the name, in front of ".jpg".
      EXPECT_EQ(icon, "dokumen-file/gambar_master_toko/TK0002/profil/2_retail_224030709050" + std::to_string(second) + ".jpg");
      EXPECT_EQ(w.ctx->akun.icon_toko, icon);
      EXPECT_EQ(db::selectSqlite(w.ctx->db(), "toko", "icon")[0]["icon"], icon);
      // The old path differs in each pass, since the keyboard pass replaces the logo stored by the
      // mouse pass, so exactly one deletion is expected for each.
      EXPECT_EQ(server->requestCount("hapus-foto/" + devserver::base64Encode(old)), 1);
      QImage stored(QString::fromStdString((server->picturesDir() / icon).string()));
      // A missing or unreadable file loads as a null image of size 0 x 0, so this also proves that
      // the picture was stored.
      EXPECT_EQ(stored.size(), QSize(480, 480));
    }
  }
  // After a restart the profile shows what the server keeps.
  Window again(documents, *server);
  // No login is made here: the home page must come up from the session kept in the documents
  // folder.
  ASSERT_NE(again.home(), nullptr);
  Profil* view = again.openProfil(false, "2468");  // the lock row stays with the shop
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(rowValue(view, "rowNamaPemilik"), passes[1].owner);
  EXPECT_EQ(rowValue(view, "rowProvinsi"), passes[1].province);
  EXPECT_EQ(rowValue(view, "rowKelurahan"), passes[1].village);
  // The 4 at the end of the time marks the logo of the keyboard pass, the last one uploaded.
  EXPECT_EQ(again.ctx->akun.icon_toko, "dokumen-file/gambar_master_toko/TK0002/profil/2_retail_2240307090504.jpg");
}

}  // namespace
}  // namespace lumora::app
