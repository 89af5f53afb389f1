/*
 * Looks up one value in INI text, reading the file afresh on each call. GetPrivateProfileStringA
 * loads the whole file, lets FindProfileValue walk its lines, and copies either the value found or
 * the default into the caller's buffer. The helpers work on views into the loaded text; only the
 * final value is copied out of it.
 */
#include "platform/api/Profile.h"

#include <algorithm>
#include <cstring>

#include "platform/api/File.h"
#include "platform/api/Path.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Strips a pair only when both ends carry the same quote mark; a lone quote character is kept as
// it is.
std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

// Calls visit(line) for each line; a line ends at CR, LF or CR LF.
template <typename Visit>
bool ForEachLine(std::string_view text, Visit visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // A visitor that returns true stops the walk.
    if (visit(text.substr(start, end - start))) return true;
    start = end + 1;
    // In "a\r\nb" the CR is at 1, so start becomes 2 and then 3, past the LF; otherwise the pair
    // would yield an extra empty line.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
  }
  return false;
}

std::optional<std::string> ReadWholeFile(const char* fileName) {
  CFile file;
  if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyNone)) return std::nullopt;
  std::string text(static_cast<size_t>(file.GetLength()), '\0');
  // Read may deliver fewer bytes than the length asked for; the text is cut to what arrived.
  text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
  return text;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view iniText, std::string_view section, std::string_view key) {
  enum { Before, Inside, After } state = Before;
  std::optional<std::string> value;
  ForEachLine(iniText, [&](std::string_view raw) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') return false;
    if (line.front() == '[') {
      // The next header of whatever name closes the section, and After ends the walk, so a later
      // section of the same name is not searched.
      if (state == Inside) state = After;
      const size_t close = line.find(']');
      // For "[Sound]" the bracket is at 6, so 5 characters from position 1 are taken; without a
      // closing bracket the rest of the line is the name.
      const std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      if (state == Before && EqualNoCase(name, section)) state = Inside;
      return state == After;
    }
    if (state != Inside) return false;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || !EqualNoCase(Trim(line.substr(0, equals)), key)) return false;
    // Blanks go before the quotes do, so blanks inside the quotes survive. A ';' after the '='
    // stays part of the value.
    value = std::string(Unquote(Trim(line.substr(equals + 1))));
    return true;
  });
  return value;
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* fileName) {
  if (!buffer || size == 0) return 0;
  std::optional<std::string> value;
  if (section && key && fileName) {
    if (std::optional<std::string> text = ReadWholeFile(fileName)) value = FindProfileValue(*text, section, key);
  }
  if (!value) {
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && IsBlank(fallback.back())) fallback.remove_suffix(1);
    value = std::string(fallback);
  }
  // One byte is kept for the terminator: "hello" with size 4 copies "hel" and returns 3.
  const DWORD copied = static_cast<DWORD>(std::min<size_t>(value->size(), size - 1));
  std::memcpy(buffer, value->data(), copied);
  buffer[copied] = '\0';
  return copied;
}
