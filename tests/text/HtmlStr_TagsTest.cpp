#include <gtest/gtest.h>

#include <string>

#include "text/HtmlStr.h"

namespace {

std::u16string HtmlStrTagsS(const CHtmlStr& h) { return h.GetText().str(); }

int HtmlStrTagsPos(const std::u16string& text, const std::u16string& what, int from = 0) {
  return static_cast<int>(text.find(what, from));
}

TEST(HtmlStrTags, FindStartTag) {
  struct Case {
    std::u16string text;
    const char16_t* name;
    BOOL found;
    int position;
  } cases[] = {
      {u"<html><head><title>", u"head", TRUE, 6},
      {u"<HEAD>", u"head", TRUE, 0},
      {u"<header><head >", u"head", TRUE, 8},
      // A tab or a line break after the name ends it as a space does.
      {u"<head\n>", u"head", TRUE, 0},
      {u"<div\tclass=x>", u"div", TRUE, 0},
      {u"<!-- <head> --><p>", u"head", FALSE, -1},
      {u"<p title='<head>'>", u"head", FALSE, -1},
      {u"<head", u"head", FALSE, -1},
      {u"", u"head", FALSE, -1},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    int p = 0;
    EXPECT_EQ(h.FindStartTag(c.name, p), c.found) << h.GetText().ToUtf8();
    if (c.found) {
      EXPECT_EQ(p, c.position) << h.GetText().ToUtf8();
    }
  }
}

TEST(HtmlStrTags, FindEndTagAndTagEnd) {
  const std::u16string text = u"<!-- </head> --><head></ head>x</headx></head>";
  CHtmlStr h(text.c_str());
  EXPECT_EQ(h.FindEndTag(u"head", 0), HtmlStrTagsPos(text, u"</ head>"));
  EXPECT_EQ(h.FindEndTag(u"head", HtmlStrTagsPos(text, u"x</")), HtmlStrTagsPos(text, u"</head>", 30));
  EXPECT_EQ(h.FindEndTag(u"body", 0), -1);

  const std::u16string tag = u"<p title='a>b'>x";
  CHtmlStr t(tag.c_str());
  EXPECT_EQ(t.FindTagEnd(0), HtmlStrTagsPos(tag, u"'>") + 1);
  EXPECT_EQ(CHtmlStr(u"<p").FindTagEnd(0), -1);
}

TEST(HtmlStrTags, ElementRanges) {
  const std::u16string text = u"<html><head><title>T</title></head><body>B</body></html>";
  CHtmlStr h(text.c_str());
  CHtmlStr::Range r;
  EXPECT_EQ(h.GetHeadRange(r), 6);
  EXPECT_EQ(r.start, 6);
  EXPECT_EQ(r.length, HtmlStrTagsPos(text, u"<body>") - 6);
  EXPECT_EQ(h.GetElementContentRange(u"title", r, 0), HtmlStrTagsPos(text, u">T"));
  EXPECT_EQ(text.substr(r.start, r.length), u"T");
  EXPECT_EQ(h.GetElementRange(nullptr, r, 0), -1);
  EXPECT_EQ(h.GetElementContentRange(u"table", r, 0), -1);
  EXPECT_EQ(r.start, -1);
  int p = 0;
  EXPECT_TRUE(h.FindHeadStartTag(p));
  EXPECT_EQ(h.FindHeadEndTag(0), HtmlStrTagsPos(text, u"</head>"));

  CHtmlStr content;
  h.GetHtmlContent(content);
  EXPECT_EQ(HtmlStrTagsS(content), text.substr(6, text.size() - 6 - 7));
  CHtmlStr other(u"<HTML>\r\n<head><title>t</title></head><body>b</body></HTML>");
  EXPECT_TRUE(h.IsSameHtmlContent(other));
  CHtmlStr different(u"<html><head></head></html>");
  EXPECT_FALSE(h.IsSameHtmlContent(different));
}

TEST(HtmlStrTags, EnclosingTag) {
  const std::u16string text = u"a<p title='x>y'>b<!-- <i -->c";
  CHtmlStr h(text.c_str());
  const int lt = HtmlStrTagsPos(text, u"<p");
  const int close = HtmlStrTagsPos(text, u"'>") + 1;
  int found = -1;
  for (int i = lt; i < close; ++i) {
    EXPECT_TRUE(h.FindEnclosingTagStart(i, found)) << i;
    EXPECT_EQ(found, lt);
  }
  EXPECT_FALSE(h.FindEnclosingTagStart(close, found));
  EXPECT_FALSE(h.FindEnclosingTagStart(0, found));
  EXPECT_FALSE(h.FindEnclosingTagStart(HtmlStrTagsPos(text, u"<i") + 1, found));  // the '<' is in a comment
  EXPECT_FALSE(CHtmlStr().FindEnclosingTagStart(0, found));

  CHtmlStr b(u"<bodyx a=1>");
  EXPECT_TRUE(b.IsInStartTagOf(u"body", 7));  // a name that only begins with body counts
  EXPECT_FALSE(b.IsInStartTagOf(u"p", 7));

  EXPECT_TRUE(CHtmlStr(u"a/b").IsSlashBefore(2));
  EXPECT_FALSE(CHtmlStr(u"a/b").IsSlashBefore(3));
  EXPECT_EQ(CHtmlStr(u"<a><b>").FindLastTagStartIfClosed(), 3);
  EXPECT_EQ(CHtmlStr(u"<a><b").FindLastTagStartIfClosed(), -1);
}

TEST(HtmlStrTags, RemoveBodyContentEditable) {
  struct Case {
    std::u16string text, expected;
  } cases[] = {
      {u"<body contentEditable=\"true\" class=a>", u"<body  class=a>"},
      {u"<BODY CONTENTEDITABLE='true'>x", u"<BODY >x"},
      {u"<body contenteditable=true>", u"<body >"},
      // Only the first qualifying attribute goes.
      {u"<body contentEditable=\"true\" contentEditable=\"false\">",
       u"<body  contentEditable=\"false\">"},
      // Apostrophes in running text before the body tag do not hide it.
      {u"<title>Bob's page</title><body contentEditable=\"true\">",
       u"<title>Bob's page</title><body >"},
      {u"<p>it's</p><body title='x' contentEditable=true>", u"<p>it's</p><body title='x' >"},
      // Inside a quoted value, a comment or a script it is text, not the attribute.
      {u"<body title='contentEditable=1'>", u"<body title='contentEditable=1'>"},
      {u"<!-- <body contentEditable=\"true\"> --><body>",
       u"<!-- <body contentEditable=\"true\"> --><body>"},
      {u"<script>s=\"<body contentEditable=1>\"</script><body contentEditable=\"true\">",
       u"<script>s=\"<body contentEditable=1>\"</script><body >"},
      {u"<bodyx contentEditable=\"true\">", u"<bodyx contentEditable=\"true\">"},
      {u"<body data-contentEditable=\"x\">", u"<body data-contentEditable=\"x\">"},
      {u"<body contentEditable>", u"<body contentEditable>"},  // no value: nothing to remove
      {u"<body\ncontentEditable=\"true\">", u"<body\n>"},
      // A line break ends a bare value or a bare name: the attribute after it stays.
      {u"<body contentEditable=true\nonload=f()>", u"<body \nonload=f()>"},
      {u"<body contentEditable=true\tclass=a>", u"<body \tclass=a>"},
      {u"<body contentEditable\nonload=f()>", u"<body contentEditable\nonload=f()>"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    h.IsInRegion(0);
    h.RemoveBodyContentEditable();
    EXPECT_EQ(HtmlStrTagsS(h), c.expected) << h.GetText().ToUtf8();
  }
  CHtmlStr cleared(u"<body contentEditable=\"true\">");
  cleared.IsInRegion(0);
  cleared.RemoveBodyContentEditable();
  EXPECT_EQ(cleared.Regions().GetSize(), 0);
}

TEST(HtmlStrTags, ControlCharsAroundTags) {
  CHtmlStr h(u"<p>\r\n  <b> x\u00A0</b>\t \n<i>a\nb</i>");
  h.RemoveControlCharsAroundTags();
  EXPECT_EQ(HtmlStrTagsS(h), u"<p>  <b> x\u00A0</b> <i>a\nb</i>");
}

// Line breaks that are part of the page survive: shown ones in preformatted text, and the
// ones that end a script's line comment; around other tags they go as before.
TEST(HtmlStrTags, ControlCharsAroundTagsKeepingPreformatted) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  } cases[] = {
      {u"<p>\r\n<PRE><b>x</b>\r\n<b>y</b>\n</PRE>\r\n<p>", u"<p><PRE><b>x</b>\r\n<b>y</b>\n</PRE><p>"},
      {u"<script>// a > b\nrun();\n</script>\n<div>", u"<script>// a > b\nrun();\n</script><div>"},
      {u"<textarea>\n<\n</textarea>\n<style>\np>a { }\n</style>", u"<textarea>\n<\n</textarea><style>\np>a { }\n</style>"},
      {u"<pretty>\n<b>x</b>\n</pretty>", u"<pretty><b>x</b></pretty>"},  // a name that only begins with pre
      {u"<pre>\n<b>unclosed</b>\n", u"<pre>\n<b>unclosed</b>\n"},
  };
  for (const Case& c : cases) {
    CHtmlStr h(c.text);
    h.RemoveControlCharsAroundTagsKeepingPreformatted();
    EXPECT_EQ(HtmlStrTagsS(h), c.expected) << h.GetText().ToUtf8();
  }
}

// What a save keeps of the text between tags: the line breaks, tabs and indentation the page
// was written with (between two inline elements they are the space a reader sees); only
// control characters no page means go.
TEST(HtmlStrTags, StrayControlCharsAroundTagsGoLineBreaksStay) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  } cases[] = {
      {u"<b>a</b>\n<b>b</b>", u"<b>a</b>\n<b>b</b>"},
      {u"<ul>\r\n\t<li>x</li>\r\n</ul>", u"<ul>\r\n\t<li>x</li>\r\n</ul>"},
      {u"<p>\r\n  <b> x\u00A0</b>\t \n<i>a\nb</i>", u"<p>\r\n  <b> x\u00A0</b>\t \n<i>a\nb</i>"},
      {u"<p>\x0B\n<b>\x0C</b>\x01 <i>", u"<p>\n<b></b> <i>"},
      {u"a\x0Bb<p>c\x0Cd", u"a\x0Bb<p>c\x0Cd"},  // not beside a tag: part of the text
      {u"&#10;<br>&amp;\n", u"&#10;<br>&amp;\n"},
  };
  for (const Case& c : cases) {
    CHtmlStr h(c.text);
    h.RemoveStrayControlCharsAroundTags();
    EXPECT_EQ(HtmlStrTagsS(h), c.expected) << h.GetText().ToUtf8();
  }
}

TEST(HtmlStrTags, SetBaseHref) {
  CHtmlStr h(u"<head><title>t</title></head>");
  CString previous(u"junk");
  h.SetBaseHref(u"/home/u/site/a.htm", previous);
  EXPECT_EQ(HtmlStrTagsS(h), u"<head><title>t</title><base href='/home/u/site/'/></head>");
  EXPECT_EQ(previous.str(), u"");
  h.SetBaseHref(u"C:\\x\\b.htm", previous);
  EXPECT_EQ(HtmlStrTagsS(h), u"<head><title>t</title><base href='C:\\x\\'/></head>");
  EXPECT_EQ(previous.str(), u"<base href='/home/u/site/'/>");
  CHtmlStr none(u"<p>");
  none.SetBaseHref(u"/a/b", previous);
  EXPECT_EQ(HtmlStrTagsS(none), u"<p>");
}

TEST(HtmlStrTags, LeadingTag) {
  struct Case {
    const char16_t* text;
    std::u16string leading, inner, attributes, name;
  } cases[] = {
      {u"<p class='a>b'>text</p>", u"<p class='a>b'>", u"text", u"class='a>b'", u"p"},
      {u"<br/>", u"<br/>", u"", u"", u"br/"},
      {u"<img src=x>", u"<img src=x>", u"", u"src=x", u"img"},
      {u"<div\nclass=x>y</div>", u"<div class=x>", u"y", u"class=x", u"div"},
      {u"<p>", u"<p>", u"", u"", u"p"},
      {u"<p", u"<p", u"", u"", u""},
  };
  for (const auto& c : cases) {
    CHtmlStr a(c.text), b(c.text), d(c.text), e(c.text);
    EXPECT_EQ(a.GetLeadingStartTag().str(), c.leading) << a.GetText().ToUtf8();
    EXPECT_EQ(b.GetInnerText().str(), c.inner) << b.GetText().ToUtf8();
    EXPECT_EQ(d.GetStartTagAttributes().str(), c.attributes) << d.GetText().ToUtf8();
    EXPECT_EQ(e.GetTagNameOfStartTag().str(), c.name) << e.GetText().ToUtf8();
  }
  EXPECT_EQ(CHtmlStr().FindLeadingTagEnd(), -1);
  EXPECT_EQ(CHtmlStr(u"x<a b>").GetFirstTagName().str(), u"a");
  EXPECT_EQ(CHtmlStr(u"x<ab").GetFirstTagName().str(), u"");
  EXPECT_EQ(CHtmlStr(u"<style TYPE=text/css>").GetTypeAttributeText().str(), u"text/css");
  EXPECT_EQ(CHtmlStr(u"<p>type=").GetTypeAttributeText().str(), u"");
  CHtmlStr pi(u"<?XML:NAMESPACE prefix='o' ?><p>");
  EXPECT_TRUE(pi.IsXmlNamespacePI());
  pi.RemoveXmlNamespacePI();
  EXPECT_EQ(HtmlStrTagsS(pi), u"<p>");
  EXPECT_EQ(CHtmlStr(u"<p>x</p>").GetStartTagForm(), 1);
}

TEST(HtmlStrTags, AttributeValueRange) {
  struct Case {
    std::u16string text;
    int name;
    int first, last;
  } cases[] = {
      {u"<a href=\"x y\">", 3, 8, 12},
      {u"<a href = 'x'>", 3, 10, 12},
      {u"<a href=x/>", 3, 8, 8},       // a bare value ends before the '/'
      {u"<a href=x/y>", 3, 8, 8},
      {u"<a href>", 3, -1, 0},
      {u"<a href=>", 3, 8, 7},  // an empty value range
      {u"<a href", 3, -1, 0},
      // Any blank ends a bare value or a name: the next attribute stays outside.
      {u"<a href=x\nid=y>", 3, 8, 8},
      {u"<a href=xy\tid=y>", 3, 8, 9},
      {u"<a href=x\r\nid=y>", 3, 8, 8},
      {u"<a href\n=\tx\n>", 3, 10, 10},
      {u"<a href\nid=y>", 3, -1, 0},  // href has no value; id's value is not taken for it
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    int last = -7;
    EXPECT_EQ(h.FindAttributeValueRange(c.name, last), c.first) << h.GetText().ToUtf8();
    if (c.first >= 0) {
      EXPECT_EQ(last, c.last) << h.GetText().ToUtf8();
    }
  }
  EXPECT_EQ(CHtmlStr(u"x/>").FindBareValueEnd(0), 0);
  EXPECT_EQ(CHtmlStr(u"x/y").FindBareValueEnd(0), 2);
  EXPECT_EQ(CHtmlStr(u"x/").FindBareValueEnd(0), 1);
  EXPECT_EQ(CHtmlStr(u"xy\r\nid=z").FindBareValueEnd(0), 1);
  EXPECT_EQ(CHtmlStr(u"xy\tz").FindBareValueEnd(0), 1);
}

struct Token {
  int answer, nameFirst, nameLast, valueFirst, valueLast, next;
  bool operator==(const Token&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Token& t) {
  return os << "{" << t.answer << ": " << t.nameFirst << "-" << t.nameLast << " = "
            << t.valueFirst << "-" << t.valueLast << " next " << t.next << "}";
}

TEST(HtmlStrTags, ParseAttributeTokenStepsThroughATag) {
  //                        0123456789012345678901234567
  CHtmlStr h(u"a='1' b c = \"x y\" d=e/>");
  std::vector<Token> tokens;
  for (int p = 0, guard = 0; guard < 20; ++guard) {
    Token t{};
    t.answer = h.ParseAttributeToken(p, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next);
    tokens.push_back(t);
    if (t.answer < -1) break;
    p = t.next;
  }
  const std::vector<Token> expected = {
      {6, 0, 0, 2, 4, 6},        // a='1'
      {7, 6, 6, 6, 6, 7},        // b: a bare name, next just after it
      {18, 8, 8, 12, 16, 18},    // c = "x y"
      {21, 18, 18, 20, 20, 21},  // d=e, the value ending before "/>"
      {-3, 21, 21, 21, 21, 23},  // "/>"
  };
  EXPECT_EQ(tokens, expected);

  // A line break after a bare name or a bare value ends it as a space does.
  CHtmlStr lines(u"b\nc=1\n>");
  std::vector<Token> read;
  for (int p = 0, guard = 0; guard < 5; ++guard) {
    Token t{};
    t.answer = lines.ParseAttributeToken(p, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast,
                                         t.next);
    read.push_back(t);
    if (t.answer < -1) break;
    p = t.next;
  }
  const std::vector<Token> readExpected = {
      {1, 0, 0, 0, 0, 1},  // b
      {6, 2, 2, 4, 4, 6},  // c=1
      {-2, 6, 6, 6, 6, 7},
  };
  EXPECT_EQ(read, readExpected);

  Token t{};
  CHtmlStr g(u"x>");
  EXPECT_EQ(g.ParseAttributeToken(0, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next), 1);
  EXPECT_EQ(t.valueFirst, 1);
  EXPECT_EQ(t.valueLast, 0);
  EXPECT_EQ(g.ParseAttributeToken(1, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next), -2);
  CHtmlStr q(u" 'v' x");
  EXPECT_EQ(q.ParseAttributeToken(0, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next), 5);
  EXPECT_EQ(t.valueLast, 3);
  CHtmlStr s(u"/x");
  EXPECT_EQ(s.ParseAttributeToken(0, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next), -1);
  EXPECT_EQ(t.next, 1);
  CHtmlStr end(u"name   ");
  EXPECT_EQ(end.ParseAttributeToken(0, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next), -1);
  EXPECT_EQ(CHtmlStr(u"  ").ParseAttributeToken(0, t.nameFirst, t.nameLast, t.valueFirst,
                                                 t.valueLast, t.next),
            -2);
}

TEST(HtmlStrTags, ParseAttributeAt) {
  Token t{};
  CHtmlStr h(u"a = 'x' b=y c d=\"");
  t.answer = h.ParseAttributeAt(0, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next);
  EXPECT_EQ(t, (Token{8, 0, 0, 4, 6, 8}));
  t.answer = h.ParseAttributeAt(8, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next);
  EXPECT_EQ(t.answer, 12);
  EXPECT_EQ(t.valueLast, 10);
  t.answer = h.ParseAttributeAt(12, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next);
  EXPECT_EQ(t.answer, -1);  // "c" has no '='
  EXPECT_EQ(t.next, 13);
  EXPECT_EQ(h.ParseAttributeAt(99, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next), -2);
  EXPECT_EQ(t.next, h.GetLength());
}

TEST(HtmlStrTags, ParseAttributeAtEndsANameAtAnyBlank) {
  // A tab, line feed or carriage return after a bare name ends it as a space does: the name
  // fails on its own and the next attribute is read from the following call.
  const struct {
    std::u16string text;
    int start;
    Token expected;  // -9: left as it was
  } cases[] = {
      {u"a\nb=1", 0, {-1, 0, 0, -9, -9, 1}},
      {u"a\nb=1", 1, {5, 2, 2, 4, 4, 5}},
      {u"a\tb=1", 0, {-1, 0, 0, -9, -9, 1}},
      {u"a\r\nb=1", 0, {-1, 0, 0, -9, -9, 1}},
      {u"a\r\nb=1", 1, {6, 3, 3, 5, 5, 6}},
      {u"a b=1", 0, {-1, 0, 0, -9, -9, 1}},
      // Blanks of any kind may stand around the equals sign.
      {u"a\n=\n'x' c=d", 0, {8, 0, 0, 4, 6, 8}},
      {u"x=1\ny=2", 0, {4, 0, 0, 2, 2, 4}},
      // A quoted value holding a line break is not cut by it.
      {u"c\nd='p\nq' e", 0, {-1, 0, 0, -9, -9, 1}},
      {u"c\nd='p\nq' e", 1, {10, 2, 2, 4, 8, 10}},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    Token t{-9, -9, -9, -9, -9, -9};
    t.answer = h.ParseAttributeAt(c.start, t.nameFirst, t.nameLast, t.valueFirst, t.valueLast, t.next);
    EXPECT_EQ(t, c.expected) << h.GetText().ToUtf8() << " from " << c.start;
  }
}

TEST(HtmlStrTags, AttributeNameOfValue) {
  const std::u16string text = u"<img alt = \"a b\" src='x.png'>";
  CHtmlStr h(text.c_str());
  CString name;
  int start = -1, after = -1;
  EXPECT_TRUE(h.GetAttributeNameOfValue(HtmlStrTagsPos(text, u"b\""), &name, &start, &after));
  EXPECT_EQ(name.str(), u"alt");
  EXPECT_EQ(start, 5);
  EXPECT_EQ(after, HtmlStrTagsPos(text, u" \"a") + 1);
  EXPECT_TRUE(h.GetAttributeNameOfValue(HtmlStrTagsPos(text, u"x.png"), &name));
  EXPECT_EQ(name.str(), u"src");
  EXPECT_FALSE(h.GetAttributeNameOfValue(1, &name));  // other text starting at 0
}

}  // namespace
