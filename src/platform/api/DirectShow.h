// The movie interfaces the movie player is written against: a filter graph
// that renders a file, runs, pauses and stops it, reports its events to a
// window, sets its sound level and places its picture in a rectangle of the
// owner window. The graph itself is the layer's own (FilterGraph.h), created
// by class id through CoCreateInstance.
#pragma once

#include "platform/api/ComBase.h"
#include "platform/api/WinTypes.h"

using WCHAR = char16_t;
using OAHWND = LONG_PTR;
using REFTIME = double;

constexpr LONG OATRUE = -1;
constexpr LONG OAFALSE = 0;

constexpr CLSID CLSID_FilterGraph{0x0100};
constexpr IID IID_IGraphBuilder{0x0101};
constexpr IID IID_IMediaControl{0x0102};
constexpr IID IID_IMediaEventEx{0x0103};
constexpr IID IID_IMediaPosition{0x0104};
constexpr IID IID_IBasicAudio{0x0105};
constexpr IID IID_IVideoWindow{0x0106};
constexpr IID IID_IUnknown{0x0107};

// Graph events.
constexpr LONG EC_COMPLETE = 0x01;
constexpr LONG EC_USERABORT = 0x02;
constexpr LONG EC_ERRORABORT = 0x03;
constexpr LONG EC_TIME = 0x04;
constexpr LONG EC_REPAINT = 0x05;
constexpr LONG EC_STREAM_ERROR_STOPPED = 0x06;
constexpr LONG EC_STREAM_ERROR_STILLPLAYING = 0x07;
constexpr LONG EC_ERROR_STILLPLAYING = 0x08;
constexpr LONG EC_PALETTE_CHANGED = 0x09;
constexpr LONG EC_VIDEO_SIZE_CHANGED = 0x0A;
constexpr LONG EC_QUALITY_CHANGE = 0x0B;
constexpr LONG EC_SHUTTING_DOWN = 0x0C;
constexpr LONG EC_CLOCK_CHANGED = 0x0D;
constexpr LONG EC_PAUSED = 0x0E;
constexpr LONG EC_OPENING_FILE = 0x10;
constexpr LONG EC_BUFFERING_DATA = 0x11;
constexpr LONG EC_FULLSCREEN_LOST = 0x12;
constexpr LONG EC_ACTIVATE = 0x13;
constexpr LONG EC_NEED_RESTART = 0x14;
constexpr LONG EC_WINDOW_DESTROYED = 0x15;

// Results of a render: success with parts left out, and failures.
constexpr HRESULT VFW_S_DUPLICATE_NAME = 0x0004022D;
constexpr HRESULT VFW_S_PARTIAL_RENDER = 0x00040242;
constexpr HRESULT VFW_S_VIDEO_NOT_RENDERED = 0x00040257;
constexpr HRESULT VFW_S_AUDIO_NOT_RENDERED = 0x00040258;
constexpr HRESULT VFW_S_RPZA = 0x0004025A;
constexpr HRESULT VFW_E_NOT_FOUND = static_cast<HRESULT>(0x80040216);
constexpr HRESULT VFW_E_CANNOT_RENDER = static_cast<HRESULT>(0x80040218);
constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227);
constexpr HRESULT VFW_E_UNKNOWN_FILE_TYPE = static_cast<HRESULT>(0x80040240);
constexpr HRESULT VFW_E_UNSUPPORTED_STREAM = static_cast<HRESULT>(0x80040265);

class IGraphBuilder : public IUnknown {
 public:
  // Builds the graph that plays the file (play list: null).
  virtual HRESULT RenderFile(const WCHAR* file, const WCHAR* playList) = 0;
};

class IMediaControl : public IUnknown {
 public:
  virtual HRESULT Run() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Stop() = 0;
};

class IMediaEventEx : public IUnknown {
 public:
  // The next event, waiting up to the time; E_ABORT when none came.
  virtual HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeoutMs) = 0;
  virtual HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) = 0;
  // Each event from now on posts the message to the window (null: none).
  virtual HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) = 0;
};

class IMediaPosition : public IUnknown {
 public:
  // Seconds.
  virtual HRESULT get_Duration(REFTIME* length) = 0;
  virtual HRESULT get_CurrentPosition(REFTIME* time) = 0;
};

class IBasicAudio : public IUnknown {
 public:
  // Hundredths of a decibel, -10000 (silence) to 0.
  virtual HRESULT put_Volume(long volume) = 0;
  virtual HRESULT get_Volume(long* volume) = 0;
};

class IVideoWindow : public IUnknown {
 public:
  virtual HRESULT put_Owner(OAHWND owner) = 0;
  virtual HRESULT put_MessageDrain(OAHWND drain) = 0;
  virtual HRESULT put_WindowStyle(long style) = 0;
  virtual HRESULT put_WindowStyleEx(long exStyle) = 0;
  virtual HRESULT put_AutoShow(long autoShow) = 0;
  // In the owner's client coordinates.
  virtual HRESULT SetWindowPosition(long left, long top, long width, long height) = 0;
  virtual HRESULT put_FullScreenMode(long fullScreen) = 0;
  virtual HRESULT SetWindowForeground(long focus) = 0;
  virtual HRESULT put_Visible(long visible) = 0;
  virtual HRESULT get_Visible(long* visible) = 0;
};

// The ANSI code page's text as UTF-16, at most size characters with the
// terminating zero; the characters written, 0 when it does not fit.
int MultiByteToWideChar(const char* text, WCHAR* out, int size);
