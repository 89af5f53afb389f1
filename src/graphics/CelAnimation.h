// One cel animation: a run of frames cut from a cel sheet held in a layer and
// drawn into the displayed layer, each frame for its duration. The same
// record serves as a template read from an animation file and as an active
// animation started from one.
#pragma once

#include <memory>

#include "graphics/Surface.h"
#include "platform/api/WinTypes.h"

class CLayerManager;

struct CelFrame {
  WORD sourceX = 0;
  WORD sourceY = 0;
  WORD duration = 0;  // milliseconds
  BYTE random = 0;    // the duration is drawn from 1 to it
};

class CelAnimation {
 public:
  static constexpr int kMaxFrames = 32;
  static constexpr int kTickMs = 17;

  CelAnimation() { Reset(); }
  CelAnimation(const CelAnimation&) = delete;
  CelAnimation& operator=(const CelAnimation&) = delete;

  // Clears every field and deletes the saved background.
  void Reset();
  // The placement and frames of a template; the background is not copied.
  void CopyTemplate(const CelAnimation& source);
  // The current frame number into the script variable.
  void PublishFrame() const;
  // At most one frame further when the current frame has been shown longer
  // than its duration.
  void Advance(DWORD ticks, CLayerManager& layers);
  void PickDuration();
  void Draw(CLayerManager& layers);
  // The displayed layer's pixels under the animation, for direct drawing.
  bool SaveBackground(CLayerManager& layers);
  // Puts the saved pixels back under the animation and repaints them.
  void RestoreBackground(CLayerManager& layers);

  BYTE defined;
  BYTE running;
  BYTE loop;
  BYTE startFrame;
  BYTE currentFrame;
  BYTE fileByte;
  BYTE directDraw;
  BYTE frameCount;
  WORD variable;
  WORD elapsed;
  WORD currentDuration;
  WORD x, y, width, height;
  CelFrame frames[kMaxFrames];
  BYTE layer;
  std::unique_ptr<CSurface> savedBackground;

 private:
  RECT Placement() const { return RECT{x, y, x + width, y + height}; }
};
