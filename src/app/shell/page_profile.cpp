/*
 * Shows the fixed list of settings as two groups of tiles beside a pane with the chosen one's
 * screen. A tap goes through onTap, which runs logout and synchronisation directly and sends the
 * rest through the menu lock; some classes then ask for the account password as well. Both routes
 * meet in select, which stores the index and redraws tiles and pane from the event loop. The
 * entries have the same JSON shape as the menu page's, so PageContent can dispatch them.
 */
#include "app/shell/page_profile.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "account/logout.h"
#include "account/login.h"
#include "app/account/logout.h"
#include "app/account/sync_tampilan.h"
#include "app/common/dialogs.h"
#include "app/common/guard.h"
#include "app/shell/bio_metric.h"
#include "app/shell/menu_dark_tile.h"
#include "app/shell/page_content.h"
#include "app/shell/page_menu.h"
#include "app/shell/shell_support.h"
#include "common/context.h"

namespace lumora::app {

using Json = nlohmann::ordered_json;

namespace {

// These texts are both the posisi_menu values in the table and the keys setDataListMenu groups by;
// the headings on screen are written separately.
constexpr char kProfil[] = "Pengaturan Profil";
constexpr char kAplikasi[] = "Pengaturan Aplikasi";

// Entries that open only after the account password.
bool asksPassword(const QString& kelas) {
  // Compares the entry's class, not its visible name, so renaming a tile keeps its password
  // question while changing a class in the table can drop it.
  return kelas == "setting_nota" || kelas == "kunci_menu" || kelas == "warna_aplikasi" || kelas == "qris_setting" ||
         kelas == "ppn_setting" || kelas == "reset_transaksi";
}

}  // namespace

// Runs in the constructor's initializer list, before any widget exists, and so must not rely on
// the page's other members.
std::vector<Json> PageProfile::setDataMenu() {
  struct E {
    const char *nama, *posisi, *kelas, *icon;
  };
  static const E kEntries[] = {
      {"Profil", kProfil, "profil", "account_circle"},
      {"Kontak", kProfil, "kontak", "contact_phone"},
      {"Bantuan", kProfil, "bantuan", "help"},
      {"Pengaturan Password", kProfil, "password", "password"},
      {"Koneksi Printer", kAplikasi, "koneksi_printer", "print"},
      {"Pengaturan Nota", kAplikasi, "setting_nota", "note"},
      {"Pengaturan Koneksi", kAplikasi, "setting_koneksi", "wifi"},
      {"Kunci Menu", kAplikasi, "kunci_menu", "lock"},
      {"Tema Aplikasi", kAplikasi, "warna_aplikasi", "palette"},
      {"Ukuran Tulisan", kAplikasi, "ukuran_tulisan", "format_size"},
      {"QRIS Setting", kAplikasi, "qris_setting", "qr_code"},
      {"PPN Setting", kAplikasi, "ppn_setting", "payments"},
      {"Reset Transaksi", kAplikasi, "reset_transaksi", "warning"},
      {"Sync Tampilan Aplikasi", kAplikasi, "sync_data", "sync"},
      {"Logout", kAplikasi, "logout", "logout"},
  };
  std::vector<Json> out;
  // Every entry carries the status "Profil", which PageContent passes to the dispatch; the class
  // tells the entries apart in onTap.
  for (const auto& e : kEntries)
    out.push_back({{"nama", e.nama}, {"posisi_menu", e.posisi}, {"class", e.kelas}, {"status", "Profil"},
                   {"icon", e.icon}});
  return out;
}

PageProfile::PageProfile(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx), entries_(setDataMenu()) {
  setObjectName("PageProfile");
  setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 30, 30, 30);
  row->setSpacing(0);
  QWidget* body = nullptr;
  column_ = makeMenuColumn(&body, &list_);
  row->addWidget(column_);
  // The replace callback is empty, so screens in this pane cannot swap the entry the way those of
  // the menu page can.
  content_ = new PageContent(ctx, Json(), nullptr);
  row->addWidget(content_, 1);
  setDataListMenu();
  // The first display passes the lock of "Profil" once.
  QPointer<PageProfile> self(this);
  // The pane stays empty until the lock opens. selected_ is read at that moment, so a tile chosen
  // in the meantime is the one shown.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    setActionMenu(self->ctx_, self, "Profil", [self](bool open) {
      if (self && open) self->content_->setEntry(self->entries_[self->selected_]);
    });
  });
}

// Each entry gets a tile, and since the table lists the whole profile group first, tiles_[i]
// stands for entries_[i]. Mixing the groups in the table would end that match.
void PageProfile::setDataListMenu() {
  QWidget* focus = QApplication::focusWidget();
  const bool focusInList = focus && list_->parentWidget()->isAncestorOf(focus);
  clearLayout(list_);
  tiles_.clear();
  for (const char* posisi : {kProfil, kAplikasi}) {
    list_->addSpacing(15);
    list_->addWidget(HeaderMenu(ctx_, std::string(posisi) == kProfil ? "PENGATURAN PROFIL" : "PENGATURAN APLIKASI"));
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
      if (entryText(entries_[i], "posisi_menu") != posisi) continue;
      tiles_.append(MenuDarkTileProfile(ctx_, selected_ == i, entries_[i], entryText(entries_[i], "nama"),
                                        entryText(entries_[i], "icon"), [this, i] { onTap(i); }));
      list_->addWidget(tiles_.back());
    }
  }
  list_->addSpacing(20);
  list_->addStretch();
  focusSelectedTile(tiles_, focusInList);
}

// selected_ changes at once but is read again when the timer fires, so two selections in quick
// succession both draw the later one.
void PageProfile::select(int index) {
  selected_ = index;
  QPointer<PageProfile> self(this);
  // Rebuilt once the tap has returned: the tapped tile is among those replaced.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    self->setDataListMenu();
    self->content_->setEntry(self->entries_[self->selected_]);
  });
}

// Needs no started shift, unlike the tiles of the menu page. A tap on "Kontak" passes the lock and
// ends in select(1); "Kunci Menu" passes the lock, then asks for the password, and ends in
// select(7).
void PageProfile::onTap(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  setStatusVersion(ctx_, this);
  const QString kelas = entryText(entries_[index], "class");
  // Logout and sync_data are actions without a screen in the pane, so they return before the lock
  // and leave the highlighted tile alone.
  if (kelas == "logout") {
    Logout(ctx_, this, "");
    return;
  }
  if (kelas == "sync_data") {
    SyncTampilanAplikasi(ctx_, this);
    return;
  }
  QPointer<PageProfile> self(this);
  setActionMenu(ctx_, this, entryText(entries_[index], "nama"), [self, index, kelas](bool open) {
    if (!self || !open) return;
    if (asksPassword(kelas))
      self->onAlertWithCustomContentPressed(index);
    else
      self->select(index);
  });
}

// Nothing is selected until askPassword calls back. The button it hands over locates the dialog to
// close, which happens before the pane is redrawn.
void PageProfile::onAlertWithCustomContentPressed(int index) {
  QPointer<PageProfile> self(this);
  askPassword(ctx_, this, "MASUK", "masukButton", [self, index](QWidget* button) {
    if (!self) return;
    popDialog(button);
    self->select(index);
  });
}

}  // namespace lumora::app
