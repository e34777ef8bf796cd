#pragma once
#include <string>
#include <string_view>

namespace lumora {

std::string base64encode(std::string_view bytes);
// Throws std::invalid_argument on text that is not Base64.
std::string base64decode(std::string_view text);

}  // namespace lumora
