// What the CSS window's rows can hold of a sheet: a sheet written from its rows must lose none
// of its statements, so the first one they cannot hold is named.
#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.sheet));
    EXPECT_EQ(Utf16ToUtf8(CCssSheetFit::FirstUnheld(c.sheet).GetString()), c.unheld);
  }
}

}  // namespace
