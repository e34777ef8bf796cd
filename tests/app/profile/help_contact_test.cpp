// The help pages, the contacts and the profile tab against the devserver.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "app/common/header.h"
#include "app/common/html.h"
#include "app/common/images.h"
#include "app/forms/set_edit_tex.h"
#include "app/profile/bantuan.h"
#include "app/profile/kontak.h"
#include "app/profile/profil.h"
#include "app/profile/profile_tab.h"
#include "app/profile/profile_widgets.h"
#include "app/profile/pushed_page.h"
#include "app/profile/setting.h"
#include "app/profile/setting_tema.h"
#include "app/router/set_action.h"
#include "app/router/url_launcher.h"
#include "app/account/login.h"
#include "app/shell/bio_metric.h"
#include "app/shell/halaman_utama.h"
#include "app/shell/page_content.h"
#include "app/shell/page_profile.h"
#include "db/db_helper.h"
#include "devserver/codec.h"
#include "profile/bantuan_provider.h"
#include "shell/menu_lock.h"
#include "profile_window.h"

namespace lumora::app {
namespace {

using lumora::testing::ProfileWindow;

// Row i of the result is the title of "bantuanRow_i". A row that cannot be found gives an empty
// string instead of being skipped, so the list keeps the length of drawnRows() and a comparison
// shows which row is wrong.
QStringList titles(Bantuan* page) {
  QStringList out;
  for (int i = 0; i < page->drawnRows(); ++i) {
    auto* row = page->findChild<QWidget*>(QString("bantuanRow_%1").arg(i));
    out << (row ? row->findChild<QLabel*>("tileTitle")->text() : QString());
  }
  return out;
}

// Rebuilds the request path the page is expected to use for a search text, with the condition in
// base64 and then 18, and asks the devserver how often it was requested. The condition comes from
// the same bantuanCondition() as the app's, so a change to its wording does not break the count.
int searches(ProfileWindow& w, const std::string& text) {
  return w.server->requestCount("get-page-bantuan/" + devserver::base64Encode(profile::bantuanCondition(text)) + "/18");
}

// Opens the page through setAction(), by its action name, and returns once the first 18 rows are
// drawn. Both halves of the wait matter: the rows prove the answer was used, and the loading flag
// proves that the next step starts with no request under way. The check is an EXPECT because an
// ASSERT cannot be used in a function that returns a value.
Bantuan* openHelp(ProfileWindow& w) {
  auto* page = qobject_cast<Bantuan*>(setAction(w.context(), "bantuan", nlohmann::ordered_json(""), {}));
  w.push(page);
  showAsPage(w.context(), page);
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->drawnRows() == 18 && !w.context().bantuanProvider().loading; }, 5000));
  return page;
}

// Settles before reading maximum(), so that the range of the scroll bar counts the rows just
// added. With an older maximum the bar would stop short of the end and might not ask for the next
// page.
void scrollToEnd(Bantuan* page) {
  QScrollBar* bar = page->list()->verticalScrollBar();
  ProfileWindow::settle();
  bar->setValue(bar->maximum());
  ProfileWindow::settle();
}

TEST(HelpScreen, PagesFollowTheScrollAndTheSearchFromThreeCharacters) {
  ProfileWindow w;
  Bantuan* page = openHelp(w);
  EXPECT_EQ(titles(page).front(), "Bagaimana cara login pertama kali?");
  EXPECT_TRUE(w.grab("profile_bantuan_page_1366.png"));
  // The server holds 40 questions for the empty search. The first scroll goes from 18 to 36 rows,
  // the second adds the last 4, and the third must leave the list at 40, with no row repeated.
  for (int expected : {36, 40, 40}) {
    scrollToEnd(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.context().bantuanProvider().loading && page->drawnRows() == expected; }, 5000))
        << expected;
  }

  // Typed: one or two characters send nothing, the third a search from page 1.
  page->searchField()->setFocus();
  // keyClicks() sends one key at a time, so the field passes through "s" before it holds "sy".
  // That is why the counts of both texts are added up below.
  QTest::keyClicks(page->searchField(), "sy");
  ProfileWindow::settle();
  EXPECT_EQ(searches(w, "s") + searches(w, "sy"), 0);
  QTest::keyClicks(page->searchField(), "n");
  // Falling from 40 rows to 1 also shows that the answer of a search replaces the rows and is not
  // appended to them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->drawnRows() == 1; }, 5000));
  EXPECT_EQ(titles(page), QStringList{"Apa itu Sync Data?"});
  // The typed text is kept in form slot "1" as well as in the field, and the two must agree.
  EXPECT_EQ(w.context().formSlots.EditTextku("1"), "syn");
  // A list of 17 rows or fewer asks for no further page.
  const int before = w.server->requestCount("get-page-bantuan/" + devserver::base64Encode(profile::bantuanCondition("syn")) + "/18");
  scrollToEnd(page);
  // That no request is sent cannot be waited for as a condition, so a short fixed wait gives a
  // wrongly started one time to reach the server before the counts are compared.
  QTest::qWait(50);
  EXPECT_EQ(searches(w, "syn"), before);

  page->searchField()->clear();
  // The text starts with a single quote, which has to pass through the search condition as an
  // ordinary character. It is also typed in lower case and finds "'Tidak", so the search ignores
  // case.
  QTest::keyClicks(page->searchField(), "'tidak");
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->drawnRows() == 1; }, 5000));
  EXPECT_EQ(titles(page), QStringList{"Kenapa muncul 'Tidak Terkoneksi Ke Internet'?"});
  // Cancelling a search has two effects to check: the first page of 18 rows comes back and the
  // field is emptied.
  ProfileWindow::tap(page->findChild<QWidget*>("bantuanCancel"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->drawnRows() == 18; }, 5000));
  EXPECT_EQ(page->searchField()->text(), "");
}

TEST(HelpScreen, TheDetailShowsTheAnswerOrItsTitleOverAnEmptyCard) {
  ProfileWindow w("retail", {1024, 600});
  Bantuan* page = openHelp(w);
  EXPECT_TRUE(w.grab("profile_bantuan_page_1024.png"));
  // Rows are numbered from 0, so this is the second question. The title bar is checked before the
  // wait for the answer, because the title is there as soon as the dialog opens.
  ProfileWindow::tap(page->findChild<QWidget*>("bantuanRow_1"));
  ASSERT_NE(w.dialog(), nullptr);
  EXPECT_EQ(w.dialog()->findChild<TitleBar*>()->fullTitle(), "Apa itu Sync Data?");
  // The HtmlView does not have to exist when the dialog opens, so the wait looks it up again on
  // each try. The same wait serves the failing request further down.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.dialog()->findChild<HtmlView*>() != nullptr; }, 5000));
  EXPECT_TRUE(w.dialog()->findChild<HtmlView*>()->plainText().contains("Sync Data"));
  EXPECT_TRUE(w.grab("profile_bantuan_detail_1024.png"));
  w.press("closeButton");
  EXPECT_EQ(w.dialog(), nullptr);

  // By keyboard: Enter on a row opens its detail, Enter on its close button closes it.
  w.server->setStatus("get-page-bantuan-detail/" + devserver::base64Encode("3"), 500);
  // Index 2 is the question with id 3, whose detail request has just been set to answer with
  // status 500.
  QWidget* row = page->findChild<QWidget*>("bantuanRow_2");
  row->setFocus(Qt::TabFocusReason);
  QTest::keyClick(row, Qt::Key_Return);
  ProfileWindow::settle();
  ASSERT_NE(w.dialog(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.dialog()->findChild<HtmlView*>() != nullptr; }, 5000));
  EXPECT_EQ(w.dialog()->findChild<TitleBar*>()->fullTitle(), "Apa itu Resubmit Data?");
  // After the failed request the view is still created, but with no text, while the title above it
  // is the one of the row. Waiting for the HtmlView therefore ends on a failure too.
  EXPECT_EQ(w.dialog()->findChild<HtmlView*>()->plainText(), "");
  auto* close = w.dialog()->findChild<QAbstractButton*>("closeButton");
  close->setFocus(Qt::TabFocusReason);
  QTest::keyClick(close, Qt::Key_Return);
  ProfileWindow::settle();
  EXPECT_EQ(w.dialog(), nullptr);
}

TEST(HelpScreen, OfTwoQuickSearchesOnlyTheSecondsRowsShow) {
  ProfileWindow w;
  Bantuan* page = openHelp(w);
  const std::string first = "get-page-bantuan/" + devserver::base64Encode(profile::bantuanCondition("printer")) + "/18";
  // The server keeps back its answer to "printer" until releaseAnswers(), which makes the order of
  // events certain instead of a matter of timing.
  w.server->holdAnswers(first);
  // While the first search waits for its answer, the second is typed; then the first answer comes.
  auto* poll = new QTimer(page);
  poll->setInterval(5);
  // The timer runs from the event loop, so it can act while the test itself is still waiting. It
  // does nothing until the server has counted the first search, since typing "kasir" earlier could
  // replace "printer" before it was ever sent. The page is its parent and the context of the
  // connection, so neither outlives the page.
  QObject::connect(poll, &QTimer::timeout, page, [&w, page, poll, first] {
    if (w.server->requestCount(first) == 0) return;
    // Stopped before the typing, so that a timeout delivered meanwhile cannot type "kasir" a
    // second time.
    poll->stop();
    // With the old text selected, the first key replaces "printer"; otherwise the field would end
    // up as "printerkasir".
    page->searchField()->selectAll();
    QTest::keyClicks(page->searchField(), "kasir");
    w.server->releaseAnswers();
  });
  poll->start();
  page->searchField()->setFocus();
  QTest::keyClicks(page->searchField(), "printer");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.context().bantuanProvider().loading && page->drawnRows() == 2; }, 5000));
  // Two rows may already be on show before the late answer to "printer" has been handled. The
  // extra wait gives it the chance to overwrite them, which the comparison of the titles would
  // then reveal.
  QTest::qWait(50);
  EXPECT_EQ(titles(page), (QStringList{"Bagaimana memulai shift kasir?", "Bagaimana menutup shift kasir?"}));
}

TEST(ContactScreen, EachActionOpensItsLinkAndAMissingIconShowsThePicture) {
  ProfileWindow w;
  // The icons of the contacts on the image host.
  QImage icon(48, 48, QImage::Format_RGB32);
  icon.fill(QColor(0x25, 0xd3, 0x66));
  for (const char* name : {"telepon", "whatsapp", "lokasi", "web"}) {
    // The icons are written below the directory that the devserver serves as its image host, so
    // the page loads them over its normal picture path.
    const auto file = w.server->picturesDir() / "dokumen-file" / "kontak" / (std::string(name) + ".png");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(icon.save(QString::fromStdString(file.string()), "PNG"));
  }
  RecordingUrlLauncher launcher({"tel", "whatsapp", "https", "http"});
  // The launcher is a local object and setUrlLauncher() gets its address, so it has to be taken
  // out again before this test ends.
  setUrlLauncher(&launcher);
  auto* page = qobject_cast<Kontak*>(setAction(w.context(), "kontak", nlohmann::ordered_json(""), {}));
  w.push(page);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->loaded(); }, 5000));
  ASSERT_EQ(page->entries().size(), 6u);
  // Five rows are tapped and the sixth is opened with Enter. The recorded links therefore stand in
  // row order, and one comparison covers both ways of opening.
  for (int i = 0; i < 5; ++i) ProfileWindow::tap(page->findChild<QWidget*>(QString("kontakRow_%1").arg(i)));
  QWidget* last = page->findChild<QWidget*>("kontakRow_5");  // by keyboard
  last->setFocus(Qt::TabFocusReason);
  QTest::keyClick(last, Qt::Key_Return);
  // The address in the third link is percent-encoded: in "Jl. Jend. Sudirman No. 1, Jakarta" each
  // space becomes %20 and the comma %2C. The extra parentheses keep the commas of the braced list
  // from being read as further arguments of the macro.
  EXPECT_EQ(launcher.opened, (QStringList{"tel:0215550123", "whatsapp://send?phone=+6281234567890",
                                          "https://www.google.com/maps/search/?api=1&query=Jl.%20Jend.%20Sudirman%20No.%201%2C%20Jakarta",
                                          "https://lumora.example/bantuan", "https://wa.me/6281298765432",
                                          "https://lumora.example/kontak"}));
  auto* shownIcon = page->findChild<QWidget*>("kontakRow_0")->findChild<PictureView*>();
  auto* missing = page->findChild<QWidget*>("kontakRow_5")->findChild<PictureView*>();
  // The two pictures finish independently, so the wait ends when one has failed and the other has
  // loaded. The screenshot below then shows both final states.
  ASSERT_TRUE(QTest::qWaitFor([&] { return missing->state() == PictureView::State::failed &&
                                           shownIcon->state() == PictureView::State::loaded; }, 5000));
  // A contact without an icon still gets an address, the image host followed by the word "null".
  // No picture is found there, which is what puts the view in its failed state.
  EXPECT_EQ(missing->property("address").toString(), QString::fromStdString(w.server->imageHost()) + "null");
  EXPECT_TRUE(w.grab("profile_kontak_page_1366.png"));
  w.root->resize(1024, 600);
  EXPECT_TRUE(w.grab("profile_kontak_page_1024.png"));
  // Takes the local launcher out of use before it is destroyed.
  setUrlLauncher(nullptr);

  // No answer: an empty page under its title.
  w.server->setStatus("get-tampil-" + devserver::base64Encode("m_kontak") + "/" + devserver::base64Encode("active=true order by id"), 500);
  auto* empty = qobject_cast<Kontak*>(setAction(w.context(), "kontak", nlohmann::ordered_json(""), {}));
  w.push(empty);
  // loaded() means that the request is over, not that it succeeded, so this wait also ends after
  // status 500. The empty list and the toast tell the two apart.
  ASSERT_TRUE(QTest::qWaitFor([&] { return empty->loaded(); }, 5000));
  EXPECT_TRUE(empty->entries().empty());
  EXPECT_EQ(empty->findChild<QWidget*>("kontakRow_0"), nullptr);
  EXPECT_EQ(w.lastToast(), "Terjadi Kesalahan");
}

TEST(ProfileScreensInThePane, ProfilKontakAndBantuanShowWithoutAWayBack) {
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    ProfileWindow w("retail", size);
    auto* pane = w.push(new PageProfile(w.context()));
    // The pane may have no screen yet, so the pointer is tested before its name is read. "Profil"
    // is the screen that shows without a tap on the menu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->content()->screen() && pane->content()->screen()->objectName() == "Profil"; }, 3000));
    // Inside the pane there is no page to return to, so the bar has no button. The same help page
    // pushed from the profile tab has a back button, as the shortcuts test checks.
    EXPECT_EQ(pane->content()->screen()->findChild<TitleBar*>()->style().button, TitleBar::Button::none);
    const QString suffix = QString("_%1.png").arg(size.width());
    EXPECT_TRUE(w.grab("profile_pane_profil" + suffix));
    for (const char* entry : {"Kontak", "Bantuan"}) {
      // The entry name serves twice: as the end of the tile's object name and as the object name
      // of the screen that must appear.
      ProfileWindow::tap(pane->findChild<QWidget*>(QString("menuTile_") + entry));
      ASSERT_TRUE(QTest::qWaitFor([&] { return pane->content()->screen() && pane->content()->screen()->objectName() == entry; }, 3000))
          << entry;
      // The screen is in place before its data has arrived. This pause is for the screenshot; the
      // check above does not depend on it.
      QTest::qWait(300);
      EXPECT_TRUE(w.grab(QString("profile_pane_") + QString(entry).toLower() + suffix));
    }
  }
}

TEST(ProfileTab, ShortcutsTilesAndTheAgentLabel) {
  for (const std::string word : {"resto", "retail"}) {
    SCOPED_TRACE(word);
    // Each business type is paired with one window size, so two rounds cover both label texts and
    // both sizes.
    const QSize size = word == "resto" ? QSize(1024, 600) : QSize(1366, 768);
    ProfileWindow w(word, size);
    auto* home = w.push(new HalamanUtama(w.context()));
    ProfileWindow::tap(home->findChild<QWidget*>("tab_person"));
    auto* tab = home->findChild<Profile*>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());
    EXPECT_EQ(tab->findChild<QLabel*>("profileShop")->text(), QString::fromStdString(w.context().akun.nama_jenis_usaha));
    auto* agen = tab->findChild<QPushButton*>("shortcutAgen");
    auto* agenLabel = agen->findChild<QLabel*>("shortcutLabel");
    EXPECT_EQ(agenLabel->text(), word == "resto" ? "Daftar Agen" : "Agen");
    // A label narrower than its size hint would be cut off, which the text comparison above cannot
    // notice.
    EXPECT_GE(agenLabel->width(), agenLabel->sizeHint().width()) << "the whole label shows";
    ProfileWindow::tap(agen);
    EXPECT_EQ(w.lastToast(), "Comming Soon");
    // Emptied so that the next toast is known to come from the Saldo shortcut, since its text is
    // the same as the one before.
    w.ui.toasts.clear();
    ProfileWindow::tap(tab->findChild<QPushButton*>("shortcutSaldo"));
    EXPECT_EQ(w.lastToast(), "Comming Soon");
    ProfileWindow::tap(tab->findChild<QPushButton*>("shortcutReward"));
    // The count is still 1 after the second tap, so the Reward shortcut shows no toast of its own.
    EXPECT_EQ(w.ui.toasts.size(), 1u);
    EXPECT_TRUE(w.grab(QString("profile_tab_%1.png").arg(size.width())));

    // "Bantuan" starts the search as the page opens.
    ProfileWindow::tap(tab->findChild<QWidget*>("profile_Bantuan"));
    auto* help = qobject_cast<Bantuan*>(w.root->navigator()->top());
    ASSERT_NE(help, nullptr);
    // Nothing has been typed, so these 18 rows come from the search that the page starts by
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->drawnRows() == 18; }, 5000));
    EXPECT_EQ(help->findChild<TitleBar*>()->style().button, TitleBar::Button::back);
    QTest::keyClick(help, Qt::Key_Escape);
    ProfileWindow::settle();
    EXPECT_EQ(w.root->navigator()->top(), home);
  }
}

TEST(ProfileTab, TheProfilShortcutOpensTheViewAndANewLogoShowsOnReturn) {
  ProfileWindow w;
  Context& ctx = w.context();
  auto* home = w.push(new HalamanUtama(ctx));
  ProfileWindow::tap(home->findChild<QWidget*>("tab_person"));
  auto* tab = home->findChild<Profile*>();
  ProfileWindow::tap(tab->findChild<QPushButton*>("shortcutProfil"));
  auto* view = qobject_cast<Profil*>(w.root->navigator()->top());
  ASSERT_NE(view, nullptr);
  // A logo stored meanwhile (as the view's upload does) and a theme saved on the way.
  const std::string icon = "dokumen-file/gambar_master_toko/TK0002/profil/2_retail_2240307090503.jpg";
  // The stored icon value is a path relative to the image host, so the same string gives the place
  // of the file below the pictures directory.
  std::filesystem::create_directories((w.server->picturesDir() / icon).parent_path());
  QImage green(64, 64, QImage::Format_RGB32);
  green.fill(QColor(0x2e, 0x7d, 0x32));
  ASSERT_TRUE(green.save(QString::fromStdString((w.server->picturesDir() / icon).string()), "JPEG"));
  // The table is changed first and setToko() called after it, so that the account in the context
  // takes over the new icon.
  db::updateSqlite(ctx.db(), "toko", "icon = ?", "id = ?", {icon, ctx.akun.id_toko});
  account::setToko(ctx);
  ctx.setting.color = 0xff6a1b9a;
  view->findChild<TitleBar*>()->findChild<QAbstractButton*>("backButton")->click();
  ProfileWindow::settle();
  // Looked up again instead of reusing the earlier pointer, since coming back may have rebuilt the
  // tab.
  tab = home->findChild<Profile*>();
  auto* avatar = tab->findChild<FillPicture*>("profileAvatar");
  // The address can change before the picture has loaded, so a pixel is checked too. The stored
  // green is 0x7d, which is 125; JPEG does not keep colours exactly, hence a threshold of 100
  // instead of an equality.
  ASSERT_TRUE(QTest::qWaitFor([&] { return avatar->address().endsWith(QString::fromStdString(icon)) &&
                                           qGreen(avatar->image().pixel(5, 5)) > 100; }, 5000));
  EXPECT_EQ(tab->findChild<TitleBar*>()->color(), QColor::fromRgba(0xff6a1b9a));
}

TEST(ProfileTab, TheProfilShortcutAsksThePinOnlyWithALockRow) {
  ProfileWindow w;
  Context& ctx = w.context();
  // Stores a lock row for "Profil" with the PIN 2468. In the previous test there is no such row,
  // and the same shortcut leads straight to the view.
  ASSERT_TRUE(shell::SImpanKunciMenu(ctx, true, false, "Profil", "2468"));
  auto* home = w.push(new HalamanUtama(ctx));
  ProfileWindow::tap(home->findChild<QWidget*>("tab_person"));
  auto* tab = home->findChild<Profile*>();
  // Closed without the PIN: nothing opens.
  ProfileWindow::tap(tab->findChild<QPushButton*>("shortcutProfil"));
  auto* pin = qobject_cast<SetPin*>(w.dialog());
  ASSERT_NE(pin, nullptr);
  QTest::keyClick(pin, Qt::Key_Escape);
  ProfileWindow::settle();
  EXPECT_EQ(w.dialog(), nullptr);
  EXPECT_EQ(w.root->navigator()->top(), home);
  // A wrong PIN keeps the dialog; the right one opens the view.
  ProfileWindow::tap(tab->findChild<QPushButton*>("shortcutProfil"));
  // The first dialog was closed, so the pointer has to be fetched again from the newly opened one.
  pin = qobject_cast<SetPin*>(w.dialog());
  ASSERT_NE(pin, nullptr);
  QTest::keyClicks(pin->field(), "1111");
  EXPECT_EQ(pin->errorLabel()->text(), "Kode PIN Salah");
  EXPECT_FALSE(qobject_cast<Profil*>(w.root->navigator()->top()));
  // The PIN is checked at its fourth digit, without a button. The right one is typed without
  // clearing the field, so this works only if the wrong entry has been removed; otherwise the
  // field would receive "2468" after "1111".
  QTest::keyClicks(pin->field(), "2468");
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<Profil*>(w.root->navigator()->top()) != nullptr; }, 3000));
  EXPECT_EQ(w.dialog(), nullptr);
}

TEST(ProfileTab, AThemeSavedThroughTheSettingTileShowsOnReturnAndLogoutRefusesOrAsks) {
  ProfileWindow w;
  Context& ctx = w.context();
  // A QPointer becomes null when its object is deleted. The end of this test uses that to check
  // that the logout removed the home page.
  QPointer<HalamanUtama> home = w.push(new HalamanUtama(ctx));
  ProfileWindow::tap(home->findChild<QWidget*>("tab_person"));
  auto* tab = home->findChild<Profile*>();
  ProfileWindow::tap(tab->findChild<QWidget*>("profile_Setting"));
  auto* list = qobject_cast<Setting*>(w.root->navigator()->top());
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->findChild<QAbstractButton*>("closeButton"), nullptr) << "its bar closes it";
  // A theme chosen and saved in the list's theme screen (behind the account password).
  ProfileWindow::tap(list->row("warna_aplikasi"));
  ASSERT_NE(w.dialog(), nullptr);
  QTest::keyClicks(w.dialog()->findChild<SetEditTex*>("logoutPasswordField")->lineEdit(), "demo12345");
  w.press("masukButton");
  auto* tema = qobject_cast<TemaAplikasi*>(w.root->navigator()->top());
  ASSERT_NE(tema, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tema->loaded(); }, 5000));
  QMenu* menu = tema->getDataMenu();
  // Guards the index 2 below, the third entry of the menu. The menu belongs to the caller, which
  // deletes it after use.
  ASSERT_GE(menu->actions().size(), 3);
  menu->actions()[2]->trigger();
  delete menu;
  ProfileWindow::tap(tema->simpanButton());
  w.press("alertYes");
  const QColor saved = QColor::fromRgba(ctx.setting.color);
  EXPECT_EQ(saved, tema->previewColor1());
  // Two pops are needed, from the theme screen to the settings list and from there to the home
  // page. The check in between shows that saving did not close the list.
  w.root->navigator()->pop();
  ProfileWindow::settle();
  ASSERT_EQ(w.root->navigator()->top(), list);
  w.root->navigator()->pop();
  ProfileWindow::settle();
  tab = home->findChild<Profile*>();
  EXPECT_EQ(tab->findChild<TitleBar*>()->color(), saved);

  // With a change waiting in the queue the logout is refused before any password.
  db::insertSqlite(ctx.db(), "m_resubmit", "nama_tabel, status, isi_data", "?, ?, ?",
                   {std::string("t_retail_transaksi"), std::string("insert"), std::string("eyJpZCI6MX0=")});
  ProfileWindow::tap(tab->findChild<QWidget*>("profile_Logout"));
  ASSERT_NE(w.dialog(), nullptr);
  w.press("alertYes");
  EXPECT_EQ(w.lastToast(),
            "Masih Ada Data Yang Belum Resubmit, Silahkan Anda Resubmit Terlebih Dahulu Sebelum Anda Logout");
  // The password was sent once, for the theme. A refused logout must not add a second request.
  EXPECT_EQ(w.server->requestCount("cek-password"), 1) << "only the theme's";
  ProfileWindow::settle();

  // Without it: the password, the wipe, the login.
  db::deleteSqlite(ctx.db(), "m_resubmit", "");
  tab = home->findChild<Profile*>();
  ProfileWindow::tap(tab->findChild<QWidget*>("profile_Logout"));
  w.press("alertYes");
  ASSERT_NE(w.dialog(), nullptr);
  // With the queue empty, the same confirmation now leads to the password dialog instead of the
  // toast.
  ASSERT_EQ(w.dialog()->objectName(), "passwordDialog");
  QTest::keyClicks(w.dialog()->findChild<SetEditTex*>("logoutPasswordField")->lineEdit(), "demo12345");
  w.press("logoutButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<Login*>(w.root->navigator()->top()) != nullptr; }, 5000));
  EXPECT_TRUE(home.isNull()) << "the login took the home page's place";
  EXPECT_TRUE(db::selectSqlite(ctx.db(), "m_akun", "*").empty());
  // The product table itself must be gone, not just its rows, so the question goes to SQLite's own
  // list of tables.
  EXPECT_TRUE(db::selectSqlite(ctx.db(), "sqlite_master", "name", "where name = 't_retail_produk'").empty());
}

}  // namespace
}  // namespace lumora::app
