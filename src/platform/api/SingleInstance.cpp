#include "platform/api/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr char kRaiseRequest = 'R';

std::mutex g_handlerMutex;
std::function<void()> g_raiseHandler;

void CallRaiseHandler() {
  std::function<void()> handler;
  {
    std::lock_guard lock(g_handlerMutex);
    handler = g_raiseHandler;
  }
  if (handler) handler();
}

unsigned long long HashBytes(std::string_view s) {
  unsigned long long h = 1469598103934665603ull;  // FNV-1a
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::string SocketPath(std::string_view title) {
  return InstanceRuntimeFolder() + "/" + InstanceFileStem(title) + ".sock";
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

struct CInstanceLock::State {
  int lockFd = -1;
  int listenFd = -1;
  int wakePipe[2] = {-1, -1};
  std::string socketPath;
  std::thread listener;

  void Listen() {
    pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      char request = 0;
      // A client that sends nothing must not hold the listener up for long.
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 1000) > 0 && ::read(client, &request, 1) == 1 && request == kRaiseRequest)
        CallRaiseHandler();
      ::close(client);
    }
  }

  bool StartListening(std::string_view title) {
    socketPath = SocketPath(title);
    sockaddr_un address;
    if (!FillAddress(socketPath, address)) return false;
    // The lock is ours, so a socket file left there belongs to a copy that died.
    ::unlink(socketPath.c_str());
    listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0) return false;
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd, 4) != 0 ||
        ::pipe2(wakePipe, O_CLOEXEC) != 0)
      return false;
    listener = std::thread([this] { Listen(); });
    return true;
  }

  void StopListening() {
    if (listener.joinable()) {
      const char wake = 1;
      [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &wake, 1);
      listener.join();
    }
    for (int* fd : {&listenFd, &wakePipe[0], &wakePipe[1]}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
    if (!socketPath.empty()) ::unlink(socketPath.c_str());
    socketPath.clear();
  }
};

CInstanceLock::CInstanceLock() : state_(std::make_unique<State>()) {}

CInstanceLock::~CInstanceLock() { Release(); }

CInstanceLock::Result CInstanceLock::Acquire(std::string_view title) {
  Release();
  const std::string lockPath = InstanceRuntimeFolder() + "/" + InstanceFileStem(title) + ".lock";
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Result::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return taken ? Result::HeldElsewhere : Result::Unavailable;
  }
  state_->lockFd = fd;
  // Without the socket a second copy still ends; it only cannot raise us.
  if (!state_->StartListening(title)) state_->StopListening();
  return Result::Acquired;
}

void CInstanceLock::Release() {
  if (state_->lockFd < 0) return;
  state_->StopListening();
  ::close(state_->lockFd);
  state_->lockFd = -1;
}

bool CInstanceLock::IsHeld() const { return state_->lockFd >= 0; }

bool RequestRaise(std::string_view title) {
  sockaddr_un address;
  if (!FillAddress(SocketPath(title), address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              ::write(fd, &kRaiseRequest, 1) == 1;
  ::close(fd);
  return sent;
}

void SetRaiseRequestHandler(std::function<void()> handler) {
  std::lock_guard lock(g_handlerMutex);
  g_raiseHandler = std::move(handler);
}

std::string InstanceRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime == '/') return runtime;
  // A private folder of our own, so no other user can take the name first.
  const std::string folder = "/tmp/storylathe-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

std::string InstanceFileStem(std::string_view title) {
  std::string readable;
  for (char c : title.substr(0, 32)) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    readable += plain ? c : '_';
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", HashBytes(title));
  return "storylathe-" + readable + "-" + hash;
}
