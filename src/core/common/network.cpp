/*
 * Decides whether the program counts as online; with no desktop state and no request yet, it does
 * not.
 */
#include "common/network.h"

#include "common/context.h"

namespace lumora {

bool checkinternet(ConnectionKind kind) { return kind != ConnectionKind::none; }

bool checkinternet(Context& ctx) {
  if (auto kind = ctx.network().connection()) return checkinternet(*kind);
  return ctx.connection.last_answered.value_or(false);
}

}  // namespace lumora
