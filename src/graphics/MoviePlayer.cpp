/*
 * Plays one movie through a DirectShow filter graph whose video window is made a child of an owner
 * window. Open drops any earlier graph, builds a new one and renders the named file into it; Play
 * then attaches the window, sets the volume and runs the graph. Pause and Resume switch between
 * the running and paused states. Stop also releases the graph, so Open must come again before the
 * next Play. The methods share the interface pointers and the state field, and since Release nulls
 * the pointers, a null pointer means that there is no graph to act on.
 */
#include "graphics/MoviePlayer.h"

#include <cstdio>

#include "platform/api/DebugOutput.h"
#include "platform/api/Window.h"

namespace {

// Stop and Release never run inside themselves (a release from within a stop).
BYTE g_stopping = 0;
// Both flags belong to the file and not to a single player.
BYTE g_releasing = 0;

constexpr DWORD kVideoStyle = 0x46000000;   // child, clipping siblings and children
constexpr DWORD kVideoExStyle = 0x88;       // topmost tool window
constexpr LONG kMaxWideName = 260;

struct NamedCode {
  long code;
  const char* text;
};

// Writes the code's line of the table; false when the table has none.
template <size_t N>
bool TraceNamed(long code, const NamedCode (&table)[N]) {
  for (const NamedCode& named : table) {
    if (named.code == code) {
      OutputDebugStringA(named.text);
      return true;
    }
  }
  return false;
}

void TraceOtherResult(HRESULT result) {
  char text[32];
  std::snprintf(text, sizeof text, "default : %x\n", static_cast<unsigned>(result));
  OutputDebugStringA(text);
}

// Takes the pointer by reference so that the member itself becomes null, which makes a second
// release do nothing.
template <typename Interface>
void ReleaseInterface(Interface*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

CMoviePlayer::CMoviePlayer(HWND owner) : ownerWindow(owner), videoRect{0, 0, 0, 0} {
  // Until SetRect is called, the picture fills the owner's client area as it was at construction.
  GetClientRect(owner, &videoRect);
}

CMoviePlayer::~CMoviePlayer() { Release(); }

// A visible video window is moved at once. Otherwise the rectangle is only stored, and Play
// applies it through PlaceVideoWindow.
void CMoviePlayer::SetRect(int x, int y, int width, int height) {
  videoRect = RECT{x, y, x + width, y + height};
  long visible = OAFALSE;
  if (videoWindow && SUCCEEDED(videoWindow->get_Visible(&visible)) && visible == OATRUE)
    videoWindow->SetWindowPosition(x, y, width, height);
}

bool CMoviePlayer::Open(const char* name) {
  // Comes before the name is checked, so even an Open that fails has closed the previous movie.
  Release();
  WCHAR wide[kMaxWideName];
  if (!name || MultiByteToWideChar(name, wide, kMaxWideName) == 0) return false;
  if (!CreateGraph()) return false;
  const HRESULT result = graphBuilder->RenderFile(wide, nullptr);
  // FAILED is true only for negative results, so success codes that report a partly rendered file
  // count as opened.
  if (FAILED(result)) {
    TraceRenderResult(result);
    return false;
  }
  state = kStopped;
  return true;
}

// Overwrites graphBuilder without releasing it, so the caller must have called Release first, as
// Open does.
bool CMoviePlayer::CreateGraph() {
  const HRESULT result = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                          reinterpret_cast<void**>(&graphBuilder));
  if (FAILED(result)) {
    TraceCreateResult(result);
    graphBuilder = nullptr;
    return false;
  }
  // The chain stops at the first interface that is refused. Release then frees those already
  // obtained and passes over the ones still null, so the graph is either complete or gone.
  const bool complete =
      SUCCEEDED(graphBuilder->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&mediaControl))) &&
      SUCCEEDED(graphBuilder->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(&mediaEvents))) &&
      SUCCEEDED(graphBuilder->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(&mediaPosition))) &&
      SUCCEEDED(graphBuilder->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&basicAudio))) &&
      SUCCEEDED(graphBuilder->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&videoWindow)));
  if (!complete) Release();
  return complete;
}

bool CMoviePlayer::Play(HWND owner) {
  // A running movie is stopped first, which releases its graph: there is
  // nothing left to play until the next Open.
  if (state == kRunning) Stop(0);
  if (!mediaControl) return false;
  if (owner) ownerWindow = owner;
  // DirectShow takes window handles as integers, hence the cast.
  const auto ownerHandle = reinterpret_cast<OAHWND>(ownerWindow);
  if (videoWindow) {
    SetForegroundWindow(ownerWindow);
    videoWindow->put_Owner(ownerHandle);
    videoWindow->put_MessageDrain(ownerHandle);
    videoWindow->put_WindowStyle(kVideoStyle);
    videoWindow->put_WindowStyleEx(kVideoExStyle);
    // With AutoShow off, a change of the graph's state does not show the window; PlaceVideoWindow
    // does it explicitly.
    videoWindow->put_AutoShow(OAFALSE);
  }
  if (mediaEvents) mediaEvents->SetNotifyWindow(ownerHandle, kEventNotify, 0);
  // The level is looked up once per Play.
  if (basicAudio) basicAudio->put_Volume(volumeTable_.Lookup(volumeLevel));
  PlaceVideoWindow(ownerWindow);
  if (videoWindow) videoWindow->SetWindowForeground(OATRUE);
  // The state changes only after the graph has accepted the call, as in Pause and Resume.
  if (FAILED(mediaControl->Run())) return false;
  state = kRunning;
  return true;
}

void CMoviePlayer::PlaceVideoWindow(HWND owner) {
  if (videoWindow) {
    // The rectangle holds edges, whereas the video window wants a width and height: left 100 and
    // right 420 give 320.
    videoWindow->SetWindowPosition(videoRect.left, videoRect.top, videoRect.right - videoRect.left,
                                   videoRect.bottom - videoRect.top);
    videoWindow->put_FullScreenMode(OAFALSE);
    videoWindow->SetWindowForeground(OATRUE);
    videoWindow->put_Visible(OATRUE);
  }
  // Has the owner repaint the area at once, without waiting for its next paint message.
  InvalidateRect(owner, &videoRect, TRUE);
  UpdateWindow(owner);
}

bool CMoviePlayer::Pause() {
  if (state != kRunning || !mediaControl || FAILED(mediaControl->Pause())) return false;
  state = kPaused;
  return true;
}

DWORD CMoviePlayer::Resume() {
  if (state != kPaused || !mediaControl || FAILED(mediaControl->Run())) return 0;
  state = kRunning;
  return 1;
}

bool CMoviePlayer::Stop(int) {
  // A call from within a running Stop reports success and leaves the work to the outer call.
  if (g_stopping) return true;
  if (state != kRunning && state != kPaused) return false;
  g_stopping = 1;
  // Notifications go off first, so that the shutdown posts no more events to the owner. The graph
  // is then halted before its interfaces are released.
  if (mediaEvents) mediaEvents->SetNotifyWindow(0, kEventNotify, 0);
  if (mediaControl) mediaControl->Stop();
  Release();
  // Release has just set kReleased, so this must follow it. kStopped therefore holds both after
  // Open and after Stop; only the interface pointers tell the two apart.
  state = kStopped;
  g_stopping = 0;
  return true;
}

// Drains the event queue until GetEvent fails, which it also does when the wait runs out. An empty
// queue can thus hold the caller for eventTimeoutMs. Completion returns 2 at once, even if a clock
// change was seen before it, and leaves later events unread.
int CMoviePlayer::PollEvents() {
  if (!mediaEvents) return 0;
  bool clockChanged = false;
  LONG code = 0;
  LONG_PTR param1 = 0, param2 = 0;
  for (;;) {
    const HRESULT result = mediaEvents->GetEvent(&code, &param1, &param2, eventTimeoutMs);
    if (FAILED(result)) break;
    // Each event fetched must have its parameters freed, so this comes before the return on
    // completion. The code is a plain number and stays usable.
    mediaEvents->FreeEventParams(code, param1, param2);
    if (code == EC_COMPLETE) return 2;
    if (code == EC_CLOCK_CHANGED) clockChanged = true;
    TraceEvent(code, result);
  }
  return clockChanged ? 1 : 0;
}

// Each interface holds its own reference to the graph, which goes away only with the last of them.
// Calling this with nothing open does no harm beyond setting the state.
void CMoviePlayer::Release() {
  if (g_releasing) return;
  g_releasing = 1;
  ReleaseInterface(videoWindow);
  ReleaseInterface(basicAudio);
  ReleaseInterface(mediaPosition);
  ReleaseInterface(mediaEvents);
  ReleaseInterface(mediaControl);
  ReleaseInterface(graphBuilder);
  state = kReleased;
  g_releasing = 0;
}

void CMoviePlayer::TraceEvent(LONG code, HRESULT result) {
  static constexpr NamedCode kEvents[] = {
      {EC_COMPLETE, "EC_COMPLETE\n"},
      {EC_USERABORT, "EC_USERABORT\n"},
      {EC_ERRORABORT, "EC_ERRORABORT\n"},
      {EC_TIME, "EC_TIME\n"},
      {EC_REPAINT, "EC_REPAINT\n"},
      {EC_STREAM_ERROR_STOPPED, "EC_STREAM_ERROR_STOPPED\n"},
      {EC_STREAM_ERROR_STILLPLAYING, "EC_STREAM_ERROR_STILLPLAYING\n"},
      {EC_ERROR_STILLPLAYING, "EC_ERROR_STILLPLAYING\n"},
      {EC_PALETTE_CHANGED, "EC_PALETTE_CHANGED\n"},
      {EC_VIDEO_SIZE_CHANGED, "EC_VIDEO_SIZE_CHANGED\n"},
      {EC_QUALITY_CHANGE, "EC_QUALITY_CHANGE\n"},
      {EC_SHUTTING_DOWN, "EC_SHUTTING_DOWN\n"},
      {EC_CLOCK_CHANGED, "EC_CLOCK_CHANGED\n"},
      {EC_PAUSED, "EC_PAUSED\n"},
      {EC_OPENING_FILE, "EC_OPENING_FILE\n"},
      {EC_BUFFERING_DATA, "EC_BUFFERING_DATA\n"},
      {EC_FULLSCREEN_LOST, "EC_FULLSCREEN_LOST\n"},
      {EC_ACTIVATE, "EC_ACTIVATE\n"},
      {EC_NEED_RESTART, "EC_NEED_RESTART\n"},
      {EC_WINDOW_DESTROYED, "EC_WINDOW_DESTROYED\n"},
  };
  // A code outside the table is written in both hexadecimal and decimal, together with the result
  // of the read.
  if (TraceNamed(code, kEvents)) return;
  char text[96];
  std::snprintf(text, sizeof text, "Other Event = %x ( %d ) : hResult = %x ( %d )\n", static_cast<unsigned>(code),
                static_cast<int>(code), static_cast<unsigned>(result), static_cast<int>(result));
  OutputDebugStringA(text);
}

void CMoviePlayer::TraceCreateResult(HRESULT result) {
  static constexpr NamedCode kResults[] = {
      {S_OK, "S_OK : the filter graph was created.\n"},
      {CO_E_NOTINITIALIZED, "CO_E_NOTINITIALIZED : the object library is not initialised.\n"},
      {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION : the class cannot be part of an aggregate.\n"},
      {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG : the class is not registered.\n"},
  };
  if (!TraceNamed(result, kResults)) TraceOtherResult(result);
}

void CMoviePlayer::TraceRenderResult(HRESULT result) {
  static constexpr NamedCode kResults[] = {
      {S_OK, "S_OK : the file was rendered.\n"},
      {VFW_S_AUDIO_NOT_RENDERED, "VFW_S_AUDIO_NOT_RENDERED : partial success, the sound was not rendered.\n"},
      {VFW_S_RPZA, "VFW_S_RPZA : partial success, the picture uses an unsupported compression.\n"},
      {VFW_S_VIDEO_NOT_RENDERED, "VFW_S_VIDEO_NOT_RENDERED : partial success, the picture was not rendered.\n"},
      {VFW_S_DUPLICATE_NAME, "VFW_S_DUPLICATE_NAME : partial success, a filter name was taken already.\n"},
      {VFW_S_PARTIAL_RENDER, "VFW_S_PARTIAL_RENDER : partial success, some streams are in an unsupported format.\n"},
  };
  if (!TraceNamed(result, kResults)) TraceOtherResult(result);
}
