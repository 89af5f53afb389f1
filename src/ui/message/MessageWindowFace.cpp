// The face window: the speaker's face drawn onto the frame over its backdrop,
// and the same face for the message log.
#include <cstdio>

#include "graphics/Surface.h"
#include "ui/message/MessageWindowBase.h"
#include "ui/message/MessageWindowHost.h"

namespace {

RECT WholeOf(const CSurface& surface) {
  const SIZE size = surface.GetSize();
  return RECT{0, 0, size.cx, size.cy};
}

}  // namespace

std::unique_ptr<CSurface> CMessageWindowBase::LoadFace(int face) {
  // A number outside 0 to 4095 falls back to face 0 instead of failing. The limit also bounds the
  // name: "FW4095B" is the longest and fits the buffer easily.
  if (face < 0 || face > kFaceMaxNumber) face = 0;
  char name[16];
  std::snprintf(name, sizeof name, MessageHost().Switches().faceVariantB ? "FW%03dB" : "FW%03d", face);
  return LoadPicture(name);
}

bool CMessageWindowBase::DrawFaceWindow(int face, int x, int y, CSurface* target, bool invalidate) const {
  if (!target) return false;
  const std::unique_ptr<CSurface> image = LoadFace(face);
  if (!image) return false;
  const RECT whole = WholeOf(*image);
  // A missing backdrop is tolerated and the face is drawn without it. The backdrop is copied with
  // the face's rectangle, not its own, and has to go first so that the face lies over it.
  if (const std::unique_ptr<CSurface> backdrop = LoadPicture("FW000")) target->CopyWithAlpha(POINT{x, y}, *backdrop, whole);
  target->CopyWithAlpha(POINT{x, y}, *image, whole);
  if (invalidate) InvalidateRelative(RECT{x, y, x + whole.right, y + whole.bottom});
  return true;
}

// Draws without a backdrop and asks for no repaint, so the caller has to bring the target to the
// screen.
bool CMessageWindowBase::DrawLogFace(int face, int x, int y, CSurface* target) {
  if (!target) return false;
  const std::unique_ptr<CSurface> image = LoadFace(face);
  if (!image) return false;
  target->TransCopy(POINT{x, y}, *image, WholeOf(*image));
  return true;
}
