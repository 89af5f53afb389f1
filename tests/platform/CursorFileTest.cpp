#include "platform/api/CursorFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "lib/CursorWriter.h"

namespace {

constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kInvert = 0x00FFFFFF;  // mask bit set over a colour
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

CursorPicture Picture(int width, int height, std::vector<std::uint32_t> pixels, int bitCount, int hotX = 0,
                      int hotY = 0) {
  return CursorPicture{width, height, hotX, hotY, std::move(pixels), bitCount};
}

CursorPicture Solid(int side, std::uint32_t colour, int bitCount = 32) {
  return Picture(side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), colour), bitCount,
                 side / 2, side / 3);
}

std::vector<BYTE> CursorFile(const CursorPicture& picture) { return WriteCursorFile(std::span(&picture, 1)); }

}  // namespace

// Widths that are no multiple of a row's 32 bits make every depth pad its rows.
TEST(CursorFileTest, EveryDepthDecodesColoursMaskAndHotSpot) {
  struct Case {
    int bitCount;
    std::vector<std::uint32_t> pixels;  // 3 x 2
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {1, {kClear, kInvert, kBlack, kWhite, kWhite, kClear}, {kClear, kBlack, kBlack, kWhite, kWhite, kClear}},
      {4, {kClear, kRed, kGreen, kInvert, kWhite, kBlack}, {kClear, kRed, kGreen, kBlack, kWhite, kBlack}},
      {8, {kRed, kGreen, kClear, kWhite, kInvert, kRed}, {kRed, kGreen, kClear, kWhite, kBlack, kRed}},
      {24, {0xFF123456, kClear, kInvert, kGreen, kRed, kBlack}, {0xFF123456, kClear, kBlack, kGreen, kRed, kBlack}},
      // With alpha in the pixels the mask is not used and partial alpha stays.
      {32, {0x80123456, kClear, kWhite, 0x01000000, kRed, 0x40FFFFFF},
       {0x80123456, kClear, kWhite, 0x01000000, kRed, 0x40FFFFFF}},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> file = CursorFile(Picture(3, 2, c.pixels, c.bitCount, 2, 1));
    std::optional<CursorImage> image = ReadCursorFile(file);
    ASSERT_TRUE(image) << c.bitCount;
    ASSERT_EQ(image->frames.size(), 1u);
    ASSERT_EQ(image->steps.size(), 1u);
    const CursorFrame& f = image->frames[0];
    EXPECT_EQ(f.width, 3);
    EXPECT_EQ(f.height, 2);
    EXPECT_EQ(f.hotX, 2);
    EXPECT_EQ(f.hotY, 1);
    EXPECT_EQ(f.pixels, c.expected) << c.bitCount;
  }
}

// A 32-bit image whose alpha bytes are all 0 is an old-style image: its mask decides.
TEST(CursorFileTest, ThirtyTwoBitsWithoutAlphaUseTheMask) {
  std::vector<BYTE> file = CursorFile(Picture(2, 1, {kClear, kInvert}, 32));
  std::optional<CursorImage> image = ReadCursorFile(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->frames[0].pixels, (std::vector<std::uint32_t>{kClear, kBlack}));
}

// Written byte by byte: a 2 x 2 one-bit cursor with its hot spot at (1, 0).
// Rows are stored from the bottom; the top row is white then clear, the bottom
// row black then inverting.
TEST(CursorFileTest, HandWrittenOneBitCursor) {
  const std::vector<BYTE> file = {
      0, 0, 2, 0, 1, 0,                                // reserved, cursor, one image
      2, 2, 0, 0, 1, 0, 0, 0, 64, 0, 0, 0, 22, 0, 0, 0,  // 2 x 2, hot spot (1, 0), 64 bytes at 22
      40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 1, 0,   // header: 2 x (2 + 2), 1 plane, 1 bit
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0,  // palette: black, white
      0x40, 0, 0, 0,                    // colour, bottom row: black, white (inverts: mask set)
      0x80, 0, 0, 0,                    // colour, top row: white, black (clear: mask set)
      0x40, 0, 0, 0,                    // mask, bottom row
      0x40, 0, 0, 0,                    // mask, top row
  };
  std::optional<CursorImage> image = ReadCursorFile(file);
  ASSERT_TRUE(image);
  const CursorFrame& f = image->frames[0];
  EXPECT_EQ(f.hotX, 1);
  EXPECT_EQ(f.hotY, 0);
  EXPECT_EQ(f.pixels, (std::vector<std::uint32_t>{kWhite, kClear, kBlack, kBlack}));
}

TEST(CursorFileTest, TheImageNearestThirtyTwoPixelsIsUsed) {
  const CursorPicture pictures[] = {Solid(16, kRed), Solid(48, kGreen), Solid(32, kWhite), Solid(31, kBlack)};
  std::optional<CursorImage> image = ReadCursorFile(WriteCursorFile(pictures));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->frames[0].width, 32);
  EXPECT_EQ(image->frames[0].pixels[0], kWhite);
}

TEST(CursorFileTest, AnIconPointsWithItsCentre) {
  const CursorPicture picture = Solid(20, kRed);
  std::optional<CursorImage> image = ReadCursorFile(WriteCursorFile(std::span(&picture, 1), 1));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->frames[0].hotX, 10);
  EXPECT_EQ(image->frames[0].hotY, 10);
}

TEST(CursorFileTest, DamagedOrUnsupportedFilesAreRefused) {
  const std::vector<BYTE> valid = CursorFile(Solid(4, kRed, 8));
  constexpr std::size_t kImage = 22;  // the single image's header
  struct Patch {
    const char* what;
    std::size_t at;
    std::vector<BYTE> bytes;
  };
  const Patch patches[] = {
      {"reserved word", 0, {1}},
      {"file type", 2, {3}},
      {"image count 0", 4, {0, 0}},
      {"image past the end", 18, {0xF0, 0xFF}},
      {"image size past the end", 14, {0xFF, 0xFF}},
      {"short bitmap header", kImage, {39}},
      {"width 0", kImage + 4, {0}},
      {"odd doubled height", kImage + 8, {7}},
      {"16 bits", kImage + 14, {16}},
      {"compressed", kImage + 16, {1}},
      {"more colours than the depth", kImage + 32, {0, 2}},
      {"PNG image", kImage, {0x89, 'P', 'N', 'G'}},
  };
  ASSERT_TRUE(ReadCursorFile(valid));
  for (const Patch& p : patches) {
    std::vector<BYTE> file = valid;
    std::copy(p.bytes.begin(), p.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(p.at));
    EXPECT_FALSE(ReadCursorFile(file)) << p.what;
  }
}

TEST(CursorFileTest, AnimatedCursorKeepsFramesSequenceAndRates) {
  AnimatedCursor ani;
  ani.frames = {CursorFile(Solid(8, kRed)), CursorFile(Solid(16, kGreen, 4))};
  ani.steps = {{1, 6}, {0, 12}, {1, 3}};
  ani.displayRate = 30;
  std::optional<CursorImage> image = ReadCursorFile(WriteAnimatedCursor(ani));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->frames.size(), 2u);
  EXPECT_EQ(image->frames[0].width, 8);
  EXPECT_EQ(image->frames[1].width, 16);
  EXPECT_EQ(image->frames[1].pixels[0], kGreen);
  ASSERT_EQ(image->steps.size(), 3u);
  const std::pair<std::size_t, DWORD> expected[] = {{1, 100}, {0, 200}, {1, 50}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(image->steps[i].frame, expected[i].first) << i;
    EXPECT_EQ(image->steps[i].milliseconds, expected[i].second) << i;
  }

  // Without rates every step takes the display rate; without a sequence
  // step i shows frame i.
  ani.withRates = false;
  ani.withSequence = false;
  ani.steps = {{0, 0}, {1, 0}};
  image = ReadCursorFile(WriteAnimatedCursor(ani));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->steps.size(), 2u);
  EXPECT_EQ(image->steps[1].frame, 1u);
  EXPECT_EQ(image->steps[1].milliseconds, 500u);
}

TEST(CursorFileTest, AnimatedCursorWithStepsBeyondItsFramesIsRefused) {
  AnimatedCursor ani;
  ani.frames = {CursorFile(Solid(8, kRed))};
  ani.steps = {{0, 1}, {1, 1}};  // frame 1 does not exist
  EXPECT_FALSE(ReadCursorFile(WriteAnimatedCursor(ani)));
  ani.withSequence = false;  // two steps, one frame
  EXPECT_FALSE(ReadCursorFile(WriteAnimatedCursor(ani)));
  ani.frames.clear();
  ani.steps.clear();
  EXPECT_FALSE(ReadCursorFile(WriteAnimatedCursor(ani)));
}

// Every cut of a valid file fails cleanly: no read outside the bytes given.
TEST(CursorFileTest, EveryTruncationIsRefused) {
  AnimatedCursor ani;
  ani.frames = {CursorFile(Solid(3, kRed, 1)), CursorFile(Solid(5, kWhite, 24))};
  ani.steps = {{0, 2}, {1, 2}};
  const std::vector<BYTE> files[] = {CursorFile(Solid(5, kGreen, 4)), WriteAnimatedCursor(ani)};
  for (const std::vector<BYTE>& file : files) {
    ASSERT_TRUE(ReadCursorFile(file));
    for (std::size_t size = 0; size < file.size(); ++size) {
      // Copied, so the sanitizer sees a read past the cut.
      const std::vector<BYTE> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      EXPECT_FALSE(ReadCursorFile(cut)) << size;
    }
  }
}
