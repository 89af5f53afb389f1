// Started programs in the manner of the Win32 process calls: a program is
// started from its path with a command line, waited for in slices, and its
// exit code read. No shell is involved: the command line is split at blanks
// into the program's arguments, and the path names the program itself.
#pragma once

#include "platform/api/KernelHandle.h"
#include "platform/api/WinTypes.h"

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD STILL_ACTIVE = 259;

struct STARTUPINFOA {
  DWORD cb = 0;
};

// hThread is null: the started program's threads are its own business here.
struct PROCESS_INFORMATION {
  HANDLE hProcess = nullptr;
  HANDLE hThread = nullptr;
  DWORD dwProcessId = 0;
  DWORD dwThreadId = 0;
};

// Starts the program at applicationName (a system path, resolved without case)
// with the blank-separated words of commandLine as its arguments. Fails
// (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ...) when there is no path or the
// file cannot be run; the attribute, environment and folder parameters are not used.
BOOL CreateProcessA(const char* applicationName, char* commandLine, void* processAttributes, void* threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, void* environment, const char* currentDirectory,
                    STARTUPINFOA* startupInfo, PROCESS_INFORMATION* processInformation);
// WAIT_OBJECT_0 once the process has ended, WAIT_TIMEOUT when it still runs
// after the time, WAIT_FAILED for a handle that is no process. The time is
// real time: the program runs on the desktop's clock, not the game's.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// STILL_ACTIVE while it runs; a program ended by a signal gives 128 + the signal.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
