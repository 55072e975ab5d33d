// The caret keys of the design view beyond the arrows: Home and End go to the edges of the
// caret's display line, with Ctrl to the edges of the page, with Shift extending the selection;
// and every caret step, Backspace and Delete pass over the blanks the page does not show (the
// line breaks and indents of the source between blocks), so that nothing lands outside the
// paragraphs and no key press goes by without a visible effect.
#include <chrono>
#include <thread>

#include "document/MarkupPtr.h"
#include "foundation/IViewSync.h"
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

class DesignKeys : public DesignViewPage {
 protected:
  void ShiftKey(UINT vk) {
    InjectKey(VK_SHIFT, true);
    Key(vk);
    InjectKey(VK_SHIFT, false);
    PumpPending();
  }
  void CtrlShiftKey(UINT vk) {
    InjectKey(VK_CONTROL, true);
    ShiftKey(vk);
    InjectKey(VK_CONTROL, false);
    PumpPending();
  }
  // The element's child at the index, or null.
  CComPtr<IHTMLDOMNode> ChildOf(const char16_t* id, int index) const {
    CComPtr<IHTMLDOMNode> child;
    Node(id)->get_firstChild(&child);
    for (int i = 0; i < index && child; ++i) {
      CComPtr<IHTMLDOMNode> next;
      child->get_nextSibling(&next);
      child = next;
    }
    return child;
  }
  std::string Selected() const {
    CComPtr<IHTMLDOMRange> range;
    view->GetSelectionRange(&range);
    CComBSTR text;
    if (range) range->toString(&text);
    return Utf16ToUtf8(std::u16string(text ? text : u"", SysStringLen(text)));
  }
};

// Lines that wrap, lines that a break ends, table cells side by side, and the page's own edges
// with the source's line breaks around its blocks.
const char kLinesPage[] =
    "<html><head><meta charset=\"utf-8\"><title>t</title>"
    "<style>body{font:16px monospace;margin:8px} p{margin:0 0 8px} td{padding:2px}</style></head><body>\n"
    "<p id=w style='width:120px'>aaa bbb ccc ddd eee fff ggg hhh</p>\n"
    "<p id=b>first<br>second<br>third</p>\n"
    "<table><tr><td id=c1>one two</td><td id=c2>three four</td></tr></table>\n"
    "<p id=z>last 日本語</p>\n"
    "</body></html>";

TEST_F(DesignKeys, HomeAndEndGoToTheEdgesOfTheCaretsLine) {
  struct Case {
    const char* what;
    const char16_t* id;
    int child;  // the element's child that holds the caret
    LONG offset;
    UINT key;
    const char* expected;  // the element's HTML after typing "|"
  } cases[] = {
      {"Home on a wrapped line", u"w", 0, 13, VK_HOME, "aaa bbb ccc |ddd eee fff ggg hhh"},
      {"End on a wrapped line stays on it", u"w", 0, 13, VK_END, "aaa bbb ccc ddd eee fff| ggg hhh"},
      {"Home on the first line", u"w", 0, 5, VK_HOME, "|aaa bbb ccc ddd eee fff ggg hhh"},
      {"End on the last line", u"w", 0, 25, VK_END, "aaa bbb ccc ddd eee fff ggg hhh|"},
      {"Home after a line break", u"b", 2, 3, VK_HOME, "first<br>|second<br>third"},
      {"End before a line break", u"b", 2, 3, VK_END, "first<br>second|<br>third"},
      {"Home in the second cell stays in it", u"c2", 0, 7, VK_HOME, "|three four"},
      {"End in the first cell stays in it", u"c1", 0, 1, VK_END, "one two|"},
      {"Home on the first line of a paragraph after another", u"b", 0, 3, VK_HOME, "|first<br>second<br>third"},
      {"End on the first line of a paragraph after another", u"b", 0, 2, VK_END, "first|<br>second<br>third"},
      {"Home in a paragraph after a table", u"z", 0, 3, VK_HOME, "|last 日本語"},
      {"End in a paragraph after a table", u"z", 0, 3, VK_END, "last 日本語|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(kLinesPage);
    CComPtr<IHTMLDOMNode> text = ChildOf(c.id, c.child);
    ASSERT_TRUE(text);
    CaretAt(text, c.offset);
    Key(c.key);
    Type(u"|");
    EXPECT_EQ(InnerUtf8(c.id), c.expected);
  }
}

// Enter in preformatted text puts in a line break, and what is typed behind it makes a text of
// its own: the caret then stands between two texts, on the line the break opens, whose end is
// one of the text's own newlines. Home and End find that line's edges, never the block above.
TEST_F(DesignKeys, HomeAndEndAfterALineBreakTypedIntoPreformattedText) {
  const char page[] =
      "<html><head><meta charset=\"utf-8\"><title>t</title>"
      "<style>body{font:16px monospace;margin:8px} pre,p{margin:0}</style></head><body>\n"
      "<h1 id=h>見出し</h1>\n"
      "<pre id=pre>line 1\nline 2: 日本語の\tタブ\nline 3</pre>\n"
      "<pre id=wrap style='white-space:pre-wrap'>line 1\nline 2: 日本語の\tタブ\nline 3</pre>\n"
      "<p id=p>line 2: 日本語の タブ</p>\n"
      "</body></html>";
  constexpr int kAsTyped = -1;
  const char* const pre = "line 1\nline 2: 日本XYZ<br>abc語の\tタブ\nline 3";
  struct Case {
    const char* what;
    const char16_t* id;
    int child;  // the element's child that holds the caret, or where typing left it
    LONG offset;
    UINT key;
    const char* expected;  // the element's HTML after typing "|"
  } cases[] = {
      {"End after the break in pre", u"pre", kAsTyped, 0, VK_END, "line 1\nline 2: 日本XYZ<br>abc語の\tタブ|\nline 3"},
      {"Home after the break in pre", u"pre", kAsTyped, 0, VK_HOME, "line 1\nline 2: 日本XYZ<br>|abc語の\tタブ\nline 3"},
      {"End at the start of the line the break opens", u"pre", 2, 0, VK_END,
       "line 1\nline 2: 日本XYZ<br>abc語の\tタブ|\nline 3"},
      {"End on the line before the break", u"pre", 0, 10, VK_END, "line 1\nline 2: 日本XYZ|<br>abc語の\tタブ\nline 3"},
      {"Home on the line before the break", u"pre", 0, 10, VK_HOME, "line 1\n|line 2: 日本XYZ<br>abc語の\tタブ\nline 3"},
      {"End after the break in pre-wrap", u"wrap", kAsTyped, 0, VK_END, "line 1\nline 2: 日本XYZ<br>abc語の\tタブ|\nline 3"},
      {"Home after the break in pre-wrap", u"wrap", kAsTyped, 0, VK_HOME, "line 1\nline 2: 日本XYZ<br>|abc語の\tタブ\nline 3"},
      {"End after the break in a paragraph", u"p", kAsTyped, 0, VK_END, "line 2: 日本XYZ<br>abc語の タブ|"},
      {"Home after the break in a paragraph", u"p", kAsTyped, 0, VK_HOME, "line 2: 日本XYZ<br>|abc語の タブ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(page);
    const bool paragraph = Utf16ToUtf8(c.id) == "p";
    CaretAt(TextOf(c.id), paragraph ? 10 : 17);
    Type(u"XYZ");
    Key(VK_RETURN, u'\r');
    Type(u"abc");
    ASSERT_EQ(InnerUtf8(c.id), paragraph ? "line 2: 日本XYZ<br>abc語の タブ" : pre);
    if (c.child != kAsTyped) {
      CComPtr<IHTMLDOMNode> text = ChildOf(c.id, c.child);
      ASSERT_TRUE(text);
      CaretAt(text, c.offset);
    }
    Key(c.key);
    Type(u"|");
    EXPECT_EQ(InnerUtf8(c.id), c.expected);
    EXPECT_EQ(InnerUtf8(u"h"), "見出し");
  }
}

// Another box may lie over the paragraph's edge (a float beside it, a positioned box over it):
// its text is not the caret's line.
TEST_F(DesignKeys, HomeAndEndUnderAnotherBoxStayOnTheCaretsLine) {
  const char page[] =
      "<html><head><meta charset=\"utf-8\"><title>t</title>"
      "<style>body{font:16px monospace;margin:8px} p{margin:0}</style></head><body>\n"
      "<div id=side style='float:left;width:120px;height:200px'>side bar</div>\n"
      "<p id=p>main text here</p>\n<p id=q style='text-align:right;width:600px'>to the right</p>\n"
      "<p id=r style='position:absolute;left:0;top:70px;width:400px;margin:0'>under the box</p>\n"
      "<div id=over style='position:absolute;left:0;top:60px;width:90px;height:40px'>over</div>\n"
      "</body></html>";
  const struct {
    const char16_t* id;
    UINT key;
    const char* expected;
  } cases[] = {
      {u"p", VK_HOME, "|main text here"},
      {u"p", VK_END, "main text here|"},
      {u"q", VK_HOME, "|to the right"},
      {u"r", VK_HOME, "|under the box"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.id) + (c.key == VK_HOME ? " Home" : " End"));
    Show(page);
    CaretAt(TextOf(c.id), 5);
    Key(c.key);
    Type(u"|");
    EXPECT_EQ(InnerUtf8(c.id), c.expected);
    EXPECT_EQ(InnerUtf8(u"side"), "side bar");
    EXPECT_EQ(InnerUtf8(u"over"), "over");
  }
}

// Japanese text wraps between two characters: End goes behind the line's last character, where
// the next line begins, and what is typed there ends the first line.
TEST_F(DesignKeys, EndOnAJapaneseLineThatWrapsGoesBehindItsLastCharacter) {
  Show("<p id=j style='width:100px;margin:0;font:16px monospace'>日本語の文章がずっと続いて折り返される</p>");
  IHTMLDOMNode* text = TextOf(u"j");
  auto lineOf = [&](LONG offset) {
    CMarkupPtr at;
    at.MoveToDomBoundary(text, offset);
    LONG x = 0, y = 0;
    at.GetPixelPos(x, y, nullptr);
    return y;
  };
  // The first line's characters: the places up to the last one show on the first line.
  LONG firstLine = 1;
  while (firstLine < 19 && lineOf(firstLine + 1) == lineOf(0)) ++firstLine;
  ASSERT_LT(firstLine, 18) << "the paragraph wraps";
  CaretAt(text, 1);
  Key(VK_END);
  Type(u"|");
  const std::u16string all = u"日本語の文章がずっと続いて折り返される";
  EXPECT_EQ(InnerUtf8(u"j"), Utf16ToUtf8(all.substr(0, firstLine + 1) + u"|" + all.substr(firstLine + 1)));
}

TEST_F(DesignKeys, CtrlHomeAndCtrlEndGoToThePagesFirstAndLastCharacter) {
  Show(kLinesPage);
  CaretAt(TextOf(u"b"), 2);
  CtrlKey(VK_END);
  Type(u"!");
  EXPECT_EQ(InnerUtf8(u"z"), "last 日本語!");
  CtrlKey(VK_HOME);
  Type(u"^");
  EXPECT_EQ(InnerUtf8(u"w"), "^aaa bbb ccc ddd eee fff ggg hhh");
  EXPECT_EQ(InnerUtf8(u"b"), "first<br>second<br>third");
}

TEST_F(DesignKeys, CtrlHomeAndCtrlEndScrollThePageToItsTopAndBottom) {
  std::string html = "<h1 id=h style='font-size:40px;margin:30px 0'>head</h1>\n";
  for (int i = 0; i < 80; ++i) html += "<p>line " + std::to_string(i) + "</p>\n";
  Show(html + "<p id=z style='margin-bottom:60px'>end</p>");
  CComQIPtr<IHTMLElement2> scroller(static_cast<IHTMLElement*>(Page()->documentElement()));
  ASSERT_TRUE(scroller);
  auto top = [&] {
    LONG value = 0;
    scroller->get_scrollTop(&value);
    return value;
  };
  // As far down as the page goes.
  scroller->put_scrollTop(1 << 28);
  const LONG bottom = top();
  ASSERT_GT(bottom, 100);
  scroller->put_scrollTop(0);
  CaretAt(TextOf(u"h"), 2);
  CtrlKey(VK_END);
  EXPECT_EQ(top(), bottom) << "the page's bottom, below the last line";
  CtrlKey(VK_HOME);
  EXPECT_EQ(top(), 0) << "the page's top, above the heading";
  Type(u"^");
  EXPECT_EQ(InnerUtf8(u"h"), "^head");
}

// A page without text has no line: the keys leave the caret where it is and typing still works.
TEST_F(DesignKeys, HomeAndEndOnAPageWithoutTextChangeNothing) {
  Show("<div id=d></div>");
  for (const bool ctrl : {false, true})
    for (const UINT key : {VK_END, VK_HOME}) {
      if (ctrl)
        CtrlKey(key);
      else
        Key(key);
    }
  Type(u"x");
  EXPECT_NE(BodyHtml().Find(u"x"), -1) << Utf16ToUtf8(BodyHtml().str());
}

TEST_F(DesignKeys, ShiftWithHomeAndEndExtendsTheSelectionFromItsAnchor) {
  Show(kLinesPage);
  CaretAt(TextOf(u"z"), 2);
  ShiftKey(VK_END);
  EXPECT_EQ(Selected(), "st 日本語");
  ShiftKey(VK_HOME);
  EXPECT_EQ(Selected(), "la") << "the anchor stays where the caret was";
  CtrlShiftKey(VK_END);
  EXPECT_EQ(Selected(), "st 日本語");
  CtrlShiftKey(VK_HOME);
  const std::string all = Selected();
  EXPECT_EQ(all.rfind("aaa bbb", 0), 0u) << all;
  EXPECT_NE(all.find("three four"), std::string::npos) << all;
  EXPECT_EQ(all.substr(all.size() - 2), "la") << all;
  Key(VK_BACK, u'\b');
  EXPECT_EQ(InnerUtf8(u"z"), "st 日本語") << "the page up to the anchor went";
}

// The source's line breaks between blocks stand in the page as text the page does not show.
const char kBlocksPage[] =
    "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n"
    "<p id=a>ab</p>\n  <p id=b>cd</p>\n</body></html>";

TEST_F(DesignKeys, StepsAndDeletionsPassOverBlanksThePageDoesNotShow) {
  struct Case {
    const char* what;
    const char16_t* id;
    LONG offset;
    UINT key;
    const char* a;  // #a and #b afterwards, "|" typed after the key
    const char* b;
  } cases[] = {
      {"Backspace at a paragraph's start takes the character before it", u"b", 0, VK_BACK, "a|", "cd"},
      {"Delete at a paragraph's end takes the character after it", u"a", 2, VK_DELETE, "ab|", "d"},
      {"Left from a paragraph's start goes into the one before", u"b", 0, VK_LEFT, "a|b", "cd"},
      {"Right from a paragraph's end goes into the next one", u"a", 2, VK_RIGHT, "ab", "c|d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(kBlocksPage);
    CaretAt(TextOf(c.id), c.offset);
    Key(c.key, c.key == VK_BACK ? u'\b' : 0);
    Type(u"|");
    EXPECT_EQ(InnerUtf8(u"a"), c.a);
    EXPECT_EQ(InnerUtf8(u"b"), c.b);
    EXPECT_EQ(BodyHtml().Find(u"</p>|"), -1) << "typed between the paragraphs: " << Utf16ToUtf8(BodyHtml().str());
  }
  // The line breaks of the source at the end of a block that holds blocks have no line at all.
  Show("<div id=d><p id=a>ab</p>\n</div>\n<p id=b>cd</p>\n");
  CaretAt(TextOf(u"a"), 2);
  Key(VK_RIGHT);
  Type(u"|");
  EXPECT_EQ(InnerUtf8(u"b"), "c|d");
  EXPECT_EQ(InnerUtf8(u"d"), "<p id=\"a\">ab</p>\n");
  // Typing before any caret was placed starts at the first text the page shows.
  Show(kBlocksPage);
  Type(u"^");
  EXPECT_EQ(InnerUtf8(u"a"), "^ab");
}

// A rule between paragraphs is a block of its own, no item of the text: the caret steps from one
// paragraph into the next and Backspace takes a character, never leaving the caret between the
// blocks where typing would stand outside any paragraph.
TEST_F(DesignKeys, ARuleBetweenParagraphsIsNoPlaceForTheCaret) {
  const char page[] = "<p id=a>ab</p>\n<hr id=r>\n<p id=b>cd</p>";
  Show(page);
  CaretAt(TextOf(u"a"), 2);
  Key(VK_RIGHT);
  Type(u"|");
  EXPECT_EQ(InnerUtf8(u"b"), "c|d");
  Show(page);
  CaretAt(TextOf(u"b"), 0);
  Key(VK_BACK, u'\b');
  Type(u"|");
  EXPECT_EQ(InnerUtf8(u"a"), "a|");
  EXPECT_TRUE(El(u"r")) << "the rule stays";
}

// A text that begins with the source's line break still shows its words: the caret steps
// through them.
TEST_F(DesignKeys, ATextBeginningWithALineBreakIsSteppedThrough) {
  Show("<div id=d>x</div><p id=p>\n  Previous: <a id=a href=x>Missing</a> more</p>");
  CaretAt(TextOf(u"a"), 0);
  for (int i = 0; i < 3; ++i) Key(VK_LEFT);
  Type(u"|");
  std::string inner = InnerUtf8(u"p");
  EXPECT_NE(inner.find("Previou|s: <a"), std::string::npos) << inner;
  EXPECT_EQ(InnerUtf8(u"d"), "x");
  // The blanks before the first word take no step: Backspace at the word's start takes the
  // character before the paragraph.
  Show("<div id=d>xy</div><p id=p>\n  Previous</p>");
  CaretAt(TextOf(u"p"), 3);
  Key(VK_LEFT);
  Type(u"|");
  EXPECT_EQ(InnerUtf8(u"d"), "x|y");
  Show("<div id=d>xy</div><p id=p>\n  Previous</p>");
  CaretAt(TextOf(u"p"), 3);
  Key(VK_BACK, u'\b');
  EXPECT_EQ(InnerUtf8(u"d"), "x");
  EXPECT_EQ(InnerUtf8(u"p"), "\n  Previous");
}

// A script's code and the text of an element that is not displayed stand in the page but show
// nothing: no step, no deletion and no typing reaches them.
TEST_F(DesignKeys, StepsAndDeletionsNeverReachTextThePageDoesNotShow) {
  const char page[] =
      "<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n"
      "<p id=a>ab</p>\n<script id=s>var x = 1;</script>\n<div id=h style='display:none'>hidden</div>\n"
      "<p id=b>cd</p>\n</body></html>";
  struct Case {
    const char* what;
    const char16_t* id;
    LONG offset;
    UINT key;
    const char* a;
    const char* b;
  } cases[] = {
      {"Delete at the end of the paragraph before", u"a", 2, VK_DELETE, "ab|", "d"},
      {"Right from the end of the paragraph before", u"a", 2, VK_RIGHT, "ab", "c|d"},
      {"Backspace at the start of the paragraph after", u"b", 0, VK_BACK, "a|", "cd"},
      {"Left from the start of the paragraph after", u"b", 0, VK_LEFT, "a|b", "cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(page);
    CaretAt(TextOf(c.id), c.offset);
    Key(c.key, c.key == VK_BACK ? u'\b' : 0);
    Type(u"|");
    EXPECT_EQ(InnerUtf8(u"a"), c.a);
    EXPECT_EQ(InnerUtf8(u"b"), c.b);
    EXPECT_EQ(InnerUtf8(u"s"), "var x = 1;");
    EXPECT_EQ(InnerUtf8(u"h"), "hidden");
  }
}

// A line break, an image or a chosen element that a key takes from between two texts leaves
// one text, as the page written out and read back holds it (two texts side by side would make
// the page differ from its own source); the caret stays where the two met.
TEST_F(DesignKeys, AnItemTakenFromBetweenTwoTextsLeavesOneText) {
  struct Case {
    const char* what;
    const char* page;  // #p holds a text, the item and a text
    int child;         // the caret in #p's child (-1: the item chosen as an element)
    LONG offset;
    UINT key;
    const char* typed;  // #p afterwards, "|" typed after the key
  } cases[] = {
      {"Delete at the end of the text before a line break", "<p id=p>ab<br>\ncd</p>", 0, 2, VK_DELETE, "ab|\ncd"},
      {"Backspace at the start of the text after a line break", "<p id=p>ab<br>cd</p>", 2, 0, VK_BACK, "ab|cd"},
      {"Delete before an image", "<p id=p>ab<img id=i src=x.png>cd</p>", 0, 2, VK_DELETE, "ab|cd"},
      {"Backspace after an image", "<p id=p>ab<img id=i src=x.png>cd</p>", 2, 0, VK_BACK, "ab|cd"},
      {"Delete on a chosen element", "<p id=p>ab<b id=i>x</b>cd</p>", -1, 0, VK_DELETE, nullptr},
      {"Backspace on a chosen element", "<p id=p>ab<img id=i src=x.png>cd</p>", -1, 0, VK_BACK, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.page);
    auto* paragraph = static_cast<engine::Node*>(Page()->elementById(u"p"));
    if (c.child < 0)
      view->SelectElement(El(u"i"));
    else
      CaretAt(paragraph->child(static_cast<size_t>(c.child)), c.offset);
    Key(c.key, c.key == VK_BACK ? u'\b' : 0);
    EXPECT_EQ(paragraph->childCount(), 1u) << InnerUtf8(u"p");
    if (!c.typed) continue;
    Type(u"|");
    EXPECT_EQ(InnerUtf8(u"p"), c.typed);
    EXPECT_EQ(paragraph->childCount(), 1u) << InnerUtf8(u"p");
  }
}


// A large page is made in pieces between the view's messages. The view takes the keys it
// handles itself before the page's window sees them, so it has to make the rest of the page
// first: otherwise the page, with no caret yet, refused the key, which did nothing.
class DesignKeysOnAHalfMadePage : public DesignKeys {
 protected:
  // Navigates to a page of more than a mebibyte starting with <p id=first>start</p> and pumps
  // until its body has children while it still reads "loading".
  bool ShowHalfMade() {
    std::string big =
        "<html><head><meta charset=\"utf-8\"><title>t</title></head><body><p id=first>start</p>\n";
    while (big.size() < (1u << 20) + (64u << 10)) big += "<p>filler text of a paragraph to make the page large enough</p>\n";
    big += "</body></html>";
    const std::filesystem::path path = folder / "big.html";
    std::ofstream(path, std::ios::binary) << big;
    view->Navigate((u"file://" + Utf8ToUtf16(path.string())).c_str());
    for (int i = 0; i < 4000; ++i) {
      PumpPending();
      engine::Document* page = Page();
      if (page && page->readyState() == u"loading") {
        CComPtr<IHTMLElement> body;
        page->get_body(&body);
        CComQIPtr<IHTMLDOMNode> node(body.p);
        CComPtr<IHTMLDOMNode> child;
        if (node) node->get_firstChild(&child);
        if (child) return true;
      }
      // The worker reads and parses the file meanwhile.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (i % 50 == 49) s_now += 20;
    }
    return false;
  }
};

TEST_F(DesignKeysOnAHalfMadePage, AKeyActsAsOnTheWholePage) {
  struct Case {
    const char* name;
    UINT vk;
    WCHAR character;
    const char* first;  // the first paragraph after the key
  };
  const Case cases[] = {
      {"Delete", VK_DELETE, 0, "tart"},
      {"a character", 'X', u'x', "xstart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show("<p id=a>small</p>");
    ASSERT_TRUE(ShowHalfMade()) << "the page was never seen half made";
    ::SetFocus(PageWindow());
    Key(c.vk, c.character);
    ASSERT_NE(nullptr, El(u"first"));
    EXPECT_EQ(c.first, InnerUtf8(u"first"));
  }
}

// The commits of the view's edits, counted.
class CountingSync : public IViewSync {
 public:
  void OnInputSeen(const MSG*) override {}
  void QueueDesignCaret() override {}
  void QueueSourceSelection() override {}
  void OnDelayedDesignToSource() override {}
  void OnDelayedSourceToDesign() override {}
  void SetSyncStateDesignChanged() override {}
  void SetSyncStateSourceChanged() override {}
  void OnDesignElementSelected(const CElementPtr&) override {}
  void SelectElementInSource(IHTMLElement*) override {}
  void CommitEdit(const CEditCommit&) override { ++commits; }
  void OnDesignKey(UINT, const CElementPtr&, bool) override {}
  bool OnDesignTimer(const MSG*, const CElemLoc*, const CElemLoc*) override { return false; }
  int commits = 0;
};

// A key that finds no place for a caret (the page not made yet) changes nothing, so it commits
// nothing either: an empty typing commit would mark the page modified.
TEST_F(DesignKeysOnAHalfMadePage, AKeyThatFindsNoCaretCommitsNothing) {
  CountingSync sync;
  FrameRoles roles;
  roles.sync = &sync;
  view->GiveRoles(roles);
  Show("<p id=a>small</p>");
  ASSERT_TRUE(ShowHalfMade()) << "the page was never seen half made";
  for (UINT vk : {VK_DELETE, VK_BACK, VK_RETURN}) {
    SCOPED_TRACE(vk);
    // Straight to the view's key handling, past the routing that makes the rest of the page.
    const MSG msg{PageWindow(), WM_KEYDOWN, vk, 0};
    EXPECT_EQ(1, view->OnKeyDown(&msg));
    EXPECT_EQ(0, sync.commits);
  }
  // Routed, the key makes the page first and its edit is committed once.
  ::SetFocus(PageWindow());
  Key(VK_DELETE);
  EXPECT_EQ("tart", InnerUtf8(u"first"));
  EXPECT_EQ(1, sync.commits);
}

}  // namespace
