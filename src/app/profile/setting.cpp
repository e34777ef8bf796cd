/*
 * Draws a fixed table of entries as rows and sends a tap one of three ways: to the layout sync, to
 * the password dialog, or straight to the entry's screen. The direct way and a confirmed password
 * both end in setSetting, which gets the widget from setAction and pushes it. The action string
 * ties the steps together: it names the row, finds the entry in the table and selects the screen.
 */
#include "app/profile/setting.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/account/logout.h"
#include "app/account/sync_tampilan.h"
#include "app/common/dialogs.h"
#include "app/common/header.h"
#include "app/common/navigator.h"
#include "app/profile/pushed_page.h"
#include "app/profile/settings_widgets.h"
#include "app/router/set_action.h"
#include "common/context.h"

namespace lumora::app {

// Each action must be unique, because the row's object name is built from it and tap finds the
// password flag by it. The flag of "sync_data" has no effect, as tap handles that action before it
// looks at the table.
const std::vector<Setting::Entry>& Setting::entries() {
  static const std::vector<Entry> kEntries = {
      {"Kontak", "Kontak Yang Bisa Di Hubungi", "contact_phone", "kontak", false},
      {"Pengaturan Password", "Ubah atau Ganti Password Anda", "password", "password", false},
      {"Koneksi Printer", "Anda Dapat Mencoba Koneksi Printer Bluetooth Untuk Mencetak Nota", "print", "koneksi_printer",
       false},
      {"Pengaturan Nota", "Anda Dapat Merubah Settingan Nota", "receipt_long", "setting_nota", false},
      {"Pengaturan Koneksi", "Anda Dapat Merubah Settingan Koneksi Dari Offline Ke Online", "network_cell",
       "setting_koneksi", true},
      {"Kunci Menu", "Fitur Untuk Mengunci Setiap Menu Agar Lebih Aman", "lock", "kunci_menu", true},
      {"Tema Aplikasi", "Anda Dapat Mengubah Warna Tema Aplikasi Sesuai Keinginan Anda", "palette", "warna_aplikasi",
       true},
      {"Ukuran Tulisan", "Anda Dapat Mengubah Ukuran Tulisan Dari Kecil Ke Besar", "format_size", "ukuran_tulisan",
       false},
      {"QRIS Setting", "Anda Dapat Menambahkan Data QRIS untuk pembayaran NON TUNAI", "qr_code", "qris_setting", true},
      {"Reset Transaksi",
       "Anda Dapat Menghapus Semua Transaksi. Peringatan Data Yang Sudah Di Hapus Tidak Dapat Di Kembalikan", "warning",
       "reset_transaksi", true},
      {"Sync Tampilan Aplikasi", "Mengambil Data Tampilan Aplikasi Terbaru", "sync", "sync_data", false},
  };
  return kEntries;
}

Setting::Setting(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
  auto* col = settingsColumn(this, "Setting");
  col->addWidget(ColorBarr(ctx, "SETTING " + QString::fromStdString(ctx.akun.nama_jenis_usaha).toUpper()));
  getDataSetting();
}

void Setting::getDataSetting() {
  auto* body = new QWidget;
  body->setObjectName("settingListBody");
  auto* list = new QVBoxLayout(body);
  list->setContentsMargins(0, 6, 0, 6);
  list->setSpacing(0);
  QPointer<Setting> self(this);
  for (const auto& e : entries()) {
    const QString action = e.action;
    list->addWidget(settingRow(ctx_, "setting_" + action, e.icon, e.title, e.isi,
                               [self, action] {
                                 if (self) self->tap(action);
                               },
                               ctx_.setting_size.font_sedang, ctx_.setting_size.font_kecil));
  }
  list->addStretch();
  auto* scroll = settingsScroll(body);
  // The column must be installed before this runs, since layout() is null on a widget without one.
  layout()->addWidget(scroll);
}

QWidget* Setting::row(const QString& action) const { return findChild<QWidget*>("setting_" + action); }

// "kunci_menu" has its flag set and goes to the password dialog; "kontak" has not, so the loop
// runs out and its screen opens at once.
void Setting::tap(const QString& action) {
  if (action == "sync_data") {
    SyncTampilanAplikasi(ctx_, this);
    return;
  }
  for (const auto& e : entries())
    if (action == e.action && e.password) {
      onAlertWithCustomContentPressed(action);
      return;
    }
  setSetting(action);
}

void Setting::setSetting(const QString& action) {
  QWidget* screen = setAction(ctx_, action, nlohmann::ordered_json(""), {}, this);
  // Without a widget from setAction nothing is pushed and the list stays as it is.
  if (!screen) return;
  Navigate(this, screen);
  showAsPage(ctx_, screen);
  // The focus goes to the new screen itself, so Escape works there before anything has been
  // clicked.
  screen->setFocus();
}

void Setting::onAlertWithCustomContentPressed(const QString& action) {
  QPointer<Setting> self(this);
  askPassword(ctx_, this, "MASUK", "masukButton", [self, action](QWidget* button) {
    // The dialog is closed by way of its own button, so it goes even when this screen no longer
    // exists. It goes first, so that the new page is not pushed while it is still open.
    popDialog(button);
    if (self) self->setSetting(action);
  });
}

}  // namespace lumora::app
