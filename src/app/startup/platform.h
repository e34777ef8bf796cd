#pragma once
#include <QList>

#include "app/common/modules.h"

namespace lumora {
class Context;
}

namespace lumora::app {

// Puts the desktop's platform layers behind the core's interfaces (position source, HTTP transport with
// its time-outs, network state).
void installPlatform(Context& ctx);

// The cameras the desktop offers now (empty on a machine without one); loads the camera module.
QList<CameraDevice> listCameras();

}  // namespace lumora::app
