/*
 * Acquire takes a non-blocking flock, binds a Unix socket beside it and starts a thread that
 * serves one client at a time; Release undoes this in reverse order. RequestRaise and
 * RequestCommand are the other end, run in a second process: they find the socket because both
 * sides derive its path from the title alone. The two handlers are shared by the whole process,
 * guarded by one mutex and run on the listener thread. A slow handler therefore delays later
 * clients and also Release, which joins that thread.
 */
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
#include <string>
#include <thread>

namespace {

// Requests: "R" raises the window; "C" with the id in decimal and a newline
// hands over a command, answered by one byte, kAccepted or kRefused.
constexpr char kRaiseRequest = 'R';
constexpr char kCommandRequest = 'C';
constexpr char kAccepted = 'K';
constexpr char kRefused = 'N';
// "C65535\n" is the longest request; more is refused unread.
constexpr std::size_t kMaxRequest = 7;
// A client that sends nothing, or too slowly, must not hold the listener up for long.
constexpr int kReadTimeoutMs = 1000;
// Longer than the read timeout, since the answer comes only after the listener has finished with
// earlier clients, read the request and run the handler.
constexpr int kAnswerTimeoutMs = 5000;

std::mutex g_handlerMutex;
std::function<void()> g_raiseHandler;
std::function<bool(unsigned)> g_commandHandler;

// The handler is copied under the mutex and called outside it, so it may itself set a new handler
// without deadlock. In return, a handler that has just been replaced can still be running when the
// setter returns.
void CallRaiseHandler() {
  std::function<void()> handler;
  {
    std::lock_guard lock(g_handlerMutex);
    handler = g_raiseHandler;
  }
  if (handler) handler();
}

bool CallCommandHandler(unsigned id) {
  std::function<bool(unsigned)> handler;
  {
    std::lock_guard lock(g_handlerMutex);
    handler = g_commandHandler;
  }
  return handler && handler(id);
}

void LogRefusal(const std::string& why) {
  std::fprintf(stderr, "storylathe: refused a request from another program: %s\n", why.c_str());
}

// SO_PEERCRED gives the credentials the kernel holds for the peer, not something the client sends.
// If they cannot be read, the client counts as another user.
bool FromThisUser(int client) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// The request's bytes up to the client's end, at most one more than a request may have.
std::string ReadRequest(int client) {
  std::string request;
  char buffer[kMaxRequest + 1];
  pollfd readable{client, POLLIN, 0};
  // Each round that goes on adds at least one byte, so there are at most eight rounds and the
  // total wait is bounded, although the timeout starts anew in each.
  while (request.size() <= kMaxRequest && ::poll(&readable, 1, kReadTimeoutMs) > 0) {
    const ssize_t got = ::read(client, buffer, sizeof buffer - request.size());
    if (got <= 0) break;
    request.append(buffer, static_cast<std::size_t>(got));
    if (request.back() == '\n') break;
  }
  return request;
}

// The id of a well-formed command request, or -1 with the reason.
long ParseCommand(const std::string& request, std::string& why) {
  if (request.size() > kMaxRequest) {
    why = "a request too long";
    return -1;
  }
  // The shortest command is three bytes, such as "C7\n"; "C\n" has no digit and stops here.
  if (request.size() < 3 || request[0] != kCommandRequest || request.back() != '\n') {
    why = "not a request";
    return -1;
  }
  // The length check leaves at most five digits, so the sum cannot overflow. "C70000\n" passes the
  // loop as 70000 and is refused by the range check below.
  long id = 0;
  for (std::size_t i = 1; i + 1 < request.size(); ++i) {
    if (request[i] < '0' || request[i] > '9') {
      why = "a command id that is not a number";
      return -1;
    }
    id = id * 10 + (request[i] - '0');
  }
  if (id > 0xFFFF) {
    why = "command " + std::to_string(id) + ", out of range";
    return -1;
  }
  return id;
}

void Answer(int client, bool accepted) {
  const char answer = accepted ? kAccepted : kRefused;
  [[maybe_unused]] ssize_t n = ::write(client, &answer, 1);
}

void ServeClient(int client) {
  if (!FromThisUser(client)) {
    LogRefusal("a connection from another user");
    return;
  }
  const std::string request = ReadRequest(client);
  // A raise request has no newline; it ends when RequestRaise closes its socket. It gets no answer
  // byte, and an "R" followed by anything else falls through to ParseCommand and is refused.
  if (request.size() == 1 && request[0] == kRaiseRequest) {
    CallRaiseHandler();
    return;
  }
  std::string why;
  const long id = ParseCommand(request, why);
  bool accepted = false;
  if (id >= 0) {
    accepted = CallCommandHandler(static_cast<unsigned>(id));
    if (!accepted) why = "command " + std::to_string(id) + ", which the game takes from no other program";
  }
  if (!accepted) LogRefusal(why);
  Answer(client, accepted);
}


unsigned long long HashBytes(std::string_view s) {
  unsigned long long h = 1469598103934665603ull;  // FNV-1a
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::string SocketPath(std::string_view title) {
  return InstanceRuntimeFolder() + "/" + InstanceFileStem(title) + ".sock";
}

// The path must fit sun_path together with its terminating zero. A longer one fails instead of
// being cut, since a cut path would name a different socket.
bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Returns a connected descriptor that the caller must close, or -1. A socket file whose owner has
// died refuses the connection, so it also gives -1.
int ConnectTo(std::string_view title) {
  sockaddr_un address;
  if (!FillAddress(SocketPath(title), address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// A descriptor of -1 is not open, and lockFd alone decides whether the lock is held. The listener
// thread uses this object through its pointer, so it must be joined before the state goes away.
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
      // The wake pipe is looked at before the socket, so a stop request wins over clients still
      // waiting to be accepted.
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ServeClient(client);
      ::close(client);
    }
  }

  // May fail halfway and leave descriptors open; Acquire then calls StopListening to clear them.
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
    // Started last, because Listen copies the descriptors into its poll set once, at its start.
    listener = std::thread([this] { Listen(); });
    return true;
  }

  // Works on a partly started state too, as it checks each piece first. The thread is joined
  // before the descriptors are closed, so it never polls a number that has been closed or reused.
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

// Gives up a lock already held before trying the new one, so a failed call leaves this object
// holding nothing.
CInstanceLock::Result CInstanceLock::Acquire(std::string_view title) {
  Release();
  const std::string lockPath = InstanceRuntimeFolder() + "/" + InstanceFileStem(title) + ".lock";
  // An flock belongs to the open file, so a child process that inherited the descriptor would keep
  // the lock alive; O_CLOEXEC prevents that across exec.
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Result::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may change it.
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return taken ? Result::HeldElsewhere : Result::Unavailable;
  }
  state_->lockFd = fd;
  // Without the socket a second copy still ends; it only cannot raise us.
  if (!state_->StartListening(title)) state_->StopListening();
  return Result::Acquired;
}

// The socket file is removed while the lock is still held. The other way round, a new copy could
// bind its socket in between and have it deleted here. The lock file itself stays on disk.
void CInstanceLock::Release() {
  if (state_->lockFd < 0) return;
  state_->StopListening();
  ::close(state_->lockFd);
  state_->lockFd = -1;
}

bool CInstanceLock::IsHeld() const { return state_->lockFd >= 0; }

// True means the byte was written, not that a window was raised.
bool RequestRaise(std::string_view title) {
  const int fd = ConnectTo(title);
  if (fd < 0) return false;
  const bool sent = ::write(fd, &kRaiseRequest, 1) == 1;
  ::close(fd);
  return sent;
}

void SetRaiseRequestHandler(std::function<void()> handler) {
  std::lock_guard lock(g_handlerMutex);
  g_raiseHandler = std::move(handler);
}

void SetCommandRequestHandler(std::function<bool(unsigned)> handler) {
  std::lock_guard lock(g_handlerMutex);
  g_commandHandler = std::move(handler);
}

// NoGame means no connection was made. Once connected, a failed write, a timeout or a missing
// answer all count as Refused.
CommandRequestResult RequestCommand(std::string_view title, unsigned id) {
  const int fd = ConnectTo(title);
  if (fd < 0) return CommandRequestResult::NoGame;
  const std::string request = kCommandRequest + std::to_string(id) + "\n";
  char answer = 0;
  pollfd readable{fd, POLLIN, 0};
  const bool accepted = ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size()) &&
                        ::shutdown(fd, SHUT_WR) == 0 && ::poll(&readable, 1, kAnswerTimeoutMs) > 0 &&
                        ::read(fd, &answer, 1) == 1 && answer == kAccepted;
  ::close(fd);
  return accepted ? CommandRequestResult::Accepted : CommandRequestResult::Refused;
}

std::string InstanceRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset, empty or relative value falls through to the folder below /tmp.
  if (runtime && *runtime == '/') return runtime;
  // A private folder of our own, so no other user can take the name first.
  const std::string folder = "/tmp/storylathe-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

// Bytes outside the plain set become underscores, so no slash reaches the path: "My Game!" gives
// "My_Game_". The readable part stops at 32 bytes; the hash covers the whole title and tells apart
// titles whose readable parts match.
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
