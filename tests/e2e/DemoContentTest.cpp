// The built demo game holds every picture its scenarios name, found by name
// the way the game finds it (the patch archive PXD1 before PXD) and decoded
// by the game's readers to exactly what was drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "e2e/DemoGame.h"
#include "graphics/GraphicsArchiveSet.h"

namespace {

struct PictureCase {
  const char* name;
  const char* drawn;  // archive/name of the source that must win
  int parts = 0;      // records of its parts table
};

constexpr PictureCase kPictures[] = {
    {"TITLE", "PXD1/TITLE"}, {"EVENING", "PXD/EVENING"}, {"KEEPER", "PXD/KEEPER"},
    {"ASK", "PXD/ASK"},      {"LAMP", "PXD/LAMP"},       {"NIGHT", "PXD1/NIGHT"},
    {"THEEND", "PXD1/THEEND"}, {"MSGWIN", "PXD/MSGWIN"},
    // The message window's buttons, by the names the window asks for.
    {"m_skip.px3", "PXD/m_skip.px3", 5}, {"m_auto.px3", "PXD/m_auto.px3", 5},
};

Picture ColoursOf(const CSurface& surface) {
  Picture picture;
  const SIZE size = surface.GetSize();
  picture.width = size.cx;
  picture.height = size.cy;
  picture.bgra.assign(static_cast<std::size_t>(size.cx) * size.cy * 4, 0);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      std::memcpy(picture.Pixel(x, y), surface.Pixels() + static_cast<std::size_t>(y) * surface.Stride() + x * 4, 3);
  return picture;
}

TEST(DemoContent, EveryPictureLoadsByNameAsDrawn) {
  CGraphicsArchiveSet pictures;
  pictures.Build((demo::GameDir().string() + "/").c_str(), "PXD");
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CSurface> surface = pictures.LoadImageByName(c.name, true);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->BitsPerPixel(), 32);
    const Picture drawn = demo::DrawnPicture(c.drawn);
    EXPECT_EQ(demo::CompareColours(drawn, ColoursOf(*surface)), "");
    EXPECT_EQ(surface->partsCount, c.parts);
    if (drawn.hasAlpha) {
      ASSERT_NE(surface->Alpha(), nullptr);
      for (int i = 0; i < drawn.width * drawn.height; ++i)
        ASSERT_EQ(surface->Alpha()[i], drawn.bgra[i * 4 + 3]) << "opacity of pixel " << i;
    }
  }
}

}  // namespace
