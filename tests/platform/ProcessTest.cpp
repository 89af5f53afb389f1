// Started programs: waits in slices of real time, exit codes, and programs
// that cannot be started.
#include "platform/api/Process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/api/FileHandle.h"
#include "support/TempFolder.h"

namespace {

// The permissions are replaced as a whole, so a script that is not runnable keeps only the owner's
// read bit: it can be found but not executed. The path returned is built on SystemPath, the form
// the process calls take, not the host path the file was written to.
std::string Script(const TempFolder& folder, const std::string& name, const std::string& body, bool runnable = true) {
  const std::filesystem::path file = folder.Write(name, "#!/bin/sh\n" + body);
  std::filesystem::permissions(file, runnable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read);
  return folder.SystemPath() + name;
}

TEST(Process, WaitsInSlicesUntilTheProgramEnds) {
  TempFolder folder;
  // The 200 ms sleep outlasts the 30 ms wait and ends well within the 10 s one. Exit code 7
  // differs from both success and STILL_ACTIVE.
  Script(folder, "Slow.exe", "sleep 0.2\nexit 7\n");
  PROCESS_INFORMATION info;
  STARTUPINFOA startup;
  EXPECT_FALSE(CreateProcessA("", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  // Found without case, as every system path is.
  std::string upper = folder.SystemPath() + "SLOW.EXE";
  ASSERT_TRUE(CreateProcessA(upper.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  // No thread handle is given out, so the process handle is the one thing to close.
  EXPECT_EQ(info.hThread, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 30), WAIT_TIMEOUT);
  DWORD code = 0;
  // The call also succeeds while the program runs; the code, not the return value, tells whether
  // it has ended.
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(CloseHandle(info.hProcess));
}

TEST(Process, ProgramsThatCannotStartFail) {
  TempFolder folder;
  PROCESS_INFORMATION info;
  STARTUPINFOA startup;
  const std::string missing = folder.SystemPath() + "NONE.EXE";
  EXPECT_FALSE(CreateProcessA(missing.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // This file exists, so the error must differ from that of the missing one.
  const std::string unrunnable = Script(folder, "READ.EXE", "exit 0\n", false);
  EXPECT_FALSE(
      CreateProcessA(unrunnable.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Process, OnlyProcessHandlesAreWaitedFor) {
  TempFolder folder;
  const std::string data = folder.Write("data.bin", "x").string();
  HANDLE file = CreateFileA(data.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // A live handle of another kind must fail at once, not time out, and it stays open for its owner
  // to close.
  EXPECT_EQ(WaitForSingleObject(file, 0), WAIT_FAILED);
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeProcess(file, &code));
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

}  // namespace
