// A block's inside edited where its declarations changed: a change of blanks inside a string is
// a change of the value and is written, where blanks elsewhere are only the user's layout.
#include "css/CssBlockEdit.h"

#include <gtest/gtest.h>

#include "platform/base/Utf.h"

namespace {

TEST(CssBlockEdit, BlanksInsideAStringAreTheValuesOwn) {
  const struct {
    const char* what;
    const char16_t* old;
    const char16_t* rule;
    const char16_t* edited;
  } cases[] = {
      {"two blanks in a string made one", u"\n  content: \"a  b\";\n  color: red;\n", u"content:\"a b\";color:red",
       u"\n  content: \"a b\";\n  color: red;\n"},
      {"a font name's blanks in single quotes", u" font-family: 'Noto  Sans'; ", u"font-family:'Noto Sans'",
       u" font-family: 'Noto Sans'; "},
      {"blanks outside strings are the user's layout", u" color :  red ;  margin: 0 ", u"color:red;margin:0",
       u" color :  red ;  margin: 0 "},
      {"an escaped quote inside a string", u" content: \"a\\\"  b\"; ", u"content:\"a\\\" b\"",
       u" content: \"a\\\" b\"; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CString out;
    ASSERT_TRUE(CCssBlockEdit::Edit(CString(c.old), CString(c.rule), CString(u"\n"), out));
    EXPECT_EQ(Utf16ToUtf8(out.str()), Utf16ToUtf8(c.edited));
  }
}

}  // namespace
