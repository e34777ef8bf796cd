#pragma once
#include <string>

namespace lumora {
class Context;
}

// The change queue (library "resubmit"): every change the server must see passes through here.
namespace lumora::sync {

// Hands one change record ('table', 'operation', 'base64 body') to the server or to m_resubmit.
// Never reports a failure to its caller.
void setSimpanDataDraft(Context& ctx, const std::string& record);

}  // namespace lumora::sync
