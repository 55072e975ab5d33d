#include "platform/wic/WicImage.h"

#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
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

enum class Format { None, Png, Jpeg, Gif, Bmp, Svg };

// SVG files are text; more than this is no picture a page shows.
constexpr size_t kMaxSvgBytes = 16u << 20;

// An SVG document: text opening (after a byte order mark, white space, an XML declaration,
// comments and a DOCTYPE) with an <svg element.
bool LooksLikeSvg(const unsigned char* b, size_t n) {
  size_t i = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
  auto startsWith = [&](const char* word) {
    const size_t len = std::strlen(word);
    return n - i >= len && std::memcmp(b + i, word, len) == 0;
  };
  while (i < n) {
    const unsigned char c = b[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
    } else if (startsWith("<?") || startsWith("<!")) {
      // A declaration, comment or DOCTYPE: skipped to its end ("-->" for a comment).
      const bool comment = startsWith("<!--");
      const char* end = comment ? "-->" : ">";
      const unsigned char* at = static_cast<const unsigned char*>(
          memmem(b + i, n - i, end, std::strlen(end)));
      if (!at) return false;
      i = static_cast<size_t>(at - b) + std::strlen(end);
    } else {
      return startsWith("<svg") && n - i > 4 && std::strchr(" \t\r\n>/", b[i + 4]) != nullptr;
    }
  }
  return false;
}

// The formats the program names, by their signatures; anything else (TGA, which has
// none, the netpbm, HDR and PSD files the decoder library also reads) is no picture.
Format Sniff(const unsigned char* b, size_t n) {
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 8 && std::memcmp(b, kPng, 8) == 0) return Format::Png;
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::Jpeg;
  if (n >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) return Format::Gif;
  if (n >= 2 && b[0] == 'B' && b[1] == 'M') return Format::Bmp;
  if (n <= kMaxSvgBytes && LooksLikeSvg(b, n)) return Format::Svg;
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

// An SVG document read, with the size it asks to be shown at: its width and height in CSS
// pixels, else its viewBox's, else the 300 x 150 of a picture that names no size. The
// document is read from its bytes alone, without a base address: nothing it refers to outside
// itself is read.
class SvgDocument {
 public:
  SvgDocument(const unsigned char* bytes, size_t size) {
    GError* error = nullptr;
    m_handle = rsvg_handle_new_from_data(bytes, size, &error);
    if (error) g_error_free(error);
    if (!m_handle) return;
    rsvg_handle_set_dpi(m_handle, 96);
    double w = 0, h = 0;
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    m_ownSize = rsvg_handle_get_intrinsic_size_in_pixels(m_handle, &w, &h);
    if (!m_ownSize) {
      rsvg_handle_get_intrinsic_dimensions(m_handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
      w = hasViewBox ? viewBox.width : 300;
      h = hasViewBox ? viewBox.height : 150;
    }
    if (std::isfinite(w) && std::isfinite(h) && w >= 0.5 && h >= 0.5 && w <= kWicMaxSide && h <= kWicMaxSide) {
      m_width = static_cast<int>(std::lround(w));
      m_height = static_cast<int>(std::lround(h));
    }
  }
  ~SvgDocument() {
    if (m_handle) g_object_unref(m_handle);
  }
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  bool valid() const { return m_handle && m_width > 0 && m_height > 0; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  // Whether the document names its width and height; else its size is its viewBox's (or the
  // default), which gives a proportion only.
  bool ownSize() const { return m_ownSize; }

  // The document drawn fitted into out.width x out.height pixels.
  bool render(WicImage& out) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return false;
    }
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(out.width), static_cast<double>(out.height)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(m_handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (drawn) {
      // Cairo keeps its colours premultiplied by their alpha; a WicImage keeps them straight.
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      out.pixels.resize(static_cast<size_t>(out.width) * out.height);
      for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < out.width; ++x) {
          const uint32_t p = row[x], a = p >> 24;
          uint32_t straight = 0;
          if (a == 255) {
            straight = p;
          } else if (a > 0) {
            const uint32_t r = std::min(255u, ((p >> 16) & 0xFF) * 255 / a);
            const uint32_t g = std::min(255u, ((p >> 8) & 0xFF) * 255 / a);
            const uint32_t b = std::min(255u, (p & 0xFF) * 255 / a);
            straight = (a << 24) | (r << 16) | (g << 8) | b;
          }
          if (a != 255) out.hasAlpha = true;
          out.pixels[static_cast<size_t>(y) * out.width + x] = straight;
        }
      }
    }
    cairo_surface_destroy(surface);
    return drawn;
  }

 private:
  RsvgHandle* m_handle = nullptr;
  int m_width = 0, m_height = 0;
  bool m_ownSize = false;
};

// The picture's size, when its bytes are of a named format and can hold what it claims.
// The bytes may be the file's first part only (its header), when total is the whole file's size.
// ownSize, when given, is false for an SVG document that names no width and height.
Format Inspect(const unsigned char* bytes, size_t size, int& w, int& h, size_t total = 0, bool* ownSize = nullptr) {
  w = h = 0;
  if (ownSize) *ownSize = true;
  if (total < size) total = size;
  if (!bytes || size == 0 || total > static_cast<size_t>(INT_MAX)) return Format::None;
  const Format format = Sniff(bytes, size);
  if (format == Format::None) return format;
  if (format == Format::Svg) {
    const SvgDocument svg(bytes, size);
    if (!svg.valid()) return Format::None;
    w = svg.width();
    h = svg.height();
    if (ownSize) *ownSize = svg.ownSize();
  } else if (format == Format::Bmp) {
    if (!BmpHeader(bytes, total, w, h)) return Format::None;
  } else {
    int channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) return Format::None;
  }
  if (!SizeAcceptable(w, h) || FewestBytes(format, w, h) > total) {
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
  const Format format = Inspect(bytes, size, w, h);
  if (format == Format::None) return false;
  if (format == Format::Svg) {
    // Drawn at the size shown, never reduced from a larger drawing: its shapes stay sharp.
    const SvgDocument svg(bytes, size);
    naturalWidth = w;
    naturalHeight = h;
    const double scale = maxSide > 0 && std::max(w, h) > maxSide ? static_cast<double>(maxSide) / std::max(w, h) : 1;
    out.width = std::max(1, static_cast<int>(w * scale + 0.5));
    out.height = std::max(1, static_cast<int>(h * scale + 0.5));
    if (svg.render(out)) return true;
    out = WicImage();
    naturalWidth = naturalHeight = 0;
    return false;
  }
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

bool WicReadMemorySize(const void* data, size_t size, int& width, int& height, bool* ownSize) {
  return Inspect(static_cast<const unsigned char*>(data), size, width, height, 0, ownSize) != Format::None;
}

bool WicReadFileSize(const std::string& path, int& width, int& height, bool* ownSize) {
  width = height = 0;
  // The header alone: the first part of the file, which holds the size of every raster
  // format (a JPEG's after its metadata), and the file's size for what the data can hold.
  // An SVG document states its size anywhere in its text, so it is read whole.
  constexpr size_t kHeaderBytes = 256u << 10;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  std::vector<unsigned char> bytes;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= kMaxFileBytes;
  const size_t total = ok ? static_cast<size_t>(info.st_size) : 0;
  size_t got = 0;
  auto readUpTo = [&](size_t wanted) {
    bytes.resize(wanted);
    while (ok && got < wanted) {
      const ssize_t n = ::pread(fd, bytes.data() + got, wanted - got, static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;
      else got += static_cast<size_t>(n);
    }
  };
  readUpTo(std::min(total, kHeaderBytes));
  if (ok && got < total && total <= kMaxSvgBytes && Sniff(bytes.data(), got) == Format::Svg) readUpTo(total);
  ::close(fd);
  return ok && Inspect(bytes.data(), got, width, height, total, ownSize) != Format::None;
}
