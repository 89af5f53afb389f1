/*
 * Streams one track's PCM out of a byte range of an open file, either by copying WAVE data bytes
 * or by decoding Vorbis through vorbisfile. Open picks the format, and Read follows that choice
 * until EndWithSilence latches the end, which Rewind lifts again. Both paths share current_, an
 * absolute file offset. The WAVE path and the vorbisfile callbacks seek to it before reading, so
 * nothing depends on where the handle was left.
 */
#include "sound/MusicTrack.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "sound/RiffChunks.h"
#include "sound/VorbisFormat.h"

namespace {

constexpr int kLittleEndian = 0;
constexpr int kSixteenBits = 2;
constexpr int kSigned = 1;
// The WAVE headers are looked for in the item's first bytes only.
constexpr DWORD kWaveHeaderBytes = 48;
// The WAVEFORMATEX fields before cbSize, which is as far as a plain PCM "fmt " body has to go.
constexpr size_t kPcmFormatBytes = 16;

// SetFilePointer returns the low half of the new position, so 0xFFFFFFFF may be an error or a real
// offset such as 0x1FFFFFFFF. Clearing the last error first lets the final test tell the two
// apart.
bool MoveTo(HANDLE handle, ULONGLONG offset) {
  SetLastError(ERROR_SUCCESS);
  LONG high = static_cast<LONG>(offset >> 32);
  const DWORD low = SetFilePointer(handle, static_cast<LONG>(offset & 0xFFFFFFFF), &high, FILE_BEGIN);
  return !(low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS);
}

}  // namespace

CMusicTrack::CMusicTrack() {
  std::memset(&stream_, 0, sizeof stream_);
  callbacks_.read_func = &ReadCallback;
  callbacks_.seek_func = &SeekCallback;
  callbacks_.close_func = &CloseCallback;
  callbacks_.tell_func = &TellCallback;
}

bool CMusicTrack::Open(const MusicTrackRequest& item, WAVEFORMATEX* format) {
  handle_ = item.handle;
  start_ = current_ = item.start;
  // An end before the start becomes an empty item, so end_ - start_ cannot wrap.
  end_ = itemEnd_ = std::max(item.start, item.end);
  loop_ = ended_ = false;
  // A failed Ogg attempt leaves start_ and end_ as they were, so OpenWave looks at the same bytes.
  if (OpenOgg(format)) {
    isOgg_ = true;
    return true;
  }
  isOgg_ = false;
  return OpenWave(format);
}

void CMusicTrack::Close(MusicCloseCallback closeCallback) {
  if (!handle_) return;
  if (closeCallback) closeCallback(handle_);
  // ov_clear reaches the handle only through CloseCallback, which leaves it alone, so it may run
  // after the handle has been given away.
  ClearOgg();
  handle_ = nullptr;
  start_ = end_ = current_ = itemEnd_ = 0;
}

void CMusicTrack::ClearOgg() {
  if (oggOpen_) ov_clear(&stream_);
  oggOpen_ = false;
}

// A failed seek or read gives 0, the same as the end of the file, and callers handle both alike.
DWORD CMusicTrack::ReadAt(ULONGLONG offset, void* buffer, DWORD count) {
  DWORD got = 0;
  if (!MoveTo(handle_, offset) || !ReadFile(handle_, buffer, count, &got, nullptr)) return 0;
  return got;
}

bool CMusicTrack::OpenOgg(WAVEFORMATEX* format) {
  char signature[4] = {};
  if (ReadAt(start_, signature, 4) != 4 || std::memcmp(signature, "OggS", 4) != 0) return false;
  current_ = start_;
  // vorbisfile cleans up after its own failed open, so oggOpen_ is set only on success and
  // ClearOgg has nothing to do otherwise.
  if (ov_open_callbacks(this, &stream_, nullptr, 0, callbacks_) != 0) return false;
  oggOpen_ = true;
  const std::optional<WAVEFORMATEX> pcm = PcmFormatOfVorbis(&stream_);
  if (!pcm) {
    ClearOgg();
    return false;
  }
  *format = *pcm;
  return true;
}

// The chunks whose whole header lies in the first 48 bytes: "fmt " gives the
// format, and the first "data" seen makes the track its data chunk.
bool CMusicTrack::OpenWave(WAVEFORMATEX* format) {
  BYTE header[kWaveHeaderBytes] = {};
  // The span covers just the bytes that were read; a failed read makes it empty and
  // RiffWaveFormEnd rejects it.
  const std::span<const BYTE> bytes(header, ReadAt(start_, header, kWaveHeaderBytes));
  if (!RiffWaveFormEnd(bytes)) return false;
  *format = WAVEFORMATEX{};
  // With a 16-byte "fmt " body the walk goes 12, then 20 + 16 = 36, where the "data" header ends
  // at 44 and fits. A 40-byte body puts the next header at 60, outside the 48 bytes, and the open
  // fails.
  for (size_t offset = kRiffFormHeaderBytes;;) {
    const std::optional<RiffChunkHeader> chunk = ReadRiffChunkHeader(bytes, offset);
    if (!chunk) return false;
    if (chunk->Is("fmt ") && bytes.size() - chunk->bodyOffset >= kPcmFormatBytes) {
      std::memcpy(static_cast<void*>(format), bytes.data() + chunk->bodyOffset, kPcmFormatBytes);
      format->cbSize = 0;
    } else if (chunk->Is("data")) {
      // The data as its chunk gives it, inside the archive item.
      start_ = std::min(start_ + chunk->bodyOffset, itemEnd_);
      // For an item at 1000 to 5000 whose data body is at 44 with a stated size of 10000, start_
      // becomes 1044 and end_ is cut from 11044 to 5000.
      end_ = std::min(start_ + chunk->size, itemEnd_);
      current_ = start_;
      return true;
    }
    offset = chunk->NextOffset();
  }
}

void CMusicTrack::Rewind(bool loop) {
  current_ = start_;
  loop_ = loop;
  ended_ = false;
  // The offset is all a WAVE track needs, but the decoder keeps state of its own and has to be
  // sought as well; its callbacks then move current_.
  if (oggOpen_) ov_pcm_seek(&stream_, 0);
}

bool CMusicTrack::Read(BYTE* destination, DWORD size) {
  if (ended_) return EndWithSilence(destination, size);
  return isOgg_ ? ReadOgg(destination, size) : ReadWave(destination, size);
}

bool CMusicTrack::EndWithSilence(BYTE* destination, DWORD size) {
  std::memset(destination, 0, size);
  ended_ = true;
  return false;
}

// A read that comes up short ends the item there; a loop that comes round
// without a byte read has nothing to repeat.
bool CMusicTrack::ReadWave(BYTE* destination, DWORD size) {
  // A looping track of 100 data bytes fills a 250-byte request with 100, 100 and 50 bytes, leaving
  // current_ 50 bytes past start_.
  DWORD filled = 0;
  bool readSinceRestart = true;
  while (filled < size) {
    if (current_ >= end_) {
      if (!loop_ || !readSinceRestart) return EndWithSilence(destination + filled, size - filled);
      current_ = start_;
      readSinceRestart = false;
      continue;
    }
    const auto want = static_cast<DWORD>(std::min<ULONGLONG>(end_ - current_, size - filled));
    const DWORD got = ReadAt(current_, destination + filled, want);
    if (got == 0) {
      // The shortened end stays for later passes and after Rewind, so the bytes that failed are
      // not tried again.
      end_ = current_;
      continue;
    }
    current_ += got;
    filled += got;
    readSinceRestart = true;
  }
  return true;
}

// A decode error starts the track again from its beginning; the end of the
// stream starts it again when it loops. Either restart must yield a sample
// before the next, or the track has ended.
bool CMusicTrack::ReadOgg(BYTE* destination, DWORD size) {
  // A failed reopen leaves isOgg_ set with no stream behind it. Once Rewind has cleared ended_,
  // this test keeps ov_read off the cleared stream.
  if (!oggOpen_) return EndWithSilence(destination, size);
  DWORD filled = 0;
  bool decodedSinceRestart = true;
  while (filled < size) {
    const int want = static_cast<int>(std::min<DWORD>(size - filled, INT_MAX));
    const long got = ov_read(&stream_, reinterpret_cast<char*>(destination + filled), want, kLittleEndian,
                             kSixteenBits, kSigned, nullptr);
    if (got > 0) {
      filled += static_cast<DWORD>(got);
      decodedSinceRestart = true;
      continue;
    }
    // Zero is the end of the stream and a negative result an error. The flag is tested first, so
    // two failures in a row end the track instead of looping forever.
    const bool restarted = decodedSinceRestart && (got < 0 ? ReopenOgg() : loop_ && ov_pcm_seek(&stream_, 0) == 0);
    if (!restarted) return EndWithSilence(destination + filled, size - filled);
    decodedSinceRestart = false;
  }
  return true;
}

bool CMusicTrack::ReopenOgg() {
  ClearOgg();
  // Opening reads through ReadCallback at current_, so the offset must be back at the start before
  // the call.
  current_ = start_;
  oggOpen_ = ov_open_callbacks(this, &stream_, nullptr, 0, callbacks_) == 0;
  return oggOpen_;
}

// Follows fread: the result counts items, not bytes. The UINT_MAX cap keeps the cast to DWORD
// exact.
size_t CMusicTrack::ReadCallback(void* ptr, size_t size, size_t count, void* source) {
  auto* self = static_cast<CMusicTrack*>(source);
  if (size == 0 || self->current_ >= self->end_) return 0;
  const auto want = static_cast<DWORD>(std::min<ULONGLONG>({size * count, self->end_ - self->current_, UINT_MAX}));
  const DWORD got = self->ReadAt(self->current_, ptr, want);
  self->current_ += got;
  return got / size;
}

// Positions stay inside the track's bytes.
int CMusicTrack::SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* self = static_cast<CMusicTrack*>(source);
  const ULONGLONG base = whence == SEEK_SET ? self->start_ : whence == SEEK_END ? self->end_ : self->current_;
  const ogg_int64_t fromStart = static_cast<ogg_int64_t>(base - self->start_);
  ogg_int64_t position = 0;
  if (__builtin_add_overflow(fromStart, offset, &position)) return -1;
  // In a track of 1000 bytes, SEEK_END with -100 gives 900, and the end itself, 1000, is allowed;
  // 1001 is refused. A refused seek leaves current_ unchanged.
  if (position < 0 || static_cast<ULONGLONG>(position) > self->end_ - self->start_) return -1;
  if (!MoveTo(self->handle_, self->start_ + static_cast<ULONGLONG>(position))) return -1;
  self->current_ = self->start_ + static_cast<ULONGLONG>(position);
  return 0;
}

// ov_clear calls this, and the handle must survive it because ReopenOgg opens a new stream over
// the same one.
int CMusicTrack::CloseCallback(void*) { return 0; }

long CMusicTrack::TellCallback(void* source) {
  auto* self = static_cast<CMusicTrack*>(source);
  return static_cast<long>(self->current_ - self->start_);
}
