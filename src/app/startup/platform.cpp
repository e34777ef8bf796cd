#include "app/startup/platform.h"

#include <QApplication>
#include <QGeoPositionInfoSource>

#include "app/common/camera_scanner.h"
#include "app/common/qt_ui.h"
#include "app/net/network_monitor.h"
#include "app/net/threaded_transport.h"
#include "common/context.h"
#include "net/curl_transport.h"

namespace lumora::app {
namespace {

// Position from the desktop's location service; a machine without one answers nothing.
// A read answers the latest fix at once and asks for a fresh one in the background: waiting for
// the service in a nested event loop would hold up whatever else waits beneath it (a server
// request at start-up) for as long as the service takes, up to its 10 s time-out.
class QtPositionSource final : public PositionSource {
 public:
  std::optional<PositionFix> read() override {
    if (!tried_) {
      tried_ = true;
      source_.reset(QGeoPositionInfoSource::createDefaultSource(nullptr));
      if (!source_) return std::nullopt;
      QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                       [this](const QGeoPositionInfo& info) {
                         pending_ = false;
                         if (info.isValid()) last_ = fixOf(info);
                       });
      QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                       [this] { pending_ = false; });
      if (QGeoPositionInfo known = source_->lastKnownPosition(); known.isValid()) last_ = fixOf(known);
    }
    if (source_ && !pending_) {
      pending_ = true;
      source_->requestUpdate(10000);
    }
    return last_;
  }

 private:
  static PositionFix fixOf(const QGeoPositionInfo& info) {
    return PositionFix{info.coordinate().latitude(), info.coordinate().longitude(), false};
  }

  bool tried_ = false;
  bool pending_ = false;
  std::unique_ptr<QGeoPositionInfoSource> source_;
  std::optional<PositionFix> last_;
};

}  // namespace

void installPlatform(Context& ctx) {
  ctx.setPosition(std::make_shared<QtPositionSource>());
  ctx.setTransport(std::make_shared<ThreadedTransport>(std::make_shared<net::CurlTransport>()));
  ctx.setBarcodeScanner(std::make_shared<QtBarcodeScanner>([&ctx]() -> QWidget* {
    auto* ui = dynamic_cast<QtUi*>(&ctx.ui());
    return ui && ui->root() ? ui->root() : QApplication::activeWindow();
  }));
  ctx.setNetwork(std::make_shared<QtNetworkMonitor>());
}

QList<CameraDevice> listCameras() { return modules::cameras(); }

}  // namespace lumora::app
