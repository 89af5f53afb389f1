#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/api/SingleInstance.h"
#include "support/TempFolder.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime_.str().c_str(), 1); }
  void TearDown() override {
    SetRaiseRequestHandler(nullptr);
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  TempFolder runtime_;
};

bool WaitFor(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 200 && value.load() != wanted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return value.load() == wanted;
}

}  // namespace

TEST_F(SingleInstanceTest, ASecondCopyIsRefusedAndRaisesTheFirst) {
  std::atomic<int> raises{0};
  SetRaiseRequestHandler([&] { ++raises; });
  CInstanceLock first, second, other;
  using Result = CInstanceLock::Result;
  ASSERT_EQ(first.Acquire("My Game"), Result::Acquired);
  EXPECT_EQ(second.Acquire("My Game"), Result::HeldElsewhere);
  EXPECT_FALSE(second.IsHeld());
  EXPECT_EQ(other.Acquire("Another Game"), Result::Acquired);  // titles are separate locks

  EXPECT_TRUE(RequestRaise("My Game"));
  EXPECT_TRUE(WaitFor(raises, 1));

  first.Release();
  EXPECT_FALSE(RequestRaise("My Game"));  // nobody answers any more
  EXPECT_EQ(second.Acquire("My Game"), Result::Acquired);
}

TEST_F(SingleInstanceTest, AMissingRuntimeFolderIsReportedAsUnavailable) {
  ::setenv("XDG_RUNTIME_DIR", (runtime_.str() + "/missing").c_str(), 1);
  CInstanceLock lock;
  EXPECT_EQ(lock.Acquire("My Game"), CInstanceLock::Result::Unavailable);
  EXPECT_FALSE(lock.IsHeld());
}

TEST_F(SingleInstanceTest, FileStemsAreSafeAndDistinct) {
  const std::string stem = InstanceFileStem("../x y/\x83\x66");
  EXPECT_EQ(stem.find('/'), std::string::npos);
  EXPECT_NE(InstanceFileStem("a/b"), InstanceFileStem("a_b"));
  EXPECT_EQ(InstanceRuntimeFolder(), runtime_.str());
}
