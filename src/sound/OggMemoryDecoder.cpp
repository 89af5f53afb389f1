/*
 * Decodes a complete Vorbis file in memory by giving vorbisfile a read cursor over the caller's
 * bytes. Open places the cursor, opens the stream and records its format, after which GetPcmSize
 * can tell how large a buffer DecodeAll would fill. DecodeAll closes the stream when it finishes,
 * so another decode needs another Open.
 */
#include "sound/OggMemoryDecoder.h"

#include <algorithm>
#include <cstring>

#include "sound/VorbisFormat.h"

namespace {

constexpr int kLittleEndian = 0;
constexpr int kSixteenBits = 2;
constexpr int kSigned = 1;

}  // namespace

COggMemoryDecoder::COggMemoryDecoder() {
  callbacks_.read_func = &ReadCallback;
  callbacks_.seek_func = &SeekCallback;
  callbacks_.close_func = &CloseCallback;
  callbacks_.tell_func = &TellCallback;
  std::memset(&stream_, 0, sizeof stream_);
}

COggMemoryDecoder::~COggMemoryDecoder() { Clear(); }

void COggMemoryDecoder::Clear() {
  if (opened_) ov_clear(&stream_);
  opened_ = false;
}

bool COggMemoryDecoder::Open(const BYTE* data, size_t size) {
  Clear();
  if (!data || size < 4 || std::memcmp(data, "OggS", 4) != 0) return false;
  start_ = current_ = data;
  end_ = data + size;
  // A failed open leaves opened_ false, so Clear does not touch a stream that vorbisfile has
  // already cleaned up.
  if (ov_open_callbacks(this, &stream_, nullptr, 0, callbacks_) != 0) return false;
  opened_ = true;
  const std::optional<WAVEFORMATEX> pcm = PcmFormatOfVorbis(&stream_);
  if (!pcm) {
    Clear();
    return false;
  }
  format_ = *pcm;
  return true;
}

uint64_t COggMemoryDecoder::GetPcmSize() {
  if (!opened_) return 0;
  // Frames count samples per channel: 44100 frames at a block align of 4 are 176400 bytes. An
  // error is negative and gives 0.
  const ogg_int64_t frames = ov_pcm_total(&stream_, -1);
  return frames > 0 ? static_cast<uint64_t>(frames) * format_.nBlockAlign : 0;
}

bool COggMemoryDecoder::DecodeAll(BYTE* buffer, size_t size) {
  if (!buffer || size == 0 || !opened_) return false;
  size_t filled = 0;
  bool ok = true;
  while (filled < size) {
    // The cap keeps the request within an int. ov_read may return less than asked, so the loop
    // goes on until the buffer is full.
    const int want = static_cast<int>(std::min<size_t>(size - filled, 1 << 20));
    const long got = ov_read(&stream_, reinterpret_cast<char*>(buffer + filled), want, kLittleEndian, kSixteenBits,
                             kSigned, nullptr);
    if (got <= 0) {
      ok = got == 0;
      std::memset(buffer + filled, 0, size - filled);
      break;
    }
    filled += static_cast<size_t>(got);
  }
  Clear();
  return ok;
}

size_t COggMemoryDecoder::ReadCallback(void* ptr, size_t size, size_t count, void* source) {
  auto* self = static_cast<COggMemoryDecoder*>(source);
  if (size == 0 || self->current_ >= self->end_) return 0;
  const size_t bytes = std::min<size_t>(static_cast<size_t>(self->end_ - self->current_), size * count);
  std::memcpy(ptr, self->current_, bytes);
  self->current_ += bytes;
  return bytes / size;
}

// Positions outside the bytes are refused, so a read never leaves them.
int COggMemoryDecoder::SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* self = static_cast<COggMemoryDecoder*>(source);
  const BYTE* base = whence == SEEK_SET ? self->start_ : whence == SEEK_END ? self->end_ : self->current_;
  ogg_int64_t position = 0;
  if (__builtin_add_overflow(ogg_int64_t{base - self->start_}, offset, &position)) return -1;
  // With 500 bytes and the cursor at 200, SEEK_CUR by 300 lands on the end and the next read
  // returns 0; by 301 it is refused and the cursor stays.
  if (position < 0 || position > self->end_ - self->start_) return -1;
  self->current_ = self->start_ + position;
  return 0;
}

// The bytes belong to the caller, so there is nothing to free.
int COggMemoryDecoder::CloseCallback(void*) { return 0; }

long COggMemoryDecoder::TellCallback(void* source) {
  auto* self = static_cast<COggMemoryDecoder*>(source);
  return static_cast<long>(self->current_ - self->start_);
}
