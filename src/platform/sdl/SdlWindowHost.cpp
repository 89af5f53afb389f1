/*
 * Keeps one SDL window, renderer and streaming texture for the screen frame, and feeds SDL's
 * events to the window layer. Poll does the regular work: it answers a raise request, drains the
 * event queue, animates the cursor and presents a frame when one is due. Both wait functions sleep
 * first and then run Poll. Whatever calls for a redraw sets presentPending_, which stays set until
 * a display frame has passed since the last present.
 */
#include "platform/sdl/SdlWindowHost.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/api/Cursor.h"
#include "platform/api/InputEvents.h"
#include "platform/api/KeyState.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/ScreenFrame.h"
#include "platform/api/VirtualKeys.h"
#include "platform/sdl/SdlKeyMap.h"

// Last: on X11 it brings in the Xlib headers and their macros.
#include <SDL_syswm.h>

namespace {

constexpr int kWidth = CScreenFrame::kWidth;
constexpr int kHeight = CScreenFrame::kHeight;
// An idle wait never outlasts one animation period, so a frame still due
// (or a message posted by another thread) waits at most that long.
constexpr DWORD kMaxIdleWaitMs = 17;

int ButtonVirtualKey(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    default: return 0;
  }
}

// Whether the machine has a graphics device to render with: without one an
// accelerated renderer is a software rasteriser (loading it costs a tenth of
// a second and a hundred megabytes), and SDL's own software renderer draws
// our one texture as fast. SDL_RENDER_DRIVER, when set, chooses instead.
bool HasRenderDevice() {
  std::error_code error;
  // A missing /dev/dri sets the error code instead of throwing and leaves nothing to iterate, so
  // the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
}

// Must run before the renderer is created, because SDL picks the driver then.
void ChooseRenderer() {
  if (std::getenv("SDL_RENDER_DRIVER") != nullptr || HasRenderDevice()) return;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // The window's own surface then goes straight to the X server, not
  // through a rasterised texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

CSdlWindowHost::~CSdlWindowHost() { ScreenWindowDestroyed(); }

// At 200 dots per inch the division gives 2.08, cut to 2. On a 1920 x 1080 desktop the doubled
// height of 1200 does not fit, so the loop steps back to 1. An unknown density or desktop mode
// gives 1 too.
int CSdlWindowHost::ScaleFactor() const {
  float ddpi = 0;
  SDL_DisplayMode desktop;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return 1;
  // Twice the size from 192 dots per inch on, as long as the window fits the desktop.
  int factor = std::max(1, static_cast<int>(ddpi / 96.0f));
  while (factor > 1 && (kWidth * factor > desktop.w || kHeight * factor > desktop.h)) --factor;
  return factor;
}

void CSdlWindowHost::ScreenWindowCreated(HWND, const std::string& title, const RECT& rect) {
  ScreenWindowDestroyed();
  int factor = ScaleFactor();
  ChooseRenderer();
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullScreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), rect.left, rect.top, kWidth * factor, kHeight * factor, flags);
  if (!window_) {
    SDL_Log("cannot create the window: %s", SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SDL_Log("cannot draw into the window: %s", SDL_GetError());
    return;
  }
  // SDL reads this hint when a texture is created, so it has to come before SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  SDL_DisplayMode mode;
  int rate = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  // With a counter of 1,000,000,000 ticks per second and a 60 Hz display this is 16,666,666 ticks.
  frameTicks_ = SDL_GetPerformanceFrequency() / static_cast<Uint64>(rate);
  presentPending_ = true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  displayFd_ = SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11
                   ? ConnectionNumber(info.info.x11.display)
                   : -1;
}

// Releases the texture before its renderer and the renderer before its window, then clears the
// pointers so that a repeated call does nothing. CSdlPlatform calls it ahead of SDL_Quit, because
// its windows_ member is destroyed only afterwards.
void CSdlWindowHost::ScreenWindowDestroyed() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  displayFd_ = -1;
}

void CSdlWindowHost::ShowScreenWindow(bool visible) {
  if (!window_) return;
  if (visible) {
    SDL_ShowWindow(window_);
    presentPending_ = true;
  } else {
    SDL_HideWindow(window_);
  }
}

void CSdlWindowHost::MinimizeScreenWindow(bool minimized) {
  if (!window_) return;
  if (minimized) SDL_MinimizeWindow(window_);
  else SDL_RestoreWindow(window_);
}

void CSdlWindowHost::SetScreenWindowTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void CSdlWindowHost::MoveScreenWindow(int x, int y) {
  if (window_ && !fullScreen_) SDL_SetWindowPosition(window_, x, y);
}

void CSdlWindowHost::SetScreenWindowTopmost(bool topmost) {
  if (window_) SDL_SetWindowAlwaysOnTop(window_, topmost ? SDL_TRUE : SDL_FALSE);
}

void CSdlWindowHost::RaiseScreenWindow() {
  if (window_) SDL_RaiseWindow(window_);
}

bool CSdlWindowHost::SetFullScreen(bool fullScreen) {
  // Stored even without a window: ScreenWindowCreated then adds the full-screen flag.
  fullScreen_ = fullScreen;
  if (!window_) return true;
  presentPending_ = true;
  return SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

// From frame pixels to window coordinates: through the letterbox viewport and its scale.
SDL_Point CSdlWindowHost::FrameToWindow(LONG x, LONG y) const {
  // Example: a 1920 x 1200 output shows the frame at scale 2, 1600 pixels wide between bars of
  // 160. SDL gives the viewport in unscaled units, so its x is 80, and frame x 100 becomes (80 +
  // 100) * 2 = 360.
  SDL_Rect viewport;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  int outputW = 0, outputH = 0, windowW = 0, windowH = 0;
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  SDL_GetWindowSize(window_, &windowW, &windowH);
  // A high-density renderer can have more pixels than the window has units: 3200 against 1600
  // gives 0.5.
  float toWindow = outputW > 0 ? static_cast<float>(windowW) / static_cast<float>(outputW) : 1.0f;
  return {static_cast<int>(std::lround((viewport.x + x) * scaleX * toWindow)),
          static_cast<int>(std::lround((viewport.y + y) * scaleY * toWindow))};
}

void CSdlWindowHost::ClipCursor(const RECT* clientRect) {
  if (!window_ || !renderer_) return;
  if (!clientRect) {
    SDL_SetWindowMouseRect(window_, nullptr);
    return;
  }
  const SDL_Point topLeft = FrameToWindow(clientRect->left, clientRect->top);
  const SDL_Point bottomRight = FrameToWindow(clientRect->right, clientRect->bottom);
  SDL_Rect area = {topLeft.x, topLeft.y, std::max(1, bottomRight.x - topLeft.x), std::max(1, bottomRight.y - topLeft.y)};
  SDL_SetWindowMouseRect(window_, &area);
}

// SDL reports the warp as a motion event, which becomes the WM_MOUSEMOVE.
void CSdlWindowHost::WarpCursor(int clientX, int clientY) {
  if (!window_ || !renderer_) return;
  const SDL_Point point = FrameToWindow(clientX, clientY);
  SDL_WarpMouseInWindow(window_, point.x, point.y);
}

DWORD CSdlWindowHost::NativeWindowId() {
  if (!window_) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<DWORD>(info.info.x11.window);
#endif
  return 0;
}

void CSdlWindowHost::Poll() {
  // The exchange takes and clears the request in one step, so one arriving later from another
  // thread is kept for the next pass. Without a window the request is dropped.
  if (raiseRequested_.exchange(false) && window_) {
    InputMinimize(false);
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  AnimateCursor();
  PresentWhenDue();
}

// SDL's own wait turns into a loop of 1 ms sleeps while joysticks are open;
// on X the wait sleeps on the server connection instead, woken by any input.
void CSdlWindowHost::WaitBetweenIdlePasses(DWORD milliseconds) {
  const int wait = static_cast<int>(std::min<DWORD>(milliseconds, kMaxIdleWaitMs));
  // Events already in SDL's queue would not wake a sleep on the connection, so it sleeps only when
  // the queue is empty.
  if (wait > 0 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
    if (displayFd_ >= 0) {
      pollfd connection{displayFd_, POLLIN, 0};
      ::poll(&connection, 1, wait);
    } else {
      SDL_WaitEventTimeout(nullptr, wait);
    }
  }
  Poll();
}

void CSdlWindowHost::WaitForInput(DWORD milliseconds) {
  // The null event leaves what arrived in the queue for Poll. The minimum is taken before the
  // cast, so 0xFFFFFFFF becomes 100 and not a negative timeout.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<DWORD>(milliseconds, 100)));
  Poll();
}

void CSdlWindowHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: InputClose(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    // With a logical size set on the renderer, SDL reports mouse positions in frame pixels
    // already, so they pass on unconverted.
    case SDL_MOUSEMOTION: InputMouseMove(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (int vk = ButtonVirtualKey(event.button.button))
        InputMouseButton(vk, event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
      break;
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports the opposite sign, so it is turned back. Two notches give 240; a
      // purely horizontal turn gives 0 and sends nothing.
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches) InputMouseWheel(notches * 120);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (int vk = VirtualKeyOfSdlKey(event.key.keysym))
        InputKey(vk, event.type == SDL_KEYDOWN, event.key.repeat != 0);
      break;
    default: break;
  }
}

void CSdlWindowHost::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: InputActivate(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: InputActivate(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: InputMinimize(true); break;
    case SDL_WINDOWEVENT_RESTORED: InputMinimize(false); break;
    case SDL_WINDOWEVENT_CLOSE: InputClose(); break;
    case SDL_WINDOWEVENT_LEAVE: {
      int x = 0, y = 0;
      SDL_GetGlobalMouseState(&x, &y);
      InputCursorOutside(x, y);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: presentPending_ = true; break;
    default: break;
  }
}

void CSdlWindowHost::PresentWhenDue() {
  if (!renderer_ || !texture_) return;
  // Kept in presentPending_, so the early return below does not lose the change. At 60 Hz a change
  // 5 ms after the last present waits until a Poll about 16.7 ms after it.
  if (CScreenFrame::Instance().TakeChanged()) presentPending_ = true;
  if (!presentPending_) return;
  // At most one present per display frame; a change in between waits for the next one.
  Uint64 now = SDL_GetPerformanceCounter();
  if (lastPresent_ && now - lastPresent_ < frameTicks_) return;
  lastPresent_ = now;
  presentPending_ = false;
  Present();
}

void CSdlWindowHost::Present() {
  CScreenFrame& frame = CScreenFrame::Instance();
  {
    // The frame is locked only while its pixels are copied; presenting can wait for the display
    // and runs unlocked. A row is 800 * 4 = 3200 bytes.
    auto lock = frame.Lock();
    SDL_UpdateTexture(texture_, nullptr, frame.Pixels(), kWidth * 4);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  frameDump_.Write(renderer_);
  SDL_RenderPresent(renderer_);
}

void CSdlWindowHost::ForgetEventsOfModalBox() {
  // Pumping first brings waiting input into the queue, so that the flush below catches it.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  SDL_Event events[64];
  // Keep every window event but the focus changes the box itself caused.
  int count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < count; ++i) {
    Uint8 kind = events[i].window.event;
    if (kind == SDL_WINDOWEVENT_FOCUS_GAINED || kind == SDL_WINDOWEVENT_FOCUS_LOST || kind == SDL_WINDOWEVENT_ENTER ||
        kind == SDL_WINDOWEVENT_LEAVE)
      continue;
    SDL_PushEvent(&events[i]);
  }
  // The flushed events may include releases; without this a mouse button held when the box opened
  // could still count as down.
  ResyncDevices();
  presentPending_ = true;
}

void CSdlWindowHost::ResyncDevices() {
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  SetPhysicalKeyState(VK_LBUTTON, (buttons & SDL_BUTTON_LMASK) != 0);
  SetPhysicalKeyState(VK_RBUTTON, (buttons & SDL_BUTTON_RMASK) != 0);
  SetPhysicalKeyState(VK_MBUTTON, (buttons & SDL_BUTTON_MMASK) != 0);
  int count = 0;
  const SdlScancodeKey* keys = SdlScancodeKeys(&count);
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  // Both Enter keys share VK_RETURN. The main one comes first in the table, so an idle keypad
  // Enter would overwrite it with "up" if it were not skipped.
  for (int i = 0; i < count; ++i)
    if (keys[i].scancode != SDL_SCANCODE_KP_ENTER) SetPhysicalKeyState(keys[i].vk, state[keys[i].scancode] != 0);
}
