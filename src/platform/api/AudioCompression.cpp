/*
 * Answers the codec-driver queries from fixed data and decodes ADPCM to 16-bit PCM through
 * streams. acmStreamOpen turns the source format into an AdpcmLayout, keeps it on the heap and
 * enters it in a mutex-guarded set, against which the other stream calls check their handle. A
 * caller then prepares a header, converts with it as often as needed, unprepares it and closes the
 * stream. Progress is reported in the header and not kept in the stream, so the caller moves its
 * own buffers on between conversions.
 */
#include "platform/api/AudioCompression.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "platform/api/AdpcmCodec.h"

namespace {

// Packs the first character into the lowest byte, so 'a','u','d','c' gives 0x63647561, which reads
// "audc" in little-endian memory.
constexpr DWORD FourCc(char a, char b, char c, char d) {
  return static_cast<DWORD>(a) | static_cast<DWORD>(b) << 8 | static_cast<DWORD>(c) << 16 |
         static_cast<DWORD>(d) << 24;
}

// The built-in ADPCM codec, under the manufacturer id, product id and names
// that game code written for the usual codec searches for.
ACMDRIVERDETAILSA BuiltInAdpcmDriver() {
  ACMDRIVERDETAILSA d;
  d.cbStruct = sizeof d;
  d.fccType = FourCc('a', 'u', 'd', 'c');
  d.wMid = 1;
  d.wPid = 34;
  d.vdwACM = 0x03320000;
  d.vdwDriver = 0x04000000;
  d.fdwSupport = ACMDRIVERDETAILS_SUPPORTF_CODEC;
  d.cFormatTags = 3;  // PCM, MS ADPCM, IMA ADPCM
  std::strcpy(d.szShortName, "Microsoft IMA ADPCM");
  std::strcpy(d.szLongName, "Microsoft IMA ADPCM CODEC");
  std::strcpy(d.szFeatures, "Decodes IMA ADPCM and MS ADPCM audio to PCM.");
  return d;
}

// The address of the static serves as the id: it is non-null, the same on each call and different
// from the one in NotificationDriverId. It is only compared, never read through.
HACMDRIVERID BuiltInDriverId() {
  static char token;
  return reinterpret_cast<HACMDRIVERID>(&token);
}

// A separate token, so acmDriverDetailsA rejects this id instead of describing the codec under it.
HACMDRIVERID NotificationDriverId() {
  static char token;
  return reinterpret_cast<HACMDRIVERID>(&token);
}

constexpr DWORD kAcmVersion = 0x04000000;
// The largest format record the codec knows: MS ADPCM with its seven
// standard coefficient pairs.
constexpr DWORD kMaxFormatSize = 50;
// The length of a format record without its trailing cbSize field, which plain PCM does not need.
constexpr DWORD kPcmRecordSize = 16;

// One conversion of a compressed format to PCM.
struct ConversionStream {
  AdpcmLayout layout;
};

std::mutex& StreamsMutex() {
  static std::mutex mutex;
  return mutex;
}

// Holds the streams that are open now; take StreamsMutex around each access.
std::set<ConversionStream*>& OpenStreams() {
  static std::set<ConversionStream*> streams;
  return streams;
}

// Looks the handle up by pointer value before anything reads through it, so null, foreign and
// already closed handles give null. The lock covers only the lookup, not the caller's later use of
// the stream.
ConversionStream* StreamOf(HACMSTREAM handle) {
  auto* stream = reinterpret_cast<ConversionStream*>(handle);
  std::lock_guard lock(StreamsMutex());
  return OpenStreams().count(stream) ? stream : nullptr;
}

WAVEFORMATEX PcmTargetOf(const AdpcmLayout& layout) { return MakePcmFormat(layout.rate, layout.channels, 16); }

// The average byte rate and cbSize are not compared, so a record that differs only there is still
// accepted.
bool IsPcmTarget(const AdpcmLayout& layout, const WAVEFORMATEX& destination) {
  const WAVEFORMATEX target = PcmTargetOf(layout);
  return destination.wFormatTag == WAVE_FORMAT_PCM && destination.nChannels == target.nChannels &&
         destination.nSamplesPerSec == target.nSamplesPerSec && destination.wBitsPerSample == 16 &&
         destination.nBlockAlign == target.nBlockAlign;
}

// Decodes a block into bytes of the caller's buffer, whatever their alignment.
DWORD DecodeBlockInto(const AdpcmLayout& layout, std::span<const BYTE> block, BYTE* out) {
  // Decoding goes through an aligned 16-bit buffer because the output pointer may be odd. It is
  // kept per thread to save an allocation for each block, and sized for a whole block, which also
  // covers a short one.
  thread_local std::vector<int16_t> samples;
  samples.resize(size_t{layout.samplesPerBlock} * layout.channels);
  // The decoder's result counts frames, one sample per channel: 505 stereo frames make 505 * 2 * 2
  // = 2020 bytes. Only these are copied, so a short block does not write a whole block's worth.
  const DWORD bytes = DecodeAdpcmBlock(layout, block, samples.data()) * layout.channels * 2;
  std::memcpy(out, samples.data(), bytes);
  return bytes;
}

// Needs room for at least 16 bytes, which acmFormatSuggest checks first. With 16 or 17 bytes the
// cbSize field is left out; with 18 or more the whole record is written.
void WritePcmRecord(const WAVEFORMATEX& pcm, WAVEFORMATEX* destination, DWORD destinationSize) {
  std::memcpy(destination, &pcm, destinationSize >= sizeof pcm ? sizeof pcm : kPcmRecordSize);
}

}  // namespace

MMRESULT acmDriverEnum(ACMDRIVERENUMCB callback, DWORD_PTR instance, DWORD flags) {
  if (!callback) return MMSYSERR_INVALPARAM;
  if (flags & ~(ACM_DRIVERENUMF_NOLOCAL | ACM_DRIVERENUMF_DISABLED)) return MMSYSERR_INVALFLAG;
  // The callback's answer is not needed, as there is no second driver to go on to. Both accepted
  // flags leave the result unchanged.
  callback(BuiltInDriverId(), instance, BuiltInAdpcmDriver().fdwSupport);
  return MMSYSERR_NOERROR;
}

MMRESULT acmDriverDetailsA(HACMDRIVERID driver, ACMDRIVERDETAILSA* details, DWORD flags) {
  if (driver != BuiltInDriverId()) return MMSYSERR_INVALHANDLE;
  // The size field itself must be inside the caller's structure, since it is written back below.
  if (!details || details->cbStruct < sizeof(DWORD) || flags != 0) return MMSYSERR_INVALPARAM;
  const ACMDRIVERDETAILSA full = BuiltInAdpcmDriver();
  // A caller with a smaller structure gets only the leading fields: 16 bytes reach exactly through
  // wPid.
  const DWORD size = std::min<DWORD>(details->cbStruct, sizeof full);
  std::memcpy(details, &full, size);
  // The copy has just overwritten this field with the full size, so it is set to the number of
  // bytes really filled in.
  details->cbStruct = size;
  return MMSYSERR_NOERROR;
}

DWORD acmGetVersion() { return kAcmVersion; }

MMRESULT acmDriverAddA(HACMDRIVERID* driver, HINSTANCE, LPARAM lParam, DWORD, DWORD flags) {
  if (!driver || flags != ACM_DRIVERADDF_NOTIFYHWND || lParam == 0) return MMSYSERR_INVALPARAM;
  *driver = NotificationDriverId();
  return MMSYSERR_NOERROR;
}

MMRESULT acmMetrics(HACMOBJ object, UINT metric, void* value) {
  if (metric != ACM_METRIC_MAX_SIZE_FORMAT || object || !value) return MMSYSERR_INVALPARAM;
  // Copied as bytes because value is untyped and may not be aligned for a DWORD.
  std::memcpy(value, &kMaxFormatSize, sizeof kMaxFormatSize);
  return MMSYSERR_NOERROR;
}

MMRESULT acmFormatSuggest(HACMDRIVER driver, const WAVEFORMATEX* source, WAVEFORMATEX* destination,
                          DWORD destinationSize, DWORD flags) {
  if (driver || flags || !source || !destination || destinationSize < kPcmRecordSize) return MMSYSERR_INVALPARAM;
  // PCM is rebuilt from rate, channels and sample width, so the derived fields come from
  // MakePcmFormat and not from the source.
  if (source->wFormatTag == WAVE_FORMAT_PCM) {
    WritePcmRecord(MakePcmFormat(source->nSamplesPerSec, source->nChannels, source->wBitsPerSample), destination,
                   destinationSize);
    return MMSYSERR_NOERROR;
  }
  const std::optional<AdpcmLayout> layout = DescribeAdpcmFormat(FormatRecordBytes(*source));
  if (!layout) return ACMERR_NOTPOSSIBLE;
  WritePcmRecord(PcmTargetOf(*layout), destination, destinationSize);
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamOpen(HACMSTREAM* stream, HACMDRIVER driver, const WAVEFORMATEX* source,
                       const WAVEFORMATEX* destination, void* filter, DWORD_PTR callback, DWORD_PTR,
                       DWORD flags) {
  // Cleared before any check, so a failed open or a query leaves a null handle behind.
  if (stream) *stream = nullptr;
  if (driver || !source || !destination) return MMSYSERR_INVALPARAM;
  if (flags & ~(ACM_STREAMOPENF_QUERY | ACM_STREAMOPENF_ASYNC | ACM_STREAMOPENF_NONREALTIME)) {
    return MMSYSERR_INVALFLAG;
  }
  if (filter || callback || (flags & ACM_STREAMOPENF_ASYNC)) return ACMERR_NOTPOSSIBLE;
  std::optional<AdpcmLayout> layout = DescribeAdpcmFormat(FormatRecordBytes(*source));
  if (!layout || !IsPcmTarget(*layout, *destination)) return ACMERR_NOTPOSSIBLE;
  // A query ends here, after every format check but before the stream pointer is required or
  // anything is allocated.
  if (flags & ACM_STREAMOPENF_QUERY) return MMSYSERR_NOERROR;
  if (!stream) return MMSYSERR_INVALPARAM;
  // Owned by the caller through the handle until acmStreamClose deletes it.
  auto* open = new ConversionStream{std::move(*layout)};
  {
    std::lock_guard lock(StreamsMutex());
    OpenStreams().insert(open);
  }
  *stream = reinterpret_cast<HACMSTREAM>(open);
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamClose(HACMSTREAM handle, DWORD flags) {
  ConversionStream* stream = StreamOf(handle);
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (flags) return MMSYSERR_INVALFLAG;
  {
    // Removed from the set before the delete, so later lookups no longer find the handle.
    std::lock_guard lock(StreamsMutex());
    OpenStreams().erase(stream);
  }
  delete stream;
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM handle, DWORD bytes, DWORD* otherBytes, DWORD flags) {
  ConversionStream* stream = StreamOf(handle);
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (!otherBytes) return MMSYSERR_INVALPARAM;
  *otherBytes = 0;
  const AdpcmLayout& layout = stream->layout;
  // Computed in 64 bits, because the product can exceed a DWORD; such a result is refused below
  // and not cut off.
  uint64_t size = 0;
  if (flags == ACM_STREAMSIZEF_SOURCE) {
    // Rounds up to whole blocks: with 512-byte blocks that decode to 2034 bytes, 1000 input bytes
    // count as two blocks and give 4068.
    size = (uint64_t{bytes} + layout.blockAlign - 1) / layout.blockAlign * layout.PcmBytesPerBlock();
  } else if (flags == ACM_STREAMSIZEF_DESTINATION) {
    // Rounds down: with the same blocks, 5000 output bytes hold two and give 1024 input bytes.
    // Less than one block of output gives 0 and so ACMERR_NOTPOSSIBLE.
    size = uint64_t{bytes} / layout.PcmBytesPerBlock() * layout.blockAlign;
  } else {
    return MMSYSERR_INVALFLAG;
  }
  if (size == 0 || size > 0xFFFFFFFFu) return ACMERR_NOTPOSSIBLE;
  *otherBytes = static_cast<DWORD>(size);
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamPrepareHeader(HACMSTREAM handle, ACMSTREAMHEADER* header, DWORD flags) {
  if (!StreamOf(handle)) return MMSYSERR_INVALHANDLE;
  if (flags) return MMSYSERR_INVALFLAG;
  if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER) || !header->pbSrc || !header->pbDst) {
    return MMSYSERR_INVALPARAM;
  }
  // The status is read here, so the caller must clear it before the first prepare.
  if (header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED) return MMSYSERR_INVALPARAM;
  header->fdwStatus = ACMSTREAMHEADER_STATUSF_PREPARED;
  // acmStreamConvert takes these as upper limits, and acmStreamUnprepareHeader requires an exact
  // match.
  header->dwReservedDriver[0] = header->cbSrcLength;
  header->dwReservedDriver[1] = header->cbDstLength;
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM handle, ACMSTREAMHEADER* header, DWORD flags) {
  if (!StreamOf(handle)) return MMSYSERR_INVALHANDLE;
  if (flags) return MMSYSERR_INVALFLAG;
  if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
  if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
  // A caller that shortened the lengths for a conversion must put the old ones back first.
  if (header->cbSrcLength != header->dwReservedDriver[0] || header->cbDstLength != header->dwReservedDriver[1]) {
    return MMSYSERR_INVALPARAM;
  }
  header->fdwStatus &= ~(ACMSTREAMHEADER_STATUSF_PREPARED | ACMSTREAMHEADER_STATUSF_DONE);
  return MMSYSERR_NOERROR;
}

MMRESULT acmStreamConvert(HACMSTREAM handle, ACMSTREAMHEADER* header, DWORD flags) {
  ConversionStream* stream = StreamOf(handle);
  if (!stream) return MMSYSERR_INVALHANDLE;
  if (flags & ~(ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END)) {
    return MMSYSERR_INVALFLAG;
  }
  if (!header || header->cbStruct < sizeof(ACMSTREAMHEADER)) return MMSYSERR_INVALPARAM;
  if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
  // The lengths may shrink after preparing, never grow past the buffers.
  if (header->cbSrcLength > header->dwReservedDriver[0] || header->cbDstLength > header->dwReservedDriver[1]) {
    return MMSYSERR_INVALPARAM;
  }
  header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_DONE;
  const AdpcmLayout& layout = stream->layout;
  const std::span<const BYTE> source(header->pbSrc, header->cbSrcLength);
  const DWORD frameBytes = DWORD{layout.channels} * 2;
  DWORD used = 0;
  DWORD written = 0;
  // Stops when either side lacks a whole block. With 512-byte blocks that decode to 2034 bytes,
  // 1100 source bytes and 5000 of room, two blocks run: used is 1024, written 4068, and 76 source
  // bytes remain.
  while (source.size() - used >= layout.blockAlign && header->cbDstLength - written >= layout.PcmBytesPerBlock()) {
    written += DecodeBlockInto(layout, source.subspan(used, layout.blockAlign), header->pbDst + written);
    used += layout.blockAlign;
  }
  // False when the loop stopped for lack of room with whole blocks still waiting; a tail decoded
  // then would come out ahead of them.
  const bool onlyShortBlockLeft = source.size() - used < layout.blockAlign;
  if ((flags & ACM_STREAMCONVERTF_END) && !(flags & ACM_STREAMCONVERTF_BLOCKALIGN) && onlyShortBlockLeft &&
      used < source.size()) {
    const std::span<const BYTE> tail = source.subspan(used);
    // The tail needs room only for its own frames, not for a whole block. If they do not fit, it
    // stays unused and the call still succeeds.
    if (header->cbDstLength - written >= AdpcmFramesInBlock(layout, tail.size()) * frameBytes) {
      written += DecodeBlockInto(layout, tail, header->pbDst + written);
      used = static_cast<DWORD>(source.size());
    }
  }
  // The caller must read these to see what is left, because a call that converted nothing also
  // returns success, with both at zero.
  header->cbSrcLengthUsed = used;
  header->cbDstLengthUsed = written;
  header->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
  return MMSYSERR_NOERROR;
}
