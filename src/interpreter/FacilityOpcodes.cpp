// The script's doors to the program's system facilities: the system screens,
// the archive sets of the resource kinds, the title of the save-info text,
// the stopwatch and the screen-shot settings. Each completes at once; a
// screen opened here runs by itself while the interpreter waits for it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/LanguageTable.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "interpreter/ScenarioSource.h"
#include "platform/api/Clock.h"

namespace {

constexpr LONG kInfoTitleLimit = 255;

const char* ArchiveFailureFormat(BYTE kind) {
  switch (kind) {
    case kScenarioArchive: return g_languageTable.scenarioArchiveMissing;
    case kGraphicsArchive: return g_languageTable.graphicsArchiveMissing;
    case kSeArchive: return g_languageTable.seArchiveMissing;
    case kMidiArchive:
    case kMusicArchive: return g_languageTable.musicArchiveMissing;
    case kVoiceArchive: return g_languageTable.voiceArchiveMissing;
    default: return g_languageTable.dataArchiveMissing;
  }
}

std::string FormatWithName(const char* format, const char* name) {
  if (!format) return name;
  std::vector<char> text(std::strlen(format) + std::strlen(name) + 1);
  std::snprintf(text.data(), text.size(), format, name);
  return text.data();
}

}  // namespace

// ---- System screens -----------------------------------------------------------

int CScenarioInterpreter::OpSaveLoadScreen(DWORD) {
  switch (ReadByte()) {
    case 0:
    case 2: host.OpenSave(); break;
    case 1:
    case 3: host.OpenLoad(); break;
    default: break;
  }
  return Completed();
}

int CScenarioInterpreter::OpOptionsScreen(DWORD) {
  host.OpenOptions();
  return Completed();
}

int CScenarioInterpreter::OpTitleScreen(DWORD) {
  host.OpenTitle(ReadValue());
  return Completed();
}

// ---- Archive sets -------------------------------------------------------------

// The new set takes the old one's place even when it holds no archive; a
// set without one halts the script, except a music set in a game that plays
// its music from CD.
int CScenarioInterpreter::OpArchive(DWORD) {
  const BYTE kind = ReadByte();
  char base[kNameOperandSize];
  ReadName(base);
  bool found = false;
  if (kind == kScenarioArchive) {
    if (std::unique_ptr<CScenarioSource> set = host.BuildScenarioSource(base)) {
      found = set->HasArchive();
      scenarioSet = std::move(set);
    }
  } else {
    // The open music item belongs to the set about to go.
    if (kind == kMusicArchive) CloseMusicItem();
    found = host.ReplaceArchiveSet(kind, base) > 0 || (kind == kMusicArchive && !host.UsesMusicArchive());
  }
  if (!found) {
    host.ShowMessageBox(FormatWithName(ArchiveFailureFormat(kind), base).c_str(), 0);
    Halt();
  }
  return Completed();
}

// ---- Save-info title ------------------------------------------------------------

int CScenarioInterpreter::OpInfoTitle(DWORD) {
  SetSaveInfoTitle(ReadLine(kInfoTitleLimit).c_str());
  return Completed();
}

// ---- Stopwatch ----------------------------------------------------------------

void CScenarioInterpreter::StartStopwatch(DWORD ms) {
  stopwatchRunning = 1;
  stopwatchAccumulated = ms;
  stopwatchReference = timeGetTime();
}

void CScenarioInterpreter::StopStopwatch() { stopwatchRunning = 0; }

DWORD CScenarioInterpreter::ReadStopwatch() {
  if (!stopwatchRunning) return 0;
  if (stopwatchPaused) return stopwatchAccumulated;
  const DWORD now = timeGetTime();
  stopwatchAccumulated += now - stopwatchReference;
  stopwatchReference = now;
  return stopwatchAccumulated;
}

void CScenarioInterpreter::PauseStopwatch(bool paused) {
  const BYTE state = paused ? 1 : 0;
  if (!stopwatchRunning || state == stopwatchPaused) return;
  const DWORD now = timeGetTime();
  if (paused) stopwatchAccumulated += now - stopwatchReference;
  stopwatchReference = now;
  stopwatchPaused = state;
}

int CScenarioInterpreter::OpStopwatchStart(DWORD) {
  StartStopwatch(static_cast<DWORD>(ReadValue()));
  return Completed();
}

int CScenarioInterpreter::OpStopwatchStop(DWORD) {
  StopStopwatch();
  return Completed();
}

int CScenarioInterpreter::OpStopwatchRead(DWORD) {
  const WORD variable = ReadWord();
  SetVariable(variable, static_cast<LONG>(ReadStopwatch()));
  return Completed();
}

// ---- Screen shot ----------------------------------------------------------------

// The request is posted: the dialog runs after this instruction, reading the
// record that stays here.
int CScenarioInterpreter::OpScreenShot(DWORD) {
  screenShot = ScreenShotSettings{};
  screenShot.layer = ReadValue();
  char name[kNameOperandSize];
  ReadName(name);
  std::strcpy(screenShot.prefix, name);
  screenShot.digits = ReadByte();
  screenShot.hexDigits = ReadByte() != 0 ? 1 : 0;
  ReadName(name);
  std::strcpy(screenShot.markName, name);
  ReadName(name);
  std::strcpy(screenShot.maskName, name);
  host.PostScreenShotRequest(&screenShot, screenShot.layer);
  return Completed();
}
