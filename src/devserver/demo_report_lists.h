#pragma once
// Demo rows the person and material reports read: the restaurant's recipes and ingredient purchases
// (a bonus pack, a discount row and a held purchase among them), the rental shop's customers (one NIK
// on two rows) and their bookings past, running and to come, and the clinic's doctors with their
// fields, a record number on two rows and visits with two doctors, one or none.
#include <map>
#include <string>

#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

// Adds to the demo rows of shop idToko (base: the shop's first server id): the recipes and the doctors'
// fields.
void addDemoReportLists(std::map<std::string, Json>& out, int64_t idToko, int64_t base, const std::string& word,
                        const LocalTime& today);

// Adds to the demo history of a shop (after its days are made, rows being its demo rows): the material
// purchases, the customers and bookings, the patient's second row and the visits, and the clinic's
// medicines with one visit that gave some (kept out of the demo rows so the history's days do not sell
// them, nor the counters' own checks meet them).
void addDemoReportListsHistory(std::map<std::string, Json>& out, int64_t idToko, const std::string& word,
                               const LocalTime& today, const std::map<std::string, Json>& rows);

}  // namespace lumora::devserver
