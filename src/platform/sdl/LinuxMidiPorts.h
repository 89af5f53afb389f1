// The desktop's MIDI ports: the raw MIDI devices of the sound system
// (/dev/snd/midiC*D*, or /dev/midi* where those are missing), written to as
// they are. Found once, when the object is made.
#pragma once

#include <string>
#include <vector>

#include "platform/api/MidiOutput.h"

class CLinuxMidiPorts final : public IMidiPorts {
 public:
  CLinuxMidiPorts();

  UINT Count() override { return static_cast<UINT>(paths_.size()); }
  std::string Name(UINT port) override;
  std::unique_ptr<IMidiPort> Open(UINT port) override;

 private:
  std::vector<std::string> paths_;
};
