/*
 * Steps one cel animation through time and draws its current frame into the displayed layer.
 * Advance adds up the time, moves to the next frame, picks its duration, draws it and publishes
 * its number. A directly drawn cel is masked over a saved background, which SaveBackground must
 * take while the cel itself is not in the picture; otherwise the layer manager copies the frame's
 * rectangle from the sheet's layer.
 */
#include "graphics/CelAnimation.h"

#include <cstring>

#include "graphics/GraphicsHost.h"
#include "graphics/LayerManager.h"
#include "platform/api/Random.h"
#include "platform/api/ScopedBitmapDC.h"

void CelAnimation::Reset() {
  defined = running = loop = startFrame = currentFrame = fileByte = directDraw = frameCount = 0;
  variable = elapsed = currentDuration = 0;
  x = y = width = height = 0;
  for (CelFrame& frame : frames) frame = CelFrame{};
  layer = 0;
  savedBackground.reset();
}

void CelAnimation::CopyTemplate(const CelAnimation& source) {
  defined = source.defined;
  layer = source.layer;
  fileByte = source.fileByte;
  directDraw = source.directDraw;
  frameCount = source.frameCount;
  x = source.x;
  y = source.y;
  width = source.width;
  height = source.height;
  std::memcpy(frames, source.frames, sizeof frames);
}

void CelAnimation::PublishFrame() const { GraphicsHost().SetVariable(variable, currentFrame); }

void CelAnimation::Advance(DWORD ticks, CLayerManager& layers) {
  elapsed = static_cast<WORD>(elapsed + ticks * kTickMs);
  // The comparison is strict: at 17 ms a tick, a frame of 34 ms is still shown after two ticks
  // (34) and changes on the third (51).
  if (!(currentDuration < elapsed)) return;
  // The time beyond the duration is dropped: one call moves one frame at most.
  elapsed = 0;
  currentFrame = currentFrame + 1 < frameCount ? static_cast<BYTE>(currentFrame + 1) : 0;
  PickDuration();
  Draw(layers);
  // Without loop the animation ends as soon as its last frame is drawn, and that frame stays in
  // the picture.
  if (currentFrame + 1 == frameCount && loop == 0) running = 0;
  PublishFrame();
}

// Reads currentFrame, so callers set that first. A random frame of duration 100 gets 1 to 100 ms,
// drawn anew each time the frame comes up.
void CelAnimation::PickDuration() {
  const CelFrame& frame = frames[currentFrame % kMaxFrames];
  // A random frame of duration 0 has no range to draw from; it stays 0.
  currentDuration = frame.random != 0 && frame.duration != 0
                        ? static_cast<WORD>(NextRandom() % frame.duration + 1)
                        : frame.duration;
}

void CelAnimation::Draw(CLayerManager& layers) {
  const CelFrame& frame = frames[currentFrame % kMaxFrames];
  if (directDraw != 0) {
    // Without a displayed layer there is nothing to draw into.
    CSurface* displayed = layers.CurrentLayer();
    if (displayed == nullptr) return;
    {
      // The inner scope ends the device context's life before the changed rectangle is repainted.
      CScopedBitmapDC dc(displayed->ColourBitmap());
      // The background goes down first to wipe out the previous cel, whose pixels would otherwise
      // show wherever the new one is masked out.
      if (savedBackground) savedBackground->BltToDC(dc, RECT{0, 0, width, height}, POINT{x, y});
      if (const CSurface* sheet = layers.GetLayer(layer))
        sheet->MaskBltToDC(dc, RECT{frame.sourceX, frame.sourceY, frame.sourceX + width, frame.sourceY + height},
                           POINT{x, y});
    }
    layers.RedrawDisplayedRect(Placement());
  } else if (layers.GetLayer(layer) != nullptr) {
    layers.CopyLayerRect(layer, frame.sourceX, frame.sourceY, width, height, layers.GetDisplayedLayer(), x, y);
  }
  // The new frame may have covered a popup window, so the popups are redrawn last.
  GraphicsHost().RedrawPopups();
}

bool CelAnimation::SaveBackground(CLayerManager& layers) {
  const CSurface* displayed = layers.CurrentLayer();
  if (displayed == nullptr || width == 0 || height == 0) return false;
  // A bitmap made earlier is used again, as after a move. Its size still fits because Start resets
  // the animation, and with it the bitmap, before copying a template of another size.
  if (!savedBackground) {
    auto bitmap = std::make_unique<CSurface>();
    if (!bitmap->Create32(width, height, 1)) return false;
    savedBackground = std::move(bitmap);
  }
  CScopedBitmapDC dc(savedBackground->ColourBitmap());
  displayed->BltToDC(dc, Placement(), POINT{0, 0});
  return true;
}

void CelAnimation::RestoreBackground(CLayerManager& layers) {
  CSurface* displayed = layers.CurrentLayer();
  if (displayed == nullptr || !savedBackground) return;
  {
    CScopedBitmapDC dc(displayed->ColourBitmap());
    savedBackground->BltToDC(dc, RECT{0, 0, width, height}, POINT{x, y});
  }
  layers.RedrawDisplayedRect(Placement());
}
