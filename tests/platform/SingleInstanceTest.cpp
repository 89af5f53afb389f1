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
  ASSERT_TRUE(first.Acquire("My Game"));
  EXPECT_FALSE(second.Acquire("My Game"));
  EXPECT_FALSE(second.IsHeld());
  EXPECT_TRUE(other.Acquire("Another Game"));  // titles are separate locks

  EXPECT_TRUE(RequestRaise("My Game"));
  EXPECT_TRUE(WaitFor(raises, 1));

  first.Release();
  EXPECT_FALSE(RequestRaise("My Game"));  // nobody answers any more
  EXPECT_TRUE(second.Acquire("My Game"));
}

TEST_F(SingleInstanceTest, FileStemsAreSafeAndDistinct) {
  const std::string stem = InstanceFileStem("../x y/\x83\x66");
  EXPECT_EQ(stem.find('/'), std::string::npos);
  EXPECT_NE(InstanceFileStem("a/b"), InstanceFileStem("a_b"));
  EXPECT_EQ(InstanceRuntimeFolder(), runtime_.str());
}
