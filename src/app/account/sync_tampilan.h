#pragma once
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// "Sync Tampilan Aplikasi", as the settings list and the settings pane offer it: asks "Yakin Untuk Sync
// Tampilan Aplikasi ?" and on "Ya", a second later, downloads the layout again and refreshes the
// account rows under the wait dialog. "Tidak" sends nothing.
inline constexpr int kSyncDelayMs = 1000;
void SyncTampilanAplikasi(Context& ctx, QWidget* context);

}  // namespace lumora::app
