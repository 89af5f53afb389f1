// Where the interpreter reads its scenario files from: in the game, its own
// archive set of the scenario kind.
#pragma once

#include <vector>

#include "platform/api/WinTypes.h"

class CScenarioSource {
 public:
  virtual ~CScenarioSource() = default;

  // False when the source holds no archive at all.
  virtual bool HasArchive() const = 0;
  // Reads the whole named file; false when it is missing (the archive set
  // shows its own "Fail to open" message) or unreadable.
  virtual bool ReadScenario(const char* name, std::vector<BYTE>& bytes) = 0;
};
