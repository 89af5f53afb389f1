/*
 * Builds, shows and frees SDL cursors that callers hold as untyped handles. A handle comes from
 * one of the two create methods, goes to ShowCursor as often as needed and ends in DestroyCursor.
 * Creation can fail with null, and ShowCursor reads null as a request to hide the pointer.
 */
#include "platform/sdl/SdlCursors.h"

#include <SDL.h>

namespace {

SDL_SystemCursor SdlShape(SystemCursorShape shape) {
  switch (shape) {
    case SystemCursorShape::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case SystemCursorShape::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
    case SystemCursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursorShape::No: return SDL_SYSTEM_CURSOR_NO;
    case SystemCursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case SystemCursorShape::SizeNesw: return SDL_SYSTEM_CURSOR_SIZENESW;
    case SystemCursorShape::SizeNs: return SDL_SYSTEM_CURSOR_SIZENS;
    case SystemCursorShape::SizeNwse: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case SystemCursorShape::SizeWe: return SDL_SYSTEM_CURSOR_SIZEWE;
    case SystemCursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
  }
  // Reached only by a value outside the cases above, which then gets the plain arrow.
  return SDL_SYSTEM_CURSOR_ARROW;
}

}  // namespace

void* CSdlCursors::CreateSystemCursor(SystemCursorShape shape) { return SDL_CreateSystemCursor(SdlShape(shape)); }

void* CSdlCursors::CreateImageCursor(const CursorFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return nullptr;
  // The surface below reads width * height pixels straight from this buffer, so the count must
  // match exactly: a 32 x 32 frame needs 1024. Widening before the multiplication keeps large
  // sizes from overflowing int.
  if (frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return nullptr;
  }
  // SDL copies the pixels into the cursor, so the surface may borrow them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.pixels.data()),
                                                            frame.width, frame.height, 32, frame.width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, frame.hotX, frame.hotY);
  // The surface is released whether or not the cursor was made; a failed cursor is returned as
  // null.
  SDL_FreeSurface(surface);
  return cursor;
}

void CSdlCursors::DestroyCursor(void* cursor) { SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor)); }

void CSdlCursors::ShowCursor(void* cursor) {
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
  SDL_ShowCursor(SDL_ENABLE);
}

void CSdlCursors::CaptureMouse(bool capture) { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }
