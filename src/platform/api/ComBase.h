// The few COM pieces the system uses: interface and class ids, the base
// interface with reference counting and QueryInterface, and in-process object
// creation by class id. Classes register a factory for their id; the layer
// registers its own classes (the filter graph) and a caller may register a
// replacement, as CoRegisterClassObject allows.
#pragma once

#include "platform/api/WinTypes.h"

struct IID {
  DWORD value;
  friend constexpr bool operator==(const IID&, const IID&) = default;
};
using CLSID = IID;

constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;

class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

class IClassFactory {
 public:
  virtual ~IClassFactory() = default;
  // A new object of the class, with one reference, as the interface asked for.
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
};

// Creates an object of a registered class; REGDB_E_CLASSNOTREG for an unknown
// class, CLASS_E_NOAGGREGATION when an outer object is given.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** out);
// The last registration of a class wins until it is revoked. The factory
// must outlive its registration.
HRESULT CoRegisterClassObject(const CLSID& clsid, IClassFactory* factory, DWORD context, DWORD flags,
                              DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
