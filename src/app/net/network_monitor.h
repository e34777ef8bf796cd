#pragma once
#include "common/network.h"

namespace lumora::app {

// The desktop's network state through Qt's network information (NetworkManager and the like). Where the
// desktop offers no such backend, or does not know the state, it answers nothing.
class QtNetworkMonitor final : public NetworkMonitor {
 public:
  QtNetworkMonitor();
  std::optional<ConnectionKind> connection() override;
};

}  // namespace lumora::app
