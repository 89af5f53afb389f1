// Byte layout of the two archive file formats. Shared by the archive reader
// and the tools that write archives, so both sides agree on every offset.
#pragma once

#include <cstddef>

namespace archive_layout {

// Kinds as CArchiveFile stores them.
constexpr int kFolder = 0;
constexpr int kUnsigned = 1;
constexpr int kSigned = 2;

constexpr std::size_t kNameSize = 12;  // zero-padded, not necessarily terminated

// Unsigned archive: u16 table size, then 16-byte entries {name, u32 offset}.
constexpr std::size_t kUnsignedHeaderSize = 2;
constexpr std::size_t kUnsignedEntrySize = 16;
constexpr std::size_t kUnsignedMaxTableSize = 0xFFFF;

// Signed archive: 32-byte header {signature, u32 count, unused}, then
// 20-byte entries {name, u32 offset, u32 size} sorted by case-folded name.
constexpr char kSignature[] = "SL2MPX10";
constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kSignedHeaderSize = 32;
constexpr std::size_t kSignedCountOffset = 8;
constexpr std::size_t kSignedEntrySize = 20;

constexpr std::size_t kEntryOffsetField = 12;
constexpr std::size_t kEntrySizeField = 16;

}  // namespace archive_layout
