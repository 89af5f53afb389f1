#include "platform/sdl/SdlDisplay.h"

#include <SDL.h>

DesktopInfo CSdlDisplay::Desktop() {
  DesktopInfo info;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return info;
  info.width = mode.w;
  info.height = mode.h;
  int bits = SDL_BITSPERPIXEL(mode.format);
  // A 32-bit desktop reports 24 colour bits; the device context of such a desktop says 32.
  info.bitsPerPixel = bits == 24 ? 32 : bits;
  if (mode.refresh_rate > 0) info.refreshRate = mode.refresh_rate;
  return info;
}
