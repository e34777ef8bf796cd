/*
 * Takes a reading from the context's position source, either to store it in the settings or to
 * tell whether it is mocked; each call reads anew.
 */
#include "common/location.h"

#include "common/context.h"
#include "common/log.h"

namespace lumora {

void getalamat(Context& ctx) {
  auto fix = ctx.position().read();
  if (!fix) return;
  logLine("location: " + shortestDecimal(fix->latitude));
  ctx.setting.latlng = shortestDecimal(fix->latitude) + "," + shortestDecimal(fix->longitude);
  ctx.setting.latitude = fix->latitude;
  ctx.setting.longitude = fix->longitude;
}

bool getMocked(Context& ctx) {
  auto fix = ctx.position().read();
  return fix && fix->mocked;
}

}  // namespace lumora
