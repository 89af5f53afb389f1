/*
 * Turns logical font requests into opened, sized FreeType faces and renders their glyphs on
 * demand. Resolve looks for the request in the face cache; on a miss the face name, or else
 * character set and family, picks a family that fontconfig matches to a file, which is then opened
 * and scaled. Glyph works on a face Resolve returned and caches each bitmap inside it. One mutex
 * guards both caches and the FreeType calls behind them, and the library keeps ownership of the
 * faces and glyphs it hands out.
 */
#include "platform/api/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/api/CodePage.h"

namespace {

constexpr BYTE kShiftJisCharset = 128;
constexpr BYTE kHangulCharset = 129;
constexpr BYTE kChineseBig5Charset = 136;
constexpr BYTE kFixedPitch = 1;
constexpr BYTE kFamilyMask = 0xF0;
constexpr BYTE kFamilyRoman = 0x10;
constexpr BYTE kFamilyModern = 0x30;
constexpr int kDefaultCellHeight = 16;

// The face names the game's font records and dialogs ask for, and the
// installed family that stands in for each (fixed-pitch variant second).
struct FaceSubstitute {
  const char* name;  // as stored: code page 932 for the Japanese names
  const char* proportional;
  const char* fixed;
  const char* lang;
};

const FaceSubstitute kSubstitutes[] = {
    {"\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E", "Noto Sans CJK JP", "Noto Sans Mono CJK JP", "ja"},  // MS Gothic
    {"\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "Noto Sans CJK JP", "Noto Sans Mono CJK JP", "ja"},
    {"\x82\x6C\x82\x72 \x96\xBE\x92\xA9", "Noto Serif CJK JP", "Noto Sans Mono CJK JP", "ja"},  // MS Mincho
    {"MS Gothic", "Noto Sans CJK JP", "Noto Sans Mono CJK JP", "ja"},
    {"GulimChe", "Noto Sans Mono CJK KR", "Noto Sans Mono CJK KR", "ko"},
    {"Gulim", "Noto Sans CJK KR", "Noto Sans Mono CJK KR", "ko"},
    {"MingLiU", "Noto Sans Mono CJK TC", "Noto Sans Mono CJK TC", "zh-tw"},
    {"PMingLiU", "Noto Sans CJK TC", "Noto Sans Mono CJK TC", "zh-tw"},
    {"Times New Roman", "DejaVu Serif", "DejaVu Sans Mono", "en"},
    {"Arial", "DejaVu Sans", "DejaVu Sans Mono", "en"},
    {"Courier New", "DejaVu Sans Mono", "DejaVu Sans Mono", "en"},
};

// Without a known face name the character set and family decide.
FaceSubstitute ByCharset(BYTE charset, BYTE pitchAndFamily) {
  // An East Asian character set wins over the family bits, since the glyphs must exist before the
  // style matters: a roman request with character set 128 still gets the sans Japanese face.
  switch (charset) {
    case kShiftJisCharset:
      return {"", "Noto Sans CJK JP", "Noto Sans Mono CJK JP", "ja"};
    case kHangulCharset:
      return {"", "Noto Sans CJK KR", "Noto Sans Mono CJK KR", "ko"};
    case kChineseBig5Charset:
      return {"", "Noto Sans CJK TC", "Noto Sans Mono CJK TC", "zh-tw"};
    default:
      break;
  }
  const BYTE family = pitchAndFamily & kFamilyMask;
  if (family == kFamilyRoman) return {"", "DejaVu Serif", "DejaVu Sans Mono", "en"};
  if (family == kFamilyModern) return {"", "DejaVu Sans Mono", "DejaVu Sans Mono", "en"};
  return {"", "DejaVu Sans", "DejaVu Sans Mono", "en"};
}

FaceSubstitute Substitute(const LOGFONTA& request) {
  // The stored name may fill all 32 bytes without a terminator; the extra zero byte ends it for
  // strcmp.
  char name[LF_FACESIZE + 1] = {};
  std::memcpy(name, request.lfFaceName, LF_FACESIZE);
  for (const FaceSubstitute& s : kSubstitutes) {
    // Only an exact, case-sensitive match counts, so "GulimChe" cannot be taken for "Gulim"
    // whatever the table order.
    if (std::strcmp(s.name, name) == 0) return s;
  }
  return ByCharset(request.lfCharSet, request.lfPitchAndFamily);
}

bool WantsBold(const LOGFONTA& request) { return request.lfWeight >= 600; }

// The cache key is the raw bytes of the fields before the face name, then the name up to its
// terminator. Leftover bytes behind the terminator do not split entries, but a difference in a
// field such as lfUnderline does, and opens a face of its own.
std::string Key(const LOGFONTA& r) {
  std::string key(reinterpret_cast<const char*>(&r), offsetof(LOGFONTA, lfFaceName));
  key.append(r.lfFaceName, strnlen(r.lfFaceName, LF_FACESIZE));
  return key;
}

// Rounds a 26.6 fixed-point value to the nearest whole pixel: 95 gives 1, 96 (one and a half)
// gives 2.
long Round26(long v) { return (v + 32) >> 6; }

}  // namespace

CFontLibrary& CFontLibrary::Instance() {
  static CFontLibrary library;
  return library;
}

CFontLibrary::CFontLibrary() {
  FcInit();
  FT_Library library = nullptr;
  // When FreeType fails to start, library_ stays null and Resolve answers null to every request.
  if (FT_Init_FreeType(&library) == 0) library_ = library;
}

CFontLibrary::~CFontLibrary() {
  // Faces belong to the library instance, so they are closed before it; CFontFace has no
  // destructor that would do it.
  for (auto& [key, face] : faces_) {
    if (face->face_ != nullptr) FT_Done_Face(face->face_);
  }
  faces_.clear();
  if (library_ != nullptr) FT_Done_FreeType(library_);
  FcFini();  // the configuration FcInit loaded
}

UINT CFontLibrary::CodePageOfCharset(BYTE charset) {
  switch (charset) {
    case kShiftJisCharset:
      return CP_JAPANESE;
    case kHangulCharset:
      return CP_KOREAN;
    case kChineseBig5Charset:
      return CP_CHINESE_TRADITIONAL;
    default:
      return CP_WESTERN;
  }
}

// Called with mutex_ held by Resolve. On success match describes the font actually found, which
// need not be the family asked for.
bool CFontLibrary::MatchFont(const LOGFONTA& request, Match& match) {
  const FaceSubstitute s = Substitute(request);
  // The low two bits hold the pitch, the high four the family.
  const bool fixed = (request.lfPitchAndFamily & 0x03) == kFixedPitch;
  const char* family = fixed ? s.fixed : s.proportional;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(s.lang));
  FcPatternAddInteger(pattern, FC_WEIGHT, WantsBold(request) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, request.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions have to run before FcFontMatch: the first applies the configured rules, the
  // second fills in properties the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (found == nullptr) return false;
  FcChar8* file = nullptr;
  FcChar8* foundFamily = nullptr;
  int index = 0, weight = FC_WEIGHT_REGULAR;
  const bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
  FcPatternGetInteger(found, FC_INDEX, 0, &index);
  // The weight found, on fontconfig's scale, tells Resolve whether bold must be synthesized.
  FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
  FcPatternGetString(found, FC_FAMILY, 0, &foundFamily);
  if (ok) {
    // The strings belong to the found pattern, so they are copied before it is destroyed.
    match.file = reinterpret_cast<const char*>(file);
    match.index = index;
    match.weight = weight;
    match.family = foundFamily ? reinterpret_cast<const char*>(foundFamily) : "";
  }
  FcPatternDestroy(found);
  return ok;
}

// A positive height is the cell height (ascent + descent), a negative one the
// character height.
bool CFontLibrary::SizeFace(CFontFace& font, const LOGFONTA& request) {
  FT_Face face = font.face_;
  const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const long units = face->units_per_EM;
  // The typographic ascent and descent make the cell: the stand-in faces then
  // fill a cell as the faces they replace do (an ideograph as wide as the
  // cell is high), where their line metrics would shrink them by a third.
  long ascender = face->ascender, descender = -face->descender;
  // FreeType marks an absent OS/2 table with version 0xFFFF. Descenders are stored as negative
  // numbers and negated here, so that ascender + descender is the cell height in font units.
  if (os2 != nullptr && os2->version != 0xFFFF && os2->sTypoAscender - os2->sTypoDescender > 0) {
    ascender = os2->sTypoAscender;
    descender = -os2->sTypoDescender;
  }
  if (units <= 0 || ascender + descender <= 0) return false;
  // Height 0 becomes a cell height of 16, because only negative values take the character height
  // branch below.
  const long requested = request.lfHeight == 0 ? kDefaultCellHeight : std::labs(request.lfHeight);
  // Pixel size in 26.6 units: the em for a character height, scaled so the
  // cell comes out at the requested height otherwise.
  long emY = request.lfHeight < 0 ? requested * 64 : requested * 64 * units / (ascender + descender);
  // With 1000 units per em and a cell of 1200 units, height 16 gives 16 * 64 * 1000 / 1200 = 853,
  // an em of about 13.3 pixels; height -16 gives 1024, exactly 16 pixels.
  long emX = emY;
  // A requested width stretches the face horizontally until its average character is that wide:
  // width 8 with an average of 500 in 1000 units gives 1024. Otherwise the proportions stay
  // natural.
  if (request.lfWidth > 0 && os2 != nullptr && os2->xAvgCharWidth > 0)
    emX = request.lfWidth * 64 * units / os2->xAvgCharWidth;
  // At 72 dpi a point equals a pixel, so the 26.6 sizes can be passed as they are.
  if (FT_Set_Char_Size(face, emX, emY, 72, 72) != 0) return false;
  const long cell = request.lfHeight > 0 ? requested : Round26(emY * (ascender + descender) / units);
  font.ascent = static_cast<int>(Round26(emY * ascender / units));
  // The descent is the remainder rather than a rounding of its own, so ascent + descent always
  // equals the cell. In the example above that is 13 + 3 = 16.
  font.descent = static_cast<int>(cell - font.ascent);
  font.averageWidth = os2 ? static_cast<int>(Round26(emX * os2->xAvgCharWidth / units)) : static_cast<int>(cell / 2);
  // x_scale turns font units into 26.6 pixels, so this must follow FT_Set_Char_Size.
  font.maxWidth = static_cast<int>(Round26(FT_MulFix(face->max_advance_width, face->size->metrics.x_scale)));
  return true;
}

// Failures are not cached, so a request that cannot be served is matched again on the next call.
CFontFace* CFontLibrary::Resolve(const LOGFONTA& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string key = Key(request);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  Match match;
  if (library_ == nullptr || !MatchFont(request, match)) return nullptr;
  auto font = std::make_unique<CFontFace>();
  FT_Face face = nullptr;
  if (FT_New_Face(library_, match.file.c_str(), match.index, &face) != 0) return nullptr;
  font->face_ = face;
  font->file = match.file;
  font->family = match.family;
  font->weight = WantsBold(request) ? 700 : 400;
  // Bold is synthesized only when the match is lighter than bold; a real bold face would otherwise
  // be thickened twice.
  font->embolden_ = WantsBold(request) && match.weight < FC_WEIGHT_BOLD;
  if (!SizeFace(*font, request)) {
    // The face is not yet in the cache, so the destructor would never close it.
    FT_Done_Face(face);
    return nullptr;
  }
  // The map holds pointers, so the returned face keeps its address when later requests make the
  // map grow.
  return faces_.emplace(key, std::move(font)).first->second.get();
}

const CGlyph* CFontLibrary::Glyph(CFontFace& font, std::uint32_t codePoint) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = font.glyphs_.find(codePoint);
  if (it != font.glyphs_.end()) return it->second.get();
  FT_Face face = font.face_;
  auto glyph = std::make_unique<CGlyph>();
  // A code point the face lacks yields index 0, the missing-glyph box.
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  // Embedded bitmaps are skipped because emboldening needs an outline.
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (font.embolden_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // The outline grows by 1/24 of the em in 26.6 units: 64, one pixel, at 24 pixels per em. The
      // advance grows by the same amount to keep the spacing.
      FT_Outline_Embolden(&slot->outline, face->size->metrics.y_ppem * 64 / 24);
      slot->advance.x += face->size->metrics.y_ppem * 64 / 24;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& b = slot->bitmap;
      glyph->left = slot->bitmap_left;
      glyph->top = slot->bitmap_top;
      glyph->width = static_cast<int>(b.width);
      glyph->rows = static_cast<int>(b.rows);
      // Rows are packed to whole bytes, so 9 pixels take 2. FreeType's own row pitch can differ,
      // hence the copy row by row.
      glyph->pitch = (glyph->width + 7) / 8;
      glyph->bits.resize(static_cast<std::size_t>(glyph->pitch) * glyph->rows);
      for (int r = 0; r < glyph->rows; ++r)
        std::memcpy(&glyph->bits[static_cast<std::size_t>(r) * glyph->pitch], b.buffer + static_cast<std::ptrdiff_t>(r) * b.pitch,
                    static_cast<std::size_t>(glyph->pitch));
    }
    // Outside the render check, so a glyph that loads but leaves no pixels, such as a space, still
    // moves the pen.
    glyph->advance = static_cast<int>(Round26(slot->advance.x));
  }
  // A glyph that failed to load is cached too, empty and with advance 0, so the result is never
  // null and the load is not retried.
  return font.glyphs_.emplace(codePoint, std::move(glyph)).first->second.get();
}

// Glyph pointers handed out earlier dangle after this call; CFontFace pointers stay valid.
void CFontLibrary::ClearGlyphCache() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [key, face] : faces_) face->glyphs_.clear();
}
