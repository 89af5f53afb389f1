// One movie at a time through a filter graph whose picture sits in a
// rectangle of the main window. The main window creates the player, polls
// its events when the graph posts 0x713, pauses and resumes it with the
// application's activation and releases it when it is destroyed; the movie
// opcode positions, opens and plays a movie. Results and events are traced
// to the debugger's output; the player shows no message of its own.
#pragma once

#include "platform/api/DirectShow.h"
#include "platform/api/WinTypes.h"
#include "sound/VolumeTable.h"

class CMoviePlayer {
 public:
  static constexpr LONG kReleased = 255;
  static constexpr LONG kStopped = 0;
  static constexpr LONG kRunning = 1;
  static constexpr LONG kPaused = 2;
  // The graph's events reach the owner as this message.
  static constexpr UINT kEventNotify = 0x713;

  explicit CMoviePlayer(HWND owner);
  virtual ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  void SetRect(int x, int y, int width, int height);
  // The name in the ANSI code page.
  bool Open(const char* name);
  // A null owner keeps the stored one.
  bool Play(HWND owner);
  bool Pause();
  // 1 when running again.
  DWORD Resume();
  bool Stop(int ignored);
  // 2 the movie completed, 1 the graph's clock changed, 0 nothing of either.
  int PollEvents();
  bool CreateGraph();
  void Release();

  static void TraceCreateResult(HRESULT result);
  static void TraceRenderResult(HRESULT result);
  static void TraceEvent(LONG code, HRESULT result);

  HWND ownerWindow;
  RECT videoRect;
  IGraphBuilder* graphBuilder = nullptr;
  IMediaControl* mediaControl = nullptr;
  IMediaEventEx* mediaEvents = nullptr;
  IMediaPosition* mediaPosition = nullptr;
  IBasicAudio* basicAudio = nullptr;
  IVideoWindow* videoWindow = nullptr;
  BYTE volumeLevel = 127;
  LONG state = kReleased;
  // How long each read of an event waits.
  LONG eventTimeoutMs = 1000;

 private:
  void PlaceVideoWindow(HWND owner);
  CVolumeTable volumeTable_;
};
