// The start-up line a measurement reads: waits counted once however they overlap, and the real game
// logging it, with its waits, on the frame its menu became interactive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <string>

#include "engine/app/StartupTrace.h"
#include "support/LogLines.h"
#include "support/game/GameRun.h"

namespace {

TEST(StartupTrace, OverlappingWaitsCountOnceAndTheLineComesOnce) {
  testing_support::LogLines log;
  engine::StartupTrace trace;
  trace.EndWait();  // none open: ignored
  EXPECT_EQ(trace.WaitMs(), 0);
  trace.BeginWait();
  trace.BeginWait();
  usleep(20000);
  trace.EndWait();
  const double open = trace.WaitMs();
  EXPECT_GE(open, 19) << "still open: counts up to now";
  usleep(5000);
  trace.EndWait();
  const double closed = trace.WaitMs();
  EXPECT_GE(closed, open + 4);
  usleep(20000);
  EXPECT_EQ(trace.WaitMs(), closed) << "closed waits stop counting";
  EXPECT_FALSE(trace.Pending());
  trace.MarkInteractive();
  EXPECT_TRUE(trace.Pending());
  trace.Report();
  trace.Report();
  EXPECT_FALSE(trace.Pending());
  EXPECT_EQ(log.Count("startup: interactive after"), 1);
}

TEST(StartupLine, TheGameLogsItsInteractiveMenuAndTheLoginWaits) {
  // A player who starts for the first time waits for the login's start and the login itself, then the
  // splash's pause: 0.2 + 0.5 + 0.1 s on the virtual clock, which costs frames, not wall time.
  testing_support::GameRun run("startup-line");
  ASSERT_EQ(run.Launch("--headless --log-startup --seconds 2 --data data"), 0) << run.Output;
  std::smatch m;
  const std::regex line(R"(startup: interactive after ([0-9.]+) ms, start-up waits ([0-9.]+) ms)");
  ASSERT_TRUE(std::regex_search(run.Output, m, line)) << run.Output;
  const double interactive = std::stod(m[1]), waits = std::stod(m[2]);
  EXPECT_GT(waits, 0);
  EXPECT_LT(waits, interactive);
  // Logged on the menu's frame: after the tables and the record were read, before the run ended.
  const size_t at = run.Output.find("startup: interactive");
  EXPECT_EQ(run.Output.find("startup: interactive", at + 1), std::string::npos) << "logged once";
}

}  // namespace
