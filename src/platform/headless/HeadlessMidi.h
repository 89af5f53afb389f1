// MIDI ports for headless runs: as many as asked for, each recording the
// bytes written to it. Installed only where a run wants MIDI output; the
// headless platform itself has none.
#pragma once

#include <mutex>
#include <vector>

#include "platform/api/MidiOutput.h"

class CHeadlessMidiPorts final : public IMidiPorts {
 public:
  explicit CHeadlessMidiPorts(UINT count = 1) : written_(count) {}
  ~CHeadlessMidiPorts() override;

  UINT Count() override { return static_cast<UINT>(written_.size()); }
  std::string Name(UINT port) override;
  std::unique_ptr<IMidiPort> Open(UINT port) override;

  // Everything written to the port since it was made.
  std::vector<BYTE> Written(UINT port) const;
  int OpenPorts() const;

 private:
  class Port;

  mutable std::mutex mutex_;
  std::vector<std::vector<BYTE>> written_;
  int open_ = 0;
};
