// The headless backend: a virtual clock, message boxes answered by policy, a
// fixed desktop, a window host with scripted events and frame captures, dialogs driven by
// the events file, and a
// record of the cursors shown and the documents opened.
// Constructing it installs every service; destroying it puts the layer's
// defaults back.
#pragma once

#include "platform/headless/HeadlessCursors.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessMessageBoxes.h"
#include "platform/headless/HeadlessShell.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "platform/headless/VirtualClock.h"

class CHeadlessPlatform {
 public:
  CHeadlessPlatform();
  ~CHeadlessPlatform();
  CHeadlessPlatform(const CHeadlessPlatform&) = delete;
  CHeadlessPlatform& operator=(const CHeadlessPlatform&) = delete;

  CVirtualClock& Clock() { return clock_; }
  CHeadlessMessageBoxes& MessageBoxes() { return boxes_; }
  CHeadlessDisplay& Display() { return display_; }
  CHeadlessWindowHost& Windows() { return windows_; }
  CHeadlessCursors& Cursors() { return cursors_; }
  CHeadlessShell& Shell() { return shell_; }
  // The platform's own audio output, installed from the start: a machine
  // with a sound device (SetDevicePresent(false) takes the device away).
  CHeadlessAudio& Audio() { return ownAudio_; }
  CHeadlessDialogs& Dialogs() { return dialogs_; }
  // Makes the audio the run's sound output, mixed as the clock moves; null
  // takes it away again.
  void AttachAudio(CHeadlessAudio* audio);

 private:
  CVirtualClock clock_;
  CHeadlessMessageBoxes boxes_;
  CHeadlessDisplay display_;
  CHeadlessWindowHost windows_{clock_};
  CHeadlessCursors cursors_;
  CHeadlessShell shell_;
  CHeadlessAudio ownAudio_;
  CHeadlessDialogs dialogs_;
  CHeadlessAudio* audio_ = nullptr;
};
