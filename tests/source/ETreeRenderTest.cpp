// The source text written from the design document, and the offsets each node records.
#include <gtest/gtest.h>

#include "foundation/Settings.h"
#include "source/ETreeNodeText.h"
#include "source/ETreeWriter.h"
#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

// The control makes one paragraph break of each line feed it is given.
std::string AsWritten(const CString& text) {
  // Replace edits the string in place, so it works on a copy and leaves the node's own text as it
  // was. "a\nb" is compared as "a\rb".
  CString written = text;
  written.Replace(u'\n', u'\r');
  return U8(written);
}

// Every written node's recorded parts hold its own texts, siblings follow each other in
// order and lie inside their parent's content.
void ExpectOffsetsMatchText(CETreeNode* root, const CETreeNodeView& view) {
  // Offsets are positions in the control, and both end offsets are inclusive: m_end is the
  // position of a node's last character, not the one after it. The comparisons below depend on
  // that.
  ETreeTest::Walk(root, [&](CETreeNode* node) {
    SCOPED_TRACE("node " + std::to_string(node->m_idx) + " " + U8(node->m_tag));
    // A title's inner nodes have no source of their own. The title carries the whole text in its
    // m_contAttr and is checked on that further down, so the offsets of its children mean nothing
    // here.
    if (node->m_parent && node->m_parent->elem_type == CETreeNode::kTitle) return;  // never written
    EXPECT_LE(node->m_start, node->m_contStart);
    EXPECT_LE(node->m_contEnd, node->m_end);
    // Nodes other than elements have no tags, so their content and their whole stretch must be the
    // same range.
    if (node->type != CETreeNode::kElement) {
      EXPECT_EQ(node->m_contStart, node->m_start);
      EXPECT_EQ(node->m_contEnd, node->m_end);
      if (!node->IsEmptyNode()) {
        EXPECT_EQ(U8(node->GetContentText(view)), AsWritten(node->m_contAttr.m_text));
      } else {
        // With inclusive ends a stretch of no characters ends one before it starts: an empty node
        // at 12 records an end of 11.
        EXPECT_EQ(node->m_end, node->m_start - 1);
      }
    } else {
      EXPECT_EQ(U8(node->GetOpenTagSource(view)), AsWritten(node->m_openAttr.m_text));
      EXPECT_EQ(U8(node->GetCloseTagSource(view)), AsWritten(node->m_closeAttr.m_text));
      // These two kinds hold their text on the element itself instead of in written children. The
      // check asks only that the content contains the text, because raw text is written with
      // paragraph breaks around it, as in "<style>|p { color: red }|</style>".
      if (node->elem_type == CETreeNode::kTitle || node->elem_type == CETreeNode::kRawText) {
        EXPECT_NE(U8(node->GetContentText(view)).find(AsWritten(node->m_contAttr.m_text)), std::string::npos);
      }
    }
    CETreeNode* previous = nullptr;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      CETreeNode* child = node->GetChild(i);
      // Leaves before any offset is compared, for the same reason as the early return above: a
      // title's children are not written.
      if (node->elem_type == CETreeNode::kTitle) break;
      EXPECT_GE(child->m_start, node->m_contStart);
      EXPECT_LE(child->m_end, node->m_contEnd);
      if (previous) {
        // The next sibling may start right after the last character of the one before, or later
        // where a paragraph break lies between them. An empty sibling, whose end is its start
        // minus one, lets the next one start at the same position.
        EXPECT_GE(child->m_start, previous->m_end + 1);
      }
      previous = child;
    }
  });
}

// One page and the source it must give. The name also becomes the test's name, so names must still
// differ once their punctuation and blanks have turned into underscores.
struct RenderCase {
  const char* name;
  const char16_t* html;
  int xml;
  const char* expected;  // paragraph breaks shown as "|"
};

// No case sets a prolog, so each expected text opens with the default DOCTYPE. The html, head and
// body elements show up even for a bare "<p>" because the parser supplies them.
const RenderCase kRenderCases[] = {
    {"blocks inline and title", u"<html><head><title>T</title></head><body><p>a<b>b</b>c</p></body></html>", 0,
     "<!doctype html>|<html>|<head>|<title>T</title>|</head>|<body>|<p>|a<b>b</b>c|</p>|</body>|</html>"},
    {"empty head and body", u"<html><head></head><body></body></html>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|</body>|</html>"},
    {"comment between blocks", u"<body><!-- note --><p>x</p></body>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<!-- note -->|<p>|x|</p>|</body>|</html>"},
    {"style and script keep their raw text",
     u"<head><style>p { color: red }</style><script>if (a < b && c) x();</script></head>", 0,
     "<!doctype html>|<html>|<head>|<style>|p { color: red }|</style>|<script>|if (a < b && c) x();|</script>|"
     "</head>|<body>|</body>|</html>"},
    {"entities and Japanese text", u"<p>a &amp; b &lt;c&gt; 日本語&nbsp;テキスト</p>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<p>|a &amp; b &lt;c&gt; 日本語&nbsp;テキスト|</p>|</body>|</html>"},
    {"void elements and quoted attributes", u"<p>a<br>b<img src=\"x.png\" alt='q\"t'></p>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<p>|a<br>b<img src=\"x.png\" alt=\"q&quot;t\">|</p>|</body>|"
     "</html>"},
    {"break kind 3 starts a line", u"<ul><li>a</li><li>b <b>c</b></li></ul>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<ul>|<li>a</li>|<li>b <b>c</b></li>|</ul>|</body>|</html>"},
    {"XHTML empty elements", u"<p>a<br>b</p>", 1,
     "<!doctype html>|<html>|<head>|</head>|<body>|<p>|a<br />b|</p>|</body>|</html>"},
    {"blank runs between blocks are not written", u"<body>\n  <p>x</p>\n  <p>y</p>\n</body>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<p>|x|</p>|<p>|y|</p>|</body>|</html>"},
    {"a blank between inline elements stays", u"<p><b>a</b> <i>b</i></p>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<p>|<b>a</b> <i>b</i>|</p>|</body>|</html>"},
    {"a line break in text parts words", u"<p>one\ntwo  three</p>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<p>|one two three|</p>|</body>|</html>"},
    {"preformatted text keeps its lines", u"<pre>a\n  b &amp; c&nbsp;d</pre>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<pre>|a|  b &amp; c&nbsp;d</pre>|</body>|</html>"},
    {"noscript text is written", u"<body><noscript>Enable JS</noscript></body>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<noscript>|Enable JS|</noscript>|</body>|</html>"},
    {"title keeps its attributes", u"<head><title lang=\"ja\">題名 &amp; 副題</title></head>", 0,
     "<!doctype html>|<html>|<head>|<title lang=\"ja\">題名 &amp; 副題</title>|</head>|<body>|</body>|</html>"},
    {"empty block element", u"<body><div></div><p>x</p></body>", 0,
     "<!doctype html>|<html>|<head>|</head>|<body>|<div>|</div>|<p>|x|</p>|</body>|</html>"},
    {"the program's marker elements are not written",
     u"<p>a<span id=Quorvane_CursorLikeSpan style=\"width: 2px\"></span>b"
     u"<comment id=DragDropStartSelectionMarks_Start></comment>c<comment id=Quorvane_cursor_location></comment>"
     u"<span id=mine>d</span></p>",
     0, "<!doctype html>|<html>|<head>|</head>|<body>|<p>|abc<span id=\"mine\">d</span>|</p>|</body>|</html>"},
};

class RenderTable : public ETreeTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(RenderTable, WritesTheExpectedTextAndRecordsEveryNodesParts) {
  const RenderCase& c = GetParam();
  // The tree asks for this through a callback that reads the member when called, so it has to be
  // set before BuildAndWrite. With 1, "a<br>b" is written as "a<br />b".
  xml = c.xml;
  Load(c.html);
  BuildAndWrite();
  EXPECT_EQ(ShownText(), c.expected);
  ExpectOffsetsMatchText(&tree.Root(), *view);
  // The root spans everything after the prolog.
  EXPECT_EQ(U8(tree.Root().GetSourceText(*view)), U8(Text().Mid(Text().Find(u"<html"))));
}

INSTANTIATE_TEST_SUITE_P(Pages, RenderTable, ::testing::ValuesIn(kRenderCases),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores here: "break
                           // kind 3 starts a line" becomes "break_kind_3_starts_a_line".
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                           return name;
                         });

TEST_F(ETreeTest, OffsetsOfEveryNodeOfRealPages) {
  for (const char* page : {"Index.html", "The-Closure-API.html", "libxslt-templates.html", "users-and-groups.html"}) {
    SCOPED_TRACE(page);
    LoadFixturePage(page);
    BuildAndWrite();
    // LoadFixturePage reports nothing when a file can't be read, and the page is then empty. The
    // minimum keeps the offset checks from passing on such a nearly empty tree.
    EXPECT_GT(tree.GetCounter(), 20);
    ExpectOffsetsMatchText(&tree.Root(), *view);
  }
}

TEST_F(ETreeTest, PrologIsTheKeptTextTrimmedOrTheDefaultDoctype) {
  Load(u"<p>x</p>");
  prolog = u"  \r\n <!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n";
  BuildAndWrite();
  // The DOCTYPE is 50 characters long and the paragraph break after it makes 51, so the comparison
  // also shows that the blanks and line breaks around it are gone.
  EXPECT_EQ(ShownText().substr(0, 51), "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">|");
  // A prolog of blanks alone counts as none. The same document is built and written a second time,
  // which replaces the first source.
  prolog = u" \r\n\t";
  BuildAndWrite();
  EXPECT_EQ(ShownText().substr(0, 16), "<!doctype html>|");
}

TEST_F(ETreeTest, ParagraphIndentsFollowTheNesting) {
  Load(u"<body><div><p>x</p></div></body>");
  BuildAndWrite();
  CETreeNode* p = nullptr;
  Walk(&tree.Root(), [&](CETreeNode* n) {
    if (n->IsTag(u"p")) p = n;
  });
  ASSERT_NE(p, nullptr);
  // html 0, body 10, div 20, p 30, its text 40.
  EXPECT_EQ(p->m_indent, 30);
  EXPECT_EQ(p->GetChild(0)->m_indent, 40);
  PARAFORMAT2 format{};
  // The control tells from cbSize which version of the structure it was given, so it must be set
  // before the message is sent.
  format.cbSize = sizeof format;
  // The message reports on the paragraph holding the selection, so a bare caret at the node's
  // start is enough.
  view->SetSel(p->m_start, p->m_start);
  SendMessageW(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  // The control measures indents in twips, 20 to a point, so an m_indent of 30 is read back as 600
  // and the text's 40 as 800.
  EXPECT_EQ(format.dxStartIndent, 30 * 20);
  view->SetSel(p->GetChild(0)->m_start, p->GetChild(0)->m_start);
  SendMessageW(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format.dxStartIndent, 40 * 20);
}

CHARFORMAT2 FormatAt(HWND edit, int offset) {
  // Selecting exactly one character makes the answer that character's own format, not the one at
  // an insertion point. The selection stays there afterwards, so callers can't count on the caret.
  SendMessageW(edit, EM_SETSEL, offset, offset + 1);
  CHARFORMAT2 format{};
  format.cbSize = sizeof format;
  SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format;
}

TEST_F(ETreeTest, PiecesAreFormattedByTheirColourClassesWhereTheyLanded) {
  Load(u"<p class=\"c\">xy</p>");
  BuildAndWrite();
  CETreeNode* p = nullptr;
  Walk(&tree.Root(), [&](CETreeNode* n) {
    if (n->IsTag(u"p")) p = n;
  });
  ASSERT_NE(p, nullptr);
  // The start tag's colour classes as the tag analyser reports them, styled for P.
  std::vector<std::string> classes;
  for (const auto& range : p->m_openAttr.m_ranges) classes.push_back(U8(range.className));
  EXPECT_EQ(classes, (std::vector<std::string>{"tag_brace", "tag_name", "attr_name", "attr_val", "tag_brace"}));
  EXPECT_EQ(U8(p->m_openAttr.m_tag), "P");
  ASSERT_EQ(p->GetChild(0)->m_contAttr.m_ranges.size(), 1u);
  EXPECT_EQ(U8(p->GetChild(0)->m_contAttr.m_ranges[0].className), "cont");
  // Tag name, attribute name and the text take different colours.
  const COLORREF name = FormatAt(edit, p->m_start + 1).crTextColor;
  // In "<p class=" the offsets from the node's start are 0 for the bracket, 1 for the tag name, 2
  // for the blank and 3 for the first letter of the attribute name.
  const COLORREF attribute = FormatAt(edit, p->m_start + 3).crTextColor;
  const COLORREF text = FormatAt(edit, p->GetChild(0)->m_start).crTextColor;
  EXPECT_NE(name, attribute);
  EXPECT_NE(name, text);
}

// A class's display style may be set for one tag alone: the pieces of that tag's nodes take
// it, the same class in every other tag keeps the class's own style, in whatever order the
// tags come.
TEST_F(ETreeTest, AClassStyleOfOneTagColoursOnlyThatTagsPieces) {
  A_settings& settings = GetSettings();
  // The styles must be in the settings before the source is written, since the colours are applied
  // to the pieces at that time.
  settings.breaks.SetOptionStyle(u"P", u"cont", u"color:#FF0000");
  settings.breaks.SetOptionStyle(u"B", u"tag_name", u"color:#00FF00");
  Load(u"<div id=\"d1\">d<p id=\"p1\">p<b id=\"b1\">b</b></p>x<p id=\"p2\">q</p><i id=\"i1\">i</i>"
       u"<div id=\"d2\">e<b id=\"b2\">c</b></div></div>");
  BuildAndWrite();
  // The settings outlive this test, so both styles are emptied again before the first check. The
  // control keeps the colours it was already given, and these are what the checks read.
  settings.breaks.SetOptionStyle(u"P", u"cont", u"");
  settings.breaks.SetOptionStyle(u"B", u"tag_name", u"");
  // Each element with an id has text as its first child, so child 0 gives the content colour,
  // while one past the element's own start gives the colour of its tag name.
  const auto textColour = [&](const char16_t* id) { return FormatAt(edit, NodeById(id)->GetChild(0)->m_start).crTextColor; };
  const auto nameColour = [&](const char16_t* id) { return FormatAt(edit, NodeById(id)->m_start + 1).crTextColor; };
  EXPECT_EQ(textColour(u"p1"), RGB(0xFF, 0, 0));
  EXPECT_EQ(textColour(u"p2"), RGB(0xFF, 0, 0));
  // b1 lies inside p1, yet its text must not turn red: the tag directly holding the text decides,
  // not an ancestor.
  for (const char16_t* other : {u"d1", u"b1", u"i1", u"d2", u"b2"}) EXPECT_NE(textColour(other), RGB(0xFF, 0, 0));
  EXPECT_EQ(nameColour(u"b1"), RGB(0, 0xFF, 0));
  EXPECT_EQ(nameColour(u"b2"), RGB(0, 0xFF, 0));
  for (const char16_t* other : {u"d1", u"p1", u"i1", u"d2"}) EXPECT_NE(nameColour(other), RGB(0, 0xFF, 0));
}

// The full update hands the control its pieces in runs of many steps. The runs must leave
// exactly what writing piece by piece leaves: the text, every character and paragraph format
// (the RTF), the caret and every node's offsets, on pages small and large enough for several
// runs, with raw text, PRE, comments, a title, XML mode and a prolog of two lines.
TEST_F(ETreeTest, WritingInRunsLeavesWhatWritingPieceByPieceLeaves) {
  auto rtfOf = [this] {
    std::string rtf;
    // The control calls this function as often as it needs to hand over the RTF. The lambda
    // captures nothing so that it can serve as a plain callback, and the string it appends to
    // travels in the cookie.
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, [](DWORD_PTR cookie, LPBYTE bytes, LONG n, LONG* done) -> DWORD {
                        reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
                        *done = n;
                        // Zero tells the control to go on streaming; another value would stop it.
                        return 0;
                      }};
    ::SendMessageW(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return rtf;
  };
  struct Parts {
    int start, contStart, contEnd, end;
    bool operator==(const Parts&) const = default;
  };
  auto offsetsOf = [this] {
    std::vector<Parts> out;
    // Walk goes in document order, so two lists taken from the same tree can be compared entry by
    // entry.
    Walk(&tree.Root(), [&](CETreeNode* n) { out.push_back({n->m_start, n->m_contStart, n->m_contEnd, n->m_end}); });
    return out;
  };
  std::u16string big = u"<html><head><title>大きな<b>頁</b></title><style>p { color: red }\n</style></head><body>";
  for (int i = 0; i < 1500; ++i)
    big += u"<p class=\"c\" title='t'>段落 <b>太字</b>と<i>斜体</i>\n  <a href=\"x.html\">リンク</a></p><!-- 注 -->"
           u"<pre>  前\r\n\t整形 &amp; <span>中</span>\n</pre><script>var a = 1 < 2;</script><br>";
  big += u"</body></html>";
  struct Case {
    const char* name;
    std::u16string page;  // empty: the fixture page
    int xml;
  };
  // Where the page is empty, the name is also the fixture's file name.
  const Case cases[] = {
      {"Index.html", u"", 0},
      {"users-and-groups.html", u"", 0},
      {"libxslt-templates.html", u"", 1},
      {"small", u"<body><p>a<b>b</b></p><div></div><p></p></body>", 0},
      {"several runs", big, 0},
  };
  // It has no blanks at either end, so trimming would not change it and the writing by hand below
  // can append it as it stands.
  prolog = u"<!DOCTYPE html>\r\n<!-- 二行目 -->";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xml = c.xml;
    if (c.page.empty())
      LoadFixturePage(c.name);
    else
      Load(c.page);
    BuildAndWrite();
    const CString text = Text();
    const std::string rtf = rtfOf();
    // The second writing records its offsets in these same nodes, so the first set has to be
    // copied out before it.
    const std::vector<Parts> offsets = offsetsOf();
    CHARRANGE caret{};
    ::SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    const int writePos = view->GetWritePos();

    // Repeats the full update by hand: clear, move the write position, set the base style, then
    // prolog, paragraph break and tree. The tree is not built again, so differences can come only
    // from the way of writing.
    view->ClearAll();
    view->MoveWritePosToEnd();
    view->ApplyBaseStyle();
    view->AppendText(prolog);
    view->AppendText(u"\n");
    CETreeWriter(tree.Root(), 0, *view).Write();
    EXPECT_EQ(U8(Text()), U8(text));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole RTF streams.
    EXPECT_TRUE(rtfOf() == rtf) << "the formats differ";
    EXPECT_TRUE(offsetsOf() == offsets);
    CHARRANGE pieceCaret{};
    ::SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&pieceCaret));
    EXPECT_EQ(pieceCaret.cpMin, caret.cpMin);
    EXPECT_EQ(pieceCaret.cpMax, caret.cpMax);
    EXPECT_EQ(view->GetWritePos(), writePos);
    // Two empty writings would also agree, so the text must have some length.
    EXPECT_GT(text.GetLength(), 100);
  }
}

}  // namespace
