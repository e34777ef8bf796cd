/*
 * Supplies the context with its desktop services for position, transport, scanning and network
 * state. The position source is created only at its first read, so installing it loads nothing.
 */
#include "app/startup/platform.h"

#include <QApplication>

#include "app/common/camera_scanner.h"
#include "app/common/qt_ui.h"
#include "app/net/network_monitor.h"
#include "app/net/threaded_transport.h"
#include "common/context.h"
#include "net/curl_transport.h"

namespace lumora::app {

ModulePositionSource::ModulePositionSource(std::function<PositionSource*()> make) : make_(std::move(make)) {}

std::optional<PositionFix> ModulePositionSource::read() {
  // Kept apart from source_, so a factory that returned null is not called again at each read.
  if (!tried_) {
    tried_ = true;
    source_.reset(make_ ? make_() : nullptr);
  }
  return source_ ? source_->read() : std::nullopt;
}

void installPlatform(Context& ctx) {
  ctx.setPosition(std::make_shared<ModulePositionSource>());
  ctx.setTransport(std::make_shared<ThreadedTransport>(std::make_shared<net::CurlTransport>()));
  // The parent window is looked up when the scanner asks; ctx is captured by reference and must
  // still exist then.
  ctx.setBarcodeScanner(std::make_shared<QtBarcodeScanner>([&ctx]() -> QWidget* {
    auto* ui = dynamic_cast<QtUi*>(&ctx.ui());
    return ui && ui->root() ? ui->root() : QApplication::activeWindow();
  }));
  ctx.setNetwork(std::make_shared<QtNetworkMonitor>());
}

QList<CameraDevice> listCameras() { return modules::cameras(); }

}  // namespace lumora::app
