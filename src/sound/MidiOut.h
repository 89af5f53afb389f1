// One MIDI output handle: open on a device (or the MIDI mapper), short
// messages, and a close that silences the device first.
#pragma once

#include "platform/api/MidiOutput.h"

class CMidiOut {
 public:
  CMidiOut() = default;
  ~CMidiOut() { Close(); }
  CMidiOut(const CMidiOut&) = delete;
  CMidiOut& operator=(const CMidiOut&) = delete;

  // True when open on the device, closing first when open on another.
  bool Open(UINT device);
  // All notes off on the 16 channels, the stop and reset messages, then the
  // device reset and close; false when nothing was open.
  bool Close();
  bool ShortMsg(DWORD message);
  bool ChannelMsg(BYTE status, BYTE data1, BYTE data2);
  bool IsOpen() const { return handle_ != nullptr; }

 private:
  HMIDIOUT handle_ = nullptr;
  UINT deviceId_ = 0;
};
