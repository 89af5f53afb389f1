// An owned byte string: a zero-terminated buffer of `length` bytes (which may
// hold zeros before the end), or no buffer at all when empty.
#pragma once

#include "platform/api/WinTypes.h"

class CPlainString {
 public:
  CPlainString() = default;
  explicit CPlainString(const char* text) { Assign(text); }
  CPlainString(const CPlainString& other);
  CPlainString(CPlainString&& other) noexcept;
  CPlainString& operator=(const CPlainString& other);
  CPlainString& operator=(CPlainString&& other) noexcept;
  virtual ~CPlainString();

  // A null text changes nothing (false). A negative length takes the text's
  // own; a longer length keeps zero bytes after the text.
  bool Assign(const char* text, int length = -1);
  void Append(const char* text);
  CPlainString Concat(const char* text) const;
  // Index of the first ch at or after start, -1 when none.
  int FindChar(char ch, DWORD start) const;
  // The last n bytes for 0 < n < length; otherwise empty.
  CPlainString Right(DWORD n) const;

  const char* c_str() const { return text ? text : ""; }
  bool empty() const { return length == 0; }

  char* text = nullptr;
  DWORD length = 0;

 private:
  void TakeBuffer(char* buffer, DWORD bufferLength);
};
