#pragma once
// Demo rows of reopened sales and raw materials: the resto's materials (t_<word>_bahan) with pictures; a
// paid sale of each kind as the cashier's save writes it (retail: bonus, discount, sales person, whole-cart
// discount and VAT; resto: menu items; klinik: a service of two workers and a BPJS/KIS discount; rental: a
// unit and a hired worker with their periods) with the items' sold totals; and three credit sales, over 6
// months (months 1 and 2 paid), 12 months (months 2 and 11 paid) and to be paid at once.
#include <map>
#include <string>

#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

// Adds to out (table -> rows) what the shop's kind has of them; base is the shop's first server id.
void addSalesDemo(std::map<std::string, Json>& out, int64_t idToko, const std::string& word, int64_t base,
                  const LocalTime& today);

}  // namespace lumora::devserver
