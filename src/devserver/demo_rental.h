#pragma once
// Demo rows of the rental counter: three customers and their bookings around today, one in each state
// the booking calendar and the status board tell apart.
#include <map>
#include <string>

#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

// The NIKs of the rental shop's demo customers.
inline constexpr const char* kDemoRentalNik[] = {"5171010101900001", "5171024404920002", "5171031508880003"};

// Adds the rental customers, booking headers, lines and booking rows of shop idToko (base: the shop's
// first server id) to out; other kinds of shop get nothing. Times are "yyyy-MM-dd HH:mm:ss" around today.
void addRentalDemoRows(std::map<std::string, Json>& out, int64_t idToko, int64_t base, const std::string& word,
                       const LocalTime& today);

}  // namespace lumora::devserver
