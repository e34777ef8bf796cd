#include "app/common/assets.h"

#include <QtGlobal>

static void registerAssets() { Q_INIT_RESOURCE(assets); }

namespace lumora::app {
void initAssets() {
  static bool done = false;
  if (!done) registerAssets();
  done = true;
}
}  // namespace lumora::app
