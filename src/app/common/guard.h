#pragma once
#include <exception>
#include <string>
#include <utility>

#include "common/context.h"
#include "common/log.h"
#include "common/ui.h"

namespace lumora::app {

// The message of every error that reaches a guard.
inline constexpr const char* kTerjadiKesalahan = "Terjadi Kesalahan";

// Runs fn; an error becomes the warning toast and a log line that names only where it happened and
// the error's kind, never the end of the process. Answers whether fn finished.
template <typename F>
bool guardedUi(Ui& ui, const char* where, F&& fn) {
  try {
    std::forward<F>(fn)();
    return true;
  } catch (const std::exception& e) {
    logLine(std::string(where) + ": " + errorText(e));
  } catch (...) {
    logLine(std::string(where) + ": unknown error");
  }
  try {
    ui.toastWarning(kTerjadiKesalahan);
  } catch (...) {
  }
  return false;
}

// Every entry from Qt (a slot, a timer, an event) into the core goes through this.
template <typename F>
bool guarded(Context& ctx, const char* where, F&& fn) {
  return guardedUi(ctx.ui(), where, std::forward<F>(fn));
}

}  // namespace lumora::app
