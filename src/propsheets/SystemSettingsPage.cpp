/*
 * Edits message display, text speed and sound levels on a page copy of the application's settings.
 * The constructor takes the copy, DoDataExchange puts it on the controls and disables what the
 * settings or absent devices rule out, and the click and scroll handlers change the copy while
 * already acting on the sound. OnOK compares the copy with the application's values, acts on the
 * differences and then stores it; OnCancel undoes the audible changes from the values still
 * stored. The sound manager, interpreter, mixer and archives come from PropSheetHost when needed
 * and may be null.
 */
#include "propsheets/SystemSettingsPage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/ArchiveSet.h"
#include "data/AppSettings.h"
#include "data/LanguageTable.h"
#include "graphics/LayerManager.h"
#include "interpreter/ScenarioInterpreter.h"
#include "platform/api/Random.h"
#include "platform/api/WinApp.h"
#include "platform/api/Window.h"
#include "propsheets/PageFont.h"
#include "propsheets/PropSheetHost.h"
#include "sound/AudioSystem.h"
#include "sound/CdAudioPlayer.h"
#include "sound/MixerVolume.h"
#include "sound/SoundManager.h"
#include "ui/message/MessageWindowSet.h"

namespace {

// Slot 33 carries the streamed music and slot 34 the test effect; both are addressed apart from
// the loops over the effect slots.
constexpr int kMusicSlot = 33;
constexpr int kTestSlot = 34;
constexpr int kSynthesizerLine = 1;
constexpr int kCdLines = 2;
// Music modes as GetBgmMode reports them: 2 plays through sound slot 33, 4 through the CD player.
constexpr BYTE kStreamedMusic = 2;
constexpr BYTE kCdMusic = 4;
constexpr BYTE kSlotStopped = 0;
constexpr BYTE kSlotResumed = 2;

CSoundManager* Sound() { return PropSheetHost().SoundManager(); }

void TellSlotState(int slot, BYTE state) {
  if (CScenarioInterpreter* interpreter = PropSheetHost().Interpreter()) interpreter->SetSoundSlotState(slot, state);
}

// Without an interpreter the mode is 0, so the music controls then depend on the settings alone
// and no music is restarted.
BYTE MusicMode() {
  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  return interpreter ? interpreter->GetBgmMode() : 0;
}

// True implies that an interpreter exists; OnOK relies on this when it asks for the loop mode
// without a null test.
bool MusicFlagSet() {
  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  return interpreter && interpreter->IsBgmPlaying();
}

void SetMixerLevel(int line, BYTE level) {
  if (CMixerVolume* mixer = PropSheetHost().Mixer()) mixer->SetLevel(line, level);
}

// The level sliders run to 256 but a level is one byte, so the last position is cut to 255; a
// plain cast would turn 256 into 0.
BYTE LevelOfPosition(int position) { return static_cast<BYTE>(std::clamp(position, 0, 255)); }

}  // namespace

CSystemSettingsPage::CSystemSettingsPage(UINT templateId) : CPropertyPage(templateId) {
  AppSettings& app = *g_appSettings;
  textOn = app.textOn != 0;
  textRadioAllowed = app.textRadioAllowed != 0;
  voiceRadioAllowed = app.voiceRadioAllowed != 0;
  textVoiceRadioAllowed = app.textVoiceRadioAllowed != 0;
  speedControlAllowed = app.speedControlAllowed != 0;
  seTestAllowed = app.seTestAllowed != 0;
  voiceTestAllowed = app.voiceTestAllowed != 0;
  musicLevel = app.musicVolume;
  seLevel = app.seVolume;
  voiceLevel = app.voiceVolume;
  // The slider runs opposite to the stored speed: a stored 1 shows as position 2, and OnOK turns
  // it back with 3 - 2 = 1.
  speed = static_cast<BYTE>(3 - app.textSpeed);
  // Must come after seTestAllowed is copied, since a missing or unloadable test sound clears that
  // flag again.
  LoadSoundEffectTest();
  musicOn = app.musicOn;
  seOn = app.seOn;
  voiceOn = app.voiceOn;
}

CSystemSettingsPage::~CSystemSettingsPage() {
  // The page owns the font, which is still null if OnInitDialog never ran.
  if (font) DeleteObject(font);
}

// "SETEST" of the sound-effect archives becomes the test sound in slot 34.
void CSystemSettingsPage::LoadSoundEffectTest() {
  AppSettings& app = *g_appSettings;
  CSoundManager* sound = Sound();
  if (!sound) {
    app.seTestAllowed = 0;
    return;
  }
  CArchiveSet* set = PropSheetHost().SoundEffectSet();
  if (!set || !set->Find("SETEST", true)) {
    seTestAllowed = 0;
    // The application's flag is cleared too because OnSeCheck reads that one, not the page's copy,
    // when it enables the test button.
    app.seTestAllowed = 0;
    return;
  }
  CAudioSystem* audio = PropSheetHost().AudioSystem();
  // A negative length becomes 0 here; cast directly to DWORD it would turn into a huge size.
  const DWORD length = static_cast<DWORD>(std::max<LONG>(set->GetLength(), 0));
  if (!audio || audio->LoadSoundToSlot(set->current, length, kTestSlot) != 1) {
    AfxMessageBox(g_languageTable.seFileNotLoaded, MB_OK);
    seTestAllowed = 0;
    app.seTestAllowed = 0;
  }
  // Reached after a successful load and a failed one alike, so the item opened by Find does not
  // stay open.
  set->CloseItem();
}

BOOL CSystemSettingsPage::OnInitDialog() {
  font = CreatePageFont();
  SetFont(font);
  CPropertyPage::OnInitDialog();
  return TRUE;
}

void CSystemSettingsPage::EnableItem(int id, bool enable) {
  if (CDialogItem* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void CSystemSettingsPage::SetItemCheck(int id, int state) {
  if (FindControl(id)) CheckDlgButton(id, state);
}

// Binds the controls, exchanges the three switches, then sets the sliders and enabled states from
// the page's fields. The Exchange helpers disable controls but do not enable any; switching them
// back on is left to the click handlers.
void CSystemSettingsPage::DoDataExchange(CDataExchange* dx) {
  const bool hasSound = Sound() != nullptr;
  AppSettings& app = *g_appSettings;
  DDX_Control(dx, kSpeedSlider, speedSlider);
  DDX_Control(dx, kMusicSlider, musicSlider);
  DDX_Control(dx, kSeSlider, seSlider);
  DDX_Control(dx, kVoiceSlider, voiceSlider);
  DDX_Control(dx, kMusicCheck, musicCheck);
  DDX_Control(dx, kSeCheck, seCheck);
  DDX_Control(dx, kVoiceCheck, voiceCheck);
  DDX_Control(dx, kSeTest, seTestButton);
  DDX_Control(dx, kVoiceTest, voiceTestButton);
  DDX_Check(dx, kMusicCheck, musicOn);
  DDX_Check(dx, kSeCheck, seOn);
  DDX_Check(dx, kVoiceCheck, voiceOn);

  speedSlider.SetRange(0, 3, FALSE);
  speedSlider.SetTicFreq(1);
  speedSlider.SetPageSize(1);
  speedSlider.SetPos(speed);
  const struct {
    CSliderCtrl& slider;
    BYTE level;
  } levels[] = {{musicSlider, musicLevel}, {seSlider, seLevel}, {voiceSlider, voiceLevel}};
  for (const auto& l : levels) {
    // The range goes first because a trackbar limits its position to the range in force.
    l.slider.SetRange(0, 256, FALSE);
    l.slider.SetTicFreq(16);
    l.slider.SetPageSize(16);
    l.slider.SetPos(l.level);
  }

  if (!hasSound || !voiceRadioAllowed) EnableItem(kVoiceOnlyRadio, false);
  if (!textRadioAllowed) EnableItem(kTextRadio, false);
  if (!hasSound || !textVoiceRadioAllowed || !app.voiceAvailable) {
    EnableItem(kTextVoiceRadio, false);
    // Message mode 1 hides the combined radio further down, so a page with both text and voice on
    // falls back to voice only.
    if (app.messageMode == 1 && voiceOn && textOn) textOn = 0;
  }
  if (!speedControlAllowed) speedSlider.EnableWindow(FALSE);
  ExchangeMusicControls(hasSound);
  ExchangeSoundEffectControls(hasSound);
  ExchangeVoiceControls(hasSound);
  if (app.messageMode != 2) CheckMessageModeRadio(hasSound);
  // The shift is relative to the radio's current place, so radiosMoved limits it to one time;
  // another exchange would push the radios 100 and 60 further right.
  if (app.messageMode == 1 && !radiosMoved) {
    radiosMoved = 1;
    if (CDialogItem* both = GetDlgItem(kTextVoiceRadio)) both->ShowWindow(SW_HIDE);
    const struct {
      int id;
      int by;
    } moves[] = {{kTextRadio, 100}, {kVoiceOnlyRadio, 60}};
    for (const auto& move : moves)
      if (CDialogItem* radio = GetDlgItem(move.id)) {
        RECT r;
        radio->GetWindowRect(&r);
        radio->MoveWindow(r.left + move.by, r.top, r.right - r.left, r.bottom - r.top, TRUE);
      }
  }
}

// Mode 0 has no device to check, mode 1 leaves the controls as they are, and an unknown mode
// disables both. In the other two modes a missing device also clears musicOn, so that OnOK stores
// music as off.
void CSystemSettingsPage::ExchangeMusicControls(bool hasSound) {
  const bool allowed = g_appSettings->musicControlsAllowed != 0;
  bool device = hasSound;
  switch (MusicMode()) {
    case 0:
      if (!(musicOn && allowed)) musicSlider.EnableWindow(FALSE);
      if (!allowed) musicCheck.EnableWindow(FALSE);
      return;
    case 1: return;
    // CD music depends on the CD player and not on the sound manager, so device is replaced before
    // the shared case.
    case kCdMusic: device = PropSheetHost().CdPlayer() != nullptr; [[fallthrough]];
    case kStreamedMusic:
      if (!(device && musicOn && allowed)) musicSlider.EnableWindow(FALSE);
      if (!(device && allowed)) musicCheck.EnableWindow(FALSE);
      if (!device) musicOn = 0;
      return;
    default:
      musicSlider.EnableWindow(FALSE);
      musicCheck.EnableWindow(FALSE);
      return;
  }
}

void CSystemSettingsPage::ExchangeSoundEffectControls(bool hasSound) {
  const bool allowed = g_appSettings->seControlsAllowed != 0;
  if (hasSound && seOn && allowed) {
    if (!seTestAllowed) seTestButton.EnableWindow(FALSE);
    return;
  }
  seSlider.EnableWindow(FALSE);
  seTestButton.EnableWindow(FALSE);
  // The box stays usable when the effects are merely switched off, or the user could not switch
  // them on again.
  if (!(hasSound && allowed)) seCheck.EnableWindow(FALSE);
  if (!hasSound) seOn = 0;
}

void CSystemSettingsPage::ExchangeVoiceControls(bool hasSound) {
  const bool allowed = g_appSettings->voiceControlsAllowed != 0;
  const bool voiceData = g_appSettings->voiceAvailable != 0;
  if (voiceOn && allowed && voiceData) {
    if (!voiceTestAllowed) voiceTestButton.EnableWindow(FALSE);
    return;
  }
  voiceSlider.EnableWindow(FALSE);
  voiceTestButton.EnableWindow(FALSE);
  if (!(hasSound && allowed && voiceData)) voiceCheck.EnableWindow(FALSE);
  if (!hasSound) {
    voiceOn = 0;
    // Turning the voice off here must come with text on, or messages would be neither shown nor
    // heard.
    textOn = 1;
  }
}

// One radio of the message mode is checked, the others cleared; none keeps a tab stop.
void CSystemSettingsPage::CheckMessageModeRadio(bool hasSound) {
  const int radios[] = {kVoiceOnlyRadio, kTextRadio, kTextVoiceRadio};
  // textOn decides first: when it is clear the choice is voice only, even if voiceOn is clear too.
  // With text and voice on but no sound manager, plain text is chosen.
  const int chosen = !textOn ? kVoiceOnlyRadio : (hasSound && voiceOn) ? kTextVoiceRadio : kTextRadio;
  for (int id : radios) {
    if (CDialogItem* radio = GetDlgItem(id)) radio->ModifyStyle(WS_TABSTOP, 0);
    SetItemCheck(id, id == chosen ? BST_CHECKED : BST_UNCHECKED);
  }
}

bool CSystemSettingsPage::OnControlNotify(WORD id, WORD code) {
  if (code != BN_CLICKED) return false;
  switch (id) {
    case kTextRadio: OnTextMode(); return true;
    case kVoiceOnlyRadio: OnVoiceMode(); return true;
    case kTextVoiceRadio: OnTextVoiceMode(); return true;
    case kMusicCheck: OnBgmCheck(); return true;
    case kSeCheck: OnSeCheck(); return true;
    case kVoiceCheck: OnVoiceCheck(); return true;
    case kVoiceTest: OnVoiceTest(); return true;
    case kSeTest: OnSeTest(); return true;
    default: return false;
  }
}

// The position is read from the control, not from the message's argument. Levels are applied at
// once, while the speed is just kept until OnOK. Controls other than the four sliders return
// before SetModified and so do not mark the page as changed.
void CSystemSettingsPage::OnHScroll(UINT, UINT, CDialogItem* bar) {
  if (!bar) return;
  CSliderCtrl slider;
  slider.Attach(this, static_cast<WORD>(bar->GetDlgCtrlID()));
  const int position = slider.GetPos();
  switch (bar->GetDlgCtrlID()) {
    case kSpeedSlider: speed = static_cast<BYTE>(std::clamp(position, 0, 3)); break;
    case kMusicSlider:
      musicLevel = LevelOfPosition(position);
      ApplyMusicLevel(musicLevel);
      break;
    case kSeSlider:
      seLevel = LevelOfPosition(position);
      ApplySoundEffectLevel(seLevel);
      break;
    case kVoiceSlider:
      voiceLevel = LevelOfPosition(position);
      if (CSoundManager* sound = Sound(); sound && sound->IsPlaying(CSoundManager::kVoiceSlot)) sound->SetVolume(CSoundManager::kVoiceSlot, voiceLevel);
      break;
    default: return;
  }
  SetModified(TRUE);
}

void CSystemSettingsPage::ApplyMusicLevel(BYTE level) {
  SetMixerLevel(kSynthesizerLine, level);
  if (CSoundManager* sound = Sound()) sound->SetVolume(kMusicSlot, level);
  SetMixerLevel(kCdLines, level);
}

void CSystemSettingsPage::ApplySoundEffectLevel(BYTE level) {
  CSoundManager* sound = Sound();
  if (!sound) return;
  // A slot that is fading out is left alone, because a new volume would interfere with its fade.
  for (int slot = 0; slot < CSoundManager::kEffectSlotCount; ++slot)
    if (!sound->IsFadingOut(slot)) sound->SetVolume(slot, level);
  sound->SetVolume(kTestSlot, level);
}

void CSystemSettingsPage::SilenceSoundEffects() {
  CSoundManager* sound = Sound();
  if (!sound) return;
  for (int slot = 0; slot < CSoundManager::kEffectSlotCount; ++slot) {
    // Loops are paused rather than stopped so that ResumeSoundEffects can find them through
    // IsLooping and continue them; other effects are stopped and do not come back.
    if (sound->IsLooping(slot)) sound->PauseLooping(slot);
    else sound->Stop(slot, 0);
    TellSlotState(slot, kSlotStopped);
  }
  sound->Stop(kTestSlot, 0);
}

void CSystemSettingsPage::ResumeSoundEffects(BYTE level) {
  CSoundManager* sound = Sound();
  if (!sound) return;
  for (int slot = 0; slot < CSoundManager::kEffectSlotCount; ++slot) {
    // Skips slots without a loop, slots that are fading out and slots already playing, so a second
    // call does not disturb what is running.
    if (!sound->IsLooping(slot) || sound->IsFadingOut(slot) || sound->IsPlaying(slot)) continue;
    TellSlotState(slot, kSlotResumed);
    sound->SetVolume(slot, level);
    sound->ResumeLooping(slot);
  }
}

void CSystemSettingsPage::StopVoice() {
  if (CSoundManager* sound = Sound()) sound->Stop(CSoundManager::kVoiceSlot, 1);
  TellSlotState(CSoundManager::kVoiceSlot, kSlotStopped);
}

// Needs mode 2, the interpreter's playing flag and a silent slot 33. The music is loaded afresh by
// its current name; a name that is empty or not found leaves the slot silent.
void CSystemSettingsPage::RestartMusicIfSilent() {
  CSoundManager* sound = Sound();
  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  if (!sound || !interpreter || MusicMode() != kStreamedMusic || sound->IsPlaying(kMusicSlot) || !MusicFlagSet()) return;
  CArchiveSet* set = PropSheetHost().MusicSet();
  const std::string name = PropSheetHost().CurrentMusicName();
  if (!set) return;
  set->CloseItem();
  if (name.empty() || !set->Find(name.c_str(), true)) return;
  const DWORD length = static_cast<DWORD>(std::max<LONG>(set->GetLength(), 0));
  if (sound->LoadSlot(set->current, length, kMusicSlot, name.c_str())) {
    sound->SetVolume(kMusicSlot, musicLevel);
    sound->Play(kMusicSlot, interpreter->GetBgmLoopMode(), 0);
  }
}

// ---- The buttons ------------------------------------------------------------------

void CSystemSettingsPage::OnTextMode() {
  textOn = 1;
  voiceOn = 0;
  if (voiceCheck.GetCheck() == BST_CHECKED) {
    voiceCheck.SetCheck(BST_UNCHECKED);
    if (g_appSettings->voiceControlsAllowed) {
      voiceSlider.EnableWindow(FALSE);
      voiceTestButton.EnableWindow(FALSE);
    }
  }
  if (CSoundManager* sound = Sound(); sound && sound->IsPlaying(CSoundManager::kVoiceSlot)) StopVoice();
  SetModified(TRUE);
}

void CSystemSettingsPage::OnTextVoiceMode() {
  textOn = 1;
  voiceOn = 1;
  if (voiceCheck.GetCheck() != BST_CHECKED) {
    voiceCheck.SetCheck(BST_CHECKED);
    if (g_appSettings->voiceControlsAllowed) {
      voiceSlider.EnableWindow(TRUE);
      if (g_appSettings->voiceTestAllowed) voiceTestButton.EnableWindow(TRUE);
    }
  }
  SetModified(TRUE);
}

void CSystemSettingsPage::OnVoiceMode() {
  OnTextVoiceMode();
  // Comes last because OnTextVoiceMode, used here for the voice box and its controls, sets textOn
  // to 1.
  textOn = 0;
}

void CSystemSettingsPage::OnBgmCheck() {
  CSoundManager* sound = Sound();
  if (musicCheck.GetCheck() != BST_CHECKED) {
    musicSlider.EnableWindow(FALSE);
    if (sound && sound->IsPlaying(kMusicSlot)) sound->Stop(kMusicSlot, 0);
  } else {
    musicSlider.EnableWindow(TRUE);
    RestartMusicIfSilent();
  }
  SetModified(TRUE);
}

void CSystemSettingsPage::OnSeCheck() {
  if (seCheck.GetCheck() != BST_CHECKED) {
    seSlider.EnableWindow(FALSE);
    seTestButton.EnableWindow(FALSE);
    SilenceSoundEffects();
  } else {
    seSlider.EnableWindow(TRUE);
    if (g_appSettings->seTestAllowed) seTestButton.EnableWindow(TRUE);
    ResumeSoundEffects(g_appSettings->seVolume);
  }
  SetModified(TRUE);
}

void CSystemSettingsPage::OnVoiceCheck() {
  const BYTE mode = g_appSettings->messageMode;
  if (voiceCheck.GetCheck() == BST_CHECKED) {
    voiceSlider.EnableWindow(TRUE);
    if (g_appSettings->voiceTestAllowed) voiceTestButton.EnableWindow(TRUE);
    SetItemCheck(kTextRadio, BST_UNCHECKED);
    // Mode 0 offers the combined radio; mode 1 hides it, so ticking the voice box selects voice
    // only there.
    if (mode == 0) SetItemCheck(kTextVoiceRadio, BST_CHECKED);
    else if (mode == 1) SetItemCheck(kVoiceOnlyRadio, BST_CHECKED);
  } else {
    voiceSlider.EnableWindow(FALSE);
    voiceTestButton.EnableWindow(FALSE);
    StopVoice();
    if (mode != 2) {
      // textOn tells which radio was checked, so it may be set to 1 only afterwards. In mode 0
      // with textOn at 0, the voice-only radio is the one cleared.
      SetItemCheck(mode == 1 || !textOn ? kVoiceOnlyRadio : kTextVoiceRadio, BST_UNCHECKED);
      SetItemCheck(kTextRadio, BST_CHECKED);
    }
    textOn = 1;
  }
  SetModified(TRUE);
}

void CSystemSettingsPage::OnSeTest() {
  GotoDlgCtrl(&seSlider);
  seTestPlayed = 1;
  if (CSoundManager* sound = Sound()) {
    sound->SetVolume(kTestSlot, seLevel);
    sound->Play(kTestSlot, 0, 0);
  }
}

void CSystemSettingsPage::OnVoiceTest() {
  GotoDlgCtrl(&voiceSlider);
  char name[16];
  // The remainder by 7 picks one of seven samples: a random 12 gives VTEST5.
  std::snprintf(name, sizeof name, "%s%d", "VTEST", NextRandom() % 7);
  CArchiveSet* set = PropSheetHost().VoiceSet();
  if (!set || !set->Find(name, true)) return;
  // Set before the load, so OnDestroy stops the voice slot even when the load fails.
  voiceTestPlayed = 1;
  CAudioSystem* audio = PropSheetHost().AudioSystem();
  const DWORD length = static_cast<DWORD>(std::max<LONG>(set->GetLength(), 0));
  if (!audio || audio->LoadSoundToSlot(set->current, length, CSoundManager::kVoiceSlot) != 1) {
    AfxMessageBox(g_languageTable.voiceFileNotLoaded, MB_OK);
  } else if (CSoundManager* sound = Sound()) {
    sound->SetVolume(CSoundManager::kVoiceSlot, voiceLevel);
    sound->Play(CSoundManager::kVoiceSlot, 0, 0);
  }
  set->CloseItem();
}

// ---- OK, Cancel and the end of the page ------------------------------------------

void CSystemSettingsPage::OnOK() {
  AppSettings& app = *g_appSettings;
  CSoundManager* sound = Sound();
  // Each switch is compared with the application's value before that value is overwritten; storing
  // first would hide the change, and nothing would be stopped or started.
  if (!voiceOn && app.voiceOn) StopVoice();
  app.voiceOn = voiceOn;

  if (app.seOn && !seOn) {
    SilenceSoundEffects();
  } else if (!app.seOn && seOn) {
    ResumeSoundEffects(app.seVolume);
    if (sound) sound->Stop(kTestSlot, 0);
  }
  app.seOn = seOn;

  CScenarioInterpreter* interpreter = PropSheetHost().Interpreter();
  if (musicOn && !app.musicOn && MusicFlagSet()) {
    // Ticking the music box may already have started it again.
    if (MusicMode() == kStreamedMusic && sound && !sound->IsPlaying(kMusicSlot)) {
      sound->SetVolume(kMusicSlot, musicLevel);
      sound->Play(kMusicSlot, interpreter->GetBgmLoopMode(), 0);
    } else if (MusicMode() == kCdMusic) {
      SetMixerLevel(kCdLines, musicLevel);
      if (CCdAudioPlayer* cd = PropSheetHost().CdPlayer()) cd->PlayTrack();
    }
  } else if (!musicOn && app.musicOn) {
    // The music mode is not asked here: slot 33 and the CD are both stopped, whichever was in use.
    if (sound) sound->Stop(kMusicSlot, 0);
    if (CCdAudioPlayer* cd = PropSheetHost().CdPlayer()) cd->Stop();
  }
  app.musicOn = musicOn;

  app.musicVolume = musicLevel;
  app.seVolume = seLevel;
  app.voiceVolume = voiceLevel;
  app.textSpeed = static_cast<BYTE>(3 - speed);
  // The message windows get the new speed at once only while the typing delay is on; otherwise
  // just the stored value changes.
  if (interpreter && interpreter->IsTypingDelayOn())
    if (CLayerManager* layers = PropSheetHost().Layers())
      if (CMessageWindowSet* windows = AsMessageWindowSet(layers->GetMessageWindowSet())) windows->SetTextSpeed(0, app.textSpeed);
  app.textOn = textOn;
  CPropertyPage::OnOK();
}

void CSystemSettingsPage::OnCancel() {
  AppSettings& app = *g_appSettings;
  CSoundManager* sound = Sound();
  if (!app.musicOn) {
    if (sound) sound->Stop(kMusicSlot, 0);
  } else {
    RestartMusicIfSilent();
  }
  // Must follow the restart, which plays at the page's level. With 200 stored and the slider at
  // 80, the music restarts at 80 and is then set to 200.
  if (app.musicVolume != musicLevel) ApplyMusicLevel(app.musicVolume);
  if (app.seVolume != seLevel) ApplySoundEffectLevel(app.seVolume);
  if (!app.seOn) {
    // Silences again any loops that ticking the effects box had resumed.
    SilenceSoundEffects();
  } else {
    ResumeSoundEffects(app.seVolume);
    if (sound) sound->Stop(kTestSlot, 0);
  }
  if (sound && app.voiceVolume != voiceLevel && sound->IsPlaying(CSoundManager::kVoiceSlot)) sound->SetVolume(CSoundManager::kVoiceSlot, app.voiceVolume);
  CPropertyPage::OnCancel();
}

void CSystemSettingsPage::OnDestroy() {
  if (CSoundManager* sound = Sound()) {
    if (seTestPlayed) sound->Stop(kTestSlot, 0);
    // The test sound is loaded by the constructor, so its slot is released whether or not the test
    // was played.
    sound->Release(kTestSlot);
    if (voiceTestPlayed) StopVoice();
  }
  CPropertyPage::OnDestroy();
}
