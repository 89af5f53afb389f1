/*
 * Feeds hand-built and encoder-built image bytes to the reader and checks the pixels, alpha, mask
 * and parts table that come out. Raw records are assembled field by field, so that single header
 * bytes can be damaged afterwards, and their opcode streams are also decoded directly by the plain
 * and SSE2 decoders. Scrambled PNG containers come from the project's own encoder and are then cut
 * or altered. The last test passes records through the whole chain of readers, changing a few
 * bytes at a time to move them from one reader to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/ImageReader.h"
#include "graphics/PixelBlend.h"
#include "graphics/ScrambledPngSignature.h"
#include "lib/LittleEndian.h"
#include "lib/PictureFiles.h"
#include "lib/RawImageWriter.h"
#include "platform/api/Random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using little_endian::Put16;
using little_endian::Put32;

// A raw record written byte by byte.
Bytes RawRecord(int width, int height, std::uint8_t flags, const Bytes& code, const Bytes& parts = {}) {
  // The header is 48 bytes: width at 8, height at 10, flags at 15, then offset and size of the
  // code at 16 and 20, and of the parts at 24 and 28. The tests below patch bytes at these
  // positions, so the order of the writes matters.
  Bytes v(8, 0);
  Put16(v, static_cast<std::uint16_t>(width));
  Put16(v, static_cast<std::uint16_t>(height));
  v.resize(15, 0);
  v.push_back(flags);
  Put32(v, 48);
  Put32(v, static_cast<std::uint32_t>(code.size()));
  Put32(v, static_cast<std::uint32_t>(48 + code.size()));
  Put32(v, static_cast<std::uint32_t>(parts.size()));
  v.resize(48, 0);
  v.insert(v.end(), code.begin(), code.end());
  v.insert(v.end(), parts.begin(), parts.end());
  return v;
}

std::vector<std::uint32_t> Decode(const Bytes& code, int width, std::size_t count, bool vector) {
  // The output starts at zero, so pixels that a stream does not reach compare as 0.
  std::vector<std::uint32_t> out(count, 0);
  if (vector) {
    CImageReader::DecodeRaw32Sse2(out, code, width);
  } else {
    CImageReader::DecodeRaw32Plain(out, code, width);
  }
  return out;
}

Bytes Literals(std::initializer_list<std::uint32_t> pixels) {
  // An opcode of 12 or more is followed by opcode - 11 literal pixels: two pixels give 13. The
  // list must not be empty, because 11 is a copy operation of its own.
  Bytes v{static_cast<std::uint8_t>(11 + pixels.size())};
  for (std::uint32_t p : pixels) Put32(v, p);
  return v;
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(RawImages, EveryOperationCountsPositionsInMemoryOrder) {
  const std::uint32_t A = 0xFF000001, B = 0xFF000002, C = 0xFF000003;
  struct Case {
    const char* name;
    Bytes code;
    std::vector<std::uint32_t> expected;  // width 3
  };
  // Operands are little-endian, distance before count. Operation 5 widens only the count to 16
  // bits, 6 only the distance, 7 both. With width 3, operations 9, 10 and 11 look back 3, 4 and 2
  // positions: 10 at position 6 reads position 2 (C), and 11 at position 5 reads position 3 (B).
  // In the overlapping copy, position 4 reads position 2, which the same copy has just written.
  for (const Case& c : {
           Case{"0: previous pixel n times", Cat(Literals({A}), {0, 3}), {A, A, A, A}},
           Case{"1: 16-bit count", Cat(Literals({A}), {1, 2, 0}), {A, A, A}},
           Case{"2: one pixel from d back", Cat(Literals({A, B}), {2, 2}), {A, B, A}},
           Case{"3: 16-bit d", Cat(Literals({A, B}), {3, 2, 0}), {A, B, A}},
           Case{"4: n pixels from d back, overlapping", Cat(Literals({A, B}), {4, 2, 3}), {A, B, A, B, A}},
           Case{"5", Cat(Literals({A, B}), {5, 2, 2, 0}), {A, B, A, B}},
           Case{"6", Cat(Literals({A, B}), {6, 2, 0, 2}), {A, B, A, B}},
           Case{"7", Cat(Literals({A, B}), {7, 2, 0, 2, 0}), {A, B, A, B}},
           Case{"8: previous pixel", Cat(Literals({A}), {8}), {A, A}},
           Case{"9: the pixel above", Cat(Literals({A, B, C}), {9}), {A, B, C, A}},
           Case{"10 at a row start: last pixel of the row two above", Cat(Literals({A, B, C, B, B, B}), {10}),
                {A, B, C, B, B, B, C}},
           Case{"11 at a row end: first pixel of the same row", Cat(Literals({A, B, C, B, A}), {11}),
                {A, B, C, B, A, B}},
           Case{"a reference before the first pixel ends decoding", Bytes{8, 12, 1, 0, 0, 0}, {0}},
           Case{"a copy past the end is clipped", Cat(Literals({A}), {0, 200}), {A, A, A}},
       }) {
    for (bool vector : {false, true}) {
      // The expected length is also the output size. That is what clips the run of 200 to two more
      // pixels, and in the case that ends decoding the literal after the bad reference must leave
      // the pixel at 0.
      EXPECT_EQ(Decode(c.code, 3, c.expected.size(), vector), c.expected) << c.name << (vector ? " (sse2)" : "");
    }
  }
}

TEST(RawImages, VectorAndPlainDecodersAgreeOnEveryStream) {
  SeedRandom(77);
  for (int round = 0; round < 200; ++round) {
    Bytes code;
    for (int k = 0; k < 30; ++k) {
      const int op = NextRandom() % 14;
      if (op >= 12) {
        code.push_back(static_cast<std::uint8_t>(12 + NextRandom() % 4));
        for (int b = 0; b < (code.back() - 11) * 4; ++b) code.push_back(static_cast<std::uint8_t>(NextRandom()));
      } else {
        code.push_back(static_cast<std::uint8_t>(op));
        // Operand bytes per opcode 0 to 11. Their values stay between 0 and 8, so one-byte
        // distances are short enough to land on decoded pixels, and zero counts and distances turn
        // up as well.
        const int operands[] = {1, 2, 1, 2, 2, 3, 3, 4, 0, 0, 0, 0};
        for (int b = 0; b < operands[op]; ++b) code.push_back(static_cast<std::uint8_t>(NextRandom() % 9));
      }
    }
    // The whole 300-pixel output is compared, including what stays zero after a stream ends early,
    // so both decoders must also stop at the same place.
    EXPECT_EQ(Decode(code, 7, 300, false), Decode(code, 7, 300, true)) << "round " << round;
  }
}

std::uint32_t Pixel(const CSurface& s, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, s.Pixels() + static_cast<std::size_t>(y) * s.Stride() + x * 4, 4);
  return v;
}

Bytes PartsBytes(std::size_t records) {
  Bytes v;
  // Each record is six 16-bit fields, 12 bytes, numbered on from the record before. Record 1
  // therefore holds 6 to 11, which is why its dstX reads 6 and its height 11.
  for (std::size_t i = 0; i < records; ++i)
    for (int k = 0; k < 6; ++k) Put16(v, static_cast<std::uint16_t>(i * 6 + k));
  return v;
}

TEST(RawImages, FlagsChooseAlphaPlaneOrAClearMaskAndCarryTheParts) {
  CImageReader reader;
  const Bytes code = Literals({0x80102030, 0x00405060});
  // Flags 0x21 ask for an alpha plane and a parts table. The top byte of each pixel moves to the
  // plane and is zero in the surface: 0x80102030 becomes alpha 0x80 and pixel 0x00102030.
  auto alpha = reader.ReadRawImage(RawRecord(2, 1, 0x21, code, PartsBytes(2)));
  ASSERT_NE(alpha, nullptr);
  EXPECT_FALSE(alpha->HasMaskBitmap());
  EXPECT_TRUE(alpha->NoMask());
  ASSERT_NE(alpha->Alpha(), nullptr);
  EXPECT_EQ(alpha->Alpha()[0], 0x80);
  EXPECT_EQ(alpha->Alpha()[1], 0x00);
  EXPECT_EQ(Pixel(*alpha, 0, 0), 0x00102030u);
  EXPECT_EQ(alpha->partsCount, 2);
  EXPECT_EQ(alpha->parts[1].dstX, 6);
  EXPECT_EQ(alpha->parts[1].height, 11);

  auto opaque = reader.ReadRawImage(RawRecord(2, 1, 0x00, Literals({0, 0})));
  ASSERT_NE(opaque, nullptr);
  ASSERT_TRUE(opaque->HasMaskBitmap());
  EXPECT_FALSE(opaque->MaskBit(0, 0)) << "black stays opaque in a raw record";
  EXPECT_EQ(opaque->Alpha(), nullptr);
  EXPECT_EQ(opaque->partsCount, 0);

  // 583 records take 6996 bytes and the padding brings them to 7000. The count must still stop at
  // 512.
  Bytes many = PartsBytes(583);
  many.resize(7000, 0);
  EXPECT_EQ(reader.ReadRawImage(RawRecord(2, 1, 0x20, code, many))->partsCount, 512);
  EXPECT_EQ(reader.ReadRawImage(RawRecord(2, 1, 0x20, code, Cat(PartsBytes(1), Bytes(8, 0))))->partsCount, 1)
      << "20 bytes hold one record";
}

TEST(RawImages, DamagedRecordsFail) {
  CImageReader reader;
  const Bytes code = Literals({1, 2});
  // The record is 57 bytes long: the header, one opcode and two pixels. Code moved to offset 60
  // starts beyond its end.
  Bytes codeOutside = RawRecord(2, 1, 0, code);
  codeOutside[16] = 60;  // offset + size reaches past the record
  Bytes partsOutside = RawRecord(2, 1, 0x20, code, PartsBytes(1));
  partsOutside[24] = 0xFF;
  // 48 + 0xFFFFFFFF wraps to 47 in 32 bits, which would pass as lying inside the record, so the
  // bounds check has to add in a wider type or compare without adding.
  Bytes huge = RawRecord(2, 1, 0, code);
  huge[20] = huge[21] = huge[22] = huge[23] = 0xFF;  // sizes that overflow 32 bits when added
  huge[28] = huge[29] = huge[30] = huge[31] = 0xFF;
  // Sizes beyond any picture: 32767 x 32767 would take 4 GiB.
  for (const Bytes& record : {RawRecord(0, 1, 0, code), RawRecord(2, -1, 0, code), RawRecord(2, 0, 0, code),
                              codeOutside, partsOutside, huge, Bytes(47, 0), RawRecord(32767, 32767, 0, code),
                              RawRecord(16385, 1, 0, code), RawRecord(4097, 4096, 0x01, code)}) {
    // Bytes(47, 0) is one byte short of a header. 16385 is one above 16384, while 4097 x 4096 must
    // fail although both sides are far below that width.
    EXPECT_EQ(reader.ReadRawImage(record), nullptr);
  }
  Picture p;
  p.width = 9;
  p.height = 4;
  p.hasAlpha = true;
  p.bgra.resize(9 * 4 * 4);
  for (std::size_t i = 0; i < p.bgra.size(); ++i) p.bgra[i] = static_cast<std::uint8_t>(i % 5 * 40);
  Bytes valid;
  std::string error;
  const std::vector<PartsRecord> parts = {{1, 2, 3, 4, 5, 6}};
  ASSERT_TRUE(raw_images::EncodeRawRecord(p, parts, valid, error));
  // Each proper prefix must fail, even one that lacks just the last byte of the parts table. The
  // PNG container is more lenient about a cut table.
  for (std::size_t n = 0; n < valid.size(); ++n) EXPECT_EQ(reader.ReadRawImage(std::span(valid.data(), n)), nullptr);
  auto whole = reader.ReadRawImage(valid);
  ASSERT_NE(whole, nullptr);
  for (int i = 0; i < 36; ++i) {
    std::uint32_t expected;
    std::memcpy(&expected, &p.bgra[i * 4], 4);
    EXPECT_EQ(Pixel(*whole, i % 9, i / 9), expected & 0x00FFFFFF);
    EXPECT_EQ(whole->Alpha()[i], expected >> 24);
  }
}

Picture Gradient(int w, int h, bool alpha) {
  Picture p;
  p.width = w;
  p.height = h;
  p.hasAlpha = alpha;
  p.bgra.resize(static_cast<std::size_t>(w) * h * 4);
  // 29 is odd, so 256 successive bytes all differ, and a swapped channel or shifted pixel shows up
  // in the comparison.
  for (std::size_t i = 0; i < p.bgra.size(); ++i) p.bgra[i] = static_cast<std::uint8_t>(i * 29 % 256);
  if (!alpha)
    for (std::size_t i = 3; i < p.bgra.size(); i += 4) p.bgra[i] = 255;
  return p;
}

TEST(ScrambledPng, RgbAndRgbaBodiesDecodeWithTheirPartsTable) {
  CImageReader reader;
  const std::vector<PartsRecord> parts = {{1, 2, 3, 4, 5, 6}};
  for (bool alpha : {false, true}) {
    const Picture p = Gradient(5, 3, alpha);
    auto s = reader.LoadScrambledPng(raw_images::EncodeScrambledPng(p, parts));
    ASSERT_NE(s, nullptr) << alpha;
    // Unlike an opaque raw record, an opaque PNG body gets no mask bitmap.
    EXPECT_FALSE(s->HasMaskBitmap());
    EXPECT_EQ(s->Alpha() != nullptr, alpha);
    EXPECT_EQ(s->partsCount, 1);
    EXPECT_EQ(s->parts[0].height, 6);
    for (int i = 0; i < 15; ++i) {
      std::uint32_t expected;
      std::memcpy(&expected, &p.bgra[i * 4], 4);
      EXPECT_EQ(Pixel(*s, i % 5, i / 5), expected & 0x00FFFFFF);
      if (alpha) {
        EXPECT_EQ(s->Alpha()[i], expected >> 24);
      }
    }
  }
  // An opaque body draws opaque, black included, through a transparent copy.
  Picture black = Gradient(2, 1, false);
  // Clears blue, green and red of the first pixel and leaves its fourth byte at 255.
  std::memset(black.bgra.data(), 0, 3);
  auto s = reader.LoadScrambledPng(raw_images::EncodeScrambledPng(black, {}));
  ASSERT_NE(s, nullptr);
  CSurface dst;
  ASSERT_TRUE(dst.Create32(2, 1, 0));
  // With a ground of 9, a zero pixel after the copy can only have come from the black source
  // pixel.
  dst.Clear(9, 9, 9);
  dst.TransCopy(POINT{0, 0}, *s, RECT{0, 0, 2, 1});
  EXPECT_EQ(Pixel(dst, 0, 0), 0u);
}

TEST(ScrambledPng, RefusedAndDamagedContainersFail) {
  CImageReader reader;
  Picture indexed;
  indexed.width = 2;
  indexed.height = 1;
  indexed.indices = {0, 1};
  indexed.palette.assign(1024, 0);
  indexed.bgra.assign(8, 0);
  const Bytes palettePng = raw_images::ScramblePngBody(picture_files::EncodePng(indexed, true), {});
  Bytes wrongSignature = raw_images::EncodeScrambledPng(Gradient(2, 2, false), {});
  // One flipped bit in the fourth byte is enough to spoil the signature.
  wrongSignature[3] ^= 1;
  Bytes shortBody = raw_images::EncodeScrambledPng(Gradient(2, 2, false), {});
  // There is no parts table here, so the missing five bytes come out of the PNG's own 12-byte
  // closing chunk.
  shortBody.resize(shortBody.size() - 5);
  Bytes corrupt = raw_images::EncodeScrambledPng(Gradient(8, 8, false), {});
  // Alters every seventh byte but spares the first 60 and the last 20, so the damage lies inside
  // the container rather than at its ends.
  for (std::size_t i = 60; i < corrupt.size() - 20; i += 7) corrupt[i] ^= 0x5A;
  const Bytes notPng = raw_images::ScramblePngBody(Bytes(40, 7), {});
  const Bytes tooWide = raw_images::EncodeScrambledPng(Gradient(16385, 1, false), {});
  for (const Bytes* c :
       std::initializer_list<const Bytes*>{&palettePng, &wrongSignature, &shortBody, &corrupt, &notPng, &tooWide}) {
    EXPECT_EQ(reader.LoadScrambledPng(*c), nullptr);
  }
  const std::vector<PartsRecord> parts = {{1, 1, 1, 1, 1, 1}};
  const Bytes valid = raw_images::EncodeScrambledPng(Gradient(3, 3, true), parts);
  // One parts record is 12 bytes. The bound keeps at least one byte of the PNG body missing;
  // cutting only the table would leave a picture that loads.
  for (std::size_t n = 0; n + 12 < valid.size(); ++n) EXPECT_EQ(reader.LoadScrambledPng(std::span(valid.data(), n)), nullptr) << n;
  EXPECT_EQ(reader.LoadScrambledPng(std::span(valid.data(), valid.size() - 6))->partsCount, 0) << "half a record";
}

TEST(ImageLoadChain, TriesTagHeadedThenRawThenPngOnTheSameBytes) {
  CImageReader reader;
  // A raw record whose first four bytes are an inverted "256G" tag is a
  // tag-headed image: 256G reads its width from bytes 8 to 11, which hold
  // the raw width and height.
  Bytes code = Literals({1, 2});
  // The padding is opcode 8, valid in a raw stream too, so the same bytes can serve the raw reader
  // further down.
  code.resize(1100, 8);
  Bytes record = RawRecord(2, 0, 0, code);  // a raw height of 0 would fail the raw reader
  // These are the complements of the tag's characters: ~0xCD is 0x32, '2', and ~0xB8 is 0x47, 'G'.
  record[0] = 0xCD;
  record[1] = 0xCA;
  record[2] = 0xC9;
  record[3] = 0xB8;
  record[12] = 3;  // 256G height 3
  auto tagged = reader.LoadAnyImage(record);
  ASSERT_NE(tagged, nullptr);
  EXPECT_EQ(tagged->GetSize().cy, 3);
  // With a raw height of 1 the 256G width is 2 + 65536, beyond any picture:
  // the chain goes on to the raw reader.
  record[10] = 1;
  EXPECT_EQ(reader.LoadAnyImage(record)->GetSize().cy, 1);
  // Breaking the tag leaves a plain raw record, which must load with its own width of 2.
  record[0] = 0;
  EXPECT_EQ(reader.LoadAnyImage(record)->GetSize().cx, 2);

  // A container fails the raw reader (its height field is zero) and reaches the PNG reader.
  auto png = reader.LoadAnyImage(raw_images::EncodeScrambledPng(Gradient(4, 2, true), {}));
  ASSERT_NE(png, nullptr);
  EXPECT_NE(png->Alpha(), nullptr);
  EXPECT_EQ(reader.LoadAnyImage(Bytes{1, 2, 3}), nullptr);
}

}  // namespace
