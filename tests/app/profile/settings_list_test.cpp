// The settings list as the profile tab of the tabbed home page pushes it: its eleven entries, the way
// back, the password gate and the layout re-sync.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/common/header.h"
#include "app/printing/printer_bluetoth.h"
#include "app/profile/setting.h"
#include "app/profile/setting_password.h"
#include "app/profile/setting_tema.h"
#include "app/shell/halaman_utama.h"
#include "app/shell/kunci_menu.h"
#include "settings_shop.h"

namespace lumora::app {
namespace {

using lumora::testing::SettingsShop;

// The list, reached as the user reaches it: the profile tab's "Setting" tile.
Setting* openList(SettingsShop& s) {
  auto* home = s.push(new HalamanUtama(*s.ctx));
  SettingsShop::tap(home->findChild<QWidget*>("tab_person"));
  QApplication::processEvents();
  SettingsShop::tap(home->findChild<QWidget*>("profile_Setting"));
  // A top screen of another type makes the cast null, so each test asserts the result before it
  // uses the list.
  return qobject_cast<Setting*>(s.top());
}

// The rows are read first, then four entries are opened and left both by mouse and by keyboard.
// The list itself is left last, because its rows are needed until then.
TEST(SettingsList, ElevenEntriesAndTheWayBack) {
  SettingsShop s;
  Setting* list = openList(s);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->findChild<TitleBar*>()->fullTitle(), "SETTING " + QString::fromStdString(s.ctx->akun.nama_jenis_usaha).toUpper());
  const char* titles[] = {"Kontak", "Pengaturan Password", "Koneksi Printer", "Pengaturan Nota", "Pengaturan Koneksi",
                          "Kunci Menu", "Tema Aplikasi", "Ukuran Tulisan", "QRIS Setting", "Reset Transaksi",
                          "Sync Tampilan Aplikasi"};
  // The size is fixed before the loop indexes both arrays. Entry i must carry title i, so a new or
  // moved entry needs the same change in titles.
  ASSERT_EQ(Setting::entries().size(), 11u);
  for (size_t i = 0; i < 11; ++i) {
    QWidget* row = list->row(Setting::entries()[i].action);
    ASSERT_TRUE(row) << titles[i];
    EXPECT_EQ(row->findChild<QLabel*>("settingRowTitle")->text(), titles[i]);
  }
  EXPECT_EQ(list->row("reset_transaksi")->findChild<QLabel*>("settingRowIsi")->text(),
            "Anda Dapat Menghapus Semua Transaksi. Peringatan Data Yang Sudah Di Hapus Tidak Dapat Di Kembalikan");
  EXPECT_TRUE(s.grab("settings_list.png"));

  // Pages pushed from the list go back by their arrow and by Escape; so does the list itself.
  for (const char* action : {"password", "koneksi_printer", "ukuran_tulisan", "setting_nota"}) {
    SCOPED_TRACE(action);
    SettingsShop::tap(list->row(action));
    QWidget* page = s.top();
    ASSERT_NE(page, list);
    auto* back = page->findChild<QAbstractButton*>("backButton");
    ASSERT_TRUE(back);
    SettingsShop::tap(back);
    ASSERT_EQ(s.top(), list);
    // key() sends to the focused widget, so the row gets the focus by hand after the click on the
    // arrow; otherwise Return could land elsewhere.
    list->row(action)->setFocus();
    s.key(Qt::Key_Return);  // Enter opens the focused entry
    ASSERT_NE(s.top(), list);
    s.top()->setFocus();
    s.key(Qt::Key_Escape);
    ASSERT_EQ(s.top(), list);
  }
  // The tap has to come before the cast, so both sit in a lambda that is called on the spot.
  auto* printer = [&] {
    SettingsShop::tap(list->row("koneksi_printer"));
    return qobject_cast<PrinterBluetoth*>(s.top());
  }();
  ASSERT_TRUE(printer) << "the printer screen with its title-only bar";
  EXPECT_FALSE(printer->findChild<QAbstractButton*>("closeButton"));
  s.key(Qt::Key_Escape);
  list->setFocus();
  // The first Escape closed the printer screen and this one leaves the list, so another screen
  // must be on top afterwards.
  s.key(Qt::Key_Escape);
  EXPECT_NE(s.top(), list);
  EXPECT_EQ(s.ui.toasts, std::vector<std::string>{});
}

TEST(SettingsList, GuardedEntriesAskThePasswordAndTheServerDecides) {
  SettingsShop s;
  Setting* list = openList(s);
  ASSERT_TRUE(list);
  SettingsShop::tap(list->row("kunci_menu"));
  ASSERT_TRUE(s.dialog());
  EXPECT_EQ(s.dialog()->findChild<QLabel*>("passwordDialogTitle")->text(), "MASUKKAN PASSWORD ANDA");
  EXPECT_TRUE(s.grab("settings_list_password.png"));
  auto* field = s.dialog()->findChild<SetEditTex*>("logoutPasswordField");
  for (const QString& wrong : {QString("salah"), QString()}) {
    // Emptied on each pass, so the comparison with a one-element vector proves that this attempt
    // gave exactly one toast.
    s.ui.toasts.clear();
    s.masuk(wrong);
    EXPECT_EQ(s.ui.toasts, std::vector<std::string>{"Password Yang Anda Masukkan Salah"}) << wrong.toStdString();
    ASSERT_TRUE(s.dialog()) << "the dialog stays";
    EXPECT_EQ(field->lineEdit()->text(), "") << "and is empty";
    // The slot must be empty after a refusal, and again after the right password below, so no
    // typed password stays behind in it.
    EXPECT_EQ(s.ctx->formSlots.EditTextku("10"), "");
  }
  EXPECT_EQ(s.top(), list);
  EXPECT_EQ(s.server->requestCount("cek-password"), 2) << "an empty password is sent too";
  // The loop tries "salah" first and the empty text second, so the last of the two requests
  // carries the empty password.
  EXPECT_EQ(s.server->lastRequest("cek-password")->body, R"({"password":""})");
  s.masuk("demo12345");
  EXPECT_EQ(s.dialog(), nullptr);
  ASSERT_TRUE(qobject_cast<KunciMenu*>(s.top()));
  EXPECT_TRUE(s.top()->findChild<QAbstractButton*>("backButton")) << "a save button only was a trap";
  EXPECT_EQ(s.ctx->formSlots.EditTextku("10"), "");
  s.key(Qt::Key_Escape);
  EXPECT_EQ(s.top(), list);

  // Each opening asks again.
  SettingsShop::tap(list->row("warna_aplikasi"));
  // The password accepted for "kunci_menu" a moment ago does not count for this entry.
  ASSERT_TRUE(s.dialog());
  s.masuk("demo12345");
  EXPECT_TRUE(qobject_cast<TemaAplikasi*>(s.top()));
}

TEST(SettingsList, SyncTampilanAsksThenTakesTheLayoutOrKeepsIt) {
  SettingsShop s;
  Setting* list = openList(s);
  ASSERT_TRUE(list);
  // Counted while the server still answers; the failed sync at the end must leave the same number
  // of rows.
  const int64_t menus = db::selectSqlite(s.db(), "m_mobile_menu", "count(*) n")[0]["n"].get<int64_t>();
  SettingsShop::tap(list->row("sync_data"));
  EXPECT_EQ(s.dialog()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Sync Tampilan Aplikasi ?");
  s.answer("alertNo");
  // Longer than the one-second delay before a confirmed sync sends, so a request wrongly started
  // by "Tidak" would be counted by now.
  QTest::qWait(1200);
  EXPECT_EQ(s.server->requestCount("manajemen-widget"), 0) << "Tidak sends nothing";

  SettingsShop::tap(list->row("sync_data"));
  s.answer("alertYes");
  EXPECT_EQ(s.server->requestCount("manajemen-widget"), 0) << "a second later";
  // The token request is the one waited for; once it is counted, the layout request must have been
  // counted too, exactly once. Both counts start at zero because the fixture resets them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return s.server->requestCount("deteksi-token-mobile/Windows") == 1; }, 5000));
  EXPECT_EQ(s.server->requestCount("manajemen-widget"), 1);
  EXPECT_EQ(s.root->dialogs()->openCount(), 0);
  EXPECT_EQ(s.top(), list);

  // The server away: the layout and the menus stay, the user is told.
  s.ctx->setTransport(std::make_shared<net::CurlTransport>());
  // The fixture's destructor stops the server once more, so stop() has to accept a second call.
  s.server->stop();
  s.ui.toasts.clear();
  SettingsShop::tap(list->row("sync_data"));
  s.answer("alertYes");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !s.ui.toasts.empty(); }, 5000));
  EXPECT_EQ(s.ui.toasts, std::vector<std::string>{account::kTidakTerhubung});
  EXPECT_EQ(db::selectSqlite(s.db(), "m_mobile_menu", "count(*) n")[0]["n"], menus);
  EXPECT_FALSE(s.ctx->akun.menus.empty());
  EXPECT_EQ(s.top(), list);
}

}  // namespace
}  // namespace lumora::app
