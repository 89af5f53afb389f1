// The desktop display: its size, depth and refresh rate, the display-mode
// records of the mode enumeration, and the full-screen switch. Full screen is
// a desktop-sized window showing the 800 x 600 frame scaled; the desktop's own
// resolution never changes, so the enumeration offers the desktop mode and an
// 800 x 600 mode at the desktop's depth and rate.
#pragma once

#include "platform/api/WinTypes.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

int GetSystemMetrics(int index);
// Bits per pixel of the desktop (what the desktop window's device context reports).
int GetDesktopBitsPerPixel();

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFLAGS = 0x00200000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

// The 156-byte display-mode record; only the display fields carry meaning here.
struct DEVMODEA {
  char dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  BYTE dmPrinterFields[16];
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  char dmFormName[32];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmReserved[8];
};
static_assert(sizeof(DEVMODEA) == 156);

constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr DWORD CDS_FULLSCREEN = 0x4;

// Mode ENUM_CURRENT_SETTINGS is the desktop; modes from 0 are the list above.
BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNumber, DEVMODEA* mode);
// A mode enters full screen (the screen window, desktop-sized); null leaves it.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
// Whether the last successful change entered full screen.
bool IsDisplayFullScreen();

struct DesktopInfo {
  int width = 1024;
  int height = 768;
  int bitsPerPixel = 32;
  int refreshRate = 60;
};

class IDisplayBackend {
 public:
  virtual ~IDisplayBackend() = default;
  virtual DesktopInfo Desktop() = 0;
  // Shows the screen window full screen or back in its window; false on failure.
  virtual bool SetFullScreen(bool fullScreen) = 0;
};

// Null gives a fixed 1024 x 768 x 32 desktop whose full-screen switch always succeeds.
void SetDisplayBackend(IDisplayBackend* backend);
