// Installed fonts behind the logical fonts: a request (face name, cell height,
// weight, pitch and family, character set) is matched through fontconfig to
// a FreeType face, and glyphs are rendered monochrome, so that a glyph drawn
// into a colour bitmap and into its mask covers the same pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/GdiFont.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

// One rendered glyph: a 1-bit bitmap (most significant bit first) placed
// relative to the pen on the baseline.
struct CGlyph {
  int left = 0;     // from the pen to the bitmap's left column
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  int pitch = 0;
  int advance = 0;  // whole pixels
  std::vector<std::uint8_t> bits;
};

// A face at the size and weight of one request.
class CFontFace {
 public:
  int Height() const { return ascent + descent; }
  int ascent = 0;
  int descent = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  int weight = 400;
  std::string family;  // what the request resolved to
  std::string file;

 private:
  friend class CFontLibrary;
  FT_FaceRec_* face_ = nullptr;
  bool embolden_ = false;
  std::unordered_map<std::uint32_t, std::unique_ptr<CGlyph>> glyphs_;
};

class CFontLibrary {
 public:
  static CFontLibrary& Instance();
  CFontLibrary(const CFontLibrary&) = delete;
  CFontLibrary& operator=(const CFontLibrary&) = delete;

  // Null when no installed font can serve the request.
  CFontFace* Resolve(const LOGFONTA& request);
  // The glyph of a code point (the face's missing-glyph box when it has none).
  const CGlyph* Glyph(CFontFace& face, std::uint32_t codePoint);
  // The code page the bytes of text drawn with this character set are in.
  static UINT CodePageOfCharset(BYTE charset);
  // Drops every rendered glyph (faces stay open).
  void ClearGlyphCache();

 private:
  CFontLibrary();
  ~CFontLibrary();
  struct Match {
    std::string file;
    int index = 0;
    int weight = 400;
    std::string family;
  };
  bool MatchFont(const LOGFONTA& request, Match& match);
  bool SizeFace(CFontFace& face, const LOGFONTA& request);

  std::mutex mutex_;
  FT_LibraryRec_* library_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<CFontFace>> faces_;
};
