#pragma once
#include <string>

#include "common/clock.h"

namespace lumora {
class Context;

// The code stem: shop id + yyMMdd + HHmmss of now ("12240307090503").
std::string getnamafilefoto(const Context& ctx);
// The same stem for a given moment.
std::string getnamafilefoto(const Context& ctx, const LocalTime& t);

}  // namespace lumora
