#pragma once

namespace lumora {
class Context;
}

namespace lumora::qris {

// Loads the QRIS merchant and bank code tables from the server.
void getMerchantKode(Context& ctx);

}  // namespace lumora::qris
