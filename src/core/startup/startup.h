#pragma once
#include <optional>
#include <string>

namespace lumora {
class Context;
}

// The start-up order of the core: appearance row, token, layout check, and the choice of first screen.
namespace lumora::startup {

// Opens the database and reads the appearance row into setting.*; never fails.
void setWarnaApp(Context& ctx);

// The splash's loads. Answers the action word of the screen to open ("login" or "halamanutama"),
// or nothing when the splash must stay (a refused token, a failed layout download).
std::optional<std::string> setLoading(Context& ctx);

// Chooses the next screen from the local account row; also run after login and logout. With an
// account and no answer from the server the home screen opens on the local data all the same, with
// connection.token_unchecked set: the token is checked again once the server answers (recheckToken).
// Only a token the server refuses keeps the current screen (the forced logout is then on its way).
std::optional<std::string> ModulLoading(Context& ctx);

// The token check of an offline start, tried again: quietly while the server stays silent (false);
// once it answers, the whole check with its messages (a 401 starts the forced logout), the account,
// shop and agent loaded again, and the unfinished downloads and the QRIS code tables started (true).
bool recheckToken(Context& ctx);

// Dotted version numbers compared part by part as numbers ("1.0.10" after "1.0.9", "1.1" = "1.1.0"):
// below, equal or above 0. Nothing when either text is not such a number ("", "1.0.x").
std::optional<int> compareVersions(const std::string& a, const std::string& b);
// Whether the server names a newer version than this build's; an empty or unreadable one names none.
bool serverVersionIsNewer(const Context& ctx);
// True unless the server names a newer version (the update offer's answer).
inline bool isCurrentVersion(const Context& ctx) { return !serverVersionIsNewer(ctx); }
inline constexpr const char* kAppVersion = "1.0.4";
// The update offer's question for the server's version.
std::string updateQuestion(const Context& ctx);

}  // namespace lumora::startup
