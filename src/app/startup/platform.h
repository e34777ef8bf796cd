#pragma once
#include <QList>
#include <functional>
#include <memory>

#include "app/common/modules.h"
#include "common/position.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// The desktop's location service, from the position module loaded at the first read; without the module
// there is no position, as on a machine without a location service.
class ModulePositionSource final : public PositionSource {
 public:
  explicit ModulePositionSource(std::function<PositionSource*()> make = modules::positionSource);
  std::optional<PositionFix> read() override;

 private:
  std::function<PositionSource*()> make_;
  bool tried_ = false;
  std::unique_ptr<PositionSource> source_;
};

// Puts the desktop's platform layers behind the core's interfaces (position source, HTTP transport with
// its time-outs, network state).
void installPlatform(Context& ctx);

// The cameras the desktop offers now (empty on a machine without one); loads the camera module.
QList<CameraDevice> listCameras();

}  // namespace lumora::app
