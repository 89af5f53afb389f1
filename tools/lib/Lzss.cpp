/*
 * Compresses bytes into literals and back references to a 4096-byte ring, grouped eight to a flag
 * byte. Encode walks the input once, looks up earlier positions with the same three-byte hash, and
 * takes the longest match found or else a literal. CFlagGroups writes the chosen tokens and places
 * the flag bytes between them.
 */
#include "lib/Lzss.h"

#include <algorithm>
#include <vector>

namespace lzss {

namespace {

constexpr unsigned kRingStart = 0xFEE;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;
// A reference may reach back this far and still read bytes the decoder's ring
// holds for the whole copy.
constexpr std::size_t kMaxDistance = 4096 - kMaxMatch;
// Bounds the search time on repetitive data, at the price of perhaps missing a longer match
// further back.
constexpr int kChainDepth = 256;
constexpr std::size_t kHashSize = 1 << 15;

std::size_t Hash(const std::uint8_t* p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (kHashSize - 1); }

class CFlagGroups {
 public:
  explicit CFlagGroups(ByteVector& out) : out_(out) {}
  void Literal(std::uint8_t c) {
    Begin();
    out_[flagAt_] |= static_cast<std::uint8_t>(1u << bit_);
    out_.push_back(c);
    ++bit_;
  }
  void Reference(std::size_t outputIndex, std::size_t length) {
    Begin();
    // Converts an input index to a ring position: index 0 is 0xFEE and index 18 wraps to 0. A
    // reference to index 0 of length 5 becomes the bytes EE F2: the low position byte, then the
    // high position bits with length - 3.
    const unsigned position = (kRingStart + static_cast<unsigned>(outputIndex)) & 0xFFF;
    out_.push_back(static_cast<std::uint8_t>(position & 0xFF));
    out_.push_back(static_cast<std::uint8_t>(((position >> 4) & 0xF0) | (length - kMinMatch)));
    ++bit_;
  }

 private:
  // Opens a flag byte only when a token needs one; bit_ starts at 8, so the first token does so
  // and empty input gives empty output. Set bits mark literals, clear bits references.
  void Begin() {
    if (bit_ < 8) return;
    flagAt_ = out_.size();
    out_.push_back(0);
    bit_ = 0;
  }
  ByteVector& out_;
  // An index, not a pointer, as out_ may reallocate while it grows.
  std::size_t flagAt_ = 0;
  int bit_ = 8;
};

}  // namespace

ByteVector Encode(std::span<const std::uint8_t> data) {
  ByteVector out;
  CFlagGroups groups(out);
  std::vector<long> head(kHashSize, -1);
  std::vector<long> prev(data.size(), -1);
  auto insert = [&](std::size_t i) {
    // Hash reads three bytes, so the last two positions are never entered.
    if (i + kMinMatch > data.size()) return;
    const std::size_t h = Hash(&data[i]);
    prev[i] = head[h];
    head[h] = static_cast<long>(i);
  };
  std::size_t i = 0;
  while (i < data.size()) {
    std::size_t bestLength = 0;
    std::size_t bestAt = 0;
    if (i + kMinMatch <= data.size()) {
      const std::size_t limit = std::min(kMaxMatch, data.size() - i);
      long candidate = head[Hash(&data[i])];
      // Chains run from the newest position to older ones, so the first one too far away ends the
      // search. Equal hashes may come from different bytes, hence the comparison below.
      for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth, candidate = prev[candidate]) {
        const std::size_t j = static_cast<std::size_t>(candidate);
        if (i - j > kMaxDistance) break;
        std::size_t n = 0;
        while (n < limit && data[j + n] == data[i + n]) ++n;  // may run into the bytes being written
        if (n > bestLength) {
          bestLength = n;
          bestAt = j;
          if (n == limit) break;
        }
      }
    }
    if (bestLength >= kMinMatch) {
      groups.Reference(bestAt, bestLength);
      // Positions inside the match are entered too, so later matches can start there. For "aaaaa"
      // the result is one literal and a reference to index 0 of length 4.
      for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
      i += bestLength;
    } else {
      groups.Literal(data[i]);
      insert(i);
      ++i;
    }
  }
  return out;
}

}  // namespace lzss
