#pragma once
// Back-office demo rows of the retail shop: a fifth supplier named like another, a stored stock-in
// with a bonus and a discount, a held stock-in, a stored stock-out, and the stock columns of their
// products as the app's recomputation leaves them.
#include <map>
#include <string>

#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

// Adds to out (table -> rows) what the shop's kind has of them; base is the shop's first server id.
void addBackofficeDemo(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
                       const LocalTime& today);

}  // namespace lumora::devserver
