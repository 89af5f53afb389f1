// Writer of animation files: the "KAD " signature, four unused bytes, the
// template count, the templates with their frames, then the cel sheet as a
// tag-headed image. A text description of the templates is read for the
// image tool and the demo build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/Picture.h"

namespace kad_files {

struct Frame {
  std::uint16_t sourceX = 0;
  std::uint16_t sourceY = 0;
  std::uint16_t durationMs = 0;
  bool random = false;
};

struct Template {
  std::uint8_t fileByte = 0;
  bool directDraw = false;
  std::uint16_t x = 0, y = 0, width = 0, height = 0;
  std::vector<Frame> frames;
};

// Writes whatever it is given (the counts as u16 and u8), so tests can make
// files the reader must refuse; `sheet` is the image file that follows.
ByteVector EncodeKad(const std::vector<Template>& templates, const ByteVector& sheet);

// The description, one item per line ('#' starts a comment):
//   sheet FILE                 the cel sheet picture (PNG or BMP), relative to the description
//   template X Y W H [direct]  a template placed at X, Y of W x H pixels
//   frame SX SY MS [random]    a frame of the last template: its cel at SX, SY shown MS ms
struct Description {
  std::string sheet;
  std::vector<Template> templates;
};
bool ParseDescription(const std::string& text, Description& out, std::string& error);

}  // namespace kad_files
