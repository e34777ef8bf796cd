#pragma once

namespace lumora {
class Context;

// Reads the position and stores setting.latlng, latitude and longitude; with no position nothing changes.
void getalamat(Context& ctx);
// True when a fresh reading comes from a mock provider (never on a machine without a source).
bool getMocked(Context& ctx);

}  // namespace lumora
