// The page charset decision: byte-order marks, the prescan's META declarations and the
// Encoding Standard's labels, and decoding in the charset decided.
#include <gtest/gtest.h>

#include <string>

#include "platform/mlang/PageCharset.h"

namespace {

using mlang::PageCharset;

TEST(PageCharset, DecidedByMarkDeclarationOrDefault) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* charset;
  } cases[] = {
      {"nothing", "<p>x</p>", "utf-8"},
      {"utf-8 mark", "\xEF\xBB\xBF<meta charset=euc-jp>", "utf-8"},
      {"utf-16le mark", std::string("\xFF\xFE<\0", 4), "utf-16le"},
      {"utf-16be mark", std::string("\xFE\xFF\0<", 4), "utf-16be"},
      {"charset attribute", "<meta charset='Shift_JIS'>", "shift_jis"},
      {"label of an encoding", "<meta charset=x-sjis>", "shift_jis"},
      {"label with spaces", "<meta charset=' EUC-JP '>", "euc-jp"},
      {"http-equiv", "<meta http-equiv=Content-Type content='text/html; charset=euc-jp'>", "euc-jp"},
      {"content without http-equiv", "<meta content='text/html; charset=euc-jp'>", "utf-8"},
      {"utf-16 declared in ascii", "<meta charset=utf-16>", "utf-8"},
      {"ucs-2 declared in ascii", "<meta charset=ucs-2>", "utf-8"},
      {"utf16 is no label", "<meta charset=\"utf16\">", "utf-8"},
      {"utf-32 is no label", "<meta charset=utf-32>", "utf-8"},
      {"utf-7 is no label", "<meta charset=utf-7>", "utf-8"},
      {"ebcdic is no label", "<meta charset=ibm037>", "utf-8"},
      {"x-user-defined", "<meta charset=x-user-defined>", "windows-1252"},
      {"unknown then known", "<meta charset=nonesuch><meta charset=euc-jp>", "euc-jp"},
      {"inside a comment", "<!-- <meta charset=euc-jp> --><p>", "utf-8"},
      {"after a comment", "<!--><meta charset=euc-jp>", "euc-jp"},
      {"inside a script", "<script>document.write('<meta charset=euc-jp>')</script>", "utf-8"},
      {"after a script", "<script>x<y</script><meta charset=euc-jp>", "euc-jp"},
      {"inside a style sheet", "<style>/* <meta charset=euc-jp> */</style>", "utf-8"},
      {"inside an attribute", "<p title='<meta charset=euc-jp>'>", "utf-8"},
      {"first declaration counts", "<meta charset=euc-jp><meta charset=shift_jis>", "euc-jp"},
      {"beyond the prescan", std::string(5000, ' ') + "<meta charset=euc-jp>", "utf-8"},
      {"unterminated comment", "<!-- <meta charset=euc-jp>", "utf-8"},
      // UTF-16 without a mark: the zero bytes of its markup tell it and its byte order.
      {"utf-16le without a mark", std::string("<\0p\0>\0x\0", 8), "utf-16le"},
      {"utf-16be without a mark", std::string("\0<\0p\0>\0x", 8), "utf-16be"},
      // "<p>　日本</p>": U+3000 has its zero byte on the other side.
      {"utf-16le with an ideographic space",
       std::string("<\0p\0>\0\x00\x30\xE5\x65\x2C\x67<\0/\0p\0>\0", 20), "utf-16le"},
      {"a zero byte or two in utf-8 is no utf-16", std::string("<p>x\0y</p><p>zzzz</p>", 22), "utf-8"},
      {"one pair is too little to tell", std::string("<\0", 2), "utf-8"},
  };
  for (const Case& c : cases) EXPECT_EQ(mlang::SniffPageCharset(c.bytes).name, c.charset) << c.what;
}

TEST(PageCharset, DecodesInTheCharsetDecided) {
  std::u16string text;
  // A declared Shift_JIS page: "日本".
  const std::string sjis = "<meta charset=sjis>\x93\xFA\x96\x7B";
  ASSERT_TRUE(mlang::DecodePageBytes(sjis, mlang::SniffPageCharset(sjis), text));
  EXPECT_EQ(text.substr(text.size() - 2), u"日本");
  // x-user-defined bytes go to the private-use block.
  ASSERT_TRUE(mlang::DecodePageBytes("a\x80\xFF", PageCharset{"x-user-defined"}, text));
  EXPECT_EQ(text, u"a\uF780\uF7FF");
  // An odd last byte of UTF-16 is no reason to lose the rest.
  const std::string odd("\xFF\xFE" "a\0b\0c", 7);
  ASSERT_TRUE(mlang::DecodePageBytes(odd, mlang::SniffPageCharset(odd), text));
  EXPECT_EQ(text.substr(0, 2), u"ab");
  EXPECT_FALSE(mlang::DecodePageBytes("x", PageCharset{"no-such"}, text));
  // UTF-16 without a mark is read whole, its first character kept.
  const std::string unmarked("<\0p\0>\0\xE5\x65\x2C\x67", 10);
  ASSERT_TRUE(mlang::DecodePageBytes(unmarked, mlang::SniffPageCharset(unmarked), text));
  EXPECT_EQ(text, u"<p>日本");
}

}  // namespace
