#include "app/cashier/pos_member.h"

#include "cashier/cart_pages.h"
#include "sales/adjustments.h"

namespace lumora::app {

POSMember::POSMember(SetPOSProvider& screen)
    : PilihDetailPage(screen, "POSMember", {"* Member", "Member Belum Di Pilih", "Data Member", "_member", true}) {
  redraw();
}

db::SqliteJson POSMember::linesInCart() { return cashier::memberLinesInCart(ctx_); }

std::string POSMember::choiceOfLines(const db::SqliteJson& lines) { return cashier::memberOfLines(ctx_, lines); }

std::vector<std::string> POSMember::choices() {
  std::vector<std::string> out;
  for (const auto& m : cashier::memberRows(ctx_)) out.push_back(cashier::memberText(m));
  return out;
}

nlohmann::ordered_json POSMember::recordOf(const std::string& choice) {
  for (const auto& m : cashier::memberRows(ctx_))
    if (cashier::memberText(m) == choice) return m;
  return nlohmann::ordered_json::object();
}

void POSMember::simpan(const db::SqliteJson& lines) { sales::setSimpanDataMember(ctx_, lines, pageSwitch()); }

}  // namespace lumora::app
