/*
 * Maps levels 0 to 255 onto the ranges of the system mixer's volume controls. Construction opens
 * the mixer and fills a record for each line it can find, with the control's id, its range and the
 * value it had. A record left at its defaults has no control, so ReadValue and WriteValue return
 * false for it. The level methods loop from the line asked for to LastOf, which widens the CD
 * group to three lines. The destructor writes the known saved values back before it closes the
 * mixer.
 */
#include "sound/MixerVolume.h"

#include <algorithm>

#include "data/AppSettings.h"
#include "platform/api/Clock.h"
#include "platform/api/MidiOutput.h"

namespace {

// Indexed by line number, so the order must follow the line constants of the class.
constexpr DWORD kComponentTypes[CMixerVolume::kLineCount] = {
    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
    MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY,
    MIXERLINE_COMPONENTTYPE_SRC_DIGITAL};
// The mixer driver is given time to apply a change.
constexpr DWORD kSettleMs = 20;

// Without settings, 100 leaves levels unscaled.
BYTE MusicPercent() { return g_appSettings ? g_appSettings->musicPercent : 100; }

// One unsigned value of one channel of the control: how every access is made.
MIXERCONTROLDETAILS DetailsOf(DWORD controlId, DWORD multipleItems, MIXERCONTROLDETAILS_UNSIGNED* value) {
  MIXERCONTROLDETAILS details;
  details.cbStruct = sizeof details;
  details.dwControlID = controlId;
  details.cChannels = 1;
  details.cMultipleItems = multipleItems;
  details.cbDetails = sizeof *value;
  details.paDetails = value;
  return details;
}

}  // namespace

// Levels are exchanged over the control's range; a range without width has
// no levels and reads as 0.
BYTE CMixerVolume::LineRecord::LevelOf(DWORD raw) const {
  // Testing raw against the minimum first keeps the unsigned subtraction below from wrapping.
  if (maximum <= minimum || raw <= minimum) return 0;
  // The 64-bit product cannot overflow, and the cap covers a raw value above the maximum. Over 0
  // to 65535, raw 32896 gives 32896 * 255 / 65535 = 128.
  return static_cast<BYTE>(std::min<uint64_t>(uint64_t{raw - minimum} * 255 / (maximum - minimum), 255));
}

DWORD CMixerVolume::LineRecord::RawOf(BYTE level) const {
  if (maximum <= minimum) return minimum;
  // Both directions round down, so a narrow range may not return the same level: over 0 to 100,
  // level 128 becomes 50, which reads back as 127.
  return static_cast<DWORD>(uint64_t{maximum - minimum} * level / 255 + minimum);
}

CMixerVolume::CMixerVolume() {
  MIXERCAPSA caps;
  if (mixerGetDevCapsA(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return;
  if (mixerOpen(&mixer_, 0, 0, 0, 0) != MMSYSERR_NOERROR) {
    // ReadValue and WriteValue test for this null before they touch the mixer.
    mixer_ = nullptr;
    return;
  }
  for (int line = 0; line < kLineCount; ++line) {
    if (HasLineRequirement(line)) FindControl(line, kComponentTypes[line]);
  }
}

CMixerVolume::~CMixerVolume() {
  if (!mixer_) return;
  for (const LineRecord& record : lines_) {
    // WriteValue needs the open handle, so this comes before mixerClose; a line whose saved value
    // is unknown is passed over.
    if (record.Usable()) WriteValue(record, record.saved);
  }
  mixerClose(mixer_);
}

// The wave line needs a wave output with a volume, the synthesizer line a MIDI mapper with one.
bool CMixerVolume::HasLineRequirement(int line) {
  if (line == kWaveLine) {
    WAVEOUTCAPSA caps;
    return waveOutGetDevCapsA(0, &caps, sizeof caps) == MMSYSERR_NOERROR && (caps.dwSupport & WAVECAPS_VOLUME);
  }
  if (line == kSynthesizerLine) {
    MIDIOUTCAPSA caps;
    return midiOutGetDevCapsA(MIDI_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR &&
           (caps.dwSupport & MIDICAPS_VOLUME);
  }
  return true;
}

// Fills the line's record only when both the line and a volume control on it are found; an early
// return leaves the id at kNoControl.
void CMixerVolume::FindControl(int line, DWORD componentType) {
  auto* object = reinterpret_cast<HMIXEROBJ>(mixer_);
  MIXERLINEA info;
  info.cbStruct = sizeof info;
  info.dwComponentType = componentType;
  if (mixerGetLineInfoA(object, &info, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR) {
    return;
  }
  MIXERCONTROLA control;
  MIXERLINECONTROLSA controls;
  controls.cbStruct = sizeof controls;
  controls.dwLineID = info.dwLineID;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  controls.cControls = 1;
  controls.cbmxctrl = sizeof control;
  controls.pamxctrl = &control;
  if (mixerGetLineControlsA(object, &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
      MMSYSERR_NOERROR) {
    return;
  }
  LineRecord& record = lines_[line];
  record.controlId = control.dwControlID;
  record.multipleItems = control.cMultipleItems;
  record.minimum = control.Bounds.dwMinimum;
  record.maximum = control.Bounds.dwMaximum;
  DWORD value = 0;
  // ReadValue relies on the id and item count set above. After a failed read the line has a
  // control but is not Usable.
  record.saved = ReadValue(record, &value) ? value : kNoValue;
}

bool CMixerVolume::ReadValue(const LineRecord& record, DWORD* value) const {
  if (!mixer_ || !record.HasControl()) return false;
  MIXERCONTROLDETAILS_UNSIGNED detail;
  MIXERCONTROLDETAILS details = DetailsOf(record.controlId, record.multipleItems, &detail);
  if (mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer_), &details,
                              MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR) {
    return false;
  }
  *value = detail.dwValue;
  return true;
}

bool CMixerVolume::WriteValue(const LineRecord& record, DWORD value) const {
  if (!mixer_ || !record.HasControl()) return false;
  MIXERCONTROLDETAILS_UNSIGNED detail{value};
  MIXERCONTROLDETAILS details = DetailsOf(record.controlId, record.multipleItems, &detail);
  return mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer_), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}

bool CMixerVolume::HasLine(int line) const {
  if (!IsLine(line)) return false;
  for (int l = line; l <= LastOf(line); ++l) {
    if (lines_[l].Usable()) return true;
  }
  return false;
}

template <typename LevelOfLine>
BYTE CMixerVolume::FirstNonZeroLevel(int line, LevelOfLine levelOf) const {
  if (!IsLine(line)) return 0;
  for (int l = line; l <= LastOf(line); ++l) {
    const BYTE level = levelOf(lines_[l]);
    if (level != 0) return level;
  }
  return 0;
}

BYTE CMixerVolume::GetSavedLevel(int line) const {
  // A saved value is converted only when known, since kNoValue would otherwise read as a very high
  // level.
  return FirstNonZeroLevel(line, [](const LineRecord& r) { return r.Usable() ? r.LevelOf(r.saved) : BYTE{0}; });
}

BYTE CMixerVolume::GetLevel(int line) const {
  return FirstNonZeroLevel(line, [this](const LineRecord& r) {
    DWORD value = 0;
    return ReadValue(r, &value) ? r.LevelOf(value) : BYTE{0};
  });
}

bool CMixerVolume::SetLevel(int line, BYTE level) {
  if (line == kWaveLine) return true;
  if (!IsLine(line)) return false;
  if (line == kCdGroup) {
    // Kept before muting and scaling, so that SetCdMute can bring the level back.
    lastCdLevel_ = level;
    if (cdMute_) level = 0;
  }
  // Level 200 at 50 percent gives 100; the cap matters only for percentages above 100.
  const auto scaled = static_cast<BYTE>(std::min(level * MusicPercent() / 100, 255));
  bool written = false;
  for (int l = line; l <= LastOf(line); ++l) {
    const LineRecord& record = lines_[l];
    // In the CD group a line also needs a known saved value; a single line needs just its control.
    if (line == kCdGroup && !record.Usable()) continue;
    // The write stands first, so an earlier success does not short-circuit it.
    written = WriteValue(record, record.RawOf(scaled)) || written;
  }
  if (mixer_) Sleep(kSettleMs);
  return written;
}

bool CMixerVolume::RestoreSavedLevel(int line, bool all) {
  if (!IsLine(line)) return false;
  const int last = line == kCdGroup && all ? kDigitalLine : line;
  bool written = false;
  for (int l = line; l <= last; ++l) {
    if (lines_[l].Usable()) written = WriteValue(lines_[l], lines_[l].saved) || written;
  }
  return written;
}

bool CMixerVolume::SetSavedLevel(int line, BYTE level) {
  if (!IsLine(line)) return false;
  bool written = false;
  for (int l = line; l <= LastOf(line); ++l) {
    LineRecord& record = lines_[l];
    if (line == kCdGroup && !record.Usable()) continue;
    // Held so that a failed write leaves the saved value as it was.
    const DWORD old = record.saved;
    record.saved = record.RawOf(level);
    if (WriteValue(record, record.saved)) {
      written = true;
    } else {
      record.saved = old;
    }
  }
  return written;
}

BYTE CMixerVolume::CaptureLevel(int line) {
  if (!IsLine(line)) return 0;
  for (int l = line; l <= LastOf(line); ++l) {
    LineRecord& record = lines_[l];
    // Cleared first, so a failed read leaves the line without a saved value.
    record.saved = kNoValue;
    DWORD value = 0;
    if (!ReadValue(record, &value)) continue;
    record.saved = value;
    const BYTE level = record.LevelOf(value);
    // The first level other than 0 ends the capture; later lines of the CD group keep the saved
    // values they had.
    if (level != 0) return level;
  }
  return 0;
}

void CMixerVolume::SetCdMute(BYTE flag) {
  if (flag == cdMute_) return;
  cdMute_ = flag;
  // SetLevel reads the flag, so it is set first. Passing the last level asked for leaves
  // lastCdLevel_ unchanged through a mute, ready for the unmute.
  SetLevel(kCdGroup, lastCdLevel_);
}
