/*
 * Keeps one process-wide chain of message-filter hooks, newest first. CallMsgFilterA starts only
 * the newest hook; older ones run when a hook passes the message on through CallNextHookEx. The
 * mutex covers the list but not the hook calls.
 */
#include "platform/api/Hooks.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

struct HHOOK__ {
  HOOKPROC proc = nullptr;
};

namespace {

std::mutex g_mutex;
// Newest first: a new hook sees messages before the older ones.
std::vector<std::unique_ptr<HHOOK__>> g_hooks;

// Gives null for the oldest hook and for a handle no longer in the list, which ends the chain.
HOOKPROC NextProc(HHOOK after) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = std::find_if(g_hooks.begin(), g_hooks.end(), [&](const auto& h) { return h.get() == after; });
  if (it == g_hooks.end() || ++it == g_hooks.end()) return nullptr;
  return (*it)->proc;
}

}  // namespace

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::gettid()); }

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  if (idHook != WH_MSGFILTER || !proc || (threadId != 0 && threadId != GetCurrentThreadId())) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  // The handle is the heap object's address, so it stays valid while insertions shift the list.
  g_hooks.insert(g_hooks.begin(), std::make_unique<HHOOK__>(HHOOK__{proc}));
  return g_hooks.front().get();
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto before = g_hooks.size();
  std::erase_if(g_hooks, [&](const auto& h) { return h.get() == hook; });
  return g_hooks.size() != before ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  HOOKPROC next = NextProc(hook);
  return next ? next(code, wParam, lParam) : 0;
}

BOOL CallMsgFilterA(MSG* msg, int code) {
  HOOKPROC first = nullptr;
  {
    // The lock ends before the hook runs; the mutex is not recursive, and a hook calling
    // CallNextHookEx or UnhookWindowsHookEx would otherwise deadlock.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_hooks.empty()) first = g_hooks.front()->proc;
  }
  if (!first || !msg) return FALSE;
  return first(code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}
