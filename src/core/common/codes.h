#pragma once
#include <string>

namespace lumora {
class Context;

// The code stem: shop id + yyMMdd + HHmmss of now ("12240307090503").
std::string getnamafilefoto(const Context& ctx);

}  // namespace lumora
