// Decoding of a whole Ogg Vorbis file held in memory to 16-bit signed
// little-endian PCM through vorbisfile, with read, seek, close and tell
// callbacks over the bytes.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>

#include "platform/api/WaveFormat.h"

class COggMemoryDecoder {
 public:
  COggMemoryDecoder();
  virtual ~COggMemoryDecoder();
  COggMemoryDecoder(const COggMemoryDecoder&) = delete;
  COggMemoryDecoder& operator=(const COggMemoryDecoder&) = delete;

  // The bytes must begin with "OggS" and open as a Vorbis stream; they stay
  // the caller's and must outlive the decoder.
  virtual bool Open(const BYTE* data, size_t size);
  // PCM, 16 bits, the stream's channels and rate.
  virtual const WAVEFORMATEX& GetFormat() const { return format_; }
  // Bytes of the whole stream as PCM; 0 when the stream's length is unknown.
  virtual uint64_t GetPcmSize();
  // Fills the buffer with the stream's PCM and closes the stream. The rest
  // after the end of the stream, or after a decode error (false), is silence.
  virtual bool DecodeAll(BYTE* buffer, size_t size);

 private:
  static size_t ReadCallback(void* ptr, size_t size, size_t count, void* source);
  static int SeekCallback(void* source, ogg_int64_t offset, int whence);
  static int CloseCallback(void* source);
  static long TellCallback(void* source);
  void Clear();

  WAVEFORMATEX format_;
  const BYTE* start_ = nullptr;
  const BYTE* current_ = nullptr;
  const BYTE* end_ = nullptr;
  ov_callbacks callbacks_;
  OggVorbis_File stream_;
  bool opened_ = false;
};
