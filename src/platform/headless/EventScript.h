// The events file of a headless run: one "MS EVENT ARGS" per line, EVENT one
// of move X Y, ldown X Y, lup X Y, rdown X Y, rup X Y, wheel DELTA (120 a
// notch, positive away from the player), keydown KEY, keyup KEY (a
// virtual-key name), activate 0|1, close, command ID (WM_COMMAND with that id,
// 0 to 65535, to the main window), or dialog VERB ARGS for the dialog on
// top: click ID, dblclick ID, check ID 0|1, slider ID POS, select ID INDEX,
// text ID TEXT, tab INDEX, ok, apply, cancel, folder PATH (TEXT and PATH run
// to the end of the line). Blank lines and lines starting with '#' are
// skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/api/DialogModal.h"
#include "platform/api/WinTypes.h"

struct ScriptedEvent {
  enum class Kind { Move, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Activate, Close, Command, Dialog };
  DWORD time = 0;
  Kind kind = Kind::Move;
  int code = 0;  // the button's or key's virtual-key code, the wheel delta, 0/1 for activate, or the command id
  int x = 0;
  int y = 0;
  DialogAction dialog;  // a dialog verb's action
  std::string text;  // the line as written, for the trace
};

struct EventScriptResult {
  std::vector<ScriptedEvent> events;  // in time order (lines of the same time keep their order)
  std::string error;                  // "line N: ..." when the file is malformed
  bool ok() const { return error.empty(); }
};

EventScriptResult ParseEventScript(std::string_view text);
