// Slide sprites: pictures that move across the background snapshot on game
// time, each restoring what it covered before the next frame is drawn.
#include <algorithm>
#include <cstdlib>

#include "graphics/Surface.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/UiPanel.h"

namespace {

// The distance covered after t of the duration ms, toward the travel's sign.
LONG Progress(LONG travel, DWORD t, DWORD durationMs) {
  // Works on the absolute distance in 64 bits and puts the sign back afterwards: travel -300 after
  // 250 of 1000 ms gives -75. The duration must not be 0; DrawSlide calls this only while t is
  // below it.
  const long long covered = std::llabs(travel) * static_cast<long long>(t) / durationMs;
  return static_cast<LONG>(travel < 0 ? -covered : covered);
}

RECT SizeRect(const CSurface& surface) {
  const SIZE size = surface.GetSize();
  return RECT{0, 0, size.cx, size.cy};
}

}  // namespace

bool CUiPanel::StartSlide(int srcSlot, const RECT* srcRect, const SIZE* size, const POINT* start, const POINT* end,
                          DWORD durationMs, DWORD delayMs) {
  // Also false when no sprite is free or there is no snapshot to draw on.
  if (!SlotSurface(srcSlot) || !srcRect || !size || !start || !end) return false;
  const int index = FindFreeSlide();
  if (index == kNoItem) return false;
  CSurface* snapshot = PanelHost().GetBackgroundSnapshot();
  if (!snapshot) return false;
  SlideSprite& sprite = slides[index];
  sprite.srcSlot = srcSlot;
  sprite.srcRect = *srcRect;
  sprite.size = *size;
  // Signed: a move to the left or upward has a negative part.
  sprite.travel = POINT{end->x - start->x, end->y - start->y};
  sprite.start = *start;
  sprite.end = *end;
  sprite.current = *start;
  sprite.durationMs = durationMs;
  // The delay is built into the start time, so a waiting sprite needs no state of its own.
  sprite.startTime = now + delayMs;
  // The saved background covers the whole path, so that every frame drawn
  // along it is wiped again.
  sprite.backgroundAt = POINT{std::min(start->x, end->x), std::min(start->y, end->y)};
  // A picture 50 wide that travels 200 either way needs 250 saved columns.
  const int width = size->cx + std::abs(sprite.travel.x);
  const int height = size->cy + std::abs(sprite.travel.y);
  auto background = std::make_unique<CSurface>();
  if (width <= 0 || height <= 0 || !background->Create32(width, height, 1)) {
    // Without a saved background the slide is dropped and its entry stays free, yet the call still
    // returns true.
    FreeSlide(index);
    return true;
  }
  background->Copy(POINT{0, 0}, *snapshot,
                   RECT{sprite.backgroundAt.x, sprite.backgroundAt.y, sprite.backgroundAt.x + width,
                        sprite.backgroundAt.y + height});
  sprite.background = std::move(background);
  // Set last, because FindFreeSlide goes by this flag alone.
  sprite.active = 1;
  slidesRunning = 1;
  return true;
}

bool CUiPanel::StartSlideXY(int srcSlot, int srcX, int srcY, int width, int height, int startX, int startY, int endX,
                            int endY, DWORD durationMs, DWORD delayMs) {
  // The source rectangle and the size agree here, so the picture moves unscaled.
  const RECT srcRect{srcX, srcY, srcX + width, srcY + height};
  const SIZE size{width, height};
  const POINT start{startX, startY};
  const POINT end{endX, endY};
  return StartSlide(srcSlot, &srcRect, &size, &start, &end, durationMs, delayMs);
}

void CUiPanel::FreeSlide(int index) {
  if (index < 0 || index >= kSlideCount) return;
  slides[index].background.reset();
  slides[index] = SlideSprite{};
}

int CUiPanel::FindFreeSlide() const {
  for (int i = 0; i < kSlideCount; ++i) {
    if (!slides[i].active) return i;
  }
  return kNoItem;
}

void CUiPanel::ReleaseSlides() {
  // Frees the saved backgrounds without copying them back, so what was last drawn stays on the
  // snapshot.
  for (int i = 0; i < kSlideCount; ++i) FreeSlide(i);
  slidesRunning = 0;
}

// Before its start a sprite waits at its start point; after its duration it
// rests at its end point.
void CUiPanel::DrawSlide(SlideSprite& sprite, bool& moving) {
  POINT at = sprite.end;
  if (now < sprite.startTime) {
    at = sprite.start;
    // Waiting counts as moving; otherwise StepSlides would release the sprite before it set off.
    moving = true;
  } else if (const DWORD t = now - sprite.startTime; t < sprite.durationMs) {
    at = POINT{sprite.start.x + Progress(sprite.travel.x, t, sprite.durationMs),
               sprite.start.y + Progress(sprite.travel.y, t, sprite.durationMs)};
    sprite.current = at;
    moving = true;
  }
  // A source slot emptied meanwhile draws nothing, but the sprite's time runs on. Presenting is
  // left to StepSlides, once for all sprites.
  if (const CSurface* source = SlotSurface(sprite.srcSlot)) BlitToScreen(at, source, sprite.srcRect, 1, false);
}

void CUiPanel::StepSlides() {
  if (CSurface* snapshot = PanelHost().GetBackgroundSnapshot()) {
    // All backgrounds go back before any sprite is drawn. Restoring and drawing one by one would
    // let a later restore wipe a sprite just drawn on the same spot.
    for (const SlideSprite& sprite : slides) {
      if (!sprite.background) continue;
      const RECT saved = SizeRect(*sprite.background);
      snapshot->Copy(sprite.backgroundAt, *sprite.background, saved);
      AddDirtyRect(sprite.backgroundAt.x, sprite.backgroundAt.y, sprite.backgroundAt.x + saved.right,
                   sprite.backgroundAt.y + saved.bottom);
    }
  }
  bool moving = false;
  for (SlideSprite& sprite : slides) {
    if (sprite.active) DrawSlide(sprite, moving);
  }
  // Sprites that have arrived are kept and redrawn while any other still waits or moves.
  if (moving) {
    Present();
    return;
  }
  // The last frame has just been drawn at the end points, and it stays because nothing restores it
  // after this.
  ReleaseSlides();
  Present();
}

void CUiPanel::FinishSlides() {
  for (SlideSprite& sprite : slides) {
    // With start and duration at 0 no sprite is waiting or under way, so the step below draws each
    // active one at its end point, even one still in its delay, and releases them all.
    sprite.durationMs = 0;
    sprite.startTime = 0;
  }
  StepSlides();
}
