#pragma once
// Demo rows for every fixture shop, so trying the app shows a stocked shop rather than empty lists.
#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

class RowStore;

// Rows of one shop, by table name ("t_retail_produk" -> rows). Deterministic for one day: dated rows
// (the promos) lie around today, so one promo is valid on any day, one has expired and one is to come.
std::map<std::string, Json> demoRows(int64_t idToko, const std::string& word, const LocalTime& today);
std::map<std::string, Json> demoRows(int64_t idToko, const std::string& word);

// Seeds every fixture shop's tables that its layout defines.
void seedDemoRows(RowStore& store, const Fixtures& fixtures, const LocalTime& today);

// Once every demo row is in: each shop's item totals as its demo lines give them.
void settleDemoItems(RowStore& store, const Fixtures& fixtures);

}  // namespace lumora::devserver
