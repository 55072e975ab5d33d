/*
 * Checks the string and variant primitives: BSTR lengths, conversion between variant types, and
 * who owns the string afterwards. Make tags a variant, the test fills in the matching member, and
 * Text turns a BSTR result into a comparable string. A variant that holds a string owns it, so
 * tests clear such results or convert them to a type that owns nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Bstr.h"
#include "platform/base/Variant.h"

namespace {

// The length comes from SysStringLen and not from a terminator, so embedded NULs survive and a
// null BSTR reads as empty.
std::u16string Text(BSTR b) { return std::u16string(b ? b : u"", SysStringLen(b)); }

TEST(Bstr, KeepsLengthAndEmbeddedNul) {
  BSTR b = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  // The terminator sits behind the counted characters: length 3, 6 bytes, NUL at index 3.
  EXPECT_EQ(b[3], u'\0');
  SysFreeString(b);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);
}

TEST(Bstr, ReAllocReplaces) {
  BSTR b = SysAllocString(u"old");
  ASSERT_TRUE(SysReAllocString(&b, u"newer"));
  EXPECT_EQ(Text(b), u"newer");
  SysFreeString(b);
}

struct ToStringCase {
  VARIANT in;
  USHORT flags;
  std::u16string out;
};

VARIANT Make(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  return v;
}

TEST(Variant, ChangeTypeToString) {
  VARIANT i4 = Make(VT_I4);
  i4.lVal = -42;
  VARIANT r8 = Make(VT_R8);
  r8.dblVal = 1.5;
  VARIANT r8whole = Make(VT_R8);
  r8whole.dblVal = 100;
  // VARIANT_TRUE is -1, hence "-1" as plain text; VARIANT_ALPHABOOL selects the word instead.
  VARIANT b = Make(VT_BOOL);
  b.boolVal = VARIANT_TRUE;
  VARIANT empty = Make(VT_EMPTY);
  const ToStringCase cases[] = {
      {i4, 0, u"-42"}, {r8, 0, u"1.5"}, {r8whole, 0, u"100"}, {b, 0, u"-1"}, {b, VARIANT_ALPHABOOL, u"True"},
      {empty, 0, u""},
  };
  for (const auto& c : cases) {
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(VariantChangeType(&out, &c.in, c.flags, VT_BSTR), S_OK);
    EXPECT_EQ(out.vt, VT_BSTR);
    EXPECT_EQ(Text(out.bstrVal), c.out);
    VariantClear(&out);
  }
}

TEST(Variant, NullDoesNotBecomeString) {
  VARIANT null = Make(VT_NULL);
  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  // A refused conversion must leave the destination as it was, here still empty.
  EXPECT_EQ(out.vt, VT_EMPTY);
}

TEST(Variant, StringToNumbers) {
  VARIANT s = Make(VT_BSTR);
  s.bstrVal = SysAllocString(u" 12 ");
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &s, 0, VT_I4), S_OK);
  EXPECT_EQ(out.lVal, 12);
  SysReAllocString(&s.bstrVal, u"12px");
  EXPECT_EQ(VariantChangeType(&out, &s, 0, VT_I4), DISP_E_TYPEMISMATCH);
  SysReAllocString(&s.bstrVal, u"99999999999");
  EXPECT_EQ(VariantChangeType(&out, &s, 0, VT_I4), DISP_E_OVERFLOW);
  // Conversion in place frees the old string.
  SysReAllocString(&s.bstrVal, u"2.5");
  // Source and destination are the same variant. Afterwards it holds a double, so no string is
  // left to free.
  ASSERT_EQ(VariantChangeType(&s, &s, 0, VT_R8), S_OK);
  EXPECT_DOUBLE_EQ(s.dblVal, 2.5);
}

TEST(Variant, CopyDuplicatesString) {
  VARIANT a = Make(VT_BSTR);
  a.bstrVal = SysAllocString(u"x");
  VARIANT b;
  VariantInit(&b);
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  EXPECT_NE(a.bstrVal, b.bstrVal);
  // Clearing the source first proves that the copy has its own string and does not share the freed
  // one.
  VariantClear(&a);
  EXPECT_EQ(Text(b.bstrVal), u"x");
  VariantClear(&b);
}

}  // namespace
