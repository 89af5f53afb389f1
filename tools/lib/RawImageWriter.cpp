/*
 * Builds two kinds of image record, a raw one with copy-compressed pixels and a PNG XORed with a
 * key, each followed by an optional list of parts. EncodeRawRecord turns the picture into 32-bit
 * pixels, compresses them with CRawEncoder and puts a 48-byte header in front; ScramblePngBody
 * wraps its body behind a 36-byte header. Both headers store offsets and sizes, so these have to
 * change together with the layout. ParsePartsText reads parts from text.
 */
#include "lib/RawImageWriter.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "graphics/ScrambledPngSignature.h"
#include "lib/LittleEndian.h"
#include "lib/PictureFiles.h"

namespace raw_images {

namespace {

using little_endian::Put16;
using little_endian::Put32;

// A literal run is announced by the byte 11 + count, so 244 pixels reach 255, and the values 0 to
// 11 remain for copies.
constexpr std::size_t kMaxLiteral = 255 - 11;
constexpr std::uint8_t kKey[8] = {0x3C, 0xA5, 0x17, 0x90, 0x6E, 0x21, 0xD8, 0x4B};

void PutParts(ByteVector& v, std::span<const PartsRecord> parts) {
  for (const PartsRecord& p : parts) {
    // Negative values keep their 16-bit pattern. Each record takes 12 bytes, the figure the
    // headers multiply by.
    for (std::int16_t x : {p.dstX, p.dstY, p.srcX, p.srcY, p.width, p.height}) Put16(v, static_cast<std::uint16_t>(x));
  }
}

// Greedy coder: at each pixel it takes the longest copy among a few candidate distances, or else
// adds the pixel to the pending literals. It serves one Encode call, which moves out_ away, and it
// only views the pixels, so they must outlive it. Pixels A A A B give literal A, a copy of 2 at
// distance 1, then literal B.
class CRawEncoder {
 public:
  CRawEncoder(std::span<const std::uint32_t> pixels, int width) : px_(pixels), w_(static_cast<std::size_t>(width)) {}

  ByteVector Encode() {
    std::size_t i = 0;
    while (i < px_.size()) {
      std::size_t bestN = 0, bestD = 0;
      for (std::size_t d : Candidates(i)) {
        const std::size_t n = MatchLength(i, d);
        // A tie keeps the earlier candidate, and the fixed distances, which have the shortest
        // codes, come first.
        if (n > bestN) {
          bestN = n;
          bestD = d;
        }
      }
      if (bestN == 0) {
        literals_.push_back(px_[i]);
        if (literals_.size() == kMaxLiteral) Flush();
        Remember(i);
        ++i;
        continue;
      }
      // Pending literals precede the copy in the picture, so they have to go out first.
      Flush();
      EmitCopy(bestD, bestN);
      for (std::size_t k = 0; k < bestN; ++k) Remember(i + k);
      i += bestN;
    }
    Flush();
    return std::move(out_);
  }

 private:
  std::vector<std::size_t> Candidates(std::size_t i) {
    std::vector<std::size_t> c;
    for (std::size_t d : {std::size_t{1}, w_, w_ + 1, w_ - 1}) {
      // Drops distances that reach before the first pixel, and the 0 that w_ - 1 gives for width
      // 1.
      if (d >= 1 && d <= i) c.push_back(d);
    }
    auto it = seen_.find(px_[i]);
    if (it != seen_.end()) {
      const auto& at = it->second;
      // Looks at the 16 latest positions of this colour, nearest first, which bounds the work on
      // flat areas.
      for (std::size_t k = 0; k < at.size() && k < 16; ++k) {
        const std::size_t d = i - at[at.size() - 1 - k];
        if (d <= 0xFFFF) c.push_back(d);
      }
    }
    return c;
  }
  // The source may run into the match itself: at distance 1 a single pixel repeats, so a decoder
  // has to copy pixel by pixel in order.
  std::size_t MatchLength(std::size_t i, std::size_t d) const {
    std::size_t n = 0;
    while (n < 0xFFFF && i + n < px_.size() && px_[i + n - d] == px_[i + n]) ++n;
    return n;
  }
  void Remember(std::size_t i) { seen_[px_[i]].push_back(i); }

  void EmitCopy(std::size_t d, std::size_t n) {
    if (n == 1) {
      if (d == 1) return out_.push_back(8);
      if (d == w_) return out_.push_back(9);
      if (d == w_ + 1) return out_.push_back(10);
      if (d == w_ - 1) return out_.push_back(11);
      if (d <= 0xFF) {
        out_.insert(out_.end(), {2, static_cast<std::uint8_t>(d)});
        return;
      }
      out_.push_back(3);
      return Put16(out_, static_cast<unsigned>(d));
    }
    if (d == 1) {  // runs of the previous pixel are always repeats
      if (n <= 0xFF) {
        out_.insert(out_.end(), {0, static_cast<std::uint8_t>(n)});
        return;
      }
      out_.push_back(1);
      return Put16(out_, static_cast<unsigned>(n));
    }
    const bool shortD = d <= 0xFF, shortN = n <= 0xFF;
    // Adds 2 for a 16-bit distance and 1 for a 16-bit count: distance 300 with count 20 gives
    // opcode 6, then 2C 01, then 14.
    out_.push_back(static_cast<std::uint8_t>(4 + (shortD ? 0 : 2) + (shortN ? 0 : 1)));
    shortD ? out_.push_back(static_cast<std::uint8_t>(d)) : Put16(out_, static_cast<unsigned>(d));
    shortN ? out_.push_back(static_cast<std::uint8_t>(n)) : Put16(out_, static_cast<unsigned>(n));
  }
  void Flush() {
    if (literals_.empty()) return;
    out_.push_back(static_cast<std::uint8_t>(11 + literals_.size()));
    for (std::uint32_t p : literals_) Put32(out_, p);
    literals_.clear();
  }

  std::span<const std::uint32_t> px_;
  std::size_t w_;
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> seen_;
  std::vector<std::uint32_t> literals_;
  ByteVector out_;
};

}  // namespace

ByteVector EncodeRawCode(std::span<const std::uint32_t> pixels, int width) { return CRawEncoder(pixels, width).Encode(); }

bool EncodeRawRecord(const Picture& picture, std::span<const PartsRecord> parts, ByteVector& out, std::string& error) {
  if (picture.width < 1 || picture.height < 1 || picture.width > 32767 || picture.height > 32767) {
    error = "a raw record holds 1 to 32767 pixels in each direction";
    return false;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::memcpy(&pixels[i], &picture.bgra[i * 4], 4);
    // A picture without alpha is stored opaque, whatever its fourth bytes hold.
    if (!picture.hasAlpha) pixels[i] |= 0xFF000000u;
  }
  const ByteVector code = EncodeRawCode(pixels, picture.width);
  // Width and height land at bytes 8 and 10, the flags at 15, the offsets and sizes from 16 on.
  // With 1000 bytes of code and 2 parts these read 48, 1000, 1048 and 24.
  out.assign(8, 0);
  Put16(out, static_cast<unsigned>(picture.width));
  Put16(out, static_cast<unsigned>(picture.height));
  out.resize(15, 0);
  out.push_back(static_cast<std::uint8_t>((picture.hasAlpha ? 0x01 : 0) | (parts.empty() ? 0 : 0x20)));
  Put32(out, 48);
  Put32(out, static_cast<std::uint32_t>(code.size()));
  Put32(out, static_cast<std::uint32_t>(48 + code.size()));
  Put32(out, static_cast<std::uint32_t>(parts.size() * 12));
  out.resize(48, 0);
  out.insert(out.end(), code.begin(), code.end());
  PutParts(out, parts);
  return true;
}

ByteVector ScramblePngBody(std::span<const std::uint8_t> body, std::span<const PartsRecord> parts) {
  ByteVector v(kScrambledPngSignature.begin(), kScrambledPngSignature.end());
  v.push_back(parts.empty() ? 0 : 0x20);
  v.resize(12, 0);  // bytes 9 to 11 stay zero, so the raw reader sees height 0 and refuses the container
  // The key is stored XORed with the signature, so a reader gets it back by the same XOR.
  for (int i = 0; i < 8; ++i) v.push_back(static_cast<std::uint8_t>(kKey[i] ^ kScrambledPngSignature[i]));
  // 12 bytes, the 8 of the key and four 32-bit fields make 36, where the body begins.
  Put32(v, 36);
  Put32(v, static_cast<std::uint32_t>(body.size()));
  Put32(v, static_cast<std::uint32_t>(36 + body.size()));
  Put32(v, static_cast<std::uint32_t>(parts.size() * 12));
  for (std::size_t j = 0; j < body.size(); ++j) v.push_back(static_cast<std::uint8_t>(body[j] ^ kKey[j & 7]));
  PutParts(v, parts);
  return v;
}

ByteVector EncodeScrambledPng(const Picture& picture, std::span<const PartsRecord> parts) {
  return ScramblePngBody(picture_files::EncodePng(picture), parts);
}

// Appends to parts without clearing it, and lines before a bad one stay added. Blank lines are
// skipped but counted in the reported number.
bool ParsePartsText(const std::string& text, std::vector<PartsRecord>& parts, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::istringstream fields(line);
    int v[6];
    std::string rest;
    // The range test runs only after six reads succeeded. Reading into int lets 40000 be seen as
    // too large, and a seventh field fails the line.
    if (!(fields >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5]) || (fields >> rest) ||
        std::any_of(v, v + 6, [](int x) { return x < -32768 || x > 32767; })) {
      error = "parts line " + std::to_string(number) + ": six 16-bit integers expected";
      return false;
    }
    parts.push_back(PartsRecord{static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1]),
                                static_cast<std::int16_t>(v[2]), static_cast<std::int16_t>(v[3]),
                                static_cast<std::int16_t>(v[4]), static_cast<std::int16_t>(v[5])});
  }
  return true;
}

}  // namespace raw_images
