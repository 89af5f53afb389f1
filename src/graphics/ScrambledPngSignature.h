// The first eight bytes of every scrambled PNG container, also mixed into the
// body's key. The reader and the tools that write containers share this one
// constant.
#pragma once

#include <array>
#include <cstdint>

constexpr std::array<std::uint8_t, 8> kScrambledPngSignature = {'S', 'L', 'P', 'N', 'G', 0x1A, 0x0D, 0x01};
