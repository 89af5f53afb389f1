/*
 * Wraps one MIDI output handle; ChannelMsg packs its bytes for ShortMsg, which fails while nothing
 * is open.
 */
#include "sound/MidiOut.h"

namespace {

constexpr BYTE kControlChange = 0xB0;
constexpr BYTE kAllNotesOff = 123;
constexpr DWORD kStop = 0xFC;
constexpr DWORD kSystemReset = 0xFF;

}  // namespace

bool CMidiOut::Open(UINT device) {
  if (handle_ && deviceId_ == device) return true;
  if (handle_) Close();
  if (midiOutOpen(&handle_, device, 0, 0, 0) != MMSYSERR_NOERROR) {
    handle_ = nullptr;
    return false;
  }
  deviceId_ = device;
  return true;
}

bool CMidiOut::Close() {
  if (!handle_) return false;
  // These messages need the handle, so they go out before it is closed and cleared.
  for (BYTE channel = 0; channel < 16; ++channel) ChannelMsg(kControlChange | channel, kAllNotesOff, 0);
  ShortMsg(kStop);
  ShortMsg(kSystemReset);
  midiOutReset(handle_);
  midiOutClose(handle_);
  handle_ = nullptr;
  return true;
}

bool CMidiOut::ShortMsg(DWORD message) {
  return handle_ && midiOutShortMsg(handle_, message) == MMSYSERR_NOERROR;
}

bool CMidiOut::ChannelMsg(BYTE status, BYTE data1, BYTE data2) {
  // Status goes in the low byte: 0xB3, 123, 0 becomes 0x7BB3.
  return ShortMsg(DWORD{status} | DWORD{data1} << 8 | DWORD{data2} << 16);
}
