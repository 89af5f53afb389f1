// The shake: the whole picture moved back and forth a number of times by
// scrolling the window's contents, the uncovered strips drawn black.
#include "graphics/LayerManager.h"
#include "graphics/effects/EffectHost.h"
#include "platform/api/Raster.h"
#include "platform/api/Window.h"
#include "platform/api/WindowDC.h"

bool CLayerManager::StartShake(int count, int amplitudeX, int amplitudeY, int duration) {
  if (count < 1 || duration < 1 || (amplitudeX < 1 && amplitudeY < 1)) return false;
  shakeCount = count;
  shakeAmplitudeX = amplitudeX;
  shakeAmplitudeY = amplitudeY;
  shakeDuration = duration;
  shaking = 1;
  shakePhase = 0;
  shakesDone = 0;
  shakeNextStep = 0;
  viewMode = kViewShake;
  return true;
}

void CLayerManager::TickShake(DWORD now) {
  if (!(shakeNextStep < now)) return;
  shakeNextStep = now + static_cast<DWORD>(shakeDuration / (shakeCount * 2));
  const int ax = shakeAmplitudeX;
  const int ay = shakeAmplitudeY;
  switch (shakePhase) {
    case 0:
    case 1: {
      const int factor = shakePhase == 0 ? 1 : 2;
      shakeScrollX = -factor * ax;
      shakeScrollY = -factor * ay;
      shakeMarginX = kScreenWidth - ax;
      shakeMarginY = kScreenHeight - ay;
      shakePhase = 2;
      break;
    }
    default:
      ++shakesDone;
      shakeScrollX = 2 * ax;
      shakeScrollY = 2 * ay;
      shakeMarginX = 0;
      shakeMarginY = 0;
      shakePhase = 1;
      break;
  }
  if (shakesDone != shakeCount) {
    ShakeStep();
    return;
  }
  shaking = 0;
  shakePhase = 0;
  viewMode = kViewNone;
  Redraw(kScreenRect);
  EffectHost().CompleteInstruction();
}

// Moves the window's picture by this step's scroll and draws what that
// uncovered: the displayed layer at the new offset, then the black strips.
void CLayerManager::ShakeStep() {
  HWND window = GetScreenWindow();
  CGdiRegion uncovered;
  ScrollWindowEx(window, shakeScrollX, shakeScrollY, &kScreenRect, &kScreenRect, &uncovered, nullptr, 0);
  HDC dc = GetDC(window);
  SelectClipRgn(dc, &uncovered);
  const int sign = shakePhase == 2 ? 1 : -1;
  const int left = scrollX + sign * shakeAmplitudeX;
  const int top = scrollY + sign * shakeAmplitudeY;
  Present(dc, RECT{left, top, left + kScreenWidth, top + kScreenHeight}, POINT{0, 0});
  PatBlt(dc, shakeMarginX, 0, shakeAmplitudeX, kScreenHeight, BLACKNESS);
  PatBlt(dc, 0, shakeMarginY, kScreenWidth, shakeAmplitudeY, BLACKNESS);
  ReleaseDC(window, dc);
}
