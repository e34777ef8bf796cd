#pragma once
// Demo rows of the back office's materials: the resto's raw materials (t_<word>_bahan) with pictures.
#include <map>
#include <string>

#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

// Adds to out (table -> rows) what the shop's kind has of them; base is the shop's first server id.
void addSalesDemo(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
                  const LocalTime& today);

}  // namespace lumora::devserver
