// The text of a log line: characters with size escapes embedded, a TAB
// followed by two digits of the font size and one digit of the italic flag.
#pragma once

#include <string>

namespace message_log {

constexpr char kEscape = '\t';
constexpr std::size_t kEscapeLength = 4;

// Appends the escape for a size (kept to two digits) and an italic flag.
void AppendEscape(std::string& text, int size, bool italic);

// Walks a log line: onEscape(size, italic) at each escape and
// onCharacter(pointer, bytes) at each character of the language's code page.
template <typename OnEscape, typename OnCharacter>
void ForEachPiece(const std::string& text, OnEscape&& onEscape, OnCharacter&& onCharacter);

bool HasCharacters(const std::string& text);

int CharacterBytes(const char* p, const char* end);

template <typename OnEscape, typename OnCharacter>
void ForEachPiece(const std::string& text, OnEscape&& onEscape, OnCharacter&& onCharacter) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    if (*p == kEscape && end - p >= static_cast<std::ptrdiff_t>(kEscapeLength)) {
      onEscape((p[1] - '0') * 10 + (p[2] - '0'), p[3] != '0');
      p += kEscapeLength;
      continue;
    }
    const int bytes = CharacterBytes(p, end);
    onCharacter(p, bytes);
    p += bytes;
  }
}

}  // namespace message_log
