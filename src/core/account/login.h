#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace lumora {
class Context;
}

// Login, the account download and the default settings rows.
namespace lumora::account {

using Json = nlohmann::ordered_json;

// The two placeholder members of the login body (this desktop build has no push registration).
inline constexpr const char* kFirebaseToken = "000000000000000";  // 15 digits
inline constexpr const char* kFirebaseId = "0000000000000";       // 13 digits

inline constexpr const char* kLoginKosong = "Email Atau Password Belum Di Isi";

// The login body as the server expects it.
Json loginBody(const std::string& email, const std::string& password);

// Logs in under the wait dialog: token, this account's layout and tables, account rows, token check,
// default settings. Answers true when the account is stored (the caller then runs ModulLoading);
// false, with the wait dialog closed and a message shown where one is due, otherwise.
bool setLogin(Context& ctx, const std::string& email, const std::string& password);

// Replaces the rows of m_akun, toko, agen and menus by those of the account answer, in one
// transaction; a missing or unstorable agent leaves agen empty. Throws when the rest cannot be stored.
void setgetDashboard(Context& ctx, const Json& answer);

// Seed the default settings rows of one kategori when its row count is not the default one.
void setDataNota(Context& ctx);
void setDataOnlineOffline(Context& ctx);
void setDataTimeline(Context& ctx);

// "Sync Tampilan Aplikasi": the whole layout downloaded again and put in place of the three layout
// tables in one go (no data table is dropped), then the account rows updated in place and the token
// checked, under the wait dialog. Without the whole layout the tables keep the one in use and the
// user is told (no answer: "Tidak Terhubung Ke Server...").
void setgetDashboardupdate(Context& ctx);

}  // namespace lumora::account
