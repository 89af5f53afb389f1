// Writers of raw image records (with their pixel code and parts table) and of
// scrambled PNG containers.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "lib/Picture.h"

namespace raw_images {

// Pixels as blue, green, red, alpha values; code of the program's operations.
ByteVector EncodeRawCode(std::span<const std::uint32_t> pixels, int width);
// A record; the alpha flag is set when the picture has alpha. Pictures over
// 32767 pixels in either direction cannot be stored.
bool EncodeRawRecord(const Picture& picture, std::span<const PartsRecord> parts, ByteVector& out, std::string& error);
// A container around a PNG body (RGB, or RGBA when the picture has alpha).
ByteVector EncodeScrambledPng(const Picture& picture, std::span<const PartsRecord> parts);
// A container around any body bytes, for damaged or refused bodies in tests.
ByteVector ScramblePngBody(std::span<const std::uint8_t> body, std::span<const PartsRecord> parts);

// Parts table text: one record per line, six integers
// "dstX dstY srcX srcY width height"; false with the line on a bad one.
bool ParsePartsText(const std::string& text, std::vector<PartsRecord>& parts, std::string& error);

}  // namespace raw_images
