#pragma once
#include <string>

#include "common/clock.h"

namespace lumora {
class Context;
}

// Loaders of the logged-in state (akun.*) and the start-up token check.
namespace lumora::account {

// Token and cashier shift. Loads the user first, so a shift left open for a day is stopped in the
// user's name (without a user it is left for the next call). Throws when t_checking cannot be read.
void setToken(Context& ctx);
// What the server said of the token: it answered (200, or another status after its toast), it did
// not answer at all (after the toast kTidakTerhubung) or gave a 200 that cannot be applied (after
// "Terjadi Kesalahan"; it is checked again later, as after no answer), or it refused the token (401:
// the forced logout is on its way).
enum class TokenCheck { answered, noAnswer, refused };
// Refreshes account, shop, agent, menus, table counts and version from the server.
TokenCheck cekToken(Context& ctx);
// Whether start-up may go on as the system decides it: only when the server answered.
inline bool deteksiToken(Context& ctx) { return cekToken(ctx) == TokenCheck::answered; }
// Asks the token check's address once, quietly (no message, no forced logout): whether the server
// answers at all.
bool serverAnswers(Context& ctx);
// Asks the token check's address once, quietly, and stores only the server's row count of each
// table (m_mobile_sqlite.total_data); false when no answer in the server's form came.
bool refreshTotals(Context& ctx);
void setUsers(Context& ctx);
void setToko(Context& ctx);
void setAgen(Context& ctx);
// Receipt flags and VAT entry. When the settings rows cannot be read the database is repaired
// (repairDatabase) and the rows are read again once.
void setGetNota(Context& ctx);
// Loads akun.menus: the account's menu tables joined with their definitions.
void loadMenus(Context& ctx);

// Brings back a database whose fixed tables cannot be read: a file that cannot be opened at all is
// moved aside under a dated name and a new one is started; otherwise the missing fixed tables are made
// again (the default settings rows with them). The change queue is never dropped. Then the layout
// count check runs, which downloads the layout into empty layout tables.
void repairDatabase(Context& ctx);

// False, after its toast, when a menu table of the account holds rows of another shop.
bool getIdTokoBerbeda(Context& ctx, const std::string& table);

// The automatic stop's deadline test: true when now is at or past the start's hour plus 24 hours.
// False when start does not parse ("yyyy-MM-dd HH:mm", anything after the minutes ignored).
bool shiftOverdue(const std::string& waktuStart, const LocalTime& now);

inline constexpr const char* kTidakTerhubung = "Tidak Terhubung Ke Server. Silahkan Periksa Jaringan Internet Anda";

}  // namespace lumora::account
