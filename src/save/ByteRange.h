// A run of bytes inside a buffer: what a range write changed, so that only
// those bytes go back to disk.
#pragma once

#include <cstddef>

struct ByteRange {
  std::size_t offset = 0;
  std::size_t length = 0;
  bool empty() const { return length == 0; }
};
