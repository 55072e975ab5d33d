/*
 * Checks the clipboard form of HTML, in which a header of byte offsets precedes the markup, and
 * the comment markers that are replaced in a text later. MakeClipboardHtml writes the header and
 * wraps the fragment; the tests convert the result to UTF-8 and compare the offsets with real byte
 * positions. The reader is then given both that output and hand-written texts with missing,
 * reversed or repeated markers.
 */
#include <gtest/gtest.h>

#include "platform/base/Utf.h"
#include "text/CommentMarker.h"
#include "text/HtmlStr.h"

namespace {

// The offset in the header line that begins with the label.
int Field(const std::string& utf8, const std::string& label) {
  // The colon keeps "StartFragment" from matching the marker comment of the same name in the
  // markup.
  const std::size_t at = utf8.find(label + ":");
  // The nine digits are read in base 10 despite their leading zeros: 000000185 gives 185.
  return at == std::string::npos ? -1 : std::stoi(utf8.substr(at + label.size() + 1, 9));
}

// 日本語 is 3 char16_t units but 9 bytes, so its end is 185 + 9 = 194. In the last case the head
// takes 14 bytes because é needs two, which moves the start to 199. Behind the fragment come 34
// fixed bytes and the 4 of the tail.
TEST(ClipboardHtml, OffsetsCountUtf8BytesOfTheWholeText) {
  const struct {
    const char16_t* fragment;
    const char16_t* head;
    const char16_t* tail;
    int startFragment, endFragment, endHtml;
  } cases[] = {
      {u"ab", u"", u"", 185, 187, 221},
      {u"", u"", u"", 185, 185, 219},
      {u"日本語", u"", u"", 185, 194, 228},
      {u"<b>x</b>", u"<p title='é'>", u"</p>", 185 + 14, 185 + 14 + 8, 185 + 14 + 8 + 34 + 4},
  };
  for (const auto& c : cases) {
    CString text;
    CHtmlStr::MakeClipboardHtml(c.fragment, c.head, c.tail, text);
    const std::string utf8 = Utf16ToUtf8(text.str());
    EXPECT_EQ(Field(utf8, "StartHTML"), 151);
    EXPECT_EQ(Field(utf8, "StartFragment"), c.startFragment) << CString(c.fragment).ToUtf8();
    EXPECT_EQ(Field(utf8, "EndFragment"), c.endFragment) << CString(c.fragment).ToUtf8();
    EXPECT_EQ(Field(utf8, "StartSelection"), c.startFragment);
    EXPECT_EQ(Field(utf8, "EndSelection"), c.endFragment);
    EXPECT_EQ(Field(utf8, "EndHTML"), c.endHtml) << CString(c.fragment).ToUtf8();
    EXPECT_EQ(static_cast<int>(utf8.size()), c.endHtml);
    EXPECT_EQ(utf8.substr(c.startFragment, c.endFragment - c.startFragment), CString(c.fragment).ToUtf8());
    EXPECT_EQ(utf8.substr(151, 12), "<HTML><BODY>");
  }
}

TEST(ClipboardHtml, WrittenTextReadsBackAsTheSameFragment) {
  const char16_t* fragments[] = {u"<p>こんにちは、<b>世界</b></p>", u"", u"a\r\nb", u"😀 &amp; <!-- c -->"};
  for (const char16_t* fragment : fragments) {
    CString text;
    CHtmlStr::MakeClipboardHtml(fragment, u"<div class='ü'>", u"</div>", text);
    CHtmlStr clipboard(text.GetString());
    // Preset so that the empty fragment passes only if the reader really writes an empty string.
    CString read = u"x";
    clipboard.GetClipboardFragment(read);
    EXPECT_EQ(read, fragment) << CString(fragment).ToUtf8();
  }
}

// The first start marker and the last end marker bound the result, so a pair in between stays in
// it. The start marker must match in case, the end marker need not. One usable marker alone, or
// both in reverse order, gives an empty fragment.
TEST(ClipboardHtml, ReaderTakesTheOuterMarkers) {
  const struct {
    const char16_t* text;
    const char16_t* fragment;
  } cases[] = {
      {u"<!--StartFragment-->a<!--EndFragment--><!--StartFragment-->b<!--EndFragment-->",
       u"a<!--EndFragment--><!--StartFragment-->b"},
      {u"<!--startfragment-->a<!--EndFragment-->", u""},
      {u"<!--StartFragment-->a<!--endFRAGMENT-->", u"a"},
      {u"<!--EndFragment--><!--StartFragment-->a", u""},
      {u"<!--StartFragment-->a", u""},
      // HTML without markers, as other programs offer it: the body's content or the whole text.
      {u"<html><body class=x>\r\n<b>t</b></body></html>", u"\r\n<b>t</b>"},
      {u"<meta charset='utf-8'><i>x</i>", u"<meta charset='utf-8'><i>x</i>"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    CHtmlStr clipboard(c.text);
    CString read = u"x";
    clipboard.GetClipboardFragment(read);
    EXPECT_EQ(read, c.fragment) << CString(c.text).ToUtf8();
  }
}

// The field keeps its width of nine digits, so patching it moves none of the bytes that the
// offsets count. In UTF-8 a, é and 日 take 1 + 2 + 3 = 6 bytes.
TEST(ClipboardHtml, OffsetFieldsKeepTheirLeadingZeros) {
  CString line(u"StartHTML:000000000\r\n");
  CHtmlStr::PatchOffsetField(line, 185);
  EXPECT_EQ(line, u"StartHTML:000000185\r\n");
  CHtmlStr::PatchOffsetField(line, 999999999);
  EXPECT_EQ(line, u"StartHTML:999999999\r\n");
  CByteArray bytes;
  CHtmlStr::EncodeUtf8(CString(u"aé日"), bytes);
  EXPECT_EQ(bytes.GetSize(), 6);
}

TEST(CommentMarker, ReplacedWhereverItWasWritten) {
  CHtmlStr text((MakeCommentMarker(u"A") + u"x" + MakeCommentMarker(u"B") + MakeCommentMarker(u"A")).GetString());
  text.ReplaceCommentMarker(u"A", u"<!--");
  text.ReplaceCommentMarker(u"Never", u"?");
  EXPECT_EQ(text.GetText(), u"<!--x" + MakeCommentMarker(u"B") + u"<!--");
  text.ReplaceCommentMarker(u"b", u"-->");  // case-sensitive
  EXPECT_EQ(text.GetText(), u"<!--x" + MakeCommentMarker(u"B") + u"<!--");
}

}  // namespace
