// What a kernel HANDLE points at: an open file or a started process. They
// share CloseHandle, which lets go of the object whatever its kind.
#pragma once

#include "platform/api/WinTypes.h"

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));

struct KernelObject {
  virtual ~KernelObject() = default;
};

// The object behind a handle, or null (ERROR_INVALID_HANDLE) for null and INVALID_HANDLE_VALUE.
KernelObject* KernelObjectOf(HANDLE handle);
HANDLE ToHandle(KernelObject* object);
BOOL CloseHandle(HANDLE object);
