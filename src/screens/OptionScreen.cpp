// The options screen's pictures: its records and their parts, the opening
// picture, the items' looks with their descriptions, and the sliders.
#include "screens/OptionScreen.h"

#include <algorithm>

#include "ui/panel/PanelHost.h"

namespace {

// Slot 0 is drawn on directly while the screen runs. Slot 5 builds the opening picture, slot 6
// keeps the view to return to, and slot 9 holds the composed looks.
constexpr int kSnapshotSlot = 0;
constexpr int kPanelSlot = 1;
constexpr int kSheetSlot = 2;
constexpr int kDescriptionSlot = 3;
constexpr int kComposeSlot = 5;
constexpr int kGameViewSlot = 6;
constexpr int kGameLayerSlot = 7;
constexpr int kLooksSlot = 9;
constexpr int kLooksWidth = 1152;
constexpr int kLooksHeight = 2264;
constexpr int kPanelPart = 1;
constexpr int kEmptyDescriptionPart = 12;
constexpr int kFirstKnobPart = 135;
constexpr int kOpeningMs = 400;
constexpr int kFocusSlot = 1;

// Normal, hover and pressed parts of the sheet and the disabled part of the
// panel picture (-1 none) of each record.
constexpr int kRecordParts[COptionScreen::kRecordCount][4] = {
    {7, 8, 9, -1},        {4, 5, 6, -1},        {1, 2, 3, -1},        {10, 11, 12, -1},     {13, 14, 15, -1},
    {25, 26, 27, -1},     {28, 29, 30, -1},     {33, 34, 34, -1},     {31, 32, 32, -1},     {101, 102, 102, 8},
    {99, 100, 100, 8},    {16, 17, 18, -1},     {19, 20, 21, -1},     {22, 23, 24, -1},     {97, 98, 98, 7},
    {95, 96, 96, 7},      {89, 90, 90, 5},      {87, 88, 88, 5},      {77, 78, 79, 2},      {109, 110, 110, 10},
    {107, 108, 108, 10},  {85, 86, 86, 4},      {83, 84, 84, 4},      {105, 106, 106, 9},   {103, 104, 104, 9},
    {93, 94, 94, 6},      {91, 92, 92, 6},      {80, 81, 82, 3},      {113, 114, 114, 11},  {111, 112, 112, 11},
    {37, 38, 38, 13},     {35, 36, 36, 13},     {41, 42, 42, 14},     {39, 40, 40, 14},     {45, 46, 46, 15},
    {43, 44, 44, 15},     {49, 50, 50, 16},     {47, 48, 48, 16},     {53, 54, 54, 17},     {51, 52, 52, 17},
    {57, 58, 58, 18},     {55, 56, 56, 18},     {61, 62, 62, 19},     {59, 60, 60, 19},     {71, 72, 73, -1},
    {74, 75, 76, -1},     {123, 124, 124, -1},  {121, 122, 122, -1},  {115, 116, 117, -1},  {118, 119, 120, -1},
};

// The records of the items whose record does not follow their value.
constexpr int kFixedRecords[] = {1, 0, 2, 44, 45, 3, 4, 11, 12, 13, 5, 6, 18, 27};
// RecordOf does not lead to these two by name; the opening picture blits them directly as a pair.
constexpr int kDisplayOnlyClear = 48;
constexpr int kDisplayOnlySet = 49;

// The description part of items 0 to 31 (-1: item 25 has none).
constexpr int kDescriptionParts[32] = {32, 33, 31, 29, 30, 1,  2,  3,  4,  5,  6,  7,  18, 21, 8,  14,
                                       16, 19, 22, 23, 24, 25, 26, 27, 28, -1, 9,  10, 15, 17, 20, 11};

// Up, down, left, right, their alternates, Tab and Shift+Tab; items 21 to 25
// and 32 to 39 lead to item 0 everywhere.
struct NavigationRow {
  int item;
  // The first eight entries go to SetNavigation, the last two to tabNext and tabPrevious. For item
  // 5 these are 6 and 1, so Tab goes on to 6 and Shift+Tab back to 1.
  BYTE entries[10];
};
constexpr NavigationRow kNavigation[] = {
    {0, {0, 0, 2, 1, 0, 0, 2, 1, 1, 2}},           {1, {1, 1, 0, 2, 1, 1, 0, 2, 5, 0}},
    {2, {2, 2, 1, 0, 2, 2, 1, 0, 0, 4}},           {3, {3, 3, 4, 4, 3, 3, 4, 4, 4, 20}},
    {4, {4, 4, 3, 3, 4, 4, 3, 3, 2, 3}},           {5, {5, 5, 6, 6, 6, 6, 6, 6, 6, 1}},
    {6, {6, 6, 5, 5, 5, 5, 5, 5, 7, 5}},           {7, {7, 7, 9, 8, 8, 8, 9, 8, 8, 6}},
    {8, {8, 8, 7, 9, 7, 7, 7, 9, 9, 7}},           {9, {9, 9, 8, 7, 7, 7, 8, 7, 10, 8}},
    {10, {14, 14, 11, 11, 11, 11, 11, 11, 11, 9}}, {11, {14, 14, 10, 10, 10, 10, 10, 10, 14, 10}},
    {12, {28, 29, 16, 16, 16, 16, 16, 16, 29, 16}}, {13, {29, 30, 17, 17, 17, 17, 17, 17, 30, 17}},
    {14, {10, 10, 14, 14, 10, 26, 14, 14, 26, 11}}, {15, {30, 28, 15, 15, 30, 28, 28, 28, 28, 31}},
    {16, {28, 29, 12, 12, 28, 29, 12, 12, 12, 28}}, {17, {29, 30, 13, 13, 29, 30, 13, 13, 13, 29}},
    {18, {18, 18, 20, 19, 18, 18, 20, 19, 19, 30}}, {19, {19, 19, 18, 20, 19, 19, 18, 20, 20, 18}},
    {20, {20, 20, 19, 18, 20, 20, 19, 18, 3, 19}},  {26, {26, 26, 26, 26, 14, 27, 26, 26, 27, 14}},
    {27, {27, 27, 27, 27, 26, 31, 27, 27, 31, 26}}, {28, {15, 16, 28, 28, 15, 16, 15, 15, 16, 15}},
    {29, {16, 17, 29, 29, 16, 17, 16, 16, 17, 12}}, {30, {17, 15, 30, 30, 17, 15, 17, 17, 18, 13}},
    {31, {31, 31, 31, 31, 27, 15, 31, 31, 15, 27}},
};
// Rows are first cleared for this many items, so an item with a higher number would need the count
// raised too.
constexpr int kNavigatedItems = 40;

}  // namespace

// The value, its range, where the slider lies and its key steps; the knob's
// left edge is at x0 + value x 288 / range.
struct COptionScreen::Slider {
  int item;
  int range;
  // With x0 64, range 128 and value 64, the knob's left edge is 64 + 64 x 288 / 128 = 208.
  int x0;
  int y;
  int step;
  int largeStep;
  // Both are indexes into records. The track is drawn whole, the fill only as far as the middle of
  // the knob.
  int trackRecord;
  int fillRecord;
};

namespace {

constexpr COptionScreen::Slider kSliders[] = {
    {COptionScreen::kAutoSlider, 25, 64, 328, 1, 8, 10, 9},
    {COptionScreen::kTextSlider, 128, 64, 380, 1, 32, 15, 14},
    {COptionScreen::kMusicSlider, 255, 456, 124, 8, 64, 24, 23},
    {COptionScreen::kSeSlider, 255, 456, 156, 8, 64, 20, 19},
    {COptionScreen::kVoiceSlider, 255, 456, 220, 8, 64, 29, 28},
};

}  // namespace

// Null means that the item is not a slider, and the callers use that as their test. The pointer
// leads into the constant table, so nobody has to release it.
const COptionScreen::Slider* COptionScreen::SliderOf(int item) {
  for (const Slider& slider : kSliders) {
    if (slider.item == item) return &slider;
  }
  return nullptr;
}

// The reference leads into working, so a change through it does not touch saved. The voice volume
// is the default case, so a new slider in kSliders needs its own case here or it would move the
// voice volume.
int& COptionScreen::SliderValue(const Slider& slider) {
  switch (slider.item) {
    case kAutoSlider: return working.autoSpeed;
    case kTextSlider: return working.messageSpeed;
    case kMusicSlider: return working.musicVolume;
    case kSeSlider: return working.seVolume;
    default: return working.voiceVolume;
  }
}

// The point's x within the slider's 288 pixels, scaled to its range.
void COptionScreen::SetSliderFromX(int item, int x) {
  const Slider* slider = SliderOf(item);
  if (!slider) return;
  // Multiplying before dividing keeps the precision. For the music slider x 600 is 144 pixels in
  // and gives 144 x 255 / 288 = 127; a point beyond the right end gives 255, one before the left
  // end 0.
  SliderValue(*slider) = (std::clamp(x, slider->x0, slider->x0 + kSliderWidth) - slider->x0) * slider->range /
                         kSliderWidth;
}

void COptionScreen::SetSliderValue(int item, int value) {
  if (const Slider* slider = SliderOf(item)) SliderValue(*slider) = std::clamp(value, 0, slider->range);
}

// A step of +-1 moves by the small step, +-2 by the large one.
void COptionScreen::StepSlider(int item, int step) {
  const Slider* slider = SliderOf(item);
  if (!slider) return;
  const int size = std::abs(step) == 1 ? slider->step : slider->largeStep;
  // The clamp in SetSliderValue stops a step at the ends: music at 250 plus 8 becomes 255, and the
  // text slider at 20 minus 32 becomes 0.
  SetSliderValue(item, SliderValue(*slider) + (step < 0 ? -size : size));
}

void COptionScreen::ApplySliderVolume(int item) {
  switch (item) {
    // Only the three volumes are passed on to the sound side while being changed; the two speed
    // sliders fall through to the default. Their range of 255 fits a BYTE.
    case kMusicSlider: SetMusicVolume(static_cast<BYTE>(working.musicVolume)); break;
    case kSeSlider: SetSeVolume(static_cast<BYTE>(working.seVolume)); break;
    case kVoiceSlider: SetVoiceVolume(static_cast<BYTE>(working.voiceVolume)); break;
    default: break;
  }
}

void COptionScreen::Reset() {
  // The records and both copies of the settings go back to their defaults before the base class
  // resets, so nothing of one opening carries over to the next.
  for (PanelItemRecord& record : records) record = PanelItemRecord{};
  okPressed = 0;
  working = Settings{};
  saved = Settings{};
  draggedSlider = kNoSlider;
  CUiPanel::Reset();
}

bool COptionScreen::Open() {
  Reset();
  CUiPanel::Open();
  displaySwitchPossible = CanSwitchDisplayMode() ? 1 : 0;
  const bool sounds = PanelHost().GetSoundManager() != nullptr;
  // All three categories depend on the same condition, the presence of a sound manager. Without
  // one their switches are drawn disabled.
  seAvailable = musicAvailable = voiceAvailable = sounds ? 1 : 0;
  ReadSettings(working);
  // The copy keeps the settings as they were at opening, apart from the edits that go to working.
  saved = working;
  // A missing picture does not make Open fail. The result is remembered, and StOpening resets the
  // screen when it sees it.
  openFailed = OpenLayers() ? 0 : 1;
  draggedSlider = kNoSlider;
  returnedToTitle = 0;
  return true;
}

bool COptionScreen::OpenLayers() {
  if (!BindLayer(kSnapshotSlot, kKindSnapshot) || !LoadLayer(kPanelSlot, "op_h.px1") ||
      !LoadLayer(kSheetSlot, "op_p.px3") || !LoadLayer(kDescriptionSlot, "set_txt.px1") ||
      !BindLayer(kGameLayerSlot, kKindFirstLayer) || !CreateLayer(kComposeSlot, kScreenWidth, kScreenHeight) ||
      !CreateLayer(kGameViewSlot, kScreenWidth, kScreenHeight) || !CreateLayer(kLooksSlot, kLooksWidth, kLooksHeight) ||
      !LoadHitMask("op_s.PXD"))
    return false;
  // Each item first leads to item 0 in all directions, and the table then overwrites the items it
  // lists. The order matters, since the reverse would wipe the table's entries.
  for (int item = 0; item < kNavigatedItems; ++item) SetNavigation(item, 0, 0, 0, 0, 0, 0, 0, 0);
  std::fill(std::begin(tabNext), std::end(tabNext), 0);
  std::fill(std::begin(tabPrevious), std::end(tabPrevious), 0);
  for (const NavigationRow& row : kNavigation) {
    const BYTE* e = row.entries;
    SetNavigation(row.item, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
    tabNext[row.item] = e[8];
    tabPrevious[row.item] = e[9];
  }
  SetDefaultItem(kHelp);
  SetItemParts();
  return true;
}

// Every look has the panel picture behind a part of the sheet; a disabled
// look is a part of the panel picture itself.
void COptionScreen::SetItemParts() {
  for (int r = 0; r < kRecordCount; ++r) {
    const int* parts = kRecordParts[r];
    records[r] = PanelItemRecord{};
    // The first call gives the three looks that come from the sheet, the second the disabled look,
    // which has the panel picture as its own source. Record 18, for example, uses sheet parts 77,
    // 78 and 79 and panel part 2.
    SetStateParts(&records[r], kPanelSlot, kSheetSlot, parts[0], parts[1], parts[2], -1);
    if (parts[3] != -1) SetStateParts(&records[r], kPanelSlot, kPanelSlot, -1, -1, -1, parts[3]);
  }
}

void COptionScreen::StOpening() {
  // Drawing is not tried after a failed load, as the layers it needs may not exist.
  if (openFailed || !DrawOpeningPicture()) {
    Reset();
    return;
  }
  // No description is on show yet, so the first item drawn normal will not try to take one away.
  shownDescription = -1;
  TransitionScreen(kComposeSlot, kOpeningMs);
  TakeOverMainWindow();
  CUiPanel::StOpening();
  state = kStateRunning;
}

// The panel with every item in the look of its value, composed on layer 5.
bool COptionScreen::DrawOpeningPicture() {
  for (PanelItemRecord& record : records) {
    // The looks have to be composed before anything is drawn, since the blits below take them from
    // the records. One failure gives up the opening.
    if (!ComposeItemStates(kLooksSlot, &record)) return false;
  }
  // The view is saved in slot 6 before anything is drawn, and StClosed returns to that copy.
  if (!CopyScreen(kSnapshotSlot, kGameViewSlot) || !CopyScreen(kSnapshotSlot, kComposeSlot) ||
      !BlitPart(kComposeSlot, 1, kPanelSlot, kPanelPart))
    return false;
  for (int item : {kHelp, kReturnToTitle, kQuit}) DrawPlain(kComposeSlot, kNormal, item);
  // The current display mode is shown pressed. The other one is shown normal only if a switch is
  // possible, otherwise disabled.
  const int currentMode = working.fullScreen ? kFullScreen : kWindow;
  const int otherMode = working.fullScreen ? kWindow : kFullScreen;
  DrawPlain(kComposeSlot, kPressed, currentMode);
  DrawPlain(kComposeSlot, displaySwitchPossible ? kNormal : kDisabled, otherMode);
  DrawPlain(kComposeSlot, working.skipKind == 0 ? kPressed : kNormal, kSkipAll);
  DrawPlain(kComposeSlot, working.skipKind == 1 ? kPressed : kNormal, kSkipRead);
  DrawPlain(kComposeSlot, kNormal, kScriptOption);
  // The two records form a pair in which exactly one is pressed: with displayOnly set it is record
  // 49, without it record 48.
  BlitRecord(kComposeSlot, &records[kDisplayOnlyClear].looks[working.displayOnly ? kNormal : kPressed]);
  BlitRecord(kComposeSlot, &records[kDisplayOnlySet].looks[working.displayOnly ? kPressed : kNormal]);
  DrawPlain(kComposeSlot, kNormal, kQuickKeys);
  DrawPlain(kComposeSlot, kNormal, kAutoSlider);
  for (int item : {kEffect100, kEffect50, kEffect0})
    DrawPlain(kComposeSlot, IsEffectChoice(item) ? kPressed : kNormal, item);
  DrawPlain(kComposeSlot, kNormal, kTextSlider);
  DrawCategory(kSeSwitch, seAvailable, working.seMuted, {kSeTest, kSeSlider});
  DrawCategory(kMusicSwitch, musicAvailable, working.musicMuted, {kMusicSlider});
  DrawCategory(kVoiceSwitch, voiceAvailable, working.voiceMuted, {kVoiceSlider, kVoiceTest, 18, 19, 20});
  for (int item : {kOk, kCancel}) DrawPlain(kComposeSlot, kNormal, item);
  return true;
}

// A category's switch and what it governs: all disabled without sound, the
// dependants disabled while muted.
void COptionScreen::DrawCategory(int sw, bool available, bool muted, std::initializer_list<int> dependants) {
  // The switch looks only at availability, not at muting, so a muted category still shows a normal
  // switch with which to turn it on again.
  DrawPlain(kComposeSlot, available ? kNormal : kDisabled, sw);
  for (int item : dependants) DrawPlain(kComposeSlot, available && !muted ? kNormal : kDisabled, item);
}

bool COptionScreen::IsEffectChoice(int item) const {
  // An effect speed other than 100, 50 or 0 matches no item, and then none of the three is shown
  // pressed.
  return (item == kEffect100 && working.effectSpeed == 100) || (item == kEffect50 && working.effectSpeed == 50) ||
         (item == kEffect0 && working.effectSpeed == 0);
}

int COptionScreen::RecordOf(int item) const {
  // Items up to kVoiceTest index the table directly, so the table needs an entry for each of them
  // in item order. Sliders have no record here and end at -1; DrawPlain handles them before it
  // asks.
  if (item >= 0 && item <= kVoiceTest) return kFixedRecords[item];
  switch (item) {
    case kScriptOption: return working.scriptOption ? 7 : 8;
    case kMusicSwitch: return working.musicMuted ? 22 : 21;
    case kSeSwitch: return working.seMuted ? 17 : 16;
    case kVoiceSwitch: return working.voiceMuted ? 26 : 25;
    case kQuickKeys: return working.quickKeysWithoutConfirm ? 47 : 46;
    default: break;
  }
  if (item >= kFirstCharacter && item <= kLastCharacter) {
    const int character = item - kFirstCharacter;
    // Each character has two neighbouring records, and bit 1 of its switch picks the first of
    // them. Character 3 uses record 36 with the bit set and 37 without.
    return (working.voiceSwitches[character] & 2) ? 30 + 2 * character : 31 + 2 * character;
  }
  return -1;
}

void COptionScreen::DrawPlain(int layer, int look, int item) {
  // The look indexes the looks array, so a value outside the range draws nothing. The look is
  // drawn as asked; the rules that replace it by another are in DrawLook.
  if (look < kNormal || look > kDisabled) return;
  if (IsSlider(item)) {
    DrawSlider(layer, item, look);
    return;
  }
  const int record = RecordOf(item);
  if (record >= 0) BlitRecord(layer, &records[record].looks[look]);
}

bool COptionScreen::IsCategoryAvailable(int item) const {
  if (item == kMusicSwitch || item == kMusicSlider) return musicAvailable;
  if (item == kSeSwitch || item == kSeSlider || item == kSeTest) return seAvailable;
  if (item == kVoiceSwitch || item == kVoiceSlider || item == kVoiceTest ||
      (item >= kFirstCharacter && item <= kLastCharacter))
    return voiceAvailable;
  // Items that do not belong to a sound category are not held back by a missing sound manager.
  return true;
}

bool COptionScreen::DrawLook(int layer, int look, int item) {
  // Once OK is pressed it keeps that look, whatever hover or normal look is asked for.
  if (item == kOk && okPressed) look = kPressed;
  // The choice in force stays pressed even when the pointer passes over it, so the current setting
  // can still be read.
  if ((item == kFullScreen && working.fullScreen) || (item == kWindow && !working.fullScreen) ||
      (item == kSkipAll && working.skipKind == 0) || (item == kSkipRead && working.skipKind == 1))
    look = kPressed;
  if (IsEffectChoice(item)) {
    DrawPlain(layer, kPressed, item);
    // False tells DrawItem to stay silent: the chosen effect speed is redrawn pressed, but
    // hovering over it plays no focus sound.
    return false;
  }
  if (!IsCategoryAvailable(item)) {
    // Test buttons and sliders of a missing category are not redrawn and keep the disabled look
    // from the opening picture. The switches go on and are drawn disabled.
    if (item == kSeTest || item == kVoiceTest || IsSlider(item)) return false;
    look = kDisabled;
  }
  DrawPlain(layer, look, item);
  return true;
}

void COptionScreen::DrawItem(int look, int item, int playSound) {
  if (look < kNormal || look > kDisabled) return;
  const bool drawn = DrawLook(kSnapshotSlot, look, item);
  // After OK is pressed its description and the focus sound are left out, though the button itself
  // has been redrawn above.
  if (item == kOk && okPressed) return;
  // This tests the look that was asked for, not the one drawn, so hovering over the current
  // display mode still plays the sound although it appears pressed.
  if (drawn && look == kHover && playSound) PlayScreenSound(kFocusSlot, kFocusSound);
  ShowDescription(look, item);
}

// Any look but the normal one shows the item's description; the normal look
// takes away the description it showed.
void COptionScreen::ShowDescription(int look, int item) {
  // Item 25 and items from 32 on have no description, and passing over them leaves the one on show
  // as it is.
  const int part = item >= 0 && item < 32 ? kDescriptionParts[item] : -1;
  if (part < 0) return;
  if (look != kNormal) {
    BlitPart(kSnapshotSlot, 0, kDescriptionSlot, part);
    shownDescription = part;
  } else if (shownDescription == part) {
    // This happens only if the item's own description is on show. If the next item is drawn in
    // hover before the old one returns to normal, the new text therefore stays.
    BlitPart(kSnapshotSlot, 0, kPanelSlot, kEmptyDescriptionPart);
    shownDescription = -1;
  }
}

void COptionScreen::DrawSlider(int layer, int item, int look) {
  const Slider* slider = SliderOf(item);
  if (!slider || look < kNormal || look > kDisabled) return;
  PanelBlitRecord knob;
  GetPartRecord(&knob, kSheetSlot, kFirstKnobPart + look);
  // The panel picture is put back under the whole travel first, which wipes the knob from its old
  // place. The knob's width is added because at the highest value it reaches beyond the 288
  // pixels.
  Blit(0, kPanelSlot, slider->x0, slider->y, knob.width + kSliderWidth, knob.height, layer, slider->x0, slider->y);
  BlitRecord(layer, &records[slider->trackRecord].looks[look]);
  const int left = slider->x0 + SliderValue(*slider) * kSliderWidth / slider->range;
  // The fill is changed in a copy, so the record keeps its full width for the next drawing.
  PanelBlitRecord fill = records[slider->fillRecord].looks[look];
  // The fill ends at the knob's middle. With the edge at 208, a knob 20 wide and a fill starting
  // at 64, it is 208 + 10 - 64 = 154 wide. The clamp keeps it from turning negative or reading
  // past the picture of the fill.
  fill.width = std::clamp(left + knob.width / 2 - fill.dstX, 0, fill.width);
  BlitRecord(layer, &fill);
  // The knob comes last so that it covers the end of the fill.
  Blit(1, kSheetSlot, knob.srcX, knob.srcY, knob.width, knob.height, layer, left, slider->y);
}

void COptionScreen::StClosing() { ResumeAfterChild(); }

void COptionScreen::StClosed() {
  AllowWindowToggle();
  if (returnedToTitle) {
    // The title's picture is already on the game's layer 0.
    CopyScreen(kGameLayerSlot, kSnapshotSlot);
    SetMainWindowFlag(0);
  } else {
    // The fade back uses slot 6, so it has to run before the base class closes the panel.
    TransitionScreen(kGameViewSlot, kOpeningMs);
    RestoreMainWindow();
  }
  CUiPanel::StClosed();
}

void COptionScreen::DrawNormal(int item, int) { DrawItem(kNormal, item, 0); }

// Only hover passes the sound flag on; the normal and pressed looks are drawn silently.
void COptionScreen::DrawHover(int item, int playSound) { DrawItem(kHover, item, playSound); }

void COptionScreen::DrawPressed(int item, int) { DrawItem(kPressed, item, 0); }
