#include "graphics/ImageReader.h"

std::unique_ptr<CSurface> CImageReader::LoadAnyImage(Bytes item) {
  // The extension never chooses: each reader refuses what is not its kind.
  if (auto surface = LoadTagHeadedImage(item)) return surface;
  if (auto surface = ReadRawImage(item)) return surface;
  return LoadScrambledPng(item);
}
