/*
 * Runs the built image-tool as a separate process and checks what it leaves on disk. Each test
 * writes its inputs into a scratch folder, lets the tool encode, decode or assemble them, and
 * judges the result by exit status and by reading the files back. Decoded bitmaps go through
 * picture_files, while encoded files also go through CImageReader, so the tool's output is held
 * against a reader other than its own decode command. Exit status 0 stands for success and 1 for
 * refused input.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "graphics/CelAnimation.h"
#include "graphics/ImageReader.h"
#include "lib/PictureFiles.h"

namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture for each test and calls TearDown even after a failed ASSERT, so no
// test sees another's files.
class ImageToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's folder.
    dir_ = fs::temp_directory_path() / ("image-tool-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // The arguments pass through a shell unquoted, so file names must hold no spaces or shell
  // characters. A tool that can't be found gives the shell's 127, which matches neither 0 nor 1.
  static int Run(const std::string& args) {
    const std::string command = std::string(SL_BIN_DIR) + "/image-tool " + args + " 2>/dev/null";
    return WEXITSTATUS(std::system(command.c_str()));
  }

  // Uses EXPECT because ASSERT needs a void function; after a failure the picture is still
  // returned, so callers go on with whatever it holds.
  Picture ReadBack(const std::string& name) const {
    ByteVector bytes;
    EXPECT_TRUE(picture_files::ReadFile(Path(name), bytes));
    Picture p;
    std::string error;
    EXPECT_TRUE(picture_files::DecodePicture(bytes, p, error)) << error;
    return p;
  }

  fs::path dir_;
};

// 4 x 3 with a transparent (alpha 0) pixel, a pure black one and colours.
Picture Sample() {
  Picture p;
  p.width = 4;
  p.height = 3;
  p.hasAlpha = true;
  p.bgra.resize(48);
  for (int i = 0; i < 12; ++i) {
    std::uint8_t* px = &p.bgra[i * 4];
    px[0] = static_cast<std::uint8_t>(i * 20);
    px[1] = static_cast<std::uint8_t>(255 - i * 20);
    px[2] = static_cast<std::uint8_t>(i % 3 * 100);
    px[3] = 255;
  }
  // Pixel 5 loses only its alpha and keeps blue 100, green 155, red 200; pixel 7 turns black but
  // stays opaque. The pair tells kinds that store alpha from kinds that don't.
  p.bgra[5 * 4 + 3] = 0;
  std::memset(&p.bgra[7 * 4], 0, 3);
  return p;
}

TEST_F(ImageToolTest, TagHeadedKindsRoundTripThroughTheProgramsReaders) {
  const Picture in = Sample();
  ASSERT_TRUE(picture_files::WriteFile(Path("in.png"), picture_files::EncodePng(in)));
  for (const char* kind : {"256g", "full"}) {
    ASSERT_EQ(Run(std::string("encode --kind ") + kind + " " + Path("in.png") + " " + Path("img")), 0) << kind;
    ASSERT_EQ(Run("decode " + Path("img") + " " + Path("out.bmp") + " --mask " + Path("mask.bmp")), 0) << kind;
    const Picture out = ReadBack("out.bmp");
    const Picture mask = ReadBack("mask.bmp");
    ASSERT_EQ(out.width, 4);
    ASSERT_EQ(out.height, 3);
    for (int i = 0; i < 12; ++i) {
      // These kinds carry no alpha of their own: black means transparent. Pixel 5 therefore comes
      // back without its colour, and the opaque black pixel 7 gets mask 0 as well.
      const bool transparent = i == 5 || i == 7;
      const std::uint8_t* expected = &in.bgra[i * 4];
      const std::uint8_t* got = out.Pixel(i % 4, i / 4);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(got[c], transparent ? 0 : expected[c]) << kind << " pixel " << i;
      EXPECT_EQ(mask.Pixel(i % 4, i / 4)[0], transparent ? 0 : 255) << kind << " pixel " << i;
    }
  }
}

TEST_F(ImageToolTest, RawRecordsAndContainersKeepAlphaAndParts) {
  const Picture in = Sample();
  ASSERT_TRUE(picture_files::WriteFile(Path("in.png"), picture_files::EncodePng(in)));
  const std::string text = "1 2 3 4 5 6\n-7 8 9 10 11 12\n";
  ASSERT_TRUE(picture_files::WriteFile(Path("parts.txt"), ByteVector(text.begin(), text.end())));
  for (const char* kind : {"raw", "png"}) {
    ASSERT_EQ(Run(std::string("encode --kind ") + kind + " " + Path("in.png") + " " + Path("img") + " --parts " +
                  Path("parts.txt")),
              0)
        << kind;
    ASSERT_EQ(Run("decode " + Path("img") + " " + Path("out.bmp") + " --mask " + Path("mask.bmp")), 0) << kind;
    const Picture out = ReadBack("out.bmp");
    const Picture mask = ReadBack("mask.bmp");
    for (int i = 0; i < 12; ++i) {
      // Here colour and alpha survive separately: pixel 5 keeps its colour under mask 0, and black
      // pixel 7 keeps mask 255.
      for (int c = 0; c < 3; ++c) EXPECT_EQ(out.Pixel(i % 4, i / 4)[c], in.bgra[i * 4 + c]) << kind << " pixel " << i;
      EXPECT_EQ(mask.Pixel(i % 4, i / 4)[0], in.bgra[i * 4 + 3]) << kind << " pixel " << i;
    }
    ByteVector file;
    ASSERT_TRUE(picture_files::ReadFile(Path("img"), file));
    CImageReader reader;
    auto s = reader.LoadAnyImage(file);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->partsCount, 2) << kind;
    // The first and last numbers of the second parts line, which shows that the sign and the order
    // of the six fields are kept.
    EXPECT_EQ(s->parts[1].dstX, -7);
    EXPECT_EQ(s->parts[1].height, 12);
  }
  const std::string bad = "1 2 3\n";
  ASSERT_TRUE(picture_files::WriteFile(Path("bad.txt"), ByteVector(bad.begin(), bad.end())));
  EXPECT_EQ(Run("encode --kind raw " + Path("in.png") + " " + Path("img") + " --parts " + Path("bad.txt")), 1);
}

TEST_F(ImageToolTest, MasksKeepPaletteIndicesAndBadInputFails) {
  Picture p;
  p.width = 2;
  p.height = 1;
  // Two colours renumbered from scratch would not land on 7 and 200, so finding these indices
  // again proves they were carried through.
  p.indices = {7, 200};
  p.palette.assign(1024, 0);
  p.palette[7 * 4] = 1;
  p.palette[200 * 4 + 2] = 9;
  p.bgra = {1, 0, 0, 255, 0, 0, 9, 255};
  ASSERT_TRUE(picture_files::WriteFile(Path("hits.png"), picture_files::EncodePng(p, true)));
  ASSERT_EQ(Run("encode --kind mask " + Path("hits.png") + " " + Path("hits.pxd")), 0);
  ByteVector file;
  ASSERT_TRUE(picture_files::ReadFile(Path("hits.pxd"), file));
  // Must stop the test on a short file, since the next check reads byte 44 + 28 = 72.
  ASSERT_GT(file.size(), 1072u);
  EXPECT_EQ(file[44 + 7 * 4], 1) << "the palette is kept as it was";
  CImageReader reader;
  auto hits = reader.Load8BitImage(file);
  ASSERT_NE(hits, nullptr);
  EXPECT_EQ(hits->Pixels()[0], 7);
  EXPECT_EQ(hits->Pixels()[1], 200);

  ASSERT_TRUE(picture_files::WriteFile(Path("junk"), ByteVector{1, 2, 3}));
  EXPECT_EQ(Run("decode " + Path("junk") + " " + Path("x.bmp")), 1);
  // A FULL tag claiming 65535 x 4095 pixels, with none behind it.
  const ByteVector hugeFull = {0xB9, 0xAA, 0xB3, 0xB3, 0xFF, 0xFF, 0xFF, 0x0F};
  // The claimed size is about 268 million pixels against eight bytes of file; the tool has to end
  // with status 1.
  ASSERT_TRUE(picture_files::WriteFile(Path("huge"), hugeFull));
  EXPECT_EQ(Run("decode " + Path("huge") + " " + Path("x.bmp")), 1);
  EXPECT_EQ(Run("encode --kind full " + Path("junk") + " " + Path("x")), 1);
  // The input picture is valid here, so only the unknown kind can cause the failure.
  EXPECT_EQ(Run("encode --kind nonsense " + Path("hits.png") + " " + Path("x")), 1);
}

TEST_F(ImageToolTest, AnimationFilesFromADescription) {
  ASSERT_TRUE(picture_files::WriteFile(Path("cels.png"), picture_files::EncodePng(Sample())));
  // Frames belong to the template above them. The second frame starts at x 2 and is 2 wide, ending
  // exactly at the sheet's width of 4. The sheet is named without a folder, and Run doesn't change
  // directory, so it is looked up beside the description.
  const std::string description =
      "sheet cels.png  # two cels of 2 x 3\n"
      "template 10 20 2 3\n"
      "frame 0 0 100\n"
      "frame 2 0 50 random\n"
      "template 5 6 2 3 direct\n"
      "frame 2 0 0\n";
  ASSERT_TRUE(picture_files::WriteFile(Path("anim.txt"), ByteVector(description.begin(), description.end())));
  ASSERT_EQ(Run("anim " + Path("anim.txt") + " " + Path("ANIM.KAD")), 0);
  ByteVector file;
  ASSERT_TRUE(picture_files::ReadFile(Path("ANIM.KAD"), file));
  CelAnimation templates[16];
  CImageReader reader;
  auto sheet = reader.LoadKadImage(file, templates, 3);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->GetSize().cx, 4);
  EXPECT_EQ(templates[0].frameCount, 2);
  EXPECT_EQ(templates[0].y, 20);
  EXPECT_EQ(templates[0].frames[1].random, 1);
  EXPECT_EQ(templates[0].frames[1].duration, 50);
  EXPECT_EQ(templates[1].directDraw, 1);
  // Only two templates are described, so the third entry has to stay undefined.
  EXPECT_FALSE(templates[2].defined);

  // Each text breaks one rule: no sheet, a frame before any template, a template of three numbers,
  // a template without frames, and a sheet that doesn't exist.
  for (const std::string bad : {"template 1 2 3 4\nframe 0 0 1\n", "sheet cels.png\nframe 0 0 1\n",
                                "sheet cels.png\ntemplate 1 2 3\n", "sheet cels.png\ntemplate 1 2 3 4\n",
                                "sheet missing.png\ntemplate 1 2 3 4\nframe 0 0 1\n"}) {
    ASSERT_TRUE(picture_files::WriteFile(Path("bad.txt"), ByteVector(bad.begin(), bad.end())));
    EXPECT_EQ(Run("anim " + Path("bad.txt") + " " + Path("x")), 1) << bad;
  }
}

}  // namespace
