// The built-in ADPCM codec behind the compression manager: block decoders of
// IMA ADPCM (format tag 17) and MS ADPCM (format tag 2) to 16-bit PCM. A
// block holds a header per channel (the first samples and the predictor
// state) and 4-bit codes; every block decodes on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/api/WaveFormat.h"

constexpr WORD WAVE_FORMAT_ADPCM = 2;
constexpr WORD WAVE_FORMAT_IMA_ADPCM = 17;

struct AdpcmCoefficients {
  int16_t coef1 = 0;
  int16_t coef2 = 0;
};


// The decoder state of one IMA ADPCM channel: each 4-bit code moves the
// predictor by a step from a table of 89 steps and moves the step index by
// the code's magnitude. An encoder runs the same state to stay in step.
struct ImaAdpcmState {
  int predictor = 0;
  int index = 0;  // 0 to 88

  int Step() const;
  int16_t Decode(unsigned code);
};

// The decoder state of one MS ADPCM channel: a prediction from the two
// previous samples with one of the format's coefficient pairs, corrected by
// the signed code times an adaptive delta.
struct MsAdpcmState {
  int coef1 = 0;
  int coef2 = 0;
  int delta = 0;
  int sample1 = 0;  // the previous sample
  int sample2 = 0;  // the one before

  int Predict() const { return (sample1 * coef1 + sample2 * coef2) / 256; }
  int16_t Decode(unsigned code);
};

// The seven coefficient pairs MS ADPCM files carry as a rule.
inline constexpr AdpcmCoefficients kStandardMsAdpcmCoefficients[7] = {
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

// What decoding a compressed format needs, taken from its format record.
struct AdpcmLayout {
  WORD formatTag = 0;
  WORD channels = 0;
  DWORD rate = 0;
  WORD blockAlign = 0;
  WORD samplesPerBlock = 0;                   // frames a whole block decodes to
  std::vector<AdpcmCoefficients> coefficients;  // MS ADPCM only

  DWORD PcmBytesPerBlock() const { return DWORD{samplesPerBlock} * channels * 2; }
};

// The layout of a format record (18 + cbSize bytes), or nothing when the
// codec cannot decode it: another tag, not 4 bits per sample, other than one
// or two channels, a record shorter than its cbSize says, or a block that
// cannot hold its header and samplesPerBlock samples.
std::optional<AdpcmLayout> DescribeAdpcmFormat(std::span<const BYTE> formatRecord);
// The record's bytes as its cbSize gives them (18 + cbSize).
std::span<const BYTE> FormatRecordBytes(const WAVEFORMATEX& format);

// Frames a block of that many bytes decodes to: samplesPerBlock for a whole
// block, fewer for the short last block of a stream, 0 when even the header
// is cut.
DWORD AdpcmFramesInBlock(const AdpcmLayout& layout, size_t blockBytes);

// Decodes one block (whole or the short last one) into interleaved samples;
// out must hold AdpcmFramesInBlock frames. Returns the frames written; 0 when
// an MS ADPCM block names a coefficient pair the format does not have.
DWORD DecodeAdpcmBlock(const AdpcmLayout& layout, std::span<const BYTE> block, int16_t* out);
