/*
 * Turns a picture into one of two tagged byte streams. One holds a palette and LZSS-packed rows of
 * 8-bit indices, the other 24-bit rows packed as copies and literals of three-byte units. Both
 * paths first lay the pixels out in zeroed rows padded to a multiple of four bytes, then write the
 * header, then append the packed rows. The second packer searches its own earlier units for
 * repeats and holds back literals until a copy, a full run or the end forces them out.
 */
#include "lib/TagHeadedWriter.h"

#include "lib/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "lib/Lzss.h"

namespace tag_headed {

namespace {

using little_endian::Put16;
using little_endian::Put32;

// Each character is stored with its bits inverted: '2' (0x32) goes out as 0xCD.
void PutTag(ByteVector& v, const char* tag) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(~static_cast<unsigned>(tag[i])));
}

// Blue lands in the low byte and the top byte stays 0, so callers can copy the low three bytes as
// blue, green, red. Fully transparent pixels all become 0, whatever colour they carry.
std::uint32_t ColourAt(const Picture& p, std::size_t i) {
  const std::uint8_t* px = p.bgra.data() + i * 4;
  if (p.hasAlpha && px[3] == 0) return 0;
  return static_cast<std::uint32_t>(px[0]) | static_cast<std::uint32_t>(px[1]) << 8 |
         static_cast<std::uint32_t>(px[2]) << 16;
}

// Rounds a row up to four bytes: width 4 gives 4, width 5 gives 8. Stride24 does the same for
// three bytes a pixel, so width 5 needs 15 and gets 16.
std::size_t Stride8(int width) { return (static_cast<std::size_t>(width - 1) / 4 + 1) * 4; }
std::size_t Stride24(int width) { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }

// Units of three bytes; the stream is zero-padded to whole units.
class CFullEncoder {
 public:
  explicit CFullEncoder(std::span<const std::uint8_t> padded) {
    units_.resize((padded.size() + 2) / 3, 0);
    // The first byte of a unit is its lowest, the order in which FlushLiterals writes it back.
    for (std::size_t i = 0; i < padded.size(); ++i) units_[i / 3] |= static_cast<std::uint32_t>(padded[i]) << (8 * (i % 3));
  }

  ByteVector Encode() {
    // Positions under each unit value are in rising order, as units are indexed from left to
    // right.
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> seen;
    std::size_t i = 0;
    while (i < units_.size()) {
      std::size_t bestLength = 0;
      std::size_t bestDistance = 0;
      auto it = seen.find(units_[i]);
      if (it != seen.end()) {
        const auto& positions = it->second;
        int tried = 0;
        // Newest positions come first, so distances only grow and the first one over 0xFFFF ends
        // the search. The limit of 64 tries bounds the time spent on very common units.
        for (auto p = positions.rbegin(); p != positions.rend() && tried < 64; ++p, ++tried) {
          const std::size_t d = i - *p;
          if (d > 0xFFFF) break;
          // A match may run past i into the units it is producing. For four equal units, the first
          // is a literal and the second finds distance 1 and length 3.
          std::size_t n = 0;
          while (n < 255 && i + n < units_.size() && units_[i + n - d] == units_[i + n]) ++n;
          // A tie keeps the earlier candidate, which is the nearer one and may need a shorter
          // distance field.
          if (n > bestLength) {
            bestLength = n;
            bestDistance = d;
          }
        }
      }
      // A one-unit copy takes two bytes at a distance up to 255, against three for the literal's
      // data. Farther away it would take three as well, so the unit stays a literal.
      if (bestLength >= 2 || (bestLength == 1 && bestDistance <= 0xFF)) {
        FlushLiterals();
        EmitCopy(bestLength, bestDistance);
      } else {
        bestLength = 1;
        pending_.push_back(units_[i]);
        // The run's opcode is 4 plus its length, so 251 units give 255, the largest value a byte
        // holds.
        if (pending_.size() == 251) FlushLiterals();
      }
      // Units inside a copy are indexed too, so later matches can begin in the middle of it.
      for (std::size_t k = 0; k < bestLength; ++k) seen[units_[i + k]].push_back(i + k);
      i += bestLength;
    }
    FlushLiterals();
    // The output is moved out, so an encoder serves for one call.
    return std::move(out_);
  }

 private:
  // Opcodes 0 to 4 are copies, and literal runs start at 5. The length fits a byte because the
  // search stops at 255.
  void EmitCopy(std::size_t n, std::size_t d) {
    if (n == 1) {
      out_.push_back(d <= 0xFF ? 3 : 4);
      if (d <= 0xFF) {
        out_.push_back(static_cast<std::uint8_t>(d));
      } else {
        Put16(out_, static_cast<unsigned>(d));
      }
    } else if (d == 1) {
      out_.push_back(0);
      out_.push_back(static_cast<std::uint8_t>(n));
    } else if (d <= 0xFF) {
      out_.insert(out_.end(), {1, static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(d)});
    } else {
      out_.insert(out_.end(), {2, static_cast<std::uint8_t>(n)});
      Put16(out_, static_cast<unsigned>(d));
    }
  }
  void FlushLiterals() {
    if (pending_.empty()) return;
    out_.push_back(static_cast<std::uint8_t>(4 + pending_.size()));
    for (std::uint32_t u : pending_) out_.insert(out_.end(), {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16)});
    pending_.clear();
  }

  std::vector<std::uint32_t> units_;
  std::vector<std::uint32_t> pending_;
  ByteVector out_;
};

}  // namespace

ByteVector Encode256GIndexed(int width, int height, std::span<const std::uint8_t> indices,
                             std::span<const std::uint8_t> palette1024) {
  ByteVector v;
  PutTag(v, "256G");
  Put32(v, 40);
  Put32(v, static_cast<std::uint32_t>(width));
  Put32(v, static_cast<std::uint32_t>(height));
  Put16(v, 1);
  Put16(v, 8);
  v.resize(v.size() + 24, 0);  // the rest of the information header
  v.insert(v.end(), palette1024.begin(), palette1024.end());
  // Tag and header take 44 bytes. This makes the palette exactly 1024 bytes, zero-filling a short
  // one and cutting a long one.
  v.resize(44 + 1024, 0);
  Put32(v, 0);
  const std::size_t stride = Stride8(width);
  ByteVector rows(stride * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y)
    std::memcpy(&rows[stride * y], &indices[static_cast<std::size_t>(y) * width], static_cast<std::size_t>(width));
  const ByteVector code = lzss::Encode(rows);
  v.insert(v.end(), code.begin(), code.end());
  return v;
}

bool Encode256G(const Picture& picture, ByteVector& out, std::string& error) {
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  // An indexed picture with alpha can't pass through, as its transparent pixels must first be
  // turned into colour 0.
  if (!picture.indices.empty() && !picture.hasAlpha) {
    out = Encode256GIndexed(picture.width, picture.height, picture.indices, picture.palette);
    return true;
  }
  std::map<std::uint32_t, std::uint8_t> colours;
  ByteVector indices(count);
  ByteVector palette(1024, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = ColourAt(picture, i);
    auto it = colours.find(c);
    if (it == colours.end()) {
      // Only a 257th distinct colour fails, and `out` is then left as it was. Indices follow the
      // order of first appearance.
      if (colours.size() == 256) {
        error = "more than 256 colours";
        return false;
      }
      const auto index = static_cast<std::uint8_t>(colours.size());
      it = colours.emplace(c, index).first;
      std::memcpy(&palette[index * 4], &c, 3);
    }
    indices[i] = it->second;
  }
  out = Encode256GIndexed(picture.width, picture.height, indices, palette);
  return true;
}

ByteVector EncodeFullCode(std::span<const std::uint8_t> padded24) { return CFullEncoder(padded24).Encode(); }

ByteVector EncodeFull(const Picture& picture) {
  const std::size_t stride = Stride24(picture.width);
  ByteVector rows(stride * static_cast<std::size_t>(picture.height), 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t c = ColourAt(picture, static_cast<std::size_t>(y) * picture.width + x);
      std::memcpy(&rows[stride * y + static_cast<std::size_t>(x) * 3], &c, 3);
    }
  }
  ByteVector v;
  PutTag(v, "FULL");
  Put16(v, static_cast<unsigned>(picture.width));
  Put16(v, static_cast<unsigned>(picture.height));
  const ByteVector code = EncodeFullCode(rows);
  v.insert(v.end(), code.begin(), code.end());
  return v;
}

}  // namespace tag_headed
