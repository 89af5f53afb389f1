/*
 * Tries the MIDI mapper once at construction and keeps the outcome.
 */
#include "sound/MidiSequencer.h"

CMidiSequencer::CMidiSequencer() {
  mapperOpened = out_.Open(MIDI_MAPPER) ? 1 : 0;
  out_.Close();
}

CMidiSequencer::~CMidiSequencer() {
  Stop();
  out_.Close();
}
