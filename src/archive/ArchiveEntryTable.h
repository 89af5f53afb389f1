// The entry table of an unsigned or signed archive file, kept in memory for the
// whole run, and the lookup of an item name in it. Works on bytes only: the
// archive file reads the header and the table and hands them over.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/ArchiveEntry.h"
#include "platform/api/WinTypes.h"

class CArchiveEntryTable {
 public:
  // What a header says: the number of entries and the bytes of table after it.
  struct Shape {
    LONG entryCount = -1;
    std::uint64_t tableSize = 0;
  };

  // The signature in the first 8 bytes gives the signed kind; anything else,
  // a short file included, is taken as the unsigned kind.
  static int DetectKind(std::span<const BYTE> firstBytes);
  // Bytes of header that precede the table: 2 (unsigned) or 32 (signed).
  static std::size_t HeaderSize(int kind);
  // Reads the header of a kind; a header shorter than HeaderSize gives count -1.
  static Shape ReadShape(int kind, std::span<const BYTE> header);

  // Whether the table of a shape fits in an archive of that length after its
  // header: a count of 0 or less, or a table longer than the file, does not.
  static bool Fits(int kind, const Shape& shape, std::uint64_t archiveLength);

  // Takes the table bytes of a shape. The archive's length bounds every item:
  // an entry whose data does not lie inside the file is never handed out.
  // False (and an empty table) when the bytes cannot hold entryCount entries.
  bool Assign(int kind, LONG entryCount, std::vector<BYTE> table, std::uint64_t archiveLength);
  // The same from a whole archive held in memory.
  bool Load(std::span<const BYTE> archive);
  void Clear();

  LONG EntryCount() const { return entryCount_; }
  // Entries that name an item: the unsigned table's last entry only ends the
  // data of the one before it.
  LONG ItemCount() const;

  // Index of the item with that name, or -1 (search order as the kind defines).
  LONG Find(const char* name) const;
  // Name, offset and length of an item, or nothing for an index outside the
  // items or an item whose data runs past the archive.
  std::optional<ArchiveEntry> Item(LONG index) const;

  // _stricmp of the searched name against an entry's key: its whole name when
  // the searched name has a '.', else its name up to the first '.'. The entry
  // name is read within its 12 bytes.
  static int CompareKey(const char* searched, const BYTE* entryName, bool wholeName);

 private:
  std::size_t EntrySize() const;
  const BYTE* EntryName(LONG index) const;
  DWORD EntryField(LONG index, std::size_t field) const;
  LONG FindInOrder(const char* name, bool wholeName) const;
  LONG FindByHalving(const char* name, bool wholeName) const;
  LONG Usable(LONG index) const;
  // The first item of each folded whole name and of each folded stem, in
  // table order: the same entry the plain scan finds.
  void BuildIndex();
  static std::string FoldedKey(const BYTE* entryName, bool wholeName);

  int kind_ = 0;
  LONG entryCount_ = -1;
  std::vector<BYTE> table_;
  std::uint64_t archiveLength_ = 0;
  std::unordered_map<std::string, LONG> byWholeName_;
  std::unordered_map<std::string, LONG> byStem_;
};
