/*
 * Encodes drawn pictures and a sine tone into an AVI file through FFmpeg. WriteMovieFile opens the
 * encoders that the spec asks for, writes the header, then takes turns between one picture and the
 * sound up to that picture's end. Both kinds of frame go through Encode, which drains the encoder
 * into the muxer. One Output holds the shared FFmpeg objects and frees them on each way out. The
 * order is fixed: encoders open before the header, and they are flushed before the trailer.
 */
#include "lib/MovieWriter.h"

#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kSoundPacketFrames = 1024;

struct Output {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* sound = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* soundStream = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  // Runs after a partial setup too, as the free calls accept the null pointers of what was not
  // made. The streams have no call of their own because they belong to format, and pb is closed
  // before format goes, since freeing the context does not close the file.
  ~Output() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(scaler);
    avcodec_free_context(&video);
    avcodec_free_context(&sound);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

AVCodecID CodecId(MovieCodec codec) {
  switch (codec) {
    case MovieCodec::kMjpeg: return AV_CODEC_ID_MJPEG;
    case MovieCodec::kMpeg1: return AV_CODEC_ID_MPEG1VIDEO;
    case MovieCodec::kMpeg4: break;
  }
  return AV_CODEC_ID_MPEG4;
}

// Sends a frame (null: the end) and writes every packet that comes out.
bool Encode(Output& out, AVCodecContext* context, AVStream* stream, AVFrame* frame) {
  if (avcodec_send_frame(context, frame) < 0) return false;
  for (;;) {
    const int received = avcodec_receive_packet(context, out.packet);
    // EAGAIN means the encoder wants another frame first, EOF that a flush is complete; both end
    // the drain normally.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) return false;
    // The muxer may replace a stream's time base when the header is written, so the timestamps are
    // converted from the encoder's ticks to whatever the stream uses now.
    av_packet_rescale_ts(out.packet, context->time_base, stream->time_base);
    out.packet->stream_index = stream->index;
    // The muxer takes over the packet's data and leaves the packet blank, so the same one serves
    // the next round.
    if (av_interleaved_write_frame(out.format, out.packet) < 0) return false;
  }
}

bool OpenVideo(Output& out, const MovieSpec& spec, std::string& error) {
  const AVCodec* codec = avcodec_find_encoder(CodecId(spec.codec));
  if (!codec) {
    error = "no encoder for the picture codec";
    return false;
  }
  out.videoStream = avformat_new_stream(out.format, nullptr);
  out.video = avcodec_alloc_context3(codec);
  AVCodecContext* c = out.video;
  c->width = spec.width;
  c->height = spec.height;
  c->time_base = AVRational{1, spec.framesPerSecond};
  c->framerate = AVRational{spec.framesPerSecond, 1};
  c->pix_fmt = spec.codec == MovieCodec::kMjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  c->gop_size = spec.framesPerSecond;
  // Without B-frames the packets leave in picture order.
  c->max_b_frames = 0;
  c->flags |= AV_CODEC_FLAG_QSCALE;
  // Constant quantiser 3 instead of a bit rate; the factor turns it into FFmpeg's lambda units,
  // and the flag above makes the encoder heed it.
  c->global_quality = FF_QP2LAMBDA * 3;
  // Has to be set before the encoder opens, since it moves the codec headers into extradata for
  // containers that want them there.
  if (out.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, codec, nullptr) < 0 || avcodec_parameters_from_context(out.videoStream->codecpar, c) < 0) {
    error = "the picture encoder does not open";
    return false;
  }
  out.videoStream->time_base = c->time_base;
  out.scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGR0, spec.width, spec.height, c->pix_fmt,
                              SWS_BILINEAR, nullptr, nullptr, nullptr);
  out.frame = av_frame_alloc();
  out.frame->format = c->pix_fmt;
  out.frame->width = spec.width;
  out.frame->height = spec.height;
  return out.scaler && av_frame_get_buffer(out.frame, 0) == 0;
}

bool OpenSound(Output& out, const MovieSpec& spec, std::string& error) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
  if (!codec) {
    error = "no encoder for the sound";
    return false;
  }
  out.soundStream = avformat_new_stream(out.format, nullptr);
  out.sound = avcodec_alloc_context3(codec);
  AVCodecContext* c = out.sound;
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  c->sample_rate = spec.soundRate;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  av_channel_layout_copy(&c->ch_layout, &stereo);
  c->time_base = AVRational{1, spec.soundRate};
  if (avcodec_open2(c, codec, nullptr) < 0 || avcodec_parameters_from_context(out.soundStream->codecpar, c) < 0) {
    error = "the sound encoder does not open";
    return false;
  }
  out.soundStream->time_base = c->time_base;
  return true;
}

bool WritePicture(Output& out, const MovieSpec& spec, int n, std::vector<uint32_t>& pixels) {
  // Starts each picture black, so draw need not cover the whole area and a missing draw gives a
  // black movie.
  pixels.assign(static_cast<size_t>(spec.width) * spec.height, 0);
  if (spec.draw) spec.draw(n, pixels);
  // The encoder may still hold a reference to the last picture's buffer; this gives the frame a
  // buffer of its own before it is overwritten.
  if (av_frame_make_writable(out.frame) < 0) return false;
  const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(pixels.data())};
  const int strides[1] = {spec.width * 4};
  sws_scale(out.scaler, planes, strides, 0, spec.height, out.frame->data, out.frame->linesize);
  out.frame->pts = n;
  return Encode(out, out.video, out.videoStream, out.frame);
}

// Writes the tone from sample `from` up to `to`.
bool WriteSound(Output& out, const MovieSpec& spec, int64_t from, int64_t to) {
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
  for (int64_t start = from; start < to; start += kSoundPacketFrames) {
    // The last packet takes the rest: 1470 samples go out as 1024 and 446.
    const int count = static_cast<int>(std::min<int64_t>(kSoundPacketFrames, to - start));
    // Drops the previous packet's buffer and clears the fields, so the next samples go into a new
    // buffer and not into one the encoder may still refer to.
    av_frame_unref(frame.get());
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = spec.soundRate;
    frame->nb_samples = count;
    av_channel_layout_copy(&frame->ch_layout, &out.sound->ch_layout);
    if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
    auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
    for (int i = 0; i < count; ++i) samples[2 * i] = samples[2 * i + 1] = ToneSample(spec, start + i);
    frame->pts = start;
    if (!Encode(out, out.sound, out.soundStream, frame.get())) return false;
  }
  return true;
}

}  // namespace

// Depends on the index and the spec alone, so packets join without a jump in phase wherever they
// are cut. The rate must not be 0; WriteSound runs only with a sound stream, which needs a rate
// above 0.
int16_t ToneSample(const MovieSpec& spec, int64_t index) {
  const double t = static_cast<double>(index) / spec.soundRate;
  return static_cast<int16_t>(std::lrint(std::sin(2.0 * M_PI * spec.toneHz * t) * spec.toneLevel * 32767.0));
}

bool WriteMovieFile(const std::string& path, const MovieSpec& spec, std::string& error) {
  if (spec.width <= 0 || spec.height <= 0 || spec.framesPerSecond <= 0 || spec.frameCount < 0) {
    error = "the movie needs a size, a picture rate and a length";
    return false;
  }
  // Failures are reported through error; the libraries stay quiet.
  av_log_set_level(AV_LOG_QUIET);
  Output out;
  if (avformat_alloc_output_context2(&out.format, nullptr, "avi", path.c_str()) < 0) {
    error = "no AVI writer";
    return false;
  }
  // A part that is switched off leaves its context null, and the later steps test that.
  if ((spec.pictures && !OpenVideo(out, spec, error)) || (spec.soundRate > 0 && !OpenSound(out, spec, error)))
    return false;
  if (!out.video && !out.sound) {
    error = "a movie needs pictures or sound";
    return false;
  }
  out.packet = av_packet_alloc();
  if (avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out.format, nullptr) < 0) {
    error = "cannot write " + path;
    return false;
  }
  std::vector<uint32_t> pixels;
  int64_t soundWritten = 0;
  for (int n = 0; n < spec.frameCount; ++n) {
    if (out.video && !WritePicture(out, spec, n, pixels)) {
      error = "a picture does not encode";
      return false;
    }
    if (out.sound) {
      // Counted from the start of the movie so that rounding cannot add up: at 22050 Hz and 24
      // pictures a second the ends are 918, 1837, 2756 and 3675, not multiples of 918.
      const int64_t until = static_cast<int64_t>(n + 1) * spec.soundRate / spec.framesPerSecond;
      if (!WriteSound(out, spec, soundWritten, until)) {
        error = "the sound does not encode";
        return false;
      }
      soundWritten = until;
    }
  }
  // A null frame makes each encoder give up what it still holds; the trailer must come after those
  // last packets.
  if ((out.video && !Encode(out, out.video, out.videoStream, nullptr)) || (out.sound && !Encode(out, out.sound, out.soundStream, nullptr)) ||
      av_write_trailer(out.format) < 0) {
    error = "the movie does not end cleanly";
    return false;
  }
  return true;
}
