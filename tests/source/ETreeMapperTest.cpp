// The element tree laid over the text a page was read from: the view shows that text as it is,
// each node owns its own stretch of it, and a text the parser rearranged is refused.
#include <gtest/gtest.h>

#include "source/ETreeMapper.h"
#include "tests/source/ETreeTestUtil.h"
#include "text/HtmlStr.h"

using namespace etreetest;

namespace {

class ETreeMapperTest : public ETreeTest {
 protected:
  // The same for a page loaded as the design view loads the source text: without the line
  // breaks between tags.
  bool LoadPreparedAndMap(const std::u16string& text) {
    CHtmlStr prepared(text.c_str());
    prepared.RemoveControlCharsAroundTagsKeepingPreformatted();
    Load(prepared.GetText().GetString());
    tree.BuildFromDocument(Doc());
    return MapAndWrite(CString(text.c_str()));
  }
  // The view's text of the node: start tag to end tag.
  std::string SourceOf(const char16_t* id) {
    CETreeNode* node = NodeById(id);
    if (!node) return "(no node)";
    return Shown(view->GetRangeText(node->m_start, node->m_end + 1));
  }
  // Every node's offsets keep their order: a node's parts in order, a child inside its parent's
  // content, siblings one after the other.
  void ExpectNested(CETreeNode* node) {
    EXPECT_LE(node->m_start, node->m_contStart);
    EXPECT_LE(node->m_contEnd, node->m_end);
    EXPECT_GE(node->m_contEnd, node->m_contStart - 1);
    int previousEnd = node->m_contStart - 1;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      CETreeNode* child = node->GetChild(i);
      if (node->elem_type == CETreeNode::kTitle) continue;
      EXPECT_GE(child->m_start, previousEnd + 1) << "child " << i << " of " << U8(node->m_tag);
      EXPECT_LE(child->m_end, node->m_contEnd) << "child " << i << " of " << U8(node->m_tag);
      previousEnd = child->m_end;
      ExpectNested(child);
    }
  }
};

// Hand-written pages: the view shows each as written (its line ends as paragraph breaks), and
// each element's stretch is its own text, implied tags and end tags occupying none.
TEST_F(ETreeMapperTest, ThePageShowsAsWrittenAndEveryElementOwnsItsText) {
  struct Case {
    const char* name;
    std::u16string text;
    const char16_t* id;
    const char* source;  // the element's text as the view shows it
  } cases[] = {
      {"indented, LF", u"<!DOCTYPE html>\n<html>\n<head>\n  <meta charset=\"utf-8\">\n  <title>T &amp; t</title>\n</head>\n"
                       u"<body>\n  <ul>\n\t<li id=\"l\"><b>a</b>\n\t<b>b</b> &amp; &#x3042;</li>\n  </ul>\n</body>\n</html>\n",
       u"l", "<li id=\"l\"><b>a</b>|\t<b>b</b> &amp; &#x3042;</li>"},
      {"implied tags, CR LF", u"<title>x</title>\r\n<P ID=p CLASS='k'>one\r\n<P id=q>two<br/>\r\n<table><tr><td id=c>cell</table>",
       u"p", "<P ID=p CLASS='k'>one|"},
      {"script, style, comments", u"<!-- before -->\n<html><head><style>\np > b { color: red }\n</style>\n"
                                  u"<script>if (a < b && c > d) x = '</p>';</script></head>\n"
                                  u"<body><!-- a comment --><div id=d>x<!-- in --></div></body></html>\n<!-- after -->\n",
       u"d", "<div id=d>x<!-- in --></div>"},
      {"XHTML prolog", u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                       u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                       u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" /><title>x</title></head>\n"
                       u"<body><p id=\"p\">a<br />b</p></body></html>\n",
       u"p", "<p id=\"p\">a<br />b</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadAndMap(c.text));
    EXPECT_EQ(ShownText(), Shown(CETreeMapper::AsViewText(CString(c.text.c_str()))));
    EXPECT_EQ(SourceOf(c.id), c.source);
    ExpectNested(&tree.Root());
  }
  // Nested deeper than the parser nests (what lies deeper follows the element at the limit).
  std::u16string deep = u"<body>";
  for (int i = 0; i < 5000; ++i) deep += u"<div>";
  deep += u"x";
  ASSERT_TRUE(LoadAndMap(deep));
  EXPECT_EQ(ShownText(), Shown(CString(deep.c_str())));
  ExpectNested(&tree.Root());
}

// Laid over the text the tree's own writing gives, every element takes the offsets and the
// layout (line-break kind, indent) the writing gave it.
TEST_F(ETreeMapperTest, OverTheWrittenSourceEveryElementTakesTheWritersOffsets) {
  for (const char* page : {"Index.html", "The-Closure-API.html", "users-and-groups.html"}) {
    SCOPED_TRACE(page);
    LoadFixturePage(page);
    BuildAndWrite();
    const CString written = Text();
    std::vector<std::array<int, 7>> expected;
    Walk(&tree.Root(), [&](CETreeNode* n) {
      if (n->type == CETreeNode::kElement)
        expected.push_back({n->m_idx, n->m_start, n->m_contStart, n->m_contEnd, n->m_end, n->m_break, n->m_indent});
    });
    tree.BuildFromDocument(Doc());
    CETreeMapper mapper(tree, written);
    ASSERT_TRUE(mapper.Map());
    std::vector<std::array<int, 7>> mapped;
    Walk(&tree.Root(), [&](CETreeNode* n) {
      if (n->type == CETreeNode::kElement)
        mapped.push_back({n->m_idx, n->m_start, n->m_contStart, n->m_contEnd, n->m_end, n->m_break, n->m_indent});
    });
    ASSERT_EQ(mapped.size(), expected.size());
    for (size_t i = 0; i < mapped.size(); ++i) ASSERT_EQ(mapped[i], expected[i]) << "element " << i;
  }
}

// Walked and written in slices (a pause whenever one is offered), the text shows with the same
// formats and the same offsets as walked and written at once; a walk or a writing given up
// halfway leaves the tree out of step and no longer being built, so nothing regenerates through
// offsets the view does not hold.
TEST_F(ETreeMapperTest, AWritingInSlicesShowsWhatAWritingAtOnceShows) {
  // Enough nodes, nested, for the walk to pause inside a list, an item and the body.
  std::u16string items;
  for (int i = 0; i < 60; ++i) items += u"\t<li>item <b>" + std::u16string(i % 2 ? u"odd" : u"even") + u"</b> <i>x</i></li>\n";
  const CString text((u"<!-- before -->\n<html><head><style>\np > b { color: red }\n</style>\n"
                      u"<title>T &amp; t</title></head>\n<body>\n  <ul>\n\t<li id=\"l\" class=k><b>a</b>\n\t<b>b</b> "
                      u"&amp; &#x3042;</li>\n  </ul>\n<ol>\n" +
                      items + u"</ol>\n<!-- a comment --><div id=d>x<!-- in --></div></body></html>\n")
                         .c_str());
  Load(text.str());
  tree.BuildFromDocument(Doc());
  ASSERT_TRUE(MapAndWrite(text));
  const std::string whole = Rtf();
  const auto offsets = Offsets();
  const auto pause = [] { return true; };

  tree.BuildFromDocument(Doc());
  CETreeMapper sliced(tree, text);
  ASSERT_FALSE(sliced.Walk(pause)) << "the walk never paused";
  int walks = 1;
  for (; !sliced.Walk(pause); ++walks) ASSERT_TRUE(tree.IsBuilding());
  EXPECT_GE(walks, 3) << "the walk paused once only";
  ASSERT_TRUE(sliced.Fits());
  EXPECT_FALSE(tree.IsBuilding());
  sliced.BeginWrite(*view);
  ASSERT_FALSE(sliced.Write(pause)) << "the writing never paused";
  while (!sliced.Write(pause)) ASSERT_TRUE(tree.IsBuilding());
  EXPECT_TRUE(sliced.TookText());
  EXPECT_FALSE(tree.IsBuilding());
  EXPECT_EQ(Rtf(), whole);
  EXPECT_EQ(Offsets(), offsets);
  EXPECT_EQ(tree.IsOutOfStep(), 0);

  tree.BuildFromDocument(Doc());
  {
    CETreeMapper givenUp(tree, text);
    ASSERT_TRUE(givenUp.Map());
    givenUp.BeginWrite(*view);
    ASSERT_FALSE(givenUp.Write(pause));
  }
  EXPECT_FALSE(tree.IsBuilding());
  EXPECT_EQ(tree.IsOutOfStep(), 1);

  tree.BuildFromDocument(Doc());
  ASSERT_EQ(tree.IsOutOfStep(), 0);
  {
    CETreeMapper givenUp(tree, text);
    ASSERT_FALSE(givenUp.Walk(pause));
  }
  EXPECT_FALSE(tree.IsBuilding());
  EXPECT_EQ(tree.IsOutOfStep(), 1);
}

// Texts the parser rearranged cannot be laid under the tree node by node: refused, so that the
// caller writes the tree instead.
TEST_F(ETreeMapperTest, ATextTheParserRearrangedIsRefused) {
  for (const char16_t* text : {
           u"<body><table>stray<tr><td>x</td></tr></table></body>",  // text moved before the table
           u"<body><p><b>1<i>2</b>3</i></p></body>",                 // misnested inline tags
           u"<body><p>a</span>b</p></body>",                         // a stray end tag
           u"<body><p>a</p></body></html><p>after</p>",              // content after the end
       }) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    EXPECT_FALSE(LoadAndMap(text));
  }
}

// A formatting element an ancestor's end tag closed is reopened by the parser at the next
// character, a line break between tags included, which the design page was loaded without:
// where one stands after it, the text reads as another page, and is refused. The end of a
// table cell forgets the element, and the page without such a line break is the text's.
TEST_F(ETreeMapperTest, ALineBreakThatWouldReopenAFormattingElementIsRefused) {
  const struct {
    const char16_t* text;
    bool mapped;
  } cases[] = {
      {u"<body>\n<p>a <i>x</p>\n</body></html>\n", false},
      {u"<body><ul><li><b>x</li>\n</ul></body>", false},
      {u"<body><p><a href=\"#\">x</p></body></html>\n", false},
      {u"<body><p>a <i>x</p></body></html>", true},
      {u"<body><table><tr><td><i>x</td>\n</tr>\n</table>\n</body>", true},
      {u"<body>\n<p>a <i>x</i></p>\n</body></html>\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(LoadPreparedAndMap(c.text), c.mapped);
  }
}

}  // namespace
