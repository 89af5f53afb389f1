#include "ui/message/MessageLogText.h"

#include <algorithm>
#include <cstdio>

#include "data/LanguageTable.h"
#include "platform/api/CodePage.h"

namespace message_log {

// Sizes of 100 and more would need a third digit, which the reader would
// take for the italic flag.
void AppendEscape(std::string& text, int size, bool italic) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\t%02d%01d", std::clamp(size, 0, 99), italic ? 1 : 0);
  text += escape;
}

int CharacterBytes(const char* p, const char* end) {
  if (end - p >= 2 && IsLeadByteOf(g_languageTable.codePage, static_cast<BYTE>(*p))) return 2;
  return 1;
}

bool HasCharacters(const std::string& text) {
  bool found = false;
  ForEachPiece(text, [](int, bool) {}, [&](const char*, int) { found = true; });
  return found;
}

}  // namespace message_log
