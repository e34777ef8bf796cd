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
// or nothing when the splash must stay (no server answer, a forced logout, a failed layout download).
std::optional<std::string> setLoading(Context& ctx);

// Chooses the next screen from the local account row; also run after login and logout.
std::optional<std::string> ModulLoading(Context& ctx);

// True when the server's version equals this build's.
bool isCurrentVersion(const Context& ctx);
inline constexpr const char* kAppVersion = "1.0.4";

}  // namespace lumora::startup
