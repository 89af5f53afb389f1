/*
 * Fills a font request from the current font record and the language table; without a record it
 * returns null before a font is asked for.
 */
#include "propsheets/PageFont.h"

#include <cstring>

#include "data/AppSettings.h"
#include "data/LanguageTable.h"

namespace {
constexpr BYTE kFixedPitch = 1;
}

HFONT CreatePageFont() {
  const FontRecord* record = GetCurrentFontRecord();
  if (!record) return nullptr;
  LOGFONTA request;
  request.lfHeight = 14;
  request.lfWeight = g_languageTable.normalWeight;
  request.lfCharSet = static_cast<BYTE>(record->charset);
  request.lfPitchAndFamily = kFixedPitch;
  std::strncpy(request.lfFaceName, record->face2, LF_FACESIZE - 1);
  return CreateFontIndirectA(&request);
}
