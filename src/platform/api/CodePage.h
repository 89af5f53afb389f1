// The four code pages the game's text is stored in (932 Japanese, 1252
// Western, 949 Korean, 950 Traditional Chinese). Text stays in its code page
// everywhere in the system; conversion to UTF-8 happens only where a glyph is
// rasterised or a box is shown. Lead and trail bytes come from our own tables,
// never from the host locale.
#pragma once

#include <string>
#include <string_view>

#include "platform/api/WinTypes.h"

constexpr UINT CP_JAPANESE = 932;
constexpr UINT CP_WESTERN = 1252;
constexpr UINT CP_KOREAN = 949;
constexpr UINT CP_CHINESE_TRADITIONAL = 950;

// Whether b starts a two-byte character of the code page; 1252 and unknown
// code pages have none.
bool IsLeadByteOf(UINT codePage, BYTE b);
// Whether b can follow a lead byte of the code page.
bool IsTrailByteOf(UINT codePage, BYTE b);
// 2 when text starts with a lead byte followed by a trail byte, else 1 (a lead
// byte before a zero or a byte that cannot follow it stands alone).
int CharLengthIn(UINT codePage, const char* text);

// Conversions; a byte sequence the code page does not define becomes '?'.
std::string ConvertToUtf8(UINT codePage, std::string_view text);
std::string ConvertFromUtf8(UINT codePage, std::string_view utf8);

// The system's ANSI code page, taken from the locale (LC_ALL, LC_CTYPE, LANG):
// Japanese 932, Korean 949, Taiwanese Chinese 950, anything else 1252.
UINT GetACP();
UINT AnsiCodePageFromLocale(std::string_view localeName);
// Replaces the locale's answer (0 goes back to the locale), for a player who
// wants another language's behaviour without changing the desktop locale.
void SetAnsiCodePage(UINT codePage);

// The runtime's current multibyte code page, which two-byte tests of text
// stepping use; it starts as the ANSI code page. Set returns the old one.
UINT GetMultibyteCodePage();
UINT SetMultibyteCodePage(UINT codePage);

// The code page the system's own texts are in (the game language's), which
// the layer assumes when it shows them; it starts as the ANSI code page.
UINT GetTextCodePage();
void SetTextCodePage(UINT codePage);
