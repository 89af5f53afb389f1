/*
 * Copies the renderer's current output into a 24-bit surface and saves it, doing nothing when no
 * path was set.
 */
#include "platform/sdl/SdlFrameDump.h"

#include <cstdio>

CSdlFrameDump::CSdlFrameDump() {
  if (const char* path = SDL_getenv("SL_PRESENTED_FRAME_BMP")) path_ = path;
}

void CSdlFrameDump::Write(SDL_Renderer* renderer) const {
  if (path_.empty()) return;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return;
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_BGR24);
  if (!frame) return;
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_BGR24, frame->pixels, frame->pitch) == 0) {
    // The partial file lies beside the final one, so the rename stays within one file system.
    const std::string partial = path_ + ".part";
    if (SDL_SaveBMP(frame, partial.c_str()) == 0) std::rename(partial.c_str(), path_.c_str());
  }
  SDL_FreeSurface(frame);
}
