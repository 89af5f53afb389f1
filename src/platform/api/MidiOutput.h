// MIDI output as the sound code uses it: the devices, the MIDI mapper (the
// first device), short messages and reset. The devices come from a backend;
// without one, or with one that finds no port, there is no MIDI device.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/api/MultimediaResults.h"
#include "platform/api/WinTypes.h"

struct HMIDIOUT__;
using HMIDIOUT = HMIDIOUT__*;

constexpr UINT MIDI_MAPPER = 0xFFFFFFFF;
constexpr MMRESULT MIDIERR_NODEVICE = 68;
constexpr DWORD MIDICAPS_VOLUME = 0x0001;
constexpr DWORD MIDICAPS_LRVOLUME = 0x0002;
constexpr WORD MOD_MIDIPORT = 1;

struct MIDIOUTCAPSA {
  WORD wMid = 0;
  WORD wPid = 0;
  DWORD vDriverVersion = 0;
  char szPname[32] = {};
  WORD wTechnology = 0;
  WORD wVoices = 0;
  WORD wNotes = 0;
  WORD wChannelMask = 0;
  DWORD dwSupport = 0;
};

// One open MIDI port: bytes go out as they are written.
class IMidiPort {
 public:
  virtual ~IMidiPort() = default;
  virtual bool Write(std::span<const BYTE> bytes) = 0;
};

// What a backend offers: its ports by number, each opened on its own.
class IMidiPorts {
 public:
  virtual ~IMidiPorts() = default;
  virtual UINT Count() = 0;
  virtual std::string Name(UINT port) = 0;
  virtual std::unique_ptr<IMidiPort> Open(UINT port) = 0;
};

// Null: no MIDI device at all.
void SetMidiPorts(IMidiPorts* ports);
IMidiPorts* GetMidiPorts();

UINT midiOutGetNumDevs();
// device is a port number or MIDI_MAPPER.
MMRESULT midiOutGetDevCapsA(UINT_PTR device, MIDIOUTCAPSA* caps, UINT capsSize);
MMRESULT midiOutOpen(HMIDIOUT* out, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT midiOutClose(HMIDIOUT out);
// A channel or system message packed low byte first: status, data 1, data 2.
MMRESULT midiOutShortMsg(HMIDIOUT out, DWORD message);
// Ends every note: sustain off and all notes off on all 16 channels.
MMRESULT midiOutReset(HMIDIOUT out);
