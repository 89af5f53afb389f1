/*
 * Writes five small files in different encodings into a temporary folder, builds an archive set
 * over it, and checks which of them the colour load and the mask load accept. The fixture must
 * write the files before it calls Build. Each picture has its own width, so the size of a loaded
 * surface tells which file was decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "data/LanguageTable.h"
#include "graphics/GraphicsArchiveSet.h"
#include "lib/PictureFiles.h"
#include "lib/RawImageWriter.h"
#include "lib/TagHeadedWriter.h"

namespace {

namespace fs = std::filesystem;

// All four bytes of a pixel are 200, so with `alpha` set the picture is partly transparent, not
// opaque.
Picture Square(int size, bool alpha) {
  Picture p;
  p.width = p.height = size;
  p.hasAlpha = alpha;
  p.bgra.assign(static_cast<std::size_t>(size) * size * 4, 200);
  return p;
}

class GraphicsArchiveSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_language = kLanguageJapanese;
    // The process id keeps test processes that run at the same time out of each other's folders;
    // TearDown removes the folder before the next test builds it again.
    root_ = fs::temp_directory_path() / ("gas-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "PXP");
    Write("TAG.PXD", tag_headed::EncodeFull(Square(3, false)));
    ByteVector raw;
    std::string error;
    ASSERT_TRUE(raw_images::EncodeRawRecord(Square(4, true), {}, raw, error));
    Write("RAW.PX3", raw);
    Write("PNG.PX0", raw_images::EncodeScrambledPng(Square(5, false), {}));
    ByteVector hits;
    ASSERT_TRUE(tag_headed::Encode256G(Square(2, false), hits, error));
    Write("HITS.PXD", hits);
    // Matches no picture encoding, so loading it must give null although the name is found.
    Write("JUNK.PX1", ByteVector(100, 1));
    set_.Build((root_.string() + "/").c_str(), "PXP");
    ASSERT_EQ(set_.count, 1);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const char* name, const ByteVector& bytes) {
    ASSERT_TRUE(picture_files::WriteFile((root_ / "PXP" / name).string(), bytes));
  }

  fs::path root_;
  CGraphicsArchiveSet set_;
};

TEST_F(GraphicsArchiveSetTest, EveryKindLoadsByNameWhateverItsExtension) {
  struct Case {
    const char* name;
    int width;
    bool alpha;
  };
  for (const Case& c : {Case{"tag.pxd", 3, false}, Case{"RAW.PX3", 4, true}, Case{"PNG.PX0", 5, false}}) {
    auto s = set_.LoadImageByName(c.name, true);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->GetSize().cx, c.width) << c.name;
    EXPECT_EQ(s->BitsPerPixel(), 32);
    EXPECT_EQ(s->Alpha() != nullptr, c.alpha) << c.name;
  }
  EXPECT_EQ(set_.LoadImageByName("JUNK.PX1", true), nullptr);
  EXPECT_EQ(set_.LoadImageByName("MISSING", true), nullptr);
  EXPECT_EQ(set_.current, nullptr) << "every load closes its item";
}

TEST_F(GraphicsArchiveSetTest, HitMasksLoadOnlyAs256G) {
  auto hits = set_.Load8BitImageByName("HITS.PXD");
  ASSERT_NE(hits, nullptr);
  EXPECT_EQ(hits->BitsPerPixel(), 8);
  EXPECT_EQ(set_.Load8BitImageByName("TAG.PXD"), nullptr) << "a FULL image is no hit mask";
  EXPECT_EQ(set_.Load8BitImageByName("RAW.PX3"), nullptr);
}

}  // namespace
