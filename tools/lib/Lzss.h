// The LZSS code of 256G images: groups of eight items behind a flag byte
// (bit set = literal, lowest bit first); a reference is a 12-bit ring position
// and a 4-bit length - 3 over a 4,096-byte ring that starts zeroed with its
// write position at 0xFEE.
#pragma once

#include <span>

#include "lib/Picture.h"

namespace lzss {

ByteVector Encode(std::span<const std::uint8_t> data);

}  // namespace lzss
