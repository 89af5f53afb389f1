// A message window: the text engine that types the message byte code into
// the text surface at the typing pace, with page waits and read marks; the
// choices with their mouse and key handling; multi-line blocks; the
// voice-name lists; the slides; and the feeding of the message log.
#pragma once

#include <memory>
#include <string>

#include "ui/message/MessageLogWindow.h"

class CScriptState;

class CMessageWindow : public CMessageLogWindow {
 public:
  // Display states.
  static constexpr BYTE kIdle = 0;
  static constexpr BYTE kTyping = 1;
  static constexpr BYTE kPageWait = 2;
  static constexpr BYTE kBlockTyping = 3;
  static constexpr BYTE kBlockWait = 4;

  static constexpr int kChoiceCount = 32;
  static constexpr int kCaptionCount = 32;
  static constexpr int kBlockLineCount = 32;
  static constexpr int kVoiceListCount = 255;
  static constexpr int kCurrentTextSize = 80;
  static constexpr int kStringBufferSize = 257;

  CMessageWindow();
  ~CMessageWindow() override;

  // --- Messages (MessageWindow.cpp). ---
  bool BeginMessage();
  void EndMessage();
  // The bytes stay valid until the message ends (the scenario's own).
  void StartMessageText(const BYTE* bytes, int length);
  void AbortText();
  void Update();
  void ContinuePage();
  void SetTextSpeed(int ms) { msPerGlyph = ms; }
  int GetTextSpeed() const { return msPerGlyph; }
  void SetTextRect(int left, int top, int right, int bottom);
  void SetDefaultTextRect(int left, int top, int right, int bottom);
  RECT GetTextRect() const { return textRect; }
  RECT GetTextArea() const { return textArea; }
  POINT GetCursor() const { return cursor; }
  int GetIndentX() const { return indentX; }
  BYTE GetDisplayState() const { return displayState; }
  BYTE GetMessageMode() const { return messageMode; }
  int GetShownCount() const { return shownCount; }
  void SetShownCount(int count) { shownCount = count; }
  const char* GetCurrentText() const { return currentText; }
  int GetFace() const { return face; }
  bool IsPaced() const { return paced != 0; }
  bool AreClickWaitsEnabled() const { return clickWaitEnabled != 0; }
  bool IsSkipping() const;
  bool MayTypeMore() const;

  // --- Choices (MessageChoices.cpp). ---
  void BeginChoice(int count, int flags);
  void EndChoice();
  void AddChoice(int item, const char* text, int x, int y, int width, int height);
  void ClearChoices();
  void AddCaption(const char* text, int x, int y, int width, int height, COLORREF colour, COLORREF shadow);
  void SetChoiceColors(const COLORREF colours[6]);
  void ShuffleChoices();
  void ChoiceResult(int variable, int mode);
  int FindNearestChoice(int current, UINT key) const;
  int ChoiceHitTest(POINT windowPoint) const;
  RECT GetChoiceRect(int item) const { return choices[item & (kChoiceCount - 1)].rect; }
  bool IsChoiceHovered(int item) const { return choices[item & (kChoiceCount - 1)].hover != 0; }
  int GetChosenItem() const { return chosen; }
  int GetPressedItem() const { return pressed; }
  int GetChoiceWaitMode() const { return waitMode; }

  // --- Input (MessageInput.cpp); points in desktop coordinates. ---
  void OnLButtonDown(UINT flags, POINT screen);
  void OnLButtonUp(UINT flags, POINT screen);
  void OnMouseMove(UINT flags, POINT screen);
  void OnChoiceKey(UINT vk);
  void OnChoiceEnter(UINT vk);
  bool RequestOpenLog(bool atFirstPage);

  // --- Multi-line blocks and voices (MessageBlocks.cpp, MessageVoices.cpp). ---
  void SetBlockLine(const BYTE* bytes, int length, int line);
  void StartBlock(const BYTE* bytes, int length);
  void AddVoicePrefix(int list, const char* prefix);
  void FreeVoicePrefixes(int list);
  void SetDefaultVoiceCharacter(int character) { defaultVoiceCharacter = static_cast<BYTE>(character); }
  bool IsVoiceEnabled(const char* name) const;

  // --- Slides and faces (MessageSlides.cpp). ---
  void OpenAnimated(DWORD durationMs);
  void CloseAnimated(DWORD durationMs);
  void SlideShowHide(int hide);
  void StepSlide();
  void SelectFace(int number, bool invalidate);

  // Repaints the choices' text surface (the choice mode's return).
  void RedrawChoices();

 private:
  struct ChoiceItem {
    BYTE used = 0;
    BYTE hover = 0;
    std::string text;
    RECT rect{};
  };
  struct ChoiceCaption {
    std::string text;
    RECT rect{};
    COLORREF colour = 0;
    COLORREF shadow = 0;
  };
  struct BlockLine {
    const BYTE* bytes = nullptr;
    int remaining = 0;
    BYTE reader = 0;  // 0 codes, 1 text run, 2 string slot, 3 stopped
    int indentX = 0;
    POINT cursor{};
    BYTE stopped = 0;
    const char* slotText = nullptr;
    BYTE waiting = 0;
    BYTE typed = 0;  // a glyph was typed in this frame
    std::string logText;
  };
  struct VoicePrefix {
    std::string prefix;
    std::unique_ptr<VoicePrefix> next;
  };
  // What ended the bytes of a message, for the save-info text.
  enum class LastPiece { Code, Text };

  // The text engine (MessageText.cpp).
  void TypeText();
  bool PaceTyping();
  void EndOfMessage(LastPiece last);
  bool RunControlCode();
  bool TypeRunShown();
  bool TypeRunHidden();
  bool TypeStringBuffer();
  // Before a glyph of the given advance: true when the line broke (flushed
  // first); full is set when the page is full.
  bool WrapBefore(int advance, bool& full);
  bool WrapWordBefore(const BYTE* next, int remainingBytes, bool& full);
  void Flush();
  int LineFeed();
  void NewPage();
  void ClearText();
  void WaitForClick();
  void PageEndWait();
  void DrawGlyphs(int x, int y, const char* text);
  void RecordMessageText(const char* text);
  int GlyphAdvance(const char* glyph, int bytes) const;
  int CountShownUnits(const char* text) const;
  void AddDirty(const RECT& rect);
  void FeedLog(const char* text);
  void LogLineBreak(bool continues);
  void CancelIndent();
  void EnterMessageMode();
  void ResetTextArea();

  // Message codes (MessageCodes.cpp).
  void PrintStringSlot(int slot);
  void TypeStringSlot(int slot);
  void FormatNumber(int variable, int width, bool zeroPadding);
  void MarkMessageRead(LONG id);
  void PlayMessageVoice(const char* name);
  LONG EvaluateOperand(DWORD raw) const;

  // Choices.
  void DrawChoices();
  void DrawChoiceItem(int item, bool hover);
  void DrawCaption(const ChoiceCaption& caption);
  POINT ChoiceTextPosition(const RECT& rect, const std::string& text) const;
  RECT ChoiceFillRect(const RECT& rect) const;
  void SetChoiceHover(int item, bool hover);
  void ResetChoiceState();
  // The end of the window's use: hidden, cleared, back at its home.
  void EndUse();
  bool OnChoicePress(POINT windowPoint);
  void OnChoiceRelease(POINT windowPoint);
  void OnChoiceMove(UINT flags, POINT windowPoint, POINT clientPoint);
  bool IsWaitingForChoice() const { return waitMode == 1 || waitMode == 2; }
  void StoreChoice(int variable, LONG value);

  // Blocks.
  void UpdateBlock();
  bool ReadBlockCodes();
  bool RunLines();
  bool ReadLineCodes(int i);
  bool TypeBlockLine(int i);
  void DrawBlockGlyph(int i, const char* glyph, bool literal);
  void FinishBlockFrame();
  void FlushBlockLog();
  // True when a line was waiting.
  bool ClearLineWaits();
  bool LineHasBytes(int i) const;
  int LineRowY(int i) const;

  CScriptState* Interpreter() const;
  bool IsShownAndVisible() const { return shown != 0 && visible != 0; }
  POINT ToWindow(POINT client) const { return POINT{client.x - position.x, client.y - position.y}; }

  // Text engine state.
  RECT dirty{};
  bool dirtyEmpty = true;
  BYTE messageMode = 0;
  BYTE modeFlags = 0;
  BYTE readerState = 0;
  BYTE displayState = kIdle;
  int countdown = 0;
  int msPerGlyph = 0;
  int paced = 1;
  DWORD lastGameTime = 0;
  POINT cursor{};
  RECT textArea{};
  int indentX = 0;
  const BYTE* readPointer = nullptr;
  int remaining = 0;
  char stringBuffer[kStringBufferSize] = {};
  int stringPosition = 0;
  BYTE clickWaitEnabled = 1;
  int shownCount = 0;
  RECT textRect{};
  BYTE textRectSet = 0;
  BYTE fullArea = 0;
  int face = -1;
  char currentText[kCurrentTextSize] = {};
  BYTE lineContinues = 0;
  bool typedThisFrame = false;
  // The glyphs of the line segment collected in this frame.
  std::string collected;
  POINT collectedAt{};
  LastPiece lastPiece = LastPiece::Code;

  // Choices.
  COLORREF choiceColours[6] = {0xFFFFFF, 0, 0, 0x00FFFF, 0, 0};
  ChoiceItem choices[kChoiceCount];
  int itemCount = 0;
  BYTE drawItems = 0;
  BYTE centreText = 0;
  BYTE barFill = 0;
  ChoiceCaption captions[kCaptionCount];
  int captionCount = 0;
  int waitMode = 0;
  int chosen = -2;
  int pressed = -1;
  int resultVariable = 0;
  BYTE captured = 0;

  // Blocks.
  BlockLine lines[kBlockLineCount];
  const BYTE* blockBytes = nullptr;
  int blockRemaining = 0;
  BYTE linesRunning = 0;
  BYTE newPagePending = 0;

  // Voice-name lists.
  std::unique_ptr<VoicePrefix> voiceLists[kVoiceListCount];
  BYTE defaultVoiceCharacter = 0;
};
