/*
 * Answers the Windows mixer and wave output capability calls from a CMixerDevice held in memory.
 * One atomic pointer names the current device, and a handle from mixerOpen is that device's
 * address. A caller opens the mixer, finds a line by component type, asks for the line's volume
 * control and then reads or writes its value; line ids and control ids are both built from the
 * same line index. MixerLineGain gives the stored value as a linear factor.
 */
#include "platform/api/SystemMixer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kLineIdBase = 0x10000;
constexpr DWORD kControlIdBase = 0x100;

std::atomic<CMixerDevice*>& CurrentDevice() {
  // A function-local static is set up on first use, so calls made during static initialization
  // already find the standard device. The pointer does not own the device: one that is set must
  // live for as long as it is current.
  static std::atomic<CMixerDevice*> device{StandardMixerDevice()};
  return device;
}

// A mixer handle stands for the device that was current when it opened.
CMixerDevice* DeviceOf(HMIXEROBJ handle) {
  // Once another device is set, handles to the earlier one stop matching, and the calls that take
  // them return MMSYSERR_INVALHANDLE.
  CMixerDevice* device = GetMixerDevice();
  return handle && handle == static_cast<void*>(device) ? device : nullptr;
}

// The line index a control id or line id names, or -1.
int IndexOfId(const CMixerDevice& device, DWORD id, DWORD base) {
  if (id < base || id - base >= device.LineCount()) return -1;
  return static_cast<int>(id - base);
}

void CopyName(char* to, size_t size, const char* name) {
  // strncpy adds no terminator when the name fills the space, so the last byte is set to zero by
  // hand; longer names are cut. The size must be at least 1.
  std::strncpy(to, name, size - 1);
  to[size - 1] = 0;
}

const char* LineName(DWORD componentType) {
  switch (componentType) {
    case MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT: return "Wave";
    case MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER: return "Synthesizer";
    case MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC: return "CD Audio";
    case MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY: return "Auxiliary";
    case MIXERLINE_COMPONENTTYPE_SRC_DIGITAL: return "Digital";
    default: return "Line";
  }
}

// The one-value detail record every control access uses.
MIXERCONTROLDETAILS_UNSIGNED* ValueOf(const MIXERCONTROLDETAILS* details) {
  // Callers must ask for exactly one channel and supply room for one unsigned value; anything else
  // gives null, which they report as MMSYSERR_INVALPARAM.
  if (!details || details->cChannels != 1 || details->cbDetails < sizeof(MIXERCONTROLDETAILS_UNSIGNED) ||
      !details->paDetails) {
    return nullptr;
  }
  return static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
}

}  // namespace

// The array is sized from lines_, not from the moved parameter, so lines_ must stay declared
// before values_. Atomics cannot be copied or moved, hence a fixed array instead of a vector.
// Start values are stored as given, without the clamp of SetValue.
CMixerDevice::CMixerDevice(std::vector<Line> lines)
    : lines_(std::move(lines)), values_(std::make_unique<std::atomic<DWORD>[]>(lines_.size())) {
  for (size_t i = 0; i < lines_.size(); ++i) values_[i] = lines_[i].startValue;
}

std::vector<CMixerDevice::Line> CMixerDevice::StandardLines() {
  return {{MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 0, 0xFFFF, 0xFFFF},
          {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, 0, 0xFFFF, 0xFFFF},
          {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 0, 0xFFFF, 0xFFFF}};
}

int CMixerDevice::FindLine(DWORD componentType) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    // The first match wins, so a second line of the same type cannot be found this way, though its
    // index still works.
    if (lines_[i].componentType == componentType) return static_cast<int>(i);
  }
  return -1;
}

bool CMixerDevice::GetValue(size_t index, DWORD* value) const {
  if (index >= lines_.size() || !value) return false;
  *value = values_[index];
  return true;
}

bool CMixerDevice::SetValue(size_t index, DWORD value) {
  if (index >= lines_.size()) return false;
  // Out-of-range values are pulled in and still count as success: 70000 on a standard line is
  // stored as 65535. The clamp needs minimum to be no greater than maximum.
  values_[index] = std::clamp(value, lines_[index].minimum, lines_[index].maximum);
  return true;
}

float CMixerDevice::Gain(DWORD componentType) const {
  const int index = FindLine(componentType);
  if (index < 0) return 1.0f;
  const Line& line = lines_[index];
  // An empty range would divide by zero below, so it counts as full level.
  if (line.maximum <= line.minimum) return 1.0f;
  // The scale is linear: 0x8000 in a range of 0 to 0xFFFF gives about 0.5. values_ is read
  // directly, so an override of GetValue does not change the gain.
  return static_cast<float>(values_[index] - line.minimum) / static_cast<float>(line.maximum - line.minimum);
}

CMixerDevice* StandardMixerDevice() {
  static CMixerDevice device(CMixerDevice::StandardLines());
  return &device;
}

void SetMixerDevice(CMixerDevice* device) { CurrentDevice() = device; }

CMixerDevice* GetMixerDevice() { return CurrentDevice(); }

float MixerLineGain(DWORD componentType) {
  const CMixerDevice* device = GetMixerDevice();
  return device ? device->Gain(componentType) : 1.0f;
}

UINT mixerGetNumDevs() { return GetMixerDevice() ? 1 : 0; }

MMRESULT mixerGetDevCapsA(UINT_PTR device, MIXERCAPSA* caps, UINT capsSize) {
  if (device != 0 || !GetMixerDevice()) return MMSYSERR_BADDEVICEID;
  if (!caps || capsSize < sizeof(MIXERCAPSA)) return MMSYSERR_INVALPARAM;
  *caps = MIXERCAPSA{};
  CopyName(caps->szPname, sizeof caps->szPname, "Game Mixer");
  caps->cDestinations = 1;
  return MMSYSERR_NOERROR;
}

MMRESULT mixerOpen(HMIXER* mixer, UINT device, DWORD_PTR callback, DWORD_PTR, DWORD flags) {
  if (!mixer) return MMSYSERR_INVALPARAM;
  *mixer = nullptr;
  if (device != 0 || !GetMixerDevice()) return MMSYSERR_BADDEVICEID;
  // Callbacks and flags are refused, so a caller that expects change messages learns here that
  // none will come. On this failure the handle has already been set to null.
  if (callback || flags) return MMSYSERR_INVALFLAG;
  *mixer = reinterpret_cast<HMIXER>(GetMixerDevice());
  return MMSYSERR_NOERROR;
}

// Opening allocates nothing, so closing just checks the handle; it frees nothing and the handle
// goes on matching while its device is current.
MMRESULT mixerClose(HMIXER mixer) { return DeviceOf(mixer) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE; }

MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) {
  const CMixerDevice* device = DeviceOf(mixer);
  if (!device) return MMSYSERR_INVALHANDLE;
  // The handle flag is masked off before the comparison, so 0x80000003 and 0x00000003 are both
  // accepted as a query by component type.
  if ((flags & ~MIXER_OBJECTF_HMIXER) != MIXER_GETLINEINFOF_COMPONENTTYPE) return MMSYSERR_NOTSUPPORTED;
  if (!line || line->cbStruct < sizeof(MIXERLINEA)) return MMSYSERR_INVALPARAM;
  const int index = device->FindLine(line->dwComponentType);
  if (index < 0) return MIXERR_INVALLINE;
  // Only the fields set here change; others, such as dwDestination and cConnections, keep what the
  // caller put in them.
  line->dwSource = static_cast<DWORD>(index);
  line->dwLineID = kLineIdBase + static_cast<DWORD>(index);
  line->cChannels = 1;
  line->cControls = 1;
  CopyName(line->szShortName, sizeof line->szShortName, LineName(line->dwComponentType));
  CopyName(line->szName, sizeof line->szName, LineName(line->dwComponentType));
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) {
  const CMixerDevice* device = DeviceOf(mixer);
  if (!device) return MMSYSERR_INVALHANDLE;
  if ((flags & ~MIXER_OBJECTF_HMIXER) != MIXER_GETLINECONTROLSF_ONEBYTYPE) return MMSYSERR_NOTSUPPORTED;
  // Exactly one control is returned, so the caller must offer an array of one, with entries at
  // least as large as this structure.
  if (!controls || controls->cControls != 1 || controls->cbmxctrl < sizeof(MIXERCONTROLA) || !controls->pamxctrl) {
    return MMSYSERR_INVALPARAM;
  }
  const int index = IndexOfId(*device, controls->dwLineID, kLineIdBase);
  if (index < 0) return MIXERR_INVALLINE;
  if (controls->dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) return MIXERR_INVALCONTROL;
  MIXERCONTROLA& control = *controls->pamxctrl;
  control = MIXERCONTROLA{};
  control.cbStruct = sizeof control;
  // Built from the same index as the line id, which lets the detail calls get back to the line
  // from the control id alone.
  control.dwControlID = kControlIdBase + static_cast<DWORD>(index);
  control.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  CopyName(control.szShortName, sizeof control.szShortName, "Volume");
  CopyName(control.szName, sizeof control.szName, "Volume");
  control.Bounds.dwMinimum = device->LineAt(index).minimum;
  control.Bounds.dwMaximum = device->LineAt(index).maximum;
  control.cSteps = 0xFFFF;
  return MMSYSERR_NOERROR;
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
  const CMixerDevice* device = DeviceOf(mixer);
  if (!device) return MMSYSERR_INVALHANDLE;
  if ((flags & ~MIXER_OBJECTF_HMIXER) != MIXER_GETCONTROLDETAILSF_VALUE) return MMSYSERR_NOTSUPPORTED;
  MIXERCONTROLDETAILS_UNSIGNED* value = ValueOf(details);
  if (!value) return MMSYSERR_INVALPARAM;
  const int index = IndexOfId(*device, details->dwControlID, kControlIdBase);
  if (index < 0) return MIXERR_INVALCONTROL;
  // The index is already checked and the pointer is not null, so the base GetValue succeeds here;
  // a false result can come only from an override.
  return device->GetValue(static_cast<size_t>(index), &value->dwValue) ? MMSYSERR_NOERROR : MMSYSERR_NOTSUPPORTED;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
  CMixerDevice* device = DeviceOf(mixer);
  if (!device) return MMSYSERR_INVALHANDLE;
  if ((flags & ~MIXER_OBJECTF_HMIXER) != MIXER_SETCONTROLDETAILSF_VALUE) return MMSYSERR_NOTSUPPORTED;
  const MIXERCONTROLDETAILS_UNSIGNED* value = ValueOf(details);
  if (!value) return MMSYSERR_INVALPARAM;
  const int index = IndexOfId(*device, details->dwControlID, kControlIdBase);
  if (index < 0) return MIXERR_INVALCONTROL;
  // Success does not mean the value was stored unchanged, since the base SetValue clamps it; read
  // it back to learn the level in force.
  return device->SetValue(static_cast<size_t>(index), value->dwValue) ? MMSYSERR_NOERROR : MMSYSERR_NOTSUPPORTED;
}

UINT waveOutGetNumDevs() { return 1; }

MMRESULT waveOutGetDevCapsA(UINT_PTR device, WAVEOUTCAPSA* caps, UINT capsSize) {
  if (device != 0) return MMSYSERR_BADDEVICEID;
  if (!caps || capsSize < sizeof(WAVEOUTCAPSA)) return MMSYSERR_INVALPARAM;
  *caps = WAVEOUTCAPSA{};
  CopyName(caps->szPname, sizeof caps->szPname, "Game Output");
  caps->wChannels = 2;
  // Volume is reported without WAVECAPS_LRVOLUME, so callers see one level for both channels.
  caps->dwSupport = WAVECAPS_VOLUME;
  return MMSYSERR_NOERROR;
}
