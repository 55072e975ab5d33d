// Parse and serialise round trips: what the source view and the position counts see.
#include <gtest/gtest.h>

#include "platform/engine/dom/Serializer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

struct RoundTrip {
  const char* what;
  const char16_t* body;      // written inside <body>
  const char* serialised;    // body's innerHTML
};

const RoundTrip kRoundTrips[] = {
    {"table with implied tbody", u"<table border=1><tr><td>A<td>B</tr></table>",
     "<table border=\"1\"><tbody><tr><td>A</td><td>B</td></tr></tbody></table>"},
    {"table with caption, head and spans", u"<table><caption>c</caption><thead><tr><th colspan=2>h</th></tr></thead><tbody><tr><td rowspan=\"2\">x</td></tr></tbody></table>",
     "<table><caption>c</caption><thead><tr><th colspan=\"2\">h</th></tr></thead><tbody><tr><td rowspan=\"2\">x</td></tr></tbody></table>"},
    {"lists with unclosed items", u"<ul><li>one<li>two</ul><ol start=3><li>x</ol><dl><dt>t<dd>d</dl>",
     "<ul><li>one</li><li>two</li></ul><ol start=\"3\"><li>x</li></ol><dl><dt>t</dt><dd>d</dd></dl>"},
    {"form controls and void elements", u"<form action='a.cgi'><input type=text name=q value=\"a&quot;b\"><br><select name=s><option selected>1<option>2</select><textarea>t &lt; u</textarea></form>",
     "<form action=\"a.cgi\"><input type=\"text\" name=\"q\" value=\"a&quot;b\"><br><select name=\"s\"><option selected=\"\">1</option><option>2</option></select><textarea>t &lt; u</textarea></form>"},
    {"comments keep their text", u"<p>a<!-- 日本語 -->b</p>", "<p>a<!-- 日本語 -->b</p>"},
    {"conditional comments", u"<!--[if gt v 5]><script src=x.js></script><![endif]--><p>x</p>",
     "<!--[if gt v 5]><script src=x.js></script><![endif]--><p>x</p>"},
    {"script and style text as it stands", u"<script>if (a < b && c) {}</script><style>p > a { content: \"&\" }</style>",
     "<script>if (a < b && c) {}</script><style>p > a { content: \"&\" }</style>"},
    {"unknown and prefixed tags", u"<foo bar=1>x</foo><v:rect fillcolor=red><v:fill></v:fill></v:rect><o:p></o:p>",
     "<foo bar=\"1\">x</foo><v:rect fillcolor=\"red\"><v:fill></v:fill></v:rect><o:p></o:p>"},
    {"entities and nbsp", u"<p>a&nbsp;b &amp; c &lt;d&gt; &copy; \u00a0</p>", "<p>a&nbsp;b &amp; c &lt;d&gt; \u00a9 &nbsp;</p>"},
    {"attribute values: quotes, ampersands and nbsp", u"<a href='x?a=1&b=2' title='say \"hi\"\u00a0'>l</a>",
     "<a href=\"x?a=1&amp;b=2\" title=\"say &quot;hi&quot;&nbsp;\">l</a>"},
    {"upper-case source is written lower case", u"<DIV CLASS=\"x\"><SPAN>t</SPAN></DIV><IMG SRC=\"i.png\">",
     "<div class=\"x\"><span>t</span></div><img src=\"i.png\">"},
    {"text that ends a form stays in it", u"<div><form><input>\n  </form>\n</div><form>x</form> y<FORM>z</FORM>",
     "<div><form><input>\n  </form>\n</div><form>x</form> y<form>z</form>"},
    {"unclosed paragraphs", u"<p>one<p>two<div>three</div>", "<p>one</p><p>two</p><div>three</div>"},
    {"empty attribute", u"<input disabled>", "<input disabled=\"\">"},
    {"svg keeps its case", u"<svg viewBox=\"0 0 1 1\"><foreignObject></foreignObject></svg>",
     "<svg viewBox=\"0 0 1 1\"><foreignObject></foreignObject></svg>"},
    // Known tags take names shared by number; SVG's own spelling, MathML and names the
    // parser does not know are read from the markup.
    {"svg names in their case, the same names outside svg in lower case",
     u"<svg><linearGradient id=g></linearGradient><clipPath><path d='M0 0'></path></clipPath></svg><CLIPPATH></CLIPPATH><Path></Path>",
     "<svg><linearGradient id=\"g\"></linearGradient><clipPath><path d=\"M0 0\"></path></clipPath></svg><clippath></clippath><path></path>"},
    {"math, templates and long tag names", u"<math><mi>x</mi><mo>+</mo><annotation-xml></annotation-xml></math><template><p>t</template><blockquote><figure><figcaption>c</figcaption></figure></blockquote>",
     "<math><mi>x</mi><mo>+</mo><annotation-xml></annotation-xml></math><template><p>t</p></template><blockquote><figure><figcaption>c</figcaption></figure></blockquote>"},
    {"characters past U+FFFF and entities in attributes and text",
     u"<p title='&#x1F600;&lt;&amp;&gt;\U0001F600' data-x=\"&eacute;t&eacute;\">\U0001F600 &#128512; aaaaaaaa\u00e9aaaaaaa\U0001F600</p>",
     "<p title=\"\U0001F600<&amp;>\U0001F600\" data-x=\"\u00e9t\u00e9\">\U0001F600 \U0001F600 aaaaaaaa\u00e9aaaaaaa\U0001F600</p>"},
    // Each escaped character where it is kept as it stands (quotes in text, brackets in
    // values), and characters whose low byte is that of an escaped one: U+0126, U+0122,
    // U+013C, U+01A0, and the Japanese U+3026, U+3022, U+303C, U+303E.
    {"what is escaped where, and characters that only look alike in their low byte",
     u"<p title='a<b>c&amp;d\u00a0\"\u0126\u0122\u013c\u01a0'>\"q\" &lt;&gt;&amp;\u00a0\u0126\u0122\u013c\u01a0\u3026\u3022\u303c\u303e\u00a1\u00ff</p>",
     "<p title=\"a<b>c&amp;d&nbsp;&quot;\u0126\u0122\u013c\u01a0\">\"q\" &lt;&gt;&amp;&nbsp;\u0126\u0122\u013c\u01a0\u3026\u3022\u303c\u303e\u00a1\u00ff</p>"},
    // Text is read four units at a time: an escaped character at each place of a group and
    // in the units left over, and characters holding an escaped one's code in their high byte
    // (U+2600, U+3C00, U+3E00, U+2200, U+A000).
    {"escapes at each place of a group of four", u"<p title='\"a\"bc\"def\"ghij&'>&amp;a&lt;bc&gt;def\u00a0ghij&amp;</p>"
     u"<p title='\u2600\u3c00\u3e00\u2200\ua000'>\u2600\u3c00\u3e00\u2200\ua000x</p>",
     "<p title=\"&quot;a&quot;bc&quot;def&quot;ghij&amp;\">&amp;a&lt;bc&gt;def&nbsp;ghij&amp;</p>"
     "<p title=\"\u2600\u3c00\u3e00\u2200\ua000\">\u2600\u3c00\u3e00\u2200\ua000x</p>"},
    {"Japanese text around escapes", u"<p>東京&amp;大阪&lt;京都&gt;「名古屋」&nbsp;</p>", "<p>東京&amp;大阪&lt;京都&gt;「名古屋」&nbsp;</p>"},
    {"line ends: CR LF and CR become LF", u"<p>a\r\nb\rc\nd</p><p title='1\r\n2'>\r\n</p>", "<p>a\nb\nc\nd</p><p title=\"1\n2\">\n</p>"},
    // Text the parser moves out of a table lands beside the text before the table: one run.
    {"text moved out of a table", u"x<table>a<tr><td>1</td></tr>b</table>y",
     "xab<table><tbody><tr><td>1</td></tr></tbody></table>y"},
    {"raw text holding markup and entities", u"<style>a<b>&amp;</style><script>x=\"</p>&nbsp;\"</script><xmp><p>&lt;</xmp>",
     "<style>a<b>&amp;</style><script>x=\"</p>&nbsp;\"</script><xmp><p>&lt;</xmp>"},
};

}  // namespace

TEST(Serializer, RoundTripsOfTypicalMarkup) {
  for (const auto& c : kRoundTrips) {
    auto doc = Load(std::u16string(u"<!DOCTYPE html><html><head><title>t</title></head><body>") + c.body + u"</body></html>");
    ASSERT_NE(doc->body(), nullptr) << c.what;
    EXPECT_EQ(BodyHtml(doc), c.serialised) << c.what;
    // What is written parses back to the same text.
    auto again = Load(u"<body>" + Utf8ToUtf16(c.serialised));
    EXPECT_EQ(BodyHtml(again), c.serialised) << c.what << " (second trip)";
  }
}

// Texts and values of every length up to two groups of four and a few over, with one unit
// at each place: those written as entities where they stand come out as entities, all
// others (NUL, a surrogate pair's halves, units whose high byte is that of a mark) as they
// are, up to the last unit of the text.
TEST(Serializer, EscapesAtEveryPlaceOfShortTextsAndValues) {
  const struct {
    char16_t unit;
    const char16_t* inText;   // null: kept as it is
    const char16_t* inValue;
  } units[] = {
      {u'&', u"&amp;", u"&amp;"},  {0x00A0, u"&nbsp;", u"&nbsp;"}, {u'<', u"&lt;", nullptr},
      {u'>', u"&gt;", nullptr},    {u'"', nullptr, u"&quot;"},     {0x0000, nullptr, nullptr},
      {0xD83D, nullptr, nullptr},  {0xDE00, nullptr, nullptr},     {0x2600, nullptr, nullptr},
      {0xA03C, nullptr, nullptr},  {0x0126, nullptr, nullptr},
  };
  auto doc = Load(u"<body></body>");
  for (const auto& u : units)
    for (size_t length = 1; length <= 11; ++length)
      for (size_t at = 0; at < length; ++at) {
        std::u16string text(length, u'a');
        text[at] = u.unit;
        // Surrounded by the other half where the unit is half of a pair.
        if (u.unit == 0xD83D && at + 1 < length) text[at + 1] = 0xDE00;
        auto written = [&](const char16_t* entity) {
          std::u16string out = text;
          if (entity) out.replace(at, 1, entity);
          return out;
        };
        SCOPED_TRACE(std::to_string(u.unit) + " at " + std::to_string(at) + " of " + std::to_string(length));
        CComPtr<Element> p = doc->createElement(u"p");
        p->setAttribute(u"title", text);
        ASSERT_EQ(Document::InsertNode(p, doc->createTextNode(text), nullptr), S_OK);
        EXPECT_TRUE(OuterHtml(p) == u"<p title=\"" + written(u.inValue) + u"\">" + written(u.inText) + u"</p>");
      }
}

TEST(Serializer, WholeDocumentWithDoctypeAndHead) {
  auto doc = Load(u"<!DOCTYPE html>\n<html lang=ja><head><meta charset=utf-8><title>題</title></head><body>x</body></html>");
  EXPECT_EQ(Narrow(OuterHtml(doc)),
            "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>題</title></head><body>x</body></html>");
  EXPECT_EQ(Narrow(doc->documentElement()->tagName()), "HTML");
  auto legacy = Load(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\"><p>x");
  EXPECT_EQ(Narrow(OuterHtml(legacy->firstChild())),
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">");
}

TEST(SelectElement, AnswersTheOptionItShows) {
  struct Case {
    const char16_t* select;
    LONG index;
  } cases[] = {
      {u"<select><option>a<option>b</select>", 0},
      {u"<select><option>a<option selected>b<option selected>c</select>", 2},
      {u"<select multiple><option>a<option selected>b<option selected>c</select>", 1},
      {u"<select multiple><option>a</select>", -1},
      {u"<select size=3><option>a</select>", -1},
      {u"<select></select>", -1},
  };
  for (const auto& c : cases) {
    auto doc = Load(std::u16string(u"<body>") + c.select);
    CComQIPtr<IHTMLSelectElement> sel(static_cast<IHTMLElement*>(doc->body()->firstChild()->asElement()));
    ASSERT_TRUE(sel);
    LONG index = -9;
    sel->get_selectedIndex(&index);
    EXPECT_EQ(index, c.index) << Narrow(c.select);
  }
}

TEST(Serializer, CachedLengthFollowsEveryMutation) {
  auto doc = Load(u"<body><div id=a><p>one</p><p>two<b>three</b></p></div></body>");
  Element* div = doc->elementById(u"a");
  auto check = [&](const char* step) {
    for (Node* n = doc.p; n; n = n->nextInTree(doc)) {
      EXPECT_EQ(n->serialisedLength(), OuterHtml(n).size()) << step;
    }
  };
  check("loaded");
  div->setAttribute(u"title", u"long title");
  check("attribute added");
  static_cast<TextNode*>(div->firstChild()->firstChild())->replaceText(0, 1, u"ONE&");
  check("text changed");
  div->setInnerHtml(u"<ul><li>x</ul>");
  check("innerHTML");
  div->firstChild()->asElement()->setOuterHtml(u"<em>e</em><i>i</i>");
  check("outerHTML");
  div->removeAttribute(u"id");
  check("attribute removed");
}

// A write keeps each node's length on its way, and the next write reserves its room by them:
// after writing the whole page, every node keeps the length of its own text, whatever its kind
// (raw text, escaped text and values, comments, void and prefixed elements, the doctype).
TEST(Serializer, TheLengthsAWriteKeepsAreThoseOfEachNodesText) {
  auto doc = Load(u"<!DOCTYPE html><body><div id=a title='x&\"\u00a0'><p>one &amp; <b>two</b>\u00a0</p><!-- c -->"
                  u"<script>a<b&&c</script><img src=i><v:rect>r</v:rect></div></body>");
  Element* div = doc->elementById(u"a");
  ASSERT_NE(div, nullptr);
  auto check = [&](const char* step) {
    const std::u16string whole = OuterHtml(doc);
    EXPECT_EQ(doc->keptSerialisedLength(), whole.size()) << step;
    for (Node* n = doc.p; n; n = n->nextInTree(doc)) {
      const size_t kept = n->keptSerialisedLength();
      EXPECT_EQ(kept, OuterHtml(n).size()) << step << " " << Narrow(n->nodeName());
    }
  };
  check("loaded");
  div->setAttribute(u"title", u"long title");
  check("attribute changed");
  static_cast<TextNode*>(div->firstChild()->firstChild())->replaceText(0, 1, u"ONE&<");
  check("text changed");
  div->setInnerHtml(u"<ul><li>x<style>p > a {}</style></ul>");
  check("innerHTML");
}
