// How the process's clipboard formats are named on the desktop, and HTML's header.
#include <gtest/gtest.h>

#include "platform/display/HtmlClipboardFormat.h"
#include "platform/display/X11Clipboard.h"
#include "platform/win/Clipboard.h"

// Wraps fragments and unwraps them again, then feeds hand-written headers to the reader alone.
TEST(X11ClipboardFormats, HtmlKeepsItsFragmentThroughTheHeader) {
  const std::string wrapped = ClipboardHtmlFromFragment("<p>段落 &amp; text</p>");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(wrapped.rfind("Version:0.9\r\n", 0), 0u);
  EXPECT_EQ(FragmentFromClipboardHtml(wrapped), "<p>段落 &amp; text</p>");
  // The offsets count bytes of the whole text: the document ends where EndHTML says.
  const size_t endHtml = wrapped.find("EndHTML:");
  // The number starts 8 characters on, past "EndHTML:", and is read as ten zero-padded digits.
  EXPECT_EQ(std::stoul(wrapped.substr(endHtml + 8, 10)), wrapped.size());
  // An empty fragment must come back empty, not as the whole wrapped text.
  EXPECT_EQ(FragmentFromClipboardHtml(ClipboardHtmlFromFragment("")), "");

  struct Case {
    const char* given;
    // Null means the reader must give back the whole input. In the second case the header lines
    // take 63 bytes and "<x>" three more, so "abcde" spans 66 to 71.
    const char* fragment;
  } cases[] = {
      {"<b>no header</b>", "<b>no header</b>"},
      {"Version:0.9\r\nStartFragment:0000000066\r\nEndFragment:0000000071\r\n<x>abcde", "abcde"},
      // Offsets past the end, or backwards: the whole text rather than a wrong slice.
      {"Version:0.9\r\nStartFragment:0000000040\r\nEndFragment:0000009999\r\n<x>", nullptr},
      {"Version:0.9\r\nStartFragment:0000000071\r\nEndFragment:0000000066\r\n<x>abcde", nullptr},
      {"Version:0.9\r\nStartFragment:\r\nEndFragment:5\r\n<x>", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FragmentFromClipboardHtml(c.given), c.fragment ? c.fragment : c.given) << c.given;
}

TEST(X11ClipboardFormats, FormatsAndDesktopTypesNameEachOther) {
  // Registered formats get their numbers at run time, so the expectations use these variables.
  const UINT html = RegisterClipboardFormatW(u"HTML Format");
  const UINT element = RegisterClipboardFormatW(u"Quorvane Element/1");
  EXPECT_EQ(CX11Clipboard::TypeOfFormat(CF_UNICODETEXT), "UTF8_STRING");
  EXPECT_EQ(CX11Clipboard::TypeOfFormat(html), "text/html");
  // The name is percent-encoded after the prefix: the space becomes %20 and the slash %2F.
  EXPECT_EQ(CX11Clipboard::TypeOfFormat(element), "application/x-quorvane-Quorvane%20Element%2F1");
  EXPECT_EQ(CX11Clipboard::TypeOfFormat(CF_TEXT), "") << "the ANSI text is offered as UTF-8 only";

  struct Case {
    const char* type;
    // 0 means no format: an empty name, a cut-off or non-hex escape, a raw space or an unknown
    // type.
    UINT format;
  } cases[] = {
      {"UTF8_STRING", CF_UNICODETEXT},
      {"text/plain;charset=utf-8", CF_UNICODETEXT},
      {"text/html", html},
      {"application/x-quorvane-Quorvane%20Element%2F1", element},
      {"application/x-quorvane-", 0},
      {"application/x-quorvane-bad%2", 0},
      {"application/x-quorvane-bad%zz", 0},
      {"application/x-quorvane-a b", 0},
      {"image/png", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CX11Clipboard::FormatOfType(c.type), c.format) << c.type;
}
