#pragma once
#include <optional>

namespace lumora {

class Context;

enum class ConnectionKind { none, wifi, mobile, ethernet, other };

// The desktop's network state. A machine whose desktop cannot tell answers nothing.
class NetworkMonitor {
 public:
  virtual ~NetworkMonitor() = default;
  virtual std::optional<ConnectionKind> connection() = 0;
};

class NoNetworkMonitor final : public NetworkMonitor {
 public:
  std::optional<ConnectionKind> connection() override { return std::nullopt; }
};

// Whether a connection of this kind reaches the network: Wi-Fi, mobile data and a wired connection
// (a wired till is online), or another medium the desktop reports as online.
bool checkinternet(ConnectionKind kind);
// The desktop's state; where the desktop cannot tell, whether the last request got an answer.
bool checkinternet(Context& ctx);

}  // namespace lumora
