// The game's scenario source: the archive set of the scenario kind ("ISF"),
// built from the data folder.
#pragma once

#include "archive/ArchiveSet.h"
#include "interpreter/ScenarioSource.h"

class CArchiveScenarioSource : public CScenarioSource {
 public:
  CArchiveScenarioSource(const char* folder, const char* base) { set.Build(folder, base); }

  bool HasArchive() const override { return set.count > 0; }
  bool ReadScenario(const char* name, std::vector<BYTE>& bytes) override;

 private:
  CArchiveSet set;
};
