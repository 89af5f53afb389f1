/*
 * Converts between PNG or BMP bytes and Picture, and reads and writes whole files. DecodePicture
 * looks at the signature and hands over to the PNG or BMP decoder; both fill bgra top-down and add
 * indices and palette for a palette source. The encoders go the other way: EncodePng through
 * libpng's simplified API, the BMP ones by putting rows bottom-up behind the headers of
 * BmpHeaders. The grey BMP and the rule image share one routine and differ in row length alone.
 */
#include "lib/PictureFiles.h"

#include "lib/LittleEndian.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace picture_files {

namespace {

using little_endian::Put16;
using little_endian::Put32;

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
unsigned Get16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// Writes the 14-byte file header and the 40-byte info header; the caller appends the palette and
// the rows, in that order. A positive height declares bottom-up rows. With 256 colours the pixels
// start at 54 + 1024 = 1078.
ByteVector BmpHeaders(int width, int height, int bits, std::size_t stride, int colours) {
  const std::uint32_t offset = 54 + static_cast<std::uint32_t>(colours) * 4;
  const std::uint32_t image = static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height));
  ByteVector v;
  v.push_back('B');
  v.push_back('M');
  Put32(v, offset + image);
  Put32(v, 0);
  Put32(v, offset);
  Put32(v, 40);
  Put32(v, static_cast<std::uint32_t>(width));
  Put32(v, static_cast<std::uint32_t>(height));
  Put16(v, 1);
  Put16(v, static_cast<unsigned>(bits));
  Put32(v, 0);
  Put32(v, image);
  Put32(v, 2835);
  Put32(v, 2835);
  Put32(v, static_cast<std::uint32_t>(colours));
  Put32(v, 0);
  return v;
}

bool DecodePng(std::span<const std::uint8_t> bytes, Picture& out, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message;
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  if (image.format & PNG_FORMAT_FLAG_COLORMAP) {
    // Asking for a colour map keeps the indices of a palette PNG, which a plain BGRA read would
    // lose.
    image.format = PNG_FORMAT_BGRA_COLORMAP;
    out.indices.resize(count);
    // The size macro works from format, so format is set first.
    ByteVector map(PNG_IMAGE_COLORMAP_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.indices.data(), 0, map.data())) {
      error = image.message;
      return false;
    }
    out.palette.assign(256 * 4, 0);
    // The fourth byte stays 0 as Picture promises; alpha goes into bgra only.
    for (unsigned i = 0; i < image.colormap_entries; ++i) std::memcpy(&out.palette[i * 4], &map[i * 4], 3);
    out.bgra.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
      std::memcpy(&out.bgra[i * 4], &map[out.indices[i] * 4], 4);
      // Only colours that a pixel uses count, so a transparent entry without pixels leaves the
      // picture opaque.
      if (map[out.indices[i] * 4 + 3] != 255) out.hasAlpha = true;
    }
    return true;
  }
  out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;
  out.bgra.resize(count * 4);
  if (!png_image_finish_read(&image, nullptr, out.bgra.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

bool DecodeBmp(std::span<const std::uint8_t> bytes, Picture& out, std::string& error) {
  // Set ahead of the checks so that each early return carries it; the text is there after a
  // success too, so go by the return value.
  error = "not a supported BMP";
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint8_t* p = bytes.data();
  const std::uint32_t offset = Get32(p + 10);
  const std::uint32_t headerSize = Get32(p + 14);
  const std::int32_t width = static_cast<std::int32_t>(Get32(p + 18));
  const std::int32_t rawHeight = static_cast<std::int32_t>(Get32(p + 22));
  const unsigned bits = Get16(p + 28);
  const std::uint32_t compression = Get32(p + 30);
  // Bounds the height before it is negated below, since the lowest 32-bit value has no positive
  // counterpart.
  if (width < 1 || rawHeight == 0 || rawHeight < -65535 || rawHeight > 65535 || width > 65535) return false;
  if ((bits != 8 && bits != 24 && bits != 32) || (compression != 0 && !(compression == 3 && bits == 32))) return false;
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 = 16
  // bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  // The offset is tested first, as the unsigned subtraction would wrap for one past the end.
  if (offset > bytes.size() || bytes.size() - offset < stride * static_cast<std::size_t>(height)) return false;
  out.width = width;
  out.height = height;
  // Alpha starts at 255 and stays so, because the loop copies three bytes per pixel even from
  // 32-bit rows.
  out.bgra.assign(static_cast<std::size_t>(width) * height * 4, 255);
  const std::uint8_t* colours = p + 14 + headerSize;
  if (bits == 8) {
    if (14 + headerSize + 1024 > offset) return false;
    out.indices.resize(static_cast<std::size_t>(width) * height);
    out.palette.assign(1024, 0);
    for (int i = 0; i < 256; ++i) std::memcpy(&out.palette[i * 4], colours + i * 4, 3);
  }
  for (int y = 0; y < height; ++y) {
    // A negative height means top-down rows. Otherwise the last stored row is the top one: of 3
    // rows, y = 0 reads row 2.
    const std::uint8_t* row = p + offset + stride * static_cast<std::size_t>(rawHeight < 0 ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = out.Pixel(x, y);
      if (bits == 8) {
        out.indices[static_cast<std::size_t>(y) * width + x] = row[x];
        std::memcpy(px, &out.palette[row[x] * 4], 3);
      } else {
        std::memcpy(px, row + static_cast<std::size_t>(x) * (bits / 8), 3);
      }
    }
  }
  return true;
}

}  // namespace

bool ReadFile(const std::string& path, ByteVector& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // If the file did not open, the stream is already in a failed state, write does nothing and the
  // result is false.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool DecodePicture(std::span<const std::uint8_t> bytes, Picture& out, std::string& error) {
  // Clears what an earlier picture left, such as its indices, since the decoders do not reset all
  // of it.
  out = Picture{};
  // The length test keeps the signature check within the data. Whatever is not PNG goes to the BMP
  // decoder, so its message covers unknown formats as well.
  if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) return DecodePng(bytes, out, error);
  return DecodeBmp(bytes, out, error);
}

ByteVector EncodePng(const Picture& picture, bool asPalette) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  const void* pixels = picture.bgra.data();
  const void* colormap = nullptr;
  ByteVector map;
  ByteVector rgb;
  // The palette form comes before the alpha test and carries no alpha. The palette must hold 256
  // entries of 4 bytes, which is what the decoders make.
  if (asPalette && !picture.indices.empty()) {
    image.format = PNG_FORMAT_BGR_COLORMAP;
    image.colormap_entries = 256;
    map.resize(256 * 3);
    for (int i = 0; i < 256; ++i) std::memcpy(&map[i * 3], &picture.palette[i * 4], 3);
    pixels = picture.indices.data();
    colormap = map.data();
  } else if (picture.hasAlpha) {
    image.format = PNG_FORMAT_BGRA;
  } else {
    image.format = PNG_FORMAT_BGR;
    rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (std::size_t i = 0; i * 3 < rgb.size(); ++i) std::memcpy(&rgb[i * 3], &picture.bgra[i * 4], 3);
    pixels = rgb.data();
  }
  // The first call has no buffer and reports the size; the second fills it. Libpng sets size to
  // what was written, hence the last resize.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) return {};
  ByteVector out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap)) return {};
  out.resize(size);
  return out;
}

ByteVector EncodeBmp24(const Picture& picture) {
  const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
  ByteVector v = BmpHeaders(picture.width, picture.height, 24, stride, 0);
  for (int y = picture.height - 1; y >= 0; --y) {
    const std::size_t start = v.size();
    for (int x = 0; x < picture.width; ++x) v.insert(v.end(), picture.Pixel(x, y), picture.Pixel(x, y) + 3);
    // Pads the row with zeros to the stride: 5 pixels take 15 bytes and get 1 more.
    v.resize(start + stride, 0);
  }
  return v;
}

namespace {

// Takes width * height values, top row first. The stride sets both the stored row length and the
// image size in the headers; it must be at least width, or the resize would cut the row.
ByteVector Grey8WithRowBytes(int width, int height, std::span<const std::uint8_t> values, std::size_t stride) {
  ByteVector v = BmpHeaders(width, height, 8, stride, 256);
  for (int i = 0; i < 256; ++i) {
    const auto g = static_cast<std::uint8_t>(i);
    v.insert(v.end(), {g, g, g, 0});
  }
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t start = v.size();
    const auto* row = values.data() + static_cast<std::size_t>(y) * width;
    v.insert(v.end(), row, row + width);
    v.resize(start + stride, 0);
  }
  return v;
}

}  // namespace

ByteVector EncodeBmpGrey8(int width, int height, std::span<const std::uint8_t> values) {
  return Grey8WithRowBytes(width, height, values, (static_cast<std::size_t>(width) + 3) / 4 * 4);
}

// For width 5 the rows are 5 bytes here and 8 in EncodeBmpGrey8.
ByteVector EncodeRuleImage(int width, int height, std::span<const std::uint8_t> values) {
  return Grey8WithRowBytes(width, height, values, static_cast<std::size_t>(width));
}

}  // namespace picture_files
