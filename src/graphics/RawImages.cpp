// Raw image records: no signature, a 48-byte little-endian header, pixel code
// of 32-bit pixels and an optional parts table.
#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/ImageReader.h"
#include "graphics/PictureLimits.h"
#include "graphics/PixelBlend.h"

namespace {

constexpr std::size_t kHeader = 48;
constexpr std::uint8_t kFlagAlpha = 0x01;
constexpr std::uint8_t kFlagParts = 0x20;
constexpr std::size_t kPartsRecord = 12;

std::uint32_t U32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// The bytes are joined as an int and the cast folds 0x8000 and above to negatives, so FF FF reads
// as -1. A header can therefore yield a negative width or height.
std::int16_t I16(const BYTE* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }

struct RawHeader {
  int width;
  int height;
  std::uint8_t flags;
  // Held in 64 bits so that adding two 32-bit header fields cannot wrap and slip past the bounds
  // tests.
  std::uint64_t codeOffset, codeSize, partsOffset, partsSize;

  // Reads up to byte 31 of p without a length test; both callers first make sure that kHeader
  // bytes are there.
  explicit RawHeader(const BYTE* p)
      : width(I16(p + 8)),
        height(I16(p + 10)),
        flags(p[15]),
        codeOffset(U32(p + 16)),
        codeSize(U32(p + 20)),
        partsOffset(U32(p + 24)),
        partsSize(U32(p + 28)) {}
  // The length the header claims, not the length of the buffer: code of 100 bytes and parts of 24
  // give 172. Callers compare it with the real size.
  std::uint64_t Total() const { return kHeader + codeSize + partsSize; }
  bool HasParts() const { return (flags & kFlagParts) != 0; }
  // Both blocks must lie inside the record.
  bool Consistent() const {
    if (!IsPictureSizeAllowed(width, height)) return false;
    // Offsets count from the start of the record. Together with the caller's test of Total()
    // against the record size, this keeps the later subspan calls in range.
    if (codeOffset + codeSize > Total()) return false;
    return !HasParts() || partsOffset + partsSize <= Total();
  }
};

// The operations of the pixel code; `run` carries out one copy of n pixels
// from d back and returns false when that reaches before the first pixel.
template <typename Copy>
void RunRawCode(std::span<std::uint32_t> out, CImageReader::Bytes code, int width, Copy&& copy) {
  std::size_t in = 0;
  std::size_t pos = 0;
  auto byte = [&](unsigned& v) {
    if (in >= code.size()) return false;
    v = code[in++];
    return true;
  };
  // `in` never passes code.size(), so the unsigned subtraction cannot wrap.
  auto word = [&](unsigned& v) {
    if (code.size() - in < 2) return false;
    v = static_cast<unsigned>(code[in] | code[in + 1] << 8);
    in += 2;
    return true;
  };
  const std::size_t w = static_cast<std::size_t>(width);
  while (pos < out.size()) {
    // An operation that does not read a count or a distance uses 1 for it: case 0 repeats the
    // previous pixel n times, case 8 once.
    unsigned op, n = 1, d = 1;
    if (!byte(op)) return;
    bool ok = true;
    switch (op) {
      case 0: ok = byte(n); break;
      case 1: ok = word(n); break;
      case 2: ok = byte(d); break;
      case 3: ok = word(d); break;
      case 4: ok = byte(d) && byte(n); break;
      case 5: ok = byte(d) && word(n); break;
      case 6: ok = word(d) && byte(n); break;
      case 7: ok = word(d) && word(n); break;
      case 8: break;
      // Distances of w, w + 1 and w - 1 reach the pixel above, above left and above right.
      case 9: d = static_cast<unsigned>(w); break;
      case 10: d = static_cast<unsigned>(w + 1); break;
      case 11: d = static_cast<unsigned>(w - 1); break;
      default: {
        // Literal pixels follow the opcode: 12 brings one, 255 brings 244.
        const std::size_t count = op - 11;
        if (code.size() - in < count * 4) return;
        // A run longer than the room left is cut to fit, so nothing is written past the end of
        // out.
        const std::size_t take = std::min(count, out.size() - pos);
        std::memcpy(out.data() + pos, code.data() + in, take * 4);
        in += count * 4;
        pos += take;
        continue;
      }
    }
    if (!ok || d > pos) return;  // a reference before the first pixel ends the decoding
    const std::size_t take = std::min<std::size_t>(n, out.size() - pos);
    copy(out.data() + pos, d, take);
    pos += take;
  }
}

}  // namespace

void CImageReader::DecodeRaw32Plain(std::span<std::uint32_t> out, Bytes code, int width) {
  RunRawCode(out, code, width, [](std::uint32_t* at, std::size_t d, std::size_t n) {
    // The forward order matters where source and target overlap: with d = 1 and n = 5 each step
    // reads the pixel just written and spreads one value over five.
    for (std::size_t k = 0; k < n; ++k) at[k] = at[static_cast<std::ptrdiff_t>(k) - static_cast<std::ptrdiff_t>(d)];
  });
}

// Moves two pixels at a time where the copy cannot read what the same move
// writes (d >= 2); an odd count moves one pixel first.
void CImageReader::DecodeRaw32Sse2(std::span<std::uint32_t> out, Bytes code, int width) {
  RunRawCode(out, code, width, [](std::uint32_t* at, std::size_t d, std::size_t n) {
    std::size_t k = 0;
    if (d < 2) {
      for (; k < n; ++k) at[k] = at[static_cast<std::ptrdiff_t>(k) - static_cast<std::ptrdiff_t>(d)];
      return;
    }
    // With d = 2 and n = 5, pixel 0 moves alone, then pairs 1-2 and 3-4; the first pair reads
    // at[-1] and at[0], both already final.
    if (n & 1) {
      at[0] = *(at - d);
      k = 1;
    }
    for (; k < n; k += 2) {
      const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at + k - d));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(at + k), pair);
    }
  });
}

void CImageReader::DecodeRaw32(std::span<std::uint32_t> out, Bytes code, int width) {
  if (blend::VectorPaths()) {
    DecodeRaw32Sse2(out, code, width);
  } else {
    DecodeRaw32Plain(out, code, width);
  }
}

bool CImageReader::StoreBgra(CSurface& surface, const std::uint32_t* pixels, int width, int height, bool alpha) {
  // The plane is requested without zeroing because the loop below writes every byte of it.
  if (alpha && !surface.AllocAlpha(width, height, 0)) return false;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  auto* colour = reinterpret_cast<std::uint32_t*>(surface.Pixels());
  for (std::size_t i = 0; i < count; ++i) {
    // The top byte goes to the alpha plane only: 0x80FF0000 stores colour 0x00FF0000 and alpha
    // 0x80.
    colour[i] = pixels[i] & 0x00FFFFFF;
    if (alpha) surface.Alpha()[i] = static_cast<BYTE>(pixels[i] >> 24);
  }
  return true;
}

void CImageReader::ReadParts(CSurface& surface, Bytes table) {
  // A partial record at the end is dropped, so 30 bytes give two records, and the count is capped
  // at kMaxParts.
  const std::size_t count = std::min<std::size_t>(table.size() / kPartsRecord, CSurface::kMaxParts);
  for (std::size_t i = 0; i < count; ++i) {
    const BYTE* p = table.data() + i * kPartsRecord;
    surface.parts[i] = PartsRecord{I16(p), I16(p + 2), I16(p + 4), I16(p + 6), I16(p + 8), I16(p + 10)};
  }
  surface.partsCount = static_cast<int>(count);
}

std::unique_ptr<CSurface> CImageReader::LoadRawImage(Bytes record, bool alpha, BYTE noMask) {
  if (record.size() < kHeader) return nullptr;
  const RawHeader h(record.data());
  if (!h.Consistent() || h.Total() > record.size()) return nullptr;
  auto surface = std::make_unique<CSurface>();
  if (!surface->Create32(h.width, h.height, noMask)) return nullptr;
  if (h.HasParts()) ReadParts(*surface, record.subspan(h.partsOffset, h.partsSize));
  // Zero-filled because the decoder stops quietly on short or bad code; the pixels it did not
  // reach then stay black with alpha 0, and the load still succeeds.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height), 0);
  DecodeRaw32(pixels, record.subspan(h.codeOffset, h.codeSize), h.width);
  if (!StoreBgra(*surface, pixels.data(), h.width, h.height, alpha)) return nullptr;
  return surface;
}

std::unique_ptr<CSurface> CImageReader::ReadRawImage(Bytes record) {
  if (record.size() < kHeader) return nullptr;
  const RawHeader h(record.data());
  // Must come before first(), which requires that many bytes to exist; bytes after the claimed
  // length are ignored.
  if (h.Total() > record.size()) return nullptr;
  const bool alpha = (h.flags & kFlagAlpha) != 0;
  return LoadRawImage(record.first(h.Total()), alpha, alpha ? 1 : 0);
}
