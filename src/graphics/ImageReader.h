// Readers of the image kinds. Each takes the bytes of one image file (an
// archive item read whole) and returns a new surface owned by the caller, or
// null when the bytes are not an image of that kind or are damaged.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "graphics/Surface.h"

class CByteReader;
class CelAnimation;

class CImageReader {
 public:
  enum TagKind { kTag256G = 0, kTagFull = 2, kTagUnknown = 255 };
  using Bytes = std::span<const BYTE>;

  CImageReader() = default;
  virtual ~CImageReader() = default;

  // The image load chain on one item: tag-headed, then raw record, then
  // scrambled PNG; the first reader that succeeds gives the surface.
  std::unique_ptr<CSurface> LoadAnyImage(Bytes item);

  // Tag-headed images: a four-byte tag stored bitwise inverted.
  static int ReadImageTag(Bytes file);
  std::unique_ptr<CSurface> LoadTagHeadedImage(Bytes file);
  // "256G" only, returned as the 8-bit surface (hit masks).
  std::unique_ptr<CSurface> Load8BitImage(Bytes file);
  // Both take the file from its first byte (the tag).
  std::unique_ptr<CSurface> Read256G(Bytes file);
  std::unique_ptr<CSurface> ReadFull(Bytes file);

  // Animation files: "KAD ", four ignored bytes, the template count, the
  // templates, then a tag-headed image that is the cel sheet. The templates
  // go into `templates` (16 records) with `layer` as their sheet's layer; a
  // file of more than 16 templates, or a template of 0 or more than 32
  // frames, is refused before any is read, as a wrong signature is.
  static constexpr int kMaxKadTemplates = 16;
  std::unique_ptr<CSurface> LoadKadImage(Bytes file, CelAnimation* templates, BYTE layer);
  static bool CheckKadSignature(CByteReader& in);
  static bool ReadKadTemplates(CByteReader& in, CelAnimation* templates, BYTE layer);

  // Raw image records: a 48-byte header, pixel code and an optional parts table.
  std::unique_ptr<CSurface> ReadRawImage(Bytes record);
  std::unique_ptr<CSurface> LoadRawImage(Bytes record, bool alpha, BYTE noMask);
  // Raw pixel code into exactly out.size() pixels (blue, green, red, alpha as
  // one value each); pixels the code does not reach stay as they are.
  static void DecodeRaw32(std::span<std::uint32_t> out, Bytes code, int width);
  static void DecodeRaw32Plain(std::span<std::uint32_t> out, Bytes code, int width);
  static void DecodeRaw32Sse2(std::span<std::uint32_t> out, Bytes code, int width);
  static bool StoreBgra(CSurface& surface, const std::uint32_t* pixels, int width, int height, bool alpha);

  // Scrambled PNG containers and their PNG body (8-bit RGB or RGBA only).
  std::unique_ptr<CSurface> LoadScrambledPng(Bytes container);
  static std::unique_ptr<CSurface> DecodePng(Bytes png);

  // Decodes FULL pixel code into exactly out.size() bytes of padded 24-bit
  // rows; bytes the code does not reach stay as they are.
  static void DecodeFull24(std::span<BYTE> out, Bytes code);
  // Padded 24-bit rows to 32-bit pixels (fourth byte 0); returns the count.
  static int Convert24To32(BYTE* dst, const BYTE* src, int height, int width);

 private:
  static void ReadParts(CSurface& surface, Bytes table);
  static bool Decode256G(BYTE* pixels, std::size_t size, Bytes stream);
  static void MaskFromBlackEntries(CSurface& surface);
};
