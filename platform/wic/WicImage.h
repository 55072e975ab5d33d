#pragma once
// Decoded pictures: PNG, JPEG, GIF (first frame) and BMP files or bytes turned into
// 32-bit pixels, and SVG documents drawn into them at the size they ask (their width and
// height, else their viewBox's). Other formats are refused by their signatures. Sizes are
// checked before any pixel is decoded, and against what the data can hold, so that a broken
// or hostile file costs no more than its header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WicImage {
  int width = 0;
  int height = 0;
  // Row by row from the top, each pixel 0xAARRGGBB with straight (not premultiplied) alpha.
  std::vector<uint32_t> pixels;
  bool hasAlpha = false;  // some pixel is not fully opaque
};

// The largest picture decoded, in pixels along either side and in total.
constexpr int kWicMaxSide = 16384;
constexpr long long kWicMaxPixels = 64ll * 1024 * 1024;

// False for bytes that are no picture of a known format, or one too large.
bool WicDecodeMemory(const void* data, size_t size, WicImage& out);
// False also when the file cannot be read.
bool WicDecodeFile(const std::string& path, WicImage& out);
// The picture reduced (never enlarged) so that neither side exceeds maxSide, the sides in
// proportion; naturalWidth and naturalHeight receive its own size. Only the reduced pixels
// are kept, so a huge picture shown small costs its small size once decoded.
bool WicDecodeFileFitting(const std::string& path, int maxSide, WicImage& out, int& naturalWidth,
                          int& naturalHeight);
// The same for bytes in memory.
bool WicDecodeMemoryFitting(const void* data, size_t size, int maxSide, WicImage& out, int& naturalWidth,
                            int& naturalHeight);
// The size of the picture in memory, from its header. ownSize, when given, is set false for an
// SVG document that names no width and height: its size is then its viewBox's, which only
// gives its proportion.
bool WicReadMemorySize(const void* data, size_t size, int& width, int& height, bool* ownSize = nullptr);
// The size from the header alone (an SVG document's from its text); false as WicDecodeFile
// would be.
bool WicReadFileSize(const std::string& path, int& width, int& height, bool* ownSize = nullptr);
