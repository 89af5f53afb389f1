/*
 * Checks the services a panel offers its items: numbered layer slots, hit masks, blits, parts
 * sheets, text, transitions and sliding sprites. Pictures reach the slots from a small archive
 * written in SetUp, from the fake host, or from surfaces a test makes itself. Several drawing
 * tests bind the host's snapshot to slot 0, draw into it and read its pixels back, while dirty
 * marks, redraws and crossfades show what would be presented. The sprite tests also need a panel
 * past its opening step, and they move it along by calling Update with chosen times.
 */
#include <string_view>

#include "lib/TagHeadedWriter.h"
#include "save/SystemSaveFile.h"
#include "ui/panel/PanelFixture.h"

namespace {

// Colours are written in the form PixelAt returns, so pixels are compared as text.
constexpr const char* kRed = "255,0,0";
constexpr const char* kGreen = "0,255,0";
constexpr const char* kWhite = "255,255,255";
constexpr const char* kBackdrop = "0,0,64";  // the fake snapshot's colour

// The view only borrows the bytes. The vectors passed below are temporaries, which live until the
// Write call they appear in has ended.
std::string_view AsText(const ByteVector& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A folder archive of pictures: a hit mask wider than the screen and a FULL
// image of one black and one green pixel.
class PanelServicesTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The image is 900 wide, so index 900 + 799 is the point 799,1, the last screen column of the
    // second row. Index 850 lies in the first row, beyond the screen's 800 columns.
    std::vector<std::uint8_t> indices(900 * 2, 0);
    indices[0] = 3;
    indices[900 + 799] = 7;
    indices[850] = 9;
    folder_.Write("PXP/HITS.PXD", AsText(tag_headed::Encode256GIndexed(900, 2, indices, ByteVector(1024, 0))));
    Picture picture;
    picture.width = 2;
    picture.height = 1;
    // Bytes go blue, green, red, alpha: first an opaque black pixel, then an opaque green one.
    picture.bgra = {0, 0, 0, 255, 0, 255, 0, 255};
    folder_.Write("PXP/SHEET.PXD", AsText(tag_headed::EncodeFull(picture)));
    images_.Build(folder_.SystemPath().c_str(), "PXP");
    ASSERT_EQ(images_.count, 1);
    host_.images = &images_;
  }
  void TearDown() override {
    // The setting lives in a global object, so it is put back to 0 or a changed speed would carry
    // over into later tests.
    g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 0);
    PanelTest::TearDown();
  }

  // An owned layer of one colour, opaque through its alpha plane.
  void MakeLayer(int slot, int width, int height, BYTE red, BYTE green, BYTE blue) {
    // A created layer starts with a zero alpha plane and would draw as nothing. The Clear that
    // follows gives it both colour and opacity.
    ASSERT_TRUE(panel_.CreateLayer(slot, width, height));
    panel_.GetLayer(slot)->Clear(red, green, blue);
  }
  // A handed-in picture of one colour without mask or alpha, which even the
  // transparent blits copy exactly.
  CSurface& AttachPlain(int slot, int width, int height, BYTE red, BYTE green, BYTE blue) {
    // The fixture keeps ownership and the panel gets a plain pointer, so the surface must stay in
    // plain_ for as long as the slot is used.
    plain_[slot] = MakeSurface(width, height, red, green, blue);
    EXPECT_TRUE(panel_.AttachLayer(slot, plain_[slot].get()));
    return *plain_[slot];
  }

  // The panel is declared last and so destroyed first, while the archives and the attached
  // surfaces it points to still exist.
  CGraphicsArchiveSet images_;
  std::unique_ptr<CSurface> plain_[CUiPanel::kLayerSlotCount];
  CTestPanel panel_;
};

TEST_F(PanelServicesTest, LayerKindsBindTheOwnersPictures) {
  host_.frame = MakeSurface(64, 32, 0, 0, 0);
  host_.layerSurfaces[0] = MakeSurface(8, 8, 0, 0, 0);
  host_.layerSurfaces[7] = MakeSurface(8, 8, 0, 0, 0);
  struct Case {
    int kind;
    CSurface* surface;
    bool onScreen;
  };
  // The same slot is bound again in each round, so every bind also has to replace the picture
  // before it.
  for (const Case& c : {Case{CUiPanel::kKindSnapshot, host_.snapshot.get(), true},
                        Case{CUiPanel::kKindMessageFrame, host_.frame.get(), true},
                        Case{CUiPanel::kKindFirstLayer, host_.layerSurfaces[0].get(), false},
                        Case{CUiPanel::kKindLastLayer, host_.layerSurfaces[7].get(), false}}) {
    EXPECT_TRUE(panel_.BindLayer(3, c.kind)) << c.kind;
    EXPECT_EQ(panel_.GetLayer(3), c.surface) << c.kind;
    EXPECT_EQ(panel_.GetLayerKind(3), c.kind);
    EXPECT_EQ(panel_.IsScreenLayer(3), c.onScreen) << c.kind;
  }

  // Pictures the owner does not have leave the slot empty.
  for (int kind : {CUiPanel::kKindThumbnails, CUiPanel::kKindFirstLayer + 1}) {
    // The strip and layer 1 were never made. Slot 3 still holds layer 7 when this loop starts, so
    // a failed bind has to drop the old picture as well.
    EXPECT_FALSE(panel_.BindLayer(3, kind)) << kind;
    EXPECT_EQ(panel_.GetLayer(3), nullptr) << kind;
  }
  // kKindAttached is the kind AttachLayer gives a slot; BindLayer refuses it just like numbers
  // outside the range.
  for (int kind : {-1, 12, CUiPanel::kKindAttached}) EXPECT_FALSE(panel_.BindLayer(3, kind)) << kind;
  EXPECT_FALSE(panel_.BindLayer(32, CUiPanel::kKindSnapshot));
  EXPECT_FALSE(panel_.BindLayer(-1, CUiPanel::kKindSnapshot));
}

TEST_F(PanelServicesTest, OnlyOwnedSurfacesAndCapturesAreDeleted) {
  ASSERT_TRUE(panel_.BindLayer(1, CUiPanel::kKindCapture));
  EXPECT_EQ(host_.capturesAlive, 1);
  ASSERT_TRUE(panel_.ReleaseLayer(1));
  EXPECT_EQ(host_.capturesAlive, 0);
  EXPECT_FALSE(panel_.ReleaseLayer(1)) << "an empty slot";

  // Binding over a slot has to release what it held. The capture belongs to the panel and is
  // deleted, whereas the snapshot belongs to the host and must survive the release below.
  ASSERT_TRUE(panel_.BindLayer(1, CUiPanel::kKindCapture));
  ASSERT_TRUE(panel_.BindLayer(1, CUiPanel::kKindSnapshot));
  EXPECT_EQ(host_.capturesAlive, 0) << "a capture bound over is not lost";
  ASSERT_TRUE(panel_.ReleaseLayer(1));
  ASSERT_NE(host_.snapshot, nullptr);
  EXPECT_EQ(host_.snapshot->GetSize().cx, 800) << "the snapshot is only forgotten";

  // This surface is on the stack, so the panel must never delete it; releasing the slot may only
  // forget the pointer.
  CSurface handedIn;
  ASSERT_TRUE(handedIn.Create32(4, 4, 1));
  EXPECT_FALSE(panel_.AttachLayer(2, nullptr));
  ASSERT_TRUE(panel_.AttachLayer(2, &handedIn));
  EXPECT_EQ(panel_.GetLayerKind(2), CUiPanel::kKindAttached);
  EXPECT_FALSE(panel_.IsScreenLayer(2));
  ASSERT_TRUE(panel_.ReleaseLayer(2));
}

TEST_F(PanelServicesTest, CreatedAndLoadedLayersBelongToThePanel) {
  ASSERT_TRUE(panel_.CreateLayer(4, 6, 5));
  const CSurface* created = panel_.GetLayer(4);
  EXPECT_EQ(created->BitsPerPixel(), 32);
  EXPECT_FALSE(created->HasMaskBitmap());
  // A created layer carries an alpha plane instead of a 1-bit mask, and the blits choose their way
  // of drawing by this difference.
  ASSERT_NE(created->Alpha(), nullptr);
  EXPECT_EQ(created->Alpha()[0], 0) << "cleared to black";
  EXPECT_EQ(PixelAt(*created, 5, 4), "0,0,0");
  EXPECT_FALSE(panel_.CreateLayer(4, 0, 5));
  EXPECT_EQ(panel_.GetLayer(4), nullptr) << "the old surface went first";

  // The file was written as SHEET.PXD, so the lookup has to ignore case.
  ASSERT_TRUE(panel_.LoadLayer(5, "sheet.pxd"));
  EXPECT_EQ(panel_.GetLayerKind(5), CUiPanel::kKindOwned);
  // A failed load shows one box through the host and leaves the slot empty, although it held a
  // good picture before.
  EXPECT_FALSE(panel_.LoadLayer(5, "NOPE.PXD"));
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(host_.boxes[0], "Loading NOPE.PXD has failed.");
  EXPECT_EQ(panel_.GetLayer(5), nullptr);
}

TEST_F(PanelServicesTest, HitMasksComeFrom8BitImagesClippedToTheScreen) {
  ASSERT_TRUE(panel_.LoadHitMask("HITS.PXD"));
  EXPECT_EQ(panel_.MaskByte(0, 0), 3);
  EXPECT_EQ(panel_.MaskByte(799, 1), 7);
  EXPECT_EQ(panel_.MaskByte(50, 2), 0) << "below the image the map is zero";
  const POINT pt{799, 1};
  EXPECT_EQ(panel_.HitTest(&pt), 7);

  // The failed load also drops the mask loaded before it. ClearHitMask then provides one filled
  // with 255, which means no item, so MaskByte may be called again.
  EXPECT_FALSE(panel_.LoadHitMask("SHEET.PXD")) << "a FULL image is no hit mask";
  EXPECT_FALSE(panel_.HasHitMask());
  panel_.ClearHitMask();
  EXPECT_EQ(panel_.MaskByte(799, 599), 255);
}

TEST_F(PanelServicesTest, BlitModesFollowTheSourcesTransparency) {
  // Three kinds of layer are at hand: slot 1 is opaque white, slot 2 is a loaded picture with a
  // 1-bit mask, and slot 3 is black with zero alpha.
  MakeLayer(1, 4, 4, 255, 255, 255);
  ASSERT_TRUE(panel_.LoadLayer(2, "SHEET.PXD"));
  ASSERT_TRUE(panel_.CreateLayer(3, 4, 4));

  // A source with a 1-bit mask is copied whole, its black pixel too.
  ASSERT_TRUE(panel_.Blit(1, 2, 0, 0, 2, 1, 1, 0, 0));
  EXPECT_EQ(PixelAt(*panel_.GetLayer(1), 0, 0), "0,0,0");
  EXPECT_EQ(PixelAt(*panel_.GetLayer(1), 1, 0), kGreen);
  // A source without one is drawn through its alpha plane.
  ASSERT_TRUE(panel_.Blit(1, 3, 0, 0, 4, 4, 1, 0, 0));
  // Slot 3 has zero alpha throughout, so none of its black reaches slot 1 and the pixels there
  // stay as they were.
  EXPECT_EQ(PixelAt(*panel_.GetLayer(1), 1, 0), kGreen);
  EXPECT_EQ(PixelAt(*panel_.GetLayer(1), 3, 3), kWhite);
  // Mode 0 between alpha surfaces carries the alpha along.
  ASSERT_TRUE(panel_.Blit(0, 1, 0, 0, 4, 4, 3, 0, 0));
  // Slot 3 was created with alpha 0, so the 255 must have come over from slot 1.
  EXPECT_EQ(panel_.GetLayer(3)->Alpha()[0], 255);

  EXPECT_FALSE(panel_.Blit(2, 1, 0, 0, 4, 4, 3, 0, 0)) << "blending is not a plain blit mode";
  EXPECT_FALSE(panel_.Blit(0, 9, 0, 0, 4, 4, 3, 0, 0)) << "an empty slot";
  EXPECT_FALSE(panel_.Blit(0, 1, 0, 0, 4, 4, 40, 0, 0)) << "a slot out of range";
  EXPECT_FALSE(panel_.BlitRecord(3, nullptr));
}

TEST_F(PanelServicesTest, TheBlendDrawsNothingButStillMarksTheScreen) {
  MakeLayer(1, 4, 4, 255, 0, 0);
  ASSERT_TRUE(panel_.BindLayer(0, CUiPanel::kKindSnapshot));
  // Mode 1 is refused here and mode 2 accepted, the reverse of Blit. The accepted call returns
  // true and marks the screen dirty, yet the snapshot keeps its colour.
  EXPECT_FALSE(panel_.BlitBlend(1, 1, 0, 0, 4, 4, 0, 10, 10, 128));
  ASSERT_TRUE(panel_.BlitBlend(2, 1, 0, 0, 4, 4, 0, 10, 10, 128));
  EXPECT_EQ(PixelAt(*host_.snapshot, 11, 11), kBackdrop);
  EXPECT_TRUE(panel_.IsDirty());
}

TEST_F(PanelServicesTest, PartsRecordsComeFromTheSheetsTableOnly) {
  MakeLayer(2, 20, 10, 255, 0, 0);
  CSurface& sheet = *panel_.GetLayer(2);
  // Each record holds the place on the screen, the place in the sheet, and the size. Part 1 is the
  // 6 by 3 piece at 5,0 of the sheet and belongs at 200,60.
  sheet.partsCount = 2;
  sheet.parts[0] = PartsRecord{100, 50, 0, 0, 5, 4};
  sheet.parts[1] = PartsRecord{200, 60, 5, 0, 6, 3};

  PanelBlitRecord record;
  ASSERT_TRUE(panel_.MakePartRecord(&record, 1, 2, 1));
  EXPECT_EQ(record.mode, 1);
  EXPECT_EQ(record.dstX, 200);
  EXPECT_EQ(record.dstY, 60);
  EXPECT_EQ(record.srcX, 5);
  EXPECT_EQ(record.width, 6);
  EXPECT_EQ(record.height, 3);
  EXPECT_EQ(record.srcSlot, 2);

  // With a count of 2 only parts 0 and 1 exist. The record still holds part 1 from above, so a
  // failed lookup has to empty it or the blit would draw an old part.
  for (int part : {2, -1, 511}) {
    EXPECT_FALSE(panel_.GetPartRecord(&record, 2, part)) << part;
    EXPECT_FALSE(panel_.BlitRecord(2, &record)) << "the empty record draws nothing";
  }
  EXPECT_FALSE(panel_.GetPartRecord(&record, 0, 0)) << "slot 0 holds no sheet";

  ASSERT_TRUE(panel_.BindLayer(0, CUiPanel::kKindSnapshot));
  // Part 0 is 5 by 4 at 100,50, so its last pixel is 104,53. The dirty rectangle's right edge is
  // exclusive and becomes 105.
  ASSERT_TRUE(panel_.BlitPart(0, 0, 2, 0));
  EXPECT_EQ(PixelAt(*host_.snapshot, 104, 53), kRed) << "drawn where the sheet places the part";
  EXPECT_EQ(PixelAt(*host_.snapshot, 105, 53), kBackdrop);
  EXPECT_EQ(panel_.GetDirtyRect().right, 105);
  EXPECT_FALSE(panel_.BlitPart(0, 0, 2, 2));
}

TEST_F(PanelServicesTest, ItemLooksAreComposedSideBySideRowAfterRow) {
  CSurface& sheet = AttachPlain(2, 20, 10, 255, 0, 0);
  // This green area is exactly part 1's place in the sheet, so the two looks can be told apart by
  // colour.
  RECT green{5, 0, 11, 3};
  sheet.FillRectRgb(green, 0, 255, 0);
  sheet.partsCount = 2;
  sheet.parts[0] = PartsRecord{100, 50, 0, 0, 5, 4};
  sheet.parts[1] = PartsRecord{200, 60, 5, 0, 6, 3};
  MakeLayer(3, 300, 100, 0, 0, 255);
  ASSERT_TRUE(panel_.CreateLayer(4, 40, 20));

  PanelItemRecord first;
  // Parts 0 and 1 of the sheet become the first two looks; a part of -1 leaves its look undefined.
  CUiPanel::SetStateParts(&first, 3, 2, 0, 1, -1, -1);
  EXPECT_FALSE(first.parts[2].defined);
  ASSERT_TRUE(panel_.ComposeItemStates(4, &first));
  EXPECT_EQ(PixelAt(*panel_.GetLayer(4), 0, 0), kRed);
  EXPECT_EQ(PixelAt(*panel_.GetLayer(4), 5, 0), kGreen);
  // Composing points the look at the target layer: it starts at x 5, right after the first look's
  // width. Its place on the screen stays the 200 given by the sheet.
  const PanelBlitRecord& hover = first.looks[1];
  EXPECT_EQ(hover.srcSlot, 4);
  EXPECT_EQ(hover.srcX, 5);
  EXPECT_EQ(hover.srcY, 0);
  EXPECT_EQ(hover.dstX, 200);
  EXPECT_EQ(hover.width, 6);

  PanelItemRecord second;
  // All four looks use part 0, which is 5 wide, so they start at 0, 5, 10 and 15. Their row begins
  // at y 4, because the first row's looks are 4 and 3 high.
  CUiPanel::SetStatePartsXY(&second, -1, 2, 0, -1, 2, 0, -1, 2, 0, -1, 2, 0);
  ASSERT_TRUE(panel_.ComposeItemStates(4, &second));
  EXPECT_EQ(second.looks[3].srcX, 15);
  EXPECT_EQ(second.looks[3].srcY, 4) << "the second row starts below the first one's tallest look";

  PanelItemRecord broken;
  // Part 7 is beyond the sheet's two records, and one bad part makes the whole composition fail.
  CUiPanel::SetStateParts(&broken, -1, 2, 7, -1, -1, -1);
  EXPECT_FALSE(panel_.ComposeItemStates(4, &broken));
}

TEST_F(PanelServicesTest, StretchBlitIsCutToTheSourceSizeAndPresentsNothing) {
  MakeLayer(1, 4, 4, 255, 0, 0);
  ASSERT_TRUE(panel_.BindLayer(0, CUiPanel::kKindSnapshot));
  // The 8 by 8 target is cut to the source's 4 by 4 and covers 2 to 5 in both directions, so 5,5
  // is red and 7,7 is untouched.
  ASSERT_TRUE(panel_.StretchBlit(1, 0, 0, 4, 4, 0, 2, 2, 8, 8));
  EXPECT_EQ(PixelAt(*host_.snapshot, 5, 5), kRed);
  EXPECT_EQ(PixelAt(*host_.snapshot, 7, 7), kBackdrop) << "an enlargement keeps only the source's size";
  // A reduction is drawn at the size asked for: 2 by 2 pixels, ending at 101,101.
  ASSERT_TRUE(panel_.StretchBlit(1, 0, 0, 4, 4, 0, 100, 100, 2, 2));
  EXPECT_EQ(PixelAt(*host_.snapshot, 101, 101), kRed);
  EXPECT_EQ(PixelAt(*host_.snapshot, 102, 102), kBackdrop);
  EXPECT_FALSE(panel_.IsDirty());
  EXPECT_FALSE(panel_.StretchBlit(6, 0, 0, 4, 4, 0, 0, 0, 2, 2));
}

TEST_F(PanelServicesTest, TheTransitionScalesItsDurationByTheEffectSpeed) {
  MakeLayer(1, 4, 4, 255, 0, 0);
  ASSERT_TRUE(panel_.BindLayer(0, CUiPanel::kKindSnapshot));
  g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 100);
  ASSERT_TRUE(panel_.Transition(1, 0, 0, 4, 4, 10, 10, 5000, 0));
  EXPECT_TRUE(host_.crossfades.empty()) << "full speed copies at once";
  EXPECT_EQ(PixelAt(*host_.snapshot, 13, 13), kRed);
  EXPECT_EQ(host_.redraws.size(), 1u);

  // The speed is taken off as a percentage and the fraction is dropped: 401 * (100 - 25) / 100 =
  // 300.75 becomes 300.
  g_systemSaveFile.SetSetting(CSystemSaveFile::effectSpeed, 25);
  ASSERT_TRUE(panel_.Transition(1, 1, 2, 3, 2, 20, 30, 401, 1));
  ASSERT_EQ(host_.crossfades.size(), 1u);
  const CFakePanelHost::Crossfade& fade = host_.crossfades[0];
  EXPECT_EQ(fade.durationMs, 300);
  EXPECT_EQ(fade.noSkip, 1);
  EXPECT_EQ(fade.source, panel_.GetLayer(1));
  EXPECT_EQ(fade.rect.right, 4);
  EXPECT_EQ(fade.dst.y, 30);
  EXPECT_FALSE(panel_.Transition(7, 0, 0, 4, 4, 0, 0, 100, 0));
}

TEST_F(PanelServicesTest, TextGoesThroughTheLayerManagersStringDrawing) {
  MakeLayer(1, 100, 40, 0, 0, 0);
  // The text and the colour must reach the host unchanged. An empty slot makes drawing fail and
  // measuring return 0.
  ASSERT_TRUE(panel_.DrawText(1, 2, 3, "Save", 1, 14, 0x123456, 0));
  ASSERT_EQ(host_.drawnStrings.size(), 1u);
  EXPECT_EQ(host_.drawnStrings[0], "Save@" + std::to_string(0x123456));
  EXPECT_EQ(panel_.MeasureText(1, "Save", 14, 1, 0), 60);
  EXPECT_FALSE(panel_.DrawText(9, 2, 3, "Save", 1, 14, 0, 0));
  EXPECT_EQ(panel_.MeasureText(9, "Save", 14, 1, 0), 0);
}

class SlideTest : public PanelServicesTest {
 protected:
  void SetUp() override {
    PanelServicesTest::SetUp();
    OpenRunning(panel_);
    AttachPlain(1, 10, 10, 255, 0, 0);
  }
  // Runs one update at the given time with the cursor off the screen, so only the clock changes
  // between frames.
  void Frame(DWORD now) {
    const POINT away{-100, -100};
    ASSERT_TRUE(panel_.Update(now, &away));
  }
  std::string At(int x, int y) const { return PixelAt(*host_.snapshot, x, y); }
};

TEST_F(SlideTest, ASpriteWaitsOutItsDelayThenMovesOnGameTimeAndEnds) {
  // The slide goes from 0,0 to 100,0 in 100 ms after a delay of 50, counted from time 0, the last
  // update. At 100 it has run for 50 ms, so it covers x 50 to 59; at 150 it has arrived.
  ASSERT_TRUE(panel_.StartSlideXY(1, 0, 0, 10, 10, 0, 0, 100, 0, 100, 50));
  EXPECT_TRUE(panel_.AreSlidesRunning());
  Frame(10);
  EXPECT_EQ(At(5, 5), kRed) << "before its start it sits at the start point";
  Frame(100);
  EXPECT_EQ(At(55, 5), kRed) << "halfway after half the duration";
  EXPECT_EQ(At(5, 5), kBackdrop) << "the old place is wiped";
  Frame(150);
  EXPECT_EQ(At(105, 5), kRed);
  EXPECT_EQ(At(55, 5), kBackdrop);
  // The slide has ended, but the frame that ended it still runs no state step. The step comes with
  // the next frame, and by then the sprite's place is free again.
  EXPECT_FALSE(panel_.AreSlidesRunning());
  EXPECT_EQ(panel_.TakeLog(), "") << "no state step runs while sprites move";
  EXPECT_FALSE(host_.redraws.empty());
  Frame(160);
  EXPECT_EQ(panel_.TakeLog(), "running");
  EXPECT_EQ(panel_.FindFreeSlide(), 0);
}

TEST_F(SlideTest, FinishingPutsEveryPictureAtItsEndAndLeavesNoTrail) {
  // This slide runs from right to left, 100 to 0. Finishing it at 50 has to draw the end point and
  // wipe both the current place and the start.
  ASSERT_TRUE(panel_.StartSlideXY(1, 0, 0, 10, 10, 100, 0, 0, 0, 100, 0));
  Frame(0);
  Frame(50);
  EXPECT_EQ(At(55, 5), kRed);
  panel_.FinishSlides();
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(55, 5), kBackdrop);
  EXPECT_EQ(At(105, 5), kBackdrop) << "the start point is wiped too";
  EXPECT_FALSE(panel_.AreSlidesRunning());
}

TEST_F(SlideTest, ThirtyTwoSpritesAtMostAndNoneWithoutASourceOrSnapshot) {
  for (int i = 0; i < CUiPanel::kSlideCount; ++i) ASSERT_TRUE(panel_.StartSlideXY(1, 0, 0, 10, 10, 0, i, 50, i, 10, 0));
  // 255 is the answer when no place is free. Finishing the slides frees them all, so the search
  // gives 0 again.
  EXPECT_EQ(panel_.FindFreeSlide(), 255);
  EXPECT_FALSE(panel_.StartSlideXY(1, 0, 0, 10, 10, 0, 0, 50, 0, 10, 0));
  panel_.FinishSlides();
  EXPECT_EQ(panel_.FindFreeSlide(), 0);

  EXPECT_FALSE(panel_.StartSlideXY(6, 0, 0, 10, 10, 0, 0, 50, 0, 10, 0)) << "an empty source slot";
  EXPECT_FALSE(panel_.StartSlide(1, nullptr, nullptr, nullptr, nullptr, 10, 0));
  host_.snapshot.reset();
  EXPECT_FALSE(panel_.StartSlideXY(1, 0, 0, 10, 10, 0, 0, 50, 0, 10, 0)) << "no snapshot to slide over";
}

}  // namespace
