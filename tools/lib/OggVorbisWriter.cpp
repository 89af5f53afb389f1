/*
 * Turns 16-bit PCM into an Ogg Vorbis file in memory. EncodeOggVorbis feeds the samples in chunks
 * to an Encoder, whose Vorbis side makes packets and whose Ogg side packs them into pages appended
 * to the output. The order is headers, samples, an empty Write that marks the end, then Finish.
 */
#include "lib/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

constexpr int kSerialNumber = 0x534C4F47;
constexpr size_t kFramesPerWrite = 1024;

void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// The encoder's state from the first header to the last page.
class Encoder {
 public:
  explicit Encoder(const OggVorbisOptions& options) {
    vorbis_info_init(&info_);
    // On refusal only info_ has been set up, which is why the destructor clears the rest just when
    // ready_ is true.
    ready_ = vorbis_encode_init_vbr(&info_, options.channels, static_cast<long>(options.rate), options.quality) == 0;
    if (!ready_) return;
    vorbis_comment_init(&comment_);
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, kSerialNumber);
  }
  ~Encoder() {
    if (ready_) {
      // Reverse order of the setup, as the block and the analysis state refer to what was made
      // before them.
      ogg_stream_clear(&stream_);
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
      vorbis_comment_clear(&comment_);
    }
    vorbis_info_clear(&info_);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  bool Ready() const { return ready_; }

  void WriteHeaders(std::vector<uint8_t>& out) {
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // Flushing here closes the header pages, so the audio starts on a fresh page as Ogg Vorbis
    // demands.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) AppendPage(out, page);
  }

  // Hands over frames (none marks the end) and collects the pages made.
  void Write(std::span<const int16_t> interleaved, int channels, std::vector<uint8_t>& out) {
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    if (frames > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
      for (size_t f = 0; f < frames; ++f) {
        // Scales to -1.0 up to just under 1.0: -32768 gives -1.0 and 16384 gives 0.5.
        for (int c = 0; c < channels; ++c) buffer[c][f] = interleaved[f * channels + c] / 32768.0f;
      }
    }
    // A count of 0 tells libvorbis that the stream ends, so a chunk without frames must not be
    // sent earlier.
    vorbis_analysis_wrote(&dsp_, static_cast<int>(frames));
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) AppendPage(out, page);
      }
    }
  }

  void Finish(std::vector<uint8_t>& out) {
    // The page loop in Write holds back a page until enough has gathered; flush forces out the
    // remainder.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) AppendPage(out, page);
  }

 private:
  bool ready_ = false;
  vorbis_info info_{};
  vorbis_comment comment_{};
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
};

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(std::span<const int16_t> interleaved, const OggVorbisOptions& options) {
  Encoder encoder(options);
  // Zero channels would make the step 0 and divide by zero in Write.
  if (!encoder.Ready() || options.channels == 0) return {};
  std::vector<uint8_t> out;
  encoder.WriteHeaders(out);
  const size_t step = kFramesPerWrite * options.channels;
  // With 2 channels a step is 2048 values, so each cut falls between frames.
  for (size_t at = 0; at < interleaved.size(); at += step) {
    encoder.Write(interleaved.subspan(at, std::min(step, interleaved.size() - at)), options.channels, out);
  }
  encoder.Write({}, options.channels, out);
  encoder.Finish(out);
  return out;
}
