// The settings panel: display mode, message and auto-advance speed, effect
// speed, skip kind, quick-key confirmation, a script option, the music,
// sound-effect and voice switches and volumes, per-character voices, sound
// tests, help, return to the title and quit. It works on a copy of the
// settings: mutes and volumes reach the sound system at once so that the
// player hears them, the rest only on OK; Cancel puts back what changed.
#pragma once

#include <initializer_list>

#include "save/SystemSaveFile.h"
#include "screens/SystemScreen.h"
#include "ui/panel/PanelRecords.h"

class COptionScreen : public CSystemScreen {
 public:
  // Items.
  static constexpr int kHelp = 0;
  static constexpr int kReturnToTitle = 1;
  static constexpr int kQuit = 2;
  static constexpr int kOk = 3;
  static constexpr int kCancel = 4;
  static constexpr int kFullScreen = 5;
  static constexpr int kWindow = 6;
  static constexpr int kEffect100 = 7;
  static constexpr int kEffect50 = 8;
  static constexpr int kEffect0 = 9;
  static constexpr int kSkipAll = 10;
  static constexpr int kSkipRead = 11;
  static constexpr int kSeTest = 12;
  static constexpr int kVoiceTest = 13;
  static constexpr int kScriptOption = 14;
  static constexpr int kMusicSwitch = 15;
  static constexpr int kSeSwitch = 16;
  static constexpr int kVoiceSwitch = 17;
  static constexpr int kFirstCharacter = 18;
  static constexpr int kLastCharacter = 24;
  static constexpr int kAutoSlider = 26;
  static constexpr int kTextSlider = 27;
  static constexpr int kMusicSlider = 28;
  static constexpr int kSeSlider = 29;
  static constexpr int kVoiceSlider = 30;
  static constexpr int kQuickKeys = 31;

  static constexpr int kRecordCount = 50;
  static constexpr int kSliderWidth = 288;
  static constexpr int kNoSlider = 255;
  // Above every slider's range: End clamps it to the range.
  static constexpr int kMaxSliderValue = 255;

  // Looks.
  static constexpr int kNormal = 0;
  static constexpr int kHover = 1;
  static constexpr int kPressed = 2;
  static constexpr int kDisabled = 3;

  // One copy of the values the screen edits.
  struct Settings {
    BYTE fullScreen = 0;
    int messageSpeed = 0;  // 0 to 128
    BYTE seMuted = 0;
    int seVolume = 0;      // 0 to 255
    BYTE musicMuted = 0;
    int musicVolume = 0;
    BYTE voiceMuted = 0;
    int voiceVolume = 0;
    int skipKind = 0;      // 0 skip all, 1 skip read text
    BYTE scriptOption = 0;
    BYTE displayOnly = 0;
    BYTE quickKeysWithoutConfirm = 0;
    int autoSpeed = 0;     // 0 to 25
    int effectSpeed = 0;   // 0, 50 or 100
    BYTE voiceSwitches[CSystemSaveFile::kVoiceSwitchCount] = {};
  };

  void Reset() override;
  bool Open() override;
  bool OnGameLoaded() override;
  void StOpening() override;
  void StClosing() override;
  void StClosed() override;
  int MapItem(int item) override;
  void OnLButtonDown(UINT flags, const POINT* pt) override;
  void OnLButtonUp(UINT flags, const POINT* pt) override;
  void OnRButtonDown(UINT flags, const POINT* pt) override;
  void OnMouseMove(UINT flags, const POINT* pt) override;
  void OnEscDown(UINT vk, UINT repeat, UINT flags) override;
  void OnLeftDown(UINT vk, UINT repeat, UINT flags) override;
  void OnRightDown(UINT vk, UINT repeat, UINT flags) override;
  void OnEnterUp(UINT vk, UINT repeat, UINT flags) override;
  void OnPageUpDown(UINT vk, UINT repeat, UINT flags) override;
  void OnPageDownDown(UINT vk, UINT repeat, UINT flags) override;
  void OnTabDown(UINT vk, UINT repeat, UINT flags) override;
  void OnHomeDown(UINT vk, UINT repeat, UINT flags) override;
  void OnEndDown(UINT vk, UINT repeat, UINT flags) override;
  void OnCommand(int item) override;
  void DrawNormal(int item, int flag) override;
  void DrawHover(int item, int playSound) override;
  void DrawPressed(int item, int flag) override;

  void DrawItem(int look, int item, int playSound);
  void DrawSlider(int layer, int item, int look);
  void CommitSettings();
  void RestoreSettings();
  void OnReturnToTitleAnswer(int answer);
  static int ReturnToTitleCallback(int answer, void* screen);
  static bool CanSwitchDisplayMode();

  bool IsReturnedToTitle() const { return returnedToTitle != 0; }
  void ClearReturnedToTitle() { returnedToTitle = 0; }
  bool IsOkPressed() const { return okPressed != 0; }
  const Settings& GetWorking() const { return working; }
  int GetShownDescription() const { return shownDescription; }

  // A slider's value, range, place and key steps.
  struct Slider;

 private:
  static const Slider* SliderOf(int item);
  static bool IsSlider(int item) { return SliderOf(item) != nullptr; }
  int& SliderValue(const Slider& slider);
  void SetSliderFromX(int item, int x);
  void StepSlider(int item, int step);
  void SetSliderValue(int item, int value);
  void ApplySliderVolume(int item);
  static void ReadSettings(Settings& settings);

  bool OpenLayers();
  void SetItemParts();
  bool DrawOpeningPicture();
  void DrawCategory(int sw, bool available, bool muted, std::initializer_list<int> dependants);
  // The item's record for its current value, -1 for none.
  int RecordOf(int item) const;
  // The look of the item's current record, or the slider; no rules.
  void DrawPlain(int layer, int look, int item);
  // With the rules of the current values; false when nothing counts as drawn.
  bool DrawLook(int layer, int look, int item);
  void ShowDescription(int look, int item);
  bool IsCategoryAvailable(int item) const;
  bool IsEffectChoice(int item) const;
  void PlayScreenSound(int index, const char* name);
  void CommitAndClose();
  void ChangeFocusSlider(int step, int value);
  void KeyOnSlider(int step, int value);
  int TabWalk(bool backwards);
  void RedrawCategory(int sw, bool muted, std::initializer_list<int> dependants);

  PanelItemRecord records[kRecordCount];
  BYTE returnedToTitle = 0;
  BYTE okPressed = 0;
  int draggedSlider = kNoSlider;
  BYTE displaySwitchPossible = 0;
  BYTE seAvailable = 0;
  BYTE musicAvailable = 0;
  BYTE voiceAvailable = 0;
  Settings working;
  Settings saved;
  int shownDescription = -1;
  // An opening step failed: the first opening frame closes the screen.
  BYTE openFailed = 0;
  BYTE tabNext[kItemCount] = {};
  BYTE tabPrevious[kItemCount] = {};
};
