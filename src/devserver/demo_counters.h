#pragma once
// Demo rows of the restaurant and clinic counters: the restaurant's tables, and the clinic's three
// patients, each with one paid visit.
#include <map>
#include <string>

#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

// The NIKs of the clinic's demo patients.
inline constexpr const char* kDemoNik[] = {"3171012301850001", "3273024506900002", "3578031207780003"};

// Adds the counters' rows of shop idToko (base: the shop's first server id) to out.
void addCounterDemoRows(std::map<std::string, Json>& out, int64_t idToko, int64_t base, const std::string& word,
                        const LocalTime& today);

}  // namespace lumora::devserver
