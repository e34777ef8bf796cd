#include "devserver/demo_shift_rows.h"

namespace lumora::devserver {

void addDemoShiftRows(std::map<std::string, Json>& out) {
  auto it = out.find("t_checking");
  if (it == out.end() || !it->second.is_array()) return;
  Json& shifts = it->second;
  const size_t n = shifts.size();
  for (size_t i = 0; i < n; ++i)
    if (i % 6 == 4) shifts[i].erase("total_tunai");
  // Three days back, a cashier who never closed the drawer.
  if (n >= 4) {
    Json& open = shifts[n - 4];
    open.erase("total_tunai");
    open["waktu_stop"] = nullptr;
  }
}

}  // namespace lumora::devserver
