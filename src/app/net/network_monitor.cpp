#include "app/net/network_monitor.h"

#include <QNetworkInformation>

namespace lumora::app {

std::optional<ConnectionKind> QtNetworkMonitor::connection() {
  if (!loaded_ && !QNetworkInformation::instance())
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
  loaded_ = true;
  QNetworkInformation* info = QNetworkInformation::instance();
  if (!info) return std::nullopt;
  switch (info->reachability()) {
    case QNetworkInformation::Reachability::Unknown:
      return std::nullopt;
    case QNetworkInformation::Reachability::Disconnected:
      return ConnectionKind::none;
    default:
      break;
  }
  if (!info->supports(QNetworkInformation::Feature::TransportMedium)) return ConnectionKind::other;
  switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
      return ConnectionKind::ethernet;
    case QNetworkInformation::TransportMedium::WiFi:
      return ConnectionKind::wifi;
    case QNetworkInformation::TransportMedium::Cellular:
      return ConnectionKind::mobile;
    default:
      return ConnectionKind::other;
  }
}

}  // namespace lumora::app
