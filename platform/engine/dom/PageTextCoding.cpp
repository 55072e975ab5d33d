#include "platform/engine/dom/PageTextCoding.h"

#include <cstdint>
#include <cstring>

#include "platform/base/Utf.h"

namespace engine {

namespace {

// Eight units at p, all ASCII: markup mostly is, and a run of it is measured and narrowed
// eight units at a time.
bool AsciiOctet(const char16_t* p) {
  std::uint64_t first, second;
  std::memcpy(&first, p, 8);
  std::memcpy(&second, p + 4, 8);
  return ((first | second) & 0xFF80FF80FF80FF80u) == 0;
}

}  // namespace

// Well-formed sequences are read here; from the first that is not, the rest goes through the
// general decoder, which replaces what it cannot read.
size_t Utf8ToUtf16Units(std::string_view in, char16_t* out) {
  char16_t* o = out;
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const unsigned char* end = p + in.size();
  while (p < end) {
    // Markup is mostly ASCII: eight bytes are checked and widened at once.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080u) break;
      for (int k = 0; k < 8; ++k) o[k] = p[k];
      o += 8;
      p += 8;
    }
    if (p == end) break;
    const unsigned char b = *p;
    if (b < 0x80) {
      *o++ = b;
      ++p;
    } else if ((b & 0xE0) == 0xC0 && b >= 0xC2 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
      *o++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
    } else if ((b & 0xF0) == 0xE0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      const char32_t c = ((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) break;
      *o++ = static_cast<char16_t>(c);
      p += 3;
    } else if ((b & 0xF8) == 0xF0 && end - p >= 4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 &&
               (p[3] & 0xC0) == 0x80) {
      const char32_t c = ((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
      if (c < 0x10000 || c > 0x10FFFF) break;
      *o++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      p += 4;
    } else {
      break;
    }
  }
  if (p < end) {
    // The general decoder writes a U+FFFD for at least one byte, and no more units than bytes.
    const std::u16string rest =
        Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p)));
    std::memcpy(o, rest.data(), rest.size() * sizeof(char16_t));
    o += rest.size();
  }
  return static_cast<size_t>(o - out);
}

void AppendUtf8AsUtf16(std::u16string& out, std::string_view in) {
  const size_t start = out.size();
  out.resize(start + in.size());
  out.resize(start + Utf8ToUtf16Units(in, out.data() + start));
}

std::string PageToUtf8(std::u16string_view in) {
  // The length first, so that the text is written into a string of its size.
  size_t bytes = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in.size() - i >= 8 && AsciiOctet(in.data() + i)) {
      bytes += 8;
      i += 7;
      continue;
    }
    const char16_t c = in[i];
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;  // a lone surrogate is written as U+FFFD, three bytes too
    }
  }
  std::string out(bytes, '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in.size() - i >= 8 && AsciiOctet(in.data() + i)) {
      for (int k = 0; k < 8; ++k) o[k] = static_cast<unsigned char>(in[i + static_cast<size_t>(k)]);
      o += 8;
      i += 7;
      continue;
    }
    char32_t c = in[i];
    if (c < 0x80) {
      *o++ = static_cast<unsigned char>(c);
      continue;
    }
    if (c < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
      *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
    *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace engine
