#pragma once
#include <exception>
#include <string>
#include <utility>

#include "common/context.h"
#include "common/log.h"

namespace lumora::app {

// Every entry from Qt (a slot, a timer, an event) into the core goes through this: an error becomes a
// message to the user and a log line that names only where it happened and the error's kind, never the
// end of the process.
template <typename F>
bool guarded(Context& ctx, const char* where, F&& fn) {
  try {
    std::forward<F>(fn)();
    return true;
  } catch (const std::exception& e) {
    logLine(std::string(where) + ": " + errorText(e));
  } catch (...) {
    logLine(std::string(where) + ": unknown error");
  }
  try {
    ctx.ui().toastWarning("Terjadi Kesalahan");
  } catch (...) {
  }
  return false;
}

}  // namespace lumora::app
