/*
 * Turns the text of an events file into a list of events sorted by time, or into one error naming
 * the first bad line. The parser splits a line into words, and a reader checks the time and then
 * looks the event name up in a table that fixes its kind and argument count. Dialog lines branch
 * off to a second table and reader, because their arguments vary more. Readers report failure by
 * returning a non-empty text, which the parser prefixes with the line number.
 */
#include "platform/headless/EventScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/api/VirtualKeys.h"

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The whole word must be a decimal number: "12x" leaves ptr short of the end, and a number too big
// for long long sets ec, so both fail. A leading '+' fails too, as from_chars accepts only a minus
// sign.
bool ToInt(const std::string& word, long long& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

struct Spec {
  const char* name;
  ScriptedEvent::Kind kind;
  int button;  // for the button events
  int args;    // number of arguments
};

// A new row is enough only for an event whose arguments fit the checks in ReadEvent; a kind with
// its own range or target field needs a branch there as well.
constexpr Spec kSpecs[] = {
    {"move", ScriptedEvent::Kind::Move, 0, 2},
    {"ldown", ScriptedEvent::Kind::ButtonDown, 0x01, 2},
    {"lup", ScriptedEvent::Kind::ButtonUp, 0x01, 2},
    {"rdown", ScriptedEvent::Kind::ButtonDown, 0x02, 2},
    {"rup", ScriptedEvent::Kind::ButtonUp, 0x02, 2},
    {"wheel", ScriptedEvent::Kind::Wheel, 0, 1},
    {"keydown", ScriptedEvent::Kind::KeyDown, 0, 1},
    {"keyup", ScriptedEvent::Kind::KeyUp, 0, 1},
    {"activate", ScriptedEvent::Kind::Activate, 0, 1},
    {"close", ScriptedEvent::Kind::Close, 0, 0},
    {"command", ScriptedEvent::Kind::Command, 0, 1},
};

const Spec* FindSpec(const std::string& name) {
  for (const Spec& spec : kSpecs)
    if (name == spec.name) return &spec;
  return nullptr;
}

// The flags also give the order of the arguments: id first, then value, then text.
struct DialogVerbSpec {
  const char* name;
  DialogAction::Verb verb;
  bool takesId;
  bool takesValue;
  bool takesText;  // the rest of the line
};

constexpr DialogVerbSpec kDialogVerbs[] = {
    {"click", DialogAction::Verb::Click, true, false, false},
    {"dblclick", DialogAction::Verb::DoubleClick, true, false, false},
    {"check", DialogAction::Verb::Check, true, true, false},
    {"slider", DialogAction::Verb::Slider, true, true, false},
    {"select", DialogAction::Verb::Select, true, true, false},
    {"text", DialogAction::Verb::Text, true, false, true},
    {"tab", DialogAction::Verb::Tab, false, true, false},
    {"ok", DialogAction::Verb::Ok, false, false, false},
    {"apply", DialogAction::Verb::Apply, false, false, false},
    {"cancel", DialogAction::Verb::Cancel, false, false, false},
    {"folder", DialogAction::Verb::Folder, false, false, true},
};

// The text after the first `words` words of the line, leading blanks dropped.
std::string RestOfLine(const std::string& line, size_t words) {
  // Works on the raw line, not on the split words, so blanks inside the text survive: for "500
  // dialog text 12 a  b" and 4 words it skips past "12" and returns "a  b" with both blanks.
  size_t at = 0;
  for (size_t i = 0; i < words; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = line.find_first_of(" \t", at);
    if (at == std::string::npos) return {};
  }
  at = line.find_first_not_of(" \t", at);
  return at == std::string::npos ? std::string() : line.substr(at);
}

// Called with the time already stored. The words before the arguments are the time, "dialog" and
// the verb, so next starts at 3 and moves on past each number read.
std::string ReadDialogVerb(const std::vector<std::string>& words, const std::string& line, ScriptedEvent& event) {
  if (words.size() < 3) return "dialog takes a verb";
  const DialogVerbSpec* spec = nullptr;
  for (const DialogVerbSpec& s : kDialogVerbs)
    if (words[2] == s.name) spec = &s;
  if (!spec) return "unknown dialog verb \"" + words[2] + "\"";
  event.kind = ScriptedEvent::Kind::Dialog;
  event.dialog.verb = spec->verb;
  size_t next = 3;
  const size_t numbers = (spec->takesId ? 1 : 0) + (spec->takesValue ? 1 : 0);
  // Text may hold many words, so its verbs need at least one word after the numbers, while the
  // others need an exact count. For "text", numbers is 1 and the line must have 5 words or more.
  if (spec->takesText ? words.size() < next + numbers + 1 : words.size() != next + numbers)
    return "dialog " + words[2] + " takes " + std::to_string(numbers + (spec->takesText ? 1 : 0)) + " argument(s)";
  long long number = 0;
  if (spec->takesId) {
    if (!ToInt(words[next], number) || number < 0 || number > 0xFFFF) return "bad control id \"" + words[next] + "\"";
    event.dialog.id = static_cast<int>(number);
    ++next;
  }
  if (spec->takesValue) {
    // The bounds are checked on the long long, before the cast to int could change the value.
    if (!ToInt(words[next], number) || number < -2147483647LL || number > 2147483647LL)
      return "bad number \"" + words[next] + "\"";
    event.dialog.value = static_cast<int>(number);
    if (spec->verb == DialogAction::Verb::Check && number != 0 && number != 1) return "dialog check takes 0 or 1";
    ++next;
  }
  // By now next counts the words ahead of the text: 4 for "text", which has an id, and 3 for
  // "folder".
  if (spec->takesText) event.dialog.text = RestOfLine(line, next);
  return {};
}

// Fills the event from its words; returns an error text or empty.
std::string ReadEvent(const std::vector<std::string>& words, const std::string& line, ScriptedEvent& event) {
  long long time = 0;
  // The upper bound is the largest 32-bit value, so the cast to DWORD loses nothing.
  if (!ToInt(words[0], time) || time < 0 || time > 0xFFFFFFFFLL) return "bad time \"" + words[0] + "\"";
  event.time = static_cast<DWORD>(time);
  if (words.size() < 2) return "missing event";
  if (words[1] == "dialog") return ReadDialogVerb(words, line, event);
  const Spec* spec = FindSpec(words[1]);
  if (!spec) return "unknown event \"" + words[1] + "\"";
  // The 2 stands for the time and the event name. This exact count is what makes the indexing of
  // words[2] and words[3] below valid.
  if (static_cast<int>(words.size()) != 2 + spec->args) return "\"" + words[1] + "\" takes " + std::to_string(spec->args) + " argument(s)";
  event.kind = spec->kind;
  // Final for the button events only; keys, commands, wheel and activate overwrite it below.
  event.code = spec->button;
  switch (spec->kind) {
    case ScriptedEvent::Kind::KeyDown:
    case ScriptedEvent::Kind::KeyUp: {
      auto key = VirtualKeyFromName(words[2]);
      if (!key) return "unknown key \"" + words[2] + "\"";
      event.code = *key;
      return {};
    }
    case ScriptedEvent::Kind::Close: return {};
    case ScriptedEvent::Kind::Command: {
      long long id = 0;
      if (!ToInt(words[2], id) || id < 0 || id > 0xFFFF) return "bad command id \"" + words[2] + "\"";
      event.code = static_cast<int>(id);
      return {};
    }
    default: break;
  }
  // Move, button, wheel and activate events share this numeric path, limited to the signed 16-bit
  // range. Coordinates may be negative, and "wheel -120" passes.
  long long values[2] = {0, 0};
  for (int i = 0; i < spec->args; ++i)
    if (!ToInt(words[static_cast<size_t>(2 + i)], values[i]) || values[i] < -32768 || values[i] > 32767)
      return "bad number \"" + words[static_cast<size_t>(2 + i)] + "\"";
  if (spec->kind == ScriptedEvent::Kind::Wheel) {
    event.code = static_cast<int>(values[0]);
  } else if (spec->kind == ScriptedEvent::Kind::Activate) {
    if (values[0] != 0 && values[0] != 1) return "activate takes 0 or 1";
    event.code = static_cast<int>(values[0]);
  } else {
    event.x = static_cast<int>(values[0]);
    event.y = static_cast<int>(values[1]);
  }
  return {};
}

}  // namespace

EventScriptResult ParseEventScript(std::string_view text) {
  EventScriptResult result;
  std::istringstream in{std::string(text)};
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Files with CRLF line ends leave a '\r' that would otherwise end up in dialog text and in the
    // stored line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = Words(line);
    // Testing the first word rather than the first character lets an indented '#' start a comment
    // too. Skipped lines have already been counted, so error numbers match the file.
    if (words.empty() || words[0][0] == '#') continue;
    ScriptedEvent event;
    std::string error = ReadEvent(words, line, event);
    if (!error.empty()) {
      result.error = "line " + std::to_string(lineNumber) + ": " + error;
      // A malformed script yields no events at all, not the ones read before the bad line.
      result.events.clear();
      return result;
    }
    event.text = line;
    result.events.push_back(event);
  }
  // The sort must be stable: a "ldown" and a "lup" written with the same time have to stay in that
  // order.
  std::stable_sort(result.events.begin(), result.events.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.time < b.time; });
  return result;
}
