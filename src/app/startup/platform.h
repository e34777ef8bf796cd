#pragma once

namespace lumora {
class Context;
}

namespace lumora::app {

// Puts the desktop's platform layers behind the core's interfaces (position source, HTTP transport).
void installPlatform(Context& ctx);

}  // namespace lumora::app
