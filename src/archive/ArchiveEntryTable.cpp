/*
 * Turns the header and table bytes of an archive into a checked, searchable list of items. Load,
 * or a caller that works through DetectKind, ReadShape and Fits itself, ends in Assign, which
 * keeps the bytes and builds two hash indexes of folded names. Find searches those indexes or
 * halves the sorted table, then passes the result through Item, so an index it returns has its
 * data inside the archive. The stored kind decides the entry size and how an item's length is
 * worked out.
 */
#include "archive/ArchiveEntryTable.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace archive_layout;

namespace {

// Builds the little-endian value byte by byte, so neither alignment nor the host's byte order
// matters: 10 27 00 00 (hex) gives 10000.
DWORD ReadU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

// The runtime library's case folding for _stricmp: only A to Z, to lower case.
unsigned FoldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Probes of the signed lookup: enough for 262,142 entries.
constexpr int kHalvingProbes = 18;

}  // namespace

int CArchiveEntryTable::DetectKind(std::span<const BYTE> firstBytes) {
  if (firstBytes.size() >= kSignatureSize && std::memcmp(firstBytes.data(), kSignature, kSignatureSize) == 0) {
    return kSigned;
  }
  return kUnsigned;
}

std::size_t CArchiveEntryTable::HeaderSize(int kind) {
  return kind == kSigned ? kSignedHeaderSize : kUnsignedHeaderSize;
}

CArchiveEntryTable::Shape CArchiveEntryTable::ReadShape(int kind, std::span<const BYTE> header) {
  Shape shape;
  if (header.size() < HeaderSize(kind)) return shape;
  // A count with the top bit set turns negative as a LONG, and Fits then refuses it.
  if (kind == kSigned) {
    // A damaged count must not overflow the table size: 20 * N in 64 bits.
    shape.entryCount = static_cast<LONG>(ReadU32(header.data() + kSignedCountOffset));
    shape.tableSize = static_cast<std::uint64_t>(ReadU32(header.data() + kSignedCountOffset)) * kSignedEntrySize;
  } else {
    const DWORD tableSize = static_cast<DWORD>(header[0]) | (static_cast<DWORD>(header[1]) << 8);
    // The division drops a partial entry at the end: 40 bytes count as 2 entries, while tableSize
    // stays 40.
    shape.entryCount = static_cast<LONG>(tableSize / kUnsignedEntrySize);
    shape.tableSize = tableSize;
  }
  return shape;
}

// The header is compared first because the subtraction is unsigned and would wrap for a file
// shorter than its header.
bool CArchiveEntryTable::Fits(int kind, const Shape& shape, std::uint64_t archiveLength) {
  return shape.entryCount > 0 && HeaderSize(kind) <= archiveLength &&
         shape.tableSize <= archiveLength - HeaderSize(kind);
}

bool CArchiveEntryTable::Load(std::span<const BYTE> archive) {
  const int kind = DetectKind(archive);
  const Shape shape = ReadShape(kind, archive);
  if (!Fits(kind, shape, archive.size())) {
    Clear();
    return false;
  }
  const auto table = archive.subspan(HeaderSize(kind), static_cast<std::size_t>(shape.tableSize));
  return Assign(kind, shape.entryCount, std::vector<BYTE>(table.begin(), table.end()), archive.size());
}

bool CArchiveEntryTable::Assign(int kind, LONG entryCount, std::vector<BYTE> table, std::uint64_t archiveLength) {
  Clear();
  const std::size_t entrySize = kind == kSigned ? kSignedEntrySize : kUnsignedEntrySize;
  // Clear has already run, so a refused table leaves the object empty instead of still holding the
  // previous archive.
  if (entryCount <= 0 || table.size() / entrySize < static_cast<std::uint64_t>(entryCount)) return false;
  kind_ = kind;
  entryCount_ = entryCount;
  table_ = std::move(table);
  archiveLength_ = archiveLength;
  // BuildIndex reads names through EntryName, so the kind, count and bytes have to be in place
  // first.
  BuildIndex();
  return true;
}

// "BG01.BMP" gives "bg01.bmp" as a whole name and "bg01" as a stem; a name that fills all 12 bytes
// ends without a zero.
std::string CArchiveEntryTable::FoldedKey(const BYTE* entryName, bool wholeName) {
  std::string key;
  for (std::size_t i = 0; i < kNameSize && entryName[i] != 0 && (wholeName || entryName[i] != '.'); ++i) {
    key += static_cast<char>(FoldCase(entryName[i]));
  }
  return key;
}

void CArchiveEntryTable::BuildIndex() {
  const LONG items = ItemCount();
  byWholeName_.reserve(static_cast<std::size_t>(items));
  byStem_.reserve(static_cast<std::size_t>(items));
  for (LONG i = 0; i < items; ++i) {
    // emplace leaves an existing key alone, so the lowest index wins among equal names or stems.
    byWholeName_.emplace(FoldedKey(EntryName(i), true), i);
    byStem_.emplace(FoldedKey(EntryName(i), false), i);
  }
}

void CArchiveEntryTable::Clear() {
  kind_ = 0;
  entryCount_ = -1;
  table_.clear();
  archiveLength_ = 0;
  byWholeName_.clear();
  byStem_.clear();
}

LONG CArchiveEntryTable::ItemCount() const {
  if (entryCount_ <= 0) return 0;
  return kind_ == kUnsigned ? entryCount_ - 1 : entryCount_;
}

std::size_t CArchiveEntryTable::EntrySize() const {
  return kind_ == kSigned ? kSignedEntrySize : kUnsignedEntrySize;
}

const BYTE* CArchiveEntryTable::EntryName(LONG index) const {
  return table_.data() + static_cast<std::size_t>(index) * EntrySize();
}

DWORD CArchiveEntryTable::EntryField(LONG index, std::size_t field) const {
  return ReadU32(EntryName(index) + field);
}

int CArchiveEntryTable::CompareKey(const char* searched, const BYTE* entryName, bool wholeName) {
  for (std::size_t i = 0;; ++i) {
    const unsigned a = FoldCase(static_cast<unsigned char>(searched[i]));
    const bool inKey = i < kNameSize && entryName[i] != 0 && (wholeName || entryName[i] != '.');
    // The end of the key counts as 0, so a longer searched name compares greater and a shorter one
    // less, and the loop stops at the searched name's terminator at the latest.
    const unsigned b = inKey ? FoldCase(entryName[i]) : 0;
    if (a != b) return static_cast<int>(a) - static_cast<int>(b);
    if (a == 0) return 0;
  }
}

LONG CArchiveEntryTable::Find(const char* name) const {
  if (entryCount_ <= 0 || name == nullptr) return -1;
  const bool wholeName = std::strchr(name, '.') != nullptr;
  if (kind_ != kSigned) return Usable(FindInOrder(name, wholeName));
  LONG index = FindByHalving(name, wholeName);
  // The table is sorted by whole names; a stem search can miss where a byte
  // below '.' follows a shared stem ("BG01-2" sorts before "BG01."), so a
  // missed stem gets a plain scan.
  if (index < 0 && !wholeName) index = FindInOrder(name, wholeName);
  return Usable(index);
}

LONG CArchiveEntryTable::FindInOrder(const char* name, bool wholeName) const {
  // The searched name compares folded against a key of at most 12 bytes.
  std::string folded;
  for (const char* p = name; *p != 0; ++p) {
    if (folded.size() == kNameSize) return -1;
    folded += static_cast<char>(FoldCase(static_cast<unsigned char>(*p)));
  }
  const auto& index = wholeName ? byWholeName_ : byStem_;
  const auto found = index.find(folded);
  return found == index.end() ? -1 : found->second;
}

// The step starts at half the count, rounded up, and is halved again for each probe; the sign of
// the last comparison gives the direction. With 5 entries and a name at index 0, the probes are 3,
// 1 and 0. The step never drops below 1, and the clamp keeps an overshoot inside the table.
LONG CArchiveEntryTable::FindByHalving(const char* name, bool wholeName) const {
  const std::int64_t last = entryCount_ - 1;
  std::int64_t step = entryCount_;
  std::int64_t position = 0;
  int order = 0;
  for (int probe = 0; probe < kHalvingProbes; ++probe) {
    step = (step + 1) / 2;
    position += order >= 0 ? step : -step;
    position = std::clamp<std::int64_t>(position, 0, last);
    order = CompareKey(name, EntryName(static_cast<LONG>(position)), wholeName);
    if (order == 0) return static_cast<LONG>(position);
  }
  return -1;
}

LONG CArchiveEntryTable::Usable(LONG index) const { return Item(index) ? index : -1; }

std::optional<ArchiveEntry> CArchiveEntryTable::Item(LONG index) const {
  if (index < 0 || index >= ItemCount()) return std::nullopt;
  ArchiveEntry entry;
  std::memcpy(entry.name, EntryName(index), kNameSize);
  entry.offset = EntryField(index, kEntryOffsetField);
  if (kind_ == kSigned) {
    entry.size = EntryField(index, kEntrySizeField);
  } else {
    // The next entry's offset ends this item: offsets 100 and 260 give 160 bytes. Entry index + 1
    // exists because ItemCount leaves out the last one.
    const DWORD end = EntryField(index + 1, kEntryOffsetField);
    if (end < entry.offset) return std::nullopt;
    entry.size = end - entry.offset;
  }
  // Lengths are handed out as i32, and every byte of the item must be in the file.
  if (entry.size > static_cast<DWORD>(std::numeric_limits<LONG>::max())) return std::nullopt;
  // The sum is taken in 64 bits: offset FFFFFFF0 plus size 20 (hex) would wrap to 10 in 32 bits
  // and pass.
  if (static_cast<std::uint64_t>(entry.offset) + entry.size > archiveLength_) return std::nullopt;
  return entry;
}
