#include "sound/AdpcmConversion.h"

#include <algorithm>
#include <cstring>

#include "platform/api/AudioCompression.h"

namespace {

// The open stream and its prepared header over the two blocks; closes both.
class ConversionRun {
 public:
  ConversionRun(const WAVEFORMATEX* source, const WAVEFORMATEX* target, DWORD sourceBlock) {
    if (acmStreamOpen(&stream_, nullptr, source, target, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
        MMSYSERR_NOERROR) {
      stream_ = nullptr;
      return;
    }
    if (acmStreamSize(stream_, sourceBlock, &targetBlock_, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR) return;
    sourceBlock_ = sourceBlock;
    input_.resize(sourceBlock_);
    output_.resize(targetBlock_);
    header_.cbStruct = sizeof header_;
    header_.pbSrc = input_.data();
    header_.cbSrcLength = sourceBlock_;
    header_.pbDst = output_.data();
    header_.cbDstLength = targetBlock_;
    prepared_ = acmStreamPrepareHeader(stream_, &header_, 0) == MMSYSERR_NOERROR;
  }
  ~ConversionRun() { Close(); }
  ConversionRun(const ConversionRun&) = delete;
  ConversionRun& operator=(const ConversionRun&) = delete;

  bool Ready() const { return prepared_; }
  DWORD SourceBlock() const { return sourceBlock_; }

  // Converts the bytes; false when the call fails or never reports done.
  bool Convert(std::span<const BYTE> bytes, DWORD flags) {
    std::copy(bytes.begin(), bytes.end(), input_.begin());
    header_.cbSrcLength = static_cast<DWORD>(bytes.size());
    header_.cbSrcLengthUsed = header_.cbDstLengthUsed = 0;
    return acmStreamConvert(stream_, &header_, flags) == MMSYSERR_NOERROR &&
           (header_.fdwStatus & ACMSTREAMHEADER_STATUSF_DONE);
  }
  DWORD Used() const { return header_.cbSrcLengthUsed; }
  std::span<const BYTE> Output() const { return {output_.data(), header_.cbDstLengthUsed}; }

  // Unprepares (with the lengths it was prepared with) and closes; true when both succeed.
  bool Close() {
    bool ok = true;
    if (prepared_) {
      header_.cbSrcLength = sourceBlock_;
      header_.cbDstLength = targetBlock_;
      ok = acmStreamUnprepareHeader(stream_, &header_, 0) == MMSYSERR_NOERROR;
      prepared_ = false;
    }
    if (stream_) {
      ok = acmStreamClose(stream_, 0) == MMSYSERR_NOERROR && ok;
      stream_ = nullptr;
    }
    return ok;
  }

 private:
  HACMSTREAM stream_ = nullptr;
  DWORD sourceBlock_ = 0;
  DWORD targetBlock_ = 0;
  std::vector<BYTE> input_;
  std::vector<BYTE> output_;
  ACMSTREAMHEADER header_;
  bool prepared_ = false;
};

// The format to convert to, in a block of the largest format size (at least
// the source record's): the suggestion, or the source format itself.
std::vector<BYTE> TargetFormatOf(const ParsedWave& wave) {
  DWORD largest = 0;
  if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest) != MMSYSERR_NOERROR) largest = 0;
  std::vector<BYTE> target(std::max<size_t>({largest, wave.record.size(), sizeof(WAVEFORMATEX)}), 0);
  auto* format = reinterpret_cast<WAVEFORMATEX*>(target.data());
  const auto* source = reinterpret_cast<const WAVEFORMATEX*>(wave.record.data());
  if (acmFormatSuggest(nullptr, source, format, static_cast<DWORD>(target.size()), 0) != MMSYSERR_NOERROR) {
    std::copy(wave.record.begin(), wave.record.end(), target.begin());
  }
  return target;
}

// Whole blocks, about a second of input at a time, until the converter
// takes no more.
bool ConvertBlocks(ConversionRun& run, std::span<const BYTE> data, size_t& consumed, std::vector<BYTE>& out) {
  while (consumed < data.size()) {
    const size_t count = std::min<size_t>(run.SourceBlock(), data.size() - consumed);
    if (!run.Convert(data.subspan(consumed, count), ACM_STREAMCONVERTF_BLOCKALIGN)) return false;
    consumed += run.Used();
    if (run.Output().empty()) break;
    out.insert(out.end(), run.Output().begin(), run.Output().end());
  }
  return true;
}

// What is left: whole blocks ending the stream, then the short last block.
bool ConvertTail(ConversionRun& run, std::span<const BYTE> data, size_t& consumed, std::vector<BYTE>& out) {
  while (consumed < data.size()) {
    const std::span<const BYTE> rest = data.subspan(consumed, std::min<size_t>(run.SourceBlock(), data.size() - consumed));
    if (!run.Convert(rest, ACM_STREAMCONVERTF_END | ACM_STREAMCONVERTF_BLOCKALIGN)) return false;
    if (run.Output().empty() && !run.Convert(rest, ACM_STREAMCONVERTF_END)) return false;
    out.insert(out.end(), run.Output().begin(), run.Output().end());
    if (run.Output().empty() || run.Used() == 0) break;
    consumed += run.Used();
  }
  return true;
}

}  // namespace

std::optional<PcmSound> ConvertWaveToPcm(const ParsedWave& wave, std::span<const BYTE> image) {
  const WAVEFORMATEX source = wave.Format();
  // A block alignment of 0 leaves no whole block to convert.
  if (!wave.hasData || source.nBlockAlign == 0) return std::nullopt;
  const std::vector<BYTE> target = TargetFormatOf(wave);
  const std::span<const BYTE> data = wave.Data(image);
  // About a second of blocks, but never more than the data holds: a damaged
  // rate of gigabytes a second would otherwise size the buffers by its claim.
  const size_t dataBlocks = (data.size() / source.nBlockAlign + 1) * source.nBlockAlign;
  const DWORD sourceBlock = static_cast<DWORD>(
      std::min<size_t>(source.nAvgBytesPerSec / source.nBlockAlign * source.nBlockAlign, dataBlocks));
  ConversionRun run(reinterpret_cast<const WAVEFORMATEX*>(wave.record.data()),
                    reinterpret_cast<const WAVEFORMATEX*>(target.data()), sourceBlock);
  if (!run.Ready()) return std::nullopt;
  PcmSound pcm;
  std::memcpy(&pcm.format, target.data(), sizeof pcm.format);
  pcm.data.reserve(size_t{wave.dataSize} * 4 + 128);
  size_t consumed = 0;
  const bool converted = ConvertBlocks(run, data, consumed, pcm.data) && ConvertTail(run, data, consumed, pcm.data);
  if (!run.Close() || !converted) return std::nullopt;
  return pcm;
}
