#include "layout/manajemen.h"

#include "common/context.h"

namespace lumora::layout {

bool httpSendjumlahmanajemen(Context&) { return true; }

}  // namespace lumora::layout
