#pragma once
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// "Sync Tampilan Aplikasi", as the profile page and the settings list offer it: asks "Yakin Untuk Sync
// Tampilan Aplikasi ?" and on "Ya" downloads the layout again and refreshes the account rows under the
// wait dialog.
void SyncTampilanAplikasi(Context& ctx, QWidget* context);

}  // namespace lumora::app
