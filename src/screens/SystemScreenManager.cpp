/*
 * Owns the system screens and runs them as a stack of slot numbers. The opening methods go through
 * OpenSlot, which captures the game view if no screen is active, opens the screen and pushes its
 * slot. Tick then updates only the top screen, pops it when its update reports the end and wakes
 * the one below; input goes to the top screen alone. When the last screen is gone, the main window
 * gets its input and picture back. Joystick state is polled in the same tick and posted to the
 * main window as key messages.
 */
#include "screens/SystemScreenManager.h"

#include <algorithm>

#include "graphics/Surface.h"
#include "platform/api/Joystick.h"
#include "platform/api/VirtualKeys.h"
#include "platform/api/WindowMessages.h"
#include "screens/ConfirmScreen.h"
#include "screens/InfoPageScreen.h"
#include "screens/LoadScreen.h"
#include "screens/OptionScreen.h"
#include "screens/SaveScreen.h"
#include "screens/SystemMenuScreen.h"
#include "screens/TitleScreen.h"
#include "screens/ScreenHost.h"
#include "sound/SoundManager.h"
#include "ui/panel/PanelHost.h"
#include "ui/panel/UiPanel.h"

namespace {

// The keys that joystick bits 0 to 6 stand for; the further buttons post nothing.
constexpr UINT kJoystickKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_ESCAPE, VK_SPACE};
constexpr int kJoystickKeyCount = 7;

constexpr RECT kScreenRect{0, 0, CUiPanel::kScreenWidth, CUiPanel::kScreenHeight};

// Packs a point as mouse messages carry it, x in the low word and y in the high word: (10, 20)
// becomes 0x0014000A. The masks keep a negative x from spilling into y.
LPARAM PointParam(const POINT& pt) {
  return static_cast<LPARAM>((static_cast<DWORD>(pt.y) & 0xFFFF) << 16 | (static_cast<DWORD>(pt.x) & 0xFFFF));
}

}  // namespace

CSystemScreenManager::CSystemScreenManager() { std::fill(std::begin(stack), std::end(stack), -1); }

CSystemScreenManager::~CSystemScreenManager() { Destroy(); }

bool CSystemScreenManager::Create() {
  // Slot 5 gets no screen and stays null, which is why code that walks or looks up the slots tests
  // the pointer.
  screens[kOptions] = new COptionScreen;
  screens[kSave] = new CSaveScreen;
  screens[kLoad] = new CLoadScreen;
  screens[kConfirm] = new CConfirmScreen;
  screens[kMenu] = new CSystemMenuScreen;
  screens[kTitle] = new CTitleScreen;
  screens[kInfoPage] = new CInfoPageScreen;
  auto made = std::make_unique<CSurface>();
  // One column of thumbnails, 110 wide and 82 * 60 = 4920 rows high. It moves into the member
  // before the thumbnails are loaded, so GetThumbnailStrip already returns it by then.
  if (!made->Create32(kStripWidth, kStripRowsPerSlot * kStripSlots, 1)) return false;
  made->Clear(0, 0, 0);
  strip = std::move(made);
  ScreenHost().LoadAllThumbnails();
  joystickPresent = ProbeJoystick() ? 1 : 0;
  return true;
}

void CSystemScreenManager::Destroy() {
  for (CUiPanel*& screen : screens) {
    delete screen;
    // Clearing the pointers lets Destroy run again from the destructor after an explicit call.
    screen = nullptr;
  }
  snapshot.reset();
  strip.reset();
}

CUiPanel* CSystemScreenManager::GetScreen(int slot) const { return IsSlot(slot) ? screens[slot] : nullptr; }

int CSystemScreenManager::GetStackEntry(int index) const { return IsSlot(index) ? stack[index] : -1; }

CLoadScreen* CSystemScreenManager::LoadScreen() const { return static_cast<CLoadScreen*>(screens[kLoad]); }

COptionScreen* CSystemScreenManager::OptionScreen() const { return static_cast<COptionScreen*>(screens[kOptions]); }

CUiPanel* CSystemScreenManager::TopScreen() const { return top >= 0 ? GetScreen(stack[top]) : nullptr; }

bool CSystemScreenManager::Tick(DWORD now) {
  cursor = ScreenHost().GetCursorClientPosition();
  if (joystickPresent) PollJoystick(now);
  if (top < 0) {
    ReleaseEndedPanelSounds();
    return false;
  }
  // A stack entry whose slot holds no screen counts as ended and is popped like a finished one.
  if (CUiPanel* screen = TopScreen(); screen && screen->Update(now, &cursor)) return true;
  Pop();
  if (top >= 0) {
    // The uncovered screen is only activated in this tick; its first update comes with the next
    // one.
    if (CUiPanel* below = TopScreen()) below->Activate(&cursor);
    return true;
  }
  AfterLastScreenClosed();
  return false;
}

// Needs a stack that is not empty, since top is used as an index unchecked.
void CSystemScreenManager::Pop() {
  stack[top] = -1;
  --top;
}

void CSystemScreenManager::AfterLastScreenClosed() {
  // These flags are cleared only now, with the stack empty, because the title screen reads them
  // after the load or option screen has closed above it.
  if (CLoadScreen* load = LoadScreen()) load->ClearLoadDone();
  if (COptionScreen* options = OptionScreen()) options->ClearReturnedToTitle();
  CScreenHost& host = ScreenHost();
  host.FlushClickInput();
  // Tells the main window where the cursor is, since mouse moves went to the screens while they
  // were open.
  host.PostToMainWindow(WM_MOUSEMOVE, 0, PointParam(cursor));
  host.ActivateMessageWindows(cursor);
  PanelHost().RedrawNow(kScreenRect);
}

// A panel sound is let go on the first tick after it has been heard to end.
void CSystemScreenManager::ReleaseEndedPanelSounds() {
  CSoundManager* sounds = PanelHost().GetSoundManager();
  if (!sounds) return;
  for (int i = 0; i < kPanelSoundSlots; ++i) {
    const int slot = CUiPanel::kFirstPanelSoundSlot + i;
    // The latch records that a slot was heard playing, so a slot that has never played is not
    // released. Tick comes here only while no screen is open.
    if (sounds->IsPlaying(slot)) {
      panelSoundLatches[i] = 1;
    } else if (panelSoundLatches[i]) {
      sounds->Release(slot);
      panelSoundLatches[i] = 0;
    }
  }
}

// A new combination is posted at once, repeated after 500 ms and then every
// 30 ms while it stays; every posted key is released when nothing is held.
// A combination that shrinks keeps its keys down until then.
void CSystemScreenManager::PollJoystick(DWORD now) {
  const WORD bits = ReadJoystick();
  // The signed difference stays right when the clock wraps: with nextRepeat 0x10 and now
  // 0xFFFFFFF0 it is 32, so the repeat still waits. A key posted at 1000 sets 1500, and the first
  // poll after 1500 posts it again.
  if (bits == postedKeys && static_cast<LONG>(nextRepeat - now) >= 0) return;
  // Must come before PostJoystickKeys, which adds the bits to postedKeys; afterwards a new key
  // would look like a held one and get the short delay.
  nextRepeat = now + (bits == postedKeys ? kRepeatMs : kFirstRepeatMs);
  PostJoystickKeys(bits);
  if (bits == 0) ReleaseJoystickKeys();
}

void CSystemScreenManager::PostJoystickKeys(WORD bits) {
  for (int k = 0; k < kJoystickKeyCount; ++k) {
    const WORD bit = static_cast<WORD>(1 << k);
    if (!(bits & bit)) continue;
    ScreenHost().PostToMainWindow(WM_KEYDOWN, kJoystickKeys[k], kJoystickKeyMark);
    // Bits are added and never removed here, so ReleaseJoystickKeys can send a key-up for every
    // key that went down.
    postedKeys |= bit;
  }
}

void CSystemScreenManager::ReleaseJoystickKeys() {
  CScreenHost& host = ScreenHost();
  for (int k = 0; k < kJoystickKeyCount; ++k) {
    if (!(postedKeys & (1 << k))) continue;
    host.PostToMainWindow(WM_KEYUP, kJoystickKeys[k], 0);
    if (kJoystickKeys[k] == VK_RETURN) host.AcknowledgeClick();
  }
  postedKeys = 0;
}

bool CSystemScreenManager::NotifyGameLoaded() {
  for (CUiPanel* screen : screens) {
    // The first screen that reports failure ends the round, and the screens in later slots are not
    // told.
    if (screen && !screen->OnGameLoaded()) return false;
  }
  return true;
}

void CSystemScreenManager::SetScreenMode(int slot, int mode) {
  if (CUiPanel* screen = GetScreen(slot)) screen->SetMode(mode);
}

void CSystemScreenManager::SetScreenString(int slot, int stringSlot, const char* text) {
  if (CUiPanel* screen = GetScreen(slot)) screen->SetString(stringSlot, text);
}

// The snapshot is taken only when no screen is active; a screen already
// active is pushed once more without opening again. The stack holds eight.
template <typename OpenFn>
bool CSystemScreenManager::OpenSlot(int slot, OpenFn open) {
  // top is the index of the last entry, so 7 means that all eight places are taken.
  if (!IsSlot(slot) || top >= kSlotCount - 1) return false;
  // Screens stacked on one another share one snapshot. Capturing again for the second would
  // replace the picture the first is drawing into.
  if (!IsAnyScreenActive() && !CaptureSnapshot()) return false;
  bool result = true;
  // With an empty slot or an active screen, result stays true and the slot is still pushed; Tick
  // pops an empty one again.
  if (CUiPanel* screen = screens[slot]; screen && !screen->IsActive()) {
    screen->Activate(&cursor);
    result = open(*screen);
  }
  // Pushed only after the screen has opened, so a failed opening leaves the stack as it was.
  if (result) stack[++top] = slot;
  return result;
}

bool CSystemScreenManager::OpenOptions() {
  return OpenSlot(kOptions, [](CUiPanel& screen) { return screen.Open(); });
}

bool CSystemScreenManager::OpenSave() {
  return OpenSlot(kSave, [](CUiPanel& screen) { return screen.Open(); });
}

bool CSystemScreenManager::OpenLoad() {
  return OpenSlot(kLoad, [](CUiPanel& screen) { return screen.Open(); });
}

bool CSystemScreenManager::OpenMenu() {
  return OpenSlot(kMenu, [](CUiPanel& screen) { return screen.Open(); });
}

bool CSystemScreenManager::OpenConfirm(const char* text, ConfirmCallback callback, void* context) {
  // Capturing by reference is sound because OpenSlot calls the function before it returns and does
  // not keep it.
  return OpenSlot(kConfirm, [&](CUiPanel& screen) {
    return static_cast<CConfirmScreen&>(screen).OpenWithCallback(text, callback, context);
  });
}

bool CSystemScreenManager::OpenTitle(int variable) {
  return OpenSlot(kTitle, [&](CUiPanel& screen) { return static_cast<CTitleScreen&>(screen).OpenTitle(variable); });
}

bool CSystemScreenManager::OpenScreen(int slot, int argument) {
  return OpenSlot(slot, [&](CUiPanel& screen) { return screen.OpenArg(argument); });
}

bool CSystemScreenManager::IsAnyScreenActive() const {
  return std::any_of(std::begin(screens), std::end(screens), [](const CUiPanel* s) { return s && s->IsActive(); });
}

bool CSystemScreenManager::IsScreenActive(int slot) const {
  const CUiPanel* screen = GetScreen(slot);
  return screen && screen->IsActive();
}

bool CSystemScreenManager::IsLoadDone() const { return LoadScreen() && LoadScreen()->IsLoadDone(); }

bool CSystemScreenManager::IsReturnedToTitle() const { return OptionScreen() && OptionScreen()->IsReturnedToTitle(); }

bool CSystemScreenManager::ScreenAllowsWindowToggle(int slot) const {
  const CUiPanel* screen = GetScreen(slot);
  return screen && screen->AllowsWindowToggle();
}

bool CSystemScreenManager::AllowsWindowToggle() const {
  // Empty slots and inactive screens do not count, so the answer is true when no screen is active.
  return std::all_of(std::begin(screens), std::end(screens),
                     [](const CUiPanel* s) { return !s || !s->IsActive() || s->AllowsWindowToggle(); });
}

void CSystemScreenManager::Paint(HDC dc, const RECT* update) {
  if (!dc || !update || !snapshot) return;
  // The source point equals the corner of the update area, so each snapshot pixel lands at its own
  // place in the window. The snapshot outlives the last screen, so a non-null one does not mean
  // that a screen is open.
  snapshot->BltToDC(dc, *update, POINT{update->left, update->top});
}

void CSystemScreenManager::ResetScreen(int slot) {
  if (CUiPanel* screen = GetScreen(slot)) screen->Reset();
}

bool CSystemScreenManager::CaptureSnapshot() {
  // On failure the old snapshot is gone as well, and Paint draws nothing.
  snapshot = PanelHost().CaptureGameView();
  return snapshot != nullptr;
}

bool CSystemScreenManager::ProbeJoystick() {
  // The capture serves only as a test for a joystick and is given back at once; the state itself
  // is read by polling.
  if (joySetCapture(nullptr, JOYSTICKID1, 1, FALSE) != JOYERR_NOERROR) return false;
  joyReleaseCapture(JOYSTICKID1);
  return true;
}

// Only the exact extremes of an axis count as a direction.
WORD CSystemScreenManager::ReadJoystick() {
  WORD bits = 0;
  JOYINFOEX info;
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  // Eight buttons move to bits 4 to 11. The first one gives 0x10, bit 4, which kJoystickKeys maps
  // to VK_RETURN. If a read fails, its bits stay 0 and look like released controls.
  if (joyGetPosEx(JOYSTICKID1, &info) == JOYERR_NOERROR) bits |= static_cast<WORD>((info.dwButtons & 0xFF) << 4);
  JOYINFO position;
  JOYCAPSA caps;
  if (joyGetPos(JOYSTICKID1, &position) == JOYERR_NOERROR &&
      joyGetDevCapsA(JOYSTICKID1, &caps, sizeof caps) == JOYERR_NOERROR) {
    if (position.wYpos == caps.wYmin) bits |= kJoyUp;
    if (position.wYpos == caps.wYmax) bits |= kJoyDown;
    if (position.wXpos == caps.wXmin) bits |= kJoyLeft;
    if (position.wXpos == caps.wXmax) bits |= kJoyRight;
  }
  return bits;
}

bool CSystemScreenManager::PlaySystemSound(const char* name, int respectMute, int level) {
  // Refuses to play before Create has made the option screen and after Destroy.
  if (!screens[kOptions]) return false;
  return CUiPanel::PlaySystemSe(name, respectMute != 0, level);
}

void CSystemScreenManager::OnLButtonDown(UINT flags, const POINT* pt) {
  // Input is dropped while the stack is empty. A screen that opens another from its handler is no
  // longer the top one for the next message.
  if (CUiPanel* screen = TopScreen()) screen->OnLButtonDown(flags, pt);
}

void CSystemScreenManager::OnLButtonUp(UINT flags, const POINT* pt) {
  if (CUiPanel* screen = TopScreen()) screen->OnLButtonUp(flags, pt);
}

void CSystemScreenManager::OnRButtonDown(UINT flags, const POINT* pt) {
  if (CUiPanel* screen = TopScreen()) screen->OnRButtonDown(flags, pt);
}

void CSystemScreenManager::OnRButtonUp(UINT flags, const POINT* pt) {
  if (CUiPanel* screen = TopScreen()) screen->OnRButtonUp(flags, pt);
}

void CSystemScreenManager::OnMButtonDown(UINT flags, const POINT* pt) {
  if (CUiPanel* screen = TopScreen()) screen->OnMButtonDown(flags, pt);
}

void CSystemScreenManager::OnMButtonUp(UINT flags, const POINT* pt) {
  if (CUiPanel* screen = TopScreen()) screen->OnMButtonUp(flags, pt);
}

void CSystemScreenManager::OnMouseMove(UINT flags, const POINT* pt) {
  if (CUiPanel* screen = TopScreen()) screen->OnMouseMove(flags, pt);
}

void CSystemScreenManager::OnMouseWheel(UINT flags, int delta, const POINT* pt) {
  if (CUiPanel* screen = TopScreen()) screen->OnMouseWheel(flags, delta, pt);
}

void CSystemScreenManager::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (CUiPanel* screen = TopScreen()) screen->OnKeyDown(vk, repeat, flags);
}

void CSystemScreenManager::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
  if (CUiPanel* screen = TopScreen()) screen->OnKeyUp(vk, repeat, flags);
}
