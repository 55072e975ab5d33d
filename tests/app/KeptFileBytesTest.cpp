// The bytes a page is written with over its file: the file's own wherever the text reads as the
// file did, written anew only where it changed.
#include <gtest/gtest.h>

#include <string>

#include "app/KeptFileBytes.h"
#include "tests/app/FileBytes.h"
#include "platform/mlang/MultiLanguage.h"
#include "text/MLangConv.h"

namespace {

// Each row of a table gives a file's bytes, the text to be written over them and the bytes the
// result must have. The test hands every row to CKeptFileBytes::Encode together with a callback
// that encodes a piece of text through one shared CMLangConv. The converter must be created before
// the first row, since the callback depends on it. The return value is checked first, and the
// bytes are compared only when Encode reports that it kept the file's own.
struct KeptCase {
  const char* what;
  UINT codePage;
  // Raw bytes in codePage. A literal is split after an escape when a hex digit follows, since
  // "\x40b" would be read as one longer escape; rows with zero bytes pass their length, or the
  // string would end at the first zero.
  std::string file;
  std::u16string text;      // what is written over it
  std::string expected;     // empty: the text is written anew
};

// In the UTF-16 row the file is 61 00 85 00 62 00 and the text a, U+FFFD, x, b. The unit 85 00
// stays although the text shows U+FFFD there, and only 78 00 is put in, which makes eight bytes.
TEST(KeptFileBytes, WhatTheTextDidNotChangeKeepsTheFilesBytes) {
  const KeptCase cases[] = {
      {"an unchanged text is the file", 932, "a\xED\x40" "b\n", u"a\u7E8Ab\n", "a\xED\x40" "b\n"},
      {"a letter typed beside a kanji of two codes", 932, "<p>\xED\x40</p>\n<p>x</p>\n",
       u"<p>\u7E8A</p>\n<p>xy</p>\n", "<p>\xED\x40</p>\n<p>xy</p>\n"},
      {"a letter typed in the line of the kanji", 932, "<p>\xED\x40" "ab</p>\n", u"<p>\u7E8Aaxb</p>\n",
       "<p>\xED\x40" "axb</p>\n"},
      {"two changes far apart", 932, "\x87\x90\n1\n2\n3\n\x87\x90\n", u"\u2252!\n1\n2\n3\n\u2252?\n",
       "\x87\x90!\n1\n2\n3\n\x87\x90?\n"},
      {"a line taken out", 932, "\x87\x90\nx\n\x87\x90\n", u"\u2252\n\u2252\n", "\x87\x90\n\x87\x90\n"},
      {"a U+FFFD the design view put for a C1 control", 65001, "<p>a\xC2\x85" "b</p>\n", u"<p>a\uFFFDbc</p>\n",
       "<p>a\xC2\x85" "bc</p>\n"},
      {"a U+FFFD for a noncharacter beyond the first plane", 65001, "a\xF4\x8F\xBF\xBF" "b",
       u"a\uFFFDbc", "a\xF4\x8F\xBF\xBF" "bc"},
      {"a U+FFFD the user typed for a letter", 65001, "<p>ab</p>", u"<p>a\uFFFD</p>", "<p>a\xEF\xBF\xBD</p>"},
      {"windows-1252 bytes it reads as C1 controls", 1252, "<p>\x81\x8D</p>", u"<p>\uFFFD\uFFFDx</p>",
       "<p>\x81\x8Dx</p>"},
      {"a 7-bit JIS page's older escapes", 50220, "\x1B$@F|\x1B(B\n<p>a</p>\n", u"\u65E5\n<p>ab</p>\n",
       "\x1B$@F|\x1B(B\n<p>ab</p>\n"},
      {"a kanji typed into a 7-bit JIS run rewrites the run", 50220, "\x1B$BF|F|\x1B(B\n<p>\x1B$@F|\x1B(B</p>\n",
       u"\u65E5\u672C\u65E5\n<p>\u65E5</p>\n", "\x1B$BF|K\\F|\x1B(B\n<p>\x1B$@F|\x1B(B</p>\n"},
      {"utf-16 units kept around a letter", 1200, std::string("a\0\x85\0b\0", 6), u"a\uFFFDxb",
       std::string("a\0\x85\0x\0b\0", 8)},
  };
  RegisterMultiLanguageClass();
  CMLangConv service;
  ASSERT_NE(service.CreateMLang(), 0u);
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Encodes just the piece it is given; a false return tells Encode that the piece could not be
    // converted.
    const auto encode = [&](std::u16string_view piece, std::string& out) {
      CByteArray encoded;
      if (!service.EncodeToCodePage(CString(std::u16string(piece)), c.codePage, encoded)) return false;
      out.assign(reinterpret_cast<const char*>(encoded.GetData()), static_cast<size_t>(encoded.GetSize()));
      return true;
    };
    std::string bytes;
    const bool kept = CKeptFileBytes::Encode(c.text, c.file, c.codePage, encode, bytes);
    EXPECT_EQ(kept, !c.expected.empty());
    if (kept) EXPECT_EQ(BytesShown(bytes), BytesShown(c.expected));
  }
}

}  // namespace
