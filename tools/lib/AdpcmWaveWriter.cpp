/*
 * Encodes 16-bit PCM samples as IMA or Microsoft ADPCM and wraps the result in a wave file.
 * Samples are cut into blocks of blockAlign bytes; a block opens with a header of uncompressed
 * values, followed by 4-bit codes. After choosing a code, the encoder runs the codec's own Decode
 * on its state, so each next code is based on what a reader will reconstruct and not on the
 * original sound. Input that ends within a block is filled up with silence, and an optional fact
 * chunk records the true length. The per-block states have room for two channels, so
 * options.channels must be 1 or 2.
 */
#include "lib/AdpcmWaveWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "lib/LittleEndian.h"
#include "lib/WaveFile.h"
#include "platform/api/AdpcmCodec.h"

namespace {

// An incomplete last frame isn't counted: five samples in two channels make two frames.
size_t FrameCount(std::span<const int16_t> samples, const AdpcmWaveOptions& options) {
  return samples.size() / options.channels;
}

// The input sample of a frame and channel, silence past the end.
int SampleAt(std::span<const int16_t> samples, const AdpcmWaveOptions& options, size_t frame, int channel) {
  const size_t index = frame * options.channels + static_cast<size_t>(channel);
  return index < samples.size() ? samples[index] : 0;
}

// The 4-byte header of a channel already holds one sample, hence the + 1; the other bytes hold two
// codes each. A mono block of 256 bytes gives 252 * 2 + 1 = 505. With two channels the codes come
// in groups of 4 bytes, or 8 codes, per channel, so the division rounds down to whole groups: 512
// bytes give 504 / 8 * 8 + 1 = 505.
WORD ImaSamplesPerBlock(const AdpcmWaveOptions& o) {
  const int codeBytes = o.blockAlign - 4 * o.channels;
  return static_cast<WORD>(o.channels == 1 ? codeBytes * 2 + 1 : codeBytes / (4 * o.channels) * 8 + 1);
}

// The 7 header bytes of a channel hold two samples, which is the 2 added here. A mono block of 256
// bytes gives 2 + 249 * 2 = 500, and a stereo one 2 + 242 * 2 / 2 = 244.
WORD MsSamplesPerBlock(const AdpcmWaveOptions& o) {
  return static_cast<WORD>(2 + (o.blockAlign - 7 * o.channels) * 2 / o.channels);
}

void PutSample(std::vector<uint8_t>& out, int value) { little_endian::Put16(out, static_cast<uint16_t>(value)); }

// The first step index: the smallest step that covers the first change, so
// the start of the sound is not lost while the step grows.
int StartingImaIndex(std::span<const int16_t> samples, const AdpcmWaveOptions& options, int channel) {
  // With a single frame, the second sample reads as silence, so the change is the size of the
  // first.
  const int change = std::abs(SampleAt(samples, options, 1, channel) - SampleAt(samples, options, 0, channel));
  ImaAdpcmState state;
  while (state.index < 88 && state.Step() < change) ++state.index;
  return state.index;
}

// The code whose step brings the predictor nearest the sample, applied.
unsigned EncodeImaCode(ImaAdpcmState& state, int sample) {
  // Bit 8 is the sign, and the lower bits take off the step, its half and its quarter in turn.
  // With a step of 16 and a difference of 21, the step fits and leaves 5, the half of 8 doesn't
  // fit, and the quarter of 4 does, so the code is 4 + 1 = 5.
  int step = state.Step();
  int diff = sample - state.predictor;
  unsigned code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  for (unsigned bit = 4; bit > 0; bit >>= 1) {
    if (diff >= step) {
      code |= bit;
      diff -= step;
    }
    step >>= 1;
  }
  // Moves the predictor and the step index as a reader would, so rounding errors don't build up
  // from code to code.
  state.Decode(code);
  return code;
}

unsigned EncodeMsCode(MsAdpcmState& state, int sample) {
  const double error = static_cast<double>(sample - state.Predict()) / state.delta;
  // The distance from the prediction in units of delta, rounded and held to a signed 4-bit value.
  // An error of 40 with a delta of 16 is 2.5 and gives 3; the mask below turns -3 into 13.
  const int code = std::clamp(static_cast<int>(std::lround(error)), -8, 7);
  state.Decode(static_cast<unsigned>(code) & 0x0F);
  return static_cast<unsigned>(code) & 0x0F;
}

MsAdpcmState StartMsChannel(const AdpcmCoefficients& pair, int first, int second) {
  MsAdpcmState state;
  state.coef1 = pair.coef1;
  state.coef2 = pair.coef2;
  // delta is stored as a signed 16-bit value, hence the upper limit: a jump from -32768 to 32767
  // would give 65535. The lower limit keeps the division in EncodeMsCode away from zero at the
  // start.
  state.delta = std::clamp(std::abs(second - first), 16, 32767);
  // sample1 is the newer of the two samples and sample2 the older.
  state.sample1 = second;
  state.sample2 = first;
  return state;
}

// The coefficient pair that encodes one channel of a block with the least error.
int BestMsPair(std::span<const int16_t> samples, const AdpcmWaveOptions& options, size_t firstFrame, int channel,
               WORD frames) {
  int best = 0;
  double bestError = std::numeric_limits<double>::max();
  for (int pair = 0; pair < 7; ++pair) {
    // Each pair encodes the block from a fresh state, so the trials don't affect one another.
    MsAdpcmState state = StartMsChannel(kStandardMsAdpcmCoefficients[pair], SampleAt(samples, options, firstFrame, channel),
                                        SampleAt(samples, options, firstFrame + 1, channel));
    double error = 0;
    for (WORD f = 2; f < frames; ++f) {
      const int sample = SampleAt(samples, options, firstFrame + f, channel);
      EncodeMsCode(state, sample);
      // After the encoding step, sample1 holds the decoded value, so d is the error a listener
      // would get.
      const double d = sample - state.sample1;
      error += d * d;
    }
    // On a tie the lower pair number stays.
    if (error < bestError) {
      bestError = error;
      best = pair;
    }
  }
  return best;
}

std::vector<uint8_t> FormatRecord(WORD tag, const AdpcmWaveOptions& o, WORD samplesPerBlock,
                                  const std::vector<uint8_t>& extra) {
  std::vector<uint8_t> out;
  little_endian::Put16(out, tag);
  little_endian::Put16(out, o.channels);
  little_endian::Put32(out, o.rate);
  // Average bytes per second, multiplied in 64 bits because rate times block size can exceed 32.
  // 22050 * 256 / 505 gives 11177, rounded down.
  little_endian::Put32(out, static_cast<uint32_t>(uint64_t{o.rate} * o.blockAlign / samplesPerBlock));
  little_endian::Put16(out, o.blockAlign);
  little_endian::Put16(out, 4);
  little_endian::Put16(out, static_cast<unsigned>(extra.size()));
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

std::vector<uint8_t> BuildFile(const std::vector<uint8_t>& record, std::span<const uint8_t> data,
                               std::span<const int16_t> samples, const AdpcmWaveOptions& options) {
  WAVEFORMATEX format;
  // FormatRecord writes 18 bytes before the extra ones, in the field order of WAVEFORMATEX, so the
  // copy fills the structure and the remainder is passed on separately.
  std::memcpy(&format, record.data(), sizeof format);
  std::vector<WaveChunk> chunks;
  if (options.withFact) {
    WaveChunk fact{"fact", {}};
    // The last block is padded to full size, so this count is what tells where the sound really
    // ends.
    little_endian::Put32(fact.body, static_cast<uint32_t>(FrameCount(samples, options)));
    chunks.push_back(fact);
  }
  return BuildWaveFile(format, data, chunks, std::span(record).subspan(sizeof format));
}

}  // namespace

std::vector<uint8_t> EncodeImaAdpcm(std::span<const int16_t> samples, const AdpcmWaveOptions& options,
                                    WORD* samplesPerBlock) {
  const WORD perBlock = ImaSamplesPerBlock(options);
  if (samplesPerBlock) *samplesPerBlock = perBlock;
  const int channels = options.channels;
  const size_t frames = FrameCount(samples, options);
  std::vector<uint8_t> out;
  ImaAdpcmState state[2];
  // The step index is chosen once and then carries over from block to block, while the predictor
  // restarts from the exact sample in each block.
  for (int c = 0; c < channels; ++c) state[c].index = StartingImaIndex(samples, options, c);
  for (size_t first = 0; first < frames; first += perBlock) {
    const size_t blockStart = out.size();
    // The bytes must start at zero because the codes are merged in with OR. The fourth header byte
    // of a channel also stays zero this way.
    out.resize(blockStart + options.blockAlign, 0);
    for (int c = 0; c < channels; ++c) {
      state[c].predictor = SampleAt(samples, options, first, c);
      out[blockStart + 4 * c] = static_cast<uint8_t>(state[c].predictor);
      out[blockStart + 4 * c + 1] = static_cast<uint8_t>(static_cast<uint16_t>(state[c].predictor) >> 8);
      out[blockStart + 4 * c + 2] = static_cast<uint8_t>(state[c].index);
    }
    uint8_t* codes = out.data() + blockStart + 4 * channels;
    for (WORD k = 0; k + 1 < perBlock; ++k) {
      for (int c = 0; c < channels; ++c) {
        const unsigned code = EncodeImaCode(state[c], SampleAt(samples, options, first + 1 + k, c));
        // The channels take turns with 4 bytes, or 8 codes, and the first code of a byte goes into
        // its low half. In stereo, code 9 of channel 1 lands in byte (1 * 2 + 1) * 4 + 0 = 12, in
        // the high half.
        const size_t byte = (size_t{k} / 8 * channels + c) * 4 + (k % 8) / 2;
        codes[byte] |= static_cast<uint8_t>(k % 2 ? code << 4 : code);
      }
    }
  }
  return out;
}

std::vector<uint8_t> EncodeMsAdpcm(std::span<const int16_t> samples, const AdpcmWaveOptions& options,
                                   WORD* samplesPerBlock) {
  const WORD perBlock = MsSamplesPerBlock(options);
  if (samplesPerBlock) *samplesPerBlock = perBlock;
  const int channels = options.channels;
  const size_t frames = FrameCount(samples, options);
  std::vector<uint8_t> out;
  for (size_t first = 0; first < frames; first += perBlock) {
    const size_t blockStart = out.size();
    MsAdpcmState state[2];
    int pairs[2] = {};
    for (int c = 0; c < channels; ++c) {
      pairs[c] = BestMsPair(samples, options, first, c, perBlock);
      // BestMsPair worked on states of its own, so the chosen pair starts again here from the
      // block's first two samples.
      state[c] = StartMsChannel(kStandardMsAdpcmCoefficients[pairs[c]], SampleAt(samples, options, first, c),
                                SampleAt(samples, options, first + 1, c));
    }
    // The header is grouped by field and not by channel, and the newer sample is written before
    // the older one.
    for (int c = 0; c < channels; ++c) out.push_back(static_cast<uint8_t>(pairs[c]));
    for (int c = 0; c < channels; ++c) PutSample(out, state[c].delta);
    for (int c = 0; c < channels; ++c) PutSample(out, state[c].sample1);
    for (int c = 0; c < channels; ++c) PutSample(out, state[c].sample2);
    // Code i is the sample of frame 2 + i / channels in channel i % channels.
    auto encode = [&](size_t i) {
      const int c = static_cast<int>(i % channels);
      return EncodeMsCode(state[c], SampleAt(samples, options, first + 2 + i / channels, c));
    };
    const size_t codeCount = size_t{perBlock - 2u} * channels;
    for (size_t i = 0; i < codeCount; i += 2) {
      // The first code goes into the high half, the reverse of IMA. It is encoded in a statement
      // of its own because encode() advances the channel's state, and C++ doesn't fix the order in
      // which the two sides of | are evaluated.
      const unsigned high = encode(i);
      out.push_back(static_cast<uint8_t>(high << 4 | encode(i + 1)));
    }
    out.resize(blockStart + options.blockAlign, 0);
  }
  return out;
}

std::vector<uint8_t> ImaAdpcmFormatRecord(const AdpcmWaveOptions& options) {
  const WORD perBlock = ImaSamplesPerBlock(options);
  std::vector<uint8_t> extra;
  little_endian::Put16(extra, perBlock);
  return FormatRecord(WAVE_FORMAT_IMA_ADPCM, options, perBlock, extra);
}

// The extra bytes are the samples per block, the number of pairs and the pairs themselves, 32
// bytes together. The pair number at the head of a block is an index into this table, so its order
// must match the one BestMsPair tries.
std::vector<uint8_t> MsAdpcmFormatRecord(const AdpcmWaveOptions& options) {
  const WORD perBlock = MsSamplesPerBlock(options);
  std::vector<uint8_t> extra;
  little_endian::Put16(extra, perBlock);
  little_endian::Put16(extra, 7);
  for (const AdpcmCoefficients& pair : kStandardMsAdpcmCoefficients) {
    little_endian::Put16(extra, static_cast<uint16_t>(pair.coef1));
    little_endian::Put16(extra, static_cast<uint16_t>(pair.coef2));
  }
  return FormatRecord(WAVE_FORMAT_ADPCM, options, perBlock, extra);
}

std::vector<uint8_t> BuildImaAdpcmWaveFile(std::span<const int16_t> samples, const AdpcmWaveOptions& options) {
  return BuildFile(ImaAdpcmFormatRecord(options), EncodeImaAdpcm(samples, options), samples, options);
}

std::vector<uint8_t> BuildMsAdpcmWaveFile(std::span<const int16_t> samples, const AdpcmWaveOptions& options) {
  return BuildFile(MsAdpcmFormatRecord(options), EncodeMsAdpcm(samples, options), samples, options);
}
