// Reading pictures given to the tools (PNG or BMP) and writing BMP files.
#pragma once

#include <span>
#include <string>

#include "lib/Picture.h"

namespace picture_files {

bool ReadFile(const std::string& path, ByteVector& bytes);
bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes);

// PNG (any colour type; palette pictures keep their indices) or BMP (8, 24 or
// 32 bits, uncompressed). False with a reason on anything else.
bool DecodePicture(std::span<const std::uint8_t> bytes, Picture& out, std::string& error);

// PNG of the picture: RGBA when it has alpha, RGB otherwise; a palette PNG
// when it carries indices and asPalette is set.
ByteVector EncodePng(const Picture& picture, bool asPalette = false);

// 24-bit BMP, bottom-up rows, 54-byte headers.
ByteVector EncodeBmp24(const Picture& picture);
// 8-bit grey BMP of one byte per pixel (top-down input).
ByteVector EncodeBmpGrey8(int width, int height, std::span<const std::uint8_t> values);
// A rule image: the same headers and grey palette, but rows of exactly width
// bytes with no padding, as the program reads them (for a width that is a
// multiple of 4 the two are the same file).
ByteVector EncodeRuleImage(int width, int height, std::span<const std::uint8_t> values);

}  // namespace picture_files
