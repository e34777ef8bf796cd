#pragma once
// Deleting a held sale chosen by its code (two held sales may share a name). Stands in for the
// cart holder's delete of a held sale until that one takes the code too.
#include <functional>
#include <string>

namespace lumora {
class Context;
}
namespace lumora::sales {
class ProvideController;
}

namespace lumora::cashier {

// The held sale kode with its lines and booked periods goes, the items it named are recomputed,
// pos.draft_kode is emptied, the cart holder refreshed; then callback(0). Nothing is deleted when
// kode is no held sale.
void hapusDraftByKode(Context& ctx, sales::ProvideController& cart, const std::string& kode,
                      const std::function<void(int)>& callback);

}  // namespace lumora::cashier
