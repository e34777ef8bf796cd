#pragma once
#include <QString>
#include <QWidget>

namespace lumora {
class Context;
}

namespace lumora::app {

// The update offer, asked by the menu entries before they open (they do not wait for it). Answers true
// when this build is current, that is unless the server names a newer version; otherwise it asks
// "Silahkan Anda Update Aplikasi ke Versi …" with the download address shown below the question, and
// answers false at once. "Ya" closes the question, then refuses while changes wait to be resent, and
// otherwise opens the download address when it may be opened.
bool setStatusVersion(Context& ctx, QWidget* context);

// A download address the offer may open: https:// on the configured update host, or this machine's
// devserver (a loopback address with the API's scheme, host and port).
bool updateAddressAllowed(const Context& ctx, const QString& address);

inline constexpr const char* kAlamatUpdateTidakValid = "Alamat Update Aplikasi Tidak Valid";

}  // namespace lumora::app
