// The bytecode interpreter that drives the game: it loads scenarios, fetches
// one instruction per pass of the game loop and dispatches it through the
// 256-entry opcode table. An instruction that starts longer work stays
// pending until whoever finishes that work calls CompleteInstruction.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/OptionPageDef.h"
#include "interpreter/ScenarioImage.h"
#include "interpreter/ScreenShotSettings.h"
#include "platform/api/LocalTime.h"
#include "platform/api/WinTypes.h"
#include "save/BitArray.h"
#include "save/FlagTable.h"
#include "save/SaveRecord.h"
#include "save/VariableTable.h"
#include "ui/panel/ScriptState.h"

class CMessageWindowSet;
class CPopupChoiceWnd;
class CScenarioHost;
class CScenarioSource;

// The panels and message windows see it as its script state.
class CScenarioInterpreter : public CScriptState {
 public:
  static constexpr DWORD kGosubStackSize = 1024;
  static constexpr DWORD kSubScenarioStackSize = 17;
  static constexpr int kSoundSlotCount = 41;
  static constexpr int kSoundEffectSlots = 32;
  static constexpr int kVoiceSlot = 32;
  static constexpr int kMusicSlot = 33;
  // The interpreter's state of a sound slot.
  static constexpr BYTE kSlotFree = 0;
  static constexpr BYTE kSlotLoaded = 1;    // a loaded effect, the voice after it ended, music loaded only
  static constexpr BYTE kSlotLooping = 2;   // a looping effect or music, the voice played without a wait
  static constexpr BYTE kSlotOnce = 4;      // playing once: an effect is freed at its end
  // Music modes.
  static constexpr BYTE kMusicMidi = 1;
  static constexpr BYTE kMusicStream = 2;
  static constexpr BYTE kMusicCd = 4;
  // Voice states.
  static constexpr BYTE kVoiceIdle = 0;
  static constexpr BYTE kVoicePlaying = 1;
  static constexpr BYTE kVoiceWaited = 2;
  // Scenario names keep up to 12 characters (the longest an archive holds).
  static constexpr std::size_t kScenarioNameSize = 13;
  static constexpr std::size_t kNameOperandSize = 14;      // 13 characters and a NUL
  static constexpr std::size_t kLongNameOperandSize = 29;  // 28 characters and a NUL
  static constexpr DWORD kDefaultLineLimit = 255;

  // Pending-opcode values that are not opcodes.
  static constexpr LONG kPendingNone = -1;
  static constexpr LONG kPendingStart = -2;
  // The click-wait states (ClickWait.cpp).
  static constexpr LONG kClickWait = -10;      // a click; auto mode turns it into -11 or -12
  static constexpr LONG kVoiceWait = -11;      // a click or the voice's end
  static constexpr LONG kAutoWait = -12;       // a click or the auto-advance deadline
  static constexpr LONG kClickOnlyWait = -13;  // a click, whatever skipping or auto mode do

  // A handler returns 0 when it has set the program counter itself, else
  // non-zero. It is given the instruction's length.
  using OpcodeHandler = int (CScenarioInterpreter::*)(DWORD length);
  struct OpcodeEntry {
    const char* name;  // null for an undefined opcode
    OpcodeHandler handler;
  };
  static const std::array<OpcodeEntry, 256> opcodeTable;

  CScenarioInterpreter(CScenarioHost& host, std::unique_ptr<CScenarioSource> scenarioSet,
                       const char* scenarioBase, const char* startScenario);
  ~CScenarioInterpreter();
  CScenarioInterpreter(const CScenarioInterpreter&) = delete;
  CScenarioInterpreter& operator=(const CScenarioInterpreter&) = delete;

  // False when construction failed: the main window then refuses to open.
  bool IsReady() const { return !scenario.IsEmpty(); }

  // The wait protocol.
  BOOL PollWait(DWORD now);
  BOOL Step();
  // How soon the script can go on by itself: 0 when the next pass steps, the
  // time left of a timer wait, INFINITE while it waits for anything else
  // (input, a message, an effect), which the game loop's own tick covers.
  DWORD MillisecondsUntilDue(DWORD now) const;
  void CompleteInstruction() { pendingOpcode = kPendingNone; }
  LONG GetPendingOpcode() const { return pendingOpcode; }

  // Flow helpers.
  BOOL LoadScenario(const char* name);
  bool JumpToLabel(DWORD index);
  void ResetCallStacks();
  BOOL Restart(const char* name);
  void CallSubScenarioDeferred(const char* name);
  void DeferSubScenarioCall(const char* name);

  // Operand readers: each moves the program counter past what it read.
  // Bytes beyond the loaded buffer read as 0.
  BYTE ReadByte();
  WORD ReadWord();
  DWORD ReadDword();
  LONG ReadValue();
  void ReadName(char* buffer);      // kNameOperandSize bytes
  void ReadLongName(char* buffer);  // kLongNameOperandSize bytes
  std::string ReadLine(LONG limit = kDefaultLineLimit);
  // `buffer` holds size + 1 bytes: the line is always terminated.
  bool ReadString(char* buffer, LONG size);
  DWORD PeekStringLength() const;
  // The bytes of the current instruction from the program counter on.
  const BYTE* CurrentBytes() const;

  // Mode accessors.
  bool IsTypingDelayOn() const { return typingDelay != 0; }
  bool IsSkipping(bool ignoreCtrl) const { return skipMode != 0 || (!ignoreCtrl && ctrlSkip != 0); }
  bool IsCtrlSkipOn() const { return ctrlSkip != 0; }
  void SetSkipMode(BYTE on);
  void StopSkipOnClick();
  void SetCtrlSkip(BYTE on);
  // Ctrl skip off, skip mode left as it is: what the idle pass does while Ctrl is up.
  void ClearCtrlSkip() { ctrlSkip = 0; }
  bool IsCtrlSkipping() const { return ctrlSkip != 0; }
  bool IsReadSkipActive(bool strict) const;
  void SetMessageRead(bool read);
  BYTE GetReadState() const;
  void SetReadState(BYTE bits);
  void SetShiftMode(BYTE on);
  bool IsShiftMode() const { return shiftMode != 0; }
  bool IsAutoMode() const { return autoMode != 0; }
  void SetAutoMode(BYTE on) { autoMode = on; }
  bool IsBgmPlaying() const { return bgmPlaying != 0; }
  BYTE GetBgmMode() const { return bgmMode; }
  BYTE GetBgmLoopMode() const { return bgmLoopMode; }
  void SetBgmLoopMode(BYTE mode) { bgmLoopMode = mode; }
  signed char GetWaitedSeSlot() const { return waitedSeSlot; }
  void SetWaitedSeSlot(signed char slot) { waitedSeSlot = slot; }
  BYTE GetVoiceState() const { return voiceState; }
  void SetVoiceState(BYTE state) { voiceState = state; }
  BYTE GetSoundSlotState(int slot) const;
  void SetSoundSlotState(int slot, BYTE state);
  const std::string& GetMusicName() const { return musicName; }
  const std::string& GetVoiceName() const { return voiceName; }
  bool IsMusicItemOpen() const { return musicItemOpen != 0; }

  // The sound helpers of the sound opcodes (SoundOpcodes.cpp), also used by
  // the effects, the message windows and the sound-mode switch.
  // Mode 0 plays the music looping, 1 only loads it, 2 plays it once.
  void PlayBgm(const char* file, BYTE mode);
  void StartLoadedBgm(LONG durationMs, bool loop);
  void StartBgmForTransition(LONG durationMs, bool loop, LONG track);
  void FadeOutBgm(LONG durationMs);
  void StopCdAudio(LONG durationMs);
  // The music's stop of BGMSTOP.
  void StopBgm();
  // The music of the given mode still fades in (or out).
  bool IsMusicFading(bool fadingIn);
  bool LoadVoice(const char* file);
  bool PlayLoadedVoice(BYTE mode);
  bool StopVoice(LONG durationMs);
  bool IsSameVoice() const;
  void ReloadSounds();

  bool IsRunning() const { return running != 0; }
  void SetRunning(BYTE on) { running = on; }
  bool TestFlag(DWORD i) const { return flags && flags->Test(i); }
  void SetVariable(LONG i, LONG value);

  // State that the tests and the other subsystems read.
  bool IsHalted() const { return halted != 0; }
  bool HasEnded() const { return ended != 0; }
  const char* GetScenarioName() const { return scenarioName; }
  DWORD GetProgramCounter() const { return pc; }
  DWORD GetInstructionStart() const { return instructionStart; }
  const CScenarioImage& GetScenario() const { return scenario; }
  DWORD GetCallLevel() const { return callLevel; }
  WORD GetGosubDepth() const { return gosubDepth; }
  BYTE GetSubScenarioDepth() const { return subScenarioDepth; }
  CVariableTable* GetVariables() { return variables.get(); }
  CFlagTable* GetFlags() { return flags.get(); }
  CFlagTable* GetMessageFlags() { return messageFlags.get(); }
  bool AreMessageFlagsEnabled() const { return messageFlagsEnabled != 0; }

  // Games in the slots of the system save file (ScenarioInterpreterSave.cpp).
  // The thumbnail shows the displayed screen (layer -1) or the given layer.
  bool SaveGame(int slot, int thumbnailLayer = -1);
  // Always true, as the load opcode expects; the outcome shows in its boxes.
  BOOL LoadGame(int slot);
  // False when the record could not be loaded (its box has been shown).
  bool LoadGameAndRefresh(int slot);
  bool GetSlotInfo(int slot, BYTE* buffer) const;  // 160 bytes
  bool GetSlotTime(int slot, SYSTEMTIME* time) const;
  void SetSaveInfo(const BYTE* info);  // 160 bytes
  void GetSaveInfo(BYTE* info) const;
  void SetSaveInfoTitle(const char* text);
  void SetSaveInfoText(const char* text);
  DWORD ReadPersistentFlagCount() const;
  DWORD ReadPersistentVariableCount() const;
  DWORD GetPersistentFlagCount() const { return persistentFlagCount; }
  DWORD GetPersistentVariableCount() const { return persistentVariableCount; }
  bool SaveMessageFlags();
  BOOL LoadMessageFlags();

  // The script's option page definitions (OptionPageOpcodes.cpp); slot n is
  // script option page n, null while the scenario has not defined it.
  const OptionPageDefs& GetOptionPageDefs() const { return optionPages; }
  OptionPageDefs& GetOptionPageDefs() { return optionPages; }
  // The option value table's entries override the variables the defined
  // items are bound to (after a load).
  void ApplyOptionValues();
  // Kind 0 flags, kind 1 variables, first to first + count - 1, to or from
  // the persistent area at `position` (PersistentOpcodes.cpp).
  void StorePersistentRange(LONG position, LONG first, LONG count, BYTE kind);
  void LoadPersistentRange(LONG position, LONG first, LONG count, BYTE kind);

  // An effect's duration scaled by the effect-speed setting, toward zero;
  // 0 while skip mode is on when asked (Ctrl-held skipping not counted).
  LONG ScaleEffectDuration(LONG duration, bool zeroWhileSkipping) const;

  // Click waits (ClickWait.cpp). The polls are true when the wait ended.
  BOOL PollClickWait();
  BOOL PollVoiceAutoWait();
  BOOL PollAutoWait(DWORD now);
  BOOL PollClickOnlyWait();
  void EndClickWait();
  // Drops the presses the left button, the right button and Enter made since
  // they were last read, the edge state and the main window's button bytes.
  void FlushClickInput();
  // True once per click: a release after a press this detector saw.
  bool DetectClickRelease();
  bool IsSkipOrReadSkip() const;
  void StartAutoDelay();
  // The load and save commands: a click wait ends at once, or else the next one does.
  void ReleaseClickWaitForSystemCall();
  void ClearDeferredSystemCallLatch() { deferredSystemCallLatch = 0; }
  // A click wait in progress ignores the left button until it has been seen up.
  void SetButtonUpLatch() { buttonUpLatch = 1; }
  void OnDialogAnswer(LONG answer);
  void SetClickWaitCursors(LONG click, LONG autoAdvance, LONG skip, LONG fourth);
  DWORD GetDeadline() const { return deadline; }

  // The script's stopwatch (FacilityOpcodes.cpp): the plain millisecond
  // clock, standing still while the application is in the background, which
  // the main window tells with PauseStopwatch (1 on deactivation, 0 back).
  void StartStopwatch(DWORD ms);
  void StopStopwatch();
  DWORD ReadStopwatch();
  void PauseStopwatch(bool paused);
  // The record of the last screen-shot opcode, read by the screen-save dialog.
  const ScreenShotSettings& GetScreenShotSettings() const { return screenShot; }

  // Starts the program at `path` and waits for it, handling the window's
  // messages but running no game (ExternalOpcodes.cpp). Without arguments the
  // program is told the game's window, display and sound settings. Returns
  // its exit code, 0 when it did not start.
  DWORD RunProgramAndWait(const char* path, const char* arguments);

 private:
  struct SubScenarioEntry {
    char name[kScenarioNameSize];
    DWORD returnOffset;
  };

  void ReadNameOfLength(char* buffer, std::size_t maxChars);
  // Fetch: the opcode and length at the program counter, checked against the code.
  bool FetchInstruction(DWORD& length);
  void Refuse();  // "Can not execute this scenario.", halt
  // "step SCENARIO OFFSET NAME" on the run's trace.
  void TraceInstruction() const;
  // A box of the main window with a text of the language table.
  void ShowScriptError(const char* text, UINT type);
  void Halt() { halted = 1; }
  bool PushSubScenario(DWORD returnOffset);
  void ReportStackOverflow();  // "Stack over flow.", halt
  // Jumps to `label`, first pushing `returnOffset` on the gosub stack when
  // `call` is set; returns what the handler returns.
  int JumpToLabelOrContinue(WORD label, bool call, DWORD returnOffset);
  int ChooseLabelFromList(DWORD length, bool call);
  // A load that read its record in full; false leaves flags, variables and
  // the save-info text as they were.
  bool LoadGameRecord(int slot);

  // Message-window handlers (MessageOpcodes.cpp).
  CMessageWindowSet* MessageWindows();
  DWORD InstructionHeaderSize() const;
  int TextBytesAvailable(LONG count) const;
  COLORREF ReadColour();
  RECT ReadRectOperands();
  bool SlidesWindows(DWORD& durationMs) const;
  int StartMessage(DWORD length);
  int OpTextColours(DWORD length);
  int OpAddChoice(DWORD length);
  int OpBeginChoice(DWORD length);
  int OpEndChoice(DWORD length);
  int OpChoiceResult(DWORD length);
  int OpClearChoices(DWORD length);
  int OpShuffleChoices(DWORD length);
  int OpAddCaption(DWORD length);
  int OpMoveWindow(DWORD length);
  int OpWindowImages(DWORD length);
  int OpStringSlot(DWORD length);
  int OpTextSpeed(DWORD length);
  int OpFontSize(DWORD length);
  int OpFontStyle(DWORD length);
  int OpWindowOpen(DWORD length);
  int OpWindowClose(DWORD length);
  int OpMessage(DWORD length);
  int OpVoiceMessage(DWORD length);
  int OpHideWindow(DWORD length);
  int OpShowWindow(DWORD length);
  int OpClearLog(DWORD length);
  int OpLogColours(DWORD length);
  int OpPageLabel(DWORD length);
  int OpLogOption(DWORD length);
  int OpFaceOffset(DWORD length);
  int OpLogRect(DWORD length);
  int OpTextRect(DWORD length);
  int OpBlock(DWORD length);
  int OpVoicePrefixes(DWORD length);
  int OpVoiceCharacter(DWORD length);
  int OpFontAttributes(DWORD length);
  int OpTextColour(DWORD length);

  // Graphics handlers (GraphicsOpcodes.cpp). Without a layer manager they
  // only complete.
  int OpCreateLayer(DWORD length);
  int OpShowLayer(DWORD length);
  int OpHideView(DWORD length);
  int OpFillLayer(DWORD length);
  int OpLoadPicture(DWORD length);
  int OpTransfer(DWORD length);
  int OpBox(DWORD length);
  int OpCopyRect(DWORD length);
  int OpFreeLayer(DWORD length);
  int OpSlotPicture(DWORD length);
  int OpMovie(DWORD length);
  int OpRightClickSwitch(DWORD length);
  int OpQuickKeySwitch(DWORD length);
  // Popup text window handlers (PopupOpcodes.cpp).
  int OpPopupSetup(DWORD length);
  int OpPopupPicture(DWORD length);
  int OpPopupIcons(DWORD length);
  int OpPopupItem(DWORD length);
  int OpPopupWaitIconPicture(DWORD length);
  int OpPopupWaitIcon(DWORD length);
  int OpPopupLines(DWORD length);
  // Popups 0 to 4 are the message popups, 5 and above the choice popup.
  CPopupChoiceWnd* PopupOf(BYTE n);
  // Cel animation handlers (AnimationOpcodes.cpp).
  int OpAnimationPlay(DWORD length);
  int OpAnimationStop(DWORD length);
  int OpAnimationLoop(DWORD length);
  int OpAnimationLoad(DWORD length);
  int OpAnimationStart(DWORD length);
  int OpAnimationMove(DWORD length);
  int OpAnimationUnload(DWORD length);
  // Layer text handlers (LayerTextOpcodes.cpp).
  int OpTextSize(DWORD length);
  int OpTextStyle(DWORD length);
  int OpDrawText(DWORD length);
  // Completes the instruction; the handlers' common end.
  int Completed();

  // Effect handlers (GraphicsEffectOpcodes.cpp): fades, the music
  // transitions, rule transitions, scroll views and shakes.
  int OpFade(DWORD length);
  int OpFade2(DWORD length);
  int OpTransitionWithMusic(DWORD length);
  int OpTransitionMusicOut(DWORD length);
  int OpRuleTransition(DWORD length);
  int OpScrollView(DWORD length);
  int OpShake(DWORD length);
  // The extra operands a transfer type carries (two or four, else none).
  void ReadTransitionExtras(BYTE type, LONG extras[4]);
  // The fade on the effect thread, with the music faded out first.
  void StartThreadedFade(DWORD duration, BYTE red, BYTE green, BYTE blue);
  // A transition while a worker thread keeps the frame update going until
  // the music has faded in (argument 1: the music starts with the track, once
  // 0 looping) or out (argument 2).
  void RunMusicTransition(BYTE type, const LONG values[8], const LONG extras[4], int argument, LONG once, LONG track);

  // Flow handlers (opcode table).
  int OpJumpScenario(DWORD length);
  int OpCallScenario(DWORD length);
  int OpReturnScenario(DWORD length);
  int OpGoto(DWORD length);
  int OpGosub(DWORD length);
  int OpReturn(DWORD length);
  int OpOnGoto(DWORD length);
  int OpOnGosub(DWORD length);
  int OpNop(DWORD length);
  int OpTimer(DWORD length);
  int OpWaitTimer(DWORD length);
  int OpWait(DWORD length);

  // Completes; jumps to `label` when `condition` holds.
  int JumpIf(bool condition, WORD label);
  // Shows a box of the language table and halts (the allocation failures).
  void HaltWith(const char* text);

  // Flag handlers (FlagOpcodes.cpp).
  int OpFlagAlloc(DWORD length);
  int OpFlagOp(DWORD length);
  int OpFlagFill(DWORD length);
  int OpIfFlag(DWORD length);
  int OpIfNotFlag(DWORD length);
  int OpFlagMove(DWORD length);
  int OpPattern(DWORD length);
  int OpIfPattern(DWORD length);
  int OpIfPatternMode(DWORD length);

  // Variable handlers (VariableOpcodes.cpp).
  int OpVarAlloc(DWORD length);
  int OpLet(DWORD length);
  int OpIncrement(DWORD length);
  int OpDecrement(DWORD length);
  int OpCalc(DWORD length);
  int OpVarFill(DWORD length);
  int OpVarMove(DWORD length);
  int OpIf(DWORD length);
  LONG EvaluateExpression(DWORD end);
  bool EvaluateComparison();

  // The shared flag block and the persistent areas (PersistentOpcodes.cpp).
  int OpSaveSharedFlags(DWORD length);
  int OpLoadSharedFlags(DWORD length);
  int OpPersistentArea(DWORD length);
  int OpPersistentSave(DWORD length);
  int OpPersistentLoad(DWORD length);
  bool OpenPersistentAreas();
  bool CreatePersistentAreas(WORD flagCount, WORD variableCount);
  struct PersistentArea {
    DWORD offset = 0;
    std::vector<BYTE> bytes;  // from the area's count on
  };
  bool ReadPersistentArea(LONG position, LONG& count, BYTE kind, PersistentArea& area) const;
  void TransferPersistentRange(LONG position, LONG first, LONG count, BYTE kind, bool store);

  // Read blocks and message flags (ReadMarkOpcodes.cpp).
  int OpReadBegin(DWORD length);
  int OpReadEnd(DWORD length);
  int OpMessageFlags(DWORD length);
  int OpGetMessageFlag(DWORD length);

  // System options, state tests and values (SystemOpcodes.cpp).
  int OpSystemOption(DWORD length);
  int OpIfSystem(DWORD length);
  int OpGetSystem(DWORD length);
  int OpSetSystem(DWORD length);
  void ApplySystemOption(LONG option, BYTE value);
  bool TestSystemState(BYTE what, BYTE value);
  bool ReadSystemValue(BYTE what, LONG current, LONG& value);

  // Saving and loading from the script (SaveLoadOpcodes.cpp).
  int OpSaveLoad(DWORD length);
  // Sub-operation 3: stored flags or variables of a slot, whether slots hold
  // records, and the newest save, copied into flags or variables.
  void CopySlotData();
  void CopySavedFlags(LONG first, LONG slot, LONG source, LONG count, LONG target);
  void CopySavedVariables(LONG first, LONG slot, LONG source, LONG count);
  void StoreSlotUse(LONG first, LONG firstSlot, LONG count, LONG target);
  void StoreNewestSave(LONG variable);
  // Sub-operations 4 to 6 and 8.
  void StoreSlotTime();
  void DrawSlotInfo();
  void SetSlotTextLayout();
  void SetScreenStrings();

  // System screens, archive sets, the save-info title, the stopwatch and the
  // screen shot (FacilityOpcodes.cpp).
  int OpSaveLoadScreen(DWORD length);
  int OpOptionsScreen(DWORD length);
  int OpTitleScreen(DWORD length);
  int OpArchive(DWORD length);
  int OpInfoTitle(DWORD length);
  int OpStopwatchStart(DWORD length);
  int OpStopwatchStop(DWORD length);
  int OpStopwatchRead(DWORD length);
  int OpScreenShot(DWORD length);

  // Option page definitions (OptionPageOpcodes.cpp).
  int OpOptionPage(DWORD length);
  int OpOptionGroup(DWORD length);
  int OpOptionRadio(DWORD length);
  int OpOptionCheck(DWORD length);
  int OpOptionSlider(DWORD length);
  int OpOptionOff(DWORD length);
  int OpOptionOn(DWORD length);
  // The group of a defined page that item slot `item` can be in; null when
  // page, group or item are out of range or not defined.
  COptionGroupDef* FindOptionGroup(BYTE page, BYTE group, BYTE item);
  int DefineOptionButton(BYTE type);
  // Every radio button of the group takes the variable of its first one.
  static void ShareRadioVariable(COptionGroupDef& group);
  int SetOptionItemEnabled(bool on);

  // Cursor, region and click-wait handlers (InputOpcodes.cpp, ClickWait.cpp).
  int OpCursorLoad(DWORD length);
  int OpCursorSelect(DWORD length);
  int OpCursorClip(DWORD length);
  int OpCursorPosition(DWORD length);
  int OpRegion(DWORD length);
  int OpWaitRegion(DWORD length);
  int OpRegionLinks(DWORD length);
  int OpRegionFocus(DWORD length);
  int OpLayoutPicture(DWORD length);
  int OpFreeMask(DWORD length);
  int OpLayerMask(DWORD length);
  int OpWaitClick(DWORD length);
  int OpGetCursor(DWORD length);
  int OpConfirm(DWORD length);
  int OpClickCursors(DWORD length);
  BOOL PollClickWaitState(DWORD now);
  // Auto mode during a click wait: the deadline wait without a voice, else the voice wait.
  void EnterAutoWait();
  // Auto mode went off: back to the plain click wait, the button first seen up.
  void FallBackToClickWait();
  // While the button-up latch is set, clears it once the button is up;
  // otherwise a click ends the wait. True when the wait ended.
  bool ClearLatchOrEndOnClick();
  BOOL EndWithSkipCursor();
  bool IsVoiceOnlyDisplay() const;
  void ShowClickWaitCursor(int role);
  void ClearClickEdges();

  // Sound handlers (SoundOpcodes.cpp). Without a sound manager they change
  // only the bookkeeping.
  int OpBgm(DWORD length);
  int OpBgmFadeIn(DWORD length);
  int OpBgmFade(DWORD length);
  int OpBgmStop(DWORD length);
  int OpSeLoad(DWORD length);
  int OpSePlay(DWORD length);
  int OpSeFree(DWORD length);
  int OpVoicePlay(DWORD length);
  int OpVoice(DWORD length);
  int OpVoiceFade(DWORD length);
  int OpWaitVoice(DWORD length);
  int OpSeFade(DWORD length);
  int OpBgmPosition(DWORD length);
  int OpSePosition(DWORD length);
  int OpVoicePosition(DWORD length);
  int OpKeepVoice(DWORD length);
  int OpCdOptions(DWORD length);
  int OpCdPlay(DWORD length);
  int OpCdStop(DWORD length);
  int OpVolume(DWORD length);
  int OpSoundMode(DWORD length);
  // A sound-effect slot operand: the value's C remainder by 32, -1 when negative.
  int ReadEffectSlot();
  // A position in ms, stored in a variable or, as p != 0, in a flag.
  void StorePosition(BYTE toVariable, WORD index, DWORD positionMs);
  // Closes the music archive set's item held open for the music.
  void CloseMusicItem();
  // Stops the streamed music, closes its item and releases slot 33.
  void DropStreamedMusic();
  // Starts the CD track of the music with the mutes and levels the music switch gives.
  void ApplyMusicMutes();
  void StartCdTrack(LONG track, bool loop, LONG fadeInMs);
  void StartStreamedMusic(bool loop, LONG fadeInMs);
  // Finds the name in the set and loads it into the effect slot; false with
  // the box shown when it cannot be found or loaded.
  bool LoadEffect(int slot, const char* name);
  bool LoadMusicItem(const char* name);
  void StopVoiceForNewOne();

  // External programs and documents (ExternalOpcodes.cpp).
  int OpRunProgram(DWORD length);
  int OpOpenDocument(DWORD length);

  CScenarioHost& host;

  LONG halted = 0;
  BYTE ended = 0;
  std::unique_ptr<CScenarioSource> scenarioSet;
  BYTE positionSet = 0;
  // The loaded scenario: its label table and its code buffer.
  CScenarioImage scenario;
  DWORD pc = 0;
  DWORD instructionStart = 0;
  LONG pendingOpcode = kPendingStart;
  char scenarioName[kScenarioNameSize] = {};
  // One per call level, 0 to the deepest sub-scenario call.
  BYTE debugFlags[kSubScenarioStackSize + 1] = {};
  DWORD callLevel = 0;
  std::array<DWORD, kGosubStackSize> gosubStack = {};
  WORD gosubDepth = 0;
  BYTE subScenarioDepth = 0;
  std::array<SubScenarioEntry, kSubScenarioStackSize> subScenarios = {};

  BYTE typingDelay = 1;
  BYTE skipMode = 0;
  BYTE autoMode = 0;
  BYTE ctrlSkip = 0;
  BYTE readSkipState = 0;
  BYTE shiftMode = 0;

  std::unique_ptr<CVariableTable> variables;
  std::unique_ptr<CFlagTable> flags;
  std::unique_ptr<CBitArray> readMarks;
  DWORD readBlockId = 0;
  BYTE insideReadBlock = 0;
  std::unique_ptr<CFlagTable> messageFlags;
  BYTE messageFlagsEnabled = 0;
  SaveInfoText saveInfo = {};
  DWORD persistentFlagCount = 0;
  DWORD persistentVariableCount = 0;
  OptionPageDefs optionPages;
  BYTE stopwatchRunning = 0;
  BYTE stopwatchPaused = 0;
  DWORD stopwatchAccumulated = 0;
  DWORD stopwatchReference = 0;
  ScreenShotSettings screenShot;

  BYTE bgmMode = 0;
  BYTE bgmPlaying = 0;
  BYTE bgmLoopMode = 0;
  std::array<BYTE, kSoundSlotCount> soundSlotStates = {};
  // The file each sound-effect slot was loaded from, for a reload.
  std::array<std::string, kSoundEffectSlots> soundEffectNames;
  std::string musicName;
  BYTE musicItemOpen = 0;
  signed char waitedSeSlot = -1;
  BYTE voiceState = 0;
  std::string voiceName;
  std::string keptVoiceName;

  DWORD timeNow = 0;
  DWORD deadline = 0;
  DWORD autoDelayStart = 0;
  LONG buttonUpLatch = 0;
  // Click, auto, skip and a fourth that is kept and not used.
  std::array<LONG, 4> clickWaitCursors = {0, 0, 0, -1};
  LONG clickWaitValue = 0;
  // Edge state of the click detector: 0 nothing seen, 1 pressed; Enter 2: pressed with Alt.
  WORD leftButtonEdge = 0;
  WORD enterEdge = 0;
  WORD joystickButtonBefore = 0;
  BYTE deferredSystemCallLatch = 0;
  DWORD dialogTargetVariable = 0;

  BYTE deferredCall = 0;
  char deferredCallName[kScenarioNameSize] = {};
  BYTE running = 1;

  std::string startScenario;
};

// The value of the first run of decimal digits in a name, 0 without one: the
// CD track a music name stands for.
LONG ParseTrackNumber(const char* name);

// The confirmation screen's answer to a CONFIRM: stored through the
// interpreter given as the context; does nothing without one. Returns 1.
int ConfirmDialogCallback(int answer, void* context);
