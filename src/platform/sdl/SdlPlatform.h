// The desktop backend: SDL for the window, input, cursors, message boxes, display, sound and joystick;
// the raw MIDI devices for MIDI output.
// Constructing it starts SDL's video and installs every service; destroying it
// puts the layer's defaults back and shuts SDL down.
#pragma once

#include <string>

#include "platform/sdl/SdlCursors.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlJoystick.h"
#include "platform/sdl/LinuxMidiPorts.h"
#include "platform/sdl/SdlMessageBoxes.h"
#include "platform/sdl/SdlWindowHost.h"

class CSdlPlatform {
 public:
  CSdlPlatform();
  ~CSdlPlatform();
  CSdlPlatform(const CSdlPlatform&) = delete;
  CSdlPlatform& operator=(const CSdlPlatform&) = delete;

  // False when SDL could not start (no display); Error() says why.
  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }

 private:
  bool started_ = false;
  std::string error_;
  CSdlWindowHost windows_;
  CSdlMessageBoxes boxes_{windows_};
  CSdlDisplay display_{windows_};
  CSdlCursors cursors_;
  CSdlAudioOutput audio_;
  CLinuxMidiPorts midi_;
  CSdlJoystick joystick_;
};
