// The tag-headed image kinds: "256G" (8-bit, LZSS) and "FULL" (24-bit, the
// run and back-reference code). "HIGH" is known and refused.
#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/ImageReader.h"
#include "graphics/PictureLimits.h"
#include "platform/api/Raster.h"
#include "platform/api/ScopedBitmapDC.h"

namespace {

constexpr std::size_t k256GHeaderEnd = 1072;  // tag, 40-byte header, palette, one ignored double word
constexpr std::size_t k256GPalette = 44;
constexpr std::size_t kFullCode = 8;

std::int32_t ReadI32(const BYTE* p) {
  std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  return static_cast<std::int32_t>(v);
}
std::uint16_t ReadU16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The FULL operands, read in order; a read past the end fails and stops the
// decoding, as a short stream does.
class CCodeSource {
 public:
  explicit CCodeSource(CImageReader::Bytes code) : code_(code) {}
  bool Byte(unsigned& v) {
    if (pos_ >= code_.size()) return false;
    v = code_[pos_++];
    return true;
  }
  bool Word(unsigned& v) {
    if (code_.size() - pos_ < 2) return false;
    v = ReadU16(code_.data() + pos_);
    pos_ += 2;
    return true;
  }
  const BYTE* Take(std::size_t n) {
    if (code_.size() - pos_ < n) return nullptr;
    const BYTE* p = code_.data() + pos_;
    pos_ += n;
    return p;
  }

 private:
  CImageReader::Bytes code_;
  std::size_t pos_ = 0;
};

}  // namespace

int CImageReader::ReadImageTag(Bytes file) {
  if (file.size() < 4) return kTagUnknown;
  char tag[4];
  for (int i = 0; i < 4; ++i) tag[i] = static_cast<char>(~file[i]);
  if (std::memcmp(tag, "256G", 4) == 0) return kTag256G;
  if (std::memcmp(tag, "HIGH", 4) == 0) return kTagUnknown;  // known, not supported
  if (std::memcmp(tag, "FULL", 4) == 0) return kTagFull;
  return kTagUnknown;
}

std::unique_ptr<CSurface> CImageReader::LoadTagHeadedImage(Bytes file) {
  switch (ReadImageTag(file)) {
    case kTag256G: {
      std::unique_ptr<CSurface> indexed = Read256G(file);
      if (!indexed) return nullptr;
      const SIZE size = indexed->GetSize();
      auto surface = std::make_unique<CSurface>();
      if (!surface->Create32(size.cx, size.cy, 0)) return nullptr;
      surface->Copy(POINT{0, 0}, *indexed, RECT{0, 0, size.cx, size.cy});
      return surface;
    }
    case kTagFull:
      return ReadFull(file);
    default:
      return nullptr;
  }
}

std::unique_ptr<CSurface> CImageReader::Load8BitImage(Bytes file) {
  return ReadImageTag(file) == kTag256G ? Read256G(file) : nullptr;
}

// LZSS over a 4,096-byte ring that starts zero-filled with the write position
// at 0xFEE; flag bits are taken from the low end, a set bit is a literal.
// Returns false when the stream ended before the picture was complete (the
// rest stays index 0).
bool CImageReader::Decode256G(BYTE* pixels, std::size_t size, Bytes stream) {
  std::vector<BYTE> ring(4096, 0);
  unsigned r = 0xFEE;
  unsigned flags = 0;
  std::size_t count = 0;
  std::size_t in = 0;
  auto next = [&](unsigned& v) {
    if (in >= stream.size()) return false;
    v = stream[in++];
    return true;
  };
  for (;;) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      unsigned c;
      if (count >= size) return true;
      if (!next(c)) return false;
      flags = c | 0xFF00;
    }
    if (count >= size) return true;
    if (flags & 1) {
      unsigned c;
      if (!next(c)) return false;
      pixels[count++] = static_cast<BYTE>(c);
      ring[r] = static_cast<BYTE>(c);
      r = (r + 1) & 0xFFF;
      continue;
    }
    unsigned b0, b1;
    if (!next(b0) || !next(b1)) return false;
    unsigned position = b0 | ((b1 & 0xF0) << 4);
    const unsigned length = (b1 & 0x0F) + 3;
    for (unsigned k = 0; k < length; ++k, ++position) {
      const BYTE c = ring[position & 0xFFF];
      if (count < size) pixels[count] = c;
      ++count;
      ring[r] = c;
      r = (r + 1) & 0xFFF;
    }
  }
}

// The mask bit is set where the pixel's palette entry is pure black: the
// colour table is swapped for a black-or-white one while the colour bitmap is
// copied into the mask.
void CImageReader::MaskFromBlackEntries(CSurface& surface) {
  const RGBQUAD* palette = DibColorTable(surface.ColourHeader());
  RGBQUAD table[256];
  for (int i = 0; i < 256; ++i) {
    const bool black = palette[i].rgbBlue == 0 && palette[i].rgbGreen == 0 && palette[i].rgbRed == 0;
    const BYTE v = black ? 255 : 0;
    table[i] = RGBQUAD{v, v, v, 0};
  }
  const SIZE size = surface.GetSize();
  CScopedBitmapDC colour(surface.ColourBitmap());
  CScopedBitmapDC mask(surface.MaskBitmap());
  SetDIBColorTable(colour, 0, 256, table);
  BitBlt(mask, 0, 0, size.cx, size.cy, colour, 0, 0, SRCCOPY);
  SetDIBColorTable(colour, 0, 256, palette);
}

std::unique_ptr<CSurface> CImageReader::Read256G(Bytes file) {
  if (file.size() < k256GHeaderEnd || ReadImageTag(file) != kTag256G) return nullptr;
  const std::int32_t width = ReadI32(file.data() + 8);
  const std::int32_t rawHeight = ReadI32(file.data() + 12);
  const long long height = rawHeight < 0 ? -static_cast<long long>(rawHeight) : rawHeight;
  if (!IsPictureSizeAllowed(width, height)) return nullptr;
  const std::size_t stride = (static_cast<std::size_t>(width - 1) / 4 + 1) * 4;

  auto surface = std::make_unique<CSurface>();
  if (!surface->Create8(width, static_cast<int>(height), file.data() + k256GPalette)) return nullptr;
  Decode256G(surface->Pixels(), stride * static_cast<std::size_t>(height), file.subspan(k256GHeaderEnd));
  MaskFromBlackEntries(*surface);
  return surface;
}

void CImageReader::DecodeFull24(std::span<BYTE> out, Bytes code) {
  CCodeSource source(code);
  const std::size_t size = out.size();
  std::size_t pos = 0;
  // Copies run forward byte by byte, so they may overlap what they write; a
  // reference before the first byte ends the decoding.
  auto copyBack = [&](std::size_t pixels, std::size_t back) {
    const std::size_t distance = back * 3;
    if (distance > pos) return false;
    for (std::size_t k = 0; k < pixels * 3 && pos < size; ++k, ++pos) out[pos] = out[pos - distance];
    return true;
  };
  while (pos < size) {
    unsigned op, n, d;
    if (!source.Byte(op)) return;
    bool ok = true;
    switch (op) {
      case 0:
        ok = source.Byte(n) && copyBack(n, 1);
        break;
      case 1:
        ok = source.Byte(n) && source.Byte(d) && copyBack(n, d);
        break;
      case 2:
        ok = source.Byte(n) && source.Word(d) && copyBack(n, d);
        break;
      case 3:
        ok = source.Byte(d) && copyBack(1, d);
        break;
      case 4:
        ok = source.Word(d) && copyBack(1, d);
        break;
      default: {
        const std::size_t bytes = static_cast<std::size_t>(op - 4) * 3;
        const BYTE* literal = source.Take(bytes);
        if (literal == nullptr) return;
        const std::size_t n2 = std::min(bytes, size - pos);
        std::memcpy(out.data() + pos, literal, n2);
        pos += n2;
        break;
      }
    }
    if (!ok) return;
  }
}

int CImageReader::Convert24To32(BYTE* dst, const BYTE* src, int height, int width) {
  const std::size_t srcStride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  for (int y = 0; y < height; ++y) {
    const BYTE* in = src + srcStride * y;
    for (int x = 0; x < width; ++x, in += 3, dst += 4) {
      dst[0] = in[0];
      dst[1] = in[1];
      dst[2] = in[2];
      dst[3] = 0;
    }
  }
  return width * height;
}

std::unique_ptr<CSurface> CImageReader::ReadFull(Bytes file) {
  if (file.size() < kFullCode || ReadImageTag(file) != kTagFull) return nullptr;
  const int width = ReadU16(file.data() + 4);
  const int height = ReadU16(file.data() + 6);
  if (!IsPictureSizeAllowed(width, height)) return nullptr;
  auto surface = std::make_unique<CSurface>();
  if (!surface->Create32(width, height, 0)) return nullptr;
  const std::size_t decodedSize = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4 * static_cast<std::size_t>(height);
  // Pixels a short stream leaves unwritten stay black, hence transparent.
  std::vector<BYTE> work(decodedSize, 0);
  DecodeFull24(work, file.subspan(kFullCode));
  Convert24To32(surface->Pixels(), work.data(), height, width);
  HBITMAP mask = nullptr;
  if (!surface->MakeMaskBitmap(0, 0, width, height, mask)) return nullptr;
  {
    CScopedBitmapDC from(mask);
    CScopedBitmapDC to(surface->MaskBitmap());
    BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
  }
  DeleteObject(mask);
  return surface;
}
