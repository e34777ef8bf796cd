#pragma once
#include <QCameraDevice>
#include <QList>

namespace lumora {
class Context;
}

namespace lumora::app {

// Puts the desktop's platform layers behind the core's interfaces (position source, HTTP transport with
// its time-outs, network state).
void installPlatform(Context& ctx);

// The cameras the desktop offers now (empty on a machine without one).
QList<QCameraDevice> listCameras();

}  // namespace lumora::app
