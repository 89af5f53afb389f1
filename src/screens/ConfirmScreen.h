// The yes/no question over the frozen game view, or the quick-save notice
// that closes by itself. The mode word picks the question's picture; the
// answer goes to the opener's callback once the screen has put the game view
// back and become inactive.
#pragma once

#include "interpreter/ConfirmCallback.h"
#include "screens/SystemScreen.h"
#include "ui/panel/PanelRecords.h"

class CConfirmScreen : public CSystemScreen {
 public:
  // Confirmation modes.
  static constexpr int kEndGame = 0;
  static constexpr int kQuit = 1;
  static constexpr int kReturnToTitle = 2;
  static constexpr int kQuickSaveNotice = 3;
  static constexpr int kQuickLoad = 4;
  static constexpr int kModeCount = 5;

  static constexpr DWORD kNoticeMs = 2000;
  static constexpr DWORD kQuitSoundMs = 300;
  static constexpr int kTextSize = 256;

  static constexpr int kYes = 0;
  static constexpr int kNo = 1;

  void StOpening() override;
  void StRunning() override;
  void StClosed() override;
  void OnLButtonDown(UINT flags, const POINT* pt) override;
  void OnRButtonDown(UINT flags, const POINT* pt) override;
  void OnEscDown(UINT vk, UINT repeat, UINT flags) override;
  void OnEnterDown(UINT vk, UINT repeat, UINT flags) override;
  void OnCommand(int item) override;
  void DrawNormal(int item, int flag) override;
  void DrawHover(int item, int playSound) override;
  void DrawPressed(int item, int flag) override;
  // Text and callback may be null. False, with the screen reset, when the
  // mode is unknown or its pictures cannot be had.
  virtual bool OpenWithCallback(const char* text, ConfirmCallback callback, void* context);

  // Answers yes as the yes button does.
  void AutoAnswer();
  void DrawItem(int look, int item, int playSound);
  void WaitQuitSound();

  // -1 before the first answer, then 1 yes or 0 no.
  int GetAnswer() const { return answer; }
  const char* GetText() const { return text; }

 private:
  bool IsNotice() const { return mode == kQuickSaveNotice; }
  bool LoadModePictures();
  bool ComposeOpeningPicture();
  void SetUpItems();

  char text[kTextSize] = {};
  ConfirmCallback callback = nullptr;
  void* context = nullptr;
  int answer = -1;
  PanelItemRecord items[2];
  // The notice answers at this time of the plain clock (in mode 3 only).
  DWORD noticeDue = 0;
};
