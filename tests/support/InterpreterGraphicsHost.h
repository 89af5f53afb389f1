// A graphics host over an interpreter's own variables, installed for its
// lifetime, so that scenarios see what the layer text and the animations
// read and publish.
#pragma once

#include "graphics/GraphicsHost.h"
#include "interpreter/ScenarioInterpreter.h"
#include "save/VariableTable.h"

class CInterpreterGraphicsHost : public CGraphicsHost {
 public:
  explicit CInterpreterGraphicsHost(CScenarioInterpreter& interpreter) : interpreter_(interpreter) {
    SetGraphicsHost(this);
  }
  ~CInterpreterGraphicsHost() override { SetGraphicsHost(nullptr); }

  LONG GetVariable(LONG index) override { return interpreter_.GetVariables()->Get(index); }
  void SetVariable(LONG index, LONG value) override { interpreter_.GetVariables()->Set(index, value); }

 private:
  CScenarioInterpreter& interpreter_;
};
