#pragma once

namespace lumora {
class Context;

// Reads the position and stores setting.latlng, latitude and longitude; with no position nothing changes.
void getalamat(Context& ctx);
// True when a fresh reading comes from a mock provider (never on a machine without a source).
bool getMocked(Context& ctx);

enum class ConnectionKind { none, wifi, mobile, ethernet, other };
// True only for Wi-Fi and mobile data, as the system defines it.
bool checkinternet(ConnectionKind kind);

}  // namespace lumora
