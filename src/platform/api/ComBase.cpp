/*
 * Creates COM objects by class id from one process-wide table of factories. Registering appends an
 * entry under a new cookie, revoking erases the entry with that cookie, and creating searches the
 * table from its newest entry back. A mutex guards each access to the table but is released before
 * the factory runs, so a factory may itself register or create classes.
 */
#include "platform/api/ComBase.h"

#include <mutex>
#include <vector>

#include "platform/api/DirectShow.h"
#include "platform/api/FilterGraph.h"

namespace {

struct Registration {
  CLSID clsid;
  IClassFactory* factory;
  DWORD cookie;
};

struct ClassTable {
  std::mutex mutex;
  std::vector<Registration> registrations;
  DWORD nextCookie = 1;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

IClassFactory* RegisteredFactory(const CLSID& clsid) {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  // Newest first: revoking the later of two registrations of a class brings the earlier one back.
  for (auto it = table.registrations.rbegin(); it != table.registrations.rend(); ++it)
    if (it->clsid == clsid) return it->factory;
  return nullptr;
}

}  // namespace

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  IClassFactory* factory = RegisteredFactory(clsid);
  // The built-in factory serves only when the table holds none for this id, so a registration
  // replaces it.
  if (!factory && clsid == CLSID_FilterGraph) factory = &FilterGraphFactory();
  if (!factory) return REGDB_E_CLASSNOTREG;
  if (outer) return CLASS_E_NOAGGREGATION;
  return factory->CreateInstance(nullptr, iid, out);
}

HRESULT CoRegisterClassObject(const CLSID& clsid, IClassFactory* factory, DWORD, DWORD, DWORD* cookie) {
  if (!factory || !cookie) return E_INVALIDARG;
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  *cookie = table.nextCookie++;
  table.registrations.push_back({clsid, factory, *cookie});
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  const auto removed = std::erase_if(table.registrations, [cookie](const Registration& r) { return r.cookie == cookie; });
  return removed ? S_OK : E_INVALIDARG;
}
