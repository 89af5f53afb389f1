// Scenario files: decipher, transform, labels, then a bounded run of the
// interpreter against a recording main window.
#include <vector>

#include "FuzzTarget.h"
#include "support/ScenarioRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScenarioRig rig;
  rig.AddFile("START", std::vector<BYTE>(data, data + size));
  rig.Run(2000);
  return 0;
}
