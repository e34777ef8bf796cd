#include "sync/sync_download.h"

#include "common/context.h"

namespace lumora::sync {

void getDownloadData(Context&, const std::string&) {}

}  // namespace lumora::sync
