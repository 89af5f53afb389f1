// The main window's commands (the accelerator keys, the right button, the
// message-window buttons and the options screen send them), the skip and auto
// toggles, the return to the title and the exit, and the notifications of the
// movie player, the CD player and the scenario.
#include <string>

#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "platform/api/KeyState.h"
#include "platform/api/MediaControl.h"
#include "platform/api/MessageBox.h"
#include "platform/api/Path.h"
#include "platform/api/ThreadPriority.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/WinApp.h"
#include "platform/api/Window.h"
#include "sound/SoundManager.h"
#include "util/FileUtilities.h"
#include "window/CursorManager.h"
#include "window/GameWnd.h"
#include "window/MessageFilter.h"

namespace {

// Turns command ids and posted notifications into calls on the interpreter, the sounds, the movie
// and the dialogs. OnCommand dispatches the ids and OnNotification the messages; once the game is
// over, commands are swallowed without effect. Questions and sheets run inside a ModalFrame or
// SheetFrame, whose constructor takes the input from the game and whose destructor gives it back,
// also on an early return. The return to the title and the load from the sheet both wait until
// that frame has ended, then stop sounds and movie and clear the region selection before the
// interpreter gets another scenario.
enum Command : UINT {
  kCommandClearWindow = 2002,
  kCommandLoad = 32773,
  kCommandSave = 32774,
  kCommandProperties = 32775,
  kCommandHelp = 32776,
  kCommandReturnToTitle = 32800,
  kCommandExit = 32801,
  kCommandMessageSkip = 32802,
  kCommandAutoMode = 32803,
  kCommandWindowMode = 32804,
  kCommandSkipRead = 32811,
  kCommandLog = 32812,
};

// Commands of the accelerator table whose handler does nothing.
bool IsInertCommand(UINT id) { return (id >= 32783 && id <= 32786) || (id >= 32795 && id <= 32799); }

constexpr int kMusicSlot = 33;
constexpr BYTE kReadSkipBit = 0x02;
constexpr LONG kOpcodeMovie = 243;

// The top bit tells whether the key is down. The lowest bit is the toggle state, so a value of 1
// means a key that is up, and testing for non-zero would be wrong.
bool IsKeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

// On Windows another program can send these; nothing in the game issues them.
bool CGameWnd::TakesCommandFromOutside(UINT id) {
  switch (id) {
    case kCommandLoad:
    case kCommandSave:
    case kCommandProperties:
    case kCommandReturnToTitle:
    case kCommandExit:
    case kCommandLog: return true;
    default: return false;
  }
}

bool CGameWnd::IsGameOver() const { return quitConfirmed || (interpreter && interpreter->HasEnded()); }

bool CGameWnd::OnCommand(UINT id) {
  // True counts the command as taken although nothing is done; false is left for ids without a
  // case below.
  if (IsGameOver() || IsInertCommand(id)) return true;
  switch (id) {
    case kCommandWindowMode: OnWindowMode(); break;
    case kCommandClearWindow: OnClearWindow(); break;
    case kCommandProperties: RunSettingsSheet(0); break;
    case kCommandLoad: OnLoadOrSave(true); break;
    case kCommandSave: OnLoadOrSave(false); break;
    case kCommandHelp: OnHelp(); break;
    case kCommandMessageSkip: SetSkipMode(0); break;
    case kCommandSkipRead: OnSkipRead(); break;
    case kCommandLog:
      if (logAllowed == 1) OpenLog(0);
      break;
    case kCommandAutoMode:
      if (interpreter) interpreter->SetAutoMode(interpreter->IsAutoMode() ? 0 : 1);
      break;
    case kCommandReturnToTitle: OnReturnToTitle(); break;
    case kCommandExit: OnExit(); break;
    default: return false;
  }
  return true;
}

void CGameWnd::OnWindowMode() { SwitchWindowMode(g_appSettings->fullScreen ? 0 : 1, 0); }

void CGameWnd::OnClearWindow() {
  if (!CanHideMessageWindows()) return;
  // State 1 slides the windows out and any other state brings them back, which makes the command a
  // toggle.
  SlideShowHideAll(GetMessageWindowState() != 1 ? 0 : 1);
}

// Mode -1 ends the Ctrl skip, 0 toggles the ordinary skip, and any other value starts the Ctrl
// skip. With no skip running, mode 0 turns it on and cuts the voice; a second call turns it off
// and leaves the voice alone.
void CGameWnd::SetSkipMode(int mode) {
  if (!interpreter || IsGameOver()) return;
  if (mode == -1) {
    interpreter->SetCtrlSkip(0);
    return;
  }
  // Read before the mode changes below, because both the toggle and the showing of the windows
  // depend on the state before the call.
  const bool skipWasOff = !interpreter->IsSkipping(true);
  if (GetMessageWindowState() != 1 && skipWasOff && !menuOpen) OnClearWindow();
  bool skippingNow = true;
  if (mode == 0) {
    interpreter->SetSkipMode(skipWasOff ? 1 : 0);
    skippingNow = skipWasOff;
  } else {
    interpreter->SetCtrlSkip(1);
  }
  CSoundManager* sound = GetSoundManager();
  if (skippingNow && sound && sound->IsPlaying(CSoundManager::kVoiceSlot)) sound->Stop(CSoundManager::kVoiceSlot, 0);
}

void CGameWnd::OnSkipRead() {
  if (!interpreter) return;
  // The exclusive or flips one bit and keeps the others: 0x01 becomes 0x03, and 0x03 becomes 0x01
  // again.
  const BYTE state = interpreter->GetReadState() ^ kReadSkipBit;
  interpreter->SetReadState(state);
  if (state & kReadSkipBit) {
    // Turning the read skip on turns the ordinary skip off, so the two are not left on together.
    interpreter->SetSkipMode(0);
    CSoundManager* sound = GetSoundManager();
    if (sound && sound->IsPlaying(CSoundManager::kVoiceSlot)) sound->Stop(CSoundManager::kVoiceSlot, 0);
  }
  if (GetMessageWindowState() != 1 && !menuOpen) OnClearWindow();
}

// The scenario may have taken over the load and save commands with its own
// sub-scenarios; otherwise the save/load sheet opens on the pages asked for.
void CGameWnd::OnLoadOrSave(bool load) {
  if (g_appSettings->loadSaveByScript != 1) {
    // The argument is a bit mask: 1 asks for the load page, 2 for the save page.
    RunSaveLoadSheet(load ? 1 : 2);
    return;
  }
  if (!interpreter) return;
  // The call is registered before the click wait is released, so it is already in place when the
  // scenario moves on.
  interpreter->DeferSubScenarioCall(load ? "LOADSYS" : "SAVESYS");
  interpreter->ReleaseClickWaitForSystemCall();
}

void CGameWnd::OnHelp() {
  if (g_appSettings->helpFile.empty()) return;
  // The current directory belongs to the whole process, so the old one is kept here and put back
  // after the viewer call.
  const std::string kept = GetCurrentDirectoryPath();
  SetCurrentDirectoryA(g_appSettings->dataDir.c_str());
  // The game gives the screen back first, as when it loses the focus; only
  // when a viewer really opened, or nothing would bring the focus back.
  if (OpenHelpViewer(g_appSettings->helpFile.c_str())) OnActivateApp(FALSE);
  SetCurrentDirectoryA(kept.c_str());
}

void CGameWnd::OnReturnToTitle() {
  int answer;
  {
    ModalFrame frame(*this);
    answer = AfxMessageBox(g_languageTable.returnToTitleQuestion, MB_YESNO | MB_ICONQUESTION);
  }
  // The inner block has ended the frame by now, so the input and the right-click setting are
  // restored before the restart.
  if (answer == IDYES) ReturnToTitle();
}

void CGameWnd::ReturnToTitle() {
  SendMessage(kRefreshNotify);
  StopAnimations();
  if (CSoundManager* sound = GetSoundManager()) {
    for (int slot = 0; slot < CSoundManager::kEffectSlotCount; ++slot) sound->Stop(slot, 0);
    if (cursors) cursors->ClearOverride();
  }
  // False keeps StopRunningMovie from completing an instruction of the scenario that is about to
  // be left.
  StopRunningMovie(false);
  regions.regionMode = CClickRegions::kNoSelection;
  EndMessagesAndChoices();
  if (interpreter) interpreter->Restart("TITLE");
}

int CGameWnd::ConfirmExit() {
  // Tested before the frame is built, so a finished game asks no question and the caller is told
  // 0, as for No.
  if (IsGameOver()) return 0;
  ModalFrame frame(*this);
  return AfxMessageBox(g_languageTable.exitQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

// The exit command ends the game straight away: no WM_CLOSE, no quit screen.
void CGameWnd::OnExit() {
  if (!ConfirmExit()) return;
  SetMenu(GetSafeHwnd(), nullptr);
  // CloseWindow only minimizes the window; DestroyWindow is what ends it.
  CloseWindow(GetSafeHwnd());
  DestroyWindow();
}

// ---- The property sheets ------------------------------------------------------

void CGameWnd::RunSettingsSheet(int page) {
  SheetFrame frame(*this);
  settingsSheetOpen = 1;
  RunSettingsSheetDialog(page);
  settingsSheetOpen = 0;
}

void CGameWnd::RunSaveLoadSheet(int modes) {
  char savePath[260];
  GetSystemSavePath(savePath, sizeof savePath);
  // Each page needs its bit in the mask and its own condition. With modes 1 and no system save
  // file both flags are false, and no sheet opens.
  const bool saving = (modes & 2) && quickSaveEnabled;
  const bool loading = (modes & 1) && FileExists(savePath);
  // A sheet without a page would show nothing to choose.
  if (!saving && !loading) return;
  int endCode;
  {
    SheetFrame frame(*this);
    endCode = RunSaveLoadSheetDialog(saving, loading);
  }
  // Handled outside the block, after the sheet's frame has given the input back and ended the skip
  // of a released key.
  if (endCode == kSheetLoadedGame) RestartAfterSheetLoad();
}

// No program counter is saved: a loaded game goes on in the scenario "LOAD".
void CGameWnd::RestartAfterSheetLoad() {
  ResetViewModes();
  if (CSoundManager* sound = GetSoundManager()) {
    for (int slot = 0; slot <= CSoundManager::kVoiceSlot; ++slot) sound->Stop(slot, 0);
    if (cursors) cursors->ClearOverride();
  }
  StopRunningMovie(false);
  regions.regionMode = CClickRegions::kNoSelection;
  if (!interpreter) return;
  interpreter->ResetCallStacks();
  // The call stacks are already empty at this point, so a failed load leaves no place to go back
  // to and the window is closed.
  if (!interpreter->LoadScenario("LOAD")) {
    DestroyWindow();
    return;
  }
  interpreter->CompleteInstruction();
}

// The right click may already be off, as during a threaded fade, so its value is saved and later
// restored instead of being set to 1.
CGameWnd::ModalFrame::ModalFrame(CGameWnd& wnd) : wnd_(wnd), savedRightClick_(wnd.rightClickOn) {
  wnd_.EnableGameInput(0);
  wnd_.modalOpen = 1;
  wnd_.rightClickOn = 0;
  ResetMessageFilter();
}

CGameWnd::ModalFrame::~ModalFrame() {
  wnd_.EnableGameInput(1);
  wnd_.modalOpen = 0;
  wnd_.rightClickOn = savedRightClick_;
}

CGameWnd::SheetFrame::SheetFrame(CGameWnd& wnd)
    : wnd_(wnd), frame_(wnd), ctrlHeld_(IsKeyHeld(VK_CONTROL)), shiftHeld_(IsKeyHeld(VK_SHIFT)) {}

// A key released while the sheet had the input still ends its skip.
CGameWnd::SheetFrame::~SheetFrame() {
  // Counts only a key that was down when the sheet opened and is up now; one still held keeps its
  // skip. This body runs before the member frame_ is destroyed, so the game input is still off
  // here.
  if (ctrlHeld_ && !IsKeyHeld(VK_CONTROL)) wnd_.SetSkipMode(-1);
  if (shiftHeld_ && !IsKeyHeld(VK_SHIFT) && wnd_.interpreter) wnd_.interpreter->SetShiftMode(0);
}

// ---- Notifications ------------------------------------------------------------

bool CGameWnd::OnNotification(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MM_MCINOTIFY: OnMciNotify(wParam); return true;
    case kMusicEndNotify: OnMusicEnd(); return true;
    case kMovieEventNotify: OnMovieEvent(); return true;
    case kThreadPriorityNotify: SetUiThreadPriority(wParam); return true;
    case kSavePictureNotify: OnSavePicture(wParam, lParam); return true;
    case kCdFadeEndNotify: StopCd(); return true;
    case kRefreshNotify: return true;
    default: return false;
  }
}

void CGameWnd::OnMciNotify(WPARAM flags) {
  // MCI also notifies when a play is aborted or superseded. Only a successful end may count as the
  // end of the track.
  if (flags == MCI_NOTIFY_SUCCESSFUL && IsCdPlaying()) OnCdPlayEnded();
}

void CGameWnd::OnMusicEnd() {
  CSoundManager* sound = GetSoundManager();
  if (!sound) return;
  sound->Stop(kMusicSlot, 0);
  if (interpreter) interpreter->SetSoundSlotState(kMusicSlot, 0);
}

void CGameWnd::OnMovieEvent() {
  if (IsIconic() || !IsWindowVisible() || GetMovieState() != kMovieRunning) return;
  int result = PollMovieEvents();
  // A result of 1 gets one more poll after 200 ms, during which this thread stands still. Only a
  // 2, from either poll, stops the movie.
  if (result == 1) {
    Sleep(200);
    result = PollMovieEvents();
  }
  if (result != 2) return;
  // The instruction is completed only when the interpreter is waiting at the movie opcode;
  // otherwise some other pending instruction would be ended early.
  StopRunningMovie(interpreter && interpreter->GetPendingOpcode() == kOpcodeMovie);
}

void CGameWnd::OnSavePicture(WPARAM settings, LPARAM layer) {
  if (IsGameOver() || !settings) return;
  // A negative layer number addresses no layer.
  CSurface* surface = layer >= 0 ? LayerSurface(static_cast<int>(layer % 128)) : nullptr;
  std::string folder = g_appSettings->saveDir;
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  folder += "BMP\\";
  ModalFrame frame(*this);
  RunScreenSaveDialog(reinterpret_cast<void*>(settings), folder.c_str(), surface);
}

bool SetUiThreadPriority(WPARAM level) {
  static constexpr int kLevels[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST};
  // Levels 0 to 4 index the table, so 4 is the highest priority. Anything beyond, such as 7, gives
  // normal priority; the value is unsigned, so a converted negative number ends there too.
  const int priority = level < std::size(kLevels) ? kLevels[level] : THREAD_PRIORITY_NORMAL;
  return SetThreadPriority(GetCurrentThread(), priority) != FALSE;
}

// ---- What the interpreter asks of the window ------------------------------------

void CGameWnd::StopSoundSlot(int slot, bool release) {
  if (CSoundManager* sound = GetSoundManager()) sound->Stop(slot, release ? 1 : 0);
}

void CGameWnd::ClearCursorOverride() {
  if (cursors) cursors->ClearOverride();
}

void CGameWnd::SetCursorOverride(int id) {
  if (cursors) cursors->SetOverride(id);
}
