#pragma once

namespace lumora {
class Context;
}

// Download of the server-defined layout (menus, table definitions, screen descriptions).
namespace lumora::layout {

// The layout count check and download; false when start-up must stop here.
bool httpSendjumlahmanajemen(Context& ctx);

}  // namespace lumora::layout
