// Every code page of the service's table, one by one: Japanese, Latin and astral text is
// written with references for what the code page cannot hold, read back, and the
// references resolve to the original characters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "tests/platform/mlang/MultiLanguageFixture.h"

namespace {

class RoundTripTable : public MultiLanguageFixture {};

void AppendCodePoint(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// Resolves "&#123;" and "&#x7b;"; records every reference that names a surrogate, which a
// reader would turn into U+FFFD.
std::u16string ResolveReferences(const std::u16string& text, int* surrogateReferences) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, u"&#") == 0) {
      std::size_t j = i + 2;
      const bool hex = j < text.size() && (text[j] == u'x' || text[j] == u'X');
      if (hex) ++j;
      char32_t value = 0;
      const std::size_t digits = j;
      while (j < text.size() && j - digits < 8) {
        const char16_t c = text[j];
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        if (hex && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        if (hex && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (d < 0) break;
        value = value * (hex ? 16 : 10) + d;
        ++j;
      }
      if (j > digits && j < text.size() && text[j] == u';') {
        if (value >= 0xD800 && value <= 0xDFFF) ++*surrogateReferences;
        AppendCodePoint(out, value);
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

const std::u16string kSamples[] = {
    u"<p class=\"a\">日本語の文章です。ＨＴＭＬ編集、カタカナとひらがな。</p>",
    u"<p>Café crème, naïve façade — “quoted” € 5 ß Ø å</p>",
    u"<p>😀 と 𠮷野家 𝄞</p>",
    u"<p>Привет, Ελληνικά, 한국어, 简体中文, 繁體中文</p>",
    // Default-ignorable characters: format controls, joiners, marks, a variation selector, a tag.
    u"<p>a\u200Bb\u200Dc\uFEFFd\u00ADe\uFE0Ff\u2060g\u200Eh\u202Ei\U000E0001j</p>",
};

TEST_F(RoundTripTable, EveryCodePageKeepsEveryCharacterAsItselfOrAReference) {
  const std::vector<MIMECPINFO> table = Table();
  ASSERT_GE(table.size(), 20u);
  for (const MIMECPINFO& info : table) {
    SCOPED_TRACE(Utf16ToUtf8(info.wszWebCharset));
    for (const std::u16string& sample : kSamples) {
      SCOPED_TRACE(Utf16ToUtf8(sample));
      const auto bytes = Encode(info.uiCodePage, sample, MLCONVCHARF_NCR_ENTITIZE);
      ASSERT_TRUE(bytes);
      const auto back = Decode(info.uiCodePage, *bytes);
      ASSERT_TRUE(back);
      int surrogateReferences = 0;
      EXPECT_EQ(sample, ResolveReferences(*back, &surrogateReferences));
      // A character beyond the BMP is one reference, never two halves of a pair.
      EXPECT_EQ(0, surrogateReferences);
      // The markup itself is never turned into references.
      EXPECT_EQ(0u, back->find(u"<p"));
    }
  }
}

TEST_F(RoundTripTable, TextAfterAnEmbeddedNulIsKept) {
  const std::u16string text(u"a\0b日", 4);
  for (UINT cp : {932u, 51932u, 50220u, 65001u, 1200u, 1252u}) {
    SCOPED_TRACE(cp);
    const auto bytes = Encode(cp, text, MLCONVCHARF_NCR_ENTITIZE);
    ASSERT_TRUE(bytes);
    const auto back = Decode(cp, *bytes);
    ASSERT_TRUE(back);
    int surrogateReferences = 0;
    EXPECT_EQ(text, ResolveReferences(*back, &surrogateReferences));
  }
}

}  // namespace
