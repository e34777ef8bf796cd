/*
 * Sets up the generic detail page for members by handing it texts and functions: which members can
 * be chosen, how a choice is found again and how it is saved.
 */
#include "app/cashier/pos_member.h"

#include "cashier/cart_pages.h"
#include "sales/adjustments.h"

namespace lumora::app {

POSMember::POSMember(SetPOSProvider& screen)
    : PilihDetailPage(screen, "POSMember",
                      {"* Member", "Member Belum Di Pilih", "Data Member", "_member", true, &cashier::memberLinesInCart,
                       &cashier::memberOfLines,
                       [](Context& ctx) {
                         std::vector<std::string> out;
                         for (const auto& m : cashier::memberRows(ctx)) out.push_back(cashier::memberText(m));
                         return out;
                       },
                       [](Context& ctx, const std::string& choice) {
                         // The choice comes back as its display text, so the first member with
                         // that text is taken; no match gives an empty object.
                         for (const auto& m : cashier::memberRows(ctx))
                           if (cashier::memberText(m) == choice) return m;
                         return nlohmann::ordered_json::object();
                       },
                       &sales::setSimpanDataMember}) {
  redraw();
}

}  // namespace lumora::app
