// One running copy per game: a named lock (an flock on a file in the user's
// runtime folder, named after the game's title) and a local socket next to it,
// through which a second copy asks the first to bring its window forward or
// hands it a command id. Only the user's own processes are answered.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CInstanceLock {
 public:
  CInstanceLock();
  ~CInstanceLock();
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  enum class Result {
    Acquired,     // ours until Release; raise requests are answered
    HeldElsewhere,  // another copy runs
    Unavailable,  // the lock file could not be made: nobody can tell
  };
  // Takes the lock named after title and starts answering raise requests.
  Result Acquire(std::string_view title);
  void Release();
  bool IsHeld() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Asks the copy holding the lock named after title to raise its window;
// false when no copy answers.
bool RequestRaise(std::string_view title);

// What a raise request does in the copy that holds the lock. It runs on the
// lock's listener thread, so it must hand the work to the window thread
// (the window layer connects it). Without a handler a request is ignored.
void SetRaiseRequestHandler(std::function<void()> handler);

// What a command request does in the copy that holds the lock: true when the
// game takes the id from outside (it then posts it to its main window). It
// runs on the listener thread. Without a handler every command is refused.
void SetCommandRequestHandler(std::function<bool(unsigned id)> handler);

enum class CommandRequestResult { Accepted, Refused, NoGame };
// Hands a command id to the copy holding the lock named after title (ids
// above 65535 are refused there).
CommandRequestResult RequestCommand(std::string_view title, unsigned id);

// The runtime folder the lock and socket live in: $XDG_RUNTIME_DIR, else a
// private folder below the temporary folder.
std::string InstanceRuntimeFolder();
// The file name stem of the lock and socket for a title.
std::string InstanceFileStem(std::string_view title);
