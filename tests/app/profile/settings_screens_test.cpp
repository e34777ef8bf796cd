// The settings screens against the devserver: password, receipt, connection and VAT, theme and font
// size, QRIS merchants and the reset of transactions; each looked at pushed and in the home pane.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "app/account/login.h"
#include "app/account/logout.h"
#include "app/common/header.h"
#include "app/forms/check_box.h"
#include "app/profile/qris_setting.h"
#include "app/profile/setting.h"
#include "app/profile/setting_nota.h"
#include "app/profile/setting_password.h"
#include "app/profile/setting_reset.h"
#include "app/profile/setting_tema.h"
#include "app/profile/setting_ukuran.h"
#include "app/profile/pushed_page.h"
#include "app/profile/settings_widgets.h"
#include "app/qris/generate_qris.h"
#include "app/qris/qris_payment.h"
#include "app/router/set_action.h"
#include "app/shell/page_content.h"
#include "app/shell/page_profile.h"
#include "common/base64.h"
#include "devserver/demo_rows.h"
#include "printing/printer_settings.h"
#include "profile/reset_transaksi.h"
#include "settings_shop.h"

namespace lumora::app {
namespace {

using Json = nlohmann::ordered_json;
using lumora::testing::SettingsShop;

using lumora::testing::pushed;

// The steps build on each other: text left in the fields by one part is used by the next, and the
// password changed here is the one the logout and the logins at the end depend on.
TEST(SettingPasswordScreen, RefusalsServerAnswerAndTheNewPassword) {
  SettingsShop s;
  auto* p = pushed<SettingPassword>(s, "password");
  ASSERT_TRUE(p);
  struct Case {
    const char *sekarang, *baru, *konfirmasi, *toast;
  };
  // Each row gets one check further than the row before: current password, new password,
  // confirmation, then the comparison. The last confirmation differs only by a trailing space, so
  // the texts are compared without trimming.
  const Case refused[] = {
      {"", "", "", "Password Sekarang Belum Di Isi"},
      {"demo12345", "", "", "Password Baru Belum Di Isi"},
      {"demo12345", "rahasia123", "", "Konfirmasi Password Baru Belum Di Isi"},
      {"demo12345", "rahasia123", "rahasia123 ", "Password Baru dan Konfirmasi Password Baru Tidak Sesuai. Mohon Periksa"},
  };
  for (const auto& c : refused) {
    // Fields 0, 1 and 2 are the current password, the new one and its confirmation. type() clears
    // a field first, so nothing from the previous case remains.
    for (int i = 0; i < 3; ++i) SettingsShop::type(p->field(i), std::array{c.sekarang, c.baru, c.konfirmasi}[i]);
    s.ui.toasts.clear();
    SettingsShop::tap(p->simpanButton());
    EXPECT_EQ(s.ui.toasts, std::vector<std::string>{c.toast});
    EXPECT_EQ(s.dialog(), nullptr) << "nothing asked, nothing sent";
  }
  EXPECT_EQ(s.server->requestCount("ubah-password"), 0);

  // Each eye shows its own field only.
  EXPECT_TRUE(p->field(1)->isTextHidden());
  // Field 1 still holds "rahasia123" from the last refused case, which gives the eye a text to
  // show.
  SettingsShop::tap(p->eye(1));
  EXPECT_FALSE(p->field(1)->isTextHidden());
  EXPECT_TRUE(p->field(0)->isTextHidden());
  EXPECT_TRUE(p->field(2)->isTextHidden());
  EXPECT_EQ(p->field(1)->lineEdit()->text(), "rahasia123") << "the text stays through the eye";

  // A wrong current password: the server's text, the fields kept.
  SettingsShop::type(p->field(0), "salah");
  // Field 1 is already right, so only the confirmation has to lose its trailing space before the
  // question can appear.
  SettingsShop::type(p->field(2), "rahasia123");
  // Return in the last field must lead to the same question as the save button.
  p->field(2)->lineEdit()->setFocus();
  s.key(Qt::Key_Return);
  EXPECT_EQ(s.dialog()->findChild<QLabel*>("alertText")->text(), "Yakin Mengubah Password ?");
  EXPECT_TRUE(s.grab("settings_password_question.png"));
  s.ui.toasts.clear();
  s.answer("alertYes");
  EXPECT_EQ(s.ui.toasts, std::vector<std::string>{"Password Yang Anda Masukkan Salah"});
  EXPECT_EQ(p->field(0)->lineEdit()->text(), "salah");
  EXPECT_EQ(p->field(2)->lineEdit()->text(), "rahasia123");
  EXPECT_EQ(s.root->dialogs()->openCount(), 0) << "the wait dialog closed";

  SettingsShop::type(p->field(0), "demo12345");
  SettingsShop::tap(p->simpanButton());
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), "Data Berhasil Tersimpan");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p->field(i)->lineEdit()->text(), "") << i;
  // ordered_json compares keys in their order too, so the body must hold password and then
  // password_baru, without the confirmation.
  EXPECT_EQ(Json::parse(s.server->lastRequest("ubah-password")->body),
            (Json{{"password", "demo12345"}, {"password_baru", "rahasia123"}}));

  // After the user's logout the new password logs in, the old one no more.
  Logout(*s.ctx, s.root.get(), "");
  s.answer("alertYes");
  // The logout asks for the password in the same dialog with another button, and it already takes
  // the new one.
  s.masuk("rahasia123", "logoutButton");
  // The login screen comes after the logout has run its course, so it is waited for, up to ten
  // seconds, before the toasts are cleared.
  ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<Login*>(s.top()) != nullptr; }, 10000));
  s.ui.toasts.clear();
  EXPECT_FALSE(account::setLogin(*s.ctx, "retail@lumora.test", "demo12345"));
  EXPECT_EQ(s.ui.toasts, std::vector<std::string>{"Email Atau Password Salah"});
  EXPECT_TRUE(account::setLogin(*s.ctx, "retail@lumora.test", "rahasia123"));
}

// Three screens share one pattern: a control that opens on the stored choice, a save button and a
// question. Escape closes each screen before the next is pushed, so each one opens from the same
// page.
TEST(SettingRowsScreens, OpenOnTheStoredChoiceAndSaveAfterTheQuestion) {
  SettingsShop s;
  auto* nota = pushed<SettingNota>(s, "setting_nota");
  ASSERT_TRUE(nota);
  // control() gives the input of the screen as a general widget; the cast fails if the receipt
  // screen stops using check boxes or the other two stop using radio buttons.
  auto* boxes = qobject_cast<CheckBox*>(nota->control());
  ASSERT_TRUE(boxes);
  ASSERT_EQ(boxes->rows().size(), 6u);
  std::vector<bool> ticked;
  for (auto* b : boxes->rows()) ticked.push_back(b->isChecked());
  EXPECT_EQ(ticked, (std::vector<bool>{true, false, true, true, false, false}));
  EXPECT_TRUE(s.grab("settings_nota.png"));
  // From true, false, true, true, false, false these taps lead to a single tick at index 4.
  for (int i : {0, 2, 3, 4}) SettingsShop::tap(boxes->rows()[i]);  // Kode, Logo, Unit off; Alamat on
  SettingsShop::tap(nota->simpanButton());
  EXPECT_EQ(s.dialog()->findChild<QLabel*>("alertText")->text(), "Yakin Untuk Menyimpan Data ?");
  s.answer("alertNo");
  // The boxes on the screen have changed by now, but the account takes them over only after "Yes".
  EXPECT_TRUE(s.ctx->akun.nota_logo) << "Tidak changes nothing";
  // The ticks survive the refused question, so saving again by Ctrl+S stores them without new
  // taps. The focus goes to the screen itself so that the shortcut reaches it.
  nota->setFocus();
  s.key(Qt::Key_S, Qt::ControlModifier);
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), "Data Berhasil Tersimpan");
  EXPECT_FALSE(s.ctx->akun.nota_logo);
  EXPECT_TRUE(s.ctx->akun.nota_alamat);
  EXPECT_EQ(s.top(), nota) << "the screen stays";
  s.key(Qt::Key_Escape);

  // A shop that chose "Offline": the screen opens on it and changes it.
  s.ctx->db().exec("update m_settingan_aplikasi set status = (nama_fild = 'Offline') where kategori = 'Koneksi'");
  // Pushed only after the update, which sets status to 1 on the "Offline" row and to 0 on the
  // other "Koneksi" rows, so a single choice is stored when the screen opens.
  auto* koneksi = pushed<SettingKoneksi>(s, "setting_koneksi");
  auto* radio = qobject_cast<RadioBottomm*>(koneksi->control());
  ASSERT_TRUE(radio);
  EXPECT_EQ(radio->selection(), "Offline");
  SettingsShop::tap(radio->buttons()[0]);
  SettingsShop::tap(koneksi->simpanButton());
  s.answer("alertYes");
  EXPECT_EQ(profile::settingChosen(*s.ctx, profile::SettingKind::koneksi), "Online & Offline");
  s.key(Qt::Key_Escape);

  // No VAT row yet: "Tidak Ada", nothing selected; saving it warns; a choice is stored.
  auto* ppn = pushed<SettingPPN>(s, "ppn_setting");
  // The variable is used again for the VAT control; the radio buttons of the connection screen
  // went with that screen.
  radio = qobject_cast<RadioBottomm*>(ppn->control());
  ASSERT_EQ(radio->buttons().size(), 2u);
  EXPECT_EQ(radio->buttons()[0]->text(), "PPN 11%");
  EXPECT_EQ(radio->selection(), "Tidak Ada");
  // "Tidak Ada" is what selection() answers when nothing is chosen and has no button of its own,
  // so both buttons must be off.
  EXPECT_FALSE(radio->buttons()[0]->isChecked() || radio->buttons()[1]->isChecked());
  SettingsShop::tap(ppn->simpanButton());
  // The question comes before the check for a missing choice, so "Yes" is needed to reach the
  // warning.
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), "PPN Belum Di Pilih");
  // The second button is the 12% rate: the account must then hold the number 12 as well as the
  // name "PPN 12%".
  SettingsShop::tap(radio->buttons()[1]);
  SettingsShop::tap(ppn->simpanButton());
  s.answer("alertYes");
  EXPECT_EQ(s.ctx->akun.status_ppn, 12);
  EXPECT_EQ(s.ctx->akun.nama_ppn, "PPN 12%");
  EXPECT_TRUE(s.grab("settings_ppn.png"));
}

TEST(ThemeAndFont, APreviewASaveAndTheFontSteps) {
  SettingsShop s;
  // The paper width is stored in the same table as theme and font size. Setting it first lets the
  // test see that neither save overwrites it.
  printing::setPaperWidth(*s.ctx, "72 mm");
  auto* tema = pushed<TemaAplikasi>(s, "warna_aplikasi");
  ASSERT_TRUE(tema);
  // The themes come from the server after the screen opens, and the menu can list them only once
  // they are loaded.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tema->loaded(); }, 5000));
  QMenu* menu = tema->getDataMenu();
  ASSERT_EQ(menu->actions().size(), 4);
  EXPECT_EQ(menu->actions()[3]->text(), "merah_bata");
  // Kept to prove two things: that the preview changes, and that the stored colour does not change
  // with it.
  const QColor before = tema->previewColor1();
  menu->actions()[2]->trigger();  // "Merah Bata" and "merah_bata" share a key: the last one shows
  EXPECT_EQ(tema->chosenKey(), "merah_bata");
  // The stored text is "0XFFB23A3A": FF is the alpha, then B2, 3A and 3A are red, green and blue.
  EXPECT_EQ(tema->previewColor1(), QColor(0xb2, 0x3a, 0x3a)) << "0XFF read as a colour";
  EXPECT_EQ(tema->previewColor2(), QColor(0xe0, 0x8e, 0x45));
  EXPECT_NE(tema->previewColor1(), before);
  EXPECT_EQ(s.ctx->setting.color, before.rgba()) << "only the preview until saved";
  // The menu belongs to the caller, so the test deletes it once the choice is made.
  delete menu;
  EXPECT_TRUE(s.grab("settings_tema.png"));
  SettingsShop::tap(tema->simpanButton());
  s.answer("alertYes");
  // The setting is a number in the order alpha, red, green, blue, the same layout that
  // QColor::rgba() gives.
  EXPECT_EQ(s.ctx->setting.color, 0xffb23a3au);
  const Json row = db::selectSqlite(s.db(), "m_warna_aplikasi", "nama_warna, color, color_background, ukuran_kertas")[0];
  // The row is compared whole and in column order, so the select above and this object must list
  // their columns alike.
  EXPECT_EQ(row, (Json{{"nama_warna", "merah_bata"}, {"color", "0XFFB23A3A"}, {"color_background", "0XFFE08E45"},
                       {"ukuran_kertas", "72 mm"}}));
  s.key(Qt::Key_Escape);

  auto* ukuran = pushed<UkuranTulisan>(s, "ukuran_tulisan");
  ASSERT_TRUE(ukuran);
  const double offsets[] = {-5, -2.5, 0, 2.5, 5};
  // The taps give 5, then -5, then 2.5. Each is stored at once without a question, and the checks
  // after the loop count on 2.5 being the last.
  for (int i : {4, 0, 3}) {
    SettingsShop::tap(ukuran->row(i));
    QApplication::processEvents();
    EXPECT_EQ(ukuran->offset(), offsets[i]);
    EXPECT_EQ(s.ctx->setting.ukuran_tulisan, offsets[i]);
    EXPECT_EQ(db::selectSqlite(s.db(), "m_warna_aplikasi", "ukuran_tulisan")[0]["ukuran_tulisan"].get<double>(), offsets[i]);
  }
  // Each row shows its title in the size it offers, so row 3 adds its own 2.5 to the medium size
  // and rounds the sum to whole pixels.
  EXPECT_DOUBLE_EQ(ukuran->row(3)->findChild<QLabel*>("settingRowTitle")->font().pixelSize(),
                   std::round(s.ctx->setting_size.font_sedang + 2.5));
  EXPECT_TRUE(s.grab("settings_ukuran.png"));
  EXPECT_EQ(printing::storedPaperWidth(*s.ctx), "72 mm") << "the paper width survives both";
  // Adding 0.5 before the cast rounds to the nearest pixel: 14.4 becomes 14 and 14.5 becomes 15.
  EXPECT_EQ(s.root->font().pixelSize(), static_cast<int>(s.ctx->setting_size.font_sedang + 0.5))
      << "screens built from now on take the new size";

  // Without the server no theme is offered and the preview keeps the colours.
  s.key(Qt::Key_Escape);
  s.ctx->setTransport(std::make_shared<net::CurlTransport>());
  s.server->stop();
  tema = pushed<TemaAplikasi>(s, "warna_aplikasi");
  // loaded() must turn true after a failed request as well, or the screen would wait for its
  // themes without end.
  ASSERT_TRUE(QTest::qWaitFor([&] { return tema->loaded(); }, 5000));
  EXPECT_TRUE(tema->themes().empty());
  // The colour in the settings is the one saved earlier in this test, so the preview shows that
  // and no default.
  EXPECT_EQ(tema->previewColor1(), QColor::fromRgba(s.ctx->setting.color));
}

TEST(QrisSettingScreen, AddOpenAndDeleteMerchants) {
  SettingsShop s;
  auto* q = pushed<QrisSetting>(s, "qris_setting");
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->rows().isEmpty());
  EXPECT_EQ(q->findChild<QLabel*>("qrisSettingEmpty")->text(), "Data QRIS  Belum Di Tambahkan");
  EXPECT_TRUE(s.grab("settings_qris_empty.png"));

  // The code is taken from the demo rows of shop 2, so the scanner gets one with valid content and
  // the stored row can be compared with it.
  const std::string code = devserver::demoRows(2, "retail").at("t_qris_unit_usaha")[0]["qrcode_lengkap"];
  SettingsShop::tap(q->tambahButton());
  auto* scanner = qobject_cast<QrisScannerDialog*>(s.dialog());
  ASSERT_TRUE(scanner);
  // The scanner may hold more than one text field, so the right one is found by its label; type()
  // fails the test if it is still null.
  SetEditTex* typed = nullptr;
  for (auto* f : scanner->findChildren<SetEditTex*>())
    if (f->label() == "Kode QRIS") typed = f;
  // One space after a valid code is enough to have it refused, so the code is checked as typed.
  SettingsShop::type(typed, QString::fromStdString(code + " "));
  s.ui.toasts.clear();
  SettingsShop::tap(scanner->findChild<QPushButton*>("prosesQris"));
  EXPECT_EQ(s.ui.toasts, std::vector<std::string>{"Ada Kesalahan Pada Kode QRCode"});
  EXPECT_EQ(s.dialog(), scanner) << "nothing stored";
  SettingsShop::type(typed, QString::fromStdString(code));
  SettingsShop::tap(scanner->findChild<QPushButton*>("prosesQris"));
  auto* card = s.dialog()->findChild<GenerateQris*>();
  ASSERT_TRUE(card);
  // On a new code the button of the card stores the merchant after the question; on a stored one,
  // further down, the same button deletes.
  SettingsShop::tap(card->button());
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), "Berhasil Tersimpan");
  s.root->dialogs()->popDialog();  // the scanner, left open by a typed code
  QTest::qWait(20);
  ASSERT_EQ(q->rows().size(), 1);
  // Read from the server's own table, which proves that the merchant was sent and not just listed
  // on the screen.
  const Json stored = s.server->tableRows(2, "t_qris_unit_usaha");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["qrcode_lengkap"], code);
  const QString nmid = q->rows()[0]->findChild<QLabel*>("qrisEntrySubtitle")->text();
  EXPECT_TRUE(nmid.startsWith("NMID : ")) << nmid.toStdString();
  EXPECT_TRUE(s.grab("settings_qris_list.png"));

  // A refused delete keeps the sheet and the row.
  SettingsShop::tap(q->rows()[0]);
  // The sheet is a new one, so the pointer to the card that stored the merchant must not be used
  // any more.
  card = s.dialog()->findChild<GenerateQris*>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->mode(), GenerateQris::view);
  EXPECT_TRUE(s.grab("settings_qris_card.png"));
  // The delete address ends in the encoded condition, for instance "id=5 and id_toko=2" for row 5.
  // Spacing and order must match what the screen sends, or the prepared failure would not meet the
  // request.
  const std::string condition = "id=" + std::to_string(stored[0]["id"].get<int64_t>()) + " and id_toko=2";
  s.server->failNext("delete-t_qris_unit_usaha/" + base64encode(condition), 400, "Data Tidak Ditemukan");
  s.ui.toasts.clear();
  SettingsShop::tap(card->button());
  s.answer("alertYes");
  EXPECT_EQ(s.ui.toasts, std::vector<std::string>{"Data Tidak Ditemukan"});
  EXPECT_EQ(s.dialog()->findChild<GenerateQris*>(), card) << "the sheet stays";
  EXPECT_EQ(q->rows().size(), 1);
  EXPECT_EQ(s.server->tableRows(2, "t_qris_unit_usaha").size(), 1u);
  // The failure was set for one request only, so the same button on the same sheet now reaches the
  // table.
  SettingsShop::tap(card->button());
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), "Berhasil Terhapus");
  // The list is read again once the sheet is gone, a turn of the event loop later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return q->rows().isEmpty(); }, 5000));
  EXPECT_TRUE(s.server->tableRows(2, "t_qris_unit_usaha").empty());
}

TEST(ResetSettingScreen, TheKindsTheQuestionAndTheReset) {
  SettingsShop s;
  // The variable may share its name with the namespace: before "::" the compiler looks only for
  // namespaces and types.
  auto& db = s.db();
  db::insertSqlite(db, "t_retail_transaksi", "id_toko, kode_transaksi, id_jenis_transaksi", "2, 'PJ-1', 7");
  db::insertSqlite(db, "t_retail_transaksi_log", "id_toko, kode_transaksi, id_jenis_transaksi, jumlah, total", "2, 'PJ-1', 7, 1, 5000");
  // The same sale, PJ-1 of kind 7, is put in the local tables and on the server, so the reset can
  // be seen to clear both sides.
  s.server->seedRows(2, "t_retail_transaksi", Json::array({{{"kode_transaksi", "PJ-1"}, {"id_jenis_transaksi", 7}}}));
  auto* r = pushed<ResetSetting>(s, "reset_transaksi");
  ASSERT_TRUE(r);
  ASSERT_TRUE(QTest::qWaitFor([&] { return r->loaded(); }, 5000));
  std::vector<std::string> ids;
  for (const auto& k : r->kinds()) ids.push_back(k.id);
  // The kinds keep their own ids and 9 is not among them, so a row is found by id and not by
  // position.
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "10"}));
  EXPECT_TRUE(s.grab("settings_reset.png"));

  SettingsShop::tap(r->row("7"));
  EXPECT_EQ(s.dialog()->findChild<QLabel*>("alertText")->text(),
            "Yakin Untuk Reset Transaksi ?, Semua Data Transaksi Penjualan Akan Di Hapus !");
  s.answer("alertNo");
  EXPECT_EQ(s.server->requestCount("transaksi-hapus"), 0);

  // A row still waiting to be sent again blocks the reset, and the refusal comes after the
  // question but before a request goes out.
  db::insertSqlite(db, "m_resubmit", "nama_tabel, status, isi_data, id_toko", "'t_retail_transaksi', 'insert', 'e30=', '2'");
  SettingsShop::tap(r->row("7"));
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), profile::kResetMasihAdaResubmit);
  EXPECT_EQ(s.server->requestCount("transaksi-hapus"), 0);
  // With the queue emptied, nothing stands in the way of the next attempt.
  db::deleteSqlite(db, "m_resubmit");

  // The second way to start a reset: Return on the focused row must ask the same question as a
  // click.
  r->row("7")->setFocus();
  s.key(Qt::Key_Return);
  s.answer("alertYes");
  EXPECT_EQ(s.lastToast(), "Data Penjualan Berhasil Tereset");
  EXPECT_EQ(db::selectSqlite(db, "t_retail_transaksi_log", "count(*) n")[0]["n"], 0);
  EXPECT_TRUE(s.server->tableRows(2, "t_retail_transaksi").empty());
  EXPECT_EQ(s.top(), r) << "the screen stays with its list";
  EXPECT_EQ(s.root->dialogs()->openCount(), 0);
}

// Every settings screen looked at, pushed from the list and in the home screen's pane, at both sizes.
TEST(SettingsLook, EveryScreenPushedAndInThePane) {
  // Used twice: each action is opened as a page, and the pane loop visits only the menu entries
  // whose class is in this list.
  const char* actions[] = {"password",       "koneksi_printer", "setting_nota", "setting_koneksi", "kunci_menu",
                           "warna_aplikasi", "ukuran_tulisan",  "qris_setting", "ppn_setting",     "reset_transaksi"};
  for (QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
    SCOPED_TRACE(size.width());
    // Each size gets its own shop, server and window, because the fixture computes the shared
    // sizes from the window size it is given.
    SettingsShop s(size);
    // The width is part of each picture's name, so the second size does not overwrite the first:
    // settings_page_password_1366.png and settings_page_password_1024.png.
    const QString w = QString::number(size.width());
    auto* list = s.push(new Setting(*s.ctx));
    EXPECT_TRUE(s.grab("settings_list_" + w + ".png"));
    for (const char* action : actions) {
      // The screen is built straight from its action, so the password that the list asks for on
      // some entries does not come up here.
      QWidget* screen = setAction(*s.ctx, action, Json(""), {}, list);
      showAsPage(*s.ctx, screen);
      s.push(screen);
      QTest::qWait(150);  // the themes and kinds arrive
      EXPECT_TRUE(screen->findChild<QAbstractButton*>("backButton")) << action;
      EXPECT_TRUE(s.grab(QString("settings_page_%1_%2.png").arg(action, w)));
      // Closing the page brings the list back on top, so each screen is pushed from the list and
      // the pages do not pile up.
      Finish(screen);
      QApplication::processEvents();
    }
    auto* pane = s.push(new PageProfile(*s.ctx));
    for (const auto& entry : PageProfile::setDataMenu()) {
      const QString kelas = QString::fromStdString(entry["class"].get<std::string>());
      // The search value is a std::string, so the comparison with the array's C strings goes by
      // content and not by address.
      if (std::find(std::begin(actions), std::end(actions), kelas.toStdString()) == std::end(actions)) continue;
      pane->content()->setEntry(entry);
      QTest::qWait(150);
      QWidget* screen = pane->content()->screen();
      ASSERT_TRUE(screen);
      // The name tells a real screen from a placeholder page, so an entry without a screen of its
      // own fails here.
      EXPECT_EQ(screen->objectName().startsWith("placeholder"), false) << kelas.toStdString();
      EXPECT_FALSE(screen->findChild<QAbstractButton*>("backButton")) << "in the pane none: " << kelas.toStdString();
      EXPECT_TRUE(s.grab(QString("settings_pane_%1_%2.png").arg(kelas, w)));
    }
  }
}

}  // namespace
}  // namespace lumora::app
