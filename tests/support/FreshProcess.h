// Runs a test body in a forked child, for code that keeps process-wide state (the managers, the
// record, the screen manager): each body starts from a clean process image of the test binary.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace testing_support {

// The child's failures are printed by the child and fail this test; a crash fails it too.
template <class F>
void InFreshProcess(F body) {
#ifdef __EMSCRIPTEN__
  // A wasm module cannot fork; ctest starts every test case in a node process of its own, which is
  // the clean image the body needs.
  body();
  return;
#endif
  std::fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    engine::log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the test's child process failed or crashed";
}

}  // namespace testing_support
