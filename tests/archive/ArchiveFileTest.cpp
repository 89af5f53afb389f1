/*
 * Checks that one archive class reads items by name in the same way from a folder, an unsigned
 * archive and a signed one. The parameterised tests run the same expectations on the three kinds;
 * the others cover hand-made bytes, folder matching, messages and damaged files. Find makes an
 * item current, GetLength, Seek and Read then act on it, and CloseItem ends that. OpenHandle is a
 * separate path: it fills handleEntry and returns a handle that the caller closes.
 */
#include "archive/ArchiveFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "archive/ArchiveTestSupport.h"
#include "archive/HandMadeArchives.h"
#include "lib/BinaryFile.h"

namespace {

// Trims the string to what Read reports, so a short read shows up as shorter data. A negative
// length means no item is current.
std::string ReadItem(CArchiveFile& archive) {
  const LONG length = archive.GetLength();
  if (length < 0) return "<no item>";
  std::string data(static_cast<std::size_t>(length), '\0');
  data.resize(archive.Read(data.data(), static_cast<UINT>(length)));
  return data;
}

// Looks up quietly, so a miss shows no message box, and closes the item so the next lookup starts
// without one.
std::string FindAndRead(CArchiveFile& archive, const char* name) {
  if (!archive.Find(name, true)) return "<not found>";
  std::string data = ReadItem(archive);
  archive.CloseItem();
  return data;
}

// Reads from where the handle stands instead of seeking first, so it also proves where OpenHandle
// left it. A failed read gives an empty string.
std::string ReadHandle(HANDLE handle, DWORD size) {
  std::string data(size, '\0');
  DWORD got = 0;
  ReadFile(handle, data.data(), size, &got, nullptr);
  data.resize(got);
  return data;
}

}  // namespace

class ArchiveFileKinds : public ArchiveTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Kinds, ArchiveFileKinds,
                         ::testing::Values(archive_layout::kFolder, archive_layout::kUnsigned, archive_layout::kSigned),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST_P(ArchiveFileKinds, FindsItemsByFullNameOrStemWithoutCase) {
  Write("DATA", GetParam(), Items("DATA", {"TITLE.PXD", "bg01.bmp", "NOEXT", "TWELVECHAR.X", "ZZ.OGG"}));
  CArchiveFile archive;
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "DATA"));
  EXPECT_EQ(archive.kind, GetParam());
  // The data holds the stored spelling, so it tells which item a search reached. TITL and TITLE.PX
  // are mere beginnings of a name and must miss; TITLE.BMP misses because a given extension has to
  // match. TWELVECHAR.X fills the 12 bytes of a name with no room for a closing zero.
  const std::pair<const char*, const char*> cases[] = {
      {"TITLE.PXD", "DATA:TITLE.PXD"}, {"title.pxd", "DATA:TITLE.PXD"}, {"TITLE", "DATA:TITLE.PXD"},
      {"Bg01", "DATA:bg01.bmp"},       {"BG01.BMP", "DATA:bg01.bmp"},   {"noext", "DATA:NOEXT"},
      {"TWELVECHAR.X", "DATA:TWELVECHAR.X"}, {"zz.ogg", "DATA:ZZ.OGG"},
      {"TITLE.BMP", "<not found>"},    {"TITL", "<not found>"},         {"TITLE.PX", "<not found>"},
  };
  for (const auto& [name, data] : cases) EXPECT_EQ(FindAndRead(archive, name), data) << name;
  EXPECT_TRUE(Boxes().empty());
}

TEST_P(ArchiveFileKinds, TracksTheCurrentItemThroughSeekLengthAndClose) {
  Write("DATA", GetParam(), Items("DATA", {"A.X", "B.X"}));
  CArchiveFile archive;
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "DATA"));
  EXPECT_EQ(archive.GetLength(), -1);
  EXPECT_EQ(archive.Seek(0), -1);

  // B.X is the last item, so the 8-byte read below stops at the end of the file after 3 bytes
  // instead of running into another item.
  CFile* file = archive.Find("B.X", true);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(archive.GetLength(), 8);
  // Seek is relative and reports the position in the open file: the item's
  // offset in an archive file, 0 in a folder item of its own.
  const LONGLONG start = archive.Seek(0);
  EXPECT_EQ(start, static_cast<LONGLONG>(file->GetPosition()));
  EXPECT_EQ(start == 0, GetParam() == archive_layout::kFolder);
  // Skips the 5 bytes of the archive's name and colon, leaving the 3 of B.X. Together they make
  // the 8 that the last Seek goes back.
  EXPECT_EQ(archive.Seek(5), start + 5);
  char tail[8] = {};
  EXPECT_EQ(archive.Read(tail, 8), 3u);
  EXPECT_STREQ(tail, "B.X");
  EXPECT_EQ(archive.Seek(-8), start);

  archive.CloseItem();
  EXPECT_EQ(archive.GetLength(), -1);
  EXPECT_EQ(archive.currentEntry, -1);
  EXPECT_EQ(archive.Read(tail, 1), 0u);
}

TEST_P(ArchiveFileKinds, OpenHandleGivesAnOwnHandleAtTheItemsData) {
  Write("DATA", GetParam(), Items("DATA", {"MUSIC01.OGG", "MUSIC02.OGG"}));
  CArchiveFile archive;
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "DATA"));
  HANDLE handle = archive.OpenHandle("music02");
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(archive.handleEntry.size, 16u);
  // A move of 0 from the current position changes nothing and just reports where the handle
  // stands.
  EXPECT_EQ(SetFilePointer(handle, 0, nullptr, FILE_CURRENT), archive.handleEntry.offset);
  EXPECT_EQ(ReadHandle(handle, archive.handleEntry.size), "DATA:MUSIC02.OGG");
  // An archive names the entry; a folder keeps the name as it was asked for.
  const std::string entryName(archive.handleEntry.name, strnlen(archive.handleEntry.name, 12));
  EXPECT_EQ(entryName, GetParam() == archive_layout::kFolder ? "music02" : "MUSIC02.OGG");
  EXPECT_TRUE(CloseHandle(handle));

  // A miss clears handleEntry, so the size and name of the earlier item are not left behind.
  EXPECT_EQ(archive.OpenHandle("MUSIC03"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(archive.handleEntry.size, 0u);
  EXPECT_EQ(archive.handleEntry.name[0], '\0');
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ArchiveTest, ReadingPastAnItemGivesTheArchivesFollowingBytes) {
  Write("DATA", archive_layout::kSigned, Items("DATA", {"A.X", "B.X"}));
  CArchiveFile archive;
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "DATA"));
  ASSERT_TRUE(archive.Find("A.X", true));
  char data[32] = {};
  // A.X is 8 bytes long, but Read is not limited to the item: it runs on through B.X to the end of
  // the file. A caller has to bound its reads by GetLength.
  EXPECT_EQ(archive.Read(data, sizeof data), 16u);
  EXPECT_STREQ(data, "DATA:A.XDATA:B.X");
}

TEST_F(ArchiveTest, ReadsArchivesLaidOutByAnotherTool) {
  WriteBinaryFile(folder_.path() / "U", hand_made::UnsignedArchive());
  WriteBinaryFile(folder_.path() / "S", hand_made::SignedArchive());
  CArchiveFile unsignedArchive, signedArchive;
  ASSERT_TRUE(unsignedArchive.Open(folder_.SystemPath().c_str(), "U"));
  ASSERT_TRUE(signedArchive.Open(folder_.SystemPath().c_str(), "S"));
  EXPECT_EQ(unsignedArchive.kind, archive_layout::kUnsigned);
  EXPECT_EQ(unsignedArchive.entryCount, 4);
  EXPECT_EQ(signedArchive.kind, archive_layout::kSigned);
  EXPECT_EQ(signedArchive.entryCount, 3);
  EXPECT_EQ(FindAndRead(unsignedArchive, "B.TXT"), "hi");
  EXPECT_EQ(FindAndRead(unsignedArchive, "A"), "xyz");
  EXPECT_EQ(FindAndRead(unsignedArchive, "longname"), "1234");
  EXPECT_EQ(FindAndRead(signedArchive, "a.txt"), "xyz");
  // An item of no bytes still counts as found: the empty string differs from both failure texts of
  // the helpers.
  EXPECT_EQ(FindAndRead(signedArchive, "A_1"), "");
  EXPECT_EQ(FindAndRead(signedArchive, "B"), "hi");
}

TEST_F(ArchiveTest, FolderItemsMatchTheirStemLikeTheWindowsFileSearch) {
  folder_.Write("DATA/title.pxd", "picture");
  folder_.MakeFolder("DATA/BG.D");  // a folder matching "BG.*" is passed over
  folder_.Write("DATA/bg.png", "background");
  folder_.Write("DATA/Readme", "no extension");
  CArchiveFile archive;
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "data"));
  // A folder has no entry table, so 0 here still means open; a refused archive has -1.
  EXPECT_EQ(archive.entryCount, 0);
  EXPECT_EQ(archive.path.back(), '\\');
  EXPECT_EQ(FindAndRead(archive, "TITLE"), "picture");
  EXPECT_EQ(FindAndRead(archive, "Title.PXD"), "picture");
  EXPECT_EQ(FindAndRead(archive, "BG"), "background");
  EXPECT_EQ(FindAndRead(archive, "README"), "no extension");  // "README.*" also matches "Readme"
  EXPECT_EQ(FindAndRead(archive, "TITLE.BMP"), "<not found>");
  EXPECT_EQ(FindAndRead(archive, "BG.D"), "<not found>");
}

// Names that climb out of the folder, by ".." or from a root or a drive,
// find nothing, even where the file they name exists.
TEST_F(ArchiveTest, FolderItemsStayInsideTheirFolder) {
  folder_.Write("DATA/SUB/B.TXT", "inside");
  folder_.Write("OTHER/C.TXT", "outside");
  CArchiveFile archive;
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "DATA"));
  EXPECT_EQ(FindAndRead(archive, "SUB\\B.TXT"), "inside");
  EXPECT_EQ(FindAndRead(archive, "sub/b.txt"), "inside");
  const std::string absolute = folder_.str() + "/OTHER/C.TXT";
  // SUB/../../OTHER/C.TXT begins in a folder that exists, so a check of its first part alone would
  // let it through. C:OTHER names a drive without a root, and the name ending in a bare C takes
  // the search by stem.
  for (const char* name : {"../OTHER/C.TXT", "..\\OTHER\\C.TXT", "SUB/../../OTHER/C.TXT", "..\\OTHER\\C", "..",
                           "\\OTHER\\C.TXT", "C:\\OTHER\\C.TXT", "C:OTHER", absolute.c_str()}) {
    EXPECT_EQ(FindAndRead(archive, name), "<not found>") << name;
    EXPECT_EQ(archive.OpenHandle(name), INVALID_HANDLE_VALUE) << name;
  }
}

TEST_F(ArchiveTest, MissesShowTheStringTableMessageUnlessQuiet) {
  Write("DATA", archive_layout::kSigned, Items("DATA", {"A.X"}));
  CArchiveFile archive, missing;
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "DATA"));
  // Open reports failure by its result alone; the box comes from a later Find that is not quiet.
  EXPECT_FALSE(missing.Open(folder_.SystemPath().c_str(), "NONE"));
  EXPECT_EQ(missing.entryCount, -1);

  EXPECT_EQ(archive.Find("B.X", true), nullptr);
  EXPECT_EQ(missing.Find("A.X", true), nullptr);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(archive.Find("B.X", false), nullptr);
  EXPECT_EQ(missing.Find("A.X", false), nullptr);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].request.text, "Fail to open B.X");
  EXPECT_EQ(Boxes()[0].request.type, MB_ICONSTOP);
  EXPECT_EQ(Boxes()[1].request.text, "Fail to open A.X");
}

TEST_F(ArchiveTest, DamagedArchivesAreRefusedOrReadOnlyInsideTheFile) {
  const std::vector<BYTE> good = WriteSignedArchive(Items("S", {"A.X", "B.X"}));
  auto withCount = [&](DWORD count) {
    std::vector<BYTE> bytes = good;
    std::memcpy(&bytes[8], &count, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  // A signed archive has a 32-byte header and 20 bytes an entry, so two entries need 72 bytes and
  // 60 is too short. The large count tests the arithmetic: 0x0CCCCCCC times 20 is 4294967280, and
  // adding the header passes 32 bits and would wrap to 16, which seems to fit. The unsigned case
  // claims a table of 0xFFF0 bytes in a file of 3.
  const Case refused[] = {
      {"empty", {}},
      {"table cut short", std::vector<BYTE>(good.begin(), good.begin() + 60)},
      {"count too large for the file", withCount(0x0CCCCCCC)},
      {"negative count", withCount(0xFFFFFFFF)},
      {"zero count", withCount(0)},
      {"unsigned table past the end", {0xF0, 0xFF, 'x'}},
  };
  for (const Case& c : refused) {
    WriteBinaryFile(folder_.path() / "BAD", c.bytes);
    CArchiveFile archive;
    EXPECT_FALSE(archive.Open(folder_.SystemPath().c_str(), "BAD")) << c.what;
    EXPECT_EQ(archive.entryCount, -1) << c.what;
    EXPECT_EQ(archive.Find("A.X", true), nullptr) << c.what;
    EXPECT_EQ(archive.OpenHandle("A.X"), INVALID_HANDLE_VALUE) << c.what;
  }

  // An entry whose data lies past the end is not found; its neighbours are.
  std::vector<BYTE> bytes = good;
  const DWORD past = static_cast<DWORD>(good.size());
  // Byte 64: the 32-byte header, the 20 bytes of A.X's entry, then 12 into B.X's entry, where its
  // data offset stands.
  std::memcpy(&bytes[32 + 20 + 12], &past, 4);
  WriteBinaryFile(folder_.path() / "BAD", bytes);
  CArchiveFile archive;
  // The table itself is whole, so Open succeeds and just the bad entry is refused.
  ASSERT_TRUE(archive.Open(folder_.SystemPath().c_str(), "BAD"));
  EXPECT_EQ(archive.Find("B.X", true), nullptr);
  EXPECT_EQ(archive.OpenHandle("B.X"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(FindAndRead(archive, "A.X"), "S:A.X");
}
