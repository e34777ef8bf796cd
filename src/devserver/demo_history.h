#pragma once
// The demo shops' past: 90 days of closed cashier shifts and the transactions recorded under them,
// so the reports open on a filled ledger.
#include <map>
#include <string>

#include "common/clock.h"
#include "devserver/fixtures.h"

namespace lumora::devserver {

class RowStore;

// The staff's monthly pay (t_<word>_karyawan.total_gaji) and, for the minimarket, its assets: added to
// a shop's demo rows.
void addDemoStaffPay(std::map<std::string, Json>& out, int64_t idToko, const std::string& word);

// The shifts (t_checking), headers ("_transaksi") and lines ("_transaksi_log") of the 90 days up to
// today of a shop whose demo rows (read for the items it sells and its staff) are rows. Deterministic
// for one shop and day.
std::map<std::string, Json> demoHistory(int64_t idToko, const std::string& word, const LocalTime& today,
                                        const std::map<std::string, Json>& rows);

// Seeds the history of every fixture shop that has no shifts yet into the tables its layout defines.
void seedDemoHistory(RowStore& store, const Fixtures& fixtures, const LocalTime& today);

}  // namespace lumora::devserver
