/*
 * Keeps an owned byte buffer together with its explicit length. Every change of content builds a
 * complete new buffer first and then hands it to TakeBuffer, which frees the old one, while moves
 * just pass the pointer on and leave the source empty. Copies go by length, so zero bytes inside
 * the text survive them.
 */
#include "util/PlainString.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The extra byte stays zero and terminates the text.
char* ZeroedBuffer(DWORD length) { return new char[static_cast<size_t>(length) + 1]{}; }

}  // namespace

CPlainString::CPlainString(const CPlainString& other) {
  if (other.text) TakeBuffer(static_cast<char*>(std::memcpy(ZeroedBuffer(other.length), other.text, other.length)),
                             other.length);
}

CPlainString::CPlainString(CPlainString&& other) noexcept
    : text(std::exchange(other.text, nullptr)), length(std::exchange(other.length, 0)) {}

CPlainString& CPlainString::operator=(const CPlainString& other) {
  // The temporary copy is moved in, so the old text is freed only after the copy has succeeded.
  if (this != &other) *this = CPlainString(other);
  return *this;
}

CPlainString& CPlainString::operator=(CPlainString&& other) noexcept {
  if (this != &other) {
    delete[] text;
    text = std::exchange(other.text, nullptr);
    length = std::exchange(other.length, 0);
  }
  return *this;
}

CPlainString::~CPlainString() { delete[] text; }

void CPlainString::TakeBuffer(char* buffer, DWORD bufferLength) {
  delete[] text;
  text = buffer;
  length = bufferLength;
}

bool CPlainString::Assign(const char* source, int wanted) {
  if (!source) return false;
  const size_t sourceLength = std::strlen(source);
  const DWORD newLength = wanted < 0 ? static_cast<DWORD>(sourceLength) : static_cast<DWORD>(wanted);
  // The new buffer is filled before the old one goes, so a text taken from
  // this string itself stays readable.
  char* buffer = ZeroedBuffer(newLength);
  // With "abc", a wanted length of 2 keeps "ab", and 5 keeps "abc" and two zero bytes.
  std::memcpy(buffer, source, std::min<size_t>(sourceLength, newLength));
  TakeBuffer(buffer, newLength);
  return true;
}

void CPlainString::Append(const char* source) {
  if (!source) return;
  if (!text) {
    Assign(source);
    return;
  }
  const DWORD added = static_cast<DWORD>(std::strlen(source));
  // The old buffer lives until TakeBuffer, so appending this string's own text works.
  char* buffer = ZeroedBuffer(length + added);
  std::memcpy(buffer, text, length);
  std::memcpy(buffer + length, source, added);
  TakeBuffer(buffer, length + added);
}

CPlainString CPlainString::Concat(const char* source) const {
  CPlainString result(*this);
  result.Append(source);
  return result;
}

int CPlainString::FindChar(char ch, DWORD start) const {
  for (DWORD i = start; i < length; ++i)
    if (text[i] == ch) return static_cast<int>(i);
  return -1;
}

CPlainString CPlainString::Right(DWORD n) const {
  CPlainString result;
  // For "abcde" and n = 2 the copy starts at offset 3 and gives "de".
  if (n > 0 && n < length) result.Assign(text + (length - n), static_cast<int>(n));
  return result;
}
