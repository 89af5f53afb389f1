/*
 * Checks how cursor ids become slots and how the manager decides which slot's cursor is on screen.
 * The fixture packs small cursor files into a DATA archive and builds the archive set the managers
 * load from, while the headless desktop records what was shown and how often. The tests then drive
 * a manager through its default, override and forced cursors and compare its slot fields with the
 * desktop's record.
 */
#include "window/CursorManager.h"

#include <gtest/gtest.h>

#include "archive/ArchiveSet.h"
#include "archive/ArchiveTestSupport.h"
#include "lib/CursorWriter.h"
#include "platform/api/Cursor.h"
#include "platform/api/CursorBackend.h"

namespace {

std::vector<BYTE> CursorFileOf(int side, int hotX, int hotY) {
  const CursorPicture picture{side, side, hotX, hotY,
                              std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), 0xFF00FF00), 32};
  return WriteCursorFile(std::span(&picture, 1));
}

// A game folder whose DATA archive holds two cursor files and one that is not.
class CursorManagerTest : public ArchiveTest {
 protected:
  CursorManagerTest() {
    // The archive has to be written before Build looks for it. The two cursors differ in size and
    // hot spot, so a test can tell from the desktop's record which file was loaded.
    Write("DATA", archive_layout::kFolder,
          {{"HAND.CUR", CursorFileOf(32, 9, 4)}, {"BIG.CUR", CursorFileOf(40, 1, 2)}, {"NOT.CUR", {'n', 'o'}}});
    data_.Build(folder_.SystemPath().c_str(), "DATA");
  }

  // The headless platform of the archive fixture records the cursors.
  CHeadlessCursors& Desktop() { return *static_cast<CHeadlessCursors*>(GetCursorBackend()); }
  const CHeadlessCursors::Made& Shown() {
    // An empty record stands in while the desktop shows nothing, so a test can read the fields
    // without checking first; it is static because a reference is returned.
    static const CHeadlessCursors::Made none;
    return Desktop().Shown() ? *Desktop().Shown() : none;
  }

  CArchiveSet data_;
};

}  // namespace

TEST(CursorSlotTest, IdsMapToSlotsModulo46AndBelowMinus14ToNone) {
  // The slot is (id + 14) mod 46: 31 gives 45, the last slot, and 32 gives 46, which wraps to 0.
  // Ids below -14 would go negative and yield -1 instead.
  const std::pair<int, int> cases[] = {{-15, -1}, {-100, -1}, {-14, 0}, {-13, 1}, {-1, 13}, {0, 14},
                                       {5, 19},   {31, 45},   {32, 0},  {45, 13}, {46, 14}, {77, 45}};
  for (const auto& [id, slot] : cases) EXPECT_EQ(CCursorManager::SlotOf(id), slot) << id;
}

TEST_F(CursorManagerTest, SystemIdsShowTheirSystemCursors) {
  CCursorManager cursors(&data_);
  using S = SystemCursorShape;
  const std::pair<int, S> cases[] = {{-1, S::AppStarting}, {-2, S::Arrow},    {-3, S::Cross},     {-4, S::IBeam},
                                     {-5, S::Arrow},       {-6, S::No},       {-7, S::SizeAll},   {-8, S::SizeAll},
                                     {-9, S::SizeNesw},    {-10, S::SizeNs},  {-11, S::SizeNwse}, {-12, S::SizeWe},
                                     {-14, S::Wait},       {32, S::Wait}};
  for (const auto& [id, shape] : cases) {
    cursors.ForceCursor(id);
    EXPECT_EQ(Shown().shape, shape) << id;
  }
  cursors.ForceCursor(-13);
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_UPARROW));
  // No slot, or an empty one: nothing happens.
  for (int id : {-15, 0, 31}) {
    // Showing the arrow first puts slot 12 on screen, so a wrong change would be seen. Id -15 has
    // no slot; 0 and 31 are slots 14 and 45, which stay empty until a file is loaded.
    cursors.ForceCursor(-2);
    cursors.ForceCursor(id);
    EXPECT_EQ(Shown().shape, S::Arrow) << id;
    EXPECT_EQ(cursors.currentSlot, 12) << id;
  }
}

TEST_F(CursorManagerTest, ApplySkipsTheShownSlotWhileForceAndRestoreAlwaysShow) {
  CCursorManager cursors(&data_);
  cursors.SetDefault(-2);
  const int shows = Desktop().ShowCount();
  cursors.SetDefault(-2);
  cursors.Apply(12);
  EXPECT_EQ(Desktop().ShowCount(), shows);
  cursors.ForceCursor(-2);
  cursors.ForceCursor(-2);
  cursors.Restore();
  // Two forced shows and one restore make three, although slot 12 was current throughout.
  EXPECT_EQ(Desktop().ShowCount(), shows + 3);
  EXPECT_EQ(cursors.defaultSlot, 12);
}

TEST_F(CursorManagerTest, OverrideComesAndGoesAroundTheDefault) {
  CCursorManager cursors(&data_);
  cursors.SetDefault(-2);
  cursors.SetOverride(3);  // empty slot: nothing
  EXPECT_EQ(cursors.overrideSlot, -1);
  EXPECT_EQ(cursors.currentSlot, 12);

  cursors.SetOverride(-14);
  EXPECT_EQ(cursors.overrideSlot, 0);
  EXPECT_EQ(Shown().shape, SystemCursorShape::Wait);
  // Restore puts back the override while there is one, not the default.
  cursors.Restore();
  EXPECT_EQ(Shown().shape, SystemCursorShape::Wait);
  cursors.ClearOverride();
  EXPECT_EQ(Shown().shape, SystemCursorShape::Arrow);

  // A forced cursor stays when the override (not on screen) is cleared.
  cursors.SetOverride(-14);
  cursors.ForceCursor(-4);
  // The forced cursor is slot 10 and the override slot 0, so clearing only forgets the override;
  // the default returns at the next Restore.
  cursors.ClearOverride();
  EXPECT_EQ(Shown().shape, SystemCursorShape::IBeam);
  cursors.Restore();
  EXPECT_EQ(Shown().shape, SystemCursorShape::Arrow);

  // A new default drops the override.
  cursors.SetOverride(-14);
  cursors.SetDefault(-3);
  EXPECT_EQ(cursors.overrideSlot, -1);
  EXPECT_EQ(Shown().shape, SystemCursorShape::Cross);
}

TEST_F(CursorManagerTest, CursorFileLoadsIntoItsSlotWithoutShowing) {
  CCursorManager cursors(&data_);
  cursors.SetDefault(-2);
  // Id 5 is slot 19. The lower-case name finds HAND.CUR, so the lookup ignores case.
  ASSERT_TRUE(cursors.LoadCursorFile(5, "hand.cur"));
  EXPECT_NE(cursors.handles[19], nullptr);
  EXPECT_EQ(Shown().shape, SystemCursorShape::Arrow);
  cursors.SetDefault(5);
  EXPECT_EQ(cursors.defaultSlot, 19);
  EXPECT_FALSE(Shown().shape);
  EXPECT_EQ(Shown().width, 32);
  EXPECT_EQ(Shown().hotX, 9);
  EXPECT_EQ(Shown().hotY, 4);

  // Replacing the default's cursor makes the up arrow the default, and the
  // slot's next show reaches the desktop although it was the current one.
  cursors.SetOverride(5);
  // Slot 19 is default, override and current at once here, so replacing its cursor must make all
  // three fields let go of it.
  ASSERT_TRUE(cursors.LoadCursorFile(5, "BIG.CUR"));
  EXPECT_EQ(cursors.defaultSlot, CCursorManager::kInitialDefaultSlot);
  EXPECT_EQ(cursors.overrideSlot, -1);
  EXPECT_EQ(cursors.currentSlot, -1);
  cursors.SetOverride(5);
  EXPECT_EQ(Shown().width, 40);
  cursors.ClearOverride();
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_UPARROW));
}

TEST_F(CursorManagerTest, FailedLoadsLeaveTheSlotAlone) {
  CCursorManager cursors(&data_);
  ASSERT_TRUE(cursors.LoadCursorFile(0, "HAND.CUR"));
  HCURSOR loaded = cursors.handles[14];
  // NOT.CUR is in the archive but holds no cursor, which fails without a box; only the missing
  // file raises one. In both cases slot 14 keeps its handle.
  EXPECT_FALSE(cursors.LoadCursorFile(0, "NOT.CUR"));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(cursors.LoadCursorFile(0, "MISSING.CUR"));
  ASSERT_EQ(Boxes().size(), 1u);  // the archive set's "Fail to open" box
  EXPECT_EQ(cursors.handles[14], loaded);
  EXPECT_FALSE(cursors.LoadCursorFile(-15, "HAND.CUR"));

  CCursorManager withoutData(nullptr);
  EXPECT_FALSE(withoutData.LoadCursorFile(0, "HAND.CUR"));
}

// Ids 32 and up reach the system slots: a file loaded as id 32 replaces the wait cursor.
TEST_F(CursorManagerTest, HighIdsWrapOntoSystemSlots) {
  CCursorManager cursors(&data_);
  ASSERT_TRUE(cursors.LoadCursorFile(32, "HAND.CUR"));
  cursors.ForceCursor(-14);
  EXPECT_EQ(Shown().width, 32);
}
