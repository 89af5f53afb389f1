/*
 * Takes CFile through open, write, seek, read and close on files in a temporary folder. The flags
 * given to Open decide whether a file is created, emptied, kept or refused. Reads and writes share
 * one file position, so most expected values follow from the calls before them.
 */
#include <gtest/gtest.h>

#include "platform/api/File.h"
#include "support/TempFolder.h"

TEST(File, CreatesWritesSeeksAndReadsBack) {
  TempFolder dir;
  const std::string path = dir.SystemPath() + "Save.bin";
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
  ASSERT_TRUE(file.Write("abcdef", 6));
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(file.GetLength(), 6u);
  // The write left the position at 6, so two back is 4. The next seek counts from the start and
  // leaves five bytes to read.
  EXPECT_EQ(file.Seek(-2, CFile::current), 4);
  EXPECT_EQ(file.Seek(1, CFile::begin), 1);
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, 8), 5u);  // a short read at the end, no error
  // The buffer was zeroed and only five of its eight bytes were filled, which is what terminates
  // the string.
  EXPECT_STREQ(buffer, "bcdef");
  EXPECT_EQ(file.Read(buffer, 8), 0u);
  EXPECT_EQ(file.Seek(-1, CFile::begin), -1);
  // The refused seek leaves the position where the reads ended.
  EXPECT_EQ(file.GetPosition(), 6u);
  EXPECT_EQ(file.SeekToEnd(), 6u);
  char two[2] = {};
  // Reads from offset 2 without moving the shared position, which is still 6 afterwards.
  EXPECT_EQ(file.ReadAt(two, 2, 2), 2u);
  EXPECT_EQ(std::string(two, 2), "cd");
  EXPECT_EQ(file.GetPosition(), 6u);
}

TEST(File, ModesDecideCreationAndTruncation) {
  TempFolder dir;
  dir.Write("DATA.BIN", "0123456789");
  const std::string path = dir.SystemPath() + "data.bin";  // found without case
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
  EXPECT_EQ(file.GetLength(), 10u);
  EXPECT_FALSE(file.Write("x", 1));  // opened for reading only
  // Open is called on an object that is still open, and the new mode replaces the old one. With
  // modeNoTruncate the ten bytes stay; the same open without it empties the file.
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
  EXPECT_EQ(file.GetLength(), 10u);
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
  EXPECT_EQ(file.GetLength(), 0u);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Read(nullptr, 0), 0u);
}

TEST(File, RefusesMissingFilesAndFolders) {
  TempFolder dir;
  dir.MakeFolder("Folder");
  CFile file;
  EXPECT_FALSE(file.Open((dir.SystemPath() + "missing.bin").c_str(), CFile::modeRead));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(file.Open((dir.SystemPath() + "FOLDER").c_str(), CFile::modeRead));
  EXPECT_FALSE(file.IsOpen());
}

TEST(File, ExclusiveOpenRefusesASecondOneAndKeepsItsBytes) {
  TempFolder dir;
  dir.Write("ZORBALUN.SAV", "saved");
  const std::string path = dir.SystemPath() + "ZORBALUN.SAV";
  CFile first, second;
  ASSERT_TRUE(first.Open(path.c_str(), CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate |
                                           CFile::shareExclusive));
  // This mode would empty the file, so the refusal has to come before any truncation. The bytes
  // read back below show that order.
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate | CFile::shareExclusive));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(dir.Read("ZORBALUN.SAV"), "saved");
  first.Close();
  EXPECT_TRUE(second.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
}
