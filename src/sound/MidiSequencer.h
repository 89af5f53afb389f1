// The MIDI sequencer, of which the program uses the probe only: building one
// opens the MIDI mapper, records whether that worked and closes it again,
// which also silences the output. Its song player receives no songs in this
// program and is left out.
#pragma once

#include "sound/MidiOut.h"
#include "sound/MultimediaTimer.h"

class CMidiSequencer : public CMultimediaTimer {
 public:
  CMidiSequencer();
  ~CMidiSequencer() override;

  void OnTimer() override {}

  // The MIDI mapper opened during construction.
  BYTE mapperOpened = 0;

 private:
  CMidiOut out_;
};
