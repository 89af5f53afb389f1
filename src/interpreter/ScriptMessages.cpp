/*
 * Maps each message value to a fixed string literal, which the caller must not free; the first
 * text holds a %s to be filled in, and an unlisted value gives an empty string, not null.
 */
#include "interpreter/ScriptMessages.h"

const char* GetScriptMessageText(ScriptMessage message) {
  switch (message) {
    case ScriptMessage::kConnectedFileUnusable:
      return "Can\x92t use the connected file %s.";
    case ScriptMessage::kCannotExecute:
      return "Can not execute this scenario.";
    case ScriptMessage::kDebugScenario:
      return "Debug mode scenarios can't be executed.";
    case ScriptMessage::kNoSubScenarioToReturnTo:
      return "Can not go back to this sub-scenario.";
    case ScriptMessage::kStackOverflow:
      return "Stack over flow.";
    case ScriptMessage::kNoSubroutineToReturnTo:
      return "No place to return for the sub routine.";
  }
  return "";
}
