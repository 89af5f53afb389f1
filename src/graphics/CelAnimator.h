// The layer manager's 16 active cel animations and the 16 templates of the
// animation file loaded last. Templates may start animations only while they
// are open; playing, stopping and resuming need them closed again.
#pragma once

#include <array>

#include "graphics/CelAnimation.h"

class CLayerManager;

class CCelAnimator {
 public:
  static constexpr int kCount = 16;

  explicit CCelAnimator(CLayerManager& layers);
  CCelAnimator(const CCelAnimator&) = delete;
  CCelAnimator& operator=(const CCelAnimator&) = delete;

  // The cel sheet of the named animation file for layer i (the caller owns
  // it), with the templates read; null when refused or unreadable.
  std::unique_ptr<CSurface> LoadFile(BYTE i, const char* name);
  void UnloadTemplates();
  bool Start(int a, int t, int start, int variable);
  void PlayRange(int first, int last);
  void StopRange(int keep, int first, int last);
  void ResumeRange(int first, int last);
  void SetLoop(int a, int flag);
  void Move(int a, int x, int y);
  void Tick(DWORD ticks);

  bool UsesLayer(int layer) const;
  void ResetForLayer(int layer);
  bool AnyRunning() const;
  bool AreTemplatesOpen() const { return templatesOpen != 0; }

  const CelAnimation& Active(int a) const { return active[static_cast<std::size_t>(a)]; }
  const CelAnimation& Template(int t) const { return templates[static_cast<std::size_t>(t)]; }

 private:
  // The ranges of play, stop and resume: the templates closed, both ends
  // below 16 and in order.
  bool IsRangeAllowed(int first, int last) const;

  CLayerManager& layers_;
  BYTE templatesOpen = 0;
  std::array<CelAnimation, kCount> active;
  std::array<CelAnimation, kCount> templates;
};
