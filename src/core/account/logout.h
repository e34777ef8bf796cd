#pragma once
#include <string>

namespace lumora {
class Context;
}

// Logout: the checks before it and the wipe of the account's data.
namespace lumora::account {

inline constexpr const char* kLogoutTanya = "Yakin Untuk Logout Aplikasi ? Peringatan Seluruh Data Akan Terhapus.";
inline constexpr const char* kMasihAdaResubmit =
    "Masih Ada Data Yang Belum Resubmit, Silahkan Anda Resubmit Terlebih Dahulu Sebelum Anda Logout";

// Whether the change queue holds a change of the logged-in account's shop that has not reached the
// server (sync::jumlahResubmit); another shop's queued changes wait for that shop's next login.
bool queueHoldsRows(Context& ctx);

// Lets the server check the account's password; true on its answer ({"status": text} with 200; the
// API client shows what is due otherwise, and a 401 starts the forced logout).
bool cekPassword(Context& ctx, const std::string& password);

// The wipe, under the wait dialog: the token becomes the configured default token, every form slot is
// emptied, every server-defined table is dropped and the layout tables are emptied in one transaction,
// then the layout for the default token is downloaded. Settings, appearance, menu lock, pictures and
// the change queue stay as they are, and so does the counters' open work (keepCounterWork).
void setLogout(Context& ctx);

}  // namespace lumora::account
