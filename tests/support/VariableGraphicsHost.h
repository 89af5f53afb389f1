// A graphics host whose script variables live in a map, recording every
// value published into them and every popup redraw.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "graphics/GraphicsHost.h"

class CVariableGraphicsHost : public CGraphicsHost {
 public:
  CVariableGraphicsHost() { SetGraphicsHost(this); }
  ~CVariableGraphicsHost() override { SetGraphicsHost(nullptr); }

  LONG GetVariable(LONG index) override { return values.count(index) ? values[index] : 0; }
  void SetVariable(LONG index, LONG value) override {
    values[index] = value;
    published.emplace_back(index, value);
  }
  void RedrawPopups() override { ++popupRedraws; }

  std::map<LONG, LONG> values;
  std::vector<std::pair<LONG, LONG>> published;
  int popupRedraws = 0;
};
