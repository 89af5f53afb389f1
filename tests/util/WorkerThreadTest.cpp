/*
 * Checks when a worker counts as finished, holding its routine back with a flag so that the
 * running state can be observed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "util/WorkerThread.h"

namespace {

// Keeps the routine in its loop until a test lets it go.
std::atomic<bool> g_release{false};

DWORD WaitForRelease(void* context) {
  while (!g_release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  static_cast<std::atomic<int>*>(context)->fetch_add(1);
  return 0;
}

}  // namespace

TEST(WorkerThread, NeverStartedCountsAsFinished) {
  CWorkerThread worker;
  EXPECT_TRUE(worker.IsFinished());
  EXPECT_EQ(worker.running, 0u);
}

TEST(WorkerThread, RunsUntilItsRoutineReturnsAndCanStartAgain) {
  std::atomic<int> runs{0};
  CWorkerThread worker;
  // Cleared before the start; otherwise the routine could return before the checks for a running
  // worker.
  g_release = false;
  ASSERT_TRUE(worker.Start(WaitForRelease, &runs));
  EXPECT_EQ(worker.running, 1u);
  EXPECT_FALSE(worker.IsFinished());
  g_release = true;
  while (!worker.IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(worker.running, 0u);
  // Started again without a Close in between; the flag is still set, so the routine returns
  // without waiting.
  ASSERT_TRUE(worker.Start(WaitForRelease, &runs));
  while (!worker.IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(runs.load(), 2);
  worker.Close();
}
