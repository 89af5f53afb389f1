// The layer's filter graph: one movie file played through the movie decoder.
// Pictures are scaled to the video rectangle and drawn over the retained
// frame of the owner window; sound goes into the shared sound mixer. One
// clock serves both: the graph's own millisecond clock, which stands still
// while paused; pictures whose successor is already due are dropped, and the
// sound is kept within a few milliseconds of the clock by leaving out or
// waiting with samples, so neither drifts. The end of the movie is queued as
// EC_COMPLETE and posted to the notify window.
//
// By default a running graph has a worker thread of its own. A backend that
// moves the clock itself (headless) sets the graphs to be driven by the
// clock and calls AdvanceMovies at every step of it, on the thread that moves it.
#pragma once

#include "platform/api/ComBase.h"

// The factory of CLSID_FilterGraph.
IClassFactory& FilterGraphFactory();

void SetMoviesDrivenByClock(bool driven);
// Decodes and presents what every running graph has due by now.
void AdvanceMovies();
