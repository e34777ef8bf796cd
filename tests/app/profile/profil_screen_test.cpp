// The shop profile view, its edit form and the logo change against the devserver.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/common/header.h"
#include "app/forms/crop_view.h"
#include "app/forms/set_edit_tex.h"
#include "app/forms/spinner.h"
#include "app/profile/profil.h"
#include "app/profile/profil_edit.h"
#include "app/profile/profile_widgets.h"
#include "app/profile/pushed_page.h"
#include "db/db_helper.h"
#include "devserver/codec.h"
#include "profile_window.h"
#include "support/file_dialog.h"
#include "support/listed_random.h"

namespace lumora::app {
namespace {

using lumora::testing::ProfileWindow;
using profile::Region;

QString rowValue(QWidget* view, const char* row) {
  auto* r = view->findChild<QWidget*>(row);
  return r ? r->findChild<QLabel*>("rowValue")->text() : QString("<none>");
}

// Chooses the choice shown as text in the drop-down's list, by mouse.
void choose(Spinner* spinner, const QString& text) {
  // A failed ASSERT leaves this helper but not the test that called it, which goes on with its
  // next step. The tests therefore check the result of a choice afterwards.
  ASSERT_NE(spinner, nullptr);
  ChoiceList* list = spinner->open();
  ASSERT_NE(list, nullptr);
  auto items = list->list()->findItems(text, Qt::MatchExactly);
  // Exactly one entry may match. The text has to be the one shown in the list, so of two villages
  // with one name it must include the id, as in "Karah (35780103)".
  ASSERT_EQ(items.size(), 1) << text.toStdString();
  // visualItemRect() is given in the coordinates of the viewport, so the click has to go to the
  // viewport and not to the list widget.
  QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, list->list()->visualItemRect(items[0]).center());
  ProfileWindow::settle();
}

// The texts are built from the whole list at once, because whether an entry carries its id depends
// on the others: "Karah" occurs twice and gets one, "Pagesangan" does not.
QStringList shown(Spinner* spinner) {
  QStringList out;
  for (const auto& t : forms::shownTexts(spinner->choices())) out << QString::fromStdString(t);
  return out;
}

// Returns null if the dialog or its form did not open, which the callers assert on. Otherwise it
// waits for the village drop-down, the last level of the cascade, and for loading to end. The
// drop-down is tested for null first because it may not exist while the lists are being fetched.
ProfilEdit* openEdit(ProfileWindow& w, Profil* view) {
  ProfileWindow::tap(view->editButton());
  auto* form = w.dialog() ? w.dialog()->findChild<ProfilEdit*>() : nullptr;
  if (!form) return nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->regionSpinner(Region::kelurahan) != nullptr && !form->loading(); }, 5000));
  return form;
}

TEST(ProfilScreen, TheTenRowsAndTheWayBackOfAPage) {
  ProfileWindow w;
  auto* view = w.push(new Profil(w.context()));
  showAsPage(w.context(), view);
  EXPECT_EQ(view->findChild<TitleBar*>()->fullTitle(), "PROFIL RETAIL");
  EXPECT_EQ(view->findChild<TitleBar*>()->style().button, TitleBar::Button::back);
  const std::pair<const char*, const char*> rows[] = {
      {"rowKodeToko", "TK0002"},           {"rowNamaPemilik", "Siti Rahayu"},  {"rowEmail", "retail@lumora.test"},
      {"rowTelepon", "081234560002"},      {"rowNamaUnitUsaha", "Retail"},     {"rowAlamat", "Jl. Pahlawan No. 8"},
      {"rowKelurahan", "Kebonsari"},       {"rowKecamatan", "Jambangan"},      {"rowKabupaten", "Kota Surabaya"},
      {"rowProvinsi", "Jawa Timur"}};
  // The row name is added to the message, since one loop checks all ten values.
  for (const auto& [row, value] : rows) EXPECT_EQ(rowValue(view, row), value) << row;
  EXPECT_EQ(view->cameraButton()->toolTip(), "Edit Gambar");
  EXPECT_EQ(view->editButton()->toolTip(), "Edit");
  // The fixture's logo is not on the image host: the area keeps its ground.
  EXPECT_TRUE(w.grab("profile_profil_page_1366.png"));
  // Escape has to work as the way back, just like the button in the bar.
  QTest::keyClick(view, Qt::Key_Escape);
  ProfileWindow::settle();
  EXPECT_NE(w.root->navigator()->top(), view);
}

TEST(ProfilScreen, TheEditFormCascadesItsRegionsAndSavesThroughTheServer) {
  ProfileWindow w("retail", {1024, 600});
  auto* view = w.push(new Profil(w.context()));
  EXPECT_TRUE(w.grab("profile_profil_page_1024.png"));
  ProfilEdit* form = openEdit(w, view);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(w.dialog()->findChild<TitleBar*>()->fullTitle(), "EDIT PROFIL RETAIL");
  const QString stored[] = {"Jawa Timur", "Kota Surabaya", "Jambangan", "Kebonsari"};
  // The expected names are indexed by the value of the enum, so their order has to follow Region,
  // from the province down to the village.
  for (Region r : profile::kRegions) EXPECT_EQ(form->regionSpinner(r)->fieldText(), stored[static_cast<int>(r)]);
  EXPECT_EQ(form->field(1)->text(), "Siti Rahayu");
  // Two villages share the name "Karah" and are listed with their ids to tell them apart, while
  // names that occur once stay plain.
  EXPECT_EQ(shown(form->regionSpinner(Region::kelurahan)),
            (QStringList{"Kebonsari", "Jambangan", "Karah (35780103)", "Karah (35780104)", "Pagesangan"}));

  // Another province: the three below are emptied, the regencies are its own.
  choose(form->regionSpinner(Region::provinsi), "Bali");
  // A choice makes the form load the lists below it. Using a drop-down before that ends could meet
  // a null pointer or the old choices, so this wait follows each choice that has a level below.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->regionSpinner(Region::kelurahan) && !form->loading(); }, 5000));
  EXPECT_EQ(shown(form->regionSpinner(Region::kabupaten)), (QStringList{"Kabupaten Badung", "Kota Denpasar"}));
  for (Region r : {Region::kabupaten, Region::kecamatan, Region::kelurahan})
    EXPECT_EQ(form->regionSpinner(r)->fieldText(), "");
  // Three levels are empty at this point, and the save names the highest of them. It stops there,
  // before any confirmation dialog.
  ProfileWindow::tap(form->simpanButton());
  EXPECT_EQ(w.lastToast(), "Kabupaten Belum Di Pilih");

  choose(form->regionSpinner(Region::kabupaten), "Kota Denpasar");
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->regionSpinner(Region::kelurahan) && !form->loading(); }, 5000));
  // A region list open, scrolled inside the dialog at 600 high.
  auto* scroll = form->findChild<QScrollArea*>("profilEditScroll");
  // Scrolled to the end so that the lower drop-downs are in view in the 600 pixel high window
  // before one is opened.
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  ChoiceList* open = form->regionSpinner(Region::kecamatan)->open();
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(w.grab("profile_edit_region_open_1024.png"));
  // The key goes to the search box of the open list and closes just that list. The edit dialog
  // must stay, as the next steps go on with the same form.
  QTest::keyClick(open->searchBox(), Qt::Key_Escape);
  ProfileWindow::settle();
  choose(form->regionSpinner(Region::kecamatan), "Denpasar Barat");
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->regionSpinner(Region::kelurahan) && !form->loading(); }, 5000));
  choose(form->regionSpinner(Region::kelurahan), "Pemecutan");
  // Selecting the old name first makes the typed one replace it instead of being added to it.
  form->field(1)->lineEdit()->selectAll();
  QTest::keyClicks(form->field(1)->lineEdit(), "Siti Aminah");

  // The server down: its message, nothing changed, the entries kept.
  auto* server = w.server.get();
  // From here on the requests go out through libcurl, so stopping the server gives a real
  // connection failure.
  w.context().setTransport(std::make_shared<ThreadedTransport>(std::make_shared<net::CurlTransport>()));
  server->stop();
  ProfileWindow::tap(form->simpanButton());
  w.press("alertYes");
  EXPECT_EQ(w.lastToast(), "Tidak Terkoneksi Ke Internet");
  ASSERT_NE(w.dialog(), nullptr);
  EXPECT_EQ(w.dialog()->objectName(), "profilEditDialog");
  // After the failed save the form still holds the new name, while the account in the context has
  // the old province. Nothing is taken over until the server has accepted it.
  EXPECT_EQ(form->field(1)->text(), "Siti Aminah");
  EXPECT_EQ(w.context().akun.nama_provinsi, "Jawa Timur");
  server->start();

  // The same form is saved again without typing anything anew, which proves that the entries
  // survived the failure.
  ProfileWindow::tap(form->simpanButton());
  ASSERT_EQ(w.dialog()->objectName(), "alertDialog");
  w.press("alertYes");
  EXPECT_EQ(w.lastToast(), "Data Berhasil Tersimpan");
  EXPECT_EQ(w.dialog(), nullptr);
  ProfileWindow::settle();
  // The view was open behind the dialog all the time, so these rows show that it is refreshed
  // after a save.
  EXPECT_EQ(rowValue(view, "rowNamaPemilik"), "Siti Aminah");
  EXPECT_EQ(rowValue(view, "rowProvinsi"), "Bali");
  EXPECT_EQ(rowValue(view, "rowKelurahan"), "Pemecutan");
  // Reads the body the server received for the shop with id 2. The view shows names, so the ids
  // have to be checked here; they are sent as strings, "51" for Bali.
  const auto sent = nlohmann::ordered_json::parse(server->lastRequest("update-toko/" + devserver::base64Encode("id=2"))->body);
  EXPECT_EQ(sent["data"]["id_provinsi"], "51");
  EXPECT_EQ(sent["data"]["id_kelurahan"], "51710102");
}

TEST(ProfilScreen, AStoredRegionMissingFromItsListStopsTheSaveAtItsLevel) {
  ProfileWindow w;
  // Stores a district name that the server's list does not contain, then reloads the account so
  // that the form starts from it.
  db::updateSqlite(w.context().db(), "toko", "nama_kecamatan = ?", "id = ?", {std::string("Tidak Ada"), w.context().akun.id_toko});
  account::setToko(w.context());
  auto* view = w.push(new Profil(w.context()));
  ProfilEdit* form = openEdit(w, view);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->regionSpinner(Region::kecamatan)->fieldText(), "Tidak Ada");
  // The field still shows the stored name, but without a matching entry there is no district to
  // list villages for. Province and regency do match, so the save gets past them and stops at the
  // district.
  EXPECT_TRUE(form->regionSpinner(Region::kelurahan)->choices().empty());
  ProfileWindow::tap(form->simpanButton());
  EXPECT_EQ(w.lastToast(), "Kecamatan Belum Di Pilih");
  EXPECT_EQ(w.dialog()->objectName(), "profilEditDialog");
}

TEST(ProfilScreen, OfTwoVillagesOfOneNameThePickedOnesIdIsSaved) {
  ProfileWindow w;
  auto* view = w.push(new Profil(w.context()));
  ProfilEdit* form = openEdit(w, view);
  ASSERT_NE(form, nullptr);
  choose(form->regionSpinner(Region::kelurahan), "Karah (35780103)");
  // The id is part of the text in the list but not of the text in the field. The field therefore
  // cannot show which "Karah" was picked, and the check has to use the id in the request.
  EXPECT_EQ(form->regionSpinner(Region::kelurahan)->fieldText(), "Karah");
  ProfileWindow::tap(form->simpanButton());
  w.press("alertYes");
  ASSERT_EQ(w.lastToast(), "Data Berhasil Tersimpan");
  const auto sent = nlohmann::ordered_json::parse(w.server->lastRequest("update-toko/" + devserver::base64Encode("id=2"))->body);
  EXPECT_EQ(sent["data"]["id_kelurahan"], "35780103");
}

// Picks file through the dialog seam and answers the crop dialog: "2:1", then the aspect-ratio icon,
// then "Selesai".
void pickAndCrop(ProfileWindow& w, Profil* view, const std::filesystem::path& file) {
  // The answer has to be set before the tap, because the tap opens the file dialog that consumes
  // it.
  lumora::testing::answerFileDialog(QString::fromStdString(file.string()));
  ProfileWindow::tap(view->cameraButton());
  ASSERT_NE(w.dialog(), nullptr);
  ASSERT_EQ(w.dialog()->objectName(), "cropDialog");
  w.press("cropAspectRatios");
  w.press("aspectRatioDialog_1");  // "2:1"
  EXPECT_EQ(view->cropController()->aspectRatio(), 2.0);
  w.press("cropReset");
  // The reset has to undo the 2:1 choice made just before. The size of the stored logo checks this
  // once more: a picture of 800 by 600 cropped to 2:1 could not come out as a square of 600.
  EXPECT_EQ(view->cropController()->aspectRatio(), 1.0);
  EXPECT_EQ(view->cropController()->crop(), (forms::CropRect{0, 0, 1, 1}));
  EXPECT_TRUE(w.grab("profile_crop_dialog.png"));
  w.press("cropSelesai");
}

using lumora::testing::ListedRandom;

TEST(ProfilScreen, ANewLogoIsCroppedStoredAsJpegAndShown) {
  ProfileWindow w;
  Context& ctx = w.context();
  // A fixed time makes the file name predictable. 7 March 2024, 9:05:03 appears as 240307090503 at
  // the end of the expected name.
  ctx.setClock(std::make_shared<FixedClock>(LocalTime{2024, 3, 7, 9, 5, 3}));
  // The business name becomes part of the file name. "Toko Makmur/Jaya" turns into
  // "toko_makmur_jaya": the slash must not survive, or it would add a directory to the path.
  db::updateSqlite(ctx.db(), "toko", "nama_jenis_usaha = ?", "id = ?", {std::string("Toko Makmur/Jaya"), ctx.akun.id_toko});
  account::setToko(ctx);
  // A copy number already taken is drawn again; the earlier copy stays as it was.
  const auto docs = ctx.options().documentsDir;
  std::filesystem::create_directories(docs);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the logo is stored.
  std::ofstream(docs / "Gambar_LUMORA_42.jpg") << "earlier";
  ctx.setRandom(std::make_shared<ListedRandom>(std::vector<int>{42, 7}));
  // Copied before the change, because the account holds the new path afterwards and the request to
  // delete the old picture is checked by its old one.
  const std::string old = ctx.akun.icon_toko;

  auto* view = w.push(new Profil(ctx));
  const auto file = w.dir.path() / "logo.png";
  QImage photo(800, 600, QImage::Format_RGB32);
  photo.fill(QColor(0xd3, 0x2f, 0x2f));
  ASSERT_TRUE(photo.save(QString::fromStdString(file.string()), "PNG"));
  pickAndCrop(w, view, file);
  EXPECT_EQ(w.dialog(), nullptr);
  EXPECT_EQ(w.lastToast(), "Foto Berhasil Tersimpan");

  const std::string path = "gambar_master_toko/TK0002/profil/2_toko_makmur_jaya_2240307090503.jpg";
  const std::string icon = "dokumen-file/" + path;
  EXPECT_EQ(ctx.akun.icon_toko, icon);
  // The new path has to reach both the account in memory and the table, which would otherwise
  // bring the old logo back at the next reload.
  EXPECT_EQ(db::selectSqlite(ctx.db(), "toko", "icon")[0]["icon"], icon);
  QImage stored(QString::fromStdString((w.server->picturesDir() / icon).string()));
  EXPECT_EQ(stored.size(), QSize(600, 600));
  // The replaced picture is deleted on the server, with exactly one request.
  EXPECT_EQ(w.server->requestCount("hapus-foto/" + devserver::base64Encode(old)), 1);
  std::ifstream earlier(docs / "Gambar_LUMORA_42.jpg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");
  EXPECT_TRUE(std::filesystem::exists(docs / "Gambar_LUMORA_7.jpg"));
  // The view shows the new logo from the image host.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->logo()->image().isNull(); }, 5000));
  EXPECT_EQ(view->logo()->address(), QString::fromStdString(w.server->imageHost() + icon));
  // The photo is filled with a red of 0xd3, which is 211. The limit of 180 leaves room for what
  // JPEG compression changes.
  EXPECT_GT(qRed(view->logo()->image().pixel(10, 10)), 180);
  EXPECT_TRUE(w.grab("profile_profil_new_logo.png"));
}

TEST(ProfilScreen, PickedFilesOverTenMebibytesOrOfAnotherExtensionAreRefused) {
  ProfileWindow w;
  auto* view = w.push(new Profil(w.context()));
  struct Case {
    const char* name;
    size_t size;
    std::string toast;  // empty: the crop dialog opens
  };
  // The limit is inclusive: 10485760 bytes pass and 10485761 are refused, although the message
  // rounds both sizes to 10.0 Mb. The last file is far below the limit, so its refusal comes from
  // the extension alone, which is compared with regard to case.
  const Case cases[] = {
      {"tepat.jpg", 10 * 1024 * 1024, ""},
      {"lebih.jpg", 10 * 1024 * 1024 + 1, "Size File 10.0 Mb. File Terlalu Besar Batas File 10.0 Mb"},
      {"besar.JPG", 1000, "File Harus Berformat .jpg, .jpeg atau .png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = w.dir.path() / c.name;
    lumora::testing::paddedPicture(file, c.size);
    // Emptied in each round, so that lastToast() cannot return the message of the case before.
    w.ui.toasts.clear();
    lumora::testing::answerFileDialog(QString::fromStdString(file.string()));
    ProfileWindow::tap(view->cameraButton());
    if (c.toast.empty()) {
      ASSERT_NE(w.dialog(), nullptr);
      EXPECT_EQ(w.dialog()->objectName(), "cropDialog");
      // The accepted file leaves the crop dialog open. It has to be closed here, because the
      // following cases expect that no dialog is there.
      w.dialog()->findChild<TitleBar*>()->findChild<QAbstractButton*>("closeButton")->click();
      ProfileWindow::settle();
    } else {
      EXPECT_EQ(w.dialog(), nullptr);
      EXPECT_EQ(w.lastToast(), c.toast);
    }
  }
  // Neither the refused files nor the crop dialog that was closed without finishing may have
  // changed the shop on the server.
  EXPECT_EQ(w.server->requestCount("update-toko/" + devserver::base64Encode("id=2")), 0);
}

}  // namespace
}  // namespace lumora::app
