// A run of text typed in the source, handed to the page as one text: the tree's text node takes
// the page's new node and the run's whole stretch, so what was typed at the text's edges, which
// an edit there leaves outside the node, is written over and not beside when the text is
// written anew.
#include <gtest/gtest.h>

#include "document/DOMNode.h"
#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

TEST_F(ETreeTest, ARunTypedAtATextsEdgeIsTheTextsWhenItIsWrittenAnew) {
  const struct {
    const char16_t* holder;  // the element whose first text is typed into
    int at;                  // where in that text the source typing goes
    const char16_t* typed;   // the text after the source typing
    const char16_t* then;    // its text after an edit in the page
  } cases[] = {
      {u"a", 0, u"qzone", u"qzone!"},  // before the text's first character
      {u"a", 3, u"oneqz", u"one!qz"},  // after its last
      {u"b", 0, u"qztwo ", u"qztwo, "},  // a text followed by an element
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.typed));
    Load(u"<body id=\"body\"><p id=\"a\">one</p><p id=\"b\">two <b id=\"x\">bold</b></p></body>");
    BuildAndWrite();
    CETreeNode* holder = NodeById(c.holder);
    const CETreeNode* text = holder->GetChild(0);
    ASSERT_EQ(text->type, CETreeNode::kText);
    const int at = text->m_contStart + c.at;
    view->SetSel(at, at);
    view->ReplaceSel(u"qz");
    tree.Shift(at, 2);
    // What the source-to-page update does with the run from the holder's content start.
    const int runEnd = holder->GetChildCount() > 1 ? holder->GetChild(1)->m_start : holder->m_contEnd + 1;
    const CString run = view->GetRangeText(holder->m_contStart, runEnd);
    ASSERT_NE(run.Find(c.typed), -1) << U8(run);
    CDOMNode(static_cast<IUnknown*>(ById(c.holder).m_element.p)).ReplaceTextAfter(nullptr, run);
    tree.TakeSourceRun(holder->m_idx, -1);
    EXPECT_EQ(U8(holder->GetChild(0)->GetContentText(*view)), U8(run));

    // An edit of that text in the page writes it anew.
    CComPtr<IHTMLDOMNode> first;
    CComQIPtr<IHTMLDOMNode>(ById(c.holder).m_element)->get_firstChild(&first);
    CComQIPtr<IHTMLDOMTextNode> data(first);
    ASSERT_TRUE(data);
    CString edited = run;
    edited.Replace(c.typed, c.then);
    ASSERT_EQ(data->put_data(CComBSTR(edited)), S_OK);
    const CString before = Text();
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(tree.RegenerateElement(ById(c.holder).m_element, oldIndex, newIndex), 1);
    CString expected = before;
    expected.Replace(c.typed, c.then);
    EXPECT_EQ(U8(Text()), U8(expected));
  }
}
