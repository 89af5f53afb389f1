/*
 * Plays movies behind DirectShow-style interfaces: RenderFile opens a decoder, Run starts a
 * millisecond clock, and Pump decodes what that clock makes due. Pictures pass through ahead_ and
 * shown_ into the shared screen frame, while sound goes into a queue that MixInto drains. Pump is
 * driven by a worker thread per graph, or by AdvanceMovies when SetMoviesDrivenByClock was turned
 * on before Run. Once both streams have run out and the clock has passed their end, a completion
 * event is queued for GetEvent. Where locks nest, graphMutex_ is taken before clockMutex_ or
 * eventMutex_.
 */
#include "platform/api/FilterGraph.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/Clock.h"
#include "platform/api/CodePage.h"
#include "platform/api/DirectShow.h"
#include "platform/api/MessageQueue.h"
#include "platform/api/MovieDecoder.h"
#include "platform/api/Path.h"
#include "platform/api/ScreenFrame.h"
#include "platform/api/SoundDevice.h"
#include "platform/api/Window.h"

namespace {

// Sound is decoded this far ahead of the clock.
constexpr int64_t kSoundLeadMs = 250;
// Sound further than this from the clock is brought back to it.
constexpr int64_t kSoundToleranceMs = 40;
// A worker looks at the clock at least this often.
constexpr DWORD kLongestWorkerWaitMs = 10;

class CFilterGraph;

// The graphs that exist, for the backend that moves them with its clock.
struct GraphList {
  std::mutex mutex;
  // These pointers do not own: the constructor adds a graph and the destructor removes it, both
  // under the mutex.
  std::vector<CFilterGraph*> graphs;
  // Read by Run when it decides whether to start a worker; changing it later does not stop a
  // worker that already runs.
  std::atomic<bool> drivenByClock{false};
};

GraphList& Graphs() {
  static GraphList list;
  return list;
}

// The volume is in hundredths of a decibel, so dividing by 2000 gives the exponent of an
// amplitude: 0 gives 1.0, -2000 gives 0.1, and -10000 or less is full silence rather than a tiny
// gain.
float GainOfVolume(long volume) {
  if (volume <= -10000) return 0.0f;
  return static_cast<float>(std::pow(10.0, std::min(volume, 0L) / 2000.0));
}

std::string Utf16ToUtf8(const WCHAR* text) {
  std::string out;
  for (; *text; ++text) {
    char32_t c = *text;
    // Looking at text[1] stays in bounds because text[0] is not the terminator. The pair D83D DE00
    // becomes 0x1F600 and is written as F0 9F 98 80; a surrogate without its partner falls through
    // to the three-byte form.
    if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
      ++text;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct GraphEvent {
  LONG code;
  LONG_PTR param1, param2;
};

// One object stands behind all its interfaces with a single reference count, which starts at one
// for the creator. The private destructor leaves Release as the way to destroy it.
class CFilterGraph final : public IGraphBuilder,
                           public IMediaControl,
                           public IMediaEventEx,
                           public IMediaPosition,
                           public IBasicAudio,
                           public IVideoWindow,
                           public IMixerStream {
 public:
  CFilterGraph() {
    GraphList& list = Graphs();
    std::lock_guard lock(list.mutex);
    list.graphs.push_back(this);
  }

  // ---- IUnknown, shared by every interface.
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Each interface is a separate base with its own address, so the cast picks the right one
    // before the pointer is stored as void. IUnknown is answered with the IGraphBuilder base,
    // which keeps the object's identity the same on each query.
    if (iid == IID_IGraphBuilder || iid == IID_IUnknown)
      *out = static_cast<IGraphBuilder*>(this);
    else if (iid == IID_IMediaControl)
      *out = static_cast<IMediaControl*>(this);
    else if (iid == IID_IMediaEventEx)
      *out = static_cast<IMediaEventEx*>(this);
    else if (iid == IID_IMediaPosition)
      *out = static_cast<IMediaPosition*>(this);
    else if (iid == IID_IBasicAudio)
      *out = static_cast<IBasicAudio*>(this);
    else if (iid == IID_IVideoWindow)
      *out = static_cast<IVideoWindow*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    // The count is kept in a local because the members are gone after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // ---- IGraphBuilder
  HRESULT RenderFile(const WCHAR* file, const WCHAR*) override {
    if (!file) return E_POINTER;
    std::lock_guard lock(graphMutex_);
    // A graph takes one file in its life. A failed open leaves decoder_ empty, so another
    // RenderFile may follow it.
    if (decoder_) return VFW_E_WRONG_STATE;
    const std::string hostPath = ToHostPath(ConvertFromUtf8(GetACP(), Utf16ToUtf8(file)));
    mixer_ = OpenSharedSoundMixer();
    auto decoder = std::make_unique<CMovieDecoder>();
    switch (decoder->Open(hostPath, mixer_ ? mixer_->OutputRate() : 0)) {
      case CMovieDecoder::OpenResult::kNotFound: return VFW_E_NOT_FOUND;
      case CMovieDecoder::OpenResult::kNotAMovie: return VFW_E_UNKNOWN_FILE_TYPE;
      case CMovieDecoder::OpenResult::kNoStreams: return VFW_E_UNSUPPORTED_STREAM;
      case CMovieDecoder::OpenResult::kOpened: break;
    }
    decoder_ = std::move(decoder);
    videoEnded_ = !decoder_->HasVideo();
    soundEnded_ = !decoder_->HasSound();
    // Without a mixer, AttachSound and FillSound return at once, so a silent movie never joins the
    // mix.
    if (soundEnded_) mixer_.reset();
    if (!decoder_->HasSound()) return VFW_S_AUDIO_NOT_RENDERED;
    if (!decoder_->HasVideo()) return VFW_S_VIDEO_NOT_RENDERED;
    return S_OK;
  }

  // ---- IMediaControl
  HRESULT Run() override {
    {
      std::lock_guard lock(graphMutex_);
      if (!decoder_) return VFW_E_WRONG_STATE;
      // A second Run must not reset runStartMs_, or the time played since the first one would be
      // lost from the clock.
      if (state_ == State::kRunning) return S_OK;
      std::lock_guard clock(clockMutex_);
      runStartMs_ = timeGetTime();
      state_ = State::kRunning;
    }
    // This runs after graphMutex_ is released, so Run does not hold the graph while it waits for
    // the mixer's lock.
    AttachSound();
    if (!Graphs().drivenByClock.load() && !worker_.joinable()) {
      stopWorker_ = false;
      worker_ = std::thread([this] { WorkerLoop(); });
    }
    Wake();
    return S_OK;
  }

  HRESULT Pause() override {
    std::lock_guard lock(graphMutex_);
    if (!decoder_) return VFW_E_WRONG_STATE;
    // The worker and the mixer stream stay in place during a pause; Pump and MixInto see the state
    // and do nothing.
    HoldClock(State::kPaused);
    return S_OK;
  }

  HRESULT Stop() override {
    {
      std::lock_guard lock(graphMutex_);
      // The clock keeps its position here, so a later Run goes on from where the movie stopped.
      HoldClock(State::kStopped);
    }
    StopWorker();
    DetachSound();
    return S_OK;
  }

  // ---- IMediaEventEx
  HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) override {
    if (!code || !param1 || !param2) return E_POINTER;
    const DWORD start = timeGetTime();
    // The wait runs on the layer's clock, so a clock that a backend moves
    // also moves the graph that is to deliver the event.
    for (;;) {
      {
        std::lock_guard lock(eventMutex_);
        if (!events_.empty()) {
          *code = events_.front().code;
          *param1 = events_.front().param1;
          *param2 = events_.front().param2;
          events_.pop_front();
          return S_OK;
        }
      }
      // The queue is looked at before the time, so a time-out of 0 polls once and a negative one
      // waits without limit. The unsigned difference survives a wrap of the timer: from 0xFFFFFFF0
      // to 0x10 is 32 ms.
      if (timeoutMs >= 0 && timeGetTime() - start >= static_cast<DWORD>(timeoutMs)) break;
      Sleep(1);
    }
    *code = 0;
    *param1 = *param2 = 0;
    return E_ABORT;
  }
  HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }
  HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) override {
    std::lock_guard lock(eventMutex_);
    notifyWindow_ = reinterpret_cast<HWND>(window);
    notifyMessage_ = static_cast<UINT>(message);
    notifyInstance_ = instance;
    return S_OK;
  }

  // ---- IMediaPosition
  HRESULT get_Duration(REFTIME* length) override {
    if (!length) return E_POINTER;
    std::lock_guard lock(graphMutex_);
    *length = decoder_ ? static_cast<double>(decoder_->DurationMs()) / 1000.0 : 0.0;
    return S_OK;
  }
  HRESULT get_CurrentPosition(REFTIME* time) override {
    if (!time) return E_POINTER;
    *time = static_cast<double>(MovieTimeMs()) / 1000.0;
    return S_OK;
  }

  // ---- IBasicAudio
  HRESULT put_Volume(long volume) override {
    if (volume < -10000 || volume > 0) return E_INVALIDARG;
    volume_ = volume;
    gain_.store(GainOfVolume(volume));
    return S_OK;
  }
  HRESULT get_Volume(long* volume) override {
    if (!volume) return E_POINTER;
    *volume = volume_;
    return S_OK;
  }

  // ---- IVideoWindow
  HRESULT put_Owner(OAHWND owner) override {
    std::lock_guard lock(graphMutex_);
    owner_ = reinterpret_cast<HWND>(owner);
    return S_OK;
  }
  HRESULT put_MessageDrain(OAHWND) override { return S_OK; }
  HRESULT put_WindowStyle(long) override { return S_OK; }
  HRESULT put_WindowStyleEx(long) override { return S_OK; }
  HRESULT put_AutoShow(long) override { return S_OK; }
  HRESULT SetWindowPosition(long left, long top, long width, long height) override {
    if (width < 0 || height < 0) return E_INVALIDARG;
    std::lock_guard lock(graphMutex_);
    // This must come before rect_ changes, because it invalidates the old rectangle, the one the
    // picture still covers.
    Uncover();
    rect_ = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
                 static_cast<LONG>(top + height)};
    if (visible_) DrawShownPicture();
    return S_OK;
  }
  HRESULT put_FullScreenMode(long) override { return S_OK; }
  HRESULT SetWindowForeground(long) override { return S_OK; }
  HRESULT put_Visible(long visible) override {
    std::lock_guard lock(graphMutex_);
    const bool show = visible != OAFALSE;
    if (show == visible_) return S_OK;
    if (!show) Uncover();
    visible_ = show;
    if (show) DrawShownPicture();
    return S_OK;
  }
  HRESULT get_Visible(long* visible) override {
    if (!visible) return E_POINTER;
    std::lock_guard lock(graphMutex_);
    *visible = visible_ ? OATRUE : OAFALSE;
    return S_OK;
  }

  // ---- IMixerStream: the movie's sound, held to the graph's clock.
  void MixInto(float* accumulator, size_t frames, DWORD rate) override {
    std::lock_guard lock(clockMutex_);
    if (state_ != State::kRunning || sound_.empty()) return;
    // Clock and tolerance are turned into frames at the mixer's rate: at 48000 Hz a clock of 1000
    // ms is frame 48000 and the tolerance is 1920 frames.
    const int64_t clockFrame = ClockMsLocked() * rate / 1000;
    const int64_t tolerance = kSoundToleranceMs * rate / 1000;
    if (soundHeadFrame_ > clockFrame + tolerance) return;  // not yet due
    if (soundHeadFrame_ + tolerance < clockFrame) {
      // Late sound is dropped right up to the clock, not just to the edge of the tolerance, or it
      // would soon be late again. With the clock at frame 48000 and the head at 43200, 4800 frames
      // go, or the whole queue if it is shorter. Frames are stereo pairs, hence the factor of 2.
      const auto late = std::min<int64_t>(clockFrame - soundHeadFrame_, static_cast<int64_t>(sound_.size() / 2));
      sound_.erase(sound_.begin(), sound_.begin() + late * 2);
      soundHeadFrame_ += late;
    }
    const size_t count = std::min(frames, sound_.size() / 2);
    const float gain = gain_.load();
    // The samples are added, not stored, so that what is already in the accumulator is kept. If
    // the queue is short, the remaining frames are left untouched.
    for (size_t i = 0; i < count * 2; ++i) accumulator[i] += static_cast<float>(sound_[i]) * gain;
    sound_.erase(sound_.begin(), sound_.begin() + static_cast<std::ptrdiff_t>(count * 2));
    soundHeadFrame_ += static_cast<int64_t>(count);
  }

  // Decodes and presents what is due; the milliseconds until the next picture.
  DWORD Pump() {
    std::lock_guard lock(graphMutex_);
    if (state_ != State::kRunning || completed_ || !decoder_) return kLongestWorkerWaitMs;
    const int64_t now = MovieTimeMs();
    bool fresh = false;
    while (!videoEnded_) {
      // A picture left over from the last call is still in ahead_ and is tested again before
      // another one is decoded.
      if (!ahead_.valid && !decoder_->DecodePicture(ahead_)) {
        videoEnded_ = true;
        break;
      }
      if (ahead_.timeMs > now) break;
      // A picture whose successor is due already is never shown.
      shown_.Swap(ahead_);
      // Without this the next pass would take the swapped picture for a new one instead of
      // decoding. With now at 100 and pictures at 40, 80 and 120, the first two pass through
      // shown_, only 80 is drawn, and 120 stays in ahead_.
      ahead_.valid = false;
      fresh = true;
    }
    if (fresh && visible_) DrawShownPicture();
    FillSound(now + kSoundLeadMs);
    // The end of decoding is not the end of the movie: sound runs ahead of the clock, so
    // completion waits until the clock reaches EndMs. completed_ is never cleared, so the event is
    // queued once per graph.
    if (videoEnded_ && soundEnded_ && now >= EndMs()) {
      completed_ = true;
      QueueEvent(EC_COMPLETE, S_OK, 0);
    }
    if (!ahead_.valid) return kLongestWorkerWaitMs;
    // A picture due in 3 ms gives 3, one due in 33 ms gives 10, so that the sound queue is topped
    // up in between.
    return static_cast<DWORD>(std::clamp<int64_t>(ahead_.timeMs - now, 1, kLongestWorkerWaitMs));
  }

 private:
  enum class State { kStopped, kPaused, kRunning };

  ~CFilterGraph() override {
    {
      GraphList& list = Graphs();
      std::lock_guard lock(list.mutex);
      // Leaving the list comes first: AdvanceMovies pumps under the same mutex, so after this it
      // can neither be inside this graph nor reach it. Then the worker and the mixer are let go,
      // before the members they use are destroyed.
      std::erase(list.graphs, this);
    }
    StopWorker();
    DetachSound();
    std::lock_guard lock(graphMutex_);
    Uncover();
  }

  // The caller must hold clockMutex_. The time is what earlier runs added up plus the current run:
  // 1500 held, started at 10000 and read at 10250 gives 1750. The DWORD difference stays right
  // when the timer wraps.
  int64_t ClockMsLocked() const {
    int64_t ms = heldMs_;
    if (state_ == State::kRunning) ms += static_cast<DWORD>(timeGetTime() - runStartMs_);
    return ms;
  }
  int64_t MovieTimeMs() {
    std::lock_guard lock(clockMutex_);
    return ClockMsLocked();
  }
  // Stops the clock where it stands (paused or stopped).
  void HoldClock(State state) {
    std::lock_guard clock(clockMutex_);
    // The time must be folded in while state_ still says running, or the current run would be
    // lost. When the clock is already held, this stores the same value again.
    heldMs_ = ClockMsLocked();
    state_ = state;
  }

  int64_t EndMs() const {
    int64_t end = decoder_->PicturesEndMs();
    // The movie ends with the later of its two streams: 96000 sound frames at 48000 Hz end at 2000
    // ms.
    if (soundEndFrame_ > 0 && mixer_) end = std::max(end, soundEndFrame_ * 1000 / mixer_->OutputRate());
    return end;
  }

  // Decodes sound until the queue's end reaches untilMs. At 48000 Hz with the movie at 1000 ms,
  // untilMs is 1250 and decoding goes on until frame 60000. Decoding runs outside clockMutex_,
  // which is held only to append, so the mixer's thread does not wait for the decoder.
  void FillSound(int64_t untilMs) {
    if (soundEnded_ || !mixer_) return;
    const DWORD rate = mixer_->OutputRate();
    while (!soundEnded_ && soundEndFrame_ * 1000 / rate < untilMs) {
      chunk_.clear();
      int64_t startMs = 0;
      if (!decoder_->DecodeSound(chunk_, &startMs)) {
        soundEnded_ = true;
        break;
      }
      std::lock_guard lock(clockMutex_);
      // An empty queue takes its place from the chunk's own start time, which allows for a gap in
      // the sound, but never from before the end of what was queued earlier. A chunk that follows
      // queued sound is simply appended and its start time is not used.
      if (sound_.empty()) soundHeadFrame_ = std::max(soundEndFrame_, startMs * rate / 1000);
      sound_.insert(sound_.end(), chunk_.begin(), chunk_.end());
      soundEndFrame_ = soundHeadFrame_ + static_cast<int64_t>(sound_.size() / 2);
    }
  }

  void AttachSound() {
    // The flag keeps repeated Run calls from adding the stream twice.
    if (!mixer_ || soundAttached_) return;
    std::lock_guard lock(mixer_->Lock());
    mixer_->AddStream(this);
    soundAttached_ = true;
  }
  void DetachSound() {
    if (!mixer_ || !soundAttached_) return;
    std::lock_guard lock(mixer_->Lock());
    mixer_->RemoveStream(this);
    soundAttached_ = false;
  }

  void QueueEvent(LONG code, LONG_PTR param1, LONG_PTR param2) {
    std::lock_guard lock(eventMutex_);
    events_.push_back({code, param1, param2});
    // The message goes out after the event is in the queue, so a window that answers it with
    // GetEvent finds the event there.
    if (notifyWindow_) PostMessageA(notifyWindow_, notifyMessage_, 0, notifyInstance_);
  }

  // The picture shown last, scaled to the video rectangle, over the owner's
  // client area (the retained frame).
  void DrawShownPicture() {
    const int width = rect_.right - rect_.left;
    const int height = rect_.bottom - rect_.top;
    if (!shown_.valid || width <= 0 || height <= 0 || !owner_) return;
    // The picture is scaled to the whole rectangle and clipped only when copied, so a rectangle
    // partly off the screen shows the matching part, not a squeezed picture.
    scaled_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!decoder_->ConvertPicture(shown_, scaled_.data(), width, height, width)) return;
    CScreenFrame& frame = CScreenFrame::Instance();
    const int left = std::max<int>(rect_.left, 0);
    const int right = std::min<int>(rect_.right, CScreenFrame::kWidth);
    const int top = std::max<int>(rect_.top, 0);
    const int bottom = std::min<int>(rect_.bottom, CScreenFrame::kHeight);
    if (left >= right || top >= bottom) return;
    auto lock = frame.Lock();
    DWORD* pixels = frame.Pixels();
    for (int y = top; y < bottom; ++y) {
      // The source is indexed from the rectangle's corner and the target from the screen's: with
      // rect_.left at -10, copying starts at source column 10 and screen column 0.
      const DWORD* from = scaled_.data() + static_cast<size_t>(y - rect_.top) * width + (left - rect_.left);
      DWORD* to = pixels + static_cast<size_t>(y) * CScreenFrame::kWidth + left;
      for (int x = 0; x < right - left; ++x) to[x] = from[x] & 0x00FFFFFF;
    }
    frame.MarkChanged();
    covered_ = true;
  }

  // The owner paints again what the picture covered.
  void Uncover() {
    if (!covered_) return;
    covered_ = false;
    // The owner may have been destroyed while the movie played, so it is checked first.
    if (owner_ && IsWindow(owner_)) InvalidateRect(owner_, &rect_, FALSE);
  }

  void WorkerLoop() {
    std::unique_lock lock(workerMutex_);
    while (!stopWorker_) {
      // The lock is let go while pumping, so that Wake and StopWorker need not wait for decoding.
      // A Wake that arrives meanwhile is kept in woken_ and ends the wait below at once.
      lock.unlock();
      const DWORD wait = Pump();
      lock.lock();
      workerWake_.wait_for(lock, std::chrono::milliseconds(wait), [this] { return stopWorker_ || woken_; });
      woken_ = false;
    }
  }
  void Wake() {
    std::lock_guard lock(workerMutex_);
    woken_ = true;
    workerWake_.notify_all();
  }
  void StopWorker() {
    {
      std::lock_guard lock(workerMutex_);
      stopWorker_ = true;
      workerWake_.notify_all();
    }
    // A thread cannot join itself, so a call from the worker only sets the flag.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
  }

  std::atomic<ULONG> references_{1};

  // The decoder, the pictures and the video window; the worker holds it while it pumps.
  std::recursive_mutex graphMutex_;
  std::unique_ptr<CMovieDecoder> decoder_;
  // shown_ is the last picture that came due, kept for redrawing after a move; ahead_ is the next
  // one, decoded but not yet due.
  CMoviePicture shown_, ahead_;
  std::vector<DWORD> scaled_;
  bool videoEnded_ = true, soundEnded_ = true, completed_ = false;
  HWND owner_ = nullptr;
  RECT rect_{0, 0, 0, 0};
  bool visible_ = false;
  bool covered_ = false;

  // The clock and the queued sound, shared with the mixer's thread.
  std::mutex clockMutex_;
  // Written with both graphMutex_ and clockMutex_ held, so either one is enough to read it: Pump
  // relies on the first, MixInto on the second.
  State state_ = State::kStopped;
  DWORD runStartMs_ = 0;
  int64_t heldMs_ = 0;
  std::vector<int16_t> sound_;
  std::vector<int16_t> chunk_;
  // Positions of the queue on the movie's clock, in frames at the mixer's rate. The end is the
  // head plus sound_.size() / 2, and MixInto moves the head by as much as it erases.
  int64_t soundHeadFrame_ = 0, soundEndFrame_ = 0;
  std::shared_ptr<CSoundMixer> mixer_;
  bool soundAttached_ = false;
  long volume_ = 0;
  std::atomic<float> gain_{1.0f};

  std::mutex eventMutex_;
  std::deque<GraphEvent> events_;
  HWND notifyWindow_ = nullptr;
  UINT notifyMessage_ = 0;
  LONG_PTR notifyInstance_ = 0;

  std::mutex workerMutex_;
  std::condition_variable workerWake_;
  std::thread worker_;
  bool stopWorker_ = false, woken_ = false;
};

class CFilterGraphFactory final : public IClassFactory {
 public:
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* graph = new CFilterGraph;
    const HRESULT result = graph->QueryInterface(iid, out);
    // Drops the creator's reference. On success the one taken by QueryInterface remains for the
    // caller; for an unknown interface this deletes the graph.
    graph->Release();
    return result;
  }
};

}  // namespace

IClassFactory& FilterGraphFactory() {
  static CFilterGraphFactory factory;
  return factory;
}

void SetMoviesDrivenByClock(bool driven) { Graphs().drivenByClock.store(driven); }

void AdvanceMovies() {
  GraphList& list = Graphs();
  std::lock_guard lock(list.mutex);
  // The list stays locked throughout, so no graph can be created or destroyed on another thread
  // while the movies are pumped.
  for (CFilterGraph* graph : list.graphs) graph->Pump();
}

int MultiByteToWideChar(const char* text, WCHAR* out, int size) {
  if (!text || !out || size <= 0) return 0;
  const std::string utf8 = ConvertToUtf8(GetACP(), text);
  std::u16string wide;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask strips the length bits from the lead byte: for C3 A9 the length is 2, C3 & 0x1F is
    // 3, and adding the six bits of A9 gives 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    i += length;
    if (c >= 0x10000) {
      wide += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<char16_t>(c);
    }
  }
  // The result is all or nothing: if the text and its terminator do not fit, 0 is returned and out
  // is not written. Otherwise the count returned includes the terminator, so an empty text gives
  // 1.
  if (wide.size() + 1 > static_cast<size_t>(size)) return 0;
  std::copy(wide.begin(), wide.end(), out);
  out[wide.size()] = 0;
  return static_cast<int>(wide.size() + 1);
}
