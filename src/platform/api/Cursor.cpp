/*
 * Keeps the cursor handles, the cursor now shown and the window holding the mouse, and passes
 * changes on to a replaceable backend. A handle describes a system shape or an image; the
 * backend's own cursor for it is made when first shown and remade after a backend change.
 * SetCursor starts a cursor at step 0, and repeated AnimateCursor calls move it on by the clock.
 * All of this shares one state object without a lock, so the calls belong on one thread.
 */
#include "platform/api/Cursor.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/Clock.h"
#include "platform/api/CursorBackend.h"
#include "platform/api/Window.h"

// What stands behind a cursor handle: a system shape, or an image with its
// frames; and the desktop cursors the backend made of it, one per frame.
struct HICON__ {
  // When set, the shape decides what is drawn and the image stays unused.
  std::optional<SystemCursorShape> shape;
  CursorImage image;
  bool shared = false;
  // Sized at the first showing; a null entry means the current backend has not made that frame
  // yet.
  std::vector<void*> desktop;
};

namespace {

struct SystemCursorName {
  UINT_PTR ordinal;
  std::optional<SystemCursorShape> shape;  // none: drawn here, the desktop has no such shape
};

constexpr std::array<SystemCursorName, 12> kSystemCursors = {{
    {32512, SystemCursorShape::Arrow},
    {32513, SystemCursorShape::IBeam},
    {32514, SystemCursorShape::Wait},
    {32515, SystemCursorShape::Cross},
    {32516, std::nullopt},  // the up arrow
    {32642, SystemCursorShape::SizeNwse},
    {32643, SystemCursorShape::SizeNesw},
    {32644, SystemCursorShape::SizeWe},
    {32645, SystemCursorShape::SizeNs},
    {32646, SystemCursorShape::SizeAll},
    {32648, SystemCursorShape::No},
    {32650, SystemCursorShape::AppStarting},
}};

// The up arrow: 'X' black outline, '.' white, ' ' clear; the hot spot is the tip.
constexpr std::array<const char*, 16> kUpArrowRows = {{
    "       X       ",
    "      X.X      ",
    "     X...X     ",
    "    X.....X    ",
    "   X.......X   ",
    "  X.........X  ",
    " XXXXX...XXXXX ",
    "     X...X     ",
    "     X...X     ",
    "     X...X     ",
    "     X...X     ",
    "     X...X     ",
    "     X...X     ",
    "     X...X     ",
    "     X...X     ",
    "     XXXXX     ",
}};

struct CursorState {
  ICursorBackend* backend = nullptr;
  // Slot i belongs to kSystemCursors[i] and stays null until LoadCursorA first asks for it.
  std::array<std::unique_ptr<HICON__>, kSystemCursors.size()> system;
  std::vector<std::unique_ptr<HICON__>> own;
  HCURSOR shown = nullptr;
  DWORD shownSince = 0;
  std::size_t shownStep = 0;
  HWND capture = nullptr;
};

CursorState& State() {
  static CursorState state;
  return state;
}

CursorImage UpArrowImage() {
  CursorFrame frame;
  // The rows are 15 characters wide, so the hot spot lands at x = 15 / 2 = 7, the column of the
  // tip; hotY keeps its 0 for the top row.
  frame.width = static_cast<int>(std::char_traits<char>::length(kUpArrowRows[0]));
  frame.height = static_cast<int>(kUpArrowRows.size());
  frame.hotX = frame.width / 2;
  for (const char* row : kUpArrowRows) {
    for (int x = 0; x < frame.width; ++x) {
      frame.pixels.push_back(row[x] == 'X' ? 0xFF000000u : row[x] == '.' ? 0xFFFFFFFFu : 0u);
    }
  }
  CursorImage image;
  image.frames.push_back(std::move(frame));
  image.steps.push_back({0, 0});
  return image;
}

// Compares addresses without reading through the handle, so callers can test one that may already
// be freed before they use its fields.
bool IsKnown(HCURSOR cursor) {
  CursorState& s = State();
  if (!cursor) return false;
  if (std::any_of(s.system.begin(), s.system.end(), [cursor](const auto& c) { return c.get() == cursor; })) return true;
  return std::any_of(s.own.begin(), s.own.end(), [cursor](const auto& c) { return c.get() == cursor; });
}

void DropDesktopCursors(HICON__& cursor, ICursorBackend* backend) {
  for (void*& made : cursor.desktop) {
    if (made && backend) backend->DestroyCursor(made);
    made = nullptr;
  }
}

// The backend's cursor for one frame, made on first use.
void* DesktopCursor(HICON__& cursor, std::size_t frame) {
  ICursorBackend* backend = State().backend;
  if (!backend) return nullptr;
  // A system shape needs a single entry, an image one per frame. Later calls ask for the same size
  // and so keep the cursors already made.
  cursor.desktop.resize(cursor.shape ? 1 : cursor.image.frames.size());
  if (frame >= cursor.desktop.size()) return nullptr;
  void*& made = cursor.desktop[frame];
  if (!made) {
    made = cursor.shape ? backend->CreateSystemCursor(*cursor.shape) : backend->CreateImageCursor(cursor.image.frames[frame]);
  }
  return made;
}

std::size_t FrameOfStep(const HICON__& cursor, std::size_t step) {
  return cursor.shape || cursor.image.steps.empty() ? 0 : cursor.image.steps[step].frame;
}

void ShowOnBackend(HCURSOR cursor, std::size_t step) {
  ICursorBackend* backend = State().backend;
  if (!backend) return;
  backend->ShowCursor(cursor ? DesktopCursor(*cursor, FrameOfStep(*cursor, step)) : nullptr);
}

// The step an animation shows after `elapsed` milliseconds (it loops).
std::size_t StepAt(const CursorImage& image, DWORD elapsed) {
  // With steps of 100 and 50 ms the loop lasts 150 ms. At 270 ms, 270 % 150 = 120 is past the
  // first step, and the 20 left fall in step 1. A total of 0 has to return early, as the remainder
  // would divide by zero.
  DWORD total = 0;
  for (const CursorImage::Step& step : image.steps) total += step.milliseconds;
  if (total == 0) return 0;
  DWORD at = elapsed % total;
  for (std::size_t i = 0; i < image.steps.size(); ++i) {
    if (at < image.steps[i].milliseconds) return i;
    at -= image.steps[i].milliseconds;
  }
  return 0;
}

}  // namespace

void SetCursorBackend(ICursorBackend* backend) {
  CursorState& s = State();
  // Desktop cursors must go back to the backend that made them, so this runs before s.backend
  // changes, and the old backend must still be alive at this point.
  for (auto& cursor : s.system) {
    if (cursor) DropDesktopCursors(*cursor, s.backend);
  }
  for (auto& cursor : s.own) DropDesktopCursors(*cursor, s.backend);
  if (s.capture && s.backend) s.backend->CaptureMouse(false);
  s.capture = nullptr;
  s.backend = backend;
}

ICursorBackend* GetCursorBackend() { return State().backend; }

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
  if (instance) return nullptr;
  const UINT_PTR ordinal = reinterpret_cast<UINT_PTR>(name);
  for (std::size_t i = 0; i < kSystemCursors.size(); ++i) {
    if (kSystemCursors[i].ordinal != ordinal) continue;
    std::unique_ptr<HICON__>& cursor = State().system[i];
    if (!cursor) {
      cursor = std::make_unique<HICON__>();
      cursor->shared = true;
      cursor->shape = kSystemCursors[i].shape;
      if (!cursor->shape) cursor->image = UpArrowImage();
    }
    return cursor.get();
  }
  return nullptr;
}

HCURSOR CreateCursorFromImage(const CursorImage& image) {
  if (image.frames.empty() || image.steps.empty()) return nullptr;
  auto cursor = std::make_unique<HICON__>();
  cursor->image = image;
  // The list holds pointers, so a handle keeps its address while the list grows or loses other
  // cursors.
  State().own.push_back(std::move(cursor));
  return State().own.back().get();
}

HCURSOR LoadCursorFromMemory(std::span<const BYTE> file) {
  std::optional<CursorImage> image = ReadCursorFile(file);
  return image ? CreateCursorFromImage(*image) : nullptr;
}

BOOL DestroyCursor(HCURSOR cursor) {
  CursorState& s = State();
  if (!IsKnown(cursor)) return FALSE;
  // System cursors are shared by all who load them; success is reported, but nothing is freed.
  if (cursor->shared) return TRUE;
  // The desktop would go on drawing a freed cursor: the arrow takes its place.
  if (s.shown == cursor) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  // This has to come before the erase, which frees the object and with it the list of desktop
  // cursors.
  DropDesktopCursors(*cursor, s.backend);
  std::erase_if(s.own, [cursor](const auto& c) { return c.get() == cursor; });
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorState& s = State();
  HCURSOR previous = s.shown;
  // An unknown handle changes nothing, while null goes through and hides the cursor.
  if (cursor && !IsKnown(cursor)) return previous;
  s.shown = cursor;
  // The animation clock restarts on every call, even when the same cursor is set again.
  s.shownSince = timeGetTime();
  s.shownStep = 0;
  ShowOnBackend(cursor, 0);
  return previous;
}

HCURSOR GetCursor() { return State().shown; }

void AnimateCursor() {
  CursorState& s = State();
  if (!s.shown || s.shown->shape || s.shown->image.steps.size() < 2) return;
  // The difference is unsigned, so it stays right when the millisecond clock wraps round.
  const std::size_t step = StepAt(s.shown->image, timeGetTime() - s.shownSince);
  // Polling may be far more frequent than the steps; the backend hears only of a change.
  if (step == s.shownStep) return;
  s.shownStep = step;
  ShowOnBackend(s.shown, step);
}

HWND SetCapture(HWND hwnd) {
  CursorState& s = State();
  // Asked through GetCapture, so that a window destroyed while it held the mouse is reported as
  // null.
  HWND previous = GetCapture();
  if (!IsWindow(hwnd)) return previous;
  s.capture = hwnd;
  if (s.backend) s.backend->CaptureMouse(true);
  return previous;
}

BOOL ReleaseCapture() {
  CursorState& s = State();
  // The backend is told only if a capture was recorded, so releasing twice does no more than
  // releasing once.
  if (s.capture && s.backend) s.backend->CaptureMouse(false);
  s.capture = nullptr;
  return TRUE;
}

HWND GetCapture() {
  HWND capture = State().capture;
  return capture && IsWindow(capture) ? capture : nullptr;
}
