// The settings sheet's own page: how messages are shown, the message speed,
// and the switches and levels of music, sound effects and voice with their
// test buttons. Levels act while the slider moves; switches and the speed
// reach the application object on OK or Apply; Cancel brings the sound back
// to the application's values.
#pragma once

#include "platform/api/GdiFont.h"
#include "platform/api/PropertySheet.h"

class CSoundManager;

class CSystemSettingsPage : public CPropertyPage {
 public:
  explicit CSystemSettingsPage(UINT templateId);
  ~CSystemSettingsPage() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  void OnHScroll(UINT code, UINT position, CDialogItem* bar) override;
  bool OnControlNotify(WORD id, WORD code) override;

  void OnTextMode();
  void OnVoiceMode();
  void OnTextVoiceMode();
  void OnBgmCheck();
  void OnSeCheck();
  void OnVoiceCheck();
  void OnVoiceTest();
  void OnSeTest();

  static constexpr int kVoiceCheck = 1034, kSeCheck = 1035, kVoiceSlider = 1036, kSeSlider = 1037,
                       kMusicCheck = 1038, kMusicSlider = 1039, kSpeedSlider = 1040, kVoiceOnlyRadio = 1041,
                       kTextRadio = 1043, kVoiceTest = 1045, kSeTest = 1046, kTextVoiceRadio = 1047;

  DWORD musicOn = 0, seOn = 0, voiceOn = 0;
  CSliderCtrl speedSlider, musicSlider, seSlider, voiceSlider;
  CButton musicCheck, seCheck, voiceCheck, seTestButton, voiceTestButton;
  HFONT font = nullptr;
  BYTE radiosMoved = 0;
  BYTE textOn = 0;
  BYTE textRadioAllowed = 0, voiceRadioAllowed = 0, textVoiceRadioAllowed = 0, speedControlAllowed = 0,
       seTestAllowed = 0, voiceTestAllowed = 0;
  BYTE speed = 0;
  BYTE musicLevel = 0, seLevel = 0, voiceLevel = 0;
  BYTE seTestPlayed = 0, voiceTestPlayed = 0;

 private:
  void LoadSoundEffectTest();
  void ExchangeMusicControls(bool hasSound);
  void ExchangeSoundEffectControls(bool hasSound);
  void ExchangeVoiceControls(bool hasSound);
  void CheckMessageModeRadio(bool hasSound);
  void EnableItem(int id, bool enable);
  void SetItemCheck(int id, int state);
  // Stops the voice (with release) and tells the interpreter.
  void StopVoice();
  // The music level on the synthesizer line, slot 33 and the CD lines.
  void ApplyMusicLevel(BYTE level);
  void ApplySoundEffectLevel(BYTE level);
  // Looping effects paused, the others stopped, the test sound too.
  void SilenceSoundEffects();
  // Looping effects that were paused play again at the level.
  void ResumeSoundEffects(BYTE level);
  // The scenario's current music again in slot 33, when the music should play and does not.
  void RestartMusicIfSilent();
};
