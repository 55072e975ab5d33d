// The browser's innerText beside the editor's: blank lines around paragraphs, blocks by
// their laid-out display, tabs between cells and breaks between rows, white space as
// shown, and nothing from what is not rendered or from a closed DETAILS.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/BrowserInnerText.h"

using namespace engine;
using namespace enginetest;

TEST(BrowserInnerText, AnswersWhatABrowserAnswers) {
  struct Case {
    const char16_t* body;
    const char16_t* text;
  };
  const Case cases[] = {
      {u"<p>one</p><p>two</p>", u"one\n\ntwo"},
      {u"<h1>Title</h1><p>text</p>x", u"Title\n\ntext\n\nx"},
      {u"<div>  a  <b> b </b>  c </div><div>d</div>", u"a b c\nd"},
      {u"<ul><li>x</li><li>y</li></ul>after", u"x\ny\nafter"},
      {u"a<br>b<br><br>c", u"a\nb\n\nc"},
      {u"<pre>  two  spaces\nnext</pre>", u"  two  spaces\nnext"},
      {u"<table><tr><td>a</td><td>b</td></tr><tr><th>c</th><td>d</td></tr></table>", u"a\tb\nc\td"},
      {u"<details><summary>Shown</summary>hidden</details><details open><summary>S</summary>open</details>",
       u"Shown\nS\nopen"},
      {u"<div style='display:none'>no</div><span style='visibility:hidden'>no<b style='visibility:visible'>yes"
       u"</b></span><script>x()</script>",
       u"yes"},
      {u"<span style='display:block'>block</span>inline <span style='text-transform:uppercase'>up</span>",
       u"block\ninline UP"},
      {u"<div style='white-space:pre-line'>a   b\n  c</div>", u"a b\nc"},
      {u"<p>  </p><p>x</p>", u"x"},
      // A paragraph shown inline ends no line: the spaces beside it are shown, between its
      // blank lines; so is a space after a picture.
      {u"<pre>34\n</pre><p style='display:inline'>See</p> also", u"34\n\n\nSee\n\n also"},
      {u"<div><p style='display:inline'>Note</p>\n<p style='display:inline'>All</p>\n</div>", u"Note\n\n \n\nAll"},
      {u"<ul><li style='display:inline'><img alt=''></li>\n<li style='display:inline'><a href='#'>Debian</a> x</li></ul>",
       u" Debian x"},
      // Items of a flex container are blocks of their own, with no white space between them.
      {u"<div style='display:flex'> <img alt=''> <span>a</span> <input> <span>b</span> </div>c", u"a\nb\nc"},
  };
  for (const Case& c : cases) {
    CComPtr<Document> doc = Load(u"<!DOCTYPE html><body>" + std::u16string(c.body) + u"</body>");
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(Narrow(BrowserInnerText(view, doc->body())), Narrow(c.text)) << Narrow(c.body);
  }
}

// The editor's own text is left as it is: no blank lines, breaks as it counts them.
TEST(BrowserInnerText, TheEditorsTextStaysItsOwn) {
  CComPtr<Document> doc = Load(u"<body><p>one</p><p>two</p></body>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_EQ(Narrow(BrowserInnerText(view, doc->body())), "one\n\ntwo");
  EXPECT_EQ(Narrow(doc->body()->innerText()), "one\r\ntwo");
}
