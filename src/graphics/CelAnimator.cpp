/*
 * Runs the active cel animations in the order their callers must keep: LoadFile opens the
 * templates, Start copies them into active slots, UnloadTemplates closes them, and only then do
 * PlayRange, StopRange and ResumeRange act. A range call made while the templates are open returns
 * without effect. Tick does not depend on that state and advances whatever is running. The frames
 * come from sheets in the layers, which the animations refer to by number.
 */
#include "graphics/CelAnimator.h"

#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/LayerManager.h"
#include "platform/api/WinApp.h"

namespace {

// The name's file-name part with the extension ".KAD": drive, folders and
// extension dropped.
std::string AnimationFileName(const char* name) {
  std::string base(name != nullptr ? name : "");
  // The folders go before the extension, so a dot in a folder name is not taken for one:
  // "cel.d/run.bmp" becomes "run.KAD". A null name gives just ".KAD".
  if (const std::size_t slash = base.find_last_of("\\/:"); slash != std::string::npos) base.erase(0, slash + 1);
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  return base + ".KAD";
}

bool IsAnimationNumber(int n) { return n >= 0 && n < CCelAnimator::kCount; }

}  // namespace

CCelAnimator::CCelAnimator(CLayerManager& layers) : layers_(layers) {}

std::unique_ptr<CSurface> CCelAnimator::LoadFile(BYTE i, const char* name) {
  // The refusal comes before anything is cleared, so the templates already open stay usable.
  if (templatesOpen != 0) {
    AfxMessageBox(g_languageTable.animationOpenedTwice ? g_languageTable.animationOpenedTwice : "", 0);
    return nullptr;
  }
  UnloadTemplates();
  // Set after UnloadTemplates, which clears it. It goes back to 0 when the layer is refused or the
  // item cannot be read.
  templatesOpen = 1;
  // Layer 0 cannot hold a cel sheet.
  CGraphicsArchiveSet* set = layers_.GetGraphicsSet();
  std::vector<BYTE> bytes;
  if (i == 0 || set == nullptr || !set->ReadItem(AnimationFileName(name).c_str(), false, bytes)) {
    templatesOpen = 0;
    return nullptr;
  }
  // The templates record i as their sheet's layer, so the returned surface has to be placed in
  // that layer for Draw to find it.
  return set->LoadKadImage(bytes, templates.data(), i);
}

void CCelAnimator::UnloadTemplates() {
  for (CelAnimation& t : templates) t.Reset();
  templatesOpen = 0;
}

// Prepares slot a from template t but leaves it stopped; PlayRange shows it once the templates are
// closed. A start outside the template's frames becomes 0.
bool CCelAnimator::Start(int a, int t, int start, int variable) {
  if (templatesOpen == 0 || !IsAnimationNumber(a) || !IsAnimationNumber(t)) return false;
  const CelAnimation& source = templates[static_cast<std::size_t>(t)];
  if (source.defined == 0) return false;
  CelAnimation& animation = active[static_cast<std::size_t>(a)];
  // CopyTemplate leaves the loop flag, the timing and the saved background alone, so the slot is
  // emptied first. A loop flag set earlier is lost here, which is why SetLoop belongs after Start.
  animation.Reset();
  animation.CopyTemplate(source);
  animation.running = 0;
  animation.variable = static_cast<WORD>(variable);
  animation.startFrame = start >= 0 && start < animation.frameCount ? static_cast<BYTE>(start) : 0;
  // The background is taken now, before PlayRange draws the first cel over it.
  if (animation.directDraw != 0) animation.SaveBackground(layers_);
  return true;
}

bool CCelAnimator::IsRangeAllowed(int first, int last) const {
  return templatesOpen == 0 && IsAnimationNumber(first) && IsAnimationNumber(last) && first <= last;
}

void CCelAnimator::PlayRange(int first, int last) {
  if (!IsRangeAllowed(first, last)) return;
  for (int a = first; a <= last; ++a) {
    CelAnimation& animation = active[static_cast<std::size_t>(a)];
    if (animation.defined == 0) continue;
    animation.running = 1;
    // The duration, the published number and the drawing all depend on currentFrame, so it is set
    // before them.
    animation.currentFrame = animation.startFrame;
    animation.PickDuration();
    animation.PublishFrame();
    animation.Draw(layers_);
  }
}

void CCelAnimator::StopRange(int keep, int first, int last) {
  if (!IsRangeAllowed(first, last)) return;
  for (int a = first; a <= last; ++a) {
    CelAnimation& animation = active[static_cast<std::size_t>(a)];
    // An animation already stopped is passed over, so a later call with keep 0 does not rewind a
    // frame that an earlier one kept.
    if (animation.defined == 0 || animation.running == 0) continue;
    animation.running = 0;
    // A nonzero keep freezes the frame being shown; 0 goes back to the starting frame, which is
    // then published and drawn.
    if (keep == 0) animation.currentFrame = animation.startFrame;
    animation.PublishFrame();
    animation.Draw(layers_);
  }
}

void CCelAnimator::ResumeRange(int first, int last) {
  if (!IsRangeAllowed(first, last)) return;
  for (int a = first; a <= last; ++a) {
    CelAnimation& animation = active[static_cast<std::size_t>(a)];
    if (animation.defined == 0) continue;
    animation.running = 1;
    // Stopped on its last frame, it starts over; the time shown so far stays.
    if (animation.currentFrame + 1 >= animation.frameCount) animation.currentFrame = 0;
    animation.PickDuration();
    animation.PublishFrame();
    animation.Draw(layers_);
  }
}

void CCelAnimator::SetLoop(int a, int flag) {
  // Advance reads the flag when it reaches the last frame, so clearing it during play lets the
  // current round finish.
  if (IsAnimationNumber(a) && (flag == 0 || flag == 1)) active[static_cast<std::size_t>(a)].loop = static_cast<BYTE>(flag);
}

void CCelAnimator::Move(int a, int x, int y) {
  if (!IsAnimationNumber(a)) return;
  CelAnimation& animation = active[static_cast<std::size_t>(a)];
  // The old place gets its pixels back first, so no frame stays behind there
  // or is saved as part of the new background.
  if (animation.directDraw != 0) animation.RestoreBackground(layers_);
  animation.x = static_cast<WORD>(x);
  animation.y = static_cast<WORD>(y);
  // Only the background is taken here; the cel appears at the new place with the next Draw.
  if (animation.directDraw != 0) animation.SaveBackground(layers_);
}

void CCelAnimator::Tick(DWORD ticks) {
  for (CelAnimation& animation : active)
    if (animation.running != 0) animation.Advance(ticks, layers_);
}

// Stopped animations count as well, since resuming one draws from its sheet again.
bool CCelAnimator::UsesLayer(int layer) const {
  for (const CelAnimation& animation : active)
    if (animation.defined != 0 && animation.layer == layer) return true;
  return false;
}

void CCelAnimator::ResetForLayer(int layer) {
  for (CelAnimation& animation : active)
    if (animation.layer == layer) animation.Reset();
}

bool CCelAnimator::AnyRunning() const {
  for (const CelAnimation& animation : active)
    if (animation.running != 0) return true;
  return false;
}
