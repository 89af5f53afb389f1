// picture-draw IN.txt OUT.bmp|OUT.png
// Draws a picture from a text description, one command per line (a line
// that starts with '#' is a comment; colours are #RRGGBB):
//   size W H                          first command; the picture starts black
//   clear                             every pixel transparent (PNG with alpha)
//   opacity A                         opacity of what is drawn next (0..255)
//   fill COLOUR
//   rect X Y W H COLOUR
//   frame X Y W H THICKNESS COLOUR
//   vgradient|hgradient X Y W H COLOUR COLOUR [BANDS]
//   disc CX CY RADIUS COLOUR
//   dots SEED COUNT X Y W H COLOUR
//   text X Y SCALE COLOUR WORDS...    pixel-font text from its top-left
//   ctext CX Y SCALE COLOUR WORDS...  the same, centred on CX
//   indexed                           the PNG becomes a palette picture whose
//                                     index is each pixel's red value (hit masks)
// A BMP is written opaque with 24 bits; a PNG keeps the opacity.
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/PictureFiles.h"
#include "picture-draw/Canvas.h"

namespace {

struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class CDescriptionLine {
 public:
  explicit CDescriptionLine(const std::string& text) : stream_(text) {}

  std::string Word() {
    std::string word;
    if (!(stream_ >> word)) throw LineError("missing operand");
    return word;
  }
  bool AtEnd() {
    stream_ >> std::ws;
    return stream_.eof();
  }
  int Number() {
    const std::string word = Word();
    try {
      std::size_t used = 0;
      const int value = std::stoi(word, &used);
      if (used == word.size()) return value;
    } catch (const std::exception&) {
    }
    throw LineError("bad number '" + word + "'");
  }
  Colour ColourValue() {
    const std::string word = Word();
    if (word.size() == 7 && word[0] == '#') {
      try {
        std::size_t used = 0;
        const unsigned long rgb = std::stoul(word.substr(1), &used, 16);
        if (used == 6)
          return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                  static_cast<std::uint8_t>(rgb)};
      } catch (const std::exception&) {
      }
    }
    throw LineError("bad colour '" + word + "' (#RRGGBB)");
  }
  std::string Rest() {
    stream_ >> std::ws;
    std::string rest;
    std::getline(stream_, rest);
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    return rest;
  }

 private:
  std::istringstream stream_;
};

void DrawText(CCanvas& canvas, CDescriptionLine& line, bool centred) {
  int x = line.Number();
  const int y = line.Number();
  const int scale = line.Number();
  const Colour colour = line.ColourValue();
  const std::string text = line.Rest();
  if (scale < 1) throw LineError("the scale must be 1 or more");
  if (centred) x -= CCanvas::TextWidth(scale, text) / 2;
  if (!canvas.Text(x, y, scale, colour, text)) throw LineError("the font lacks a character of '" + text + "'");
}

void Draw(CCanvas& canvas, const std::string& command, CDescriptionLine& line) {
  if (command == "clear") {
    canvas.ClearTransparent();
  } else if (command == "opacity") {
    const int opacity = line.Number();
    if (opacity < 0 || opacity > 255) throw LineError("the opacity must be 0 to 255");
    canvas.SetOpacity(static_cast<std::uint8_t>(opacity));
  } else if (command == "fill") {
    canvas.FillRect(0, 0, canvas.GetPicture().width, canvas.GetPicture().height, line.ColourValue());
  } else if (command == "rect") {
    const int x = line.Number(), y = line.Number(), w = line.Number(), h = line.Number();
    canvas.FillRect(x, y, w, h, line.ColourValue());
  } else if (command == "frame") {
    const int x = line.Number(), y = line.Number(), w = line.Number(), h = line.Number(), t = line.Number();
    canvas.Frame(x, y, w, h, t, line.ColourValue());
  } else if (command == "vgradient" || command == "hgradient") {
    const int x = line.Number(), y = line.Number(), w = line.Number(), h = line.Number();
    const Colour from = line.ColourValue(), to = line.ColourValue();
    const int bands = line.AtEnd() ? (command == "vgradient" ? h : w) : line.Number();
    canvas.Gradient(x, y, w, h, from, to, bands, command == "vgradient");
  } else if (command == "disc") {
    const int x = line.Number(), y = line.Number(), r = line.Number();
    canvas.Disc(x, y, r, line.ColourValue());
  } else if (command == "dots") {
    const int seed = line.Number(), count = line.Number();
    const int x = line.Number(), y = line.Number(), w = line.Number(), h = line.Number();
    canvas.Dots(static_cast<unsigned>(seed), count, x, y, w, h, line.ColourValue());
  } else if (command == "text" || command == "ctext") {
    DrawText(canvas, line, command == "ctext");
    return;
  } else {
    throw LineError("unknown command '" + command + "'");
  }
  if (!line.AtEnd()) throw LineError("too many operands");
}

// Whether the description asks for a palette picture of red values.
bool IsIndexed(const std::string& text) {
  std::istringstream lines(text);
  std::string raw;
  while (std::getline(lines, raw)) {
    std::istringstream words(raw);
    std::string word;
    if (words >> word && word == "indexed") return true;
  }
  return false;
}

// The red value of each pixel becomes its index in a grey palette.
Picture IndexedByRed(const Picture& picture) {
  Picture indexed = picture;
  indexed.hasAlpha = false;
  indexed.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t i = 0; i < indexed.indices.size(); ++i) indexed.indices[i] = picture.bgra[i * 4 + 2];
  indexed.palette.assign(256 * 4, 0);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) indexed.palette[i * 4 + c] = static_cast<std::uint8_t>(i);
  return indexed;
}

std::unique_ptr<CCanvas> DrawDescription(const std::string& text) {
  std::unique_ptr<CCanvas> canvas;
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  while (std::getline(lines, raw)) {
    ++number;
    try {
      const std::size_t start = raw.find_first_not_of(" \t\r");
      if (start == std::string::npos || raw[start] == '#') continue;
      CDescriptionLine line(raw);
      const std::string command = line.Word();
      if (command == "indexed") {
        if (!line.AtEnd()) throw LineError("too many operands");
      } else if (command == "size") {
        if (canvas) throw LineError("size given twice");
        const int w = line.Number(), h = line.Number();
        if (w < 1 || h < 1 || w > 4096 || h > 4096) throw LineError("the size must be 1 to 4096 each way");
        canvas = std::make_unique<CCanvas>(w, h);
      } else if (!canvas) {
        throw LineError("the description must start with size");
      } else {
        Draw(*canvas, command, line);
      }
    } catch (const LineError& e) {
      throw LineError(std::to_string(number) + ": " + e.what());
    }
  }
  if (!canvas) throw LineError("no size given");
  return canvas;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture-draw IN.txt OUT.bmp|OUT.png\n");
    return 2;
  }
  const std::string out = argv[2];
  const bool png = EndsWith(out, ".png");
  if (!png && !EndsWith(out, ".bmp")) {
    std::fprintf(stderr, "picture-draw: %s: the output must be .bmp or .png\n", argv[2]);
    return 2;
  }
  ByteVector description;
  if (!picture_files::ReadFile(argv[1], description)) {
    std::fprintf(stderr, "picture-draw: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    const std::string text(description.begin(), description.end());
    const std::unique_ptr<CCanvas> canvas = DrawDescription(text);
    const Picture& picture = canvas->GetPicture();
    const bool indexed = IsIndexed(text);
    if (!png && (picture.hasAlpha || indexed)) throw LineError("a picture with opacity or indices needs a .png output");
    const ByteVector bytes = !png      ? picture_files::EncodeBmp24(picture)
                             : indexed ? picture_files::EncodePng(IndexedByRed(picture), true)
                                       : picture_files::EncodePng(picture);
    if (!picture_files::WriteFile(out, bytes)) {
      std::fprintf(stderr, "picture-draw: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const LineError& e) {
    std::fprintf(stderr, "%s:%s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
