// Scrambled PNG containers: a 36-byte header behind our signature, a PNG body
// XORed with an eight-byte key, and an optional parts table. The body is
// decoded by libpng from memory.
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/ImageReader.h"
#include "graphics/PictureLimits.h"
#include "graphics/ScrambledPngSignature.h"

namespace {

constexpr std::size_t kHeader = 36;
constexpr std::uint8_t kFlagParts = 0x20;

std::uint32_t U32(const BYTE* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool Within(std::size_t size, std::uint64_t offset, std::uint64_t length) {
  return offset <= size && length <= size - offset;
}

// Everything libpng touches lives here as plain pointers, so that its error
// jump out of the decode leaves nothing with a destructor half-run; the caller
// frees what is set.
struct PngDecode {
  const BYTE* data;
  std::size_t size;
  std::size_t pos;
  png_structp png;
  png_infop info;
  png_uint_32 width;
  png_uint_32 height;
  int channels;
  BYTE* pixels;
  png_bytep* rows;
};

// libpng's reads come from memory; a read past the body's end is an error.
void ReadFromBody(png_structp png, png_bytep destination, png_size_t length) {
  auto* d = static_cast<PngDecode*>(png_get_io_ptr(png));
  if (d->size - d->pos < length) png_error(png, "read past the end of the body");
  std::memcpy(destination, d->data + d->pos, length);
  d->pos += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}
// A damaged body is an ordinary failed load: no message, back to the decode's setjmp.
[[noreturn]] void FailQuietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Reads the header and the whole image into d->pixels. Only 8-bit RGB and
// RGBA bodies are accepted: palette, grey and 16-bit bodies are refused.
// Holds no C++ objects, since libpng leaves through longjmp on errors.
bool RunPngDecode(PngDecode* d) {
  if (setjmp(png_jmpbuf(d->png))) return false;
  png_set_read_fn(d->png, d, ReadFromBody);
  png_read_info(d->png, d->info);
  int bitDepth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(d->png, d->info, &d->width, &d->height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
  if (bitDepth != 8 || (colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGB_ALPHA)) return false;
  d->channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
  // Refused before libpng allocates anything for the rows.
  if (!IsPictureSizeAllowed(d->width, d->height)) return false;
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(d->width) * static_cast<std::uint64_t>(d->channels);
  png_set_bgr(d->png);
  png_set_interlace_handling(d->png);
  png_read_update_info(d->png, d->info);
  d->pixels = static_cast<BYTE*>(std::malloc(static_cast<std::size_t>(rowBytes * d->height)));
  d->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * d->height));
  if (d->pixels == nullptr || d->rows == nullptr) return false;
  for (png_uint_32 y = 0; y < d->height; ++y) d->rows[y] = d->pixels + rowBytes * y;
  png_read_image(d->png, d->rows);
  png_read_end(d->png, nullptr);
  return true;
}

std::unique_ptr<CSurface> SurfaceFromRows(const PngDecode& d) {
  const int width = static_cast<int>(d.width);
  const int height = static_cast<int>(d.height);
  auto surface = std::make_unique<CSurface>();
  if (!surface->Create32(width, height, 1)) return nullptr;
  const bool alpha = d.channels == 4;
  if (alpha && !surface->AllocAlpha(width, height, 0)) return nullptr;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  BYTE* colour = surface->Pixels();
  for (std::size_t i = 0; i < count; ++i) {
    const BYTE* in = d.pixels + i * static_cast<std::size_t>(d.channels);
    colour[i * 4] = in[0];
    colour[i * 4 + 1] = in[1];
    colour[i * 4 + 2] = in[2];
    colour[i * 4 + 3] = 0;
    if (alpha) surface->Alpha()[i] = in[3];
  }
  // An opaque body: neither mask nor alpha plane, drawn opaque everywhere.
  if (!alpha) surface->SetNoMask(0);
  return surface;
}

}  // namespace

std::unique_ptr<CSurface> CImageReader::DecodePng(Bytes body) {
  if (body.size() < 9 || png_sig_cmp(body.data(), 0, 8) != 0) return nullptr;
  PngDecode d{};
  d.data = body.data();
  d.size = body.size();
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, IgnoreWarning);
  if (d.png != nullptr) d.info = png_create_info_struct(d.png);
  std::unique_ptr<CSurface> surface;
  if (d.info != nullptr && RunPngDecode(&d)) surface = SurfaceFromRows(d);
  png_destroy_read_struct(d.png ? &d.png : nullptr, d.info ? &d.info : nullptr, nullptr);
  std::free(d.rows);
  std::free(d.pixels);
  return surface;
}

std::unique_ptr<CSurface> CImageReader::LoadScrambledPng(Bytes container) {
  if (container.size() < kHeader || !std::equal(kScrambledPngSignature.begin(), kScrambledPngSignature.end(), container.begin()))
    return nullptr;
  const BYTE* h = container.data();
  const std::uint32_t bodyOffset = U32(h + 20), bodySize = U32(h + 24);
  const std::uint32_t partsOffset = U32(h + 28), partsSize = U32(h + 32);
  if (!Within(container.size(), bodyOffset, bodySize)) return nullptr;  // a short body fails the load
  std::vector<BYTE> body(container.begin() + bodyOffset, container.begin() + bodyOffset + bodySize);
  BYTE key[8];
  for (int i = 0; i < 8; ++i) key[i] = static_cast<BYTE>(h[12 + i] ^ h[i]);
  for (std::size_t j = 0; j < body.size(); ++j) body[j] ^= key[j & 7];
  std::unique_ptr<CSurface> surface = DecodePng(body);
  if (!surface) return nullptr;
  if (h[8] & kFlagParts) {
    // Only whole records that are really there count.
    const std::uint64_t present = Within(container.size(), partsOffset, 0) ? container.size() - partsOffset : 0;
    ReadParts(*surface, container.subspan(std::min<std::uint64_t>(partsOffset, container.size()),
                                          std::min<std::uint64_t>(partsSize, present)));
  }
  return surface;
}
