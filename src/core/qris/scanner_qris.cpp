#include "qris/scanner_qris.h"

#include "common/context.h"

namespace lumora::qris {

// The QRIS code tables come with the cashier screen; nothing reads them yet.
void getMerchantKode(Context&) {}

}  // namespace lumora::qris
