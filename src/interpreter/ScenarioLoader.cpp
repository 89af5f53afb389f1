// Loading scenarios, and the call stacks that remember where to come back.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/LanguageTable.h"
#include "interpreter/ScenarioDecipher.h"
#include "interpreter/ScenarioFormat.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "interpreter/ScenarioSource.h"
#include "platform/api/MessageBox.h"

namespace {
// The field is cleared before the name is read, so name must not point into the field itself. A
// name that is too long is cut, and the last byte stays zero.
void CopyScenarioName(char (&field)[CScenarioInterpreter::kScenarioNameSize], const char* name) {
  std::memset(field, 0, sizeof field);
  if (name) std::memcpy(field, name, strnlen(name, sizeof field - 1));
}
}  // namespace

// The new name and a pc of 0 are set only once the image has been accepted; the failure paths
// return before that, after Halt or Refuse.
BOOL CScenarioInterpreter::LoadScenario(const char* name) {
  ended = 0;
  debugFlags[callLevel] = 0;
  std::vector<BYTE> file;
  if (!scenarioSet || !name || !scenarioSet->ReadScenario(name, file) || file.size() < kScenarioMinFileSize) {
    Halt();
    return 0;
  }
  positionSet = 1;
  switch (CScenarioImage::Read(file, theScenarioDecipher, scenario)) {
    case ScenarioLoadResult::kLoaded:
      break;
    case ScenarioLoadResult::kDebugBuild:
      debugFlags[callLevel] = 1;
      ShowScriptError(g_languageTable.debugScenarioRefused, MB_ICONSTOP);
      Halt();
      return 0;
    case ScenarioLoadResult::kRefused:
      Refuse();
      return 0;
    case ScenarioLoadResult::kTooShort:
    case ScenarioLoadResult::kUnknownMode:
      Halt();
      return 0;
  }
  pc = 0;
  CopyScenarioName(scenarioName, name);
  host.StopMessageTyping();
  return 1;
}

// An unknown label leaves pc where it was.
bool CScenarioInterpreter::JumpToLabel(DWORD index) {
  DWORD offset = 0;
  if (!scenario.GetLabel(index, offset)) return false;
  pc = offset;
  return true;
}

void CScenarioInterpreter::ResetCallStacks() {
  gosubDepth = 0;
  subScenarioDepth = 0;
  callLevel = 0;
}

// Ends the voice and the effect being waited for, so that the new scenario does not inherit a wait
// from the old one. The stacks are reset before loading because LoadScenario clears the debug flag
// of the current call level, which has to be level 0 by then. The instruction is completed even if
// the load failed.
BOOL CScenarioInterpreter::Restart(const char* name) {
  if (voiceState != 0) {
    host.StopSoundSlot(kVoiceSlot, true);
    voiceState = 0;
    SetSoundSlotState(kVoiceSlot, 0);
  }
  if (waitedSeSlot != -1) {
    host.StopSoundSlot(waitedSeSlot, false);
    SetSoundSlotState(waitedSeSlot, 0);
    waitedSeSlot = -1;
  }
  host.ClearCursorOverride();
  ResetCallStacks();
  const BOOL loaded = LoadScenario(name);
  CompleteInstruction();
  return loaded;
}

// Stores the name of the running scenario, so it has to be called before LoadScenario replaces
// that name. A refused call returns before anything is pushed.
bool CScenarioInterpreter::PushSubScenario(DWORD returnOffset) {
  // The stack has 17 entries; a deeper call is refused like a deep gosub.
  if (subScenarioDepth >= kSubScenarioStackSize) {
    ReportStackOverflow();
    return false;
  }
  SubScenarioEntry& entry = subScenarios[subScenarioDepth];
  CopyScenarioName(entry.name, scenarioName);
  entry.returnOffset = returnOffset;
  ++subScenarioDepth;
  ++callLevel;
  debugFlags[std::min<DWORD>(callLevel, kSubScenarioStackSize)] = 0;
  return true;
}

// The return offset is pushed first because LoadScenario sets pc to 0. With a full stack nothing
// is loaded.
void CScenarioInterpreter::CallSubScenarioDeferred(const char* name) {
  if (PushSubScenario(pc)) LoadScenario(name);
}

// Only notes the request: nothing is pushed or loaded here. The name is copied, so the caller's
// buffer need not outlive the call.
void CScenarioInterpreter::DeferSubScenarioCall(const char* name) {
  deferredCall = 1;
  CopyScenarioName(deferredCallName, name);
}

void CScenarioInterpreter::ReportStackOverflow() {
  ShowScriptError(g_languageTable.stackOverflow, MB_OK);
  Halt();
}
