// Scenario files: the decipher, the whole-body transforms, the header checks
// and the label table, read through the loader's own image reader.
#include <gtest/gtest.h>

#include <vector>

#include "interpreter/ScenarioDecipher.h"
#include "interpreter/ScenarioImage.h"
#include "lib/scenario/ScenarioBuilder.h"
#include "save/LittleEndian.h"

namespace {
// These ten bytes are only compared, not run. Offsets 0 to 9 are valid label targets, and 10 is
// the first one outside.
const std::vector<BYTE> kCode = {4, 4, 1, 0, 0, 2, 0xFF, 0x80, 0x7F, 0x01};

std::vector<BYTE> FileWith(const std::vector<DWORD>& labels, const ScenarioFileOptions& options) {
  return CScenarioBuilder::WriteFile(labels, kCode, options);
}

// Goes through the same decipher object that the tests below call directly, so plain and
// enciphered files take one path.
ScenarioLoadResult Read(const std::vector<BYTE>& file, CScenarioImage& image) {
  return CScenarioImage::Read(file, theScenarioDecipher, image);
}

}  // namespace

struct TransformCase {
  const char* name;
  ScenarioMode mode;
  // The xor cases need a key other than 0, since xor with 0 would leave the body as it was.
  BYTE key;
  bool encipher;
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class ScenarioTransformTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(ScenarioTransformTest, RoundTripsThroughTheLoader) {
  const TransformCase& c = GetParam();
  const std::vector<BYTE> file = FileWith({0, 5, 9}, {c.mode, c.key, c.encipher});
  CScenarioImage image;
  ASSERT_EQ(Read(file, image), ScenarioLoadResult::kLoaded);

  // The marker of an enciphered file stays as part of the code area.
  const DWORD markerBytes = c.encipher ? kScenarioEndMarkerSize : 0;
  ASSERT_EQ(image.CodeSize(), kCode.size() + markerBytes);
  // The buffer is sized from the whole file, not from the code. With three labels a plain file has
  // 8 + 12 + 10 = 30 bytes, so 20 bytes plus the slack follow the code.
  EXPECT_EQ(image.BufferSize(), file.size() + kScenarioBufferSlack);
  EXPECT_EQ(std::vector<BYTE>(image.Code(), image.Code() + kCode.size()), kCode);
  // Everything behind the code must be zero, so that no remains of the header, labels or body can
  // be read as code.
  for (DWORD i = image.CodeSize(); i < image.BufferSize(); ++i) EXPECT_EQ(image.Code()[i], 0) << i;

  ASSERT_EQ(image.LabelCount(), 3u);
  DWORD offset = 0;
  // The label table has been through the same transform as the code, so a correct offset shows
  // that the whole body was restored.
  EXPECT_TRUE(image.GetLabel(1, offset));
  EXPECT_EQ(offset, 5u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, ScenarioTransformTest,
    ::testing::Values(TransformCase{"complement", kScenarioModeComplement, 0, false},
                      TransformCase{"rotation", kScenarioModeRotation, 0, false},
                      TransformCase{"xor", kScenarioModeXor, 0xA7, false},
                      TransformCase{"complement_enciphered", kScenarioModeComplement, 0, true},
                      TransformCase{"rotation_enciphered", kScenarioModeRotation, 0, true},
                      TransformCase{"xor_enciphered", kScenarioModeXor, 0x3C, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScenarioTransform, TheModesReallyChangeTheBody) {
  // A transform that did nothing would round-trip too.
  for (ScenarioMode mode : {kScenarioModeComplement, kScenarioModeRotation, kScenarioModeXor}) {
    const std::vector<BYTE> file = FileWith({}, {mode, 0x55, false});
    // Without labels the code begins right after the 8-byte header.
    EXPECT_NE(std::vector<BYTE>(file.begin() + 8, file.end()), kCode) << mode;
  }
  // Rotation is undone by rotating right by 2: 0x01 is stored as 0x04.
  EXPECT_EQ(ApplyRotation(0x01), 0x04);
  EXPECT_EQ(UndoRotation(0x04), 0x01);
  // The low bit wraps round to bit 6. A plain shift right would lose it and give 0.
  EXPECT_EQ(UndoRotation(0x01), 0x40);
}

TEST(ScenarioDecipher, PlainFilesPassUnchanged) {
  // Shorter than the marker, or without it: untouched, and accepted.
  for (std::size_t size : {10u, 15u, 16u, 64u}) {
    std::vector<BYTE> bytes(size);
    // Neighbouring bytes differ, so a byte that was changed or moved shows up in the comparison.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 37 + 1);
    const std::vector<BYTE> before = bytes;
    // The result is 1 for an untouched file too, so it means that the file was accepted and not
    // that it was deciphered.
    EXPECT_EQ(theScenarioDecipher.Decipher("X", bytes.data(), static_cast<DWORD>(size)), 1u);
    EXPECT_EQ(bytes, before) << size;
  }
}

TEST(ScenarioDecipher, DeciphersInPlaceAndKeepsTheMarker) {
  const ScenarioFileOptions plainOptions{kScenarioModeXor, 0x11, false};
  const std::vector<BYTE> plain = FileWith({2}, plainOptions);
  ScenarioFileOptions cipherOptions = plainOptions;
  cipherOptions.encipher = true;
  std::vector<BYTE> file = FileWith({2}, cipherOptions);
  ASSERT_EQ(file.size(), plain.size() + kScenarioEndMarkerSize);
  // Without this check, a builder and a decipher that both did nothing would pass.
  EXPECT_NE(std::vector<BYTE>(file.begin(), file.begin() + plain.size()), plain);

  // The name may be null; the bytes are worked on in place and the length does not change.
  EXPECT_EQ(theScenarioDecipher.Decipher(nullptr, file.data(), static_cast<DWORD>(file.size())), 1u);
  EXPECT_EQ(std::vector<BYTE>(file.begin(), file.begin() + plain.size()), plain);
  const auto marker = CScenarioDecipher::EndMarker();
  // The marker stays at the end, which is why the loader counts it as part of the code.
  EXPECT_TRUE(std::equal(marker.begin(), marker.end(), file.end() - kScenarioEndMarkerSize));
}

// The smallest file that loads: 8 header bytes and 2 of code. One byte less is refused as too
// short in the next test.
TEST(ScenarioFile, TenByteFileWithoutLabelsLoads) {
  const std::vector<BYTE> file = CScenarioBuilder::WriteFile({}, std::vector<BYTE>{0, 2}, {});
  ASSERT_EQ(file.size(), 10u);
  CScenarioImage image;
  ASSERT_EQ(Read(file, image), ScenarioLoadResult::kLoaded);
  EXPECT_EQ(image.LabelCount(), 0u);
  EXPECT_EQ(image.CodeSize(), 2u);
}

TEST(ScenarioFile, MalformedHeadersAreRefused) {
  const std::vector<BYTE> good = FileWith({0}, {kScenarioModeComplement, 0, false});
  struct Case {
    const char* what;
    std::vector<BYTE> file;
    ScenarioLoadResult expected;
  };
  std::vector<Case> cases;
  cases.push_back({"short file", std::vector<BYTE>(good.begin(), good.begin() + 9), ScenarioLoadResult::kTooShort});
  std::vector<BYTE> codeStartLow = good;
  // The first four bytes hold the code start, which may not lie before the end of the 8-byte
  // header.
  PutU32(codeStartLow, 0, 4);
  cases.push_back({"code start inside the header", codeStartLow, ScenarioLoadResult::kRefused});
  std::vector<BYTE> codeStartPast = good;
  // One past the size is the first refused value; a code start equal to the size still loads.
  PutU32(codeStartPast, 0, static_cast<DWORD>(good.size()) + 1);
  cases.push_back({"code start past the end", codeStartPast, ScenarioLoadResult::kRefused});
  std::vector<BYTE> unknownMode = good;
  // The mode is the byte at offset 4.
  unknownMode[4] = 0x12;
  cases.push_back({"unknown mode", unknownMode, ScenarioLoadResult::kUnknownMode});
  cases.push_back({"debug build", FileWith({}, {kScenarioModeDebug, 0, false}), ScenarioLoadResult::kDebugBuild});

  for (const Case& c : cases) {
    CScenarioImage image;
    // Gives the image a known size, so that a refused read which had already resized it would be
    // seen.
    image.Reset(4);
    EXPECT_EQ(Read(c.file, image), c.expected) << c.what;
    EXPECT_EQ(image.BufferSize(), 4u) << c.what << ": a refused file leaves the image alone";
  }
}

TEST(ScenarioFile, CodeStartAtTheEndGivesEmptyCode) {
  std::vector<BYTE> file = FileWith({}, {kScenarioModeComplement, 0, false});
  PutU32(file, 0, static_cast<DWORD>(file.size()));
  CScenarioImage image;
  ASSERT_EQ(Read(file, image), ScenarioLoadResult::kLoaded);
  EXPECT_EQ(image.CodeSize(), 0u);
  // Everything between the header and the code start counts as labels, in whole groups of four.
  // Here the file has 18 bytes, so (18 - 8) / 4 gives 2 labels and the last 2 bytes are left over.
  EXPECT_EQ(image.LabelCount(), (file.size() - 8) / 4);
}

TEST(ScenarioFile, LabelsOutsideTheCodeAreNotResolved) {
  // A label equal to the code size is already outside. 0xFFFFFFF0 would be negative as a signed
  // number and must not pass as a small offset.
  const std::vector<BYTE> file = FileWith({0, static_cast<DWORD>(kCode.size()), 0xFFFFFFF0u}, {});
  CScenarioImage image;
  ASSERT_EQ(Read(file, image), ScenarioLoadResult::kLoaded);
  // The start value 77 shows that the offset 0 below was really written.
  DWORD offset = 77;
  EXPECT_TRUE(image.GetLabel(0, offset));
  EXPECT_EQ(offset, 0u);
  EXPECT_FALSE(image.GetLabel(1, offset));
  EXPECT_FALSE(image.GetLabel(2, offset));
  // Index 3 is one past the three labels in the table.
  EXPECT_FALSE(image.GetLabel(3, offset));
}
