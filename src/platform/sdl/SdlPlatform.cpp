#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include "platform/api/Clock.h"

CSdlPlatform::CSdlPlatform() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
  } else {
    started_ = true;
  }
  // Boxes work without video too (they fall back to the terminal).
  SetMessageBoxBackend(&boxes_);
  if (started_) SetDisplayBackend(&display_);
}

CSdlPlatform::~CSdlPlatform() {
  SetDisplayBackend(nullptr);
  SetMessageBoxBackend(nullptr);
  if (started_) SDL_Quit();
}
