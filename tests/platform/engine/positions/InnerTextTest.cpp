// The rendered text of a subtree, the measure of text positions.
#include <gtest/gtest.h>

#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

// Block edges and BR break lines differently. Edges that meet collapse into one break: between x
// and nested lie two DIV start tags but a single \r\n. Each BR gives its own, so two of them
// between b and c yield two breaks. Runs of plain white space shrink to one space, while both
// &nbsp; characters stay.
TEST(InnerText, BlocksBreaksSpacesAndHiddenContent) {
  struct Case {
    const char16_t* body;
    const char16_t* text;
  } cases[] = {
      {u"a  b\n\tc", u"a b c"},
      {u"  lead and trail  ", u"lead and trail"},
      {u"<p>one</p><p>two</p>", u"one\r\ntwo"},
      {u"x<div><div>nested</div></div>y", u"x\r\nnested\r\ny"},
      {u"a<br>b<br><br>c", u"a\r\nb\r\n\r\nc"},
      {u"<p>a </p> <p> b</p>", u"a\r\nb"},
      {u"a<script>var x;</script><style>p{}</style>b<!--c-->d", u"abd"},
      {u"<span>in</span> <b>line</b>", u"in line"},
      {u"<pre>a\n  b\r\nc</pre>", u"a\r\n  b\r\nc"},
      {u"<ul><li>1<li>2</ul>", u"1\r\n2"},
      {u"<table><tr><td>a<td>b<tr><td>c</table>", u"a\tb\r\nc"},
      {u"a&nbsp;&nbsp;b", u"a\u00a0\u00a0b"},
      {u"日本 語", u"日本 語"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    auto doc = Load(std::u16string(u"<body>") + c.body);
    // The loop sets no trace, so the streamed markup is what tells which row failed.
    EXPECT_EQ(Narrow(doc->body()->innerText()), Narrow(c.text)) << Narrow(c.body);
  }
}

TEST(InnerText, ThroughTheInterfaceOfAnElement) {
  auto doc = Load(u"<body><div id=d>one<p>two</p></div></body>");
  EXPECT_EQ(GetText<IHTMLElement>(static_cast<IHTMLElement*>(doc->elementById(u"d")), &IHTMLElement::get_innerText),
            "one\r\ntwo");
}

// Empty cells keep their place: every cell after the first of its row brings its tab,
// whatever came before it, so that copied rows keep their columns.
TEST(InnerText, EmptyCellsKeepTheirTabs) {
  // In the first row three cells give two tabs: neither the image nor the empty cell adds text, so
  // c3 follows both. A new row starts without a tab, so an empty cell before d gives \r\n and then
  // one tab, the second cell's.
  struct Case {
    const char16_t* body;
    const char16_t* text;
  } cases[] = {
      {u"<table><tr><td><img></td><td></td><td>c3</td></tr></table>", u"\t\tc3"},
      {u"<table><tr><td></td><td>b</td></tr></table>", u"\tb"},
      {u"<table><tr><td>a</td><td></td><td></td></tr></table>", u"a\t\t"},
      {u"<table><tr><td>a<td>b<tr><td><td>d</table>", u"a\tb\r\n\td"},
      {u"<table><tr><td>a<td><td>c<tr><td>x</table>", u"a\t\tc\r\nx"},
      {u"<table><tr><th></th><td> b </td></tr></table>", u"\tb"},
  };
  for (const auto& c : cases) {
    auto doc = Load(std::u16string(u"<body>") + c.body);
    EXPECT_EQ(Narrow(doc->body()->innerText()), Narrow(c.text)) << Narrow(c.body);
  }
}
