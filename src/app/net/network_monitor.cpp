/*
 * Passes each ask on to the network module, flagging only the first one.
 */
#include "app/net/network_monitor.h"

#include "app/common/modules.h"

namespace lumora::app {

std::optional<ConnectionKind> QtNetworkMonitor::connection() {
  const bool first = !asked_;
  asked_ = true;
  return modules::networkConnection(first);
}

}  // namespace lumora::app
