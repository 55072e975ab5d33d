/*
 * Pins down the behaviour of CString: clamped extraction, searching, trimming, comparison,
 * editing, formatting, buffer access, tokenizing, and conversion from BSTR, VARIANT and string
 * resources. The tests are independent, except that the string table is shared state, which its
 * test clears before and after use.
 */
#include <gtest/gtest.h>

#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/String.h"
#include "platform/win/Resource.h"

TEST(CString, ExtractionClampsLikeTheClassLibrary) {
  const CString s(u"abcdef");
  EXPECT_EQ(s.Mid(2), u"cdef");
  EXPECT_EQ(s.Mid(2, 2), u"cd");
  // A negative start counts as 0 and leaves the count at 2.
  EXPECT_EQ(s.Mid(-3, 2), u"ab");
  EXPECT_EQ(s.Mid(10), u"");
  EXPECT_EQ(s.Mid(4, 100), u"ef");
  EXPECT_EQ(s.Left(-1), u"");
  EXPECT_EQ(s.Left(99), u"abcdef");
  EXPECT_EQ(s.Right(2), u"ef");
  EXPECT_EQ(s.Right(99), u"abcdef");
}

TEST(CString, Searching) {
  const CString s(u"a.b.c");
  EXPECT_EQ(s.Find(u'.'), 1);
  EXPECT_EQ(s.Find(u'.', 2), 3);
  EXPECT_EQ(s.Find(u'.', 9), -1);
  EXPECT_EQ(s.Find(u"b.c"), 2);
  EXPECT_EQ(s.Find(u""), 0);
  EXPECT_EQ(s.ReverseFind(u'.'), 3);
  // The answer is the first place in the text that holds any character of the set, so b at 2 wins
  // although c is listed first.
  EXPECT_EQ(s.FindOneOf(u"cb"), 2);
  EXPECT_EQ(CString().Find(u'x'), -1);
}

TEST(CString, TrimUsesWideSpaceSet) {
  CString s(u"\u3000\t x y \u00A0\r\n");
  s.Trim();
  EXPECT_EQ(s, u"x y");
  CString z(u"\u200Bx");  // zero width space is not white space
  z.Trim();
  EXPECT_EQ(z, u"\u200Bx");
  CString q(u"\"'v'\"");
  q.Trim(u"\"'");
  EXPECT_EQ(q, u"v");
}

TEST(CString, CaseAndComparison) {
  CString s(u"ÄbC");
  EXPECT_EQ(CString(s).MakeLower(), u"äbc");
  EXPECT_EQ(CString(s).MakeUpper(), u"ÄBC");
  EXPECT_EQ(s.CompareNoCase(u"äBc"), 0);
  EXPECT_LT(CString(u"a").Compare(u"b"), 0);
  EXPECT_GT(CString(u"\uFF21").Compare(u"A"), 0);  // unsigned code units
  EXPECT_GT(CString(u"b").CompareNoCase(u"A"), 0);
}

// The comparison walks an ASCII prefix in place and folds only from the first other
// character; each row must answer as comparing both texts folded whole.
TEST(CString, CompareNoCaseAcrossAsciiAndOtherCharacters) {
  struct Row {
    const char16_t* a;
    const char16_t* b;
    int sign;
  };
  // The "[" row shows the direction of folding: "[" is 0x5B, below "a" (0x61) but above "A"
  // (0x41), so -1 requires folding to lower case.
  const Row rows[] = {
      {u"abc", u"ABC", 0},        {u"abc", u"ABD", -1},       {u"ab", u"abc", -1},
      {u"abc", u"", 1},           {u"", u"", 0},              {u"[", u"A", -1},
      {u"Kelvin", u"Kelvin", 0},  // the Kelvin sign folds to k
      {u"tableÉ", u"TABLEé", 0},  {u"tableé", u"TABLEf", 1},  {u"x𝐀", u"X𝐀", 0},
      {u"aéb", u"AÉC", -1},
  };
  for (const Row& row : rows) {
    // Only the sign is compared, since the size of a nonzero result is not fixed.
    const int r = CString(row.a).CompareNoCase(row.b);
    EXPECT_EQ((r > 0) - (r < 0), row.sign) << CString(row.a).ToUtf8() << " vs " << CString(row.b).ToUtf8();
  }
}

TEST(CString, EditingInPlace) {
  CString s(u"hello world");
  EXPECT_EQ(s.Replace(u"o", u"0"), 2);
  EXPECT_EQ(s, u"hell0 w0rld");
  EXPECT_EQ(s.Replace(u"", u"x"), 0);
  s.Insert(0, u'>');
  // An index beyond the end appends.
  s.Insert(100, u"<");
  EXPECT_EQ(s, u">hell0 w0rld<");
  s.Delete(1, 5);
  EXPECT_EQ(s, u"> w0rld<");
  s.Delete(5, 100);
  EXPECT_EQ(s, u"> w0r");
  EXPECT_EQ(s.Remove(u' '), 1);
  CString r(u"aaa");
  // Inserted text is not searched again; otherwise replacing "a" with "aa" would never finish.
  EXPECT_EQ(r.Replace(u"a", u"aa"), 3);
  EXPECT_EQ(r, u"aaaaaa");
}

TEST(CString, FormatForms) {
  struct Case {
    CString got;
    const char16_t* want;
  };
  // GetString passes a plain character pointer for %s in the variable arguments. %S takes the
  // narrow string, here "é".
  const CString name(u"名前");
  const Case cases[] = {
      {FormatString(u"%s=%d", name.GetString(), -5), u"名前=-5"},
      {FormatString(u"#%02x%02x%02x", 255, 8, 0), u"#ff0800"},
      {FormatString(u"U+%05X", 0x3042), u"U+03042"},
      {FormatString(u"&#x%x;", 0x1F600), u"&#x1f600;"},
      {FormatString(u"%f|%.2f", 1.5, 2.0), u"1.500000|2.00"},
      {FormatString(u"100%%"), u"100%"},
      {FormatString(u"[%5s][%-3s]", u"ab", u"c"), u"[   ab][c  ]"},
      {FormatString(u"%c%S", u'x', "é"), u"xé"},
      {FormatString(u"%ld %lu", 7L, 8UL), u"7 8"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CString, BufferAccess) {
  CString s;
  // ReleaseBuffer without a length takes the text up to the first null, so p[2] must be set. With
  // a length, as in ReleaseBuffer(1) below, it cuts there instead.
  char16_t* p = s.GetBuffer(10);
  p[0] = u'h', p[1] = u'i', p[2] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s, u"hi");
  p = s.GetBuffer(0);
  s.ReleaseBuffer(1);
  EXPECT_EQ(s, u"h");
}

TEST(CString, OutOfRangeIndexThrows) {
  CString s(u"ab");
  EXPECT_EQ(s.GetAt(1), u'b');
  try {
    s.GetAt(2);
    FAIL();
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

TEST(CString, Tokenize) {
  const CString s(u",a,,b");
  // The position carries the scan from one call to the next. Runs of delimiters are skipped, so
  // ",a,,b" yields a and b with no empty token between them; -1 marks the end.
  int pos = 0;
  EXPECT_EQ(s.Tokenize(u",", pos), u"a");
  EXPECT_EQ(s.Tokenize(u",", pos), u"b");
  EXPECT_EQ(s.Tokenize(u",", pos), u"");
  EXPECT_EQ(pos, -1);
}

TEST(CString, FromBstrKeepsTheWholeStringAndReadsNullAsEmpty) {
  EXPECT_EQ(CString(CComBSTR()), u"");
  // The explicit length 5 counts three characters, the embedded null and the x; reading up to the
  // null would give 3.
  const CComBSTR text(5, u"日本語\u0000x");
  const CString copied = text;
  EXPECT_EQ(copied.GetLength(), 5);
  EXPECT_EQ(copied, CString(u"日本語\u0000x", 5));
}

TEST(CString, FromVariantFollowsTheConversionRules) {
  CComVariant null;
  null.vt = VT_NULL;
  CComVariant withNul;
  withNul.vt = VT_BSTR;
  // The length must be passed because of the embedded null. The variant owns this string and frees
  // it when destroyed.
  withNul.bstrVal = SysAllocStringLen(u"a\u0000b", 3);
  const struct Case {
    CComVariant value;
    CString text;
  } cases[] = {
      {CComVariant(), u""},
      {null, u""},
      {CComVariant(0, VT_ERROR), u""},
      {CComVariant(u"漢字"), u"漢字"},
      {withNul, CString(u"a\u0000b", 3)},
      {CComVariant(42), u"42"},
      {CComVariant(true), u"-1"},
  };
  // True becomes "-1" because VARIANT_TRUE is -1.
  for (const Case& c : cases) EXPECT_EQ(CString(c.value), c.text) << c.value.vt;
}

TEST(CString, LoadStringReadsTheStringTable) {
  AfxClearResources();
  AfxRegisterStringResource(7001, u"開く");
  AfxRegisterStringResource(7002, u"");
  CString s(u"old");
  EXPECT_TRUE(s.LoadString(7001));
  EXPECT_EQ(s, u"開く");
  EXPECT_TRUE(s.LoadString(7002));  // an empty entry is still an entry
  EXPECT_EQ(s, u"");
  // Filling the string again proves that the failed load empties it, rather than the empty entry
  // before.
  s = u"old";
  EXPECT_FALSE(s.LoadString(7003));
  EXPECT_EQ(s, u"");
  AfxClearResources();
}
