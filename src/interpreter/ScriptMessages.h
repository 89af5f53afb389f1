// The texts of the interpreter's own message boxes.
#pragma once

enum class ScriptMessage {
  kConnectedFileUnusable,  // the scenario archive is missing (formatted with its base name)
  kCannotExecute,
  kDebugScenario,
  kNoSubScenarioToReturnTo,
  kStackOverflow,
  kNoSubroutineToReturnTo,
};

const char* GetScriptMessageText(ScriptMessage message);
