// The pass before the parser: closing elements that would open too deep (which tags count
// as open, and that the page built is the one the nesting cut gives without it), and tags
// with very many attributes. The parser took minutes for a page of 100,000 unclosed DIVs and
// for one tag of 100,000 attributes (the hostile-pages benchmark measures both).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/ParserPrepass.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

std::string ParserPrepassRepeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Guarded(std::string html, int depth) {
  PrepareForParser(html, depth);
  return html;
}

// " a0=v0 a1=v1 …" for attributes from..to-1.
std::string Attributes(int from, int to) {
  std::string out;
  for (int i = from; i < to; ++i) out += " a" + std::to_string(i) + "=v" + std::to_string(i);
  return out;
}

}  // namespace

TEST(ParserPrepass, ClosesOnlyWhatWouldOpenTooDeep) {
  struct Case {
    int depth;
    const char* html;
    const char* expected;
  };
  const Case cases[] = {
      {2, "<div><div><div>x</div>", "<div><div><div></div>x</div>"},
      {2, "<DIV><Div><dIv class=a>x", "<DIV><Div><dIv class=a></div>x"},
      // Closed elements, void elements and stray end tags.
      {1, "<div></div><div></div><div>", "<div></div><div></div><div>"},
      {1, "<div><br><img src=a><input/><hr><div>", "<div><br><img src=a><input/><hr><div></div>"},
      {2, "<div></b><div></i><div>", "<div></b><div></i><div></div>"},
      // What is no tag: comments, doctypes, text of raw-text elements, quoted attribute values.
      {2, "<!DOCTYPE html><div><!-- <div><div> --><div><div>", "<!DOCTYPE html><div><!-- <div><div> --><div><div></div>"},
      {2, "<div><script>if (a<b) document.write('<div><div>')</script><div><div>",
       "<div><script>if (a<b) document.write('<div><div>')</script><div><div></div>"},
      {2, "<div><textarea><div><div></TEXTAREA ><div><div>", "<div><textarea><div><div></TEXTAREA ><div><div></div>"},
      {2, "<div title='>'><div a=\"<div>\"><span>", "<div title='>'><div a=\"<div>\"><span></span>"},
      {1, "<div><plaintext><div><div>", "<div><plaintext><div><div>"},
      // A tag the page ends in is no tag.
      {2, "<div><div><div title='x", "<div><div><div title='x"},
      // Elements that close an open one of their kind, or a P, add no depth.
      {2, "<ul><li>a<li>b<li>c", "<ul><li>a<li>b<li>c"},
      {1, "<p>a<p>b<div>c", "<p>a<p>b<div>c"},
      {2, "<dl><dt>a<dd>b<dt>c", "<dl><dt>a<dd>b<dt>c"},
      {4, "<table><tr><td>a<td>b<tr><th>c<tbody><tr><td>d", "<table><tr><td>a<td>b<tr><th>c<tbody><tr><td>d"},
      {2, "<div><a href=1>1<a href=2>2<a href=3>3", "<div><a href=1>1<a href=2>2<a href=3>3"},
      {3, "<select><option>a<option>b<optgroup><option>c", "<select><option>a<option>b<optgroup><option>c"},
      {1, "<h1>a<h2>b<h3>c", "<h1>a<h2>b<h3>c"},
      // Table parts outside a table are dropped by the parser.
      {1, "<div><td><tr><td>x", "<div><td><tr><td>x"},
      // Foreign content: self-closing tags hold nothing; HTML breaks out of it.
      {2, "<svg><g/><g/><g>", "<svg><g/><g/><g>"},
      {1, "<svg><g>", "<svg><g></g>"},
      {2, "<svg><g><div><div><div>", "<svg><g><div><div><div></div>"},
      // Names no rule asks about count as elements whatever their spelling, beside names the
      // rules know, and a name met again is the same element kind.
      {2, "<foo><Bar><x-baz>t", "<foo><Bar><x-baz></x-baz>t"},
      {2, "<foo><div><FOO>t</foo></div><span><foo><i>u", "<foo><div><FOO></foo>t</foo></div><span><foo><i></i>u"},
      {2, "<label><abbr><blink>t", "<label><abbr><blink></blink>t"},
      // An end tag closes the nearest open element of its name, and the one of that name below
      // it is the nearest again: mis-nested, prefixed in any case, and lists in lists.
      {2, "<div><span><div><span></div>x<div><span>y", "<div><span><div></div><span></span></div>x<div><span>y"},
      {2, "<o:p><v:rect><O:P>t</o:p><v:rect><o:p>u", "<o:p><v:rect><O:P></o:p>t</o:p><v:rect><o:p>u"},
      {3, "<li><ul><li><ul><li>a</ul><li>b<li>c", "<li><ul><li><ul></ul><li>a</ul><li>b<li>c"},
  };
  for (const auto& c : cases) EXPECT_EQ(Guarded(c.html, c.depth), c.expected) << c.html;
}

TEST(ParserPrepass, PagesBuildAsTheNestingCutBuildsThem) {
  // Deeper than the cut, shallower than the pass's own depth: closing at a depth past the
  // cut must give the page the cut gives.
  const std::string same[] = {
      ParserPrepassRepeat("<div>", 350) + "x",
      ParserPrepassRepeat("<b><i>", 175) + "text",
      ParserPrepassRepeat("<ul><li>", 175) + "x",
      ParserPrepassRepeat("<div><p>a<span>", 250) + "x<div>y",
      "<svg>" + ParserPrepassRepeat("<g>", 350) + "<text>x",
      ParserPrepassRepeat("<div>x<span>y", 175),
      ParserPrepassRepeat("<section><h2>t</h2><article><p>para", 150),
  };
  // Past the cut, the parser's own additions may differ (the sections it adds to a table,
  // the copies of formatting elements it carries over): the text is the same.
  const std::string sameText[] = {
      ParserPrepassRepeat("<table><tr><td>", 120) + "x",
      ParserPrepassRepeat("<font><center><p>x", 250),
  };
  auto check = [](const std::string& page, bool exact) {
    std::string guarded = Guarded("<body>" + page, 210);
    ASSERT_NE(guarded, "<body>" + page) << page.substr(0, 40);
    CComPtr<Document> plain = Load(Utf8ToUtf16("<body>" + page));
    CComPtr<Document> closed = Load(Utf8ToUtf16(guarded));
    if (exact) {
      EXPECT_TRUE(plain->body()->outerHtml() == closed->body()->outerHtml()) << page.substr(0, 40);
    }
    EXPECT_TRUE(plain->body()->innerText() == closed->body()->innerText()) << page.substr(0, 40);
  };
  for (const auto& page : same) check(page, true);
  for (const auto& page : sameText) check(page, false);
}

// The parser opens formatting elements again (as new elements) where text follows after their
// paragraph closed. Each repetition below nests five levels deeper in the parser's tree, while
// the tags nest one level deeper: 40 of them (800 bytes) reached past the nesting cut, and
// with new attributes in every paragraph the parser opened again all the formatting elements
// of the earlier ones: 1,000 paragraphs (17 KB) made half a million elements.
TEST(ParserPrepass, FormattingElementsOpenedAgainCountAndStayFew) {
  // Depth: the pass counts the elements opened again, so the tree stays within its depth.
  const std::string reopened = "<body>" + ParserPrepassRepeat("<p><b><i><u><s><ul>x", 40);
  const std::string guarded = Guarded(reopened, 40);
  ASSERT_NE(guarded, reopened);
  CComPtr<Document> doc = Load(Utf8ToUtf16(guarded));
  int deepest = 0;
  for (Element* e : ElementsUnder(doc->body())) {
    int depth = 0;
    for (Node* n = e; n && n != doc->body(); n = n->parent()) ++depth;
    deepest = std::max(deepest, depth);
  }
  EXPECT_LE(deepest, 40 + 5);
  const std::u16string text = doc->body()->innerText();
  EXPECT_EQ(std::count(text.begin(), text.end(), u'x'), 40);

  // Count: every paragraph opens a B of its own; the ones waiting to be opened again are few.
  std::string paragraphs = "<body>";
  for (int i = 0; i < 400; ++i) paragraphs += "<p><b id=b" + std::to_string(i) + ">x" + std::to_string(i) + "</p>";
  CComPtr<Document> page = Load(Utf8ToUtf16(paragraphs));
  const size_t elements = ElementsUnder(page->body()).size();
  EXPECT_LT(elements, 400u * 50u);  // 80,600 without the bound
  const std::u16string all = page->body()->innerText();
  for (int i : {0, 1, 200, 399}) EXPECT_NE(all.find(u"x" + Utf8ToUtf16(std::to_string(i))), std::u16string::npos) << i;
}

TEST(ParserPrepass, TagsWithVeryManyAttributesKeepThemAll) {
  const int n = static_cast<int>(kMaxParsedAttributes) * 2 + 10;
  // Repeated names (the first counts, also across the parts the attributes are read in),
  // character references, quoted '>' and upper case names.
  const std::string tag = "<p id=t" + Attributes(0, n) + " a3=again A600=upper a601='x>y' a602=\"&amp;&lt;\"" +
                          " a" + std::to_string(n - 1) + "=late>text</p>";
  CComPtr<Document> doc = Load(Utf8ToUtf16("<body>" + tag + "<p id=after>after"));
  Element* p = doc->elementById(u"t");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->attributes().size(), static_cast<size_t>(n + 1 + 3));
  EXPECT_EQ(Narrow(p->attributes()[0].name), "id");
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(Narrow(p->attributes()[static_cast<size_t>(i) + 1].name), "a" + std::to_string(i));
    ASSERT_EQ(Narrow(p->attributes()[static_cast<size_t>(i) + 1].value), "v" + std::to_string(i));
  }
  EXPECT_EQ(Narrow(p->attribute(u"a600")), "upper");
  EXPECT_EQ(Narrow(p->attribute(u"a601")), "x>y");
  EXPECT_EQ(Narrow(p->attribute(u"a602")), "&<");
  EXPECT_EQ(Narrow(p->innerText()), "text");
  EXPECT_NE(doc->elementById(u"after"), nullptr);
  // The same through a fragment, in a void element that closes itself.
  Element* after = doc->elementById(u"after");
  ASSERT_EQ(after->setInnerHtml(Utf8ToUtf16("<img" + Attributes(0, n) + "/>x")), S_OK);
  ASSERT_EQ(after->childCount(), 2u);
  EXPECT_EQ(static_cast<Element*>(after->firstChild())->attributes().size(), static_cast<size_t>(n));
}

TEST(ParserPrepass, EndTagsWithVeryManyAttributesStillEnd) {
  const int n = static_cast<int>(kMaxParsedAttributes) + 1;
  CComPtr<Document> doc = Load(Utf8ToUtf16("<body><b>bold</b" + Attributes(0, n) + ">plain"));
  EXPECT_EQ(BodyHtml(doc), "<b>bold</b>plain");
}
