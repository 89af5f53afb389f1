// One music track being streamed: the audio of an archive item read in place
// through a file handle, from its first PCM byte to its end, as Ogg Vorbis
// decoded on the way or as WAVE PCM, repeated from its start while it loops.
// The streamer's lock is held around every call.
#pragma once

#include <vorbis/vorbisfile.h>

#include "platform/api/File.h"
#include "platform/api/FileHandle.h"
#include "platform/api/WaveFormat.h"

// What the open callback fills in for a named track: the handle, positioned
// at the item, and the item's first byte and end in the file.
struct MusicTrackRequest {
  const char* name = nullptr;
  HANDLE handle = nullptr;
  ULONGLONG start = 0;
  ULONGLONG end = 0;
};

using MusicOpenCallback = bool (*)(MusicTrackRequest& request);
using MusicCloseCallback = void (*)(HANDLE handle);

class CMusicTrack {
 public:
  CMusicTrack();
  ~CMusicTrack() { Close(nullptr); }
  CMusicTrack(const CMusicTrack&) = delete;
  CMusicTrack& operator=(const CMusicTrack&) = delete;

  // Takes over the opened item and finds its audio: Ogg Vorbis first, then
  // WAVE; false when it is neither. The PCM format goes to format.
  bool Open(const MusicTrackRequest& item, WAVEFORMATEX* format);
  // Hands the handle to the close callback and forgets the track.
  void Close(MusicCloseCallback closeCallback);
  bool IsOpen() const { return handle_ != nullptr; }
  bool IsOgg() const { return isOgg_; }

  // Back to the first sample, with the loop flag for this play.
  void Rewind(bool loop);
  // Fills size bytes with the next PCM; once the track has ended (and does
  // not loop) the rest is silence and the result false.
  bool Read(BYTE* destination, DWORD size);
  bool HasEnded() const { return ended_; }

 private:
  bool OpenOgg(WAVEFORMATEX* format);
  bool OpenWave(WAVEFORMATEX* format);
  bool ReadWave(BYTE* destination, DWORD size);
  bool ReadOgg(BYTE* destination, DWORD size);
  bool ReopenOgg();
  void ClearOgg();
  bool EndWithSilence(BYTE* destination, DWORD size);
  // Reads at a file offset; the bytes read.
  DWORD ReadAt(ULONGLONG offset, void* buffer, DWORD count);

  static size_t ReadCallback(void* ptr, size_t size, size_t count, void* source);
  static int SeekCallback(void* source, ogg_int64_t offset, int whence);
  static int CloseCallback(void* source);
  static long TellCallback(void* source);

  HANDLE handle_ = nullptr;
  ULONGLONG itemEnd_ = 0;  // the archive item's end; the audio never reads past it
  ULONGLONG start_ = 0;
  ULONGLONG end_ = 0;
  ULONGLONG current_ = 0;
  OggVorbis_File stream_;
  bool oggOpen_ = false;
  bool isOgg_ = false;
  bool loop_ = false;
  bool ended_ = false;
  ov_callbacks callbacks_;
};
