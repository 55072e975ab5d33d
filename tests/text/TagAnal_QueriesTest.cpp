// Attribute records, context codes, texts, text offsets and the document questions.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>


#include "tests/text/TagAnalTestUtil.h"
#include "text/CssClassCode.h"

namespace {

using taganal_test::Utf8;

TEST(TagAnalAttrs, ValuesWithoutQuotesOrWithout) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<p a=1 b c='x'>", 0);
  const CTagAnal::CAttrs& attrs = anal.root.ChildAt(0)->attrs;
  ASSERT_EQ(attrs.GetSize(), 3);
  EXPECT_EQ(Utf8(attrs.GetNameAt(0)), "a");
  EXPECT_EQ(Utf8(attrs.GetRawValueAt(0)), "1");
  EXPECT_EQ(attrs[1].value.first, attrs[1].name.last);  // a bare name
  EXPECT_EQ(attrs[1].value.last, attrs[1].name.last);
  EXPECT_EQ(Utf8(attrs.GetRawValueAt(2)), "'x'");
  EXPECT_EQ(Utf8(attrs.GetValueAt(2)), "x");
}

struct ContextCase {
  const char16_t* text;
  int index;
  int code;
  const char* t1;
  const char* t2;
  const char* t3;
};

class Context : public ::testing::TestWithParam<ContextCase> {};

TEST_P(Context, CodeAndTextsAtTheIndex) {
  const ContextCase& c = GetParam();
  CTagAnal2 anal;
  anal.AnalyzeText(c.text, 0);
  CTagAnal::CFinder* node = nullptr;
  CString t1, t2, t3;
  EXPECT_EQ(anal.GetContextAt(node, c.index, t1, t2, t3), c.code) << c.index;
  EXPECT_EQ(Utf8(t1), c.t1);
  EXPECT_EQ(Utf8(t2), c.t2);
  EXPECT_EQ(Utf8(t3), c.t3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Context,
    ::testing::Values(ContextCase{u"<div id='a'>x</div>", 1, 101, "div", "", ""},
                      ContextCase{u"<div id='a'>x</div>", 0, 0, "", "", ""},
                      ContextCase{u"<div id='a'>x</div>", 5, 102, "id", "id", "'a'"},
                      ContextCase{u"<div id='a'>x</div>", 9, 103, "'a'", "id", "'a'"},
                      ContextCase{u"<div id='a'>x</div>", 7, 0, "", "", ""},  // the '='
                      ContextCase{u"<div id='a'>x</div>", 12, 0, "", "", ""},  // content
                      ContextCase{u"<div id='a'>x</div>", 15, 104, "div", "", ""},
                      ContextCase{u"<p>x", 3, 0, "", "", ""},
                      ContextCase{u"<font color='#fff'>", 14, 132, "'#fff'", "color", "'#fff'"},
                      ContextCase{u"<a title='&amp;'>", 11, 131, "", "", ""}));

TEST(TagAnalAttrs, ValuePartsOfColoursAndReferences) {
  CTagAnal::CRangeA parts;
  CHtmlStr tag(u"<a v=\"rgb( 1, 2, 3 ) #fff' &#x41; &copy;\">");
  CTagAnal::CAttrs::FindValueParts(tag, 100, 5, 40, parts);
  ASSERT_EQ(parts.GetSize(), 4);
  EXPECT_EQ(parts[0].kind, 128);
  EXPECT_EQ(parts[0].first, 106);
  EXPECT_EQ(parts[0].last, 119);
  EXPECT_EQ(parts[1].kind, 132);
  EXPECT_EQ(parts[1].last, 125);  // the quote after the digits belongs to it
  EXPECT_EQ(parts[2].kind, 130);
  EXPECT_EQ(tag.GetText()[parts[2].last - 100], u';');
  EXPECT_EQ(parts[3].kind, 131);
  EXPECT_EQ(tag.GetText()[parts[3].last - 100], u';');
}

// A colour function is a part of the value it starts in, in any case, also when its '(' or
// its ')' lies past the value's end; a name without its '(' is none.
TEST(TagAnalAttrs, ColourFunctionPartsWhereverTheirParenthesesFall) {
  struct Case {
    const char16_t* tag;
    int valueFirst, valueLast;
    std::vector<std::pair<int, int>> functions;  // first and last of each, in the tag
  };
  const Case cases[] = {
      {u"<a v='x rgb(1,2,3) y'>", 6, 19, {{8, 17}}},
      {u"<a v='HSLA(1,2%,3%,0)'>", 6, 20, {{6, 20}}},
      {u"<a v='rgba(0,0,0,0) hsl(1,2%,3%)'>", 6, 31, {{6, 18}, {20, 31}}},
      {u"<a v=x rgb(1)>", 5, 9, {{7, 9}}},   // the value ends before the '('
      {u"<a v=x hsla(1)>", 5, 10, {{7, 10}}},
      {u"<a v=x hsla(1)>", 5, 7, {{7, 7}}},  // only the name's first letter in the value
      {u"<a v=x rgb q(>", 5, 9, {}},
      {u"<a v='plain value'>", 6, 16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(CString(c.tag)));
    CTagAnal::CRangeA parts;
    CTagAnal::CAttrs::FindValueParts(CHtmlStr(c.tag), 0, c.valueFirst, c.valueLast, parts);
    std::vector<std::pair<int, int>> functions;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i)
      if (parts[i].kind == kCssColourFunction) functions.emplace_back(parts[i].first, parts[i].last);
    EXPECT_EQ(functions, c.functions);
  }
}

// The style attribute is known by its name in any case, and only by the whole name; a name
// beyond ASCII counts when it folds to it ("\u017F" is a long s).
TEST(TagAnalAttrs, TheStyleAttributeIsKnownByItsWholeNameInAnyCase) {
  struct Case {
    const char16_t* tag;
    int style;  // IsStyleAt of the first record
  };
  const Case cases[] = {
      {u"<p style='color:red'>", 1},
      {u"<p STYLE='color:red'>", 1},
      {u"<p StYlE=x>", 1},
      {u"<p style>", 1},
      {u"<p styles='x'>", 0},
      {u"<p styl='x'>", 0},
      {u"<p xstyle='x'>", 0},
      {u"<p data-style='x'>", 0},
      {u"<p st\u00FFle='x'>", 0},
      {u"<p \u017Ftyle='x'>", 1},
      {u"<p \uFB05yle='x'>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(CString(c.tag)));
    CTagAnal2 anal;
    anal.AnalyzeText(c.tag, 0);
    const CTagAnal::CAttrs& attrs = anal.root.ChildAt(0)->attrs;
    ASSERT_GE(attrs.GetSize(), 1);
    EXPECT_EQ(attrs.IsStyleAt(0), c.style);
    EXPECT_EQ(attrs.FindStyleAttr() != nullptr, c.style == 1);
  }
}

// A tag that closes right after its name holds no attribute, whatever construct it makes; a
// quote before the '>' makes the '>' part of a quoted region, which the attributes then read.
TEST(TagAnalAttrs, RecordsOfTagsClosedRightAfterTheirNames) {
  struct Case {
    const char16_t* text;
    const char* names;  // the first node's attribute names, each followed by ';'
    const char* value;  // its first record's value
  };
  const Case cases[] = {
      {u"<p>x</p>", "", ""},
      {u"<LI>x", "", ""},
      {u"<p >x</p>", "", ""},
      {u"<p a>x</p>", "a;", ""},  // a bare name: an empty value
      {u"<br/>", "", ""},
      {u"<?>", "", ""},
      {u"<!ab>", "", ""},
      {u"<!'a>b", ">;", ">b"},
      {u"<p\u3000>x", "\u3000;", ""},  // a wide space is no blank of a tag
      {u"<\u65E5\u672C>x", "", ""},
      {u"<\u65E5\u672C a=1>x", "a;", "1"},
      // A '/' before the '>' and a '>' inside a quote: the tag does not close after its name.
      {u"<P>x", "", ""},
      {u"<p/>x", "", ""},
      {u"<br />", "", ""},
      {u"<p title='a>b'>x", "title;", "'a>b'"},
      {u"<p a='>'/>x", "a;", "'>'"},
      {u"<p a=\">\">x", "a;", "\">\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(CString(c.text)));
    CTagAnal2 anal;
    anal.AnalyzeText(c.text, 0);
    ASSERT_GE(anal.root.ChildCount(), 1);
    const CTagAnal::CAttrs& attrs = anal.root.ChildAt(0)->attrs;
    std::string names;
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) names += Utf8(attrs.GetNameAt(static_cast<int>(i))) + ";";
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(attrs.IsEmpty() ? "" : Utf8(attrs.GetRawValueAt(0)), c.value);
  }
}

TEST(TagAnalAttrs, QuotingAndLowerCaseNames) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<P A=1 B='2' C>x</P>", 0);
  CString out;
  anal.GetTextWithLowerCaseNames(out);
  EXPECT_EQ(Utf8(out), "<p a=\"1\" b='2' c=\"c\">x</P>");
}

// Only names are lowered, whole, and the tree's names follow the text: a comment stays as
// written, a stray end tag is lowered behind its "</" (it used to become "</diV>").
TEST(TagAnalAttrs, LowerCaseNamesFollowInTheTree) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<!--X--></DIV><TITLE>T</TITLE><BR>", 0);
  CString out;
  anal.GetTextWithLowerCaseNames(out);
  EXPECT_EQ(Utf8(out), "<!--X--></div><title>T</TITLE><br>");
  EXPECT_EQ(Utf8(anal.GetTagNameAt(10)), "div");
  EXPECT_EQ(Utf8(anal.GetTagNameAt(16)), "title");
  EXPECT_EQ(Utf8(anal.GetTagNameAt(31)), "br");
  EXPECT_EQ(Utf8(anal.root.ChildAt(0)->name), "!");
}

TEST(TagAnalAttrs, InsertedAttributeStandsBeforeTheSlash) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<body/>", 0);
  anal.root.ChildAt(0)->InsertAttr(u"x", u"1");
  EXPECT_EQ(Utf8(anal.text.GetText()), "<body x='1' />");
}

TEST(TagAnalAttrs, WrittenValuesKeepTheirApostrophesInside) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<p title=x>", 0);
  anal.root.ChildAt(0)->ReplaceAttrValue(u"title", u"it's");
  EXPECT_EQ(Utf8(anal.text.GetText()), "<p title='it&#39;s'>");
  anal.AnalyzeText(u"<p>", 0);
  anal.root.ChildAt(0)->InsertAttr(u"alt", u"'a'");
  EXPECT_EQ(Utf8(anal.text.GetText()), "<p alt='&#39;a&#39;' >");
  // Read again, the tag still holds one attribute with the whole value.
  anal.AnalyzeText(anal.text.GetText().GetString(), 0);
  ASSERT_EQ(anal.root.ChildAt(0)->attrs.GetSize(), 1);
  CString value;
  anal.root.ChildAt(0)->GetAttrValue(u"alt", value);
  EXPECT_EQ(Utf8(value), "'&#39;a&#39;'");
}

TEST(TagAnalAttrs, ALineBreakSeparatesAttributes) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<p hidden\nclass=x\r\n\tid=y>", 0);
  const CTagAnal::CFinder* p = anal.root.ChildAt(0);
  ASSERT_EQ(p->attrs.GetSize(), 3);
  CString value;
  p->GetAttrValue(u"class", value);
  EXPECT_EQ(Utf8(value), "x");
  p->GetAttrValue(u"id", value);
  EXPECT_EQ(Utf8(value), "y");
}

TEST(TagAnalAttrs, ContentEditableOfABareNameKeepsTheName) {
  CTagAnal2 anal;
  EXPECT_EQ(anal.SetBodyContentEditable(u"<html><body contentEditable>x</body></html>",
                                        u"false"),
            1);
  EXPECT_EQ(Utf8(anal.text.GetText()), "<html><body contentEditable='false'>x</body></html>");
  EXPECT_EQ(anal.SetBodyContentEditable(u"<p>x</p>", u"false"), 0);
  EXPECT_EQ(Utf8(anal.text.GetText()), "<p>x</p>");
}

TEST(TagAnalAttrs, UpToBodyModeFillsOnlyTheBodyAttributes) {
  CTagAnal2 anal;
  anal.AnalyzeUpToBodyTag(u"<html lang=ja><body id=b>x</body></html>");
  EXPECT_EQ(anal.FindElement(u"html")->attrs.GetSize(), 0);
  EXPECT_EQ(anal.FindElement(u"body")->attrs.GetSize(), 1);
}

TEST(TagAnalTexts, TextContentDecodesAndDropsControls) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<div>a<b>c</b>d&amp;\n</div>", 0);
  CString content;
  anal.GetTextContent(content);
  EXPECT_EQ(Utf8(content), "acd&");
  anal.AnalyzeText(u"<div>a<br>b</div>", 0);
  anal.GetTextContent(content);
  EXPECT_EQ(Utf8(content), "a\r\nb");
}

TEST(TagAnalTexts, OffsetsAndPositionTriples) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<div>a<b>c</b>d</div>", 0);
  anal.root.ComputeDocumentTextOffsets();
  const CTagAnal::CFinder* div = anal.root.ChildAt(0);
  EXPECT_EQ(anal.root.textRange.first, 0);
  EXPECT_EQ(anal.root.textRange.last, 3);
  EXPECT_EQ(div->textRange.last, 3);
  EXPECT_EQ(div->ChildAt(0)->textRange.first, 1);
  EXPECT_EQ(div->ChildAt(0)->textRange.last, 2);

  // Text around the elements at the top level; an element without an end tag adds nothing.
  anal.AnalyzeText(u"x<div>a<b>c</b>d</div>y<br>z", 0);
  anal.root.ComputeDocumentTextOffsets();
  const auto range = [](const CTagAnal::CFinder* n) {
    return std::to_string(n->textRange.first) + "-" + std::to_string(n->textRange.last);
  };
  EXPECT_EQ(range(&anal.root), "0-6");
  EXPECT_EQ(range(anal.root.ChildAt(0)), "1-4");
  EXPECT_EQ(range(anal.root.ChildAt(0)->ChildAt(0)), "2-3");
  EXPECT_EQ(range(anal.root.ChildAt(1)), "5-5");

  anal.AnalyzeText(u"<p><i id=x7>ab</i>cd</p>", 0);
  anal.root.ComputeDocumentTextOffsets();
  int inside = -1, before = -1, delta = 3;
  anal.root.LocateTextOffset(3, inside, before, delta);
  EXPECT_EQ(inside, -1);
  EXPECT_EQ(before, 7);
  EXPECT_EQ(delta, 1);
  inside = before = -1;
  delta = 1;
  anal.root.LocateTextOffset(1, inside, before, delta);
  EXPECT_EQ(inside, 7);
  EXPECT_EQ(delta, 1);
}

TEST(TagAnalTexts, IdNumbersAndUrlPositions) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<a id=x12y>t</a><b id=z>u</b>", 0);
  EXPECT_EQ(anal.root.ChildAt(0)->GetIdNumber(), 12);
  EXPECT_EQ(anal.root.ChildAt(1)->GetIdNumber(), -1);
  anal.AnalyzeText(u"<p style=x:url(a.png)>", 0);
  EXPECT_EQ(anal.IsInUrlAt(11), 1);  // the 'u'
  EXPECT_EQ(anal.IsInUrlAt(19), 1);
  EXPECT_EQ(anal.IsInUrlAt(20), 0);  // the ')'
}

struct CharsetCase {
  const char16_t* text;
  int found;
  const char* charset;
};

class Charset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(Charset, OfTheDocument) {
  CTagAnal2 anal;
  CString charset;
  EXPECT_EQ(anal.GetDocumentCharset(GetParam().text, charset), GetParam().found);
  EXPECT_EQ(Utf8(charset), GetParam().charset);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Charset,
    ::testing::Values(
        CharsetCase{u"<html><head><meta http-equiv='content-type' "
                    u"content='text/html; charset=utf-8'></head></html>",
                    1, "utf-8"},
        CharsetCase{u"<html><head><meta http-equiv=Content-Type><meta charset=euc-jp>"
                    u"</head></html>",
                    1, "euc-jp"},
        // Only a META element's charset names the page's charset.
        CharsetCase{u"<html><head><script charset=utf-8 src=a.js></script>"
                    u"<link charset=utf-16 href=a.css><meta charset=shift_jis></head></html>",
                    1, "shift_jis"},
        CharsetCase{u"<html><head><script charset=utf-8 src=a.js></script></head></html>", 0,
                    ""},
        CharsetCase{u"<?xml version='1.0' encoding='iso-2022-jp'?><html></html>", 1,
                    "iso-2022-jp"},
        CharsetCase{u"<?encoding='iso-2022-jp'?><html></html>", 0, ""}));

TEST(TagAnalDocument, XmlAndXhtml) {
  CTagAnal2 anal;
  CString encoding;
  anal.AnalyzeText(u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"><html/>", 0);
  EXPECT_EQ(anal.IsXmlOrXhtml(encoding), 1);
  anal.AnalyzeText(u"<!DOCTYPE html><html></html>", 0);
  EXPECT_EQ(anal.IsXmlOrXhtml(encoding), 0);
  anal.AnalyzeText(u"<?xml version=\"1.0\" encoding=\"utf-8\"?><html></html>", 0);
  EXPECT_EQ(anal.IsXmlOrXhtml(encoding), 1);
  EXPECT_EQ(Utf8(encoding), "\"utf-8\"");
  anal.AnalyzeText(u"<!DOCTYPE html>", 0);
  EXPECT_EQ(anal.GetFirstElementNode(), nullptr);
}

TEST(TagAnalUpdate, ReparsesFromJustBeforeTheFirstChange) {
  CTagAnal2 anal;
  anal.UpdateText(u"<div>abc</div>");
  const CTagAnal::CFinder* div = anal.root.ChildAt(0);
  anal.UpdateText(u"<div>abc</div>");
  EXPECT_EQ(anal.root.ChildAt(0), div);  // the same text: nothing done
  anal.UpdateText(u"<div>abc</div><p>x");
  EXPECT_EQ(anal.root.ChildAt(0), div);  // the div ends before the edit and is kept
  EXPECT_EQ(taganal_test::DescribeChildren(anal.root),
            "12:div@0-13 s=0-4 e=8-13; 12:p@14-17 s=14-16 e=17-17");
}

TEST(TagAnalUpdate, AnUnparsedAnalyserParsesTheWholeText) {
  CTagAnal2 anal;
  anal.SetTextIfChanged(u"<p>abcdefgh");
  anal.UpdateText(u"<p>abcdefgh<b>x</b>");
  EXPECT_EQ(taganal_test::DescribeChildren(anal.root),
            "12:p@0-18 s=0-2 e=18-18 {12:b@11-18 s=11-13 e=15-18}");
}

// A style element's parser and the implied ends are reached through the analyser.
TEST(TagAnalQueries, ImpliedEndsAndDeepestNodes) {
  CTagAnal2 anal;
  anal.AnalyzeText(u"<div>ab</div>", 0);
  EXPECT_EQ(anal.root.FindDeepestAt(5), nullptr);
  EXPECT_EQ(anal.root.FindInnermostAt(5), anal.root.ChildAt(0));
  EXPECT_EQ(anal.root.FindDeepestAt(0), anal.root.ChildAt(0));
  anal.AnalyzeText(u"<p>a<p>b", 0);
  EXPECT_EQ(anal.FindImpliedEndAt(3), anal.root.ChildAt(0));
  EXPECT_EQ(Utf8(anal.root.ChildAt(0)->GetEndTagText()), "a");
  EXPECT_EQ(anal.IsInEndTagAt(3), 1);
  CTagAnal::CFinder* node = nullptr;
  CString t1, t2, t3;
  EXPECT_EQ(anal.GetContextAt(node, 3, t1, t2, t3), 0);  // an implied end is no end tag
}

}  // namespace

TEST(TagAnalAttrs, ColourFunctionsAreFoundOnlyInTheirOwnValue) {
  // Colour functions were once sought from each value to the end of the whole tag, which
  // also cost time quadratic in the tag (the benchmark measures that).
  std::u16string html = u"<p";
  for (int i = 0; i < 3000; ++i) html += u" a" + std::u16string(1, u'a' + i % 26) + u"='x'";
  html += u" style='color:rgb(1,2,3)'>x</p>";
  CTagAnal2 anal;
  anal.AnalyzeText(html.c_str(), 0);
  const CTagAnal::CFinder* p = anal.FindElement(u"p");
  ASSERT_NE(p, nullptr);
  const_cast<CTagAnal::CFinder*>(p)->attrs.ParseAll();
  ASSERT_EQ(p->attrs.GetSize(), 3001);
  EXPECT_EQ(p->attrs[0].parts.GetSize(), 0);
  EXPECT_EQ(p->attrs[3000].parts.GetSize(), 1);
}

// An analysis of a text's first part answers as the whole text's analysis at every index it
// calls settled, on pages whose constructs read far ahead (an open comment, quotes, a style
// element, implied ends, end tags decided by what follows); and it calls most of a plain
// page's first part settled, so that asking the first part is worth it.
TEST(TagAnalQueries, AFirstPartAnswersAsTheWholeTextWhereItIsSettled) {
  const char16_t* const pages[] = {
      u"<body class='b'><p>one<p>two<ul><li>a<li>b</ul><div id=x>three</div>text & more</body>",
      u"<body><!-- an open comment <p>in it</p> and on <div>x</div>",
      u"<body><p title='a quote that never ends>x</p><p>y</p><b>z</b>",
      u"<html><head><style>p { color: red } .a { margin: 0 }</style></head><body><p>x</p></body></html>",
      u"<body><div><span>a</span><span style='color:#fff'>b</span></div></x><i>c</i></body>",
      u"<body><table><tr><td>1<td>2</table><dl><dt>t<dd>d</dl><select><option>o</select></body>",
      u"<body>a < b <!- c <![CDATA[ d ]]> <? pi ?> <!DOCTYPE e> <script>if (a<b) x();</script> f</body>",
      u"<body><pre>\n line\n</pre><textarea><b>raw</b></textarea><p>end</p></body>",
  };
  auto answer = [](CTagAnal& anal, int index) {
    CTagAnal::CFinder* node = nullptr;
    CString t1, t2, t3;
    const int code = anal.GetContextAt(node, index, t1, t2, t3);
    return std::to_string(code) + "|" + Utf8(t1) + "|" + Utf8(t2) + "|" + Utf8(t3) + "|" +
           (node ? Utf8(node->name) + "@" + std::to_string(node->elem.first) : std::string("-"));
  };
  for (const char16_t* page : pages) {
    const std::u16string text(page);
    const int length = static_cast<int>(text.size());
    CTagAnal2 whole;
    whole.AnalyzeText(page, 0);
    int settled = 0, asked = 0;
    for (int cut = 1; cut <= length; ++cut) {
      CTagAnal2 part;
      part.AnalyzeText(text.substr(0, static_cast<std::size_t>(cut)).c_str(), 0);
      for (int index = 0; index < cut; ++index) {
        ++asked;
        if (!part.IsSettledAt(index)) continue;
        ++settled;
        ASSERT_EQ(answer(part, index), answer(whole, index))
            << Utf8(CString(page)) << " cut " << cut << " index " << index;
      }
    }
    // (An open comment or quote at the start leaves nothing settled before the text's end.)
    if (page != pages[1] && page != pages[2]) EXPECT_GT(settled, 0) << Utf8(CString(page));
    // Nothing is settled within the few characters the re-parse after an append reads again.
    CTagAnal2 part;
    part.AnalyzeText(page, 0);
    for (int index = std::max(0, length - 5); index < length; ++index) EXPECT_FALSE(part.IsSettledAt(index));
    if (page == pages[0]) EXPECT_GT(settled * 2, asked) << "a plain page is mostly settled";
  }
}
