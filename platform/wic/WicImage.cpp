#include "platform/wic/WicImage.h"

#include <stb_image.h>

#include <climits>
#include <cstdio>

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

}  // namespace

bool WicDecodeMemory(const void* data, size_t size, WicImage& out) {
  out = WicImage();
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
  const auto* bytes = static_cast<const stbi_uc*>(data);
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) || !SizeAcceptable(w, h)) return false;
  stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (!rgba) return false;
  if (!SizeAcceptable(w, h)) {
    stbi_image_free(rgba);
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    if (p[3] != 255) out.hasAlpha = true;
    out.pixels[i] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                    (static_cast<uint32_t>(p[1]) << 8) | p[2];
  }
  stbi_image_free(rgba);
  return true;
}

bool WicDecodeFile(const std::string& path, WicImage& out) {
  out = WicImage();
  std::vector<unsigned char> bytes;
  return ReadFile(path, bytes) && WicDecodeMemory(bytes.data(), bytes.size(), out);
}

bool WicReadFileSize(const std::string& path, int& width, int& height) {
  width = height = 0;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  int channels = 0;
  int ok = stbi_info_from_file(f, &width, &height, &channels);
  std::fclose(f);
  if (!ok || !SizeAcceptable(width, height)) {
    width = height = 0;
    return false;
  }
  return true;
}
