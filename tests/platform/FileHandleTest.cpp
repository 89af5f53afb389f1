/*
 * Runs the Win32-style handle calls against real files in a temporary folder: opening, measuring,
 * seeking, reading and closing. One test follows a single handle and tracks its file pointer from
 * call to call, so the order of its steps matters. The other collects refusals and checks how each
 * is reported.
 */
#include "platform/api/FileHandle.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

HANDLE OpenForReading(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

}  // namespace

TEST(FileHandle, ReadsAndMovesItsOwnFilePointer) {
  TempFolder folder;
  folder.Write("Music/Track.ogg", "0123456789");
  // The file was written as Music/Track.ogg, so this open needs both the backslash and the letter
  // case resolved.
  HANDLE file = OpenForReading(folder.SystemPath() + "MUSIC\\TRACK.OGG");
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(file, nullptr), 10u);
  EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
  char buffer[8] = {};
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(file, buffer, 3, &got, nullptr));
  // Three bytes from offset 4 leave the pointer at 4 + 3 = 7.
  EXPECT_EQ(std::string(buffer, got), "456");
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 7u);
  EXPECT_EQ(SetFilePointer(file, -2, nullptr, FILE_END), 8u);
  // Offset 8 of 10 leaves two bytes, so asking for eight is a short read that still succeeds.
  ASSERT_TRUE(ReadFile(file, buffer, 8, &got, nullptr));
  EXPECT_EQ(std::string(buffer, got), "89");
  ASSERT_TRUE(ReadFile(file, buffer, 8, &got, nullptr));  // at the end: success, nothing read
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 10u);  // a failed move leaves it
  EXPECT_TRUE(CloseHandle(file));
}

TEST(FileHandle, RefusesWhatItCannotOpen) {
  TempFolder folder;
  folder.Write("a.bin", "x");
  folder.MakeFolder("sub");
  EXPECT_EQ(OpenForReading(folder.SystemPath() + "missing.bin"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(OpenForReading(folder.SystemPath() + "sub"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileA((folder.SystemPath() + "a.bin").c_str(), GENERIC_READ, 0, nullptr, 2 /* CREATE_ALWAYS */, 0,
                        nullptr),
            INVALID_HANDLE_VALUE);
  // Starts at 1 so that the zero below proves the failed read stored a count.
  DWORD got = 1;
  char byte;
  EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &byte, 1, &got, nullptr));
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(CloseHandle(nullptr));
}
