/*
 * Lists the device files once, in the constructor, and addresses them by their index in that
 * sorted list. Open returns a port that owns its descriptor, writes the bytes unchanged and closes
 * the descriptor when destroyed.
 */
#include "platform/sdl/LinuxMidiPorts.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

class RawMidiPort final : public IMidiPort {
 public:
  explicit RawMidiPort(int fd) : fd_(fd) {}
  ~RawMidiPort() override { ::close(fd_); }
  bool Write(std::span<const BYTE> bytes) override {
    size_t done = 0;
    // write may take only part of the bytes, so the loop goes on with the rest.
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // The descriptor does not block, so a full device buffer also ends here with false; bytes
      // already written stay sent.
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
};

// The character devices of a folder whose names start with the prefix, in name order.
std::vector<std::string> DevicesIn(const char* folder, const std::string& prefix) {
  std::vector<std::string> found;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.is_character_file(error)) found.push_back(entry.path().string());
  }
  // Directory order is arbitrary, and the order here sets the port numbers. It goes by text:
  // midiC10D0 comes before midiC2D0.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

CLinuxMidiPorts::CLinuxMidiPorts() {
  paths_ = DevicesIn("/dev/snd", "midiC");
  if (paths_.empty()) paths_ = DevicesIn("/dev", "midi");
}

std::string CLinuxMidiPorts::Name(UINT port) {
  return port < paths_.size() ? std::filesystem::path(paths_[port]).filename().string() : std::string();
}

std::unique_ptr<IMidiPort> CLinuxMidiPorts::Open(UINT port) {
  if (port >= paths_.size()) return nullptr;
  // O_CLOEXEC keeps the descriptor out of programs this process starts.
  const int fd = ::open(paths_[port].c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<RawMidiPort>(fd);
}
