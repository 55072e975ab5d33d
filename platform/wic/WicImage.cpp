#include "platform/wic/WicImage.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

bool SizeAcceptable(int w, int h) {
  return w > 0 && h > 0 && w <= kWicMaxSide && h <= kWicMaxSide && static_cast<long long>(w) * h <= kWicMaxPixels;
}

// Whole files only up to this size: no picture within the pixel limits needs more.
constexpr long kMaxFileBytes = 512l * 1024 * 1024;

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  return ok;
}

enum class Format { None, Png, Jpeg, Gif, Bmp };

// The formats the program names, by their signatures; anything else (TGA, which has
// none, the netpbm, HDR and PSD files the decoder library also reads) is no picture.
Format Sniff(const unsigned char* b, size_t n) {
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 8 && std::memcmp(b, kPng, 8) == 0) return Format::Png;
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::Jpeg;
  if (n >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) return Format::Gif;
  if (n >= 2 && b[0] == 'B' && b[1] == 'M') return Format::Bmp;
  return Format::None;
}

uint32_t Le32(const unsigned char* p) {
  return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The size of a BMP from its headers, and whether the file holds every row they claim
// (the decoder reads only uncompressed bitmaps, whose rows take a known number of bytes).
// Heights below zero are pictures stored from the top row down.
bool BmpHeader(const unsigned char* b, size_t n, int& w, int& h) {
  if (n < 26) return false;
  const uint32_t offset = Le32(b + 10);
  const uint32_t headerSize = Le32(b + 14);
  long long width, height;
  unsigned bpp, compression = 0;
  if (headerSize == 12) {
    width = b[18] | (b[19] << 8);
    height = b[20] | (b[21] << 8);
    bpp = b[24] | (b[25] << 8);
  } else {
    if (headerSize < 40 || n < 34) return false;
    width = static_cast<int32_t>(Le32(b + 18));
    height = static_cast<int32_t>(Le32(b + 22));
    bpp = b[28] | (b[29] << 8);
    compression = Le32(b + 30);
  }
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kWicMaxSide || height > kWicMaxSide) return false;
  if (compression != 0 && compression != 3) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  const unsigned long long stride = (static_cast<unsigned long long>(width) * bpp + 31) / 32 * 4;
  const unsigned long long first = std::max<unsigned long long>(offset, 14ull + headerSize);
  if (first + stride * static_cast<unsigned long long>(height) > n) return false;
  w = static_cast<int>(width);
  h = static_cast<int>(height);
  return true;
}

// The fewest bytes a file of this format can hold w x h pixels in: its best compression
// (deflate's 1032:1 on one bit a pixel, a JPEG's one bit for each 8 x 8 block, GIF's 4096
// pixels for a code of at least one bit). A header claiming more than its data can hold is
// refused before anything is allocated for the pixels.
unsigned long long FewestBytes(Format format, int w, int h) {
  const unsigned long long pixels = static_cast<unsigned long long>(w) * h;
  switch (format) {
    case Format::Png: return static_cast<unsigned long long>(h) * (1 + (w + 7) / 8) / 1032;
    case Format::Jpeg: return pixels / 512;
    case Format::Gif: return pixels / 4096 / 8;
    default: return 0;
  }
}

// The picture's size, when its bytes are of a named format and can hold what it claims.
Format Inspect(const unsigned char* bytes, size_t size, int& w, int& h) {
  w = h = 0;
  if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) return Format::None;
  const Format format = Sniff(bytes, size);
  if (format == Format::None) return format;
  if (format == Format::Bmp) {
    if (!BmpHeader(bytes, size, w, h)) return Format::None;
  } else {
    int channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) return Format::None;
  }
  if (!SizeAcceptable(w, h) || FewestBytes(format, w, h) > size) {
    w = h = 0;
    return Format::None;
  }
  return format;
}

uint32_t Pack(const stbi_uc* p) {
  return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
         (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

// The w x h RGBA pixels averaged down to out's size (each target pixel the mean of the
// source pixels it covers, weighted by their alpha so that transparent pixels lend no colour).
void Reduce(const stbi_uc* rgba, int w, int h, WicImage& out) {
  const int tw = out.width, th = out.height;
  std::vector<uint64_t> sums(static_cast<size_t>(tw) * 5);
  out.pixels.assign(static_cast<size_t>(tw) * th, 0);
  int y = 0;
  for (int ty = 0; ty < th; ++ty) {
    std::fill(sums.begin(), sums.end(), 0);
    const int yEnd = static_cast<int>((static_cast<long long>(ty) + 1) * h / th);
    for (; y < yEnd; ++y) {
      const stbi_uc* row = rgba + static_cast<size_t>(y) * w * 4;
      for (int x = 0; x < w; ++x) {
        const int tx = static_cast<int>(static_cast<long long>(x) * tw / w);
        const stbi_uc* p = row + static_cast<size_t>(x) * 4;
        uint64_t* s = &sums[static_cast<size_t>(tx) * 5];
        s[0] += static_cast<uint64_t>(p[0]) * p[3];
        s[1] += static_cast<uint64_t>(p[1]) * p[3];
        s[2] += static_cast<uint64_t>(p[2]) * p[3];
        s[3] += p[3];
        s[4] += 1;
      }
    }
    for (int tx = 0; tx < tw; ++tx) {
      const uint64_t* s = &sums[static_cast<size_t>(tx) * 5];
      if (s[4] == 0 || s[3] == 0) continue;
      const stbi_uc px[4] = {static_cast<stbi_uc>(s[0] / s[3]), static_cast<stbi_uc>(s[1] / s[3]),
                             static_cast<stbi_uc>(s[2] / s[3]), static_cast<stbi_uc>(s[3] / s[4])};
      if (px[3] != 255) out.hasAlpha = true;
      out.pixels[static_cast<size_t>(ty) * tw + tx] = Pack(px);
    }
  }
}

// Decodes the bytes, reduced to at most maxSide on either side (0: kept whole).
bool Decode(const void* data, size_t size, int maxSide, WicImage& out, int& naturalWidth, int& naturalHeight) {
  out = WicImage();
  naturalWidth = naturalHeight = 0;
  const auto* bytes = static_cast<const stbi_uc*>(data);
  int w = 0, h = 0, channels = 0;
  if (Inspect(bytes, size, w, h) == Format::None) return false;
  stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (!rgba) return false;
  if (!SizeAcceptable(w, h)) {
    stbi_image_free(rgba);
    return false;
  }
  naturalWidth = w;
  naturalHeight = h;
  if (maxSide > 0 && (w > maxSide || h > maxSide)) {
    const double scale = static_cast<double>(maxSide) / std::max(w, h);
    out.width = std::max(1, static_cast<int>(w * scale + 0.5));
    out.height = std::max(1, static_cast<int>(h * scale + 0.5));
    Reduce(rgba, w, h, out);
  } else {
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
      const stbi_uc* p = rgba + i * 4;
      if (p[3] != 255) out.hasAlpha = true;
      out.pixels[i] = Pack(p);
    }
  }
  stbi_image_free(rgba);
  return true;
}

}  // namespace

bool WicDecodeMemory(const void* data, size_t size, WicImage& out) {
  int w = 0, h = 0;
  return Decode(data, size, 0, out, w, h);
}

bool WicDecodeMemoryFitting(const void* data, size_t size, int maxSide, WicImage& out, int& naturalWidth,
                            int& naturalHeight) {
  return Decode(data, size, maxSide, out, naturalWidth, naturalHeight);
}

bool WicDecodeFileFitting(const std::string& path, int maxSide, WicImage& out, int& naturalWidth,
                          int& naturalHeight) {
  out = WicImage();
  naturalWidth = naturalHeight = 0;
  std::vector<unsigned char> bytes;
  return ReadFile(path, bytes) && Decode(bytes.data(), bytes.size(), maxSide, out, naturalWidth, naturalHeight);
}

bool WicDecodeFile(const std::string& path, WicImage& out) {
  out = WicImage();
  std::vector<unsigned char> bytes;
  return ReadFile(path, bytes) && WicDecodeMemory(bytes.data(), bytes.size(), out);
}

bool WicReadFileSize(const std::string& path, int& width, int& height) {
  width = height = 0;
  std::vector<unsigned char> bytes;
  return ReadFile(path, bytes) && Inspect(bytes.data(), bytes.size(), width, height) != Format::None;
}
