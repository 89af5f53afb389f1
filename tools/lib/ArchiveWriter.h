// Writers of the three archive kinds the game reads: a folder of plain files,
// the unsigned archive (entries in the order given) and the signed archive
// (entries sorted by case-folded name, as its lookup requires).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/api/WinTypes.h"

struct ArchiveItem {
  std::string name;  // 1 to 12 bytes, no path separators
  std::vector<BYTE> data;
};

// Each writer throws std::invalid_argument for a name that cannot be stored,
// two names equal without case, or more items than the format holds.
std::vector<BYTE> WriteUnsignedArchive(std::span<const ArchiveItem> items);
std::vector<BYTE> WriteSignedArchive(std::span<const ArchiveItem> items);
void WriteFolderArchive(const std::filesystem::path& folder, std::span<const ArchiveItem> items);

// Writes an archive of a kind (archive_layout::kFolder, kUnsigned, kSigned) at
// out: a folder of that name, or a file.
void WriteArchive(const std::filesystem::path& out, int kind, std::span<const ArchiveItem> items);

// The regular files of a folder (not its subfolders), sorted by name.
std::vector<ArchiveItem> ReadFolderItems(const std::filesystem::path& folder);

// Most items an unsigned archive can hold: its u16 table size allows 4095
// entries, and the last one only ends the data.
constexpr std::size_t kUnsignedArchiveMaxItems = 4094;
