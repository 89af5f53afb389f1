/*
 * Compares the output of WriteUnsignedArchive and WriteSignedArchive with archives laid out by
 * hand, then checks which item lists they refuse with std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "archive/ArchiveEntryTable.h"
#include "archive/HandMadeArchives.h"
#include "lib/ArchiveWriter.h"

TEST(ArchiveWriter, WritesBothKindsByteForByteAsLaidOut) {
  EXPECT_EQ(WriteUnsignedArchive(hand_made::UnsignedItems()), hand_made::UnsignedArchive());
  EXPECT_EQ(WriteSignedArchive(hand_made::SignedItems()), hand_made::SignedArchive());
}

TEST(ArchiveWriter, RefusesWhatTheFormatsCannotHold) {
  using Writer = std::function<void(const std::vector<ArchiveItem>&)>;
  const Writer writers[] = {
      [](const std::vector<ArchiveItem>& items) { WriteUnsignedArchive(items); },
      [](const std::vector<ArchiveItem>& items) { WriteSignedArchive(items); },
  };
  // In order: a name of 13 characters, an empty one, one with each path separator, and two names
  // equal but for case with another item between them.
  const std::vector<std::vector<ArchiveItem>> bad = {
      {{"THIRTEEN.CHAR", {}}},
      {{"", {}}},
      {{"A\\B", {}}},
      {{"A/B", {}}},
      {{"SAME.X", {}}, {"OTHER", {}}, {"same.x", {}}},
  };
  for (const Writer& write : writers) {
    for (const auto& items : bad) EXPECT_THROW(write(items), std::invalid_argument) << items.back().name;
  }
  std::vector<ArchiveItem> many;
  // The unsigned table size is stored in 16 bits: 4094 items and the end entry take 4095 * 16 =
  // 65520 bytes, and one more item would need 65536.
  for (std::size_t i = 0; i < kUnsignedArchiveMaxItems; ++i) many.push_back({"I" + std::to_string(i), {}});
  CArchiveEntryTable fullest;
  ASSERT_TRUE(fullest.Load(WriteUnsignedArchive(many)));
  EXPECT_EQ(fullest.Find("I4093"), 4093);
  many.push_back({"ONE.MORE", {}});
  EXPECT_THROW(WriteUnsignedArchive(many), std::invalid_argument);
  EXPECT_NO_THROW(WriteSignedArchive(many));
}
