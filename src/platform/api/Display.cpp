/*
 * Answers display queries from the installed backend, or from a fixed desktop when none is set.
 * Each query asks the backend for the desktop afresh, so a changed size or depth shows at the next
 * call. Mode records are built from that answer, and a flag remembers the last successful
 * full-screen switch.
 */
#include "platform/api/Display.h"

#include <atomic>
#include <cstring>

namespace {

class FixedDesktop final : public IDisplayBackend {
 public:
  DesktopInfo Desktop() override { return {}; }
  bool SetFullScreen(bool) override { return true; }
};

FixedDesktop g_fixedDesktop;
std::atomic<IDisplayBackend*> g_display{&g_fixedDesktop};
std::atomic<bool> g_fullScreen{false};

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

void FillMode(DEVMODEA* mode, int width, int height, const DesktopInfo& desktop) {
  // Clearing first leaves the fields not set below at zero, including dmDisplayFlags, which
  // dmFields still marks as filled in.
  std::memset(mode, 0, sizeof(*mode));
  std::strcpy(mode->dmDeviceName, "DISPLAY");
  mode->dmSize = sizeof(DEVMODEA);
  mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
  mode->dmBitsPerPel = static_cast<DWORD>(desktop.bitsPerPixel);
  mode->dmPelsWidth = static_cast<DWORD>(width);
  mode->dmPelsHeight = static_cast<DWORD>(height);
  mode->dmDisplayFrequency = static_cast<DWORD>(desktop.refreshRate);
}

}  // namespace

void SetDisplayBackend(IDisplayBackend* backend) {
  // The pointer is kept but never deleted here, so a backend must stay alive while it is
  // installed. The full-screen flag restarts at false without asking either backend to switch.
  g_display.store(backend ? backend : &g_fixedDesktop);
  g_fullScreen.store(false);
}

int GetSystemMetrics(int index) {
  DesktopInfo desktop = g_display.load()->Desktop();
  switch (index) {
    case SM_CXSCREEN: return desktop.width;
    case SM_CYSCREEN: return desktop.height;
    default: return 0;
  }
}

int GetDesktopBitsPerPixel() { return g_display.load()->Desktop().bitsPerPixel; }

BOOL EnumDisplaySettingsA(const char*, DWORD modeNumber, DEVMODEA* mode) {
  if (!mode) return FALSE;
  DesktopInfo desktop = g_display.load()->Desktop();
  if (modeNumber == ENUM_CURRENT_SETTINGS) {
    FillMode(mode, desktop.width, desktop.height, desktop);
    return TRUE;
  }
  // Mode 0 is the desktop's own; mode 1 is the game's 800 x 600 at the same depth and rate.
  if (modeNumber == 0) {
    FillMode(mode, desktop.width, desktop.height, desktop);
    return TRUE;
  }
  if (modeNumber == 1) {
    FillMode(mode, kFrameWidth, kFrameHeight, desktop);
    return TRUE;
  }
  // Modes 2 and up end the enumeration, with the caller's record left untouched.
  return FALSE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
  // The game only ever asks for its own 800 x 600 record, so any mode means
  // full screen, whatever size the desktop has.
  bool wantFullScreen = mode != nullptr;
  // When the backend refuses, the flag keeps its earlier value.
  if (!g_display.load()->SetFullScreen(wantFullScreen)) return DISP_CHANGE_FAILED;
  g_fullScreen.store(wantFullScreen);
  return DISP_CHANGE_SUCCESSFUL;
}

bool IsDisplayFullScreen() { return g_fullScreen.load(); }
