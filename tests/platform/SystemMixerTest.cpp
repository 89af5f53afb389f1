/*
 * Checks the mixer API against the program's own mixer device: the lines it offers, how their
 * volume controls read and write, and how calls fail with no device set. FindLine turns a
 * component type into a line and its volume control, and Access then works on that control by id.
 * One test loops a constant signal through DirectSound and measures the mixed output, which shows
 * which control really acts as a gain. Tests that change a level or the device leave it restored
 * at their end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/api/DirectSound.h"
#include "platform/api/SystemMixer.h"
#include "support/SoundTestKit.h"

namespace {

// The standard mixer's line of a component type: its line id and volume control.
struct FoundLine {
  // The control below is filled only when this is MMSYSERR_NOERROR; FindLine returns before asking
  // for it otherwise.
  MMRESULT lineResult = MMSYSERR_ERROR;
  MIXERCONTROLA control;
};

// Takes two queries: the component type gives a line id, and the line id gives the volume control.
FoundLine FindLine(HMIXER mixer, DWORD componentType) {
  FoundLine found;
  MIXERLINEA line;
  line.cbStruct = sizeof line;
  line.dwComponentType = componentType;
  found.lineResult = mixerGetLineInfoA(mixer, &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
  if (found.lineResult != MMSYSERR_NOERROR) return found;
  MIXERLINECONTROLSA controls;
  controls.cbStruct = sizeof controls;
  controls.dwLineID = line.dwLineID;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  // The count and element size describe the array behind pamxctrl, here the one struct inside the
  // result, so the call writes straight into what is returned.
  controls.cControls = 1;
  controls.cbmxctrl = sizeof found.control;
  controls.pamxctrl = &found.control;
  // A fatal ASSERT cannot be used in a function that returns a value, so a failure here is
  // recorded and the caller goes on.
  EXPECT_EQ(mixerGetLineControlsA(mixer, &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE),
            MMSYSERR_NOERROR);
  return found;
}

// The value goes in and out: it seeds the detail struct before the call and is overwritten from it
// afterwards, whatever the result code says.
MMRESULT Access(HMIXER mixer, DWORD controlId, DWORD* value, bool write) {
  MIXERCONTROLDETAILS_UNSIGNED detail{*value};
  MIXERCONTROLDETAILS details;
  details.cbStruct = sizeof details;
  details.dwControlID = controlId;
  // One channel means the value applies to the line as a whole, not to left and right separately.
  details.cChannels = 1;
  details.cbDetails = sizeof detail;
  details.paDetails = &detail;
  const MMRESULT result = write ? mixerSetControlDetails(mixer, &details, MIXER_OBJECTF_HMIXER)
                                : mixerGetControlDetailsA(mixer, &details, MIXER_OBJECTF_HMIXER);
  *value = detail.dwValue;
  return result;
}

TEST(SystemMixer, TheProgramsMixerHasWaveSynthesizerAndCdLinesAtFullLevel) {
  MIXERCAPSA caps;
  ASSERT_EQ(mixerGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  // Device ids count from 0, so with a single mixer id 1 is already out of range.
  EXPECT_EQ(mixerGetDevCapsA(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
  HMIXER mixer = nullptr;
  ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_NOERROR);
  for (DWORD type : {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                     MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC}) {
    const FoundLine line = FindLine(mixer, type);
    ASSERT_EQ(line.lineResult, MMSYSERR_NOERROR) << type;
    EXPECT_EQ(line.control.Bounds.dwMinimum, 0u);
    EXPECT_EQ(line.control.Bounds.dwMaximum, 0xFFFFu);
    DWORD value = 0;
    ASSERT_EQ(Access(mixer, line.control.dwControlID, &value, false), MMSYSERR_NOERROR);
    EXPECT_EQ(value, 0xFFFFu);
  }
  for (DWORD type : {MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, MIXERLINE_COMPONENTTYPE_SRC_DIGITAL}) {
    EXPECT_EQ(FindLine(mixer, type).lineResult, MIXERR_INVALLINE) << type;
  }
  DWORD value = 0;
  EXPECT_EQ(Access(mixer, 0x7777, &value, false), MIXERR_INVALCONTROL);
  EXPECT_EQ(mixerClose(mixer), MMSYSERR_NOERROR);

  WAVEOUTCAPSA wave;
  ASSERT_EQ(waveOutGetDevCapsA(0, &wave, sizeof wave), MMSYSERR_NOERROR);
  EXPECT_TRUE(wave.dwSupport & WAVECAPS_VOLUME);
}

TEST(SystemMixer, TheWaveLineScalesTheWholeMix) {
  HeadlessAudioScope sound;
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  ASSERT_EQ(device->SetCooperativeLevel(TestWindow(), DSSCL_PRIORITY), DS_OK);
  const WAVEFORMATEX format = MakePcmFormat(48000, 1, 16);
  DSBUFFERDESC desc{DSBUFFERDESC_SIZE_FULL, DSBCAPS_CTRLVOLUME, 48000 * 2, 0, &format};
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  void* p = nullptr;
  DWORD n = 0;
  // With DSBLOCK_ENTIREBUFFER the zero byte count is ignored, and n returns the full size of 48000
  // * 2 = 96000 bytes.
  ASSERT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  // A constant signal has an RMS equal to its sample value, so the gain can be read directly from
  // the measured level.
  const std::vector<BYTE> pcm = ConstantPcm16(48000, 1, 20000);
  std::memcpy(p, pcm.data(), n);
  buffer->Unlock(p, n, nullptr, 0);
  buffer->Play(0, 0, DSBPLAY_LOOPING);

  HMIXER mixer = nullptr;
  ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_NOERROR);
  const FoundLine wave = FindLine(mixer, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
  const FoundLine cd = FindLine(mixer, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC);
  EXPECT_NEAR(ChannelRms(sound.Mix(10), 0), 20000, 1);
  DWORD half = 0x8000;
  ASSERT_EQ(Access(mixer, wave.control.dwControlID, &half, true), MMSYSERR_NOERROR);
  // The gain is the control value over 0xFFFF: 20000 * 32768 / 65535 is about 10000.2.
  EXPECT_NEAR(ChannelRms(sound.Mix(10), 0), 20000.0 * 0x8000 / 0xFFFF, 1);
  DWORD silent = 0;
  ASSERT_EQ(Access(mixer, cd.control.dwControlID, &silent, true), MMSYSERR_NOERROR);  // not this output's line
  EXPECT_NEAR(ChannelRms(sound.Mix(10), 0), 20000.0 * 0x8000 / 0xFFFF, 1);
  DWORD tooLoud = 0x20000;  // written values stay inside the range
  ASSERT_EQ(Access(mixer, wave.control.dwControlID, &tooLoud, true), MMSYSERR_NOERROR);
  DWORD read = 0;
  Access(mixer, wave.control.dwControlID, &read, false);
  EXPECT_EQ(read, 0xFFFFu);
  // The wave line is already back at full level through the clamped write; only the CD line still
  // needs restoring.
  DWORD full = 0xFFFF;
  Access(mixer, cd.control.dwControlID, &full, true);
  mixerClose(mixer);
  buffer->Release();
  device->Release();
}

TEST(SystemMixer, WithoutAMixerDeviceNothingOpens) {
  SetMixerDevice(nullptr);
  MIXERCAPSA caps;
  HMIXER mixer = nullptr;
  EXPECT_EQ(mixerGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_BADDEVICEID);
  // With no device the gain is neutral, so sound plays unscaled instead of falling silent.
  EXPECT_EQ(MixerLineGain(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT), 1.0f);
  SetMixerDevice(StandardMixerDevice());
}

}  // namespace
