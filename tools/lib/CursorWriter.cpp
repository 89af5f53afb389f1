/*
 * Builds cursor and icon files in memory, and animated cursors that wrap such files. Each picture
 * is checked, then turned into a bitmap image of header, optional palette, colour rows and mask
 * rows; WriteCursorFile puts a directory of sizes and offsets in front of these images.
 * WriteAnimatedCursor takes frames that are already encoded and nests them as chunks in a RIFF
 * body, whose size is known only once the body is complete.
 */
#include "lib/CursorWriter.h"

#include <algorithm>
#include <stdexcept>

#include "lib/LittleEndian.h"
#include "platform/api/CursorFile.h"

namespace {

using little_endian::Put16;
using little_endian::Put32;

using namespace cursor_file;

// Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
// * 4 gives 16 bytes.
std::size_t RowBytes(int width, int bitCount) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

// The row builders index pixels without bounds checks and rely on the size test here, so this must
// run before BitmapImage.
void Check(const CursorPicture& p) {
  const bool depthOk = p.bitCount == 1 || p.bitCount == 4 || p.bitCount == 8 || p.bitCount == 24 || p.bitCount == 32;
  if (p.width < 1 || p.width > 256 || p.height < 1 || p.height > 256 || !depthOk ||
      p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) {
    throw std::invalid_argument("cursor picture cannot be stored");
  }
}

std::uint32_t Rgb(std::uint32_t argb) { return argb & 0x00FFFFFFu; }

// Collects the distinct colours in order of first appearance. Alpha is dropped first, so pixels
// that differ only in alpha share an entry. A 4-bit picture may use 16 colours; the 17th makes it
// throw.
std::vector<std::uint32_t> Palette(const CursorPicture& p) {
  std::vector<std::uint32_t> colours;
  for (std::uint32_t px : p.pixels) {
    if (std::find(colours.begin(), colours.end(), Rgb(px)) == colours.end()) colours.push_back(Rgb(px));
  }
  if (colours.size() > (1u << p.bitCount)) throw std::invalid_argument("too many colours for the cursor depth");
  return colours;
}

// The leftmost pixel takes the highest bits: at 4 bits, x = 3 starts at bit 12, which is byte 1
// with shift 8 - 4 - 4 = 0, the low half. Bits are ORed in, so the row must start zeroed and value
// must fit in bitCount bits.
void PutBits(std::vector<BYTE>& row, int x, int bitCount, unsigned value) {
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
  row[bit / 8] |= static_cast<BYTE>(value << (8 - bitCount - static_cast<int>(bit % 8)));
}

std::vector<BYTE> ColourRow(const CursorPicture& p, int y, const std::vector<std::uint32_t>& palette) {
  std::vector<BYTE> row(RowBytes(p.width, p.bitCount), 0);
  for (int x = 0; x < p.width; ++x) {
    const std::uint32_t px = p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + x];
    const std::size_t at = static_cast<std::size_t>(x) * static_cast<std::size_t>(p.bitCount / 8);
    if (p.bitCount >= 24) {
      row[at] = static_cast<BYTE>(px);
      row[at + 1] = static_cast<BYTE>(px >> 8);
      row[at + 2] = static_cast<BYTE>(px >> 16);
      if (p.bitCount == 32) row[at + 3] = static_cast<BYTE>(px >> 24);
    } else {
      // The search succeeds because the palette was built from these same pixels with the same
      // alpha removal.
      const auto index = std::find(palette.begin(), palette.end(), Rgb(px)) - palette.begin();
      PutBits(row, x, p.bitCount, static_cast<unsigned>(index));
    }
  }
  return row;
}

// A set bit marks a pixel with alpha 0. The mask is written at 32 bits too, where the colour rows
// also carry the alpha.
std::vector<BYTE> MaskRow(const CursorPicture& p, int y) {
  std::vector<BYTE> row(RowBytes(p.width, 1), 0);
  for (int x = 0; x < p.width; ++x) {
    if ((p.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + x] >> 24) == 0) {
      PutBits(row, x, 1, 1);
    }
  }
  return row;
}

// The header fields add up to 40 bytes. A 32 x 32 picture at 32 bits then has 32 * 128 = 4096
// colour bytes and 32 * 4 = 128 mask bytes, 4264 in all.
std::vector<BYTE> BitmapImage(const CursorPicture& p) {
  const std::vector<std::uint32_t> palette = p.bitCount <= 8 ? Palette(p) : std::vector<std::uint32_t>{};
  std::vector<BYTE> out;
  Put32(out, kBitmapHeader);
  Put32(out, static_cast<std::uint32_t>(p.width));
  Put32(out, static_cast<std::uint32_t>(p.height * 2));  // colour rows and mask rows
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(p.bitCount));
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // no compression, image size, resolution
  Put32(out, static_cast<std::uint32_t>(palette.size()));
  Put32(out, 0);
  for (std::uint32_t c : palette) Put32(out, c);  // blue, green, red, 0
  // Both row sets are stored bottom row first, while pixels start at the top, hence the downward
  // loops.
  for (int y = p.height - 1; y >= 0; --y) {
    const std::vector<BYTE> row = ColourRow(p, y, palette);
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = p.height - 1; y >= 0; --y) {
    const std::vector<BYTE> row = MaskRow(p, y);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

void PutTag(std::vector<BYTE>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(tag[i]));
}

// The size field holds the length without padding, but an odd chunk gets one zero byte so that the
// next starts at an even offset: 5 data bytes store size 5 and occupy 6.
void PutChunk(std::vector<BYTE>& out, const char* tag, const std::vector<BYTE>& data) {
  PutTag(out, tag);
  Put32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) out.push_back(0);
}

}  // namespace

std::vector<BYTE> WriteCursorFile(std::span<const CursorPicture> pictures, WORD type) {
  if (pictures.empty() || pictures.size() > 0xFFFF) throw std::invalid_argument("cursor file needs 1 to 65535 images");
  // The images are encoded first because the directory ahead of them needs their sizes.
  std::vector<std::vector<BYTE>> images;
  for (const CursorPicture& p : pictures) {
    Check(p);
    images.push_back(BitmapImage(p));
  }
  std::vector<BYTE> out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, static_cast<unsigned>(pictures.size()));
  // Offsets count from the start of the file. Two 4264-byte images follow a directory of 6 + 2 *
  // 16 = 38 bytes, so they start at 38 and 4302.
  std::size_t offset = kDirectoryHeader + kDirectoryEntry * pictures.size();
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const CursorPicture& p = pictures[i];
    // The field is one byte, so 256 is stored as 0.
    out.push_back(static_cast<BYTE>(p.width == 256 ? 0 : p.width));
    out.push_back(static_cast<BYTE>(p.height == 256 ? 0 : p.height));
    out.push_back(0);  // colour count
    out.push_back(0);
    const bool cursor = type == kCursorType;
    Put16(out, static_cast<unsigned>(cursor ? p.hotX : 1));  // an icon's planes and depth
    Put16(out, static_cast<unsigned>(cursor ? p.hotY : p.bitCount));
    Put32(out, static_cast<std::uint32_t>(images[i].size()));
    Put32(out, static_cast<std::uint32_t>(offset));
    offset += images[i].size();
  }
  for (const std::vector<BYTE>& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

std::vector<BYTE> WriteAnimatedCursor(const AnimatedCursor& cursor) {
  std::vector<BYTE> header;
  // The header's own size: nine 32-bit fields, this one included.
  Put32(header, 36);
  Put32(header, static_cast<std::uint32_t>(cursor.frames.size()));
  Put32(header, static_cast<std::uint32_t>(cursor.steps.size()));
  for (int i = 0; i < 4; ++i) Put32(header, 0);  // width, height, bit count, planes
  Put32(header, cursor.displayRate);
  // The sequence flag and the "seq " chunk below depend on the same option and must stay in
  // agreement.
  Put32(header, kAniFramesAreIcons | (cursor.withSequence ? kAniHasSequence : 0u));

  std::vector<BYTE> body;
  PutTag(body, "ACON");
  PutChunk(body, "anih", header);
  if (cursor.withRates) {
    std::vector<BYTE> rates;
    for (const AnimatedCursor::Step& s : cursor.steps) Put32(rates, s.jiffies);
    PutChunk(body, "rate", rates);
  }
  if (cursor.withSequence) {
    std::vector<BYTE> sequence;
    for (const AnimatedCursor::Step& s : cursor.steps) Put32(sequence, static_cast<std::uint32_t>(s.frame));
    PutChunk(body, "seq ", sequence);
  }
  std::vector<BYTE> frames;
  // The list type is part of the LIST chunk's data, so it has to come before the first frame and
  // is counted in the size.
  PutTag(frames, "fram");
  for (const std::vector<BYTE>& frame : cursor.frames) PutChunk(frames, "icon", frame);
  PutChunk(body, "LIST", frames);

  std::vector<BYTE> out;
  PutTag(out, "RIFF");
  // Counts "ACON" and the chunks, but not the "RIFF" tag or this field. PutChunk's padding keeps
  // the sum even.
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
