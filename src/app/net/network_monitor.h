#pragma once
#include "common/network.h"

namespace lumora::app {

// The desktop's network state through Qt's network information (NetworkManager and the like). Where the
// desktop offers no such backend, or does not know the state, it answers nothing.
// The backend (and the network module) is loaded when the state is first asked, not at start.
class QtNetworkMonitor final : public NetworkMonitor {
 public:
  std::optional<ConnectionKind> connection() override;

 private:
  bool asked_ = false;
};

}  // namespace lumora::app
