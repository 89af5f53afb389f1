// The system save file: open it, load every slot, save one, close it.
#include <string_view>

#include "FuzzTarget.h"
#include "save/SystemSaveFile.h"
#include "support/ScenarioRig.h"
#include "support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TempFolder folder;
  folder.Write("ZORBALUN.SAV", std::string_view(reinterpret_cast<const char*>(data), size));
  ScenarioRig rig;
  rig.Add("START", "END\n");
  rig.Add("LOAD", "END\n");
  if (!g_systemSaveFile.Open((folder.SystemPath() + "ZORBALUN.SAV").c_str())) return 0;
  for (int slot = 0; slot < 60; ++slot) rig.Interp().LoadGameAndRefresh(slot);
  rig.Interp().SaveGame(3);
  g_systemSaveFile.Close();
  return 0;
}
