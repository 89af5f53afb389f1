// A logical font: the request a caller makes (cell height, weight, pitch and
// family, character set, face name), resolved to an installed face when text
// is drawn or measured.
#pragma once

#include "platform/api/GdiObject.h"

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

class CGdiFont : public CGdiObject {
 public:
  explicit CGdiFont(const LOGFONTA& request) : request_(request) {}
  const LOGFONTA& Request() const { return request_; }

 private:
  LOGFONTA request_;
};

using HFONT = CGdiFont*;

HFONT CreateFontIndirectA(const LOGFONTA* request);
