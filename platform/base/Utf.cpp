/*
 * Converts between UTF-8 and UTF-16 by reading one code point at a time and appending it in the
 * other encoding. The two reading loops do the checking, so the append helpers take their argument
 * as it comes. A bad sequence or a lone surrogate yields a replacement character and the loop
 * carries on behind it.
 */
#include "platform/base/Utf.h"

#include <algorithm>

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    // The 20 bits left after the subtraction are split ten and ten: U+1F600 leaves 0xF600, which
    // gives 0xD83D and 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

namespace {

// The lead byte tells the length and each later byte carries six bits, so U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view in) {
  std::u16string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto b = static_cast<unsigned char>(in[i]);
    int extra = 0;
    char32_t c = 0;
    // Smallest code point that needs this sequence length; anything below it is an overlong form,
    // such as C0 80 for zero.
    char32_t min = 0;
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, c = b & 0x07, min = 0x10000;
    } else {
      out += u'\xFFFD';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= in.size() || (static_cast<unsigned char>(in[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(in[j]) & 0x3F);
    }
    if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += u'\xFFFD';
      // The byte that broke a sequence is read again as a start, so C3 41 gives U+FFFD and then A.
      // A complete but forbidden sequence is skipped whole.
      i = ok ? j : std::max(j, i + 1);
      continue;
    }
    AppendUtf16(out, c);
    i = j;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view in) { return Utf16ToUtf8(in, nullptr); }

std::string Utf16ToUtf8(std::u16string_view in, std::vector<int>* offsets) {
  std::string out;
  out.reserve(in.size());
  if (offsets) {
    offsets->clear();
    offsets->reserve(in.size() + 1);
  }
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (offsets) offsets->push_back(static_cast<int>(out.size()));
    char32_t c = in[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
      // Nothing of the pair is written yet, so its second half gets the same offset: a letter a
      // followed by U+1F600 gives 0, 1, 1, 5.
      if (offsets) offsets->push_back(static_cast<int>(out.size()));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  if (offsets) offsets->push_back(static_cast<int>(out.size()));
  return out;
}
