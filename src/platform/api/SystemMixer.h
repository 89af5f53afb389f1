// The system mixer as the sound code uses it: mixer device 0 with source
// lines that each carry one volume control, and the wave output's
// capabilities. The mixer is the program's own: its wave output line scales
// the whole mix the sound devices play (SoundMixer.h), and the synthesizer
// and compact-disc lines are there for the MIDI and CD outputs; the
// desktop's own mixer is never touched. Every line starts at full level.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/api/MultimediaResults.h"
#include "platform/api/WinTypes.h"

struct HMIXER__;
using HMIXER = HMIXER__*;
using HMIXEROBJ = void*;

constexpr MMRESULT MIXERR_INVALLINE = 1024;
constexpr MMRESULT MIXERR_INVALCONTROL = 1025;

constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_DIGITAL = 0x1001;
constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER = 0x1004;
constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1005;
constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008;
constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY = 0x1009;

constexpr DWORD MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;

constexpr DWORD MIXER_OBJECTF_MIXER = 0x00000000;
constexpr DWORD MIXER_OBJECTF_HMIXER = 0x80000000;
constexpr DWORD MIXER_GETLINEINFOF_COMPONENTTYPE = 0x00000003;
constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYTYPE = 0x00000002;
constexpr DWORD MIXER_GETCONTROLDETAILSF_VALUE = 0x00000000;
constexpr DWORD MIXER_SETCONTROLDETAILSF_VALUE = 0x00000000;

struct MIXERCAPSA {
  WORD wMid = 0;
  WORD wPid = 0;
  DWORD vDriverVersion = 0;
  char szPname[32] = {};
  DWORD fdwSupport = 0;
  DWORD cDestinations = 0;
};

struct MIXERLINEA {
  DWORD cbStruct = 0;
  DWORD dwDestination = 0;
  DWORD dwSource = 0;
  DWORD dwLineID = 0;
  DWORD fdwLine = 0;
  DWORD_PTR dwUser = 0;
  DWORD dwComponentType = 0;  // what the caller asks for
  DWORD cChannels = 0;
  DWORD cConnections = 0;
  DWORD cControls = 0;
  char szShortName[16] = {};
  char szName[64] = {};
};

struct MIXERCONTROLA {
  DWORD cbStruct = 0;
  DWORD dwControlID = 0;
  DWORD dwControlType = 0;
  DWORD fdwControl = 0;
  DWORD cMultipleItems = 0;
  char szShortName[16] = {};
  char szName[64] = {};
  struct {
    DWORD dwMinimum = 0;
    DWORD dwMaximum = 0;
  } Bounds;
  DWORD cSteps = 0;
};

struct MIXERLINECONTROLSA {
  DWORD cbStruct = 0;
  DWORD dwLineID = 0;
  DWORD dwControlType = 0;  // for MIXER_GETLINECONTROLSF_ONEBYTYPE
  DWORD cControls = 0;
  DWORD cbmxctrl = 0;
  MIXERCONTROLA* pamxctrl = nullptr;
};

struct MIXERCONTROLDETAILS {
  DWORD cbStruct = 0;
  DWORD dwControlID = 0;
  DWORD cChannels = 0;
  DWORD cMultipleItems = 0;
  DWORD cbDetails = 0;
  void* paDetails = nullptr;
};

struct MIXERCONTROLDETAILS_UNSIGNED {
  DWORD dwValue = 0;
};

constexpr DWORD WAVECAPS_VOLUME = 0x0004;
constexpr DWORD WAVECAPS_LRVOLUME = 0x0008;

struct WAVEOUTCAPSA {
  WORD wMid = 0;
  WORD wPid = 0;
  DWORD vDriverVersion = 0;
  char szPname[32] = {};
  DWORD dwFormats = 0;
  WORD wChannels = 0;
  WORD wReserved1 = 0;
  DWORD dwSupport = 0;
};

UINT mixerGetNumDevs();
MMRESULT mixerGetDevCapsA(UINT_PTR device, MIXERCAPSA* caps, UINT capsSize);
MMRESULT mixerOpen(HMIXER* mixer, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT mixerClose(HMIXER mixer);
// Finds a line by component type (MIXER_GETLINEINFOF_COMPONENTTYPE only).
MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags);
// One control of a line by type (MIXER_GETLINECONTROLSF_ONEBYTYPE only).
MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags);
// One unsigned value of one channel.
MMRESULT mixerGetControlDetailsA(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags);
MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags);

// Wave output device 0 is the sound devices' mix, with a volume.
UINT waveOutGetNumDevs();
MMRESULT waveOutGetDevCapsA(UINT_PTR device, WAVEOUTCAPSA* caps, UINT capsSize);

// The mixer behind the calls: a list of source lines, each with a volume
// control over a range. Values are read and written from any thread.
class CMixerDevice {
 public:
  struct Line {
    DWORD componentType = 0;
    DWORD minimum = 0;
    DWORD maximum = 0xFFFF;
    DWORD startValue = 0xFFFF;
  };

  explicit CMixerDevice(std::vector<Line> lines);
  virtual ~CMixerDevice() = default;
  CMixerDevice(const CMixerDevice&) = delete;
  CMixerDevice& operator=(const CMixerDevice&) = delete;

  // The program's mixer: wave output, synthesizer and compact disc, 0 to 65535, at full level.
  static std::vector<Line> StandardLines();

  size_t LineCount() const { return lines_.size(); }
  const Line& LineAt(size_t index) const { return lines_[index]; }
  // The index of the line of that component type, or -1.
  int FindLine(DWORD componentType) const;
  virtual bool GetValue(size_t index, DWORD* value) const;
  virtual bool SetValue(size_t index, DWORD value);
  // The line's value as a factor of its range; 1 without such a line.
  float Gain(DWORD componentType) const;

 private:
  std::vector<Line> lines_;
  std::unique_ptr<std::atomic<DWORD>[]> values_;
};

// The mixer the calls reach: the program's standard one until another is set;
// null leaves the system without a mixer device.
void SetMixerDevice(CMixerDevice* device);
CMixerDevice* GetMixerDevice();
CMixerDevice* StandardMixerDevice();
// The gain of a line of the current mixer (1 without a mixer or such a line).
float MixerLineGain(DWORD componentType);
