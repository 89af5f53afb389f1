// The opcodes of the cel animations: loading an animation file into a layer,
// starting animations from its templates, playing, stopping and resuming
// ranges of them, their loop flags and places.
#include "graphics/CelAnimator.h"
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"

namespace {

// Null when the host has no layer manager; the opcodes then do nothing but still complete. The
// pointer leads into the layer manager, so it is fetched anew for each instruction and not kept.
CCelAnimator* AnimatorOf(CScenarioHost& host) {
  CLayerManager* layers = host.GetLayerManager();
  return layers ? &layers->GetAnimator() : nullptr;
}

}  // namespace

int CScenarioInterpreter::OpAnimationPlay(DWORD) {
  // Operands are read before the animator is looked up, so the script is read past them even when
  // there is none.
  const BYTE mode = ReadByte();
  const LONG first = ReadValue();
  const LONG last = ReadValue();
  if (CCelAnimator* animator = AnimatorOf(host)) {
    // Only 0 plays; any other mode resumes, so mode 2 with 3 and 5 calls ResumeRange(3, 5).
    if (mode == 0) {
      animator->PlayRange(first, last);
    } else {
      animator->ResumeRange(first, last);
    }
  }
  return Completed();
}

int CScenarioInterpreter::OpAnimationStop(DWORD) {
  const BYTE keep = ReadByte();
  const LONG first = ReadValue();
  const LONG last = ReadValue();
  if (CCelAnimator* animator = AnimatorOf(host)) animator->StopRange(keep, first, last);
  return Completed();
}

int CScenarioInterpreter::OpAnimationLoop(DWORD) {
  // The value precedes the byte here, the reverse of play and stop.
  const LONG a = ReadValue();
  const BYTE flag = ReadByte();
  if (CCelAnimator* animator = AnimatorOf(host)) animator->SetLoop(a, flag);
  return Completed();
}

int CScenarioInterpreter::OpAnimationLoad(DWORD) {
  const LONG n = ReadValue();
  // This buffer ends with the call, so the layer manager must not keep the pointer.
  char name[kNameOperandSize];
  ReadName(name);
  if (CLayerManager* layers = host.GetLayerManager()) layers->LoadAnimatedLayer(n, name);
  return Completed();
}

int CScenarioInterpreter::OpAnimationStart(DWORD) {
  // Each operand has its own statement because C++ leaves the evaluation order of call arguments
  // open.
  const LONG a = ReadValue();
  const LONG t = ReadValue();
  const LONG start = ReadValue();
  const LONG variable = ReadValue();
  if (CCelAnimator* animator = AnimatorOf(host)) animator->Start(a, t, start, variable);
  return Completed();
}

int CScenarioInterpreter::OpAnimationMove(DWORD) {
  const LONG a = ReadValue();
  // Unsigned 16-bit: the bytes FF FF give 65535, not -1.
  const WORD x = ReadWord();
  const WORD y = ReadWord();
  if (CCelAnimator* animator = AnimatorOf(host)) animator->Move(a, x, y);
  return Completed();
}

int CScenarioInterpreter::OpAnimationUnload(DWORD) {
  if (CCelAnimator* animator = AnimatorOf(host)) animator->UnloadTemplates();
  return Completed();
}
