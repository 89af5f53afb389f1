/*
 * Opens one movie file and hands out its pictures and sound piece by piece, each with a time in
 * milliseconds. The picture and sound streams share one file reader, so a request for either may
 * read packets of the other, which wait in that stream's queue until its own decoder wants them.
 * Frames are pulled from the decoder, timed by stamp or by the stream's own pace, then scaled or
 * resampled into the caller's buffer. Open must succeed before anything is decoded, and the end of
 * the file is a state both streams see.
 */
#include "platform/api/MovieDecoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// A damaged file may queue one stream's packets while the other is read;
// beyond this many the oldest are dropped.
constexpr size_t kMaxQueuedPackets = 1024;
// A time stamp further than this from where the stream stands is damage,
// not a jump of the movie: the stream's own pace is kept instead.
constexpr int64_t kMaxTimeJumpMs = 5000;

// The log level is global to FFmpeg, so setting it once serves every decoder in the process.
void QuietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Lets Open tell a missing file from an unreadable one. A folder or device counts as missing,
// since only regular files pass.
bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

CMoviePicture::CMoviePicture() : frame(av_frame_alloc()) {}
CMoviePicture::~CMoviePicture() { av_frame_free(&frame); }

// Exchanges the frame pointers, so decoded pixels change hands without a copy and each picture
// still owns exactly one frame.
void CMoviePicture::Swap(CMoviePicture& other) {
  std::swap(valid, other.valid);
  std::swap(timeMs, other.timeMs);
  std::swap(frame, other.frame);
}

// Also serves a decoder that was never opened or failed halfway: the members start as null and
// FFmpeg's free functions accept that.
CMovieDecoder::~CMovieDecoder() {
  CloseStream(video_);
  CloseStream(sound_);
  sws_freeContext(scaler_);
  swr_free(&resampler_);
  av_frame_free(&soundFrame_);
  avformat_close_input(&format_);
}

// Nothing here resets what an earlier call left behind, so each file needs a decoder of its own.
CMovieDecoder::OpenResult CMovieDecoder::Open(const std::string& hostPath, DWORD soundRate) {
  QuietLibraries();
  if (!FileExists(hostPath)) return OpenResult::kNotFound;
  if (avformat_open_input(&format_, hostPath.c_str(), nullptr, nullptr) < 0) return OpenResult::kNotAMovie;
  // Some containers say little in their header; this reads ahead to fill in the stream parameters
  // used below.
  if (avformat_find_stream_info(format_, nullptr) < 0) return OpenResult::kNotAMovie;
  // FFmpeg counts container time in microseconds: 90,500,000 becomes 90,500 ms.
  if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) durationMs_ = format_->duration / 1000;
  // A container's clock need not begin at zero; FrameTimeMs subtracts this start from the stamps.
  if (format_->start_time != AV_NOPTS_VALUE) startUs_ = format_->start_time;

  const int videoIndex = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  // A sound file's cover art is also reported as a video stream, so attached pictures are passed
  // over. A stream without a usable size is closed again, which makes HasVideo false.
  if (videoIndex >= 0 && !(format_->streams[videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC) &&
      OpenStream(video_, videoIndex) && (video_.context->width <= 0 || video_.context->height <= 0))
    CloseStream(video_);
  if (soundRate != 0) {
    const int soundIndex = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Sound that cannot be resampled is treated as absent; the movie still opens if it has
    // pictures.
    if (soundIndex >= 0 && OpenStream(sound_, soundIndex) && !OpenResampler(soundRate)) CloseStream(sound_);
  }
  if (!HasVideo() && !HasSound()) return OpenResult::kNoStreams;
  return OpenResult::kOpened;
}

// On failure the context is null again, which is how HasVideo and HasSound tell that the stream is
// absent.
bool CMovieDecoder::OpenStream(Stream& stream, int index) {
  const AVCodecParameters* parameters = format_->streams[index]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  if (!codec) return false;
  stream.context = avcodec_alloc_context3(codec);
  if (!stream.context) return false;
  // One thread: a picture comes out for each packet, and the run is the same every time.
  stream.context->thread_count = 1;
  if (avcodec_parameters_to_context(stream.context, parameters) < 0 || avcodec_open2(stream.context, codec, nullptr) < 0) {
    CloseStream(stream);
    return false;
  }
  stream.index = index;
  return true;
}

// Needs sound_ already open, since the input format is taken from its decoder. On false, Open
// closes the sound stream.
bool CMovieDecoder::OpenResampler(DWORD rate) {
  AVCodecContext* context = sound_.context;
  if (context->sample_rate <= 0 || context->ch_layout.nb_channels <= 0) return false;
  AVChannelLayout input{};
  // Here only the number of channels is known, so the usual layout for that number is assumed,
  // such as stereo for two.
  if (context->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&input, context->ch_layout.nb_channels);
  else if (av_channel_layout_copy(&input, &context->ch_layout) < 0)
    return false;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  const int made = swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(rate), &input,
                                       context->sample_fmt, context->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&input);
  if (made < 0 || swr_init(resampler_) < 0) {
    swr_free(&resampler_);
    return false;
  }
  soundRate_ = rate;
  soundFrame_ = av_frame_alloc();
  return soundFrame_ != nullptr;
}

void CMovieDecoder::CloseStream(Stream& stream) {
  // This frees through a copy of each pointer, so the queue holds stale ones until the clear that
  // follows.
  for (AVPacket* packet : stream.packets) av_packet_free(&packet);
  stream.packets.clear();
  avcodec_free_context(&stream.context);
  stream.index = -1;
}

int CMovieDecoder::Width() const { return HasVideo() ? video_.context->width : 0; }
int CMovieDecoder::Height() const { return HasVideo() ? video_.context->height : 0; }

// Takes ownership of the packet.
void CMovieDecoder::QueuePacket(Stream& stream, AVPacket* packet) {
  if (stream.packets.size() >= kMaxQueuedPackets) {
    av_packet_free(&stream.packets.front());
    stream.packets.pop_front();
  }
  stream.packets.push_back(packet);
}

// Packets met on the way are sorted into the queue of their stream, so reading for one loses
// nothing of the other until a queue is full. Once fileEnded_ is set, packets already queued are
// still served, because the queue is checked first.
bool CMovieDecoder::ReadPacketFor(Stream& stream) {
  while (stream.packets.empty()) {
    if (fileEnded_) return false;
    AVPacket* packet = av_packet_alloc();
    // A read error counts as the end of the file for both streams.
    if (!packet || av_read_frame(format_, packet) < 0) {
      av_packet_free(&packet);
      fileEnded_ = true;
      return false;
    }
    // A closed stream has nobody to empty its queue, so its packets are freed like those of unused
    // streams.
    if (video_.context && packet->stream_index == video_.index)
      QueuePacket(video_, packet);
    else if (sound_.context && packet->stream_index == sound_.index)
      QueuePacket(sound_, packet);
    else
      av_packet_free(&packet);
  }
  return true;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants more, since one
// packet may yield no frame or several.
bool CMovieDecoder::ReceiveFrame(Stream& stream, AVFrame* frame) {
  if (!stream.context || stream.ended) return false;
  for (;;) {
    const int received = avcodec_receive_frame(stream.context, frame);
    if (received == 0) return true;
    if (received != AVERROR(EAGAIN)) break;  // the end, or a decoder that gave up
    if (!ReadPacketFor(stream)) {
      if (stream.flushed) break;
      // A null packet tells the decoder that no more data comes, so it releases the frames it
      // still holds back before reporting its end.
      avcodec_send_packet(stream.context, nullptr);
      stream.flushed = true;
      continue;
    }
    AVPacket* packet = stream.packets.front();
    stream.packets.pop_front();
    // A damaged packet is skipped; the decoder goes on with the next.
    avcodec_send_packet(stream.context, packet);
    av_packet_free(&packet);
  }
  stream.ended = true;
  return false;
}

// Uses the frame's stamp when it is plausible, otherwise the time where the previous frame ended.
// With nextTimeMs at 2000, a stamp of 2040 is taken, but one of 9000 is 7000 away, so the frame
// gets 2000 and a 40 ms length moves nextTimeMs to 2040.
int64_t CMovieDecoder::FrameTimeMs(Stream& stream, const AVFrame* frame, int64_t durationMs) {
  int64_t timeMs = stream.nextTimeMs;
  const int64_t stamp = frame->best_effort_timestamp;
  if (stamp != AV_NOPTS_VALUE) {
    const AVRational base = format_->streams[stream.index]->time_base;
    const int64_t stamped = av_rescale_q(stamp, base, AVRational{1, 1000}) - startUs_ / 1000;
    // Zero can only mean that no frame has been timed yet, because each one moves nextTimeMs on by
    // at least 1.
    const bool first = stream.nextTimeMs == 0;
    if (first ? stamped >= 0 && stamped < kMaxTimeJumpMs : std::abs(stamped - stream.nextTimeMs) < kMaxTimeJumpMs)
      timeMs = stamped;
  }
  timeMs = std::max<int64_t>(timeMs, 0);
  stream.nextTimeMs = timeMs + std::max<int64_t>(durationMs, 1);
  return timeMs;
}

bool CMovieDecoder::DecodePicture(CMoviePicture& picture) {
  // Cleared first, so a failed call leaves a picture that ConvertPicture refuses.
  picture.valid = false;
  av_frame_unref(picture.frame);
  if (!ReceiveFrame(video_, picture.frame)) return false;
  const AVStream* stream = format_->streams[video_.index];
  AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                       : stream->r_frame_rate;
  // The nearest whole millisecond: 30000/1001 pictures a second gives 33. Without a known rate, 40
  // ms is assumed.
  const int64_t frameMs = rate.num > 0 && rate.den > 0 ? av_rescale(1000, rate.den, rate.num) : 40;
  picture.timeMs = FrameTimeMs(video_, picture.frame, std::clamp<int64_t>(frameMs, 1, 1000));
  picture.valid = true;
  return true;
}

bool CMovieDecoder::ConvertPicture(const CMoviePicture& picture, DWORD* pixels, int width, int height, int stride) {
  const AVFrame* frame = picture.frame;
  if (!picture.valid || width <= 0 || height <= 0 || frame->width <= 0 || frame->height <= 0 || frame->format < 0)
    return false;
  // The scaler is reused while sizes and format stay the same and rebuilt when any of them
  // changes, even in the middle of a movie.
  scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                 width, height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
  // The caller's stride counts pixels and FFmpeg wants bytes: 640 becomes 2560.
  int strides[4] = {stride * 4, 0, 0, 0};
  return sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides) == height;
}

bool CMovieDecoder::DecodeSound(std::vector<int16_t>& samples, int64_t* startMs) {
  while (ReceiveFrame(sound_, soundFrame_)) {
    const AVCodecContext* context = sound_.context;
    const int count = soundFrame_->nb_samples;
    // A frame that does not match the stream's format (damage) is left out.
    if (count <= 0 || soundFrame_->format != context->sample_fmt || soundFrame_->sample_rate != context->sample_rate ||
        soundFrame_->ch_layout.nb_channels != context->ch_layout.nb_channels) {
      av_frame_unref(soundFrame_);
      continue;
    }
    // For example, 1024 samples at 44100 Hz last 23 ms.
    const int64_t frameMs = static_cast<int64_t>(count) * 1000 / context->sample_rate;
    *startMs = FrameTimeMs(sound_, soundFrame_, frameMs);
    // An upper bound that includes samples the resampler still holds. The buffer grows by that
    // much, two values per stereo sample, and is cut back below to what was really made.
    const int room = swr_get_out_samples(resampler_, count);
    const size_t before = samples.size();
    samples.resize(before + static_cast<size_t>(std::max(room, 0)) * 2);
    uint8_t* out = reinterpret_cast<uint8_t*>(samples.data() + before);
    const int made = swr_convert(resampler_, &out, room, const_cast<const uint8_t**>(soundFrame_->extended_data), count);
    samples.resize(before + static_cast<size_t>(std::max(made, 0)) * 2);
    av_frame_unref(soundFrame_);
    return true;
  }
  return false;
}
