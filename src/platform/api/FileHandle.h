// Win32 file handles: an open file that belongs to whoever holds the handle,
// read at the handle's own file pointer. The archive layer hands them out so
// that music is streamed in place from its archive. Only existing files open,
// and only for reading, which is all the system asks of them.
#pragma once

#include "platform/api/KernelHandle.h"
#include "platform/api/LastError.h"
#include "platform/api/WinTypes.h"

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;

// INVALID_HANDLE_VALUE with the reason in GetLastError when the file does not
// open, is a folder, or is asked for anything but GENERIC_READ + OPEN_EXISTING.
HANDLE CreateFileA(const char* systemPath, DWORD access, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// Reads up to count bytes at the file pointer and moves it past them; a read at
// the end succeeds with 0 bytes.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* bytesRead, void* overlapped);
// Moves the file pointer; returns its low 32 bits (the high ones through
// distanceHigh when given), INVALID_SET_FILE_POINTER on failure.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
