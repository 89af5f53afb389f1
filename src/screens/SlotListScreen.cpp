/*
 * Builds and runs a paged list of save slots with a detail panel over it. Rows and button looks
 * are first drawn into a tall column layer; blit records then carry them to the compose layer for
 * whole-screen transitions, or to the snapshot for single changes of look. ReadSlots and
 * SetupLayers come first, then BuildLayout, which needs the slot flags, the page and the loaded
 * sheet. Afterwards viewMode decides how items are mapped and which keys act, while page ties the
 * ten row items to slots.
 */
#include "screens/SlotListScreen.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/LanguageTable.h"
#include "save/SystemSaveFile.h"

namespace {

constexpr int kSnapshotSlot = 0;
constexpr int kBackgroundSlot = 1;
constexpr int kSheetSlot = 2;
constexpr int kStripSlot = 3;
constexpr int kColumnSlot = 4;
constexpr int kGameViewSlot = 5;
constexpr int kComposeSlot = 6;
constexpr int kGameLayerSlot = 7;
constexpr int kDetailSlot = 8;
constexpr int kOverwriteSlot = 9;
constexpr int kListSlot = 10;
constexpr int kColumnWidth = 408;

constexpr int kMarkerPart = 25;
constexpr int kFramePart = 27;
constexpr int kThumbWidth = 110;
constexpr int kThumbHeight = 82;
constexpr int kTitleBytes = 26;
constexpr DWORD kShadowColour = 0x640C0C;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr BYTE kTextFlag = 0;
constexpr int kOpeningMs = 400;
constexpr int kPageMs = 200;

// Parts of the sheet for items 10 to 18 (normal; hover and pressed follow),
// and the layer each look is composed over.
struct ItemParts {
  int item;
  int normal;
  int background;
};
// Each entry names the first of three consecutive parts: item 11 uses part 4 for normal, 5 for
// hover and 6 for pressed. Items 17 and 18 are composed over the detail picture because they
// appear on that panel.
constexpr ItemParts kItemParts[] = {{10, 1, kBackgroundSlot}, {11, 4, kBackgroundSlot}, {12, 7, kBackgroundSlot},
                                    {13, 10, kBackgroundSlot}, {14, 13, kBackgroundSlot}, {15, 16, kBackgroundSlot},
                                    {16, 28, kBackgroundSlot}, {17, 19, kDetailSlot},     {18, 22, kDetailSlot}};

// Up, down, left, right of each item; the alternates are the same.
constexpr BYTE kNavigation[19][4] = {
    {15, 1, 15, 5}, {0, 2, 5, 6},     {1, 3, 6, 7},     {2, 4, 7, 8},     {3, 5, 8, 9},
    {4, 6, 0, 1},   {5, 7, 1, 2},     {6, 8, 2, 3},     {7, 9, 3, 4},     {8, 10, 4, 10},
    {9, 11, 9, 11}, {10, 12, 10, 12}, {11, 13, 11, 13}, {12, 14, 12, 14}, {13, 16, 13, 16},
    {16, 0, 16, 0}, {14, 15, 14, 15}, {18, 18, 18, 18}, {17, 17, 17, 17}};

bool IsExcerptDelimiter(char c) { return c == ' ' || c == ',' || c == '.' || c == '!' || c == '?' || c == '"'; }

bool IsEnglish() { return g_language == kLanguageEnglish; }

// The limit counts bytes, not characters, and a text that ends sooner is taken whole.
std::string Prefix(const char* text, std::size_t bytes) { return std::string(text, strnlen(text, bytes)); }

}  // namespace

// The layout is kept by reference, so the object passed in must outlive the screen.
CSlotListScreen::CSlotListScreen(const Layout& screenLayout) : layout(screenLayout) {}

// Row 7 is the third of the right column: x is 392 and y is 72 + 104 * 2 = 280.
POINT CSlotListScreen::RowPosition(int row) { return POINT{row < 5 ? 0 : 392, 72 + kRowHeight * (row % 5)}; }

void CSlotListScreen::ReadSlots() {
  viewMode = kViewList;
  newestSlot = FindNewestSave();
  // The list opens where the newest save is: slot 23 gives page 2. A negative result, with no
  // newest save, gives page 0.
  page = newestSlot >= 0 ? newestSlot / kRowCount : 0;
  // slotPresent and thumbnails have 60 entries, so a layout's slotCount must not exceed that.
  for (int slot = 0; slot < layout.slotCount; ++slot) slotPresent[slot] = SlotHasData(slot) ? 1 : 0;
}

void CSlotListScreen::SetupLayers() {
  BindLayer(kSnapshotSlot, kKindSnapshot);
  BindLayer(kStripSlot, kKindThumbnails);
  LoadLayer(kBackgroundSlot, layout.background);
  LoadLayer(kSheetSlot, "sl_p.px3");
  LoadLayer(kDetailSlot, layout.detail);
  if (layout.overwrite) LoadLayer(kOverwriteSlot, layout.overwrite);
  // The column must be tall enough for 1040 pixels of rows, the looks below them and whatever
  // ComposeExtras adds.
  CreateLayer(kColumnSlot, kColumnWidth, layout.columnHeight);
  for (int slot : {kGameViewSlot, kComposeSlot, kListSlot}) CreateLayer(slot, kScreenWidth, kScreenHeight);
  BindLayer(kGameLayerSlot, kKindFirstLayer);
  LoadListMask();
  SetNavigationRecords();
}

bool CSlotListScreen::LoadListMask() { return LoadHitMask("sl_mask.PXD"); }

void CSlotListScreen::SetNavigationRecords() {
  for (int item = 0; item < kItems; ++item) {
    const BYTE* n = kNavigation[item];
    SetNavigation(item, n[0], n[1], n[2], n[3], n[0], n[1], n[2], n[3]);
  }
}

void CSlotListScreen::StOpening() {
  BuildLayout();
  CUiPanel::StOpening();
  state = kStateRunning;
}

void CSlotListScreen::BuildLayout() {
  // The game view is copied before the list is shown, because CloseWithTransition later returns to
  // this copy.
  CopyScreen(kSnapshotSlot, kGameViewSlot);
  CopyScreen(kSnapshotSlot, kComposeSlot);
  PanelBlitRecord frame;
  GetPartRecord(&frame, kSheetSlot, kFramePart);
  // The frame part sets the size of every row picture, so it is read before any row record is made
  // or drawn.
  rowSize = SIZE{frame.width, frame.height};
  for (int slot = 0; slot < layout.slotCount; ++slot) {
    // The strip stacks the thumbnails by slot, while the destination repeats on every page. Slot
    // 23 is read at y 82 * 23 = 1886 and lands in the column at y 104 * 3 + 11 = 323.
    MakeBlitRecord(&thumbnails[slot], 0, kStripSlot, 0, kThumbHeight * slot, kThumbWidth, kThumbHeight, 27,
                   kRowHeight * (slot % kRowCount) + 11);
  }
  for (int row = 0; row < kRowCount; ++row) {
    MakePartRecord(&rowMarkers[row], 1, kSheetSlot, kMarkerPart);
    // Markers are placed in column coordinates, since DrawSlotRow paints them into the row
    // picture. Highlights below use screen coordinates, since DrawLook lays them over the shown
    // row.
    rowMarkers[row].dstX = 152;
    rowMarkers[row].dstY = kRowHeight * row + 8;
    MakePartRecord(&rowHighlights[row], 1, kSheetSlot, kFramePart);
    const POINT at = RowPosition(row);
    rowHighlights[row].dstX = at.x;
    rowHighlights[row].dstY = at.y;
    // A row's normal look is its strip of the column, so redrawing that strip changes what later
    // blits show without touching the record.
    MakeBlitRecord(&LookRecord(kNormal, row), 0, kColumnSlot, 0, kRowHeight * row, rowSize.cx, rowSize.cy, at.x, at.y);
  }
  for (int row = 0; row < kRowCount; ++row) DrawSlotRow(page * kRowCount + row);
  // The looks of the tabs and buttons, side by side under the rows.
  layoutY = kRowHeight * kRowCount;
  for (const ItemParts& p : kItemParts) {
    // With fewer than six pages there is no sixth tab, and its look records stay zeroed.
    if (p.item == kQuickTab && layout.pageCount < 6) continue;
    PanelItemRecord record;
    SetStateParts(&record, p.background, kSheetSlot, p.normal, p.normal + 1, p.normal + 2, -1);
    ComposeItemStates(kColumnSlot, &record);
    for (int look = kNormal; look <= kPressed; ++look) LookRecord(look, p.item) = record.looks[look];
  }
  ComposeExtras();
  ComposeList();
  TakeOverMainWindow();
  TransitionScreen(kComposeSlot, kOpeningMs);
}

void CSlotListScreen::ComposeList() {
  // The background goes first and covers whatever the layer held. The current page's tab is drawn
  // pressed, and DrawLook later leaves that tab alone.
  CopyScreen(kBackgroundSlot, kComposeSlot);
  for (int row = 0; row < kRowCount; ++row) BlitRecord(kComposeSlot, &LookRecord(kNormal, row));
  for (int p = 0; p < layout.pageCount; ++p) {
    BlitRecord(kComposeSlot, &LookRecord(p == page ? kPressed : kNormal, TabOfPage(p)));
  }
  BlitRecord(kComposeSlot, &LookRecord(kNormal, kBack));
}

void CSlotListScreen::DrawSlotRow(int slot) {
  if (slot < 0 || slot >= layout.slotCount) return;
  const int row = slot % kRowCount;
  const int y = kRowHeight * row;
  const POINT at = RowPosition(row);
  // Restoring the background wipes the previous slot's picture, text and marker. An empty slot
  // stops after this and shows as bare background.
  Blit(0, kBackgroundSlot, at.x, at.y, rowSize.cx, rowSize.cy, kColumnSlot, 0, y);
  if (!slotPresent[slot]) return;
  BlitRecord(kColumnSlot, &thumbnails[slot]);
  if (slot == newestSlot) BlitRecord(kColumnSlot, &rowMarkers[row]);
  SYSTEMTIME time{};
  char date[64] = {};
  if (GetSlotTime(slot, &time)) FormatSlotDate(date, time);
  // The shadow is drawn first, one pixel right and down, so that the white text lies on top of it.
  DrawText(kColumnSlot, 245, y + 11, date, kTextFlag, 16, kShadowColour, 0);
  DrawText(kColumnSlot, 244, y + 10, date, kTextFlag, 16, kWhite, 0);
  char title[kSlotTextSize] = {};
  GetSlotTitle(slot, title);
  if (title[0]) {
    const std::string cut = Prefix(title, kTitleBytes);
    DrawText(kColumnSlot, 173, y + 33, cut.c_str(), kTextFlag, 16, kShadowColour, 0);
    DrawText(kColumnSlot, 172, y + 32, cut.c_str(), kTextFlag, 16, kWhite, 0);
  }
  DrawExcerpt(slot, kColumnSlot, POINT{172, y + 54}, POINT{172, y + 76});
}

// The buffer must hold 64 bytes, the bound given to snprintf. A null buffer is ignored.
void CSlotListScreen::FormatSlotDate(char* text, const SYSTEMTIME& t) {
  if (!text) return;
  if (IsEnglish()) {
    std::snprintf(text, 64, "%2d/%2d/%04d %02d:%02d", t.wMonth, t.wDay, t.wYear, t.wHour, t.wMinute);
  } else {
    std::snprintf(text, 64, "%04d/%2d/%2d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
  }
}

// English wraps at words within 210 pixels; a word that fits no line ends
// the excerpt. The other languages cut at bytes 26 and 52, even inside a
// two-byte character.
CSlotListScreen::ExcerptLines CSlotListScreen::WrapExcerpt(const char* excerpt, int layer) const {
  ExcerptLines lines;
  if (!excerpt) return lines;
  if (!IsEnglish()) {
    const std::size_t length = std::strlen(excerpt);
    lines.first = Prefix(excerpt, 26);
    // The length test keeps the second start inside the string. An excerpt of 40 bytes splits into
    // 26 and 14.
    if (length > 26) lines.second = Prefix(excerpt + 26, 26);
    return lines;
  }
  std::string* line = &lines.first;
  int width = 0;
  for (const char* p = excerpt; *p;) {
    const char* end = p;
    while (*end && !(IsExcerptDelimiter(*end) && end[1] && !IsExcerptDelimiter(end[1]))) ++end;
    if (*end) ++end;
    const std::string word(p, end);
    p = end;
    const int w = MeasureText(layer, word.c_str(), 14, 0, kTextFlag);
    // At width 150 a word of 70 would reach 220, so it starts the second line. If that line is
    // already in use, or the word alone is wider than 210, the rest is dropped.
    if (width + w > kExcerptWidth) {
      if (line == &lines.second || w > kExcerptWidth) break;
      line = &lines.second;
      width = 0;
    }
    *line += word;
    width += w;
  }
  return lines;
}

void CSlotListScreen::DrawExcerpt(int slot, int layer, POINT first, POINT second) {
  char excerpt[kSlotTextSize] = {};
  GetSlotExcerpt(slot, excerpt);
  const ExcerptLines lines = WrapExcerpt(excerpt, layer);
  // The English size must match the 14 that WrapExcerpt measures with, or the lines would no
  // longer keep to their width.
  const int size = IsEnglish() ? 14 : 12;
  for (const auto& [text, at] : {std::pair{lines.first, first}, std::pair{lines.second, second}}) {
    if (text.empty()) continue;
    DrawText(layer, at.x, at.y, text.c_str(), kTextFlag, size, kShadowColour, 0);
    // The points passed in are the shadow's; the white text goes one pixel up and left.
    DrawText(layer, at.x - 1, at.y - 1, text.c_str(), kTextFlag, size, kWhite, 0);
  }
}

void CSlotListScreen::DrawSlotDetails(int slot) {
  SYSTEMTIME time{};
  char date[64] = {};
  if (GetSlotTime(slot, &time)) FormatSlotDate(date, time);
  DrawText(kComposeSlot, 445, 203, date, kTextFlag, 16, kShadowColour, 0);
  DrawText(kComposeSlot, 444, 202, date, kTextFlag, 16, kWhite, 0);
  char title[kSlotTextSize] = {};
  GetSlotTitle(slot, title);
  if (title[0]) {
    const std::string cut = Prefix(title, kTitleBytes);
    DrawText(kComposeSlot, 373, 225, cut.c_str(), kTextFlag, 16, kShadowColour, 0);
    DrawText(kComposeSlot, 372, 224, cut.c_str(), kTextFlag, 16, kWhite, 0);
  }
  DrawExcerpt(slot, kComposeSlot, POINT{372, 246}, POINT{372, 268});
}

void CSlotListScreen::OpenDetail(int panelSlot, const PanelBlitRecord& thumbnail, int shownSlot) {
  // The list as shown is stored before the panel covers it, and BackToList returns to this copy.
  // The second copy is the ground on which the panel is composed.
  CopyScreen(kSnapshotSlot, kListSlot);
  CopyScreen(kSnapshotSlot, kComposeSlot);
  Blit(1, panelSlot, 0, 0, kScreenWidth, kScreenHeight, kComposeSlot, 0, 0);
  BlitRecordAt(&thumbnail, kComposeSlot, 223, 203);
  DrawSlotDetails(shownSlot);
  BlitRecord(kComposeSlot, &LookRecord(kHover, kDetailAction));
  BlitRecord(kComposeSlot, &LookRecord(kNormal, kDetailBack));
  TransitionScreen(kComposeSlot, kPageMs);
  LoadHitMask("slk_mask.PXD");
  // The action button starts with the focus, which is why it was composed in its hover look above.
  focusItem = kDetailAction;
  hoverItem = keyItem = lastActivatedItem = kNoItem;
  viewMode = kViewDetail;
}

void CSlotListScreen::BackToList() {
  TransitionScreen(kListSlot, kPageMs);
  // The list's mask and view mode are restored before the hit test, so that the cursor is matched
  // against the list and not the panel.
  LoadListMask();
  viewMode = kViewList;
  hoverItem = HitTest(&lastCursor);
  // The stored picture can still show the highlight the row had when the panel opened, so the row
  // is repainted in its normal look.
  DrawNormal(selectedSlot % kRowCount, 0);
  if (hoverItem != kNoItem) DrawHover(hoverItem, 0);
  Present();
  focusItem = keyItem = kNoItem;
}

void CSlotListScreen::ShowPage(int newPage) {
  if (newPage == page || newPage < 0 || newPage >= layout.pageCount) return;
  // The page changes before the drawing, because the rows, the pressed tab and the later item
  // mapping all depend on it.
  page = newPage;
  for (int row = 0; row < kRowCount; ++row) DrawSlotRow(page * kRowCount + row);
  ComposeList();
  PlayDecideSound();
  TransitionScreen(kComposeSlot, kPageMs);
}

// Adding pageCount keeps the dividend from going negative: with five pages, a step of -1 from page
// 0 gives 4.
int CSlotListScreen::NeighbourPage(int step) const { return (page + step + layout.pageCount) % layout.pageCount; }

int CSlotListScreen::MapItem(int item) {
  if (viewMode == kViewClosed) return kNoItem;
  // In the detail view items 0 and 1 become 17 and 18, while items already numbered from 17 pass
  // unchanged.
  if (viewMode == kViewDetail) return item < kDetailAction ? item + kDetailAction : item;
  if (item < kRowCount && RowsNeedRecords() && !IsUsedSlot(page * kRowCount + item)) return kNoItem;
  // The current page's tab cannot be chosen again.
  if (item == TabOfPage(page)) return kNoItem;
  if (item == kQuickTab && layout.pageCount < 6) return kNoItem;
  return item;
}

bool CSlotListScreen::IsRowDrawn(int row) const {
  return !RowsNeedRecords() || IsUsedSlot(page * kRowCount + row);
}

void CSlotListScreen::DrawLook(int look, int item, bool sound) {
  if (item < 0 || item >= kItems) return;
  if (item < kRowCount) {
    if (!IsRowDrawn(item)) return;
    // A row has no hover or pressed picture of its own. Its normal picture is copied first, which
    // removes an old highlight, and the frame is laid over it for the other looks.
    BlitRecord(kSnapshotSlot, &LookRecord(kNormal, item));
    if (look != kNormal) BlitRecord(kSnapshotSlot, &rowHighlights[item]);
  } else {
    if (item == TabOfPage(page) || (item == kQuickTab && layout.pageCount < 6)) return;
    BlitRecord(kSnapshotSlot, &LookRecord(look, item));
  }
  if (look == kHover && sound) PlayFocusSound();
}

void CSlotListScreen::DrawNormal(int item, int) { DrawLook(kNormal, item, false); }

void CSlotListScreen::DrawHover(int item, int playSound) { DrawLook(kHover, item, playSound != 0); }

void CSlotListScreen::DrawPressed(int item, int) { DrawLook(kPressed, item, false); }

void CSlotListScreen::StClosing() { ResumeAfterChild(); }

void CSlotListScreen::OnRButtonDown(UINT flags, const POINT* pt) {
  // The right button is ignored while the left button or a key is held, so two activations cannot
  // overlap.
  if (!AcceptsInput() || leftHeld || keyLatch) return;
  CUiPanel::OnRButtonDown(flags, pt);
  if (viewMode == kViewDetail) {
    DrawPressed(kDetailBack, 1);
    OnCommand(kDetailBack);
    // The command can replace the panel with the list, so the item under the cursor is looked up
    // again.
    hoverItem = HitTest(&lastCursor);
  } else {
    DrawPressed(kBack, 1);
    OnCommand(kBack);
    lastActivatedItem = kBack;
  }
  Present();
}

void CSlotListScreen::OnEscDown(UINT vk, UINT repeat, UINT flags) {
  // The item is chosen before the base handler runs: Escape means the panel's back button in the
  // detail view and the list's back button otherwise.
  keyItem = viewMode == kViewDetail ? kDetailBack : kBack;
  CUiPanel::OnEscDown(vk, repeat, flags);
}

void CSlotListScreen::OnMouseWheel(UINT, int delta, const POINT*) {
  if (!AcceptsInput() || leftHeld || rightHeld || keyLatch || viewMode != kViewList) return;
  if (delta != 0) {
    // A positive delta goes to the previous page and a negative one to the next, wrapping at both
    // ends.
    const int tab = TabOfPage(NeighbourPage(delta > 0 ? -1 : 1));
    focusItem = tab;
    if (hoverItem != kNoItem && hoverItem < kRowCount) DrawNormal(hoverItem, 0);
    OnCommand(tab);
  }
  // After a page turn the same cursor position may lie over a row of another slot, so the hover is
  // worked out anew. A delta of zero does only this.
  hoverItem = HitTest(&lastCursor);
  if (hoverItem != kNoItem) DrawHover(hoverItem, 0);
  Present();
}

// Pressing the key only notes the target tab in keyItem; FinishPageKey turns the page on release.
// Outside the list view nothing is noted.
void CSlotListScreen::StartPageKey(int step) {
  if (viewMode == kViewList) keyItem = TabOfPage(NeighbourPage(step));
}

void CSlotListScreen::FinishPageKey() {
  if (viewMode != kViewList || keyItem == kNoItem) return;
  const int tab = keyItem;
  // This has to come before the command: once the page has turned, the tab is the current one and
  // DrawLook skips it.
  DrawNormal(tab, 0);
  OnCommand(tab);
  hoverItem = tab;
  keyItem = kNoItem;
  focusItem = HitTest(&lastCursor);
  if (hoverItem != kNoItem) DrawHover(hoverItem, 0);
  Present();
}

void CSlotListScreen::OnPageUpDown(UINT, UINT, UINT) { StartPageKey(-1); }

void CSlotListScreen::OnPageDownDown(UINT, UINT, UINT) { StartPageKey(1); }

void CSlotListScreen::OnPageUpUp(UINT, UINT, UINT) { FinishPageKey(); }

void CSlotListScreen::OnPageDownUp(UINT, UINT, UINT) { FinishPageKey(); }

void CSlotListScreen::CloseWithTransition() {
  TransitionScreen(kGameViewSlot, kOpeningMs);
}
