// A debugging hook of the desktop backend: with SL_PRESENTED_FRAME_BMP naming
// a file, every frame the renderer presents is read back from it and written
// there as a BMP (replaced whole, never seen half written), so a check from
// outside can see what the window really showed.
#pragma once

#include <SDL.h>

#include <string>

class CSdlFrameDump {
 public:
  CSdlFrameDump();
  // Between drawing the frame and presenting it, while the drawing is readable.
  void Write(SDL_Renderer* renderer) const;

 private:
  std::string path_;
};
