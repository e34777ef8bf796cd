#pragma once
// Payroll demo rows: staff pictures and amounts, two sales persons of one name in the retail shop,
// and the retail shop's salary records of last year and of this January and February, a held one,
// last year's holiday allowance, and commission records.
#include <map>
#include <string>

#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

// Adds to out (table -> rows) what the shop's kind has of them; base is the shop's first server id.
void addPayrollDemo(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
                    const LocalTime& today);

}  // namespace lumora::devserver
