// What the CSS window's rows can hold of a sheet: a sheet written from its rows must lose none
// of its statements, so the first one they cannot hold is named.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/Utf.h"
#include "windows/CssSheetFit.h"

namespace {

TEST(CssSheetFitTest, NamesTheFirstStatementTheRowsCannotHold) {
  const struct {
    const char16_t* sheet;
    const char* unheld;
  } cases[] = {
      {u"", ""},
      {u"@charset \"utf-8\";\n@import url(a.css);\n.a{color:red}\n@media print{.b{x:1}}", ""},
      {u"@font-face{font-family:F}\n@page{margin:0}\n@keyframes k{from{x:0}to{x:1}}", ""},
      {u"@-webkit-keyframes k{0%{x:0}}", ""},
      // Braces in comments and strings open nothing.
      {u".a{content:\"{\"}/* @supports { */.b{x:1}", ""},
      {u".a{x:1}\n@supports (display:grid){.g{display:grid}}", "@supports"},
      {u"@LAYER base{a{x:1}}", "@layer"},
      {u"@container (min-width:40rem){.c{x:1}}", "@container"},
      {u"@media not (prefers-reduced-motion){.a{x:1}@keyframes fn{from{x:0}}}", "@media の中の @keyframes"},
      {u"@media print{@media (color){.a{x:1}}}", "@media の中の @media"},
      {u"@media print{@page{margin:0}}", "@media の中の @page"},
      {u"@keyframes k{@media print{x{}}}", "@keyframes の中の @media"},
      {u".card{display:grid;\n  & h2{margin:0}}", "& h2"},
      {u"@page{@top-left{content:\"x\"}}", "@top-left"},
      // Statements and braces no row holds: a statement at-rule other than @charset, @import
      // and @namespace, a stray closing brace.
      {u"@namespace svg url(x);\n.a{x:1}", ""},
      {u"@layer base, comp;\n.a{x:1}", "@layer"},
      {u"@media print{@layer a;.b{x:1}}", "@layer"},
      {u"p;\n.b{y:2}", "p"},
      {u".a{x:1}\n}\n.b{y:2}", "閉じる相手のない }"},
      {u".a{x:1}\n.b{y:2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.sheet));
    EXPECT_EQ(Utf16ToUtf8(CCssSheetFit::FirstUnheld(c.sheet).GetString()), c.unheld);
  }
}

TEST(CssSheetFitTest, RealSheetsAreHeldUnlessTheyHoldWhatTheRowsCannot) {
  const struct {
    const char* sheet;
    const char* unheld;
  } cases[] = {
      {"csswindow/python/basic.css", ""},
      {"csswindow/node/style.css", "@supports"},
      {"csswindow/modern/footnotes.css", "@media の中の @keyframes"},
      {"csswindow/modern/layers.css", "@layer"},
      {"csswindow/modern/site.css", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    std::ifstream in(std::string(QV_FIXTURES) + "/" + c.sheet, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(Utf16ToUtf8(CCssSheetFit::FirstUnheld(CString(Utf8ToUtf16(bytes).c_str())).GetString()), c.unheld);
  }
}

}  // namespace
