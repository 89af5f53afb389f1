/*
 * Moves pixels between bitmaps row by row: a row is read as 32-bit values, converted to the
 * target's terms, combined by the raster operation and written back. A drawing call locks the
 * target, clips, transfers and marks the changed rectangle while the lock is held. BitBlt and
 * SetDIBitsToDevice share Transfer, which hands 32-bit copies and matching monochrome pairs to
 * shortcuts; PatBlt ends in BitBlt. StretchBlt passes equal sizes to BitBlt and otherwise samples
 * all rows before writing any. GetDIBits and the colour table calls work on the bitmap directly.
 */
#include "platform/api/Raster.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/api/PixelAccess.h"

namespace {

using Values = std::vector<std::uint32_t>;

enum class RopKind { kSource, kPattern, kDestinationOnly };

struct Rop {
  DWORD code;
  RopKind kind;
};

// Sorts the supported codes by the operand they need; on false, rop is left as it was. A code
// added here also needs its case in ApplyRop, whose default branch blackens, and, if it uses a
// source, in TransferBits, which treats whatever is neither SRCCOPY nor SRCAND as SRCPAINT.
bool LookUpRop(DWORD code, Rop& rop) {
  switch (code) {
    case SRCCOPY:
    case SRCAND:
    case SRCPAINT:
      rop = {code, RopKind::kSource};
      return true;
    case PATCOPY:
    case PATINVERT:
      rop = {code, RopKind::kPattern};
      return true;
    case BLACKNESS:
      rop = {code, RopKind::kDestinationOnly};
      return true;
    default:
      return false;
  }
}

// Combines one row of destination values with source or pattern values.
void ApplyRop(DWORD code, std::uint32_t* dst, const std::uint32_t* src, std::uint32_t pattern, int n) {
  switch (code) {
    case SRCCOPY:
      // n counts 32-bit values, four bytes each. The rows must be separate buffers, since memcpy
      // does not allow overlap.
      std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
      break;
    case SRCAND:
      for (int i = 0; i < n; ++i) dst[i] &= src[i];
      break;
    case SRCPAINT:
      for (int i = 0; i < n; ++i) dst[i] |= src[i];
      break;
    case PATCOPY:
      std::fill(dst, dst + n, pattern);
      break;
    case PATINVERT:
      for (int i = 0; i < n; ++i) dst[i] ^= pattern;
      break;
    default:  // BLACKNESS
      // On an indexed target, value 0 is entry 0 of the colour table, whatever colour that entry
      // holds.
      std::fill(dst, dst + n, 0u);
      break;
  }
}

// Turns source values into destination values: raw when both sides read
// their values alike, through a table for indexed sources, by nearest colour
// for direct sources onto indexed targets.
class CValueConverter {
 public:
  CValueConverter(const CGdiBitmap& src, const CGdiBitmap& dst) : dst_(dst) {
    if (src.Indexed()) {
      // Indices can stay as they are only if depth and table agree; otherwise the same index could
      // mean another colour on each side.
      const bool samePalette = dst.Indexed() && src.BitsPerPixel() == dst.BitsPerPixel() &&
                               std::memcmp(src.Colors(), dst.Colors(), sizeof(RGBQUAD) * src.ColorCount()) == 0;
      if (samePalette) return;
      mode_ = Mode::kTable;
      table_.resize(static_cast<std::size_t>(src.ColorCount()));
      // Each source index is resolved once here, so Convert needs only a lookup per pixel.
      for (int i = 0; i < src.ColorCount(); ++i) table_[i] = pixel::ValueOf(dst, pixel::FromQuad(src.Colors()[i]));
    } else if (dst.Indexed()) {
      mode_ = Mode::kNearest;
    } else if (src.BitsPerPixel() != dst.BitsPerPixel()) {
      mode_ = Mode::kColour;
    }
  }

  void Convert(std::uint32_t* values, int n) {
    switch (mode_) {
      case Mode::kRaw:
        break;
      case Mode::kTable:
        for (int i = 0; i < n; ++i) values[i] = table_[values[i]];
        break;
      case Mode::kColour:
        // Drops the top byte so that a fourth byte in a 32-bit source does not travel along:
        // 0xFF102030 becomes 0x00102030.
        for (int i = 0; i < n; ++i) values[i] &= 0x00FFFFFF;
        break;
      case Mode::kNearest:
        for (int i = 0; i < n; ++i) values[i] = Nearest(values[i] & 0x00FFFFFF);
        break;
    }
  }

 private:
  enum class Mode { kRaw, kTable, kColour, kNearest };
  std::uint32_t Nearest(std::uint32_t colour) {
    // Remembers the last search, which pays off in runs of one colour. The flag is needed because
    // cachedColour_ starts at 0, which is also black: without it a first black pixel would get
    // index 0 without a search.
    if (!cached_ || colour != cachedColour_) {
      cachedColour_ = colour;
      cachedValue_ = pixel::NearestIndex(dst_, colour);
      cached_ = true;
    }
    return cachedValue_;
  }

  // Held by reference: the target must outlive the converter, and its colour table must not change
  // meanwhile, because table_ and the cached index are derived from it.
  const CGdiBitmap& dst_;
  Mode mode_ = Mode::kRaw;
  std::vector<std::uint32_t> table_;
  bool cached_ = false;
  std::uint32_t cachedColour_ = 0;
  std::uint32_t cachedValue_ = 0;
};

std::uint32_t PatternValue(HDC dc, const CGdiBitmap& target) {
  const COLORREF colour = dc->Brush() ? dc->Brush()->Color() : 0x00FFFFFF;  // default brush: white
  return pixel::ValueOf(target, pixel::FromColorRef(colour));
}

// Clips a 1:1 transfer against both bitmaps; false when nothing is left.
bool ClipTransfer(const CGdiBitmap& dst, int& x, int& y, int& w, int& h, const CGdiBitmap* src, int& sx, int& sy) {
  // Cutting the start moves destination and source together, so the remaining pixels keep their
  // partners: d = -3, s = 0, n = 10 becomes d = 0, s = 3, n = 7. n may end at zero or below, which
  // the final test turns into false.
  auto clipAxis = [](int& d, int& s, int& n, int dLimit, int sLimit, bool withSource) {
    if (d < 0) {
      s -= d;
      n += d;
      d = 0;
    }
    // Must follow the destination cut, which may already have lifted s: d = -5, s = -2 gives s = 3
    // and needs no second cut.
    if (withSource && s < 0) {
      d -= s;
      n += s;
      s = 0;
    }
    n = std::min(n, dLimit - d);
    if (withSource) n = std::min(n, sLimit - s);
  };
  clipAxis(x, sx, w, dst.Width(), src ? src->Width() : 0, src != nullptr);
  clipAxis(y, sy, h, dst.Height(), src ? src->Height() : 0, src != nullptr);
  return w > 0 && h > 0;
}

void CopyRowsSameFormat(CGdiBitmap& dst, int x, int y, int w, int h, const CGdiBitmap& src, int sx, int sy) {
  const std::size_t bytes = static_cast<std::size_t>(w) * 4;
  // Within one bitmap, a copy that moves rows down starts at the bottom, or it would overwrite
  // source rows not yet read: moving rows 0 and 1 down by one, row 1 must reach row 2 before row 0
  // lands on it.
  const bool upward = &dst == &src && y > sy;
  for (int i = 0; i < h; ++i) {
    const int r = upward ? h - 1 - i : i;
    // memmove, because with y equal to sy both spans may overlap inside one row.
    std::memmove(dst.Row(y + r) + static_cast<std::size_t>(x) * 4, src.Row(sy + r) + static_cast<std::size_t>(sx) * 4,
                 bytes);
  }
}

// Source bits [from, from + 8) of a row; bits outside the row read as 0.
inline unsigned SourceByte(const BYTE* row, int from, int rowBits) {
  const int byte = from >> 3;  // rounds down for negative positions
  const int shift = from & 7;
  const int lastByte = (rowBits - 1) >> 3;
  const unsigned hi = byte >= 0 && byte <= lastByte ? row[byte] : 0u;
  // For from = -3, byte is -1 and shift is 5: hi reads as 0 and lo is row[0], giving three zero
  // bits and then the row's first five.
  const unsigned lo = byte + 1 >= 0 && byte + 1 <= lastByte ? row[byte + 1] : 0u;
  // Takes eight bits out of two joined bytes: shift 3 with 0x12 and 0x34 gives 0x1234 >> 5 = 0x91.
  // At shift 0 the second byte drops out.
  return ((hi << 8 | lo) >> (8 - shift)) & 0xFF;
}

// Monochrome to monochrome with the same colour table: the bits combine
// directly, a byte at a time.
void TransferBits(CGdiBitmap& dst, int x, int y, int w, int h, const CGdiBitmap& src, int sx, int sy, DWORD code) {
  const bool upward = &src == &dst && y > sy;
  const int rowBits = src.Stride() * 8;
  // The extra byte covers a span that straddles a boundary: w = 2 with lead = 7 touches two bytes.
  std::vector<BYTE> line(static_cast<std::size_t>(w + 7) / 8 + 1);
  for (int i = 0; i < h; ++i) {
    const int r = upward ? h - 1 - i : i;
    const BYTE* in = src.Row(sy + r);
    // Source bits lined up with the destination's byte boundaries, staged so
    // that an overlapping copy within one row reads the row as it was.
    const int lead = x & 7;
    const int bytes = (lead + w + 7) / 8;
    // The source bit that lines up with the first bit of the first destination byte: x = 10 and sx
    // = 5 give lead 2 and first 3. It is negative when sx is below lead; SourceByte then supplies
    // zeros, which the keep mask discards.
    const int first = sx - lead;
    // Whole bytes can be copied only when both sides share the same bit phase and the span stays
    // inside the source row.
    if ((first & 7) == 0 && first >= 0 && (first >> 3) + bytes <= src.Stride()) {
      std::memcpy(line.data(), in + (first >> 3), static_cast<std::size_t>(bytes));
    } else {
      for (int b = 0; b < bytes; ++b) line[b] = static_cast<BYTE>(SourceByte(in, first + b * 8, rowBits));
    }
    BYTE* out = dst.Row(y + r) + (x >> 3);
    for (int b = 0; b < bytes; ++b) {
      // Marks the destination bits outside the transfer, which are written back unchanged. With x
      // = 10 and w = 3, lead is 2 and end is 5, so the byte keeps 0xC0 | 0x07 = 0xC7 and only the
      // three bits between change.
      unsigned keep = 0;
      if (b == 0) keep |= 0xFFu << (8 - lead) & 0xFF;
      const int end = lead + w - b * 8;
      if (end < 8) keep |= 0xFFu >> end;
      unsigned v = out[b];
      const unsigned s = line[b];
      const unsigned combined = code == SRCCOPY ? s : code == SRCAND ? (v & s) : (v | s);
      out[b] = static_cast<BYTE>((v & keep) | (combined & ~keep));
    }
  }
}

// TransferBits combines raw bits without looking at colours, so the tables must match. A pair with
// its two colours swapped fails here and goes through CValueConverter.
bool SameMonochrome(const CGdiBitmap& a, const CGdiBitmap& b) {
  return a.BitsPerPixel() == 1 && b.BitsPerPixel() == 1 && std::memcmp(a.Colors(), b.Colors(), 2 * sizeof(RGBQUAD)) == 0;
}

// The general 1:1 transfer; rows run in the order that keeps an overlapping
// copy within one bitmap correct.
void Transfer(CGdiBitmap& dst, int x, int y, int w, int h, const CGdiBitmap* src, int sx, int sy, const Rop& rop,
              std::uint32_t pattern) {
  if (rop.code == SRCCOPY && src && src->BitsPerPixel() == 32 && dst.BitsPerPixel() == 32) {
    CopyRowsSameFormat(dst, x, y, w, h, *src, sx, sy);
    return;
  }
  if (src && rop.kind == RopKind::kSource && SameMonochrome(*src, dst)) {
    TransferBits(dst, x, y, w, h, *src, sx, sy, rop.code);
    return;
  }
  // The source row is read completely into its own buffer before the destination row is written,
  // so overlap within a row does no harm.
  Values srcRow(static_cast<std::size_t>(w));
  Values dstRow(static_cast<std::size_t>(w));
  std::optional<CValueConverter> converter;
  if (src) converter.emplace(*src, dst);
  const bool upward = src == &dst && y > sy;
  for (int i = 0; i < h; ++i) {
    const int r = upward ? h - 1 - i : i;
    if (src) {
      pixel::ReadValues(*src, sy + r, sx, w, srcRow.data());
      converter->Convert(srcRow.data(), w);
    }
    // SRCCOPY replaces the whole row, so its old values are not needed.
    if (rop.code != SRCCOPY) pixel::ReadValues(dst, y + r, x, w, dstRow.data());
    ApplyRop(rop.code, dstRow.data(), srcRow.data(), pattern, w);
    pixel::WriteValues(dst, y + r, x, w, dstRow.data());
  }
}

// One source coordinate per destination column or row, or -1 outside the
// source; nearest sampling at the centre of each destination pixel.
std::vector<int> NearestTaps(int dstCount, int srcStart, int srcCount, int srcLimit, bool mirrored) {
  std::vector<int> taps(static_cast<std::size_t>(dstCount));
  for (int i = 0; i < dstCount; ++i) {
    const int k = mirrored ? dstCount - 1 - i : i;
    // Integer form of (k + 0.5) * srcCount / dstCount, rounded down. Shrinking 4 pixels to 2 takes
    // 4/4 = 1 and 12/4 = 3; widening 2 to 4 takes 0, 0, 1, 1.
    const long long offset = (2LL * k + 1) * srcCount / (2LL * dstCount);
    const long long s = srcStart + offset;
    taps[i] = (s >= 0 && s < srcLimit) ? static_cast<int>(s) : -1;
  }
  return taps;
}

// Area weights of the source pixels one destination pixel covers: the
// destination pixel spans [k*srcCount, (k+1)*srcCount) in units where each
// source pixel is dstCount wide.
struct AreaTap {
  int source;
  long long weight;
};
std::vector<std::vector<AreaTap>> AreaTaps(int dstCount, int srcStart, int srcCount, int srcLimit, bool mirrored) {
  std::vector<std::vector<AreaTap>> taps(static_cast<std::size_t>(dstCount));
  for (int i = 0; i < dstCount; ++i) {
    const int k = mirrored ? dstCount - 1 - i : i;
    const long long begin = static_cast<long long>(k) * srcCount;
    const long long end = begin + srcCount;
    // With three source pixels on two destination pixels, k = 0 spans [0, 3) and gets source 0
    // with weight 2 and source 1 with weight 1; k = 1 gets source 1 with 1 and source 2 with 2.
    // The weights add up to srcCount, less those of pixels outside the source, which are dropped;
    // a list may end up empty.
    for (long long s = begin / dstCount; s * dstCount < end; ++s) {
      const long long overlap = std::min(end, (s + 1) * dstCount) - std::max(begin, s * dstCount);
      const long long source = srcStart + s;
      if (overlap > 0 && source >= 0 && source < srcLimit) taps[i].push_back({static_cast<int>(source), overlap});
    }
  }
  return taps;
}

struct StretchGeometry {
  int x, y, w, h;        // destination, normalised
  int sx, sy, sw, sh;    // source, normalised
  bool mirrorX, mirrorY;
  int clipLeft, clipTop, clipRight, clipBottom;  // destination columns and rows to draw, relative to x, y
};

// Turns a negative extent into a positive one over the same span: start 10, count -4 becomes start
// 6, count 4. The result reports the flip, which PatBlt ignores because a solid fill has no
// direction.
bool Normalise(int& start, int& count) {
  if (count < 0) {
    start += count;
    count = -count;
    return true;
  }
  return false;
}

bool MakeGeometry(const CGdiBitmap& dst, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  StretchGeometry& g) {
  g = {x, y, w, h, sx, sy, sw, sh, false, false, 0, 0, 0, 0};
  const bool fx = Normalise(g.x, g.w);
  const bool fy = Normalise(g.y, g.h);
  const bool fsx = Normalise(g.sx, g.sw);
  const bool fsy = Normalise(g.sy, g.sh);
  // Flips on both sides cancel out; the picture is mirrored only when exactly one side was
  // negative.
  g.mirrorX = fx != fsx;
  g.mirrorY = fy != fsy;
  if (g.w == 0 || g.h == 0 || g.sw == 0 || g.sh == 0) return false;
  g.clipLeft = std::max(0, -g.x);
  g.clipTop = std::max(0, -g.y);
  // Limits are relative to g.x: x = -5, w = 20 on a target 10 wide gives clipLeft 5 and clipRight
  // 15, which are target columns 0 to 9.
  g.clipRight = std::min(g.w, dst.Width() - g.x);
  g.clipBottom = std::min(g.h, dst.Height() - g.y);
  return g.clipLeft < g.clipRight && g.clipTop < g.clipBottom;
}

// One destination row of a stretch: the sampled values (already in the
// destination's terms) and which columns the source covers.
struct SampledRow {
  int row;
  Values values;
  std::vector<bool> covered;
};

void WriteSampledRows(CGdiBitmap& dst, const StretchGeometry& g, const std::vector<SampledRow>& rows, const Rop& rop,
                      std::uint32_t pattern) {
  const int n = g.clipRight - g.clipLeft;
  Values dstRow(static_cast<std::size_t>(n));
  Values out(static_cast<std::size_t>(n));
  for (const SampledRow& s : rows) {
    pixel::ReadValues(dst, g.y + s.row, g.x + g.clipLeft, n, dstRow.data());
    // The operation runs on a copy and only covered columns are taken over, so pixels with no
    // source behind them keep their old value.
    out = dstRow;
    ApplyRop(rop.code, out.data(), s.values.data(), pattern, n);
    for (int c = 0; c < n; ++c) {
      if (s.covered[c]) dstRow[c] = out[c];
    }
    pixel::WriteValues(dst, g.y + s.row, g.x + g.clipLeft, n, dstRow.data());
  }
}

// Every row is sampled before any is written, so a stretch within one bitmap
// reads the picture as it was.
std::vector<SampledRow> SampleNearest(const CGdiBitmap& dst, const StretchGeometry& g, const CGdiBitmap& src) {
  const std::vector<int> cols = NearestTaps(g.w, g.sx, g.sw, src.Width(), g.mirrorX);
  const std::vector<int> rows = NearestTaps(g.h, g.sy, g.sh, src.Height(), g.mirrorY);
  const int n = g.clipRight - g.clipLeft;
  Values srcRow(static_cast<std::size_t>(src.Width()));
  CValueConverter converter(src, dst);
  std::vector<SampledRow> result;
  for (int r = g.clipTop; r < g.clipBottom; ++r) {
    // A row without a source is left out of the result, so WriteSampledRows does not touch it.
    if (rows[r] < 0) continue;
    pixel::ReadValues(src, rows[r], 0, src.Width(), srcRow.data());
    SampledRow s{r, Values(static_cast<std::size_t>(n)), std::vector<bool>(static_cast<std::size_t>(n))};
    for (int c = 0; c < n; ++c) {
      const int col = cols[g.clipLeft + c];
      s.covered[c] = col >= 0;
      // Uncovered columns pass through Convert too, where the value may index a table, so they get
      // the valid index 0; covered keeps the outcome from being written.
      s.values[c] = col >= 0 ? srcRow[col] : 0;
    }
    converter.Convert(s.values.data(), n);
    result.push_back(std::move(s));
  }
  return result;
}

std::uint32_t AverageColour(const long long sums[3], long long total) {
  std::uint32_t c = 0;
  // Adding half the total rounds to nearest: sum 3 over total 2 gives (3 + 1) / 2 = 2. total must
  // be above zero, which SampleArea checks first.
  for (int ch = 0; ch < 3; ++ch) c |= static_cast<std::uint32_t>((sums[ch] + total / 2) / total) << (8 * ch);
  return c;
}

std::vector<SampledRow> SampleArea(const CGdiBitmap& dst, const StretchGeometry& g, const CGdiBitmap& src) {
  const auto cols = AreaTaps(g.w, g.sx, g.sw, src.Width(), g.mirrorX);
  const auto rows = AreaTaps(g.h, g.sy, g.sh, src.Height(), g.mirrorY);
  const int n = g.clipRight - g.clipLeft;
  // Source rows are read on first use and then kept, since the column loop comes back to them and
  // neighbouring destination rows may share them. An empty entry means not read yet.
  std::vector<Values> source(static_cast<std::size_t>(src.Height()));
  std::vector<SampledRow> result;
  for (int r = g.clipTop; r < g.clipBottom; ++r) {
    if (rows[r].empty()) continue;
    SampledRow s{r, Values(static_cast<std::size_t>(n)), std::vector<bool>(static_cast<std::size_t>(n))};
    for (int c = 0; c < n; ++c) {
      long long sums[3] = {0, 0, 0};
      long long total = 0;
      for (const AreaTap& ty : rows[r]) {
        Values& line = source[ty.source];
        if (line.empty()) {
          line.resize(static_cast<std::size_t>(src.Width()));
          pixel::ReadColours(src, ty.source, 0, src.Width(), line.data());
        }
        for (const AreaTap& tx : cols[g.clipLeft + c]) {
          // Covered height times covered width. total adds up only pixels inside the source, so
          // missing ones do not darken an average at the edge.
          const long long weight = ty.weight * tx.weight;
          for (int ch = 0; ch < 3; ++ch) sums[ch] += weight * ((line[tx.source] >> (8 * ch)) & 0xFF);
          total += weight;
        }
      }
      s.covered[c] = total > 0;
      s.values[c] = total > 0 ? pixel::ValueOf(dst, AverageColour(sums, total)) : 0;
    }
    result.push_back(std::move(s));
  }
  return result;
}

RECT Changed(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

RECT Bounds(const RECT& a, const RECT& b) {
  // An empty a yields b, so BitBlt can start from a zeroed rectangle without stretching the union
  // to the origin.
  if (a.right <= a.left || a.bottom <= a.top) return b;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

BOOL BitBlt(HDC dstDc, int x, int y, int width, int height, HDC srcDc, int srcX, int srcY, DWORD code) {
  Rop rop{};
  if (dstDc == nullptr || !LookUpRop(code, rop)) return FALSE;
  const bool withSource = rop.kind == RopKind::kSource;
  if (withSource && srcDc == nullptr) return FALSE;
  CTargetLock dstLock(dstDc);
  CGdiBitmap* dst = dstLock.Bitmap();
  if (dst == nullptr) return FALSE;
  std::optional<CTargetLock> srcLock;
  const CGdiBitmap* src = nullptr;
  if (withSource) {
    // The same context is locked once and its bitmap reused; Transfer recognises an overlapping
    // copy by src and dst being the same object.
    if (srcDc == dstDc) {
      src = dst;
    } else {
      srcLock.emplace(srcDc);
      src = srcLock->Bitmap();
      if (src == nullptr) return FALSE;
    }
  }
  // Nothing to draw counts as success, but only after the bitmap checks. PatBlt has already turned
  // negative sizes round; from other callers they draw nothing.
  if (width <= 0 || height <= 0) return TRUE;
  const std::uint32_t pattern = rop.kind == RopKind::kPattern ? PatternValue(dstDc, *dst) : 0;
  const std::vector<RECT>* clip = dstDc->ClipRects();
  if (clip == nullptr) {
    if (!ClipTransfer(*dst, x, y, width, height, src, srcX, srcY)) return TRUE;
    Transfer(*dst, x, y, width, height, src, srcX, srcY, rop, pattern);
    dstLock.MarkChanged(Changed(x, y, width, height));
    return TRUE;
  }
  // With a clip region each of its rectangles takes its part of the transfer.
  RECT changed{};
  for (const RECT& part : *clip) {
    int px = std::max(x, part.left), py = std::max(y, part.top);
    int pw = std::min(x + width, part.right) - px, ph = std::min(y + height, part.bottom) - py;
    if (pw <= 0 || ph <= 0) continue;
    // The source start follows the destination's: a part beginning 20 columns right of x reads
    // from srcX + 20. ClipTransfer changes its arguments, so each part works on its own copies.
    int psx = srcX + (px - x), psy = srcY + (py - y);
    if (!ClipTransfer(*dst, px, py, pw, ph, src, psx, psy)) continue;
    Transfer(*dst, px, py, pw, ph, src, psx, psy, rop, pattern);
    changed = Bounds(changed, Changed(px, py, pw, ph));
  }
  dstLock.MarkChanged(changed);
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD code) {
  Rop rop{};
  if (dc == nullptr || !LookUpRop(code, rop) || rop.kind == RopKind::kSource) return FALSE;
  Normalise(x, width);
  Normalise(y, height);
  return BitBlt(dc, x, y, width, height, nullptr, 0, 0, code);
}

BOOL StretchBlt(HDC dstDc, int x, int y, int width, int height, HDC srcDc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD code) {
  Rop rop{};
  if (dstDc == nullptr || !LookUpRop(code, rop)) return FALSE;
  if (rop.kind != RopKind::kSource) return PatBlt(dstDc, x, y, width, height, code);
  // Negative sizes must not take this path even when they match, because BitBlt would draw nothing
  // for them.
  if (width > 0 && height > 0 && width == srcWidth && height == srcHeight)
    return BitBlt(dstDc, x, y, width, height, srcDc, srcX, srcY, code);
  if (srcDc == nullptr) return FALSE;
  CTargetLock dstLock(dstDc);
  CGdiBitmap* dst = dstLock.Bitmap();
  if (dst == nullptr) return FALSE;
  std::optional<CTargetLock> srcLock;
  const CGdiBitmap* src = dst;
  if (srcDc != dstDc) {
    srcLock.emplace(srcDc);
    src = srcLock->Bitmap();
    if (src == nullptr) return FALSE;
  }
  StretchGeometry g{};
  if (!MakeGeometry(*dst, x, y, width, height, srcX, srcY, srcWidth, srcHeight, g)) return TRUE;
  const bool area = dstDc->stretchMode == HALFTONE && !dst->Indexed();
  // Only source operations get this far, so the pattern value 0 goes unused.
  WriteSampledRows(*dst, g, area ? SampleArea(*dst, g, *src) : SampleNearest(*dst, g, *src), rop, 0);
  dstLock.MarkChanged(RECT{g.x + g.clipLeft, g.y + g.clipTop, g.x + g.clipRight, g.y + g.clipBottom});
  return TRUE;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  if (dc == nullptr || bits == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  std::unique_ptr<CGdiBitmap> picture = CGdiBitmap::Create(info);
  if (!picture) return 0;
  const UINT available = static_cast<UINT>(picture->Height());
  if (startScan >= available) return 0;
  lines = std::min(lines, available - startScan);
  // Scan lines of the caller's buffer: the first one in memory is scan
  // startScan, counted from the top for top-down DIBs and from the bottom
  // otherwise.
  const std::size_t stride = static_cast<std::size_t>(picture->Stride());
  const BYTE* in = static_cast<const BYTE*>(bits);
  for (UINT k = 0; k < lines; ++k) {
    const UINT scan = startScan + k;
    // In a bottom-up picture 100 rows high, scan 0 is row 99 and scan 10 is row 89.
    const int row = picture->TopDown() ? static_cast<int>(scan) : picture->Height() - 1 - static_cast<int>(scan);
    std::memcpy(picture->Row(row), in + k * stride, stride);
  }
  // srcY counts from the bottom in a bottom-up DIB: 20 rows at srcY 10 of a picture 100 high start
  // at row 70 from the top.
  int top = picture->TopDown() ? srcY : picture->Height() - srcY - static_cast<int>(height);
  CTargetLock lock(dc);
  CGdiBitmap* dst = lock.Bitmap();
  if (dst == nullptr) return 0;
  // The cap keeps large unsigned sizes positive as int; ClipTransfer then cuts them to the
  // bitmaps.
  int w = static_cast<int>(std::min<DWORD>(width, 1u << 30));
  int h = static_cast<int>(std::min<DWORD>(height, 1u << 30));
  if (ClipTransfer(*dst, x, y, w, h, picture.get(), srcX, top)) {
    Rop rop{SRCCOPY, RopKind::kSource};
    Transfer(*dst, x, y, w, h, picture.get(), srcX, top, rop, 0);
    lock.MarkChanged(Changed(x, y, w, h));
  }
  return static_cast<int>(lines);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT startScan, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  if (bitmap == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // A query: the sign of biHeight reports the row order, the colour table is not filled, and the
  // result is 1 rather than a line count.
  if (bits == nullptr) {
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = bitmap->Width();
    h.biHeight = bitmap->TopDown() ? -bitmap->Height() : bitmap->Height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitmap->BitsPerPixel());
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(bitmap->ByteSize());
    return 1;
  }
  const int depth = h.biBitCount;
  const bool sameDepth = depth == bitmap->BitsPerPixel();
  if (depth != 24 && depth != 32 && !sameDepth) return 0;
  const bool topDown = h.biHeight < 0;
  // Rows are laid out for the bitmap's own width, whatever biWidth says; bits must have room for
  // lines * stride bytes.
  const std::size_t stride = CGdiBitmap::StrideFor(bitmap->Width(), depth);
  const UINT available = static_cast<UINT>(bitmap->Height());
  if (startScan >= available) return 0;
  lines = std::min(lines, available - startScan);
  Values row(static_cast<std::size_t>(bitmap->Width()));
  BYTE* out = static_cast<BYTE*>(bits);
  for (UINT k = 0; k < lines; ++k) {
    const UINT scan = startScan + k;
    const int y = topDown ? static_cast<int>(scan) : bitmap->Height() - 1 - static_cast<int>(scan);
    BYTE* line = out + k * stride;
    if (sameDepth) {
      std::memcpy(line, bitmap->Row(y), stride);
      continue;
    }
    pixel::ReadColours(*bitmap, y, 0, bitmap->Width(), row.data());
    for (int i = 0; i < bitmap->Width(); ++i) {
      BYTE* p = line + static_cast<std::size_t>(i) * (depth / 8);
      // DIB rows store blue first and the colour holds it in the low byte: 0x00102030 is written
      // as 0x30, 0x20, 0x10.
      p[0] = static_cast<BYTE>(row[i]);
      p[1] = static_cast<BYTE>(row[i] >> 8);
      p[2] = static_cast<BYTE>(row[i] >> 16);
      if (depth == 32) p[3] = 0;
    }
  }
  // Copied indices need their table, so info must have room for ColorCount entries after the
  // header.
  if (sameDepth && bitmap->Indexed()) std::memcpy(DibColorTable(info), bitmap->Colors(), sizeof(RGBQUAD) * bitmap->ColorCount());
  return static_cast<int>(lines);
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  if (dc == nullptr || dc->Bitmap() == nullptr) return 0;
  return dc->Bitmap()->SetColors(start, count, colors);
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  if (dc == nullptr || dc->Bitmap() == nullptr || colors == nullptr) return 0;
  const CGdiBitmap& b = *dc->Bitmap();
  if (start >= static_cast<UINT>(b.ColorCount())) return 0;
  // Cannot wrap, since start is below ColorCount: with 16 entries and start 10, at most 6 are
  // copied.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(b.ColorCount()) - start);
  std::memcpy(colors, b.Colors() + start, n * sizeof(RGBQUAD));
  return n;
}

BOOL GdiFlush() { return TRUE; }
