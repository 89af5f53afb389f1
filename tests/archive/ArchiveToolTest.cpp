/*
 * Runs the built archive-tool through a shell and checks its exit status and standard output for
 * the pack, list and extract commands. Tests build their input in a TempFolder, and paths into it
 * stand in single quotes so that the shell keeps each as one argument. Status 0 means success
 * here, 1 a refused archive or an item not found, and 2 a bad command line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "lib/BinaryFile.h"
#include "support/TempFolder.h"

namespace {

struct ToolRun {
  int status;
  std::string output;
};

// The status is -1 when the pipe cannot be opened or the command did not exit normally, a value
// that no test expects. Error text is dropped, so it never mixes with the output.
ToolRun RunTool(const std::string& args) {
  const std::string command = std::string(SL_BIN_DIR) + "/archive-tool " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace

TEST(ArchiveTool, PacksListsAndExtractsEveryKind) {
  TempFolder folder;
  folder.Write("src/TITLE.PXD", "picture");
  // The length is given because the leading zero byte would otherwise end the string at once.
  folder.Write("src/se01.ogg", std::string("\0\1\2", 3));
  folder.MakeFolder("src/sub");  // subfolders are not packed
  const std::string src = "'" + folder.str() + "/src'";
  for (const std::string kind : {"folder", "unsigned", "signed"}) {
    const std::string out = "'" + folder.str() + "/" + kind + "'";
    ASSERT_EQ(RunTool("pack --kind " + kind + " " + out + " " + src).status, 0) << kind;
    const ToolRun list = RunTool("list " + out);
    EXPECT_EQ(list.status, 0) << kind;
    EXPECT_NE(list.output.find("TITLE.PXD 7\n"), std::string::npos) << kind << ": " << list.output;
    EXPECT_NE(list.output.find("se01.ogg 3\n"), std::string::npos) << kind << ": " << list.output;
    EXPECT_EQ(list.output.find("sub"), std::string::npos) << kind;

    // Lookup ignores case and does not need the extension: title finds TITLE.PXD.
    EXPECT_EQ(RunTool("extract " + out + " title").output, "picture") << kind;
    const std::string target = folder.str() + "/" + kind + ".out";
    EXPECT_EQ(RunTool("extract " + out + " SE01.OGG '" + target + "'").status, 0) << kind;
    EXPECT_EQ(folder.Read(kind + ".out"), std::string("\0\1\2", 3)) << kind;
    EXPECT_EQ(RunTool("extract " + out + " MISSING").status, 1) << kind;
  }
}

TEST(ArchiveTool, ExtractReadsThroughTheWholeSet) {
  TempFolder folder;
  folder.Write("a/ITEM.X", "base");
  folder.Write("b/ITEM.X", "numbered");
  const std::string base = "'" + folder.str() + "/DATA'";
  ASSERT_EQ(RunTool("pack --kind signed " + base + " '" + folder.str() + "/a'").status, 0);
  ASSERT_EQ(RunTool("pack --kind unsigned '" + folder.str() + "/DATA1' '" + folder.str() + "/b'").status, 0);
  // Only DATA is named, yet the item in DATA1 wins, although the two archives are of different
  // kinds.
  EXPECT_EQ(RunTool("extract " + base + " ITEM").output, "numbered");
}

TEST(ArchiveTool, ExtractFindsNothingOutsideAFolderArchive) {
  TempFolder folder;
  folder.Write("GAME/DATA/A.TXT", "a");
  folder.Write("GAME/OTHER/C.TXT", "sibling");
  const std::string archive = "'" + folder.str() + "/GAME/DATA'";
  EXPECT_EQ(RunTool("extract " + archive + " A.TXT").output, "a");
  // The inner quotes keep the shell from removing the backslashes, so both separators reach the
  // tool.
  for (const char* name : {"../OTHER/C.TXT", "'..\\OTHER\\C.TXT'"}) EXPECT_EQ(RunTool("extract " + archive + " " + name).status, 1) << name;
}

TEST(ArchiveTool, RefusesBadCommandsAndArchives) {
  TempFolder folder;
  // 13 characters, one more than an archive's name field holds, so packing ends with 1.
  folder.Write("src/THIRTEEN.CHAR", "x");
  folder.Write("junk", "");
  EXPECT_EQ(RunTool("").status, 2);
  EXPECT_EQ(RunTool("pack --kind zip out src").status, 2);
  EXPECT_EQ(RunTool("pack --kind signed '" + folder.str() + "/out' '" + folder.str() + "/src'").status, 1);
  EXPECT_EQ(RunTool("list '" + folder.str() + "/junk'").status, 1);
  EXPECT_EQ(RunTool("extract '" + folder.str() + "/junk' A").status, 1);
}
