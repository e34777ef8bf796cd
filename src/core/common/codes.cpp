/*
 * Joins the shop id to a moment's zero-padded fields; year % 100 keeps two digits, so 2024 gives
 * 24.
 */
#include "common/codes.h"

#include <fmt/format.h>

#include "common/context.h"

namespace lumora {

std::string getnamafilefoto(const Context& ctx) { return getnamafilefoto(ctx, ctx.clock().now()); }

std::string getnamafilefoto(const Context& ctx, const LocalTime& t) {
  return ctx.akun.id_toko +
         fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}", t.year % 100, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace lumora
