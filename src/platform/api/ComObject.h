// Reference counting for the layer's COM-style objects: created with one
// reference, freed by the Release that drops the last.
#pragma once

#include <atomic>

#include "platform/api/WinTypes.h"

template <typename Interface>
class CComObject : public Interface {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  CComObject() = default;
  ~CComObject() override = default;

 private:
  std::atomic<ULONG> references_{1};
};
