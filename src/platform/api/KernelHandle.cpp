/*
 * Treats a handle as the plain address of its KernelObject, so CloseHandle can delete any kind of
 * object through the virtual destructor.
 */
#include "platform/api/KernelHandle.h"

#include "platform/api/LastError.h"

KernelObject* KernelObjectOf(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return static_cast<KernelObject*>(handle);
}

HANDLE ToHandle(KernelObject* object) { return static_cast<HANDLE>(object); }

BOOL CloseHandle(HANDLE object) {
  KernelObject* kernel = KernelObjectOf(object);
  if (!kernel) return FALSE;
  delete kernel;
  return TRUE;
}
