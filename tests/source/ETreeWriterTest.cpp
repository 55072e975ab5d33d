// The source written a step at a time, with pauses anywhere, is the source written at once:
// the same text, formats, caret and node offsets; while it is under way nothing regenerates
// through the tree, and a writing given up leaves the tree refusing to until the next update.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/dom/Element.h"
#include "source/ETreeWriter.h"
#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

std::u16string ManyParagraphs() {
  std::u16string page = u"<html><head><title>大きな<b>頁</b></title><style>p { color: red }\n</style></head><body>";
  for (int i = 0; i < 1200; ++i)
    page += u"<p class=\"c\" title='t'>段落 <b>太字</b>と<i>斜体</i>\n  <a href=\"x.html\">リンク</a></p><!-- 注 -->"
            u"<pre>  前\r\n\t整形 &amp; <span>中</span>\n</pre><script>var a = 1 < 2;</script><br><div></div>";
  return page + u"</body></html>";
}

// Deeper than any call stack would like, with text and inline elements at every level.
std::u16string DeepNesting() {
  std::u16string page = u"<html><body>";
  for (int i = 0; i < 3000; ++i) page += u"<div>前<b>太</b>";
  page += u"一番奥";
  for (int i = 0; i < 3000; ++i) page += u"後</div>";
  return page + u"</body></html>";
}

TEST_F(ETreeTest, WritingInSlicesLeavesWhatWritingAtOnceLeaves) {
  struct Case {
    const char* name;
    std::u16string page;  // empty: the fixture page
    int xml;
  };
  const Case cases[] = {
      {"Index.html", u"", 0},
      {"libxslt-templates.html", u"", 1},
      {"many paragraphs", ManyParagraphs(), 0},
      {"deep nesting", DeepNesting(), 0},
      {"empty body", u"<html><head></head><body></body></html>", 0},
  };
  prolog = u"<!DOCTYPE html>\r\n<!-- 二行目 -->";
  for (const Case& c : cases) {
    xml = c.xml;
    if (c.page.empty())
      LoadFixturePage(c.name);
    else
      Load(c.page);
    BuildAndWrite();
    const CString text = Text();
    const std::string rtf = Rtf();
    const auto offsets = Offsets();
    const int writePos = view->GetWritePos();
    CHARRANGE caret{};
    ::SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    ASSERT_GT(text.GetLength(), 20) << c.name;

    // A pause after every step, after every few, and after many (several runs of the batch).
    for (const int stepsPerSlice : {1, 7, 5000}) {
      SCOPED_TRACE(std::string(c.name) + ", slices of " + std::to_string(stepsPerSlice));
      tree.BuildFromDocument(Doc());
      int slices = 1;
      {
        CETreeNode* element = tree.Root().FirstElementChild();
        ASSERT_NE(element, nullptr);
        CETreeWriter writer(tree, *view);
        int steps = 0;
        while (!writer.Write([&] { return ++steps % stepsPerSlice == 0; })) {
          ++slices;
          ASSERT_TRUE(tree.IsBuilding());
          int oldIndex = 0, newIndex = 0;
          ASSERT_EQ(Regenerate(element->m_elem.m_element, oldIndex, newIndex), 0);
        }
        EXPECT_TRUE(writer.IsDone());
      }
      if (stepsPerSlice == 1) EXPECT_GT(slices, 3);
      EXPECT_FALSE(tree.IsBuilding());
      EXPECT_EQ(tree.IsOutOfStep(), 0);
      EXPECT_EQ(U8(Text()), U8(text));
      EXPECT_TRUE(Rtf() == rtf) << "the formats differ";
      EXPECT_TRUE(Offsets() == offsets) << "the node offsets differ";
      EXPECT_EQ(view->GetWritePos(), writePos);
      CHARRANGE slicedCaret{};
      ::SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&slicedCaret));
      EXPECT_EQ(slicedCaret.cpMin, caret.cpMin);
      EXPECT_EQ(slicedCaret.cpMax, caret.cpMax);
    }
  }
}

// Given up halfway, the control keeps the beginning of the source; the tree's offsets no
// longer describe it, so an element is not regenerated into it until the next full update.
TEST_F(ETreeTest, AWritingGivenUpLeavesTheTreeOutOfStepUntilTheNextUpdate) {
  Load(ManyParagraphs());
  BuildAndWrite();
  const CString whole = Text();
  CETreeNode* first = nullptr;
  Walk(&tree.Root(), [&](CETreeNode* node) {
    if (!first && node->IsTag(u"p")) first = node;
  });
  ASSERT_NE(first, nullptr);
  IUnknown* paragraph = first->m_elem.m_element;
  {
    CETreeWriter writer(tree, *view);
    int steps = 0;
    EXPECT_FALSE(writer.Write([&] { return ++steps == 20000; }));
  }
  EXPECT_FALSE(tree.IsBuilding());
  EXPECT_EQ(tree.IsOutOfStep(), 1);
  const CString part = Text();
  EXPECT_GT(part.GetLength(), 0);
  EXPECT_LT(part.GetLength(), whole.GetLength());
  EXPECT_EQ(U8(whole.Left(part.GetLength())), U8(part));
  int oldIndex = 0, newIndex = 0;
  EXPECT_EQ(Regenerate(paragraph, oldIndex, newIndex), 0);
  EXPECT_EQ(U8(Text()), U8(part));

  BuildAndWrite();
  EXPECT_EQ(tree.IsOutOfStep(), 0);
  EXPECT_EQ(U8(Text()), U8(whole));
  EXPECT_EQ(Regenerate(paragraph, oldIndex, newIndex), 1);
}

}  // namespace

namespace {

// The characters of every text below the node, in document order.
std::u16string TextsBelow(engine::Node* top) {
  std::u16string out;
  for (engine::Node* node = top->firstChild(); node; node = node->nextInTree(top))
    if (node->kind() == engine::NodeKind::Text) out += node->data();
  return out;
}

// PRE, LISTING and TEXTAREA lose the line feed right after their start tag to every reading: the
// source written for one whose text begins with a line feed reads back as that text, also when
// empty texts come before it, which write nothing.
TEST_F(ETreeTest, ALineFeedThatBeginsATextAfterEmptyTextsReadsBackInPreListingAndTextarea) {
  const struct {
    const char* how;
    const char16_t* tag;
    std::vector<const char16_t*> texts;  // the element's texts in order; "<b>" a bold element
  } cases[] = {
      {"PRE, a text alone", u"pre", {u"\nline"}},
      {"PRE, an empty text first", u"pre", {u"", u"\nline"}},
      {"PRE, two empty texts first, two line feeds", u"pre", {u"", u"", u"\n\nline"}},
      {"PRE, an empty text and an element first", u"pre", {u"", u"<b>", u"\nline"}},
      {"LISTING, an empty text first", u"listing", {u"", u"\nline"}},
      {"TEXTAREA, an empty text first", u"textarea", {u"", u"\nline"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Load(u"<html><body><p>a</p><" + std::u16string(c.tag) + u" id=\"x\"></" + c.tag + u"><p>b</p></body></html>");
    engine::Node* element = engine::Node::FromUnknown(ById(u"x").m_element);
    ASSERT_NE(element, nullptr);
    for (const char16_t* text : c.texts) {
      CComPtr<engine::Node> child;
      if (std::u16string(text) == u"<b>") {
        CComPtr<engine::Element> bold = doc->createElement(u"b");
        engine::Document::InsertNode(bold, doc->createTextNode(u"x"), nullptr);
        child = static_cast<engine::Node*>(bold.p);
      } else {
        child = static_cast<engine::Node*>(doc->createTextNode(text).p);
      }
      ASSERT_EQ(engine::Document::InsertNode(element, child, nullptr), S_OK);
    }
    const std::u16string expected = TextsBelow(element);
    BuildAndWrite();

    std::u16string written = Text().str();
    std::replace(written.begin(), written.end(), u'\r', u'\n');
    Load(written);
    engine::Node* read = engine::Node::FromUnknown(ById(u"x").m_element);
    ASSERT_NE(read, nullptr) << Shown(Text());
    EXPECT_EQ(U8(CString(TextsBelow(read))), U8(CString(expected))) << Shown(Text());
  }
}

}  // namespace
