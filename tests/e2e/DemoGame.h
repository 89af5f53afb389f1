// The bundled demo game as the end-to-end tests see it: where the build put
// it, the pictures its descriptions were drawn into (before any of the
// game's own encoders or readers touched them), and a model of the screen
// that composes those pictures as the demo's script does, so expected frames
// are computed without the engine.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/PictureFiles.h"
#include "platform/api/WinTypes.h"

namespace demo {

namespace fs = std::filesystem;

inline fs::path BuildDir() { return fs::path(SL_BIN_DIR).parent_path(); }
inline fs::path GameDir() { return BuildDir() / "demo-game"; }

// A copy of the game to play, so its save file stays out of the build, with a
// title of its own: one copy of a game runs at a time per title, and the
// tests run side by side.
inline fs::path CopyGame(const fs::path& folder, const std::string& titleSuffix) {
  const fs::path game = folder / "game";
  fs::copy(GameDir(), game, fs::copy_options::recursive);
  std::ifstream in(game / "GAME.SUF");
  std::string config, line;
  while (std::getline(in, line))
    config += (line.rfind("TITLE=", 0) == 0 ? line + " " + titleSuffix + " " + std::to_string(::getpid()) : line) + "\n";
  in.close();
  std::ofstream(game / "GAME.SUF", std::ios::trunc) << config;
  return game;
}

// A PNG or BMP file: a drawn picture or a captured frame.
inline Picture ReadPicture(const fs::path& file) {
  ByteVector bytes;
  Picture picture;
  std::string error;
  if (!picture_files::ReadFile(file.string(), bytes) || !picture_files::DecodePicture(bytes, picture, error))
    ADD_FAILURE() << "cannot read the picture " << file << " " << error;
  return picture;
}

// A picture as picture-draw drew it, by archive and name ("PXD1/TITLE").
inline Picture DrawnPicture(const std::string& archiveAndName) {
  return ReadPicture(BuildDir() / "demo-build" / "art" / (archiveAndName + ".png"));
}

// One part of a drawn sheet: its rectangle on the sheet and where it is drawn.
struct DrawnPart {
  RECT source{};
  POINT at{};
};

// The parts table a sheet was encoded with ("PXD/op_p.px3"), part 0 first.
inline std::vector<DrawnPart> PartsTable(const std::string& archiveAndName) {
  std::ifstream in(fs::path(SL_SOURCE_DIR) / "demo" / "pictures" / (archiveAndName + ".parts"));
  std::vector<DrawnPart> parts;
  int dstX, dstY, srcX, srcY, width, height;
  while (in >> dstX >> dstY >> srcX >> srcY >> width >> height)
    parts.push_back({RECT{srcX, srcY, srcX + width, srcY + height}, POINT{dstX, dstY}});
  if (parts.empty()) ADD_FAILURE() << "no parts table for " << archiveAndName;
  return parts;
}

// The 800 x 600 screen, black at first, with the ways the demo puts a
// picture on it.
class ExpectedScreen {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  ExpectedScreen() {
    picture_.width = kWidth;
    picture_.height = kHeight;
    picture_.bgra.assign(kWidth * kHeight * 4, 0);
  }
  const Picture& GetPicture() const { return picture_; }

  // Every pixel, black ones too.
  ExpectedScreen& Opaque(const Picture& source, int x = 0, int y = 0) {
    return Each(source, x, y, [](std::uint8_t* dst, const std::uint8_t* src) {
      for (int c = 0; c < 3; ++c) dst[c] = src[c];
    });
  }
  // A rectangle of the source (one part of a parts sheet), every pixel.
  ExpectedScreen& OpaquePart(const Picture& source, RECT part, int x, int y) {
    for (int row = part.top; row < part.bottom; ++row)
      for (int column = part.left; column < part.right; ++column) {
        const int dx = x + column - part.left, dy = y + row - part.top;
        if (dx < 0 || dy < 0 || dx >= kWidth || dy >= kHeight) continue;
        std::uint8_t* pixel = picture_.Pixel(dx, dy);
        for (int c = 0; c < 3; ++c) pixel[c] = source.Pixel(column, row)[c];
      }
    return *this;
  }
  // A part of a sheet at its place, drawn keyed: a sheet with opacity (the
  // raw kinds keep the drawn picture's) is blended by it, one without is copied.
  ExpectedScreen& MaskedPart(const Picture& sheet, const DrawnPart& part, POINT offset = {}) {
    for (int row = part.source.top; row < part.source.bottom; ++row)
      for (int column = part.source.left; column < part.source.right; ++column) {
        const int dx = part.at.x + offset.x + column - part.source.left;
        const int dy = part.at.y + offset.y + row - part.source.top;
        if (dx < 0 || dy < 0 || dx >= kWidth || dy >= kHeight) continue;
        const std::uint8_t* src = sheet.Pixel(column, row);
        std::uint8_t* dst = picture_.Pixel(dx, dy);
        const int a = sheet.hasAlpha ? src[3] : 256;
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((dst[c] * (256 - a) + src[c] * a) >> 8);
      }
    return *this;
  }
  // Pure black is transparent in the tag-headed kinds.
  ExpectedScreen& Keyed(const Picture& source, int x, int y) {
    return Each(source, x, y, [](std::uint8_t* dst, const std::uint8_t* src) {
      if (src[0] || src[1] || src[2])
        for (int c = 0; c < 3; ++c) dst[c] = src[c];
    });
  }
  // The highlight of a click region: the colour exclusive-or'ed into a
  // rectangle.
  ExpectedScreen& Inverted(int x, int y, int width, int height, std::uint8_t red, std::uint8_t green,
                           std::uint8_t blue) {
    for (int row = y; row < y + height; ++row)
      for (int column = x; column < x + width; ++column) {
        std::uint8_t* pixel = picture_.Pixel(column, row);
        pixel[0] ^= blue;
        pixel[1] ^= green;
        pixel[2] ^= red;
      }
    return *this;
  }
  // A picture with opacity, blended by its alpha in whole numbers.
  ExpectedScreen& Blended(const Picture& source, int x, int y) {
    return Each(source, x, y, [](std::uint8_t* dst, const std::uint8_t* src) {
      const int a = src[3];
      if (a == 0) return;
      for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((dst[c] * (256 - a) + src[c] * a) >> 8);
    });
  }

 private:
  template <typename Draw>
  ExpectedScreen& Each(const Picture& source, int x, int y, Draw draw) {
    for (int row = 0; row < source.height; ++row)
      for (int column = 0; column < source.width; ++column) {
        const int dx = x + column, dy = y + row;
        if (dx >= 0 && dy >= 0 && dx < kWidth && dy < kHeight) draw(picture_.Pixel(dx, dy), source.Pixel(column, row));
      }
    return *this;
  }

  Picture picture_;
};

inline bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Empty when the colours of both pictures are equal outside `skipped`, or
// differ by at most `tolerance` in each channel; otherwise how many pixels
// differ and where the first one is.
inline std::string CompareColours(const Picture& expected, const Picture& actual, const RECT& skipped = {},
                                  int tolerance = 0) {
  if (expected.width != actual.width || expected.height != actual.height) {
    std::ostringstream out;
    out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
        << expected.height;
    return out.str();
  }
  long differing = 0;
  std::ostringstream first;
  for (int y = 0; y < expected.height; ++y)
    for (int x = 0; x < expected.width; ++x) {
      const std::uint8_t* e = expected.Pixel(x, y);
      const std::uint8_t* a = actual.Pixel(x, y);
      const auto near = [&](int c) { return std::abs(int(e[c]) - int(a[c])) <= tolerance; };
      if ((near(0) && near(1) && near(2)) || Inside(skipped, x, y)) continue;
      if (differing++ == 0)
        first << " first at (" << x << ", " << y << "): blue, green, red " << int(a[0]) << ", " << int(a[1]) << ", "
              << int(a[2]) << ", expected " << int(e[0]) << ", " << int(e[1]) << ", " << int(e[2]);
    }
  if (differing == 0) return {};
  return std::to_string(differing) + " pixels differ;" + first.str();
}

// Empty when the colours of both pictures are equal inside `region`.
inline std::string CompareRegion(const Picture& expected, const Picture& actual, const RECT& region,
                                 int tolerance = 0) {
  Picture cut = actual;
  for (int y = 0; y < cut.height && y < expected.height; ++y)
    for (int x = 0; x < cut.width && x < expected.width; ++x)
      if (!Inside(region, x, y))
        for (int c = 0; c < 3; ++c) cut.Pixel(x, y)[c] = expected.Pixel(x, y)[c];
  return CompareColours(expected, cut, {}, tolerance);
}

// The mean difference per colour channel between a rectangle of a frame and
// a picture scaled into it, over a grid of points; `clearBottom` rows at the
// bottom are left out. For pictures that went through a lossy codec.
inline double MeanDifferenceFromPicture(const Picture& frame, const Picture& picture, const RECT& rect,
                                        int clearBottom = 0) {
  double sum = 0;
  int count = 0;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  for (int y = 5; y < height - clearBottom; y += 10)
    for (int x = 5; x < width - 5; x += 10) {
      const std::uint8_t* a = frame.Pixel(rect.left + x, rect.top + y);
      const std::uint8_t* e = picture.Pixel(x * picture.width / width, y * picture.height / height);
      for (int c = 0; c < 3; ++c) sum += std::abs(a[c] - e[c]);
      count += 3;
    }
  return count ? sum / count : 0;
}

// Empty when the line holds light text over the expected background: the
// glyphs' pixels depend on the installed font, so only their presence is
// asked for, as a number of pixels much lighter than the background.
inline std::string CompareTextLine(const Picture& background, const Picture& actual, const RECT& line) {
  constexpr int kLighter = 96;
  constexpr long kGlyphPixels = 150;
  long lighter = 0;
  for (int y = line.top; y < line.bottom && y < actual.height; ++y)
    for (int x = line.left; x < line.right && x < actual.width; ++x) {
      bool all = true;
      for (int c = 0; c < 3; ++c) all = all && actual.Pixel(x, y)[c] >= background.Pixel(x, y)[c] + kLighter;
      if (all) ++lighter;
    }
  if (lighter >= kGlyphPixels) return {};
  return "only " + std::to_string(lighter) + " pixels of text, expected " + std::to_string(kGlyphPixels) + " or more";
}

}  // namespace demo
