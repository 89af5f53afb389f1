#include "lib/ArchiveWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "archive/ArchiveEntryTable.h"
#include "archive/ArchiveLayout.h"
#include "lib/BinaryFile.h"

using namespace archive_layout;

namespace {

using PaddedName = std::array<BYTE, kNameSize>;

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
  std::vector<const ArchiveItem*> sorted;
  for (const ArchiveItem& item : items) {
    const bool storable = !item.name.empty() && item.name.size() <= kNameSize &&
                          item.name.find_first_of(std::string("\\/:\0", 4)) == std::string::npos;
    if (!storable) throw std::invalid_argument("item name cannot be stored: \"" + item.name + "\"");
    sorted.push_back(&item);
  }
  std::sort(sorted.begin(), sorted.end(),
            [](const ArchiveItem* a, const ArchiveItem* b) { return CompareNames(*a, *b) < 0; });
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (CompareNames(*sorted[i - 1], *sorted[i]) == 0) {
      throw std::invalid_argument("two items named \"" + sorted[i]->name + "\" without regard to case");
    }
  }
  return sorted;
}

void PutU16(std::vector<BYTE>& out, std::size_t at, std::size_t value) {
  out[at] = static_cast<BYTE>(value);
  out[at + 1] = static_cast<BYTE>(value >> 8);
}

void PutU32(std::vector<BYTE>& out, std::size_t at, std::uint64_t value) {
  if (value > std::numeric_limits<DWORD>::max()) throw std::invalid_argument("archive larger than 4 GiB");
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(value >> (8 * i));
}

void PutName(std::vector<BYTE>& out, std::size_t at, const std::string& name) {
  const PaddedName padded = PadName(name);
  std::copy(padded.begin(), padded.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

void AppendData(std::vector<BYTE>& out, const ArchiveItem& item) {
  out.insert(out.end(), item.data.begin(), item.data.end());
}

}  // namespace

std::vector<BYTE> WriteUnsignedArchive(std::span<const ArchiveItem> items) {
  CheckedAndSorted(items);
  if (items.size() > kUnsignedArchiveMaxItems) throw std::invalid_argument("too many items for an unsigned archive");
  // One entry per item plus the entry that ends the last item's data.
  const std::size_t tableSize = (items.size() + 1) * kUnsignedEntrySize;
  std::vector<BYTE> out(kUnsignedHeaderSize + tableSize, 0);
  PutU16(out, 0, tableSize);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t entry = kUnsignedHeaderSize + i * kUnsignedEntrySize;
    PutName(out, entry, items[i].name);
    PutU32(out, entry + kEntryOffsetField, out.size());
    AppendData(out, items[i]);
  }
  PutU32(out, kUnsignedHeaderSize + items.size() * kUnsignedEntrySize + kEntryOffsetField, out.size());
  return out;
}

std::vector<BYTE> WriteSignedArchive(std::span<const ArchiveItem> items) {
  const std::vector<const ArchiveItem*> sorted = CheckedAndSorted(items);

  std::vector<BYTE> out(kSignedHeaderSize + sorted.size() * kSignedEntrySize, 0);
  std::memcpy(out.data(), kSignature, kSignatureSize);
  PutU32(out, kSignedCountOffset, sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::size_t entry = kSignedHeaderSize + i * kSignedEntrySize;
    PutName(out, entry, sorted[i]->name);
    PutU32(out, entry + kEntryOffsetField, out.size());
    PutU32(out, entry + kEntrySizeField, sorted[i]->data.size());
    AppendData(out, *sorted[i]);
  }
  return out;
}

void WriteFolderArchive(const std::filesystem::path& folder, std::span<const ArchiveItem> items) {
  CheckedAndSorted(items);
  std::filesystem::create_directories(folder);
  for (const ArchiveItem& item : items) WriteBinaryFile(folder / item.name, item.data);
}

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
  std::sort(items.begin(), items.end(), [](const ArchiveItem& a, const ArchiveItem& b) { return a.name < b.name; });
  return items;
}
