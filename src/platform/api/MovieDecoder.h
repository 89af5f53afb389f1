// One movie file read through FFmpeg: the container demultiplexed, the
// picture stream and the sound stream decoded, pictures scaled into the
// frame's 32-bit layout, sound resampled to stereo 16-bit at the mix rate.
// It keeps no time of its own: the filter graph asks for the next picture or
// the next piece of sound and decides when each is due. Damaged data ends a
// stream early; nothing is read past what FFmpeg hands over.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/api/WinTypes.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

// One decoded picture and the time it is due, in milliseconds from the start.
class CMoviePicture {
 public:
  CMoviePicture();
  ~CMoviePicture();
  CMoviePicture(const CMoviePicture&) = delete;
  CMoviePicture& operator=(const CMoviePicture&) = delete;
  void Swap(CMoviePicture& other);

  bool valid = false;
  int64_t timeMs = 0;
  AVFrame* frame;
};

class CMovieDecoder {
 public:
  enum class OpenResult { kOpened, kNotFound, kNotAMovie, kNoStreams };

  CMovieDecoder() = default;
  ~CMovieDecoder();
  CMovieDecoder(const CMovieDecoder&) = delete;
  CMovieDecoder& operator=(const CMovieDecoder&) = delete;

  // soundRate 0 leaves the sound out.
  OpenResult Open(const std::string& hostPath, DWORD soundRate);
  bool HasVideo() const { return video_.context != nullptr; }
  bool HasSound() const { return sound_.context != nullptr; }
  int Width() const;
  int Height() const;
  // The container's length, 0 when it does not say.
  int64_t DurationMs() const { return durationMs_; }
  // Where the pictures decoded so far end: the last one's time and length.
  int64_t PicturesEndMs() const { return video_.nextTimeMs; }

  // The next picture in display order; false once the pictures have ended.
  bool DecodePicture(CMoviePicture& picture);
  // Scales a picture to width x height pixels of blue, green, red, zero
  // (stride in pixels); false when it cannot.
  bool ConvertPicture(const CMoviePicture& picture, DWORD* pixels, int width, int height, int stride);
  // Appends the next decoded piece of sound (interleaved stereo samples) and
  // gives the time of its first sample; false once the sound has ended.
  bool DecodeSound(std::vector<int16_t>& samples, int64_t* startMs);

 private:
  struct Stream {
    int index = -1;
    AVCodecContext* context = nullptr;
    std::deque<AVPacket*> packets;
    bool flushed = false;  // the end of the data was sent to the decoder
    bool ended = false;    // the decoder has given its last frame
    int64_t nextTimeMs = 0;
  };

  // Decodes the stream's next frame into frame; false at its end.
  bool ReceiveFrame(Stream& stream, AVFrame* frame);
  // Reads packets until one of the stream is queued; false at the end of the file.
  bool ReadPacketFor(Stream& stream);
  void QueuePacket(Stream& stream, AVPacket* packet);
  int64_t FrameTimeMs(Stream& stream, const AVFrame* frame, int64_t fallbackDurationMs);
  void CloseStream(Stream& stream);
  bool OpenStream(Stream& stream, int index);
  bool OpenResampler(DWORD rate);

  AVFormatContext* format_ = nullptr;
  Stream video_;
  Stream sound_;
  bool fileEnded_ = false;
  int64_t durationMs_ = 0;
  int64_t startUs_ = 0;
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  DWORD soundRate_ = 0;
  AVFrame* soundFrame_ = nullptr;
};
