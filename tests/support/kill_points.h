#pragma once
// Crash tests: an operation run in a child process that is killed (SIGKILL) before its n-th SQL
// statement, on the same database file the parent inspects afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "common/context.h"

namespace lumora::testing {

// Runs act in a child killed before its n-th statement; inChild runs first in the child (a fresh
// transport, say, so no connection of the parent is shared). True when act finished.
inline bool runKilledBefore(Context& ctx, int n, const std::function<bool(Context&)>& act,
                            const std::function<void(Context&)>& inChild = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (inChild) inChild(ctx);
    int statements = 0;
    ctx.db().setStatementHook([&](const std::string&) {
      if (++statements == n) raise(SIGKILL);
    });
    const bool ok = act(ctx);
    _exit(ok ? 0 : 3);  // no destructors: the parent owns the files (and any server)
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the operation failed instead of finishing";
    return true;
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  return false;
}

}  // namespace lumora::testing
