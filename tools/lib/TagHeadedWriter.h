// Writers of the tag-headed image kinds "256G" and "FULL".
#pragma once

#include <span>
#include <string>

#include "lib/Picture.h"

namespace tag_headed {

// Pixels with alpha 0 are written black, which both kinds read as
// transparent. A picture of more than 256 colours cannot be a 256G image.
bool Encode256G(const Picture& picture, ByteVector& out, std::string& error);
// 256G from explicit indices and palette (hit masks keep their index values).
ByteVector Encode256GIndexed(int width, int height, std::span<const std::uint8_t> indices,
                             std::span<const std::uint8_t> palette1024);
ByteVector EncodeFull(const Picture& picture);
// The pixel code alone, for a padded 24-bit byte stream.
ByteVector EncodeFullCode(std::span<const std::uint8_t> padded24);

}  // namespace tag_headed
