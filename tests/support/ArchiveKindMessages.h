// What ARCHIVE shows for a base name "NONE" that finds no archive, by kind
// (the music kind aside, which a game without a music archive accepts).
#pragma once

struct ArchiveKindMessage {
  int kind;
  const char* text;
};

inline constexpr ArchiveKindMessage kArchiveKindMessages[] = {
    {0, "Scenario file NONE can not be used."},      {1, "Graphic file NONE can not be used."},
    {2, "Sound effects file NONE can not be used."}, {3, "Music file NONE can not be used."},
    {4, "Voice file NONE can not be used."},         {6, "Data file NONE can not be used."},
    {255, "Data file NONE can not be used."},
};
