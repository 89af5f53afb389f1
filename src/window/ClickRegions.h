// The click regions a scenario lets the player pick from: up to 64 rectangles
// of the client area, or areas of the window hit mask, each enabled by a flag
// or a variable. The main window owns one; it highlights the region under the
// mouse by inverting it on the displayed layer while a selection waits, moves
// a keyboard highlight with the arrow keys along the scenario's links or to
// the nearest region in that direction, and writes the choice into scenario
// variables, either when a waiting selection ends or at a single poll.
#pragma once

#include <array>
#include <memory>

#include "platform/api/WinTypes.h"
#include "window/ClickRegionHost.h"

struct ClickRegion {
  RECT rect;                // client coordinates
  BYTE conditionKind = 0;   // 0: a flag decides; otherwise a variable
  WORD conditionIndex = 0;  // the flag or variable number
  BYTE red = 0;             // colour of the highlight inversion
  BYTE green = 0;
  BYTE blue = 0;
  BYTE highlighted = 0;
};

// Arrow-key links of one region: region numbers 0 to 63; a stored value of 64
// or more (a negative link from the scenario) is no link.
struct RegionNavigation {
  BYTE up = 0;
  BYTE down = 0;
  BYTE left = 0;
  BYTE right = 0;
  BYTE up2 = 0;
  BYTE down2 = 0;
  BYTE left2 = 0;
  BYTE right2 = 0;
  BYTE valid = 0;
};

class CClickRegions {
 public:
  static constexpr int kRegionCount = 64;
  static constexpr int kMaskWidth = 800;
  static constexpr int kMaskHeight = 600;
  enum Mode : BYTE { kNoSelection = 0, kWaiting = 1, kWaitingCancellable = 2 };

  explicit CClickRegions(CClickRegionHost& host) : host_(host) {}
  CClickRegions(const CClickRegions&) = delete;
  CClickRegions& operator=(const CClickRegions&) = delete;

  // The region and link opcodes: the region number is taken modulo 64, each
  // link modulo 64 with the sign of the value, and the record becomes valid.
  void SetRegion(BYTE n, const RECT& rect, BYTE conditionKind, WORD conditionIndex, BYTE red, BYTE green, BYTE blue);
  void SetRegionLinks(BYTE n, const std::array<LONG, 8>& upDownLeftRightThenSecond);

  int RegionHitTest(int x, int y) const;
  bool IsRegionEnabled(int n) const;
  bool RegionConditionHolds(int n) const;
  void DrawRegionHighlight(int n);

  void BeginRegionSelect(int resultVar, int extraVar, int count, bool cancellable);
  void FinishRegionSelect(int x, int y, LONG extra);
  void PollRegionSelect(int resultVar, int extraVar, int count, bool cancellable, bool releaseMode);
  void ResetRegionSelection(int defaultRegion);
  // WM_MOUSEMOVE while a selection waits: the highlight follows the point.
  void TrackMouseHighlight(int x, int y);
  // An arrow key (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT) moves the keyboard highlight.
  void MoveHighlightByKey(int vk);
  bool NavigateRegion(int& region, int vk) const;
  int FindNearestRegion(int start, int vk) const;

  bool BuildHitMaskFromImage(const char* name, int x, int y);
  void BuildHitMaskFromLayer(int layer, int x, int y, int w, int h, int firstColumn, int firstRow, int value,
                             bool skipUnset);
  void FreeHitMask() { windowHitMask.reset(); }
  int HitMaskAt(int x, int y) const;

  std::array<ClickRegion, kRegionCount> regions{};
  std::array<RegionNavigation, kRegionCount> regionNav{};
  std::unique_ptr<BYTE[]> windowHitMask;  // kMaskWidth x kMaskHeight, rows from the top
  BYTE regionMode = kNoSelection;
  int regionCount = 0;  // regions 0 .. count - 1 take part
  int regionResultVar = 0;
  int regionExtraVar = 0;
  int regionDefault = 0;     // -1: none
  int regionHighlight = -1;  // -1: none
  BYTE keyboardHighlight = 0;
  BYTE escReleased = 0;

 private:
  static bool IsRegionNumber(int n) { return n >= 0 && n < kRegionCount; }
  static bool InClient(POINT p) { return p.x >= 0 && p.x < kMaskWidth && p.y >= 0 && p.y < kMaskHeight; }
  static int ClampedCount(int count);
  // Marks or unmarks a region; while a selection waits the change is drawn,
  // so the displayed layer shows exactly the marked regions.
  void SetMarked(int n, bool marked);
  int LastMarkedRegion() const;
  int SearchEnabledFrom(int candidate, int vk) const;
  LONG PollCode(bool cancellable, bool releaseMode);
  void EnsureHitMask();

  CClickRegionHost& host_;
};
