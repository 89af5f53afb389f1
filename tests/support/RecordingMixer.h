// A mixer device of a test's own lines that keeps every write and can refuse
// reads, for the tests of the mixer levels and of the CD fades.
#pragma once

#include <utility>
#include <vector>

#include "platform/api/SystemMixer.h"

class RecordingMixer : public CMixerDevice {
 public:
  using CMixerDevice::CMixerDevice;
  bool GetValue(size_t index, DWORD* value) const override {
    return !failReads && CMixerDevice::GetValue(index, value);
  }
  bool SetValue(size_t index, DWORD value) override {
    writes.push_back({LineAt(index).componentType, value});
    return CMixerDevice::SetValue(index, value);
  }
  DWORD Value(DWORD componentType) const {
    DWORD value = 0;
    CMixerDevice::GetValue(static_cast<size_t>(FindLine(componentType)), &value);
    return value;
  }

  bool failReads = false;
  std::vector<std::pair<DWORD, DWORD>> writes;
};

