// The texts of the interpreter's own message boxes.
#pragma once

#include "platform/api/WinTypes.h"

// Message box types of those boxes.
constexpr UINT kBoxPlain = 0x00;
constexpr UINT kBoxStopIcon = 0x10;

enum class ScriptMessage {
  kConnectedFileUnusable,  // the scenario archive is missing (formatted with its base name)
  kCannotExecute,
  kDebugScenario,
  kNoSubScenarioToReturnTo,
  kStackOverflow,
  kNoSubroutineToReturnTo,
};

const char* GetScriptMessageText(ScriptMessage message);
