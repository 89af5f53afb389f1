// The screen object: 128 numbered layers, one of them displayed at a scroll
// offset, and the composition surface through which the window is painted.
// Scripts draw into the layers through it; every change to the displayed
// layer repaints the changed rectangle of the window at once.
//
// Layer numbers: most operations take n % 128 with the sign of n, so a
// negative n addresses no layer; creating, showing and clearing accept only 0
// to 127; the blends and the save-thumbnail drawing take n unreduced (0 to
// 127); freeing uses n & 127.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/CelAnimator.h"
#include "graphics/Surface.h"
#include "platform/api/GdiRegion.h"
#include "platform/api/WinTypes.h"

class CArchiveSet;
class CGraphicsArchiveSet;
class CLayerWindowSet;

class CLayerManager {
 public:
  static constexpr int kLayerCount = 128;
  static constexpr int kScreenWidth = 800;
  static constexpr int kScreenHeight = 600;
  // The one rectangle every full-screen repaint uses.
  static constexpr RECT kScreenRect{0, 0, kScreenWidth, kScreenHeight};

  // View modes run by the frame update.
  enum ViewMode : BYTE { kViewNone = 0, kViewScroll = 2, kViewShake = 3 };

  CLayerManager();
  CLayerManager(const CLayerManager&) = delete;
  CLayerManager& operator=(const CLayerManager&) = delete;
  virtual ~CLayerManager();

  // Images are loaded through the main window's graphics archive set.
  void SetGraphicsSet(CGraphicsArchiveSet* set) { graphicsSet = set; }
  CGraphicsArchiveSet* GetGraphicsSet() const { return graphicsSet; }

  // Layers 0 and 1 and the composition surface; 0 when they cannot be made.
  UINT CreatePages(HDC dc);
  UINT CreateLayer(int n, int width, int height);
  bool LoadLayerImage(int n, const char* name);
  void CopyImageWithAlpha(int n, POINT dst, const CSurface& src, RECT srcRect);
  void CopyLayerRect(int a, int x, int y, int w, int h, int b, int dx, int dy);
  void TransCopyLayerRect(int a, int x, int y, int w, int h, int b, int dx, int dy);
  UINT StretchLayerRect(int mode, int a, int left, int top, int right, int bottom, int b, int dstLeft, int dstTop,
                        int dstRight, int dstBottom);
  void BlendLayer(int a, int x, int y, int w, int h, int b, int dx, int dy, int level);
  void BlendLayerTransparent(int a, int x, int y, int w, int h, int b, int dx, int dy, int level);
  void ClearLayer(int n, BYTE red, BYTE green, BYTE blue);
  // Mode 0 fills, any other mode inverts the colours (drawing twice restores).
  void FillLayerRect(int n, BYTE red, BYTE green, BYTE blue, int x, int y, int w, int h, int mode);
  // Resets the cel animations drawing from layer n & 127, then deletes it.
  void FreeLayer(int n);
  // Cel animations (CelAnimator.h): an animation file's sheet into layer
  // n & 127 (deleted first, whatever the load gives) and its templates into
  // the animator; true when a sheet was loaded.
  bool LoadAnimatedLayer(int n, const char* name);
  // Deletes every layer an animation draws from and resets all of them.
  void FreeAnimatedLayers();
  // The 17 ms tick; false.
  bool TickAnimations(DWORD ticks);
  CCelAnimator& GetAnimator() { return celAnimator; }
  // A rectangle of the displayed layer repainted, when the view is shown.
  void RedrawDisplayedRect(const RECT& layerRect) { RedrawLayerRect(displayedLayer, layerRect); }
  void ShowLayer(int n, int scrollX, int scrollY);
  void HideView();

  // Layer text (LayerText.cpp), in the layer text font made for each call.
  void SetFontSize(int size);
  void SetFontStyle(int boldFlag, int italicFlag);
  // The line length is kept to 1..255 and the indent below it, so that a line
  // always fits its buffer.
  void SetTextLayout(int lineLengthBytes, int firstIndented, int indentSpaces, int limit, BYTE antiAliasFlag);
  // A byte-coded string of `count` bytes: colours, the measure switch,
  // numbers of script variables and text runs.
  void DrawCodedText(int n, int x, int y, const BYTE* bytes, int count);
  // Plain text broken into lines of the layout's length.
  void DrawWrappedText(int n, int x, int y, const char* text);
  // The panels' labels on any surface; colour 0xRRGGBB.
  bool DrawString(CSurface* surface, int x, int y, const char* text, int spacing, RECT* out, int size, DWORD colour,
                  BYTE boldFlag);
  bool DrawStringEx(CSurface* surface, int x, int y, const char* text, int spacing, RECT* out, int size,
                    DWORD colour, BYTE antiAliasFlag, int extraHeight, BYTE boldFlag);
  int MeasureString(CSurface* surface, const char* text, int size, int spacing, BYTE boldFlag) const;

  // The layer n addresses (n % 128 with its sign), or null.
  CSurface* GetLayer(int n) const;
  // The displayed layer's surface, or null when that layer does not exist.
  CSurface* CurrentLayer() const;
  bool IsShown() const { return shown != 0; }
  // The message windows, made with the layer manager; null when they could not be.
  CLayerWindowSet* GetMessageWindowSet() const { return windowSet; }
  int GetDisplayedLayer() const { return displayedLayer; }
  POINT GetScrollOffset() const { return POINT{scrollX, scrollY}; }

  // The main window's paint when no system screen is active.
  void Paint(HDC dc, const RECT* update);
  // The same picture straight from the surfaces, for a backing store.
  void PaintRect(int left, int top, int right, int bottom, HDC dc, int dstX, int dstY);
  // Rectangle `rect` of the displayed layer, composed, at window point `at`.
  void Present(HDC dc, RECT rect, POINT at);

  // Thumbnails and the screen capture.
  static constexpr int kThumbnailWidth = 110;
  static constexpr int kThumbnailHeight = 82;
  static constexpr std::size_t kThumbnailBytes = kThumbnailWidth * kThumbnailHeight * 3;
  // 27,060 bytes: blue, green, red per pixel, rows from the top, no padding.
  // n = -1 is the displayed layer.
  void MakeThumbnail(BYTE* pixels, int n) const;
  bool DrawSaveThumbnail(int slot, int n, int x, int y);
  // A new surface holding the current view (the caller owns it), or null.
  std::unique_ptr<CSurface> CaptureScreen() const;

  // Screen effects (graphics/effects). Each runs synchronously inside the
  // call, busy-waiting on the millisecond clock and painting its steps
  // straight to the window; FadeScreenAsync alone runs on a thread of its own.
  void Transition(int srcLayer, int x, int y, int w, int h, int dstX, int dstY, int durationMs, int extra1,
                  int extra2, int extra3, int extra4, int number);
  void FadeScreen(int durationMs, int layer, BYTE red, BYTE green, BYTE blue);
  void FadeScreenAsync(int durationMs, int layer, BYTE red, BYTE green, BYTE blue);
  void CrossfadeSurface(CSurface* source, int x, int y, int w, int h, int dstX, int dstY, int durationMs,
                        int noSkip);
  void CrossfadeSequence(CSurface** pictures, int* durationsMs, int count);
  void RuleTransition(int variant, int srcLayer, int time1, int flag, int time2, const char* ruleName);
  // Nearest-neighbour scaling of an area of an 8-bit image to outWidth x outHeight bytes.
  static bool ScaleRule(const BYTE* image, BYTE* out, const RECT* area, int stride, int outWidth, int outHeight);
  // Where rule images are read from (the "DATA" archive set).
  void SetDataSet(CArchiveSet* set) { dataSet = set; }

  // Scroll view and shake, stepped by the frame update.
  void TickViewMotion(DWORD now);
  BYTE StartScrollView(int mode, int layer, RECT region, RECT view, POINT start, POINT end, int duration);
  void TickScrollView(DWORD now);
  void MoveScrollView(int dx, int dy, bool compose);
  void FinishScrollView();
  bool ScrollViewHitTest(POINT point);
  void ScrollViewDrag(WPARAM flags, POINT point);
  bool StartShake(int count, int amplitudeX, int amplitudeY, int duration);
  void TickShake(DWORD now);
  int ResetViewModes(int code);
  bool IsScrollViewActive() const { return scrollViewActive != 0; }

  // Held by Present and by each access of the threaded fade to the layers, so
  // the fade's thread and the window thread's paints never meet in a layer.
  std::recursive_mutex effectLock;

  // Fields the effects, the scroll view, the shake and the layer text work
  // with; each is set by the operations that own it.
  BYTE mmxFlag = 0;
  BYTE viewMode = kViewNone;

  int effectSourceLayer = 0;
  CSurface* ruleDestination = nullptr;  // not owned
  CSurface* ruleSource = nullptr;       // not owned
  RECT effectSourceRect{};
  POINT effectDestPoint{};
  BYTE* effectSourcePixels = nullptr;
  BYTE* effectDestPixels = nullptr;
  int effectWidth = 0;
  int effectHeight = 0;
  int effectSourceStride = 0;
  int effectDestStride = 0;
  BYTE effectBytesPerPixel = 0;

  // Layer text.
  BYTE textColour[3] = {255, 255, 255};  // blue, green, red
  int fontSize = 16;
  int bold = 1;
  int italic = 0;
  int lineLength = 30;
  int firstIndentedLine = 2;
  int indent = 1;
  int lengthLimit = 80;
  BYTE antiAlias = 0;

  // Shake.
  BYTE shaking = 0;
  int shakeCount = 0;
  int shakeAmplitudeX = 0;
  int shakeAmplitudeY = 0;
  int shakeDuration = 0;
  DWORD shakeNextStep = 0;
  BYTE shakePhase = 0;
  WORD shakesDone = 0;
  int shakeScrollX = 0;
  int shakeScrollY = 0;
  int shakeMarginX = 0;
  int shakeMarginY = 0;

  // Scroll view.
  BYTE scrollViewFinishing = 0;
  BYTE scrollViewDragArmed = 0;
  BYTE scrollViewLayer = 0;
  BYTE scrollViewMode = 0;
  RECT scrollViewRegion{};
  RECT scrollViewRect{};        // window coordinates
  RECT scrollViewSourceRect{};  // the part of the scroll-view layer in the view
  POINT scrollViewStart{};
  POINT scrollViewEnd{};
  POINT scrollViewLastCursor{};
  POINT scrollViewTravel{};
  int scrollViewWidth = 0;
  int scrollViewHeight = 0;
  int scrollViewDuration = 0;
  DWORD scrollViewLastTime = 0;
  int scrollViewProgress = 0;
  POINT scrollViewApplied{};
  BYTE scrollViewActive = 0;

  // Fades and rule transitions: the work surface a running effect publishes
  // (it deletes it at its end) and the window rectangle it covers.
  RECT effectRect{};
  CSurface* effectWorkSurface = nullptr;
  BYTE effectRunning = 0;
  int ruleLevel = 0;
  BYTE ruleFlag = 0;
  int ruleParameter = 0;
  std::unique_ptr<BYTE[]> ruleBuffer;  // 800 x 600 bytes while a rule transition needs it
  int ruleStepValues[3] = {};
  std::unique_ptr<CSurface> ruleImages[2];

 private:
  // Layer lookups by the rules above.
  CSurface* ReducedLayer(int n) const;
  CSurface* ExactLayer(int n) const;
  static std::unique_ptr<CSurface> NewBlankSurface(int width, int height);
  bool IsDisplayedAndShown(int n) const;
  // Repaints a rectangle of the window at once.
  static void Redraw(const RECT& windowRect);
  // A rectangle of layer n repainted at its window position, when n is shown.
  void RedrawLayerRect(int n, RECT layerRect);
  void RedrawScreenIfShown(int n);
  void ReplaceLayer(int i, std::unique_ptr<CSurface> surface);
  // Both layers exist and are 32-bit; the rectangles clipped for a blend.
  bool PrepareBlend(int a, int b, RECT& srcRect, POINT& dst, CSurface*& src, CSurface*& dstLayer) const;
  void PaintShaking(HDC dc);
  void PaintRectFromLayer(const RECT& windowRect, HDC dc, POINT dst);
  void PaintRectFromSurface(const CSurface& surface, const RECT& area, const RECT& windowRect, POINT sourceOrigin,
                            HDC dc, POINT dst);

  // The effects' own steps (graphics/effects).
  bool SetUpEffectGeometry(CSurface& destination, const CSurface& source, int x, int y, int w, int h, int dstX,
                           int dstY);
  void RunTransitionEffect(HDC dc, int number, int D, int extra1, int extra2, int extra3, int extra4);
  RECT EffectDestRect() const;
  RECT EffectWindowRect() const;
  void PresentEffectRect(HDC dc, const RECT& layerRect);
  void CopyEffectRect(const RECT& part);
  void RedrawEffectRect();
  void EffectDissolve(HDC dc, int D);
  void EffectWipeHorizontal(HDC dc, int D, int flag);
  void EffectWipeVertical(HDC dc, int D, int flag);
  void EffectWipe(HDC dc, int D, int flag, bool rows);
  void EffectRandomEdgeWipeH(HDC dc, int D, int flag);
  void EffectRandomEdgeWipeV(HDC dc, int D, int flag);
  void EffectRandomEdgeWipe(HDC dc, int D, int flag, bool rows);
  void EffectMosaicIn(HDC dc, int D, int flag);
  void EffectMosaicOut(HDC dc, int D, int flag);
  void DrawMosaicLevel(int blockSize, int flag);
  void EffectBlinds(HDC dc, int D, int period, int step, BYTE flag);
  void EffectSlidingStrips(HDC dc, int D, int period, int step, BYTE flag);
  void EffectCrossfade(HDC dc, int D);
  void EffectCentreSplit(HDC dc, int D, int mode);
  void EffectSteppedStrips(HDC dc, int D, int stripWidth, int growStep, int direction, int delay, BYTE flag);
  void RevealRegion(HDC dc, HDC memoryDc, HRGN region);
  void AddAxisStrip(HRGN region, bool& first, bool rows, int a, int b) const;
  void RunFade(int durationMs, int layer, BYTE red, BYTE green, BYTE blue, bool threaded);
  void RunRuleTransition(CSurface* displayed, int variant, CSurface* source, int time1, int flag, int time2,
                         const char* ruleName);
  void RuleTransition0(HDC dc, int time1, int flag, const char* ruleName);
  void RuleTransition1(HDC dc, int time1, int flag, const char* ruleName);
  void RuleTransition2(HDC dc, int time1, int flag, int time2, const char* ruleName);
  bool SetUpRuleRun(const char* ruleName, HDC& memoryDc);
  bool LoadRule(const char* ruleName);
  template <typename Pass>
  void RunRuleFrames(HDC dc, HDC memoryDc, DWORD total, Pass pass);
  void EndRuleRun(HDC memoryDc, bool keepImages);
  // The message windows drawn over a picture: those inside the area's size
  // from the picture's (0, 0), each at its window position.
  void ComposeMessageWindows(CSurface& picture, const RECT& area);
  void EndScrollView(bool complete);
  void ShakeStep();
  CArchiveSet* dataSet = nullptr;  // not owned

  BYTE shown = 0;
  int displayedLayer = 0;
  int scrollX = 0;
  int scrollY = 0;
  std::array<std::unique_ptr<CSurface>, kLayerCount> layers;
  std::unique_ptr<CSurface> composition;
  // The message windows compose over the picture once the set is built;
  // until then every paint and capture goes without them.
  CLayerWindowSet* windowSet = nullptr;
  CGraphicsArchiveSet* graphicsSet = nullptr;  // not owned
  CCelAnimator celAnimator{*this};
};

// The 27100-byte thumbnail block of a save record: header filled, pixels drawn
// by the screen object from its displayed layer (-1) or the given layer, zero
// without one. An empty block is first made (zero-filled); false when it cannot
// be had.
bool MakeThumbnailDib(std::vector<BYTE>& block, int layer, const CLayerManager* screen);
