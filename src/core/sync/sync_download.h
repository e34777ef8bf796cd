#pragma once
#include <string>

namespace lumora {
class Context;
}

namespace lumora::sync {

// Downloads one table's rows page by page, resuming at its stored page.
void getDownloadData(Context& ctx, const std::string& idMobileSqlite);

}  // namespace lumora::sync
