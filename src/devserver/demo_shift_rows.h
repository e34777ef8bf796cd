#pragma once
// What the demo history adds for the cashier report: some shifts closed without a counted cash total
// and one left open (no stop time) a few days back, its sales still stamped with it.
#include <map>
#include <string>

#include "devserver/fixtures.h"

namespace lumora::devserver {

// Changes the shifts of a shop's history out (tables by name, as demoHistory builds them).
void addDemoShiftRows(std::map<std::string, Json>& out);

}  // namespace lumora::devserver
