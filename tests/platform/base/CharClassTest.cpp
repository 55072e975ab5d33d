/*
 * Checks the text and number helpers against fixed values: character classes, case mapping, UTF
 * conversion, GUID formatting and rounded division.
 */
#include <gtest/gtest.h>

#include "platform/base/CharClass.h"
#include "platform/base/Guid.h"
#include "platform/base/Utf.h"

TEST(CharClass, WideSpaceSet) {
  for (char32_t c : {0x09, 0x0A, 0x0D, 0x20, 0x85, 0xA0, 0x3000, 0x2003}) EXPECT_TRUE(CharIsWideSpace(c)) << static_cast<unsigned>(c);
  // U+200B and U+FEFF have no width and do not count as space, although U+2003 and U+3000 do.
  for (char32_t c : {0x08, 0x0E, 0x41, 0xFF, 0x200B, 0xFEFF}) EXPECT_FALSE(CharIsWideSpace(c)) << static_cast<unsigned>(c);
}

TEST(CharClass, CaseMappingIsLocaleFree) {
  EXPECT_EQ(CharToLower(U'I'), U'i');  // never the dotless i of a Turkish locale
  EXPECT_EQ(CharToUpper(U'ä'), U'Ä');
  EXPECT_EQ(CharToLower16(u'Ａ'), u'ａ');
  // Half of a surrogate pair has no case of its own, so it must come back unchanged; the whole
  // pair on the next line does map.
  EXPECT_EQ(CharToUpper16(u'\xD801'), u'\xD801');
  EXPECT_EQ(CharToLower(U'\U00010400'), U'\U00010428');
}

TEST(Utf, RoundTripAndMalformedInput) {
  const std::u16string text = u"ＨＴＭＬ分析 😀 café";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\xFFFD" u"b");
  EXPECT_EQ(Utf8ToUtf16("\xE3\x81"), u"\xFFFD");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Guid, FormatsInRegistryStyle) {
  const GUID g = {0x275C23E2, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
  char16_t buf[39];
  // The count includes the terminator: 38 visible characters plus NUL make 39. A buffer that is
  // too small yields 0.
  ASSERT_EQ(StringFromGUID2(g, buf, 39), 39);
  EXPECT_EQ(std::u16string(buf), u"{275C23E2-3747-11D0-9FEA-00AA003F8646}");
  EXPECT_EQ(StringFromGUID2(g, buf, 10), 0);
  EXPECT_TRUE(g != GUID_NULL);
}

#include "platform/base/MulDiv.h"

// 10*72/96 is 7.5 and gives 8; 3*1/-2 is -1.5 and gives -2. Division by zero and overflow both
// answer -1, which is also a valid quotient.
TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesOverflow) {
  struct Case {
    int a, b, c, want;
  } cases[] = {
      {10, 72, 96, 8}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {3, 1, -2, -2}, {5, 5, 0, -1}, {0x7FFFFFFF, 4, 1, -1},
      {12, 96, 72, 16},
  };
  for (const auto& t : cases) EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.want) << t.a << "*" << t.b << "/" << t.c;
}
