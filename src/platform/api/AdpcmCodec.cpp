/*
 * Turns 4-bit ADPCM blocks into interleaved 16-bit samples for one or two channels.
 * DescribeAdpcmFormat comes first: it checks a format record and fills the AdpcmLayout that
 * counting and decoding rely on. The frame count tells how much room the output needs, and
 * DecodeAdpcmBlock picks the IMA or MS path by the format tag. Both paths seed one state per
 * channel from the block's header and run the codes through it, so nothing carries over between
 * blocks.
 */
#include "platform/api/AdpcmCodec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kFormatRecordBytes = sizeof(WAVEFORMATEX);

int16_t Read16(std::span<const BYTE> bytes, size_t at) {
  // Low byte first and signed, so FF FF reads as -1; callers cast to WORD for unsigned fields. The
  // caller must have checked that both bytes exist.
  return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
}

int16_t ClampSample(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

constexpr int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the low three bits of a code: small magnitudes shrink the step slowly, large ones
// grow it fast.
constexpr int kImaIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// Factors in 256ths, indexed by the unsigned code: 230 shrinks the delta to about 0.9 of itself,
// 768 triples it.
constexpr int kMsAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                   768, 614, 512, 409, 307, 230, 230, 230};
// Codes of damaged data can keep tripling the delta; it stops where the
// arithmetic still fits.
constexpr int kMsMaxDelta = INT32_MAX / 768;

// IMA ADPCM blocks: the header of each channel is its first sample and step
// index; the codes follow in words of four bytes (eight samples) per channel
// in turn, low nibble first. The frames so many bytes hold, at most limit:
DWORD ImaFramesInBlock(WORD channels, size_t bytes, size_t limit) {
  const size_t header = 4u * channels;
  if (bytes < header) return 0;
  const size_t codeBytes = bytes - header;
  // Mono codes are contiguous, so each byte counts as two frames. Stereo needs a word for both
  // channels: 20 code bytes hold 2 full groups of 8, giving 16 frames plus the header's one, 17.
  const size_t codeFrames = channels == 1 ? codeBytes * 2 : codeBytes / (4u * channels) * 8;
  return static_cast<DWORD>(std::min(1 + codeFrames, limit));
}

DWORD DecodeImaBlock(const AdpcmLayout& layout, std::span<const BYTE> block, int16_t* out) {
  const DWORD frames = ImaFramesInBlock(layout.channels, block.size(), layout.samplesPerBlock);
  if (frames == 0) return 0;
  const int channels = layout.channels;
  ImaAdpcmState state[2];
  for (int c = 0; c < channels; ++c) {
    state[c].predictor = Read16(block, 4u * c);
    // A damaged header may name an index beyond the table's 89 steps.
    state[c].index = std::clamp<int>(block[4u * c + 2], 0, 88);
    out[c] = static_cast<int16_t>(state[c].predictor);
  }
  const std::span<const BYTE> codes = block.subspan(4u * channels);
  for (DWORD frame = 1; frame < frames; ++frame) {
    const DWORD k = frame - 1;  // index of the code within its channel
    for (int c = 0; c < channels; ++c) {
      // Stereo, frame 10, second channel: k is 9, so byte (1 * 2 + 1) * 4 + 0 = 12, and the odd k
      // takes its high nibble.
      const size_t byte = (k / 8 * channels + c) * 4 + (k % 8) / 2;
      const unsigned code = k % 2 ? codes[byte] >> 4 : codes[byte] & 0x0F;
      out[frame * channels + c] = state[c].Decode(code);
    }
  }
  return frames;
}

// MS ADPCM blocks: the header holds per channel the coefficient pair's
// index, the delta and the two first samples (the second one first); codes
// follow interleaved, high nibble first.
DWORD MsFramesInBlock(WORD channels, size_t bytes, size_t limit) {
  const size_t header = 7u * channels;
  if (bytes < header) return 0;
  const size_t codeFrames = (bytes - header) * 2 / channels;
  return static_cast<DWORD>(std::min(2 + codeFrames, limit));
}

DWORD DecodeMsBlock(const AdpcmLayout& layout, std::span<const BYTE> block, int16_t* out) {
  const DWORD frames = MsFramesInBlock(layout.channels, block.size(), layout.samplesPerBlock);
  if (frames == 0) return 0;
  const int channels = layout.channels;
  MsAdpcmState state[2];
  for (int c = 0; c < channels; ++c) {
    const BYTE pair = block[c];
    // Checked before the lookup. If the second channel fails, samples of the first are already in
    // out, but the returned 0 counts none of them.
    if (pair >= layout.coefficients.size()) return 0;
    state[c].coef1 = layout.coefficients[pair].coef1;
    state[c].coef2 = layout.coefficients[pair].coef2;
    // The header is grouped by field, not by channel. In stereo the pair indexes are at 0 and 1,
    // the deltas at 2 and 4, sample1 at 6 and 8, sample2 at 10 and 12.
    state[c].delta = Read16(block, channels + 2u * c);
    state[c].sample1 = Read16(block, 3u * channels + 2u * c);
    state[c].sample2 = Read16(block, 5u * channels + 2u * c);
    out[c] = static_cast<int16_t>(state[c].sample2);
    out[channels + c] = static_cast<int16_t>(state[c].sample1);
  }
  const std::span<const BYTE> codes = block.subspan(7u * channels);
  // The subtraction cannot wrap: the header gives two frames, and ReadMsLayout refuses a
  // samplesPerBlock below 2.
  for (DWORD i = 0; i < (frames - 2) * channels; ++i) {
    const unsigned code = i % 2 ? codes[i / 2] & 0x0F : codes[i / 2] >> 4;
    out[2 * channels + i] = state[i % channels].Decode(code);
  }
  return frames;
}

bool ReadImaLayout(std::span<const BYTE> extra, AdpcmLayout& layout) {
  if (extra.size() < 2) return false;
  layout.samplesPerBlock = static_cast<WORD>(Read16(extra, 0));
  // Needs channels and blockAlign filled in already. A mono block of 256 bytes allows up to 1 +
  // 252 * 2 = 505 samples.
  return layout.samplesPerBlock >= 1 &&
         layout.samplesPerBlock <= ImaFramesInBlock(layout.channels, layout.blockAlign, SIZE_MAX);
}

bool ReadMsLayout(std::span<const BYTE> extra, AdpcmLayout& layout) {
  if (extra.size() < 4) return false;
  layout.samplesPerBlock = static_cast<WORD>(Read16(extra, 0));
  const auto pairs = static_cast<WORD>(Read16(extra, 2));
  if (pairs == 0 || extra.size() < 4 + 4u * pairs) return false;
  for (WORD i = 0; i < pairs; ++i) {
    layout.coefficients.push_back({Read16(extra, 4 + 4u * i), Read16(extra, 6 + 4u * i)});
  }
  return layout.samplesPerBlock >= 2 &&
         layout.samplesPerBlock <= MsFramesInBlock(layout.channels, layout.blockAlign, SIZE_MAX);
}

}  // namespace

int ImaAdpcmState::Step() const { return kImaSteps[std::clamp(index, 0, 88)]; }

int16_t ImaAdpcmState::Decode(unsigned code) {
  const int step = Step();
  // Each part is shifted on its own, and that rounding must match the encoder's. From predictor 0
  // and index 0 the step is 7, so code 7 adds 0 + 1 + 3 + 7 = 11 and moves the index to 8.
  int diff = step >> 3;
  if (code & 1) diff += step >> 2;
  if (code & 2) diff += step >> 1;
  if (code & 4) diff += step;
  predictor = ClampSample(code & 8 ? predictor - diff : predictor + diff);
  index = std::clamp(index + kImaIndexMoves[code & 7], 0, 88);
  return static_cast<int16_t>(predictor);
}

int16_t MsAdpcmState::Decode(unsigned code) {
  code &= 0x0F;
  // The code is a four-bit two's complement number: 15 means -1 and 8 means -8.
  const int signedCode = code & 8 ? static_cast<int>(code) - 16 : static_cast<int>(code);
  const int16_t sample = ClampSample(Predict() + signedCode * delta);
  // The older sample must take over the previous one before that is overwritten.
  sample2 = sample1;
  sample1 = sample;
  // The floor keeps the delta from dying out: 16 with code 0 gives 14 and is raised to 16, while
  // code 8 gives 48.
  delta = std::clamp(kMsAdaptation[code] * delta / 256, 16, kMsMaxDelta);
  return sample;
}

std::span<const BYTE> FormatRecordBytes(const WAVEFORMATEX& format) {
  // The span reaches past the struct, so the cbSize extra bytes must follow it directly in memory.
  return {reinterpret_cast<const BYTE*>(&format), kFormatRecordBytes + format.cbSize};
}

std::optional<AdpcmLayout> DescribeAdpcmFormat(std::span<const BYTE> formatRecord) {
  if (formatRecord.size() < kFormatRecordBytes) return std::nullopt;
  WAVEFORMATEX format;
  // Copied out because the bytes may not be aligned for the struct. Its cbSize can be compared
  // with the record's length only after this.
  std::memcpy(&format, formatRecord.data(), kFormatRecordBytes);
  if (formatRecord.size() < kFormatRecordBytes + format.cbSize) return std::nullopt;
  if (format.wFormatTag != WAVE_FORMAT_IMA_ADPCM && format.wFormatTag != WAVE_FORMAT_ADPCM) return std::nullopt;
  if (format.wBitsPerSample != 4 || (format.nChannels != 1 && format.nChannels != 2)) return std::nullopt;
  if (format.nSamplesPerSec == 0 || format.nBlockAlign == 0) return std::nullopt;
  AdpcmLayout layout;
  layout.formatTag = format.wFormatTag;
  layout.channels = format.nChannels;
  layout.rate = format.nSamplesPerSec;
  layout.blockAlign = format.nBlockAlign;
  const std::span<const BYTE> extra = formatRecord.subspan(kFormatRecordBytes, format.cbSize);
  const bool valid =
      format.wFormatTag == WAVE_FORMAT_IMA_ADPCM ? ReadImaLayout(extra, layout) : ReadMsLayout(extra, layout);
  if (!valid) return std::nullopt;
  return layout;
}

DWORD AdpcmFramesInBlock(const AdpcmLayout& layout, size_t blockBytes) {
  // Clipped just as DecodeAdpcmBlock clips its block, so a buffer sized by this count fits what is
  // decoded.
  blockBytes = std::min<size_t>(blockBytes, layout.blockAlign);
  return layout.formatTag == WAVE_FORMAT_IMA_ADPCM
             ? ImaFramesInBlock(layout.channels, blockBytes, layout.samplesPerBlock)
             : MsFramesInBlock(layout.channels, blockBytes, layout.samplesPerBlock);
}

DWORD DecodeAdpcmBlock(const AdpcmLayout& layout, std::span<const BYTE> block, int16_t* out) {
  block = block.first(std::min<size_t>(block.size(), layout.blockAlign));
  return layout.formatTag == WAVE_FORMAT_IMA_ADPCM ? DecodeImaBlock(layout, block, out)
                                                   : DecodeMsBlock(layout, block, out);
}
