/*
 * Ports append what they are given to a byte log held by their owner, so the log outlives the port
 * and a reopened port adds to the same one. One mutex guards the logs and the open count.
 */
#include "platform/headless/HeadlessMidi.h"

class CHeadlessMidiPorts::Port final : public IMidiPort {
 public:
  Port(CHeadlessMidiPorts& owner, UINT index) : owner_(owner), index_(index) {}
  ~Port() override {
    std::lock_guard lock(owner_.mutex_);
    --owner_.open_;
  }
  bool Write(std::span<const BYTE> bytes) override {
    std::lock_guard lock(owner_.mutex_);
    auto& log = owner_.written_[index_];
    log.insert(log.end(), bytes.begin(), bytes.end());
    return true;
  }

 private:
  // The owner must outlive its ports, because a port's destructor still locks the owner's mutex.
  CHeadlessMidiPorts& owner_;
  UINT index_;
};

CHeadlessMidiPorts::~CHeadlessMidiPorts() {
  // Uninstalls only itself; other ports installed since then stay.
  if (GetMidiPorts() == this) SetMidiPorts(nullptr);
}

std::string CHeadlessMidiPorts::Name(UINT port) { return "Headless MIDI " + std::to_string(port + 1); }

std::unique_ptr<IMidiPort> CHeadlessMidiPorts::Open(UINT port) {
  std::lock_guard lock(mutex_);
  if (port >= written_.size()) return nullptr;
  ++open_;
  return std::make_unique<Port>(*this, port);
}

std::vector<BYTE> CHeadlessMidiPorts::Written(UINT port) const {
  std::lock_guard lock(mutex_);
  return port < written_.size() ? written_[port] : std::vector<BYTE>{};
}

int CHeadlessMidiPorts::OpenPorts() const {
  std::lock_guard lock(mutex_);
  return open_;
}
