/*
 * Sends MIDI messages to ports supplied by an installed backend, using the Windows calling style.
 * Opening turns a device number into a port and wraps it in a heap object whose address is the
 * handle; short messages and reset then write bytes through that handle until it is closed.
 * Handles are checked only for null, so one must come from midiOutOpen and not be used after
 * midiOutClose.
 */
#include "platform/api/MidiOutput.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Not owned; the backend must outlive its use here.
std::atomic<IMidiPorts*> currentPorts{nullptr};

struct OpenMidiOut {
  std::unique_ptr<IMidiPort> port;
};

OpenMidiOut* OpenOf(HMIDIOUT out) { return reinterpret_cast<OpenMidiOut*>(out); }

// The port a device number names; the mapper is the first port.
bool PortOf(UINT_PTR device, UINT* port) {
  // The port number is meaningful only when the result is true, as it is written before the range
  // check.
  IMidiPorts* ports = GetMidiPorts();
  const UINT count = ports ? ports->Count() : 0;
  if (count == 0) return false;
  *port = device == MIDI_MAPPER ? 0 : static_cast<UINT>(device);
  return device == MIDI_MAPPER || device < count;
}

// Bytes of a short message by its status byte: system real-time and tune
// request 1, program change, channel pressure, time code and song select 2,
// the rest 3.
size_t ShortMessageLength(BYTE status) {
  if (status >= 0xF8 || status == 0xF6) return 1;
  // The mask joins 0xC0 to 0xDF, program change and channel pressure: 0xC5 and 0xD5 both give
  // 0xC0, while 0x95 gives 0x80 and takes three bytes.
  if ((status & 0xE0) == 0xC0 || status == 0xF1 || status == 0xF3) return 2;
  return 3;
}

}  // namespace

void SetMidiPorts(IMidiPorts* ports) { currentPorts = ports; }

IMidiPorts* GetMidiPorts() { return currentPorts; }

UINT midiOutGetNumDevs() {
  IMidiPorts* ports = GetMidiPorts();
  return ports ? ports->Count() : 0;
}

MMRESULT midiOutGetDevCapsA(UINT_PTR device, MIDIOUTCAPSA* caps, UINT capsSize) {
  UINT port = 0;
  if (!PortOf(device, &port)) return device == MIDI_MAPPER ? MIDIERR_NODEVICE : MMSYSERR_BADDEVICEID;
  if (!caps || capsSize < sizeof(MIDIOUTCAPSA)) return MMSYSERR_INVALPARAM;
  *caps = MIDIOUTCAPSA{};
  const std::string name = GetMidiPorts()->Name(port);
  // The structure was just zeroed, so copying at most 31 characters always leaves a terminator;
  // longer names are cut.
  std::strncpy(caps->szPname, name.c_str(), sizeof caps->szPname - 1);
  caps->wTechnology = MOD_MIDIPORT;
  caps->wChannelMask = 0xFFFF;
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* out, UINT device, DWORD_PTR callback, DWORD_PTR, DWORD flags) {
  if (!out) return MMSYSERR_INVALPARAM;
  *out = nullptr;
  // Callbacks and open flags are refused, with the handle already set to null.
  if (callback || flags) return MMSYSERR_INVALFLAG;
  UINT port = 0;
  if (!PortOf(device, &port)) return device == MIDI_MAPPER ? MIDIERR_NODEVICE : MMSYSERR_BADDEVICEID;
  std::unique_ptr<IMidiPort> opened = GetMidiPorts()->Open(port);
  // A port that exists but cannot be opened is reported as already in use.
  if (!opened) return MMSYSERR_ALLOCATED;
  *out = reinterpret_cast<HMIDIOUT>(new OpenMidiOut{std::move(opened)});
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT out) {
  if (!out) return MMSYSERR_INVALHANDLE;
  // Also destroys the port, which the handle's object owns.
  delete OpenOf(out);
  return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT out, DWORD message) {
  if (!out) return MMSYSERR_INVALHANDLE;
  const BYTE bytes[3] = {static_cast<BYTE>(message), static_cast<BYTE>(message >> 8),
                         static_cast<BYTE>(message >> 16)};
  // The status byte must be present every time; data bytes relying on an earlier status are
  // refused. For example 0x007F3C90 goes out as 90 3C 7F, and 0x05C2 as C2 05.
  if (bytes[0] < 0x80) return MMSYSERR_INVALPARAM;
  return OpenOf(out)->port->Write(std::span(bytes, ShortMessageLength(bytes[0]))) ? MMSYSERR_NOERROR
                                                                                   : MMSYSERR_NOTENABLED;
}

MMRESULT midiOutReset(HMIDIOUT out) {
  if (!out) return MMSYSERR_INVALHANDLE;
  constexpr BYTE kSustain = 64;
  constexpr BYTE kAllNotesOff = 123;
  std::vector<BYTE> bytes;
  for (BYTE channel = 0; channel < 16; ++channel) {
    // Sustain is released as well because a held pedal keeps notes sounding after all notes off.
    // Channel 3 gives B3 40 00 B3 7B 00; all 16 make 96 bytes in a single write.
    for (BYTE controller : {kSustain, kAllNotesOff}) bytes.insert(bytes.end(), {BYTE(0xB0 | channel), controller, 0});
  }
  return OpenOf(out)->port->Write(bytes) ? MMSYSERR_NOERROR : MMSYSERR_NOTENABLED;
}
