/*
 * Runs the menu as a small state machine on top of the panel base class. Open prepares the layers,
 * the navigation and a record of four looks for each item. StOpening draws the close button,
 * starts the slide-in and then sets the closing state, so StClosing is the step that follows the
 * slides. There slideState decides: slid in means start running, slid out means close. OnCommand
 * carries out a choice, and either goes straight to the closed state or, for the close button,
 * slides the others out first.
 */
#include "screens/SystemMenuScreen.h"

#include "screens/ScreenHost.h"
#include "screens/SystemScreenManager.h"

namespace {

constexpr int kSnapshotSlot = 0;
constexpr int kSheetSlot = 2;
constexpr int kGameViewSlot = 7;
constexpr int kLooksSlot = 9;
constexpr int kLooksWidth = 600;
constexpr int kLooksHeight = 250;
constexpr int kPictureString = 0;
constexpr int kMaskString = 1;
constexpr int kLookNormal = 0;
constexpr int kLookHover = 1;
constexpr int kLookPressed = 2;
constexpr int kLookDisabled = 3;

// Block and first part of each item; the four looks are consecutive parts.
struct ItemBlock {
  int item;
  int block;
  int firstPart;
};
constexpr ItemBlock kItemBlocks[] = {
    {CSystemMenuScreen::kSave, 1, 1},     {CSystemMenuScreen::kLoad, 2, 5},  {CSystemMenuScreen::kOptions, 3, 9},
    {CSystemMenuScreen::kLog, 4, 13},     {CSystemMenuScreen::kClose, 5, 21}, {CSystemMenuScreen::kInfoPage, 0, 17},
};

// Up, down, left, right of items 0 to 7 (alternates equal): a ring of save,
// load, options, log, information page and close.
constexpr BYTE kNavigation[8][4] = {{4, 1, 4, 1}, {0, 2, 0, 2}, {1, 3, 1, 3}, {2, 7, 2, 7},
                                    {7, 0, 7, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 4, 3, 4}};

// The sliding buttons in their order, with their start delays.
struct SlidingButton {
  int item;
  DWORD delayMs;
};
// Options starts first and its neighbours follow in steps of 33 ms; with a slide time of 150 ms
// the last two arrive after 99 + 150 = 249 ms.
constexpr SlidingButton kSlidingButtons[] = {{CSystemMenuScreen::kSave, 99},
                                             {CSystemMenuScreen::kLoad, 66},
                                             {CSystemMenuScreen::kOptions, 33},
                                             {CSystemMenuScreen::kLog, 66},
                                             {CSystemMenuScreen::kInfoPage, 99}};

int FirstPartOf(int item) {
  for (const ItemBlock& b : kItemBlocks) {
    if (b.item == item) return b.firstPart;
  }
  return -1;
}

}  // namespace

CSystemMenuScreen::CSystemMenuScreen() {
  SetString(kPictureString, "MENU.px3");
  SetString(kMaskString, "menu_s.PXD");
  for (int slot = 2; slot <= 5; ++slot) SetString(slot, "");
}

int CSystemMenuScreen::BlockOf(int item) {
  for (const ItemBlock& b : kItemBlocks) {
    if (b.item == item) return b.block;
  }
  return -1;
}

// Save and load follow the main window's quick-key bytes, the log its content.
bool CSystemMenuScreen::IsAvailable(int item) {
  CScreenHost& host = ScreenHost();
  switch (item) {
    case kSave: return host.IsQuickSaveEnabled();
    case kLoad: return host.IsQuickLoadEnabled();
    case kLog: return host.LogHasContent();
    default: return true;
  }
}

bool CSystemMenuScreen::Open() {
  if (!CUiPanel::Open() || !OpenLayers()) {
    Reset();
    return false;
  }
  for (int item = 0; item < 8; ++item) {
    const BYTE* n = kNavigation[item];
    SetNavigation(item, n[0], n[1], n[2], n[3], n[0], n[1], n[2], n[3]);
  }
  SetDefaultItem(kSave);
  for (const ItemBlock& b : kItemBlocks) {
    // Records are stored by block number, not by item id: the information page is item 7 but lies
    // in blocks[0], with parts 17 to 20.
    blocks[b.block] = PanelItemRecord{};
    SetStateParts(&blocks[b.block], kSnapshotSlot, kSheetSlot, b.firstPart, b.firstPart + 1, b.firstPart + 2,
                  b.firstPart + 3);
  }
  slideState = kNotSlid;
  return true;
}

bool CSystemMenuScreen::OpenLayers() {
  // The chain stops at the first layer that fails, and Open then resets the panel.
  return BindLayer(kSnapshotSlot, kKindSnapshot) && LoadLayer(kSheetSlot, GetString(kPictureString)) &&
         BindLayer(kGameViewSlot, kKindCapture) && CreateLayer(kLooksSlot, kLooksWidth, kLooksHeight) &&
         LoadHitMask(GetString(kMaskString));
}

void CSystemMenuScreen::StOpening() {
  // Covers the whole screen from the captured game view; OnCommand blits this record to wipe the
  // menu.
  MakeBlitRecord(&restore, 0, kGameViewSlot, 0, 0, kScreenWidth, kScreenHeight, 0, 0);
  for (PanelItemRecord& block : blocks) {
    if (!ComposeItemStates(kLooksSlot, &block)) {
      Reset();
      return;
    }
  }
  BlitRecord(kSnapshotSlot, &blocks[BlockOf(kClose)].looks[kLookNormal]);
  SlideButtons(false);
  TakeOverMainWindow();
  Present();
  CUiPanel::StOpening();
  // Must follow the base call, so that this state stands whatever the base step leaves in it.
  state = kStateClosing;
}

// Unavailable buttons slide in their disabled look.
void CSystemMenuScreen::SlideButtons(bool out) {
  for (const SlidingButton& button : kSlidingButtons) {
    // Looks are consecutive parts, so adding 3 picks the disabled one: load starts at part 5 and
    // slides in as part 8 while quick load is off.
    const int part = FirstPartOf(button.item) + (IsAvailable(button.item) ? 0 : kLookDisabled);
    PanelBlitRecord record;
    if (!GetPartRecord(&record, kSheetSlot, part)) continue;
    // Only x changes. kScreenWidth is the first column past the right edge, so a button starts or
    // ends just out of sight.
    const int startX = out ? record.dstX : kScreenWidth;
    const int endX = out ? kScreenWidth : record.dstX;
    StartSlideXY(kSheetSlot, record.srcX, record.srcY, record.width, record.height, startX, record.dstY, endX,
                 record.dstY, kSlideMs, button.delayMs);
  }
  // Changes when the slides start, not when they end, so during the slide-out MapItem, DrawItem
  // and OnCommand already refuse every item.
  slideState = out ? kSlidOut : kSlidIn;
}

// Reached once the sprites have stopped.
void CSystemMenuScreen::StClosing() {
  if (slideState == kSlidIn) {
    state = kStateRunning;
    // Mouse moves are not passed on during the slide, so the item under the cursor is looked up
    // once here and takes its hover look without a sound.
    hoverItem = HitTest(&lastCursor);
    if (hoverItem != kNoItem) DrawItem(kLookHover, hoverItem, 0);
  } else {
    state = kStateClosed;
  }
  Present();
}

void CSystemMenuScreen::StClosed() {
  AllowWindowToggle();
  RestoreMainWindow();
  CUiPanel::StClosed();
}

int CSystemMenuScreen::MapItem(int item) {
  if (slideState == kSlidOut) return kNoItem;
  if ((item == kSave || item == kLoad || item == kLog) && !IsAvailable(item)) return kNoItem;
  return item;
}

void CSystemMenuScreen::OnLButtonDown(UINT flags, const POINT* pt) {
  FinishSlides();
  CUiPanel::OnLButtonDown(flags, pt);
}

void CSystemMenuScreen::OnRButtonDown(UINT flags, const POINT* pt) {
  // While the buttons move, a right click only ends the slide; it takes a click with the buttons
  // at rest to close the menu. Escape works the same way.
  if (!AcceptsInput() || leftHeld || keyLatch) return;
  if (AreSlidesRunning()) {
    FinishSlides();
    CUiPanel::OnRButtonDown(flags, pt);
    return;
  }
  RunClose();
}

void CSystemMenuScreen::OnEscDown(UINT vk, UINT repeat, UINT flags) {
  if (AreSlidesRunning()) {
    FinishSlides();
    CUiPanel::OnEscDown(vk, repeat, flags);
    return;
  }
  RunClose();
}

void CSystemMenuScreen::RunClose() {
  CUiPanel::OnRButtonDown(0, nullptr);
  DrawPressed(kClose, 1);
  // The close item takes the default branch of OnCommand, which starts the slide-out and leaves
  // the rest to StClosing.
  OnCommand(kClose);
  lastActivatedItem = kClose;
  Present();
}

void CSystemMenuScreen::OnMouseMove(UINT flags, const POINT* pt) {
  if (!AreSlidesRunning()) CUiPanel::OnMouseMove(flags, pt);
}

// Every choice first puts the game view back, so the screen it opens lies
// over the plain game and not over the menu.
void CSystemMenuScreen::OnCommand(int item) {
  if (slideState == kSlidOut || BlockOf(item) < 0 || (item == kSave && !IsAvailable(kSave))) return;
  PlayDecideSound();
  // The manager captures no new snapshot while a screen is active, so without this blit the next
  // screen would start from a picture with the menu's buttons in it.
  BlitRecord(kSnapshotSlot, &restore);
  CSystemScreenManager* manager = Manager();
  switch (item) {
    case kSave:
      if (manager) manager->OpenSave();
      break;
    case kLoad:
      if (manager) manager->OpenLoad();
      break;
    case kOptions:
      if (manager) manager->OpenOptions();
      break;
    case kLog: ScreenHost().OpenLog(0); break;
    case kInfoPage:
      if (manager) manager->OpenScreen(CSystemScreenManager::kInfoPage, 0);
      break;
    default:
      SlideButtons(true);
      state = kStateClosing;
      return;
  }
  // A screen opened through the manager is now on top of its stack, so this menu gets no update
  // until that screen has been popped.
  state = kStateClosed;
}

void CSystemMenuScreen::DrawItem(int look, int item, int playSound) {
  const int block = BlockOf(item);
  if (slideState == kSlidOut || look < kLookNormal || look > kLookDisabled || block < 0) return;
  // Replaces the requested look, so hovering an unavailable item also stays silent: the sound test
  // below no longer sees kLookHover.
  if (!IsAvailable(item)) look = kLookDisabled;
  BlitRecord(kSnapshotSlot, &blocks[block].looks[look]);
  if (look == kLookHover && playSound) PlayFocusSound();
}

void CSystemMenuScreen::DrawNormal(int item, int) { DrawItem(kLookNormal, item, 0); }

void CSystemMenuScreen::DrawHover(int item, int playSound) { DrawItem(kLookHover, item, playSound); }

void CSystemMenuScreen::DrawPressed(int item, int) { DrawItem(kLookPressed, item, 0); }
