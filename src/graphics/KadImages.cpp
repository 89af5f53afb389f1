// Animation files: the templates of up to 16 cel animations followed by the
// tag-headed image that holds their cels.
#include <array>
#include <cstring>

#include "graphics/CelAnimation.h"
#include "graphics/ImageReader.h"
#include "graphics/PictureLimits.h"
#include "platform/api/ByteReader.h"

namespace {

constexpr char kKadSignature[4] = {'K', 'A', 'D', ' '};

struct KadTemplate {
  BYTE fileByte = 0;
  BYTE directDraw = 0;
  BYTE frameCount = 0;
  WORD x = 0, y = 0, width = 0, height = 0;
  std::array<CelFrame, CelAnimation::kMaxFrames> frames{};
};

bool ReadTemplate(CByteReader& in, KadTemplate& t) {
  t.fileByte = in.U8();
  t.directDraw = in.U8() != 0 ? 1 : 0;
  t.frameCount = in.U8();
  in.U8();
  t.x = in.U16();
  t.y = in.U16();
  t.width = in.U16();
  t.height = in.U16();
  if (!in.Ok() || t.frameCount == 0 || t.frameCount > CelAnimation::kMaxFrames) return false;
  // A directly drawn cel saves the background under it at this size.
  if (t.width != 0 && t.height != 0 && !IsPictureSizeAllowed(t.width, t.height)) return false;
  for (int f = 0; f < t.frameCount; ++f) {
    CelFrame& frame = t.frames[static_cast<std::size_t>(f)];
    frame.sourceX = in.U16();
    frame.sourceY = in.U16();
    frame.duration = in.U16();
    frame.random = in.U8() != 0 ? 1 : 0;
    in.U8();
  }
  return in.Ok();
}

}  // namespace

bool CImageReader::CheckKadSignature(CByteReader& in) {
  const Bytes signature = in.Bytes(sizeof kKadSignature);
  return in.Ok() && std::memcmp(signature.data(), kKadSignature, sizeof kKadSignature) == 0;
}

bool CImageReader::ReadKadTemplates(CByteReader& in, CelAnimation* templates, BYTE layer) {
  in.Skip(4);
  const WORD count = in.U16();
  if (!in.Ok() || count > kMaxKadTemplates) return false;
  // All of them are read before any record changes, so a damaged file
  // leaves the records as they were.
  std::array<KadTemplate, kMaxKadTemplates> read{};
  for (int t = 0; t < count; ++t)
    if (!ReadTemplate(in, read[static_cast<std::size_t>(t)])) return false;
  for (int t = 0; t < count; ++t) {
    const KadTemplate& source = read[static_cast<std::size_t>(t)];
    CelAnimation& record = templates[t];
    record.defined = 1;
    record.fileByte = source.fileByte;
    record.directDraw = source.directDraw;
    record.frameCount = source.frameCount;
    record.x = source.x;
    record.y = source.y;
    record.width = source.width;
    record.height = source.height;
    record.layer = layer;
    std::memcpy(record.frames, source.frames.data(), sizeof record.frames);
  }
  return true;
}

std::unique_ptr<CSurface> CImageReader::LoadKadImage(Bytes file, CelAnimation* templates, BYTE layer) {
  CByteReader in(file);
  if (!CheckKadSignature(in) || !ReadKadTemplates(in, templates, layer)) return nullptr;
  return LoadTagHeadedImage(file.subspan(in.Position()));
}
