#pragma once
// How a sales commission is shown: it is kept as a fraction ("0.05") and read as a percentage ("5 %").
#include <string>

#include "sales/row_values.h"

namespace lumora::sales {

// The fraction as the percentage it is: "0.05" gives "5", 0.125 gives "12.5". A text that is no
// number, and a number above one (a percentage already), is shown as it stands.
std::string percentOfFraction(const Row& fraction);

// A line's sales person: "Sales " + name + " / " + the commission as a percentage + " %".
std::string salesCommissionText(const std::string& nama, const Row& fraction);

}  // namespace lumora::sales
