// The system mixer's volume controls of five source lines, exchanged as
// levels 0 to 255: the game's CD audio and synthesizer levels go through
// them, and the levels found at construction are kept as saved values that
// are written back on deactivation and at the end. As an argument, line 2
// stands for the CD group, lines 2 to 4, since CD audio may reach the mixer
// on any of them. Used on the main window's thread only.
#pragma once

#include "platform/api/SystemMixer.h"
#include "platform/api/WinTypes.h"

class CMixerVolume {
 public:
  static constexpr int kWaveLine = 0;
  static constexpr int kSynthesizerLine = 1;
  static constexpr int kCdGroup = 2;
  static constexpr int kAuxiliaryLine = 3;
  static constexpr int kDigitalLine = 4;
  static constexpr int kLineCount = 5;

  // Opens mixer 0 and finds the five volume controls; each one's current value becomes its saved value.
  CMixerVolume();
  // Writes every saved value back.
  ~CMixerVolume();
  CMixerVolume(const CMixerVolume&) = delete;
  CMixerVolume& operator=(const CMixerVolume&) = delete;

  // The line has a control and a known saved value.
  bool HasLine(int line) const;
  BYTE GetSavedLevel(int line) const;
  BYTE GetLevel(int line) const;
  // The level scaled by the music percentage (the CD group's muted to 0);
  // the wave line is never changed. Waits 20 ms after any line but that one.
  bool SetLevel(int line, BYTE level);
  // Writes the saved value back; the CD group with all writes each of its lines.
  bool RestoreSavedLevel(int line, bool all);
  // Replaces the saved value by a level and writes it.
  bool SetSavedLevel(int line, BYTE level);
  // Reads the current value as the saved value; a failed read leaves none.
  BYTE CaptureLevel(int line);
  void SetCdMute(BYTE flag);
  // The last level asked for the CD group, before the music percentage.
  BYTE GetLastCdLevel() const { return lastCdLevel_; }

 private:
  static constexpr DWORD kNoControl = 0xFFFFFFFF;
  static constexpr DWORD kNoValue = 0xFFFFFFFF;

  struct LineRecord {
    DWORD controlId = kNoControl;
    DWORD multipleItems = 0;
    DWORD minimum = 0;
    DWORD maximum = 0;
    DWORD saved = kNoValue;

    bool HasControl() const { return controlId != kNoControl; }
    bool Usable() const { return HasControl() && saved != kNoValue; }
    BYTE LevelOf(DWORD raw) const;
    DWORD RawOf(BYTE level) const;
  };

  static bool IsLine(int line) { return line >= 0 && line < kLineCount; }
  // The last of the lines an argument stands for: the CD group's three, or the one.
  static int LastOf(int line) { return line == kCdGroup ? kDigitalLine : line; }
  static bool HasLineRequirement(int line);
  void FindControl(int line, DWORD componentType);
  bool ReadValue(const LineRecord& record, DWORD* value) const;
  bool WriteValue(const LineRecord& record, DWORD value) const;
  // The first level other than 0 among the lines an argument stands for.
  template <typename LevelOfLine>
  BYTE FirstNonZeroLevel(int line, LevelOfLine levelOf) const;

  HMIXER mixer_ = nullptr;
  LineRecord lines_[kLineCount];
  BYTE cdMute_ = 0;
  BYTE lastCdLevel_ = 0;
};
