// An element written again after an edit of one piece of it (its own start tag, or one text
// inside it): the rest keeps the text the view shows, blanks the user put between its nodes
// included, and every node keeps to its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

namespace {

// A tag as every reading takes it: names and values alike in lower case.
std::string Folded(const CString& tag) {
  std::string text = U8(tag);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every start tag and text the tree holds stands at its node's offsets in the view (a tag the
// user wrote in capitals as well).
void ExpectEveryNodeOnItsText(CETreeImpl& tree, const CETreeNodeView& view) {
  ETreeTest::Walk(&tree.Root(), [&](CETreeNode* node) {
    if (node->type == CETreeNode::kElement && node->m_start < node->m_contStart)
      EXPECT_EQ(Folded(node->GetOpenTagSource(view)), Folded(node->m_openAttr.m_text)) << U8(node->m_tag);
    if (node->type == CETreeNode::kText) {
      // The control keeps a line break as one carriage return.
      std::string text = U8(node->m_contAttr.m_text);
      std::replace(text.begin(), text.end(), '\n', '\r');
      EXPECT_EQ(U8(node->GetContentText(view)), text);
    }
  });
}

}  // namespace

TEST_F(ETreeTest, AStartTagEditKeepsTheTextOfTheContentAndEveryNodeOnItsText) {
  const struct {
    const char16_t* styled;        // the element whose style changes
    const char16_t* blanksBefore;  // the element before which the user put blanks
  } cases[] = {
      {u"d", u"b"},     // blanks between two children of the styled element
      {u"body", u"d"},  // blanks at the start of the styled element's content
      {u"a", u"e"},     // blanks after the styled element only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.styled));
    Load(u"<body id=\"body\"><div id=\"d\"><p id=\"a\">one</p><p id=\"b\">two <b id=\"x\">bold</b></p></div>"
         u"<p id=\"e\">end</p></body>");
    BuildAndWrite();
    PutBlanksBefore({c.blanksBefore});
    CETreeNode* old = NodeById(c.styled);
    const int tagStart = old->m_start, tagEnd = old->m_contStart;
    const CString before = Text();

    ById(c.styled).SetStyleText(u"color: red");
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(ById(c.styled).m_element, oldIndex, newIndex), 1);

    CETreeNode* fresh = tree.GetNode(newIndex);
    ASSERT_NE(fresh, nullptr);
    const CString tag = fresh->GetOpenTagSource(*view);
    EXPECT_NE(tag.Find(u"color: red"), -1) << U8(tag);
    EXPECT_EQ(U8(Text()), U8(before.Left(tagStart) + tag + before.Mid(tagEnd)));
    ExpectEveryNodeOnItsText(tree, *view);
  }
}

// Typing in the design view changes one text node: the element holding it is written again,
// and only that text changes in the source, between the blanks and tags the user has around it.
TEST_F(ETreeTest, ATextEditChangesOnlyThatTextAndEveryNodeKeepsToItsText) {
  const struct {
    const char16_t* holder;    // the element written again
    const char16_t* changed;   // the element whose text the edit replaces
    const char16_t* text;      // its new text
  } cases[] = {
      {u"d", u"x", u"bolder & bolder"},  // a text two levels down, with a character to escape
      {u"a", u"a", u"one more"},          // the holder's own only text
      {u"b", u"x", u"b"},                 // shorter, in the middle of its parent's content
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.changed) + " " + U8(c.text));
    Load(u"<body id=\"body\"><div id=\"d\"><p id=\"a\">one</p><p id=\"b\">two <b id=\"x\">bold</b></p></div>"
         u"<p id=\"e\">end</p></body>");
    BuildAndWrite();
    // The user's own layout: blanks before every paragraph.
    PutBlanksBefore({u"b", u"a", u"e"});
    CETreeNode* changed = NodeById(c.changed);
    CETreeNode* text = changed->GetChild(changed->GetChildCount() - 1);
    ASSERT_EQ(text->type, CETreeNode::kText);
    const int from = text->m_contStart, to = text->m_contEnd + 1;
    const CString before = Text();

    CComBSTR value(c.text);
    CComPtr<IHTMLElement> element = ById(c.changed).m_element;
    ASSERT_EQ(element->put_innerText(value), S_OK);
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(ById(c.holder).m_element, oldIndex, newIndex), 1);

    const CString escaped = CString(c.text) == u"bolder & bolder" ? CString(u"bolder &amp; bolder") : CString(c.text);
    EXPECT_EQ(U8(Text()), U8(before.Left(from) + escaped + before.Mid(to)));
    ExpectEveryNodeOnItsText(tree, *view);
  }
}

// A command that changes an element's children (Enter puts a line break into a paragraph, a
// word is made bold) writes that element anew alone: the element around it, written again,
// keeps the user's blanks and lines everywhere else.
TEST_F(ETreeTest, AnElementWhoseChildrenChangedIsWrittenAnewAloneInsideTheElementAroundIt) {
  const struct {
    const char16_t* holder;  // the element written again
    const char16_t* changed;  // the element whose children change
    const char16_t* added;    // put at its end
    const char16_t* shown;    // found in its text written anew
  } cases[] = {
      {u"body", u"b", u"<br>new", u"<br>"},
      {u"d", u"a", u"<b>bold</b>", u"<b>bold</b>"},
      {u"d", u"x", u"<i>more</i>", u"<i>more</i>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.changed) + " " + U8(c.added));
    Load(u"<body id=\"body\"><div id=\"d\"><p id=\"a\">one</p><p id=\"b\">two <b id=\"x\">bold</b></p></div>"
         u"<p id=\"e\">end</p></body>");
    BuildAndWrite();
    PutBlanksBefore({u"b", u"a", u"e", u"d"});
    const CETreeNode* changed = NodeById(c.changed);
    const int from = changed->m_start, to = changed->m_end + 1;
    const CString before = Text();

    CComBSTR where(u"beforeEnd");
    CComBSTR added(c.added);
    ASSERT_EQ(ById(c.changed)->insertAdjacentHTML(where, added), S_OK);
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(ById(c.holder).m_element, oldIndex, newIndex), 1);

    const CETreeNode* written = NodeById(c.changed);
    ASSERT_EQ(static_cast<int>(written->m_start), from);
    const CString piece = Text().Mid(from, written->m_end + 1 - from);
    EXPECT_NE(piece.Find(c.shown), -1) << U8(piece);
    EXPECT_EQ(U8(Text()), U8(before.Left(from) + piece + before.Mid(to)));
    ExpectEveryNodeOnItsText(tree, *view);
  }
}

// The children of one element that changed (put in at its start, between two, at its end, or
// around an element kept; or none) are written anew alone: the element keeps its start tag and the
// user's blanks among the children that read as before, the nodes keep to their text, and a
// later edit of the element's start tag still lands on it.
TEST_F(ETreeTest, AChangedRunOfChildrenIsWrittenAloneAndTheElementKeepsItsTagAndOtherChildren) {
  const struct {
    const char* how;
    const char16_t* holder;  // the element regenerated
    const char16_t* at;      // the element the markup goes beside
    const char16_t* where;   // insertAdjacentHTML's place
    const char16_t* markup;
    int runBegin, runEnd;    // the run of b's old children written anew: [begin, end)
  } cases[] = {
      {"at the end", u"body", u"b", u"beforeEnd", u"<br>new", 3, 3},
      {"at the end, b regenerated", u"b", u"b", u"beforeEnd", u"<br>new", 3, 3},
      {"at the start", u"body", u"b", u"afterBegin", u"<i>first</i>", 0, 0},
      {"between two", u"d", u"x", u"afterEnd", u"<i>it</i>", 2, 2},
      {"after a kept text, before the kept element", u"b", u"x", u"beforeBegin", u"<u>u</u>", 1, 1},
      {"nothing", u"b", u"b", u"beforeEnd", u"", 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Load(u"<body id=\"body\"><div id=\"d\"><p id=\"a\">one</p><p id=\"b\">two <b id=\"x\">bold</b> three</p></div>"
         u"<p id=\"e\">end</p></body>");
    BuildAndWrite();
    // The user's own layout, and b's start tag in capitals.
    PutBlanksBefore({u"b", u"a", u"e"});
    const CETreeNode* b = NodeById(u"b");
    view->SetSel(b->m_start, b->m_contStart);
    ASSERT_EQ(U8(view->GetRangeText(b->m_start, b->m_contStart)), "<p id=\"b\">");
    view->ReplaceSel(u"<P ID=\"b\">");
    ASSERT_EQ(b->GetChildCount(), 3);
    const int from = c.runBegin < c.runEnd ? static_cast<int>(b->GetChild(c.runBegin)->m_start)
                     : c.runBegin > 0      ? b->GetChild(c.runBegin - 1)->m_end + 1
                                           : static_cast<int>(b->m_contStart);
    const int to = c.runBegin < c.runEnd ? b->GetChild(c.runEnd - 1)->m_end + 1 : from;
    const CString before = Text();

    CComBSTR where(c.where);
    CComBSTR markup(c.markup);
    ASSERT_EQ(ById(c.at)->insertAdjacentHTML(where, markup), S_OK);
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(ById(c.holder).m_element, oldIndex, newIndex), 1);

    const CString after = Text();
    const int length = after.GetLength() - before.GetLength() + (to - from);
    ASSERT_GE(length, 0);
    EXPECT_EQ(U8(after.Left(from)), U8(before.Left(from)));
    EXPECT_EQ(U8(after.Mid(from + length)), U8(before.Mid(to)));
    EXPECT_EQ(U8(after.Mid(from, length)), U8(CString(c.markup)));
    ExpectEveryNodeOnItsText(tree, *view);

    ById(u"b").SetStyleText(u"color: red");
    ASSERT_EQ(Regenerate(ById(u"b").m_element, oldIndex, newIndex), 1);
    ExpectEveryNodeOnItsText(tree, *view);
    EXPECT_NE(Text().Find(u"color: red"), -1);
  }
}

// Children taken out of an element leave the text a writing of the whole page gives: the line
// break the writing put before a block goes with it, also between two inline neighbours (where
// one left behind would read as a space), and inside PRE every line break stays the page's.
TEST_F(ETreeTest, ChildrenTakenOutLeaveTheTextAWholeWritingGives) {
  const struct {
    const char* how;
    const char16_t* page;
  } cases[] = {
      {"a block between two texts", u"<body><div id=\"d\">one<p id=\"r\">b</p>two</div></body>"},
      {"a block between two inline elements", u"<body><div id=\"d\"><b>one</b><p id=\"r\">b</p><i>two</i></div></body>"},
      {"a block between two blocks", u"<body><div id=\"d\"><p>a</p><p id=\"r\">b</p><p>c</p></div></body>"},
      {"the last block", u"<body><div id=\"d\"><p>a</p><p id=\"r\">b</p></div></body>"},
      {"the only block", u"<body><div id=\"d\"><p id=\"r\">b</p></div></body>"},
      {"an element inside PRE between line breaks", u"<body><pre id=\"d\">a\n<b id=\"r\">x</b>\nc</pre></body>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Load(c.page);
    BuildAndWrite();
    CComBSTR nothing(u"");
    ASSERT_EQ(ById(u"r")->put_outerHTML(nothing), S_OK);
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(ById(u"d").m_element, oldIndex, newIndex), 1);
    const CString rewritten = Text();
    ExpectEveryNodeOnItsText(tree, *view);
    BuildAndWrite();
    EXPECT_EQ(U8(rewritten), U8(Text()));
  }
}

// A key typed in the design view changes one text of the element around the caret, which may
// hold a hundred thousand children: the text is written anew alone, and the source and every
// node's offsets come out as a full update of the changed page writes them, also when something
// else in the element changed with it and the element is read again whole.
TEST_F(ETreeTest, AChangedTextAmongManyChildrenLeavesTheTextAndOffsetsOfAFullUpdate) {
  const struct {
    const char16_t* holder;      // the element regenerated
    int child;                   // the index of its text node that changes
    const char16_t* text;        // the text's new characters
    const char16_t* alsoStyled;  // an element whose style changes too, or null
    bool othersKept;             // the element's children keep their nodes: none is read again
  } cases[] = {
      {u"d", 0, u"one and more ", nullptr, true},   // the first child, longer
      {u"d", 2, u" 2", nullptr, true},              // between two elements, shorter
      {u"d", 4, u"three & <four>", nullptr, true},  // the last child, with characters to escape
      {u"d", 4, u"", nullptr, false},               // emptied: the node becomes another kind
      {u"pre", 0, u"x   y", nullptr, true},         // preformatted
      {u"d", 2, u" two!", u"b", false},             // and a child's start tag
      {u"d", 2, u" two!", u"d", false},             // and the element's own start tag
  };
  auto offsets = [](CETreeNode* root) {
    std::vector<std::array<int, 4>> out;
    Walk(root, [&](CETreeNode* n) { out.push_back({n->m_start, n->m_contStart, n->m_contEnd, n->m_end}); });
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.holder) + " " + std::to_string(c.child) + " " + U8(c.text));
    Load(u"<body id=\"body\"><div id=\"d\">one <b id=\"b\">bold</b> two<p id=\"p\">para</p>three</div>"
         u"<pre id=\"pre\">a  b</pre><p id=\"e\">end</p></body>");
    BuildAndWrite();
    engine::Node* text = engine::Node::FromUnknown(ById(c.holder).m_element)->child(static_cast<size_t>(c.child));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->kind(), engine::NodeKind::Text);
    const CETreeNode* firstChild = NodeById(c.holder)->GetChild(0);
    engine::Document::ReplaceData(text, 0, text->data().size(), c.text);
    if (c.alsoStyled) ById(c.alsoStyled).SetStyleText(u"color: red");
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(ById(c.holder).m_element, oldIndex, newIndex), 1);
    EXPECT_EQ(tree.FindNode(ById(c.holder).m_element), tree.GetNode(newIndex));
    EXPECT_EQ(tree.GetNode(oldIndex), nullptr);
    EXPECT_EQ(NodeById(c.holder)->GetChild(0) == firstChild, c.othersKept);
    ExpectEveryNodeOnItsText(tree, *view);
    const std::string regenerated = ShownText();
    const auto regeneratedOffsets = offsets(&tree.Root());

    CETreeImpl fresh;
    fresh.m_services = tree.m_services;
    fresh.BuildFromDocument(Doc());
    fresh.WriteSource(*view);
    EXPECT_EQ(regenerated, ShownText());
    EXPECT_TRUE(regeneratedOffsets == offsets(&fresh.Root()));
  }
}

// A key typed into the first text of a PRE as the user's file has it: every reading drops a line
// feed right after the start tag, so a text that comes to begin with a line feed needs one more
// before it, and a line feed the file had there stays dropped. The text's character references
// stay where the key does not reach, its line breaks too. The same when the PRE or an element
// around it is regenerated.
TEST_F(ETreeTest, AKeyTypedIntoTheFirstTextOfPreReadsBackAsThatText) {
  const struct {
    const char* how;
    const char16_t* source;  // the PRE's content in the file
    const char16_t* text;    // its text after the key
    const char* written;     // the PRE's source after the key, line breaks as "|"
  } cases[] = {
      {"Enter at the start", u"abc", u"\nabc", "||abc"},
      {"Enter at the start after a dropped line feed", u"\nabc", u"\nabc", "||abc"},
      {"a letter at the start after a dropped line feed", u"\nabc", u"xabc", "|xabc"},
      {"the letter before a line break deleted", u"a\nbc", u"\nbc", "||bc"},
      {"the first line break deleted after a dropped one", u"\n\nabc", u"abc", "|abc"},
      {"typed after a reference and a line break", u"&copy;\nbc", u"\u00a9\nbcd", "&copy;|bcd"},
  };
  for (const char16_t* holder : {u"pre", u"body"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.how) + ", " + U8(holder) + " regenerated");
      const std::u16string pre = u"<pre id=\"pre\">" + std::u16string(c.source) + u"</pre>";
      ASSERT_TRUE(LoadAndMap(u"<html><body id=\"body\">\n<p>one</p>\n" + pre + u"\n<p>two</p>\n</body></html>"));
      const CString before = Text();
      engine::Node* text = engine::Node::FromUnknown(ById(u"pre").m_element)->firstChild();
      ASSERT_NE(text, nullptr);
      engine::Document::ReplaceData(text, 0, text->data().size(), c.text);
      int oldIndex = -1, newIndex = -1;
      ASSERT_EQ(Regenerate(ById(holder).m_element, oldIndex, newIndex), 1);

      const CETreeNode* node = NodeById(u"pre");
      EXPECT_EQ(Shown(view->GetRangeText(node->m_contStart, node->m_contEnd + 1)), c.written);
      const int at = before.Find(u"<pre");
      EXPECT_EQ(U8(Text().Left(at)), U8(before.Left(at)));
      EXPECT_EQ(U8(Text().Mid(node->m_end + 1)), U8(before.Mid(before.Find(u"</pre>") + 6)));
      // Read again, the page holds the text.
      std::u16string source = Text().str();
      std::replace(source.begin(), source.end(), u'\r', u'\n');
      Load(source);
      EXPECT_EQ(U8(CString(engine::Node::FromUnknown(ById(u"pre").m_element)->firstChild()->data())), U8(c.text));
    }
  }
}
