/*
 * Builds small 256G and FULL pictures in memory and checks what CImageReader makes of them:
 * palette indices, colours, mask bits, or null for headers it must refuse. The helpers write the
 * file bytes and read single pixels back, so expected values can be worked out by hand from the
 * stream. The last test goes the other way round: it encodes random pictures with the tag_headed
 * writers and compares the decoded surface with the source. A black pixel is expected to have its
 * mask bit set, meaning transparent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/ImageReader.h"
#include "graphics/PictureLimits.h"
#include "lib/LittleEndian.h"
#include "lib/TagHeadedWriter.h"
#include "platform/api/Random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using little_endian::Put16;
using little_endian::Put32;
void PutTag(Bytes& v, const char* tag) {
  // Tags are stored as the complement of their letters: 'F' is 0x46, so FULL begins with 0xB9. The
  // cast drops the high bits that integer promotion adds.
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(~tag[i]));
}

// A 256G file written byte by byte: header, palette and the given stream.
Bytes Make256G(std::int32_t width, std::int32_t height, const Bytes& palette, const Bytes& stream) {
  Bytes v;
  PutTag(v, "256G");
  Put32(v, 40);
  Put32(v, static_cast<std::uint32_t>(width));
  Put32(v, static_cast<std::uint32_t>(height));
  // The fields so far take 16 bytes and the header stays zero up to 44. A palette of 1024 bytes
  // ends at 1068; the second resize pads to 1072, where the stream has to start.
  v.resize(44, 0);
  v.insert(v.end(), palette.begin(), palette.end());
  v.resize(1072, 0);
  v.insert(v.end(), stream.begin(), stream.end());
  return v;
}

Bytes MakeFull(unsigned width, unsigned height, const Bytes& code) {
  Bytes v;
  PutTag(v, "FULL");
  Put16(v, width);
  Put16(v, height);
  v.insert(v.end(), code.begin(), code.end());
  return v;
}

std::uint32_t Pixel(const CSurface& s, int x, int y) {
  std::uint32_t v;
  // memcpy avoids a read through a misaligned pointer. Blue is the low byte, so stream bytes 1, 2,
  // 3 read back as 0x00030201.
  std::memcpy(&v, s.Pixels() + static_cast<std::size_t>(y) * s.Stride() + x * 4, 4);
  return v;
}

Bytes Palette(std::initializer_list<std::uint32_t> colours) {
  Bytes p(1024, 0);
  int i = 0;
  // Copies only blue, green and red, leaving the fourth byte of the entry 0. No more than 256
  // colours fit.
  for (std::uint32_t c : colours) std::memcpy(&p[4 * i++], &c, 3);
  return p;
}

TEST(TagHeadedImages, TagsAreInvertedAndHighIsRefused) {
  Bytes plain = {'2', '5', '6', 'G'};
  EXPECT_EQ(CImageReader::ReadImageTag(plain), CImageReader::kTagUnknown);
  Bytes high;
  PutTag(high, "HIGH");
  EXPECT_EQ(CImageReader::ReadImageTag(high), CImageReader::kTagUnknown);
  Bytes full;
  PutTag(full, "FULL");
  EXPECT_EQ(CImageReader::ReadImageTag(full), CImageReader::kTagFull);
  // These are the first two bytes of an inverted 256G tag: a partial match must not count.
  EXPECT_EQ(CImageReader::ReadImageTag(Bytes{0xCD, 0xCA}), CImageReader::kTagUnknown);
}

TEST(TagHeadedImages, Lzss256GPadsRowsStartsTheRingAt4078AndReadsZerosFromUnwrittenPositions) {
  // 5 x 2 pixels: rows of 8 bytes, the padding is part of the stream.
  // Flags 0b11111101 (read low bit first): literal 1, reference, then literals.
  // The reference copies 3 bytes from ring position 4078 + 1 (never written: zeros)...
  // then it is followed by literals 2, 2, 2, 2, 2, 2.
  const Bytes stream = {0xFD, 1, 0xEF, 0xF0, 2, 2, 2, 2, 2, 2,
                        0xFF, 9, 9, 9, 9, 9, 9, 9, 9};
  const Bytes palette = Palette({0x000000, 0x010000, 0x00FF00, 0x000000, 0, 0, 0, 0, 0, 0x123456});
  CImageReader reader;
  for (std::int32_t height : {2, -2}) {
    auto s = reader.Read256G(Make256G(5, height, palette, stream));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->BitsPerPixel(), 8);
    const BYTE* p = s->Pixels();
    const Bytes row0(p, p + 8), row1(p + 8, p + 16);
    // The reference bytes 0xEF, 0xF0 give position 0xFEF = 4079 and length 0 + 3. Literal 1, three
    // zeros and four of the 2s fill row 0; the other two 2s and six of the eight 9s fill row 1.
    EXPECT_EQ(row0, (Bytes{1, 0, 0, 0, 2, 2, 2, 2})) << height;
    EXPECT_EQ(row1, (Bytes{2, 2, 9, 9, 9, 9, 9, 9})) << height;
    EXPECT_FALSE(s->MaskBit(0, 0)) << "entry (1, 0, 0) is dark but not black";
    EXPECT_TRUE(s->MaskBit(1, 0));
    EXPECT_FALSE(s->MaskBit(4, 0));
  }
  // A reference to the literal just written: position 4078 holds 1.
  auto rep = reader.Read256G(Make256G(4, 1, palette, Bytes{0x01, 1, 0xEE, 0xF0}));
  ASSERT_NE(rep, nullptr);
  // 0xEE, 0xF0 point at 4078 with length 3. Each copied byte enters the ring before the next is
  // read, so the copy reads its own output and repeats the 1.
  EXPECT_EQ(Bytes(rep->Pixels(), rep->Pixels() + 4), (Bytes{1, 1, 1, 1}));
}

TEST(TagHeadedImages, LoadTagHeadedConverts256GTo32BitsWithEveryBlackEntryTransparent) {
  // Entries 0 and 2 are both black, so transparency must follow the colour and not one fixed
  // index; entry 3 is nearly black and must stay opaque.
  const Bytes palette = Palette({0x000000, 0x0000FF, 0x000000, 0x000001});
  const Bytes stream = {0xFF, 0, 1, 2, 3};
  CImageReader reader;
  auto s = reader.LoadTagHeadedImage(Make256G(4, 1, palette, stream));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->BitsPerPixel(), 32);
  EXPECT_EQ(Pixel(*s, 1, 0), 0x000000FFu);
  EXPECT_TRUE(s->MaskBit(0, 0));
  EXPECT_FALSE(s->MaskBit(1, 0));
  EXPECT_TRUE(s->MaskBit(2, 0));
  EXPECT_FALSE(s->MaskBit(3, 0));
  EXPECT_NE(reader.Load8BitImage(Make256G(4, 1, palette, stream)), nullptr);
  EXPECT_EQ(reader.Load8BitImage(MakeFull(1, 1, Bytes{5, 1, 2, 3})), nullptr);
}

TEST(TagHeadedImages, FullOperationsRunForwardAndMayOverlap) {
  struct Case {
    const char* name;
    unsigned width;
    Bytes code;
    std::vector<std::uint32_t> expected;
  };
  const std::uint32_t A = 0x00030201, B = 0x00060504;
  // Op bytes 5 and 6 start literal runs of 1 and 2 pixels, that is op - 4. Ops 0 to 2 carry a
  // count, and ops 1 to 4 a distance d in pixels: {1, 4, 1} copies 4 pixels from 1 back, and {2,
  // 2, 2, 0} copies 2 from 2 back, with the low byte of d first.
  for (const Case& c : {
           Case{"one literal", 1, {5, 1, 2, 3}, {A}},
           Case{"op 1 with d 1 repeats", 5, {5, 1, 2, 3, 1, 4, 1}, {A, A, A, A, A}},
           Case{"op 0 repeats the previous pixel", 3, {5, 1, 2, 3, 0, 2}, {A, A, A}},
           Case{"op 3 copies one pixel from d back", 3, {6, 1, 2, 3, 4, 5, 6, 3, 2}, {A, B, A}},
           Case{"op 4 with a 16-bit d", 3, {6, 1, 2, 3, 4, 5, 6, 4, 2, 0}, {A, B, A}},
           Case{"op 2 with a 16-bit d", 4, {6, 1, 2, 3, 4, 5, 6, 2, 2, 2, 0}, {A, B, A, B}},
           Case{"a reference before the start ends decoding", 2, {3, 1, 5, 1, 2, 3}, {0, 0}},
           Case{"a short stream leaves black", 3, {5, 1, 2, 3, 6, 9}, {A, 0, 0}},
       }) {
    CImageReader reader;
    auto s = reader.ReadFull(MakeFull(c.width, 1, c.code));
    ASSERT_NE(s, nullptr) << c.name;
    for (unsigned x = 0; x < c.width; ++x) EXPECT_EQ(Pixel(*s, x, 0), c.expected[x]) << c.name << " at " << x;
    EXPECT_TRUE(s->MaskBit(c.width - 1, 0) == (c.expected.back() == 0)) << c.name;
  }
}

TEST(TagHeadedImages, FullLiteralRunsOf251AndRowPaddingInTheStream) {
  // Width 1, height 2: rows of 4 bytes (3 + 1 padding), so the second pixel
  // straddles the padding: units are taken from the byte stream.
  Bytes code = {6, 1, 2, 3, 0xAA, 5, 6};
  CImageReader reader;
  auto s = reader.ReadFull(MakeFull(1, 2, code));
  ASSERT_NE(s, nullptr);
  // The decoded bytes are 1 2 3 AA, then 5 6 0 0. The second literal is AA 5 6: its first byte
  // lands in the padding of row 0, and the third byte of row 1 is never written.
  EXPECT_EQ(Pixel(*s, 0, 1), 0x00000605u);
  Bytes longRun = {255};
  for (int i = 0; i < 251 * 3; ++i) longRun.push_back(static_cast<std::uint8_t>(i % 251 + 1));
  auto big = reader.ReadFull(MakeFull(251, 1, longRun));
  ASSERT_NE(big, nullptr);
  // Pixel 250 starts at byte 750 of the run; 750 % 251 is 248, so its low byte is 249.
  EXPECT_EQ(Pixel(*big, 250, 0) & 0xFF, static_cast<std::uint32_t>(250 * 3 % 251 + 1));
  // A literal run longer than the picture is clipped to it.
  auto small = reader.ReadFull(MakeFull(2, 1, longRun));
  ASSERT_NE(small, nullptr);
}

TEST(TagHeadedImages, DamagedFilesFailTheirLoad) {
  const Bytes palette = Palette({0x123456});
  struct Case {
    const char* name;
    Bytes file;
  };
  Bytes shortHeader = Make256G(4, 1, palette, {});
  shortHeader.resize(1071);
  for (const Case& c : {
           Case{"256G header cut short", shortHeader},
           Case{"256G width 0", Make256G(0, 1, palette, {0xFF, 1})},
           Case{"256G negative width", Make256G(-4, 1, palette, {0xFF, 1})},
           Case{"256G height 0", Make256G(4, 0, palette, {0xFF, 1})},
           Case{"256G height INT_MIN", Make256G(4, INT32_MIN, palette, {0xFF, 1})},
           Case{"256G size beyond any picture", Make256G(0x7FFFFFFF, 0x7FFFFFFF, palette, {})},
           Case{"FULL without size", Bytes{0xB9, 0xAA, 0xB3, 0xB3, 1, 0}},
           Case{"FULL width 0", MakeFull(0, 5, {5, 1, 2, 3})},
           Case{"FULL height 0", MakeFull(5, 0, {5, 1, 2, 3})},
           // Headers that claim more pixels than a picture may have, with no
           // pixel data: refused before anything is allocated for them.
           Case{"FULL of 8 bytes claiming 65535 x 4095", MakeFull(65535, 4095, {})},
           Case{"FULL wider than 16384", MakeFull(16385, 1, {})},
           Case{"FULL above 2^24 pixels", MakeFull(4097, 4096, {})},
           Case{"256G of 24 x 8388624", Make256G(24, 8388624, palette, {})},
           Case{"256G bottom-up, taller than 16384", Make256G(1, -16385, palette, {})},
       }) {
    CImageReader reader;
    EXPECT_EQ(reader.LoadTagHeadedImage(c.file), nullptr) << c.name;
    EXPECT_EQ(reader.LoadAnyImage(c.file), nullptr) << c.name;
  }
}

TEST(TagHeadedImages, PicturesUpToTheLimitLoad) {
  // 16384 x 1024 and 4096 x 4096 are both exactly 2^24 = 16777216 pixels, the largest area
  // allowed. 4096 x 4097 breaks only the area limit and 1 x 16385 only the side limit, so both
  // limits are tested.
  EXPECT_TRUE(IsPictureSizeAllowed(16384, 1024));
  EXPECT_TRUE(IsPictureSizeAllowed(4096, 4096));
  EXPECT_FALSE(IsPictureSizeAllowed(4096, 4097));
  EXPECT_FALSE(IsPictureSizeAllowed(1, 16385));
  EXPECT_FALSE(IsPictureSizeAllowed(0, 1));
  CImageReader reader;
  // A short stream leaves the rest black, hence transparent.
  auto wide = reader.LoadTagHeadedImage(MakeFull(16384, 1, {5, 1, 2, 3}));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->GetSize().cx, 16384);
  EXPECT_EQ(Pixel(*wide, 0, 0), 0x030201u);
  EXPECT_TRUE(wide->MaskBit(16383, 0));
  auto tall = reader.Load8BitImage(Make256G(1, 16384, Palette({0x123456}), {}));
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->GetSize().cy, 16384);
}

Picture RandomPicture(int w, int h, int colours, unsigned seed) {
  SeedRandom(seed);
  Picture p;
  p.width = w;
  p.height = h;
  p.bgra.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < p.bgra.size(); i += 4) {
    // Runs and repeats so that the encoders use their references.
    const int c = (NextRandom() % 4 == 0) ? NextRandom() % colours : static_cast<int>((i / 4) % 7) % colours;
    // Red holds c itself, so up to 256 colours stay distinct although blue and green wrap: c = 39
    // gives blue 1443 % 256 = 163. Only c = 0 is black and therefore transparent.
    p.bgra[i] = static_cast<std::uint8_t>(c * 37);
    p.bgra[i + 1] = static_cast<std::uint8_t>(c * 11);
    p.bgra[i + 2] = static_cast<std::uint8_t>(c);
    p.bgra[i + 3] = 255;
  }
  return p;
}

void ExpectSamePixels(const Picture& p, const CSurface& s) {
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // Starting from 0 and copying three bytes leaves out the source's alpha of 255, so the
      // fourth byte of a decoded pixel must be 0.
      std::uint32_t expected = 0;
      std::memcpy(&expected, p.Pixel(x, y), 3);
      ASSERT_EQ(Pixel(s, x, y), expected) << x << "," << y;
      ASSERT_EQ(s.MaskBit(x, y), expected == 0) << x << "," << y;
    }
  }
}

TEST(TagHeadedImages, WrittenImagesDecodePixelExactAndEveryTruncationFailsCleanly) {
  CImageReader reader;
  // All three widths need row padding in both formats: width 5 takes 8 bytes a row in 256G and 16
  // in FULL. The 40 colours fit the 256-entry palette.
  for (int width : {1, 5, 33}) {
    const Picture p = RandomPicture(width, 7, 40, 3 + width);
    Bytes g;
    std::string error;
    ASSERT_TRUE(tag_headed::Encode256G(p, g, error)) << error;
    const Bytes f = tag_headed::EncodeFull(p);
    for (const Bytes* file : std::initializer_list<const Bytes*>{&g, &f}) {
      auto s = reader.LoadTagHeadedImage(*file);
      ASSERT_NE(s, nullptr);
      ExpectSamePixels(p, *s);
      // Every prefix loads or fails without touching memory it does not own.
      for (std::size_t n = 0; n < file->size(); ++n) {
        // Either result is accepted: a cut inside the header gives null, while a cut in the pixel
        // data may still load with the rest black.
        auto cut = reader.LoadTagHeadedImage(std::span<const BYTE>(file->data(), n));
        (void)cut;
      }
    }
  }
}

}  // namespace
