// The eight message windows, addressed by window number 0 to 7; the layer
// manager owns the set and forwards to it. An operation on a number that
// names no window does nothing (or returns 0, false or null). The log and
// the voice-name lists are window 0's.
#pragma once

#include <memory>

#include "graphics/LayerWindowSet.h"
#include "platform/api/WinTypes.h"

class CMessageWindow;
class CSurface;

class CMessageWindowSet : public CLayerWindowSet {
 public:
  static constexpr int kWindowCount = 8;

  CMessageWindowSet();
  virtual ~CMessageWindowSet();
  CMessageWindowSet(const CMessageWindowSet&) = delete;
  CMessageWindowSet& operator=(const CMessageWindowSet&) = delete;

  bool CreateWindows();
  CMessageWindow* Window(int n) const;

  bool LoadImages(int n, const char* frame, const char* mask, const char* second, const char* third,
                  const char* autoButton, const char* skipButton);
  // Composites every window, 0 to 7, over the paint area; the open log
  // replaces their text.
  void DrawAll(CSurface* target, POINT dst, RECT clip) override;
  void UpdateAll();
  // Points in desktop coordinates.
  void OnLButtonDown(UINT flags, int x, int y);
  void OnLButtonUp(UINT flags, int x, int y);
  void OnMouseMove(UINT flags, int x, int y);
  // The cursor in client coordinates.
  void ActivateAll(POINT pt);
  void AbortAll();
  bool IsWaitingForClick() const;
  bool IsAnySliding() const;
  // 0 not shown, 1 shown and visible, 2 shown but put away.
  int GetWindowState(int n) const;
  // 1 at the first window shown and visible, else 2 when one is shown but
  // put away, else 0.
  int GetWindowsState() const;
  int GetShownCharCount() const;
  void SetShownCharCount(int count);

  void MoveWindow(int n, int x, int y);
  void SetStringSlot(int n, int slot, const char* text);
  void SetTextSpeed(int n, int ms);
  void SetFontSize(int n, int size);
  void SetFontStyle(int n, int style);
  void SetFontAttribute(int n, int which, int value, int rebuild);
  void SetTextColor(int n, int index, COLORREF colour);

  bool BeginMessage(int n);
  void EndMessage(int n);
  void StartMessageText(int n, const BYTE* bytes, int length);

  void BeginChoice(int n, int count, int flags);
  void EndChoice(int n);
  void AddChoice(int n, int item, const char* text, int x, int y, int width, int height);
  void ClearChoices(int n);
  void ShuffleChoices(int n);
  void AddCaption(int n, const char* text, int x, int y, int width, int height, COLORREF colour, COLORREF shadow);
  void ChoiceResult(int n, int variable, int mode);
  void SetChoiceColors(int n, const COLORREF colours[6]);
  void OnChoiceKey(UINT vk);
  void OnChoiceEnter(UINT vk);

  void SetTextRect(int n, int left, int top, int right, int bottom);
  void SetFaceOffset(int n, int x, int y);
  void SetBlockLine(int n, const BYTE* bytes, int length, int line);
  void StartBlock(int n, const BYTE* bytes, int length);
  void AddVoicePrefix(int list, const char* prefix);
  void SetDefaultVoiceCharacter(int character);

  void SlideShowHide(int n, int hide);
  void OpenAnimated(int n, DWORD durationMs);
  void CloseAnimated(int n, DWORD durationMs);
  CSurface* GetFrameImage(int n) const;

  // The log (window 0).
  bool OpenLog(bool atFirstPage);
  bool IsLogOpen() const;
  bool LogHasContent() const;
  void ClearLog();
  void SetLogColors(COLORREF colour, COLORREF shadow);
  void SetPageLabel(COLORREF colour, COLORREF shadow, int size, bool halfWidth, int x, int y);
  void SetLogRect(int n, int left, int top, int right, int bottom);
  void SetLogLineGap(int gap, int secondGap);
  void SetLogOption(BYTE option);
  void OnLogKey(UINT vk);
  void OnLogLButtonDown(int x, int y);
  void OnLogLButtonDblClk(int x, int y);
  void OnLogLButtonUp(int x, int y);
  void OnLogRButtonDown(int x, int y);
  void OnLogMouseMove(int x, int y);
  void OnLogMouseWheel(int delta);
  int LogHitTest(int x, int y) const;

  int GetChoiceKeyWindow() const { return choiceKeyWindow; }

 private:
  void DeleteWindows();

  CMessageWindow* windows[kWindowCount] = {};
  BYTE choiceKeyWindow = 0;
};

// The set a layer manager owns, as the message windows it is in the game.
inline CMessageWindowSet* AsMessageWindowSet(CLayerWindowSet* set) { return dynamic_cast<CMessageWindowSet*>(set); }
