// image-tool: writes every image kind the program reads from a PNG or BMP,
// and decodes them back through the program's own readers.
//   image-tool encode --kind 256g|full|raw|png|mask|rule IN OUT [--parts PARTS.txt]
//   image-tool decode IN OUT.bmp [--mask MASK.bmp]
//   image-tool anim DESCRIPTION OUT.KAD
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <filesystem>

#include "graphics/GraphicsArchiveSet.h"
#include "lib/KadWriter.h"
#include "lib/PictureFiles.h"
#include "lib/RawImageWriter.h"
#include "lib/TagHeadedWriter.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: image-tool encode --kind 256g|full|raw|png|mask|rule IN OUT [--parts PARTS.txt]\n"
               "       image-tool decode IN OUT.bmp [--mask MASK.bmp]\n"
               "       image-tool anim DESCRIPTION OUT.KAD\n");
  return 2;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "image-tool: %s\n", what.c_str());
  return 1;
}

// A rule image: the picture's grey levels as an 8-bit BMP.
ByteVector EncodeRule(const Picture& p) {
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(p.width) * p.height);
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const std::uint8_t* px = p.bgra.data() + i * 4;
    grey[i] = static_cast<std::uint8_t>((px[2] * 299 + px[1] * 587 + px[0] * 114) / 1000);
  }
  return picture_files::EncodeRuleImage(p.width, p.height, grey);
}

// A hit mask keeps the index values of a palette picture; any other picture
// gives its distinct colours in order of appearance.
// Raw records and containers carry the parts table when one is given.
bool Encode(const std::string& kind, const Picture& picture, const std::vector<PartsRecord>& parts, ByteVector& out,
            std::string& error) {
  if (kind == "256g" || kind == "mask") return tag_headed::Encode256G(picture, out, error);
  if (kind == "raw") return raw_images::EncodeRawRecord(picture, parts, out, error);
  if (kind == "png") {
    out = raw_images::EncodeScrambledPng(picture, parts);
    return !out.empty();
  }
  if (kind == "full") {
    out = tag_headed::EncodeFull(picture);
    return true;
  }
  if (kind == "rule") {
    out = EncodeRule(picture);
    return true;
  }
  error = "unknown kind " + kind;
  return false;
}

bool ReadParts(const char* path, std::vector<PartsRecord>& parts, std::string& error) {
  ByteVector text;
  if (!picture_files::ReadFile(path, text)) {
    error = std::string("cannot read ") + path;
    return false;
  }
  return raw_images::ParsePartsText(std::string(text.begin(), text.end()), parts, error);
}

int RunEncode(int argc, char** argv) {
  const bool withParts = argc == 8 && std::strcmp(argv[6], "--parts") == 0;
  if ((argc != 6 && !withParts) || std::strcmp(argv[2], "--kind") != 0) return Usage();
  std::vector<PartsRecord> parts;
  std::string error;
  if (withParts && !ReadParts(argv[7], parts, error)) return Fail(error);
  ByteVector input;
  if (!picture_files::ReadFile(argv[4], input)) return Fail(std::string("cannot read ") + argv[4]);
  Picture picture;
  if (!picture_files::DecodePicture(input, picture, error)) return Fail(std::string(argv[4]) + ": " + error);
  ByteVector out;
  if (!Encode(argv[3], picture, parts, out, error)) return Fail(error);
  if (!picture_files::WriteFile(argv[5], out)) return Fail(std::string("cannot write ") + argv[5]);
  return 0;
}

// The surface as a picture, and its opacity: 0 where the mask makes a pixel
// transparent, 255 elsewhere, or the alpha plane's values.
void ToPicture(const CSurface& surface, Picture& picture, std::vector<std::uint8_t>& opacity) {
  const SIZE size = surface.GetSize();
  picture.width = size.cx;
  picture.height = size.cy;
  picture.bgra.assign(static_cast<std::size_t>(size.cx) * size.cy * 4, 0);
  opacity.assign(static_cast<std::size_t>(size.cx) * size.cy, 255);
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * size.cx + x;
      std::memcpy(picture.Pixel(x, y), surface.Pixels() + static_cast<std::size_t>(y) * surface.Stride() + x * 4, 3);
      if (surface.HasMaskBitmap()) {
        opacity[i] = surface.MaskBit(x, y) ? 0 : 255;
      } else if (surface.Alpha() != nullptr) {
        opacity[i] = surface.Alpha()[i];
      }
    }
  }
}

// The file's folder serves as a folder archive of the image kind, so the load
// goes through the same set and reader order as a picture load of the game.
std::unique_ptr<CSurface> LoadThroughArchiveSet(const char* file) {
  const std::filesystem::path path = std::filesystem::absolute(file);
  const std::filesystem::path folder = path.parent_path();
  CGraphicsArchiveSet set;
  set.Build((folder.parent_path().string() + "/").c_str(), folder.filename().string().c_str());
  return set.LoadImageByName(path.filename().string().c_str(), true);
}

int RunDecode(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--mask") == 0)) return Usage();
  std::unique_ptr<CSurface> surface = LoadThroughArchiveSet(argv[2]);
  if (!surface) return Fail(std::string(argv[2]) + ": not a readable image");
  Picture picture;
  std::vector<std::uint8_t> opacity;
  ToPicture(*surface, picture, opacity);
  if (!picture_files::WriteFile(argv[3], picture_files::EncodeBmp24(picture)))
    return Fail(std::string("cannot write ") + argv[3]);
  if (argc == 6 &&
      !picture_files::WriteFile(argv[5], picture_files::EncodeBmpGrey8(picture.width, picture.height, opacity)))
    return Fail(std::string("cannot write ") + argv[5]);
  return 0;
}

// An animation file from its description; the sheet is written as a FULL
// image, so black is transparent where the cels are drawn through the mask.
int RunAnimation(int argc, char** argv) {
  if (argc != 4) return Usage();
  ByteVector text;
  if (!picture_files::ReadFile(argv[2], text)) return Fail(std::string("cannot read ") + argv[2]);
  kad_files::Description description;
  std::string error;
  if (!kad_files::ParseDescription(std::string(text.begin(), text.end()), description, error))
    return Fail(std::string(argv[2]) + ": " + error);
  const std::filesystem::path sheetPath = std::filesystem::path(argv[2]).parent_path() / description.sheet;
  ByteVector input;
  if (!picture_files::ReadFile(sheetPath.string().c_str(), input)) return Fail("cannot read " + sheetPath.string());
  Picture sheet;
  if (!picture_files::DecodePicture(input, sheet, error)) return Fail(sheetPath.string() + ": " + error);
  const ByteVector out = kad_files::EncodeKad(description.templates, tag_headed::EncodeFull(sheet));
  if (!picture_files::WriteFile(argv[3], out)) return Fail(std::string("cannot write ") + argv[3]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "encode") == 0) return RunEncode(argc, argv);
  if (std::strcmp(argv[1], "decode") == 0) return RunDecode(argc, argv);
  if (std::strcmp(argv[1], "anim") == 0) return RunAnimation(argc, argv);
  return Usage();
}
