// The one bound on the size of a picture that any reader accepts. Headers of
// damaged files claim up to 65535 x 65535 pixels; checking the claim before
// anything is allocated keeps such a file a quick failed load instead of
// gigabytes and seconds of decoding. The bound is many times the largest real
// picture, a scroll layer of a few 800 x 600 screens.
#pragma once

constexpr long long kMaxPictureSide = 16384;
constexpr long long kMaxPicturePixels = 1LL << 24;

constexpr bool IsPictureSizeAllowed(long long width, long long height) {
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}
