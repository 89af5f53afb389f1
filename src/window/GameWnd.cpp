/*
 * Runs the game's main window and owns the subsystems behind it. CreateEx leads into OnCreate,
 * which builds them in order of dependence; WindowProc then turns messages into calls on them, and
 * OnDestroy and the destructor take them down. Handlers test the owned pointers, since creation
 * may stop early. Closing can take two WM_CLOSE messages: the first opens a question, and a yes
 * sets quitConfirmed and posts the second.
 */
#include "window/GameWnd.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "archive/ArchiveSet.h"
#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "data/ResourceIds.h"
#include "graphics/GraphicsArchiveSet.h"
#include "graphics/LayerManager.h"
#include "graphics/MoviePlayer.h"
#include "interpreter/ArchiveScenarioSource.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Clock.h"
#include "platform/api/MessageBox.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/WinApp.h"
#include "platform/api/WindowDC.h"
#include "propsheets/PropSheetHost.h"
#include "save/SaveRecord.h"
#include "save/SystemSaveFile.h"
#include "screens/ConfirmScreen.h"
#include "screens/SystemScreenManager.h"
#include "sound/AudioSystem.h"
#include "sound/CdAudioPlayer.h"
#include "sound/MixerVolume.h"
#include "ui/message/PopupLogWnd.h"
#include "ui/message/PopupMessageWnd.h"
#include "window/CursorManager.h"
#include "window/MainWindowHosts.h"
#include "window/MessageFilter.h"
#include "window/PopupMenuHolder.h"

CGameWnd* g_gameWnd = nullptr;

namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
constexpr DWORD kWindowedStyle = kFullScreenStyle | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Deletes an owned object and clears its pointer, so nothing later in the
// teardown reaches a deleted object.
template <typename T>
void DeleteOwned(T*& object) {
  delete object;
  object = nullptr;
}

// The window's accelerator table: F1 help and Alt+Enter the display mode; the
// other keys give commands whose handler does nothing.
HACCEL LoadGameAccelerators() {
  const ACCEL table[] = {
      {FVIRTKEY, VK_F1, 32776},
      {FVIRTKEY | FALT, VK_RETURN, 32804},
      {FVIRTKEY, VK_F9, 32783},
      {FVIRTKEY, VK_F10, 32784},
      {FVIRTKEY, VK_F11, 32785},
      {FVIRTKEY | FCONTROL, '2', 32786},
      {FVIRTKEY | FCONTROL, '3', 32795},
      {FVIRTKEY | FCONTROL, '5', 32796},
      {FVIRTKEY | FCONTROL, '6', 32797},
      {FVIRTKEY | FCONTROL, '7', 32798},
  };
  return CreateAcceleratorTableA(table, static_cast<int>(std::size(table)));
}

}  // namespace

CGameWnd::CGameWnd() : accelerators(LoadGameAccelerators()) { InstallMainWindowHosts(); }

BOOL CGameWnd::PreTranslateMessage(MSG* msg) {
  // TRUE stops the key message here, so a key that became a command does not also reach WindowProc
  // as ordinary input.
  if (accelerators && TranslateAcceleratorA(GetSafeHwnd(), accelerators, msg)) return TRUE;
  return CWnd::PreTranslateMessage(msg);
}

CGameWnd::~CGameWnd() {
  // The filter and the hosts are removed first, while the objects they may reach still exist.
  RemoveMessageFilter();
  RemoveMainWindowHosts();
  SetPropSheetHost(nullptr);
  // The interpreter goes before the objects it works with, and the layer manager before the
  // graphics and DATA sets it was given.
  DeleteOwned(interpreter);
  DeleteOwned(layers);
  DeleteOwned(graphicsSet);
  DeleteOwned(audio);
  DeleteOwned(midiSet);
  DeleteOwned(musicSet);
  DeleteOwned(seSet);
  DeleteOwned(voiceSet);
  DeleteOwned(dataSet);
  DeleteOwned(movie);
  DeletePopups();
  // The cursor manager still points at the DATA set deleted above; this order holds only as long
  // as its destructor does not use that set.
  DeleteOwned(cursors);
  DeleteOwned(cdPlayer);
  DeleteOwned(mixer);
  if (popupMenu) popupMenu->Destroy();
  DeleteOwned(popupMenu);
  DeleteOwned(screens);
  delete clipRect;
  clipRect = nullptr;
  DestroyAcceleratorTable(accelerators);
  accelerators = nullptr;
}

BOOL CGameWnd::Create() {
  DWORD style = g_appSettings->fullScreen ? kFullScreenStyle : kWindowedStyle;
  RECT outer = {0, 0, kClientWidth, kClientHeight};
  // The rectangle grows outwards from an 800 x 600 client area, so left and top can become
  // negative and the window size has to be taken from the differences below. FALSE: the window has
  // no menu bar.
  AdjustWindowRect(&outer, style, FALSE);
  if (!CreateEx(0, g_appSettings->className.c_str(), g_appSettings->title.c_str(), style, 0, 0, outer.right - outer.left,
                outer.bottom - outer.top, nullptr, nullptr))
    return 0;
  ShowWindow(SW_SHOWNORMAL);
  // The popup text windows are objects only: no window is made for them.
  choicePopup = new CPopupChoiceWnd(this);
  // CreateEx has already run OnCreate by now, so nothing called from there can count on the
  // popups.
  for (CPopupMessageWnd*& popup : messagePopups) popup = new CPopupMessageWnd(this);
  logPopup = new CPopupLogWnd(this);
  InstallMessageFilter();
  return 1;
}

void CGameWnd::DeletePopups() {
  DeleteOwned(logPopup);
  DeleteOwned(choicePopup);
  for (CPopupMessageWnd*& popup : messagePopups) DeleteOwned(popup);
}

// A number outside the table gives null, so callers have to check the result.
CPopupMessageWnd* CGameWnd::GetMessagePopup(int n) {
  return n >= 0 && n < kMessagePopupCount ? messagePopups[n] : nullptr;
}

LRESULT CGameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATEAPP: OnActivateApp(static_cast<BOOL>(wParam)); return 0;
    case WM_ACTIVATE: OnActivate(static_cast<UINT>(wParam)); return 0;
    case WM_CREATE: return OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))); return 0;
    case WM_MOVE: OnMove(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SETCURSOR:
      return OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(static_cast<DWORD>(lParam)),
                         HIWORD(static_cast<DWORD>(lParam)));
    case WM_COMMAND:
      if (OnCommand(LOWORD(static_cast<DWORD>(wParam)))) return 0;
      return Default();
    default:
      // OnNotification is asked only when RouteInput did not take the message; what neither takes
      // gets the default handling.
      if (RouteInput(message, wParam, lParam) || OnNotification(message, wParam, lParam)) return 0;
      return Default();
  }
}

int CGameWnd::OnCreate(CREATESTRUCTA*) {
  // A result of -1 from here on makes CreateEx fail, and Create then returns 0. What was built up
  // to that point stays in the members until the destructor deletes it.
  if (Default() == -1) return -1;
  created = 1;
  movie = new CMoviePlayer(GetSafeHwnd());
  CreateCdPlayerAndMixer();
  if (!CreateAudio()) return -1;
  if (!CreateLayerManager()) return -1;
  if (!BuildGraphicsSet()) return ShowGraphicsArchiveFailure();
  layers->SetGraphicsSet(graphicsSet);
  BuildArchiveSets();
  layers->SetDataSet(dataSet);
  g_appSettings->HasMusicArchive();
  if (g_appSettings->fullScreen) ShowWindow(SW_SHOW);
  char savePath[260];
  GetSystemSavePath(savePath, sizeof savePath);
  g_systemSaveFile.Open(savePath);
  if (!CreateInterpreter()) return -1;
  cursors = new CCursorManager(dataSet);
  // The manager was given the DATA set, so it can only be made after BuildArchiveSets. Id -2 is
  // slot 12, the system arrow, and replaces the up arrow as the default.
  cursors->SetDefault(-2);
  popupMenu = new CPopupMenuHolder;
  // Without its screens the game still runs.
  screens = new CSystemScreenManager;
  screens->Create();
  return 0;
}

// The screen object with its pages, made on the window's device context.
bool CGameWnd::CreateLayerManager() {
  layers = new CLayerManager;
  HDC dc = ::GetDC(GetSafeHwnd());
  // The device context is needed only while the pages are made and is released whether or not that
  // worked.
  const UINT created = layers->CreatePages(dc);
  ::ReleaseDC(GetSafeHwnd(), dc);
  return created != 0;
}

bool CGameWnd::BuildGraphicsSet() {
  graphicsSet = new CGraphicsArchiveSet;
  // A set that builds but holds no archive also counts as a failure.
  return graphicsSet->Build(g_appSettings->dataDir.c_str(), g_appSettings->graphicsBase.c_str()) && graphicsSet->count > 0;
}

// The other kinds: a missing one is no error, the game runs without it.
void CGameWnd::BuildArchiveSets() {
  CArchiveSet** sets[] = {&midiSet, &musicSet, &seSet, &voiceSet, &dataSet};
  const std::string* folders[] = {&g_appSettings->dataDir, &g_appSettings->dataDir, &g_appSettings->dataDir,
                                  &g_appSettings->voiceDir, &g_appSettings->dataDir};
  const std::string* bases[] = {&g_appSettings->midiBase, &g_appSettings->musicBase, &g_appSettings->seBase,
                                &g_appSettings->voiceBase, &g_appSettings->dataBase};
  // The three arrays are read by the same index, so a new kind needs an entry at the same place in
  // each. Index 3, the voices, is the one with a folder of its own.
  for (size_t i = 0; i < std::size(sets); ++i) {
    *sets[i] = new CArchiveSet;
    (*sets[i])->Build(folders[i]->c_str(), bases[i]->c_str());
  }
}

// The interpreter reads its scenarios from its own archive set; without one
// (it has said so) the game cannot run.
bool CGameWnd::CreateInterpreter() {
  auto source = std::make_unique<CArchiveScenarioSource>(g_appSettings->dataDir.c_str(), g_appSettings->scenarioBase.c_str());
  interpreter = new CScenarioInterpreter(*this, std::move(source), g_appSettings->scenarioBase.c_str(),
                                         g_appSettings->startScenario.c_str());
  // The interpreter stays in its member even when it is not ready; the destructor deletes it.
  return interpreter->IsReady();
}

// No archive of images: nothing of the game can be shown.
int CGameWnd::ShowGraphicsArchiveFailure() {
  std::string format = LoadTableString(kStringConnectedFileUnusable);
  // The name takes the place of the format's placeholder, so the two lengths plus a terminator are
  // enough for a format that takes this one string.
  std::vector<char> text(format.size() + g_appSettings->graphicsBase.size() + 1);
  std::snprintf(text.data(), text.size(), format.c_str(), g_appSettings->graphicsBase.c_str());
  BYTE savedRightClick = rightClickOn;
  // The message box runs its own message loop, so window messages can arrive before it returns;
  // the flags are set for that time and the right-click setting is put back afterwards.
  modalOpen = 1;
  rightClickOn = 0;
  AfxMessageBox(text.data(), MB_ICONSTOP);
  modalOpen = 0;
  rightClickOn = savedRightClick;
  return -1;
}

// The close box asks first; while the question is open a further close is
// ignored, and a question that cannot open lets the window close. A playing
// movie closes the game at once.
void CGameWnd::OnClose() {
  if (!quitConfirmed && movie && movie->state != CMoviePlayer::kRunning) {
    // Without this test a second click on the close box would open the question again on top of
    // itself.
    if (screens && screens->IsScreenActive(CSystemScreenManager::kConfirm)) return;
    if (OpenQuitConfirmation()) return;
  }
  // Set on every way out, so a WM_CLOSE that still arrives later does not ask again.
  quitConfirmed = 1;
  if (popupMenu) popupMenu->Destroy();
  DeleteOwned(popupMenu);
  Default();
}

namespace {

int QuitConfirmCallback(int answer, void* context) {
  auto* wnd = static_cast<CGameWnd*>(context);
  if (!wnd) return 1;
  // The close is posted, not sent, so this callback returns before the window goes. OnClose then
  // finds quitConfirmed set and skips the question.
  if (answer == 1) {
    wnd->quitConfirmed = 1;
    wnd->PostMessage(WM_CLOSE);
  } else if (CScenarioInterpreter* interpreter = wnd->GetInterpreter()) {
    // The click that answered must not also end a click wait.
    interpreter->SetButtonUpLatch();
  }
  return 1;
}

}  // namespace

bool CGameWnd::OpenQuitConfirmation() {
  if (!screens) return false;
  screens->SetScreenMode(CSystemScreenManager::kConfirm, CConfirmScreen::kQuit);
  // False from here makes OnClose go on and close the window. The window passes itself as the
  // context, which the callback casts back.
  return screens->OpenConfirm(g_languageTable.closeQuitQuestion, QuitConfirmCallback, this);
}

bool CGameWnd::IsSystemScreenOpen() { return screens && screens->IsAnyScreenActive(); }

void CGameWnd::OnDestroy() {
  SetDisplayMode(0, 0);
  SendMessage(kRefreshNotify);
  // The flags are saved here because the interpreter is still alive; the destructor deletes it
  // later.
  if (interpreter) interpreter->SaveMessageFlags();
  destroying = 1;
  if (clipRect) {
    DeleteOwned(clipRect);
    // Clipping holds for the whole desktop, so it has to be lifted when the window that asked for
    // it goes.
    ClipCursor(nullptr);
  }
  if (CSoundManager* sound = GetSoundManager()) sound->Stop(CSoundManager::kMusicSlot, 0);
  // A movie still playing is released with the player itself.
  if (movie && movie->state != CMoviePlayer::kRunning) {
    displayRestoreArmed = 0;
    movie->Stop(0);
    movie->Release();
  }
  RestoreSavedMixerLevels();
  // Waits in steps of 100 ms, at least one, until the fade thread has cleared its flag, so that
  // the window does not finish its destruction while that thread runs.
  do {
    Sleep(100);
  } while (fadeThreadRunning.load());
  Default();
}

void CGameWnd::OnPaint() {
  PAINTSTRUCT paint;
  // BeginPaint also marks the update region as valid; without it Windows would keep sending
  // WM_PAINT.
  BeginPaint(GetSafeHwnd(), &paint);
  const RECT& update = paint.rcPaint;
  const bool hasUpdate = update.right > update.left && update.bottom > update.top;
  // An open system screen takes over the whole painting, and the layers are not drawn beneath it.
  if (IsSystemScreenOpen()) {
    screens->Paint(paint.hdc, &paint.rcPaint);
  } else if (layers) {
    // An empty update rectangle is passed on as null.
    layers->Paint(paint.hdc, hasUpdate ? &update : nullptr);
  }
  EndPaint(GetSafeHwnd(), &paint);
}

void CGameWnd::ClearButtonState() {
  leftDown = 0;
  rightDown = 0;
  middleDown = 0;
}

int CGameWnd::ShowMessageBox(const char* text, UINT type) {
  return ShowMessageBoxCaption(text, g_appSettings->title.c_str(), type);
}

int CGameWnd::ShowMessageBoxCaption(const char* text, const char* caption, UINT type) {
  // The frame lives until the end of the function, so it covers the whole time the box is open and
  // ends on every way out.
  ModalFrame frame(*this);
  return MessageBox(text, caption, type);
}

void CGameWnd::EnableGameInput(int) {}

void CGameWnd::RedrawNow(const RECT* rect, BOOL erase) {
  InvalidateRect(rect, erase);
  // UpdateWindow has WM_PAINT handled before it returns, instead of leaving it until the message
  // queue is empty.
  UpdateWindow();
}

int CGameWnd::GetSystemSavePath(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  std::memset(buffer, 0, static_cast<size_t>(size));
  std::string path = g_appSettings->saveDir + CSystemSaveFile::kFileName;
  // One byte less than the buffer is copied at most, so the zeroing above leaves a terminator. A
  // buffer of 260 takes 259 characters and a longer path is cut; the result is the number copied.
  size_t count = std::min(path.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, path.data(), count);
  return static_cast<int>(count);
}

DWORD CGameWnd::GetSaveRecordSize(bool all) {
  // The size depends on the interpreter's tables, so 0 stands for not known yet.
  if (!interpreter || !interpreter->GetFlags() || !interpreter->GetVariables()) return 0;
  // Flags are counted as bits and rounded up to whole bytes: 8 flags take 1 byte, 9 take 2.
  DWORD flagBytes = (interpreter->GetFlags()->GetFlagCount() + 7) / 8;
  auto one = static_cast<DWORD>(SaveRecordSize(flagBytes, static_cast<size_t>(interpreter->GetVariables()->GetCount())));
  return all ? one * CSystemSaveFile::kSlotCount : one;
}

DWORD CGameWnd::GetSaveDataStart(bool fromFile) const {
  return fromFile ? g_systemSaveFile.GetDataStart() : 4;
}

void CGameWnd::ResumeInterpreter() {
  if (interpreter) interpreter->CompleteInstruction();
}

bool CGameWnd::IsActiveWindow() const { return GetActiveWindow() == GetSafeHwnd(); }

bool CGameWnd::IsShowingGame() const { return IsWindowVisible() && !IsIconic(); }

bool CGameWnd::ClickEndsSkip() { return g_appSettings->clickEndsSkip != 0; }

void CGameWnd::SetQuickKeySwitch(BYTE value) {
  // 1 turns on both quick keys, another nonzero value only saving, and 0 turns saving off; loading
  // keeps its state in the last two cases.
  quickSaveEnabled = value != 0 ? 1 : 0;
  if (value == 1) quickLoadEnabled = 1;
}
