// archive-tool: packs a folder into an archive of any kind the game reads,
// lists an archive's entries, and extracts an item through the game's own
// archive-set lookup.
//
//   archive-tool pack --kind folder|unsigned|signed OUT SRC_DIR
//   archive-tool list ARCHIVE
//   archive-tool extract ARCHIVE NAME [OUT]

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/ArchiveSet.h"
#include "lib/ArchiveWriter.h"
#include "lib/BinaryFile.h"
#include "platform/api/Path.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Usage() {
  std::cerr << "usage: archive-tool pack --kind folder|unsigned|signed OUT SRC_DIR\n"
               "       archive-tool list ARCHIVE\n"
               "       archive-tool extract ARCHIVE NAME [OUT]\n";
  return kExitUsage;
}

int Fail(const std::string& message) {
  std::cerr << "archive-tool: " << message << "\n";
  return kExitFailed;
}

// Returns -1 for an unknown name; Pack takes any negative kind as a usage error.
int KindFromName(const std::string& name) {
  if (name == "folder") return archive_layout::kFolder;
  if (name == "unsigned") return archive_layout::kUnsigned;
  if (name == "signed") return archive_layout::kSigned;
  return -1;
}

// The folder (with its separator) and the name of an archive path, as a set is built from them.
struct FolderAndName {
  std::string folder;
  std::string name;
};

// A path that ends in a separator has no file name, so the separator is dropped first: "data/PXD/"
// gives "data/" and "PXD". A bare "PXD" gives an empty folder, not "/", which would point at the
// root.
FolderAndName SplitArchivePath(const std::string& argument) {
  std::filesystem::path path(argument);
  if (!path.has_filename()) path = path.parent_path();
  const std::string folder = path.parent_path().string();
  return {folder.empty() ? std::string() : folder + "/", path.filename().string()};
}

int Pack(const std::vector<std::string>& args) {
  // The command word is already gone, so the four arguments are --kind, the kind, the output and
  // the source folder.
  if (args.size() != 4 || args[0] != "--kind") return Usage();
  const int kind = KindFromName(args[1]);
  if (kind < 0) return Usage();
  WriteArchive(args[2], kind, ReadFolderItems(args[3]));
  return 0;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  const FolderAndName where = SplitArchivePath(args[0]);
  CArchiveFile archive;
  if (!archive.Open(where.folder.c_str(), where.name.c_str())) return Fail("not an archive: " + args[0]);
  // An archive that opens but counts no entries is listed from the disk, by matching the files
  // under its path. Subfolders are left out.
  if (archive.entryCount == 0) {
    for (const FoundEntry& entry : FindMatchingEntries(archive.path + "*")) {
      if (!entry.isDirectory) std::cout << entry.name << " " << entry.size << "\n";
    }
    return 0;
  }
  int status = 0;
  for (LONG i = 0; i < archive.entryTable.ItemCount(); ++i) {
    const auto item = archive.entryTable.Item(i);
    // A bad entry is reported and skipped, so the rest is still listed, but the exit status stays
    // 1.
    if (!item) {
      status = Fail("entry " + std::to_string(i) + " lies outside the archive");
      continue;
    }
    // A name that fills its whole field has no terminator, so its length is bounded by the field
    // size.
    std::cout << std::string(item->name, strnlen(item->name, archive_layout::kNameSize)) << " " << item->size << "\n";
  }
  return status;
}

int Extract(const std::vector<std::string>& args) {
  if (args.size() != 2 && args.size() != 3) return Usage();
  const FolderAndName where = SplitArchivePath(args[0]);
  CArchiveSet set;
  set.Build(where.folder.c_str(), where.name.c_str());
  if (!set.Find(args[1].c_str(), true)) return Fail(args[1] + " not found in " + args[0]);
  const LONG length = set.GetLength();
  // A negative length would become a huge size when cast, so it is taken as 0 here. The failure is
  // reported further down, after CloseItem, so that the item is closed on this path too.
  std::vector<BYTE> data(static_cast<std::size_t>(length < 0 ? 0 : length));
  const UINT got = set.Read(data.data(), static_cast<UINT>(data.size()));
  set.CloseItem();
  if (length < 0 || got != data.size()) return Fail(args[1] + " cannot be read from " + args[0]);
  if (args.size() == 3) {
    WriteBinaryFile(args[2], data);
  } else if (std::fwrite(data.data(), 1, data.size(), stdout) != data.size() || std::fflush(stdout) != 0) {
    return Fail("cannot write the standard output");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  // Exceptions thrown while a command runs end as one message and exit status 1.
  try {
    if (command == "pack") return Pack(args);
    if (command == "list") return List(args);
    if (command == "extract") return Extract(args);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  // Reached when the command word matches none of the three.
  return Usage();
}
