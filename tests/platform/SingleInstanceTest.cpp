/*
 * Lets several copies of a game, told apart by title, compete for one lock, and sends requests to
 * the copy that holds it. CInstanceLock takes the lock; RequestRaise and RequestCommand reach the
 * holder, whose handlers decide the answer. SendRaw skips the client functions and writes to the
 * socket directly, so requests they would not build can be tried. The fixture gives each test its
 * own runtime folder, where the socket is found.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/api/SingleInstance.h"
#include "support/TempFolder.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", runtime_.str().c_str(), 1); }
  void TearDown() override {
    // The handlers capture locals of the test body by reference, and those are gone by now, so
    // they must not stay registered.
    SetRaiseRequestHandler(nullptr);
    SetCommandRequestHandler(nullptr);
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  TempFolder runtime_;
};

// Polls every 5 ms for up to about a second. The last load counts a change that came during the
// final sleep.
bool WaitFor(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 200 && value.load() != wanted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return value.load() == wanted;
}

// Sends raw bytes to the lock's socket as a client would; the one-byte
// answer, or 0 when none came.
char SendRaw(const std::string& title, const std::string& bytes) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = InstanceRuntimeFolder() + "/" + InstanceFileStem(title) + ".sock";
  // The path and its null must fit into sun_path; the length is not checked here.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  char answer = 0;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
    ::shutdown(fd, SHUT_WR);
    // The write side was closed first, which tells the other end that the request is complete even
    // without a newline, while the answer can still be read.
    if (::read(fd, &answer, 1) != 1) answer = 0;
  }
  ::close(fd);
  return answer;
}

}  // namespace

// The game takes only the ids its handler accepts; a second copy learns
// whether it did, or that no game runs.
TEST_F(SingleInstanceTest, CommandsAreHandedToTheRunningCopy) {
  std::vector<unsigned> handled;
  SetCommandRequestHandler([&](unsigned id) {
    if (id != 32775) return false;
    handled.push_back(id);
    return true;
  });
  EXPECT_EQ(RequestCommand("My Game", 32775), CommandRequestResult::NoGame);
  CInstanceLock lock;
  ASSERT_EQ(lock.Acquire("My Game"), CInstanceLock::Result::Acquired);
  EXPECT_EQ(RequestCommand("My Game", 32775), CommandRequestResult::Accepted);
  // The handler turns down 40000 by returning false, and the caller sees the same result as for
  // 99999.
  EXPECT_EQ(RequestCommand("My Game", 40000), CommandRequestResult::Refused);
  EXPECT_EQ(RequestCommand("My Game", 99999), CommandRequestResult::Refused);
  EXPECT_EQ(handled, (std::vector<unsigned>{32775}));
  SetCommandRequestHandler(nullptr);
  EXPECT_EQ(RequestCommand("My Game", 32775), CommandRequestResult::Refused) << "no handler takes nothing";
}

// Malformed requests are refused and reach no handler.
TEST_F(SingleInstanceTest, MalformedRequestsAreRefusedWithoutEffect) {
  int handled = 0, raised = 0;
  // The comma expression counts the call and then returns true. A refusal below can therefore not
  // come from the handler.
  SetCommandRequestHandler([&](unsigned) { return ++handled, true; });
  SetRaiseRequestHandler([&] { ++raised; });
  CInstanceLock lock;
  ASSERT_EQ(lock.Acquire("My Game"), CInstanceLock::Result::Acquired);
  // The list covers too many digits, a stray letter, a sign, no digits, a missing newline and
  // unknown or overlong text. C70000 is well formed and fails by its value alone.
  for (const std::string bytes : {std::string("C32775327753277532775\n"), std::string("C12x\n"), std::string("C-1\n"),
                                  std::string("C\n"), std::string("C32775"), std::string("C70000\n"),
                                  std::string("RR"), std::string("hello"), std::string(4096, 'C')}) {
    EXPECT_EQ(SendRaw("My Game", bytes), 'N') << bytes.substr(0, 24);
  }
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(raised, 0);
  // A valid request still gets through after the malformed ones.
  EXPECT_EQ(SendRaw("My Game", "C32775\n"), 'K');
  EXPECT_EQ(handled, 1);
}

TEST_F(SingleInstanceTest, ASecondCopyIsRefusedAndRaisesTheFirst) {
  std::atomic<int> raises{0};
  SetRaiseRequestHandler([&] { ++raises; });
  CInstanceLock first, second, other;
  using Result = CInstanceLock::Result;
  ASSERT_EQ(first.Acquire("My Game"), Result::Acquired);
  // The lock also excludes a second object in the same process, which is what lets one test play
  // both copies.
  EXPECT_EQ(second.Acquire("My Game"), Result::HeldElsewhere);
  EXPECT_FALSE(second.IsHeld());
  EXPECT_EQ(other.Acquire("Another Game"), Result::Acquired);  // titles are separate locks

  EXPECT_TRUE(RequestRaise("My Game"));
  // The count is polled because the handler may run after RequestRaise has returned.
  EXPECT_TRUE(WaitFor(raises, 1));

  first.Release();
  EXPECT_FALSE(RequestRaise("My Game"));  // nobody answers any more
  EXPECT_EQ(second.Acquire("My Game"), Result::Acquired);
}

TEST_F(SingleInstanceTest, AMissingRuntimeFolderIsReportedAsUnavailable) {
  ::setenv("XDG_RUNTIME_DIR", (runtime_.str() + "/missing").c_str(), 1);
  CInstanceLock lock;
  // The folder is not created, and the result differs from HeldElsewhere, so a caller can tell a
  // broken setup from a running copy.
  EXPECT_EQ(lock.Acquire("My Game"), CInstanceLock::Result::Unavailable);
  EXPECT_FALSE(lock.IsHeld());
}

TEST_F(SingleInstanceTest, FileStemsAreSafeAndDistinct) {
  const std::string stem = InstanceFileStem("../x y/\x83\x66");
  EXPECT_EQ(stem.find('/'), std::string::npos);
  // Merely replacing the slash with an underscore would give both titles the same stem and so the
  // same lock.
  EXPECT_NE(InstanceFileStem("a/b"), InstanceFileStem("a_b"));
  EXPECT_EQ(InstanceRuntimeFolder(), runtime_.str());
}
