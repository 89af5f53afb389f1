/*
 * Serialises named byte blobs into one of three archive forms. Names pass one shared check first,
 * which also yields pointers in the lookup's order; the signed writer lays out its table and data
 * by those pointers, while the unsigned and folder writers call the check only for its exceptions.
 * Both packed forms hold a table of padded names with absolute offsets, followed by the data in
 * the same order as the table.
 */
#include "lib/ArchiveWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "archive/ArchiveEntryTable.h"
#include "archive/ArchiveLayout.h"
#include "lib/BinaryFile.h"
#include "lib/LittleEndian.h"

using namespace archive_layout;

namespace {

using PaddedName = std::array<BYTE, kNameSize>;

// Zero-fills the name to kNameSize bytes. A name of full length gets no terminating zero, so the
// result must be handled as a fixed field, not as a C string.
PaddedName PadName(const std::string& name) {
  PaddedName padded{};
  std::memcpy(padded.data(), name.data(), std::min(name.size(), kNameSize));
  return padded;
}

// The reader's own comparison decides both equality and the signed order.
int CompareNames(const ArchiveItem& a, const ArchiveItem& b) {
  return CArchiveEntryTable::CompareKey(a.name.c_str(), PadName(b.name).data(), true);
}

// Checks every name and returns the items in the signed order; two names
// equal without case are refused, as no lookup could tell them apart.
std::vector<const ArchiveItem*> CheckedAndSorted(std::span<const ArchiveItem> items) {
  // The pointers refer to the caller's items, which must outlive the result.
  std::vector<const ArchiveItem*> sorted;
  for (const ArchiveItem& item : items) {
    // The explicit length of 4 makes the zero byte part of the refused set; without it a name with
    // an embedded zero would pass.
    const bool storable = !item.name.empty() && item.name.size() <= kNameSize &&
                          item.name.find_first_of(std::string("\\/:\0", 4)) == std::string::npos;
    if (!storable) throw std::invalid_argument("item name cannot be stored: \"" + item.name + "\"");
    sorted.push_back(&item);
  }
  std::sort(sorted.begin(), sorted.end(),
            [](const ArchiveItem* a, const ArchiveItem* b) { return CompareNames(*a, *b) < 0; });
  // Sorting has put equal names side by side, so comparing neighbours is enough to find a clash.
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (CompareNames(*sorted[i - 1], *sorted[i]) == 0) {
      throw std::invalid_argument("two items named \"" + sorted[i]->name + "\" without regard to case");
    }
  }
  return sorted;
}

void AppendName(std::vector<BYTE>& out, const std::string& name) {
  const PaddedName padded = PadName(name);
  out.insert(out.end(), padded.begin(), padded.end());
}

// Offsets are 32 bits: the whole archive must stay below 4 GiB.
DWORD CheckedOffset(std::uint64_t offset) {
  if (offset > std::numeric_limits<DWORD>::max()) throw std::invalid_argument("archive larger than 4 GiB");
  return static_cast<DWORD>(offset);
}

void AppendData(std::vector<BYTE>& out, std::span<const ArchiveItem> items) {
  for (const ArchiveItem& item : items) out.insert(out.end(), item.data.begin(), item.data.end());
}

}  // namespace

std::vector<BYTE> WriteUnsignedArchive(std::span<const ArchiveItem> items) {
  CheckedAndSorted(items);
  if (items.size() > kUnsignedArchiveMaxItems) throw std::invalid_argument("too many items for an unsigned archive");
  // One entry per item plus the entry that ends the last item's data.
  const std::size_t tableSize = (items.size() + 1) * kUnsignedEntrySize;
  std::vector<BYTE> out;
  little_endian::Put16(out, static_cast<unsigned>(tableSize));
  // With 12-byte names and 4-byte offsets an entry takes 16 bytes: items of 10 and 5 bytes need a
  // table of 3 * 16 = 48, so after a header of h bytes the offsets are h + 48, h + 58 and the end,
  // h + 63. The 64-bit sum lets CheckedOffset see an overflow instead of a wrapped value.
  std::uint64_t offset = kUnsignedHeaderSize + tableSize;
  for (const ArchiveItem& item : items) {
    AppendName(out, item.name);
    little_endian::Put32(out, CheckedOffset(offset));
    offset += item.data.size();
  }
  AppendName(out, "");
  little_endian::Put32(out, CheckedOffset(offset));
  AppendData(out, items);
  return out;
}

std::vector<BYTE> WriteSignedArchive(std::span<const ArchiveItem> items) {
  const std::vector<const ArchiveItem*> sorted = CheckedAndSorted(items);
  std::vector<BYTE> out(kSignature, kSignature + kSignatureSize);
  little_endian::Put32(out, CheckedOffset(sorted.size()));
  // Zero-fills what the signature and count leave of the header, so that the table starts at
  // kSignedHeaderSize, as the offsets assume.
  out.resize(kSignedHeaderSize, 0);
  std::uint64_t offset = kSignedHeaderSize + sorted.size() * kSignedEntrySize;
  for (const ArchiveItem* item : sorted) {
    AppendName(out, item->name);
    little_endian::Put32(out, CheckedOffset(offset));
    little_endian::Put32(out, CheckedOffset(item->data.size()));
    offset += item->data.size();
  }
  // The loop checked where each item starts; this also refuses an archive whose last item ends
  // beyond the limit.
  CheckedOffset(offset);
  for (const ArchiveItem* item : sorted) AppendData(out, {item, 1});
  return out;
}

void WriteFolderArchive(const std::filesystem::path& folder, std::span<const ArchiveItem> items) {
  // Checked before the folder is created, so a refused name leaves the disk untouched. Files
  // already there under other names stay.
  CheckedAndSorted(items);
  std::filesystem::create_directories(folder);
  for (const ArchiveItem& item : items) WriteBinaryFile(folder / item.name, item.data);
}

// The packed kinds are built completely in memory before the file is opened, so a refused item
// does not truncate an existing file.
void WriteArchive(const std::filesystem::path& out, int kind, std::span<const ArchiveItem> items) {
  switch (kind) {
    case kFolder: return WriteFolderArchive(out, items);
    case kUnsigned: return WriteBinaryFile(out, WriteUnsignedArchive(items));
    case kSigned: return WriteBinaryFile(out, WriteSignedArchive(items));
    default: throw std::invalid_argument("unknown archive kind");
  }
}

std::vector<ArchiveItem> ReadFolderItems(const std::filesystem::path& folder) {
  std::vector<ArchiveItem> items;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    items.push_back({entry.path().filename().string(), ReadBinaryFile(entry.path())});
  }
  // directory_iterator promises no order, so sorting makes the result repeatable. It compares raw
  // bytes, not the case-folded names of the signed archive.
  std::sort(items.begin(), items.end(), [](const ArchiveItem& a, const ArchiveItem& b) { return a.name < b.name; });
  return items;
}
