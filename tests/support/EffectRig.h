// A layer manager on the headless platform whose window paints through it
// into the retained screen, as the game window does, with a recording effect
// host: completions, a scripted confirm press, the quit flag, a background
// snapshot, and frames captured from the screen at chosen clock times.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "graphics/effects/EffectHost.h"
#include "graphics/LayerManager.h"
#include "platform/api/Clock.h"
#include "platform/api/ScreenFrame.h"
#include "platform/api/Window.h"
#include "platform/api/WindowDC.h"
#include "platform/api/Wnd.h"
#include "platform/headless/HeadlessPlatform.h"

class CRecordingEffectHost : public CEffectHost {
 public:
  void CompleteInstruction() override { ++completions; }
  bool IsQuitConfirmed() override { return quitConfirmed; }
  // True once for each press time, at the first test at or after it. A test
  // may take time of its own (slow frames, in fewer of them).
  bool IsConfirmPressed() override {
    ++confirmTests;
    if (confirmTestCost != 0) Sleep(confirmTestCost);
    if (presses.empty() || timeGetTime() < presses.front()) return false;
    presses.erase(presses.begin());
    ++confirmsSeen;
    return true;
  }
  CSurface* GetBackgroundSnapshot() override { return snapshot; }
  void LockFrame() override { ++frameLocks; }

  int completions = 0;
  bool quitConfirmed = false;
  std::vector<DWORD> presses;  // in time order
  int confirmTests = 0;
  DWORD confirmTestCost = 0;
  int confirmsSeen = 0;
  CSurface* snapshot = nullptr;
  int frameLocks = 0;
};

// Paints as the game window does: BeginPaint's context, the layer manager's paint.
class CEffectWindow : public CWnd {
 public:
  explicit CEffectWindow(CLayerManager& layers) : layers_(layers) {}
  ~CEffectWindow() override { DestroyWindow(); }
  bool Create() {
    return CreateEx(0, "EffectRig", "effects", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr) != FALSE;
  }
  int paints = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    RECT update{};
    const bool hasUpdate = GetUpdateRect(GetSafeHwnd(), &update, FALSE) != FALSE;
    PAINTSTRUCT paint;
    BeginPaint(GetSafeHwnd(), &paint);
    layers_.Paint(paint.hdc, hasUpdate ? &update : nullptr);
    EndPaint(GetSafeHwnd(), &paint);
    ++paints;
    return 0;
  }

 private:
  CLayerManager& layers_;
};

// Colours are 0xRRGGBB throughout.
using PixelFunction = std::function<DWORD(int x, int y)>;

inline DWORD SurfacePixel(const CSurface& s, int x, int y) {
  const BYTE* p = s.ColourBitmap()->Row(y) + x * 4;
  return (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
}

inline void PaintSurface(CSurface& s, const PixelFunction& colour) {
  const SIZE size = s.GetSize();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const DWORD c = colour(x, y);
      BYTE* p = s.ColourBitmap()->Row(y) + x * 4;
      p[0] = static_cast<BYTE>(c);
      p[1] = static_cast<BYTE>(c >> 8);
      p[2] = static_cast<BYTE>(c >> 16);
      p[3] = 0;
    }
}

// A picture where every pixel differs from its neighbours.
inline DWORD Pattern(int x, int y) { return (static_cast<DWORD>(x * 7 + 3) & 0xFF) << 16 | (static_cast<DWORD>(y * 5 + 1) & 0xFF) << 8 | 0x40; }

// 0xRRGGBB of a screen frame pixel (blue, green, red, zero words).
inline DWORD FramePixel(const std::vector<DWORD>& frame, int x, int y) {
  return frame[static_cast<std::size_t>(y) * 800 + x] & 0x00FFFFFF;
}

class EffectRig {
 public:
  EffectRig() {
    platform.MessageBoxes().SetOutput(nullptr);
    LoadLanguageTable(kLanguageEnglish);
    SetLanguageResourceIds(kLanguageEnglish);
    SetEffectHost(&host);
    EXPECT_EQ(layers.CreatePages(nullptr), 1u);
    EXPECT_TRUE(window.Create());
    CScreenFrame::Instance().Clear();
    platform.Windows().SetFrameHandler([this](const FrameCapture& f) { frames[f.path] = f.pixels; });
  }
  ~EffectRig() { SetEffectHost(nullptr); }

  // Layer n made w x h and painted.
  CSurface& MakeLayer(int n, int w, int h, const PixelFunction& colour) {
    EXPECT_EQ(layers.CreateLayer(n, w, h), 1u);
    CSurface& s = *layers.GetLayer(n);
    PaintSurface(s, colour);
    return s;
  }
  void Show(int n, int x = 0, int y = 0) { layers.ShowLayer(n, x, y); }
  // A capture when the clock reaches `at` milliseconds from now.
  void CaptureIn(DWORD at, const std::string& name) { platform.Windows().AddFrameCapture(Now() + at, name); }
  static DWORD Now() { return timeGetTime(); }
  std::vector<DWORD> Screen() const { return CScreenFrame::Instance().Snapshot(); }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& record : platform.MessageBoxes().Records()) texts.push_back(record.request.text);
    return texts;
  }

  CHeadlessPlatform platform;
  CRecordingEffectHost host;
  CLayerManager layers;
  CEffectWindow window{layers};
  std::map<std::string, std::vector<DWORD>> frames;
};

// Where a picture first differs from the expected colours in a rectangle, or "".
inline std::string FirstMismatchOf(const std::function<DWORD(int, int)>& actual, RECT area, const PixelFunction& expected) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (actual(x, y) != expected(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %06X, expected %06X", x, y, actual(x, y), expected(x, y));
        return text;
      }
  return "";
}

inline std::string FirstMismatch(const std::vector<DWORD>& frame, RECT area, const PixelFunction& expected) {
  return FirstMismatchOf([&](int x, int y) { return FramePixel(frame, x, y); }, area, expected);
}

inline std::string FirstMismatch(const CSurface& s, RECT area, const PixelFunction& expected) {
  return FirstMismatchOf([&](int x, int y) { return SurfacePixel(s, x, y); }, area, expected);
}
