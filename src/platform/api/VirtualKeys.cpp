/*
 * Turns a key name into its virtual-key code by trying the possible forms in turn: a single letter
 * or digit, the name table, then numbered F and keypad keys. The name is first upper-cased and
 * stripped of one leading VK_, so the comparisons after that are exact. A name that fits no form
 * yields nullopt.
 */
#include "platform/api/VirtualKeys.h"

#include <cctype>
#include <string>

namespace {

struct KeyName {
  const char* name;
  int code;
};

constexpr KeyName kNames[] = {
    {"LBUTTON", VK_LBUTTON}, {"RBUTTON", VK_RBUTTON}, {"CANCEL", VK_CANCEL},   {"MBUTTON", VK_MBUTTON},
    {"BACK", VK_BACK},       {"TAB", VK_TAB},         {"RETURN", VK_RETURN},   {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT},     {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL},    {"MENU", VK_MENU},
    {"ALT", VK_MENU},        {"PAUSE", VK_PAUSE},     {"CAPITAL", VK_CAPITAL}, {"ESCAPE", VK_ESCAPE},
    {"ESC", VK_ESCAPE},      {"SPACE", VK_SPACE},     {"PRIOR", VK_PRIOR},     {"PGUP", VK_PRIOR},
    {"NEXT", VK_NEXT},       {"PGDN", VK_NEXT},       {"END", VK_END},         {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},       {"UP", VK_UP},           {"RIGHT", VK_RIGHT},     {"DOWN", VK_DOWN},
    {"SNAPSHOT", VK_SNAPSHOT}, {"INSERT", VK_INSERT}, {"DELETE", VK_DELETE},   {"MULTIPLY", VK_MULTIPLY},
    {"ADD", VK_ADD},         {"SUBTRACT", VK_SUBTRACT}, {"DECIMAL", VK_DECIMAL}, {"DIVIDE", VK_DIVIDE},
    {"NUMLOCK", VK_NUMLOCK}, {"SCROLL", VK_SCROLL},   {"LSHIFT", VK_LSHIFT},   {"RSHIFT", VK_RSHIFT},
    {"LCONTROL", VK_LCONTROL}, {"RCONTROL", VK_RCONTROL}, {"LMENU", VK_LMENU}, {"RMENU", VK_RMENU},
};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Reads the decimal number after the prefix and maps it into count codes from first. F3 gives 3 -
// 1 = 2 and so 0x72, NUMPAD5 gives 0x65, while F0 ends at index -1 and is refused. A bare prefix
// is refused too.
std::optional<int> NumberedKey(const std::string& name, const char* prefix, int first, int count) {
  std::string_view view(name);
  std::string_view p(prefix);
  if (view.substr(0, p.size()) != p || view.size() == p.size()) return std::nullopt;
  int n = 0;
  for (char c : view.substr(p.size())) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
    // Stopping as soon as the number passes count keeps a long digit string from overflowing n.
    if (n > count) return std::nullopt;
  }
  // F keys count from 1, the keypad digits from 0.
  int index = first == VK_F1 ? n - 1 : n;
  if (index < 0 || index >= count) return std::nullopt;
  return first + index;
}

}  // namespace

std::optional<int> VirtualKeyFromName(std::string_view text) {
  std::string name = Upper(text);
  if (name.rfind("VK_", 0) == 0) name.erase(0, 3);
  // Letters and digits are their own key codes, so F alone means the letter key, 0x46.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
  for (const KeyName& entry : kNames)
    if (name == entry.name) return entry.code;
  if (auto f = NumberedKey(name, "F", VK_F1, 24)) return f;
  return NumberedKey(name, "NUMPAD", VK_NUMPAD0, 10);
}
