/*
 * Fills the table once at construction, so Lookup needs only an index.
 */
#include "sound/VolumeTable.h"

CVolumeTable::CVolumeTable() : entries_(MakeAttenuationTable()) {}
