// The movie player's own copy of the attenuation table.
#pragma once

#include "sound/AttenuationTable.h"

class CVolumeTable {
 public:
  CVolumeTable();
  virtual ~CVolumeTable() = default;
  // The volume of level & 255, in hundredths of a decibel.
  LONG Lookup(int level) const { return entries_[level & 255]; }

 private:
  AttenuationValues entries_;
};
