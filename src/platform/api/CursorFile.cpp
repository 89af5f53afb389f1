/*
 * Decodes cursor, icon and animated cursor files from memory into frames of 32-bit pixels and a
 * list of timed steps. ReadCursorFile tells the kinds apart by the RIFF tag. A still file goes
 * through its directory to the best entry and then to the bitmap decoder; an animated one is first
 * split into chunks, and each icon chunk in it takes that same path as a small file of its own.
 * Failure at any stage travels up as an empty optional or false, so no partly read cursor comes
 * out.
 */
#include "platform/api/CursorFile.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>

#include "platform/api/ByteReader.h"

namespace {

using namespace cursor_file;
using Bytes = std::span<const BYTE>;

constexpr int kSystemCursorSize = 32;
constexpr int kMaxImageSide = 256;
constexpr DWORD kOpaque = 0xFF000000u;

bool HasTag(Bytes bytes, const char* tag) { return bytes.size() == 4 && std::memcmp(bytes.data(), tag, 4) == 0; }

struct DirectoryEntry {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  DWORD size = 0;
  DWORD offset = 0;
};

struct BitmapHeader {
  DWORD headerSize = 0;
  LONG width = 0;
  LONG doubledHeight = 0;
  WORD bitCount = 0;
  DWORD compression = 0;
  DWORD coloursUsed = 0;
};

// Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, and (240 + 31) / 32 *
// 4 gives 32 bytes. The same sum serves the mask with 1 bit per pixel.
std::size_t RowBytes(int width, int bitCount) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

bool SupportedDepth(WORD bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

std::optional<BitmapHeader> ReadBitmapHeader(CByteReader& in, std::size_t imageSize) {
  BitmapHeader h;
  h.headerSize = in.U32();
  h.width = in.I32();
  h.doubledHeight = in.I32();
  in.U16();  // planes
  h.bitCount = in.U16();
  h.compression = in.U32();
  in.Skip(12);  // image size and resolution
  h.coloursUsed = in.U32();
  in.U32();  // important colours
  // The reads above are checked together here, before any of the values is used.
  if (!in.Ok() || h.headerSize < kBitmapHeader || h.headerSize > imageSize) return std::nullopt;
  // The height counts the colour rows and the mask rows together.
  if (h.width <= 0 || h.width > kMaxImageSide || h.doubledHeight <= 0 || h.doubledHeight % 2 != 0 ||
      h.doubledHeight / 2 > kMaxImageSide) {
    return std::nullopt;
  }
  if (h.compression != 0 || !SupportedDepth(h.bitCount)) return std::nullopt;
  // A palette cannot hold more colours than the depth can index, 16 for 4 bits. This also keeps
  // the palette size computed later small.
  if (h.bitCount <= 8 && h.coloursUsed > (1u << h.bitCount)) return std::nullopt;
  return h;
}

// Colour of pixel x of a colour row, 0x00RRGGBB.
DWORD ColourAt(Bytes row, int x, WORD bitCount, Bytes palette) {
  auto rgb = [](const BYTE* bgr) {
    return static_cast<DWORD>(bgr[0]) | (static_cast<DWORD>(bgr[1]) << 8) | (static_cast<DWORD>(bgr[2]) << 16);
  };
  if (bitCount == 24) return rgb(&row[static_cast<std::size_t>(x) * 3]);
  if (bitCount == 32) return rgb(&row[static_cast<std::size_t>(x) * 4]);
  const std::size_t bit = static_cast<std::size_t>(x) * bitCount;
  // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 starts at bit 8 and is shifted
  // by 4, the high half of byte 1; x = 3 starts at bit 12 and is shifted by 0, the low half.
  const int shift = 8 - bitCount - static_cast<int>(bit % 8);
  const std::size_t index = (row[bit / 8] >> shift) & ((1u << bitCount) - 1);
  // An index past a short palette reads as black.
  return index * 4 + 4 <= palette.size() ? rgb(&palette[index * 4]) : 0;
}

// Looks at the fourth byte of each 32-bit pixel. If all are zero, the image carries no alpha of
// its own and the mask decides what is transparent.
bool AnyAlpha(Bytes rows, int width, int height, std::size_t stride) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rows[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4 + 3] != 0) return true;
    }
  }
  return false;
}

// Where the mask bit is set the colour is combined with the screen: black
// leaves it (transparent); any other colour inverts it, which a colour cursor
// cannot do, so it shows black.
DWORD Masked(DWORD colour, bool maskBit) {
  if (!maskBit) return kOpaque | colour;
  return colour == 0 ? 0 : kOpaque;
}

std::optional<CursorFrame> DecodeBitmap(Bytes image) {
  CByteReader in(image);
  std::optional<BitmapHeader> h = ReadBitmapHeader(in, image.size());
  if (!h) return std::nullopt;
  const int width = h->width;
  const int height = h->doubledHeight / 2;
  // Goes by the declared header size, so a header longer than the fields read above is stepped
  // over whole.
  in.Seek(h->headerSize);
  // A count of 0 means the full palette for the depth: 256 entries, or 1024 bytes, at 8 bits.
  // Deeper images have none.
  const std::size_t paletteEntries = h->bitCount > 8 ? 0 : h->coloursUsed ? h->coloursUsed : (1u << h->bitCount);
  const Bytes palette = in.Bytes(paletteEntries * 4);
  const std::size_t stride = RowBytes(width, h->bitCount);
  const Bytes colourRows = in.Bytes(stride * static_cast<std::size_t>(height));
  // The colour rows must be known to be complete before AnyAlpha indexes into them.
  if (!in.Ok()) return std::nullopt;
  const bool alpha = h->bitCount == 32 && AnyAlpha(colourRows, width, height, stride);
  const std::size_t maskStride = RowBytes(width, 1);
  const Bytes maskRows = in.Bytes(maskStride * static_cast<std::size_t>(height));
  // An image with its own alpha needs no mask; every other image does.
  if (!in.Ok() && !alpha) return std::nullopt;

  CursorFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // In an image 32 rows high, output row 0 comes from stored row 31. The mask rows below use the
    // same index.
    const std::size_t sourceRow = static_cast<std::size_t>(height - 1 - y);  // rows are stored from the bottom
    const Bytes row = colourRows.subspan(sourceRow * stride, stride);
    for (int x = 0; x < width; ++x) {
      const DWORD colour = ColourAt(row, x, h->bitCount, palette);
      DWORD& out = frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      if (alpha) {
        out = (static_cast<DWORD>(row[static_cast<std::size_t>(x) * 4 + 3]) << 24) | colour;
      } else {
        // Eight pixels share a mask byte, the leftmost in the top bit: x = 10 is in byte 1,
        // shifted down by 5.
        const BYTE maskByte = maskRows[sourceRow * maskStride + static_cast<std::size_t>(x) / 8];
        out = Masked(colour, (maskByte >> (7 - x % 8)) & 1);
      }
    }
  }
  return frame;
}

// Scores each entry by how far its width and height are from 32, the lowest winning. A 16 x 16 and
// a 48 x 48 entry both score 32, and the strict comparison then keeps the one listed first.
std::optional<DirectoryEntry> NearestEntry(CByteReader& in, WORD count) {
  std::optional<DirectoryEntry> best;
  int bestScore = 0;
  for (WORD i = 0; i < count; ++i) {
    DirectoryEntry e;
    const BYTE w = in.U8();
    const BYTE h = in.U8();
    in.Skip(2);  // colour count, reserved
    // One byte cannot hold 256, so a stored 0 stands for it.
    e.width = w ? w : kMaxImageSide;
    e.height = h ? h : kMaxImageSide;
    e.hotX = in.U16();
    e.hotY = in.U16();
    e.size = in.U32();
    e.offset = in.U32();
    if (!in.Ok()) return std::nullopt;
    const int score = std::abs(e.width - kSystemCursorSize) + std::abs(e.height - kSystemCursorSize);
    if (!best || score < bestScore) {
      best = e;
      bestScore = score;
    }
  }
  return best;
}

std::optional<CursorFrame> ReadIconFile(Bytes file) {
  CByteReader in(file);
  const WORD reserved = in.U16();
  const WORD type = in.U16();
  const WORD count = in.U16();
  if (!in.Ok() || reserved != 0 || (type != kIconType && type != kCursorType) || count == 0) return std::nullopt;
  std::optional<DirectoryEntry> entry = NearestEntry(in, count);
  // Size is compared with what is left after the offset; adding the two 32-bit values instead
  // could wrap round and pass.
  if (!entry || entry->offset > file.size() || entry->size > file.size() - entry->offset) return std::nullopt;
  std::optional<CursorFrame> frame = DecodeBitmap(file.subspan(entry->offset, entry->size));
  if (!frame) return std::nullopt;
  // An icon used as a cursor points with its centre.
  const bool cursor = type == kCursorType;
  // The clamp uses the decoded bitmap's size, not the directory's, so the hot spot is inside the
  // frame whatever the entry says. A 48-pixel-wide icon gets 24.
  frame->hotX = std::clamp(cursor ? entry->hotX : frame->width / 2, 0, frame->width - 1);
  frame->hotY = std::clamp(cursor ? entry->hotY : frame->height / 2, 0, frame->height - 1);
  return frame;
}

struct AniHeader {
  DWORD frames = 0;
  DWORD steps = 0;
  DWORD displayRate = 0;
  DWORD flags = 0;
};

// Rates and sequence are views into the file's bytes, not copies, and hold only while the caller's
// buffer does.
struct AniChunks {
  std::optional<AniHeader> header;
  Bytes rates;
  Bytes sequence;
  std::vector<CursorFrame> frames;
};

// Calls visit(id, data) for each chunk of a RIFF chunk list; false when a
// chunk runs past the list.
template <typename Visit>
bool ForEachChunk(Bytes list, Visit visit) {
  CByteReader in(list);
  // Fewer than 8 bytes cannot hold an id and a length, so such a tail is ignored and not treated
  // as an error.
  while (in.Remaining() >= 8) {
    const Bytes id = in.Bytes(4);
    const DWORD length = in.U32();
    const Bytes data = in.Bytes(length);
    if (!in.Ok()) return false;
    if (!visit(id, data)) return false;
    // A chunk of 5 bytes is followed by one filler byte. The last chunk may lack it, hence the
    // test for the end.
    if (length % 2 != 0 && !in.AtEnd()) in.Skip(1);  // chunks keep even sizes
  }
  return true;
}

// Does not check its reads: the caller has made sure of the 36 bytes taken here (4 + 4 + 4 + 16 +
// 4 + 4).
AniHeader ReadAniHeader(Bytes data) {
  CByteReader in(data);
  AniHeader h;
  in.U32();  // its own size
  h.frames = in.U32();
  h.steps = in.U32();
  in.Skip(16);  // width, height, bit count, planes: the frames carry their own
  h.displayRate = in.U32();
  h.flags = in.U32();
  return h;
}

bool ReadFrameList(Bytes list, std::vector<CursorFrame>& frames) {
  return ForEachChunk(list, [&frames](Bytes id, Bytes data) {
    if (!HasTag(id, "icon")) return true;
    std::optional<CursorFrame> frame = ReadIconFile(data);
    // One bad frame gives up the whole animation, since dropping it would shift the indices the
    // steps use.
    if (!frame) return false;
    frames.push_back(std::move(*frame));
    return true;
  });
}

bool ReadAniChunks(Bytes body, AniChunks& chunks) {
  return ForEachChunk(body, [&chunks](Bytes id, Bytes data) {
    if (HasTag(id, "anih")) {
      if (data.size() < 36) return false;
      chunks.header = ReadAniHeader(data);
    } else if (HasTag(id, "rate")) {
      chunks.rates = data;
    } else if (HasTag(id, "seq ")) {
      chunks.sequence = data;
    } else if (HasTag(id, "LIST") && data.size() >= 4 && HasTag(data.first(4), "fram")) {
      // The first four bytes of a LIST name its kind; its chunks start after them.
      return ReadFrameList(data.subspan(4), chunks.frames);
    }
    return true;
  });
}

DWORD JiffiesToMilliseconds(DWORD jiffies) {
  // Multiplied in 64 bits, as a large rate times 1000 would overflow 32. The division rounds down:
  // 10 jiffies become 166 ms.
  return static_cast<DWORD>(static_cast<std::uint64_t>(jiffies) * 1000 / kJiffiesPerSecond);
}

DWORD WordAt(Bytes words, std::size_t index) {
  CByteReader in(words.subspan(index * 4, 4));
  return in.U32();
}

// Needs chunks.header to be set; the caller checks that first.
std::optional<std::vector<CursorImage::Step>> BuildSteps(const AniChunks& chunks) {
  const AniHeader& h = *chunks.header;
  const std::size_t frameCount = chunks.frames.size();
  // A header that gives no step count gets one step per frame.
  const std::size_t stepCount = h.steps ? h.steps : frameCount;
  const bool sequenced = (h.flags & kAniHasSequence) != 0;
  // Each step needs its frame: an entry of the sequence, or a frame of its own.
  if (sequenced ? stepCount > chunks.sequence.size() / 4 : stepCount > frameCount) return std::nullopt;
  // The rate list is used only if it covers all the steps; a shorter one is ignored as a whole and
  // the header's rate applies throughout.
  const bool ownRates = stepCount <= chunks.rates.size() / 4;
  std::vector<CursorImage::Step> steps(stepCount);
  for (std::size_t i = 0; i < stepCount; ++i) {
    steps[i].frame = sequenced ? WordAt(chunks.sequence, i) : i;
    // Sequence entries come straight from the file. This check is what lets the cursor code index
    // frames by step without testing again.
    if (steps[i].frame >= frameCount) return std::nullopt;
    steps[i].milliseconds = JiffiesToMilliseconds(ownRates ? WordAt(chunks.rates, i) : h.displayRate);
  }
  return steps;
}

std::optional<CursorImage> ReadAnimatedCursor(Bytes file) {
  CByteReader in(file);
  in.Skip(4);  // "RIFF"
  const DWORD riffSize = in.U32();
  const Bytes form = in.Bytes(4);
  if (!in.Ok() || !HasTag(form, "ACON")) return std::nullopt;
  // The declared size bounds the chunks, unless the file ends first.
  const std::size_t bodyEnd = std::min<std::size_t>(file.size(), 8 + static_cast<std::size_t>(riffSize));
  // A declared size too small to cover the form tag would make the unsigned subtraction below
  // wrap.
  if (bodyEnd < in.Position()) return std::nullopt;
  AniChunks chunks;
  if (!ReadAniChunks(file.subspan(in.Position(), bodyEnd - in.Position()), chunks)) return std::nullopt;
  // Frames stored as bare bitmaps instead of icon files are not read.
  if (!chunks.header || !(chunks.header->flags & kAniFramesAreIcons) || chunks.frames.empty()) return std::nullopt;
  std::optional<std::vector<CursorImage::Step>> steps = BuildSteps(chunks);
  if (!steps || steps->empty()) return std::nullopt;
  CursorImage image;
  image.frames = std::move(chunks.frames);
  image.steps = std::move(*steps);
  return image;
}

}  // namespace

std::optional<CursorImage> ReadCursorFile(std::span<const BYTE> file) {
  if (file.size() >= 4 && HasTag(file.first(4), "RIFF")) return ReadAnimatedCursor(file);
  std::optional<CursorFrame> frame = ReadIconFile(file);
  if (!frame) return std::nullopt;
  CursorImage image;
  image.frames.push_back(std::move(*frame));
  // A single step marks a still cursor, which AnimateCursor leaves alone.
  image.steps.push_back({0, 0});
  return image;
}
