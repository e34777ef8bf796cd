#pragma once
#include <string>

namespace lumora {

// A list row's right-hand text for the column it shows: an amount of money (a price, a total, a
// salary) in the money format every screen uses, any other value as it stands.
std::string listRightText(const std::string& column, const std::string& value);

}  // namespace lumora
