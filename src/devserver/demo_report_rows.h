#pragma once
// What the demo history adds for the item reports: the worker rows of its service lines (commission,
// and for rentals an allowance) and, now and then, a special-service discount whose id_jasa is
// negative.
#include <map>
#include <string>

#include "devserver/fixtures.h"

namespace lumora::devserver {

// Adds to a shop's history out (tables by name, as demoHistory builds them).
void addDemoReportRows(std::map<std::string, Json>& out, int64_t idToko, const std::string& word);

}  // namespace lumora::devserver
