// libFuzzer target for the picture decoder: any bytes decode or are refused without fault,
// and a decoded picture has the pixels its size says, within the size limits.
#include <cstddef>
#include <cstdint>

#include "platform/wic/WicImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  WicImage image;
  if (!WicDecodeMemory(data, size, image)) {
    if (!image.pixels.empty()) __builtin_trap();
    return 0;
  }
  if (image.width <= 0 || image.height <= 0 || image.width > kWicMaxSide || image.height > kWicMaxSide ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    __builtin_trap();
  return 0;
}
