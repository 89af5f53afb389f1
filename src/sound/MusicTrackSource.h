// Where the music streamer finds its tracks: items of the main window's
// music archive set, opened as file handles of their own. The main window
// names the set through a function, so a set a scenario replaces is the one
// used from then on.
#pragma once

#include <memory>

#include "sound/IMusicStreamer.h"
#include "sound/MusicTrack.h"

class CArchiveSet;

using MusicArchiveSetSource = CArchiveSet* (*)();
void SetMusicArchiveSetSource(MusicArchiveSetSource source);

// The streamer's callbacks: the named item's handle with its first byte and
// end (false for an empty name or an item no archive holds), and its close.
bool OpenMusicTrack(MusicTrackRequest& request);
void CloseMusicTrack(HANDLE handle);

// A streamer over the music archive set, for SetMusicStreamerFactory.
std::unique_ptr<IMusicStreamer> CreateArchiveMusicStreamer();
