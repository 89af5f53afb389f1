// A game window whose not-yet-built subsystems are stand-ins that say what
// reached them: the system screens, the message windows, the log, the scroll
// view, the movie, CD audio and the thumbnail strip. Tests set their state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Surface.h"
#include "window/GameWnd.h"

// Overrides that take an action add a line to calls, and overrides that answer a question return a
// public field, so a test sets the fields, drives the window and then reads the calls. The two
// that change a state, SlideShowHideAll and StopMovie, also update the field behind it, so later
// queries see the effect.
class ProbeWnd : public CGameWnd {
 public:
  BOOL IsAnyScreenActive() override { return screenActive; }
  // Slots other than kConfirmScreen are reported closed, whatever confirmOpen says.
  BOOL IsScreenActive(int slot) override { return slot == kConfirmScreen && confirmOpen; }
  void PassInputToScreens(UINT message, WPARAM, LPARAM) override { Note("screens", message); }
  // Stores the callback without calling it, so the test can give the answer itself, passing
  // confirmContext. confirmOpen stays as it was; a test that needs the screen to count as open
  // sets it.
  BOOL OpenConfirm(BYTE mode, const char*, int (*callback)(int, void*), void* context) override {
    Note("confirm", mode);
    confirmCallback = callback;
    confirmContext = context;
    return TRUE;
  }
  BOOL PlaySystemSound(const char* name, int, int) override {
    calls.push_back(std::string("sound ") + name);
    return TRUE;
  }
  // The probe keeps ownership, and the result is null until a test fills strip.
  CSurface* GetThumbnailStrip() override { return strip.get(); }

  int GetMessageWindowState() override { return windowState; }
  void PassInputToMessageWindows(UINT message, WPARAM, POINT) override { Note("windows", message); }
  void PassKeyToChoices(UINT vk, bool release) override { Note(release ? "choice-up" : "choice-down", vk); }
  bool IsMessageWindowSliding() override { return sliding; }
  void SlideShowHideAll(int hide) override {
    Note("slide", hide);
    windowState = hide ? 2 : 1;
  }
  bool LogHasContent() override { return logContent; }
  void OpenLogInScreen(int mode) override { Note("log-open", mode); }
  void PassInputToLog(UINT message, WPARAM, POINT) override { Note("log", message); }
  bool IsScrollViewActive() override { return scrollView; }
  void FinishScrollView() override { Note("scroll-finish", 0); }
  BYTE GetMovieState() override { return movieState; }
  void StopMovie() override {
    Note("movie-stop", 0);
    movieState = 0;
  }
  void PauseMovie(bool pause) override { Note("movie-pause", pause); }
  void PauseCd(bool pause) override { Note("cd-pause", pause); }
  void PauseStopwatch(bool pause) override { Note("stopwatch-pause", pause); }
  void RunSettingsSheetDialog(int page) override { Note("settings-sheet", static_cast<UINT>(page)); }
  // The line names the flags that were set, for example "save-load-sheet save load" when both are.
  // The result is 0 in every case.
  int RunSaveLoadSheetDialog(bool saving, bool loading) override {
    calls.push_back(std::string("save-load-sheet") + (saving ? " save" : "") + (loading ? " load" : ""));
    return 0;
  }

  // Calls of one kind, in order.
  int Count(const std::string& what) const {
    // Matches by prefix: "slide" counts both "slide 0" and "slide 1", and "log" also counts
    // "log-open" lines.
    int n = 0;
    for (const std::string& c : calls)
      if (c.rfind(what, 0) == 0) ++n;
    return n;
  }

  BOOL screenActive = FALSE;
  bool confirmOpen = false;
  int windowState = 1;
  bool sliding = false;
  bool logContent = true;
  bool scrollView = false;
  BYTE movieState = kNoMovie;
  std::unique_ptr<CSurface> strip;
  int (*confirmCallback)(int, void*) = nullptr;
  void* confirmContext = nullptr;
  std::vector<std::string> calls;

 private:
  // Values are written in decimal, so a window message appears as its decimal number and a flag as
  // 0 or 1.
  void Note(const char* what, UINT value) { calls.push_back(std::string(what) + " " + std::to_string(value)); }
};
