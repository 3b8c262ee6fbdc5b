// Crash tests: a change run in a child process that may kill itself part way.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace lange::testing {

// Runs `change` in a child process, which ends when it is done; true when the child was
// killed (by SIGKILL, as a crash would) before that.
inline bool RunKilledPartWay(const std::function<void()>& change) {
  pid_t child = ::fork();
  if (child == 0) {
    change();
    ::_exit(0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    return true;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return false;
}

}  // namespace lange::testing
