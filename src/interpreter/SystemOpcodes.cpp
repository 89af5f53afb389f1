// System options, state tests and system values: the switches of the
// application that the settings pages and the message display obey, and the
// interpreter's own modes.
#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "interpreter/ScenarioHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/KeyState.h"
#include "platform/api/VirtualKeys.h"
#include "save/SystemSaveFile.h"

namespace {

constexpr BYTE kSlotLooping = 2;
// The window state is compared with these two values, so a state that is neither fails the test
// for 0 as well as the test for 1.
constexpr BYTE kMessageWindowsVisible = 1;
constexpr BYTE kMessageWindowsPutAway = 2;

// The highest value each option accepts; larger values are ignored.
BYTE OptionLimit(LONG option) {
  switch (option) {
    case 0:
    case 1:
    // Option 8 takes three values because 0 and 2 both start skipping but differ in what happens
    // to the voice.
    case 8: return 2;
    case 14: return 3;
    case 17: return 255;
    default: return option >= 20 ? 255 : 1;
  }
}

// 0 text or voice, 1 text and voice as radio choices, 2 fixed.
void SetMessageMode(AppSettings& app, BYTE value, bool sound) {
  switch (value) {
    case 0:
      // Mode 0 only opens the choices; textOn and voiceOn keep what they held.
      app.textRadioAllowed = app.voiceRadioAllowed = app.textVoiceRadioAllowed = 1;
      app.messageMode = 0;
      break;
    case 1: {
      app.textRadioAllowed = app.voiceRadioAllowed = 1;
      app.textVoiceRadioAllowed = 0;
      app.messageMode = 1;
      // Only the Japanese game starts on voice without text.
      const bool voiceInstead = sound && app.voiceOn && g_language == kLanguageJapanese;
      // Exactly one of the two ends up on. With sound, voice on and the Japanese game the result
      // is voice without text; in the other cases it is text without voice.
      app.voiceOn = voiceInstead;
      app.textOn = !voiceInstead;
      break;
    }
    default:
      app.textRadioAllowed = app.voiceRadioAllowed = app.textVoiceRadioAllowed = 0;
      app.messageMode = 2;
      break;
  }
}

// 0 voice only, 1 text only, 2 text and voice; fixed in message mode 2.
void SetMessageDisplay(AppSettings& app, BYTE value, bool sound) {
  if (app.messageMode == 2) return;
  // Without sound, value 0 takes the other branch: text comes on and the last line turns the voice
  // off.
  if (value == 0 && sound) {
    app.textOn = 0;
  } else {
    app.textOn = app.textRadioAllowed ? 1 : (app.textVoiceRadioAllowed != 0);
    if (value == 1) {
      app.voiceOn = 0;
      return;
    }
  }
  app.voiceOn = sound && (app.voiceRadioAllowed || app.textVoiceRadioAllowed);
}

void ApplyApplicationOption(AppSettings& app, LONG option, BYTE value, bool sound) {
  const bool on = value == 0;  // options 2 to 7 allow a control with 0
  switch (option) {
    case 0: SetMessageMode(app, value, sound); break;
    case 1: SetMessageDisplay(app, value, sound); break;
    case 2: app.speedControlAllowed = on; break;
    case 3:
      // Option 3 sets the test permission along with the controls, so it undoes an earlier option
      // 6. In the fixed message mode with the voice off, even value 0 leaves both refused.
      app.voiceControlsAllowed = app.voiceTestAllowed = sound && on && (app.voiceOn || app.messageMode != 2);
      break;
    case 4: app.seControlsAllowed = app.seTestAllowed = sound && on; break;
    case 5: app.musicControlsAllowed = sound && on; break;
    // Builds on what option 3 left: after option 3 with 1, option 6 with 0 still gives no voice
    // test. A script that wants controls without the test sends 3 first, then 6.
    case 6: app.voiceTestAllowed = app.voiceOn && on && app.voiceControlsAllowed; break;
    case 7: app.seTestAllowed = app.seOn && on && app.seControlsAllowed; break;
    case 10: app.clickEndsSkip = value != 0; break;
    case 18: app.loadSaveByScript = value != 0; break;
    case 19: app.logEnabled = value != 0; break;
    case 21: app.rightClickHides = value != 0; break;
    case 22: app.messageToSaveTitle = value != 0; break;
    // Stored as the number itself, up to 255, while the neighbouring options reduce theirs to on
    // or off.
    case 23: app.faceVariantB = value; break;
    default: break;
  }
}

// A switch that option `what` sets to "not value".
bool IsNot(DWORD field, BYTE value) { return field == (value == 0 ? 1u : 0u); }

bool TestApplicationState(const AppSettings& app, BYTE what, BYTE value) {
  switch (what) {
    case 0: return app.messageMode == value;
    case 1:
      switch (value) {
        // With text and voice both off, none of the three values matches.
        case 0: return !app.textOn && app.voiceOn;
        case 1: return app.textOn && !app.voiceOn;
        case 2: return app.textOn && app.voiceOn;
        default: return false;
      }
    // These tests mirror the options: 0 asks whether the control is allowed, another value whether
    // it is refused.
    case 2: return IsNot(app.speedControlAllowed, value);
    case 3: return IsNot(app.voiceControlsAllowed, value);
    case 4: return IsNot(app.seControlsAllowed, value);
    case 5: return IsNot(app.musicControlsAllowed, value);
    case 6: return IsNot(app.voiceTestAllowed, value);
    case 7: return IsNot(app.seTestAllowed, value);
    // Not inverted like the tests above: 0 asks for windowed, another value for full screen.
    case 11: return (app.fullScreen != 0) == (value != 0);
    case 17: return app.HasVoiceArchive() == (value != 0);
    default: return false;
  }
}

}  // namespace

// The step has already refused an instruction too short for its operands.
int CScenarioInterpreter::OpSystemOption(DWORD) {
  CompleteInstruction();
  const LONG option = ReadValue();
  const auto value = static_cast<BYTE>(ReadValue());
  if (value <= OptionLimit(option)) ApplySystemOption(option, value);
  return 1;
}

// Handles the options that act on the interpreter or the host and passes the others to the
// application settings, where they are dropped if no settings exist. Sound availability goes along
// so that voice, effect and music permissions come out refused without sound.
void CScenarioInterpreter::ApplySystemOption(LONG option, BYTE value) {
  switch (option) {
    case 8:
      // Value 1 sets mode 0, while 0 and 2 set mode 1. Only 0 also stops the voice slot, so 2
      // leaves a voice line playing.
      SetSkipMode(value == 1 ? 0 : 1);
      if (value == 0) host.StopSoundSlot(kVoiceSlot, false);
      break;
    case 12: SetAutoMode(value); break;
    case 13: host.ShowMessageWindows(value != 0); break;
    case 14: SetReadState(value); break;
    case 15: host.SetBacklogAllowed(value != 0); break;
    default:
      if (g_appSettings) ApplyApplicationOption(*g_appSettings, option, value, host.IsSoundAvailable());
      break;
  }
}

int CScenarioInterpreter::OpIfSystem(DWORD) {
  // The operands are two plain bytes and a word, unlike the value operands OpSystemOption reads.
  const BYTE what = ReadByte();
  const BYTE value = ReadByte();
  const WORD label = ReadWord();
  return JumpIf(TestSystemState(what, value), label);
}

bool CScenarioInterpreter::TestSystemState(BYTE what, BYTE value) {
  switch (what) {
    // For skipping, sound and auto mode, 0 asks whether the state is on and another value whether
    // it is off; the backlog test in case 15 runs the other way round.
    case 8: return IsSkipping(false) == (value == 0);
    case 9: return host.IsSoundAvailable() == (value == 0);
    // No state stands behind this one: the operand alone decides, 0 giving false and the rest
    // true.
    case 10: return value != 0;
    case 12: return IsAutoMode() == (value == 0);
    case 13: return host.GetMessageWindowState() == (value == 0 ? kMessageWindowsPutAway : kMessageWindowsVisible);
    case 14: return GetReadState() == value;
    case 15: return host.IsBacklogAllowed() == (value != 0);
    default: return g_appSettings && TestApplicationState(*g_appSettings, what, value);
  }
}

int CScenarioInterpreter::OpGetSystem(DWORD) {
  const WORD index = ReadWord();
  const BYTE what = ReadByte();
  LONG value = 0;
  // The variable is both input and output. For what 4, a variable holding 3 asks about sound slot
  // 3 and is then overwritten with 1 if that slot loops, else 0.
  if (variables && ReadSystemValue(what, variables->Get(index), value)) variables->Set(index, value);
  CompleteInstruction();
  return 1;
}

// False for the values that leave the variable as it is.
bool CScenarioInterpreter::ReadSystemValue(BYTE what, LONG current, LONG& value) {
  switch (what) {
    // The sign of the difference is tested instead of comparing the two times, so the answer stays
    // right when the clock wraps between them. The moment of the deadline itself counts as
    // reached.
    case 0: value = static_cast<LONG>(timeNow - deadline) >= 0; return true;
    case 4: value = GetSoundSlotState(current) == kSlotLooping; return true;
    case 5: value = voiceState == 0; return true;
    case 8: value = host.IsScrollViewFinishing(); return true;
    // GetKeyState sets the top bit of its result while the key is down, which makes the number
    // negative.
    case 10: value = GetKeyState(VK_CONTROL) < 0; return true;
    case 11: value = g_systemSaveFile.GetSetting(CSystemSaveFile::effectSpeed); return true;
    case 12: value = g_systemSaveFile.GetSetting(CSystemSaveFile::scriptOption) != 0; return true;
    case 16: value = host.IsScrollViewActive(); return true;
    case 20: value = static_cast<LONG>(host.GetShownCharacterCount()); return true;
    default: return false;
  }
}

// Only what 20 does something: the message windows show that many characters.
int CScenarioInterpreter::OpSetSystem(DWORD) {
  const WORD index = ReadWord();
  const BYTE what = ReadByte();
  // Here the variable is the source. Together with what 20 of ReadSystemValue, a script can read
  // the count and put it back later.
  if (what == 20 && variables) host.SetShownCharacterCount(static_cast<DWORD>(variables->Get(index)));
  CompleteInstruction();
  return 1;
}
