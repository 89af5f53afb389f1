/*
 * Checks in a temporary folder that nested folders are made from backslash paths, and that the
 * file queries ignore case and leave folders out.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/api/Path.h"
#include "support/TempFolder.h"
#include "util/FileUtilities.h"

TEST(FileUtilities, MakeDirectoriesBuildsEachFolderAndAcceptsExistingOnes) {
  TempFolder dir;
  // The relative paths below start from the current directory.
  ASSERT_TRUE(SetCurrentDirectoryA(dir.str().c_str()));
  EXPECT_TRUE(MakeDirectories(".\\BMP\\"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "BMP"));
  EXPECT_TRUE(MakeDirectories(".\\BMP\\"));
  EXPECT_TRUE(MakeDirectories(".\\bmp\\Deep\\Er"));  // found without case
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "BMP/Deep/Er"));
  EXPECT_TRUE(MakeDirectories((dir.SystemPath() + "Abs\\Path\\").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Abs/Path"));

  // A plain file in the middle of the path cannot become a folder.
  dir.Write("FILE", "x");
  EXPECT_FALSE(MakeDirectories(".\\FILE\\Below\\"));
  // With its prefix the path is 522 characters long, which is refused.
  EXPECT_FALSE(MakeDirectories((".\\" + std::string(520, 'a')).c_str()));
  EXPECT_FALSE(MakeDirectories(nullptr));
}

TEST(FileUtilities, CountMatchingFilesSkipsFolders) {
  TempFolder dir;
  dir.Write("SHOT0001.BMP", "");
  dir.Write("shot0002.bmp", "");
  // Matches the pattern by name, yet must be neither counted nor reported as an existing file.
  dir.MakeFolder("SHOT0003.BMP");
  const std::string pattern = dir.SystemPath() + "SHOT*.BMP";
  EXPECT_EQ(CountMatchingFiles(pattern.c_str()), 2);
  EXPECT_TRUE(FileExists((dir.SystemPath() + "Shot0001.bmp").c_str()));
  EXPECT_FALSE(FileExists((dir.SystemPath() + "SHOT0003.BMP").c_str()));
  EXPECT_FALSE(FileExists((dir.SystemPath() + "VOICE*").c_str()));
}
