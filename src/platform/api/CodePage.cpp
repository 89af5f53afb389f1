/*
 * Classifies the bytes of the supported code pages by fixed ranges and converts text to and from
 * UTF-8 with iconv. Each conversion takes a cached converter of its thread from ConverterFor and
 * runs it with a function that says how many bytes to skip after a bad sequence. Three
 * process-wide settings hold the ANSI, multibyte and text code pages; the last two fall back to
 * GetACP, which falls back to the locale variables.
 */
#include "platform/api/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

bool InRange(BYTE b, BYTE lo, BYTE hi) { return b >= lo && b <= hi; }

const char* IconvName(UINT codePage) {
  switch (codePage) {
    case CP_JAPANESE: return "CP932";
    case CP_WESTERN: return "CP1252";
    case CP_KOREAN: return "CP949";
    case CP_CHINESE_TRADITIONAL: return "CP950";
    default: return nullptr;
  }
}

// One converter per thread and direction: iconv descriptors carry state and
// are not shared across threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts text; an undefined sequence becomes '?' and is skipped by
  // skipLength bytes.
  template <typename SkipFn>
  std::string Run(std::string_view text, char replacement, SkipFn skipLength) {
    std::string out;
    // Without a converter the text is returned unchanged.
    if (!valid()) return std::string(text);
    // Puts the descriptor back in its initial state, since it is reused from one text to the next.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      // iconv has already moved in and inLeft past what it converted. E2BIG only means that the
      // 256-byte buffer is full, so the loop goes round with it emptied.
      if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
      // EILSEQ or EINVAL: an undefined or cut-off character.
      out += replacement;
      // Both skip functions return at least 1 while input is left, which keeps the loop from
      // running forever; the cap keeps it inside the text.
      size_t skip = std::min(inLeft, static_cast<size_t>(skipLength(in, inLeft)));
      in += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Creates the converter on first use in each thread. An unknown code page is treated as 1252.
Converter& ConverterFor(UINT codePage, bool toUtf8) {
  thread_local std::map<std::pair<UINT, bool>, std::unique_ptr<Converter>> converters;
  auto& slot = converters[{codePage, toUtf8}];
  if (!slot) {
    const char* name = IconvName(codePage);
    slot = toUtf8 ? std::make_unique<Converter>("UTF-8", name ? name : "CP1252")
                  : std::make_unique<Converter>(name ? name : "CP1252", "UTF-8");
  }
  return *slot;
}

// Takes the length from the first byte alone: 0xE3 gives 3, a stray 0x81 gives 1. It is cut to
// what is left, so a character broken off at the end yields one '?'.
int Utf8SequenceLength(const char* text, size_t left) {
  const auto b = static_cast<unsigned char>(text[0]);
  int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  return static_cast<int>(std::min(left, static_cast<size_t>(length)));
}

// In all three settings 0 means not set.
std::atomic<UINT> g_ansiOverride{0};
std::atomic<UINT> g_multibyteCodePage{0};
std::atomic<UINT> g_textCodePage{0};

}  // namespace

bool IsLeadByteOf(UINT codePage, BYTE b) {
  switch (codePage) {
    case CP_JAPANESE: return InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC);
    case CP_KOREAN:
    case CP_CHINESE_TRADITIONAL: return InRange(b, 0x81, 0xFE);
    default: return false;
  }
}

bool IsTrailByteOf(UINT codePage, BYTE b) {
  switch (codePage) {
    case CP_JAPANESE: return InRange(b, 0x40, 0x7E) || InRange(b, 0x80, 0xFC);
    case CP_KOREAN: return InRange(b, 0x41, 0x5A) || InRange(b, 0x61, 0x7A) || InRange(b, 0x81, 0xFE);
    case CP_CHINESE_TRADITIONAL: return InRange(b, 0x40, 0x7E) || InRange(b, 0xA1, 0xFE);
    default: return false;
  }
}

// The second byte is read only after a lead byte, so zero-terminated text is enough. In 932, 0x82
// 0xA0 gives 2 and 0x82 0x00 gives 1.
int CharLengthIn(UINT codePage, const char* text) {
  const auto first = static_cast<BYTE>(text[0]);
  if (!IsLeadByteOf(codePage, first)) return 1;
  const auto second = static_cast<BYTE>(text[1]);
  return second != 0 && IsTrailByteOf(codePage, second) ? 2 : 1;
}

std::string ConvertToUtf8(UINT codePage, std::string_view text) {
  return ConverterFor(codePage, true).Run(text, '?', [codePage](const char* at, size_t left) {
    // The length is checked first because a string_view need not have a terminator to stop at.
    return left >= 2 && CharLengthIn(codePage, at) == 2 ? 2 : 1;
  });
}

std::string ConvertFromUtf8(UINT codePage, std::string_view utf8) {
  return ConverterFor(codePage, false).Run(utf8, '?', Utf8SequenceLength);
}

UINT AnsiCodePageFromLocale(std::string_view localeName) {
  auto starts = [&](std::string_view prefix) { return localeName.substr(0, prefix.size()) == prefix; };
  if (starts("ja")) return CP_JAPANESE;
  if (starts("ko")) return CP_KOREAN;
  // Only Taiwan's locale matches, so "zh_CN.UTF-8" falls through to 1252.
  if (starts("zh_TW")) return CP_CHINESE_TRADITIONAL;
  return CP_WESTERN;
}

UINT GetACP() {
  if (UINT forced = g_ansiOverride.load()) return forced;
  // The first variable that is set and not empty decides: LC_ALL=C gives 1252 even when LANG is
  // ja_JP.UTF-8.
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return AnsiCodePageFromLocale(value);
  }
  return CP_WESTERN;
}

void SetAnsiCodePage(UINT codePage) { g_ansiOverride.store(codePage); }

UINT GetMultibyteCodePage() {
  UINT current = g_multibyteCodePage.load();
  return current ? current : GetACP();
}

UINT SetMultibyteCodePage(UINT codePage) {
  // This is the page in effect, never the 0 of an unset one. Passing it back later therefore fixes
  // that page, and later ANSI changes are no longer followed.
  UINT previous = GetMultibyteCodePage();
  g_multibyteCodePage.store(codePage);
  return previous;
}

UINT GetTextCodePage() {
  UINT current = g_textCodePage.load();
  return current ? current : GetACP();
}

void SetTextCodePage(UINT codePage) { g_textCodePage.store(codePage); }
