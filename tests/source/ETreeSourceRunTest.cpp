// A run of text typed in the source, handed to the page as one text, the page's text node kept
// with its data edited: the tree's text node takes the run's writing and its whole stretch, so
// what was typed at the text's edges, which an edit there leaves outside the node, is written
// over and not beside when the text is written anew.
#include <gtest/gtest.h>

#include "tests/source/ETreeTestUtil.h"

using namespace etreetest;

TEST_F(ETreeTest, ARunTypedAtATextsEdgeIsTheTextsWhenItIsWrittenAnew) {
  const struct {
    const char16_t* holder;  // the element whose text is typed into
    const char16_t* after;   // the element the text follows in it (null: its first text)
    int at;                  // where in that text the source typing goes
    const char16_t* typed;   // the text after the source typing
    const char16_t* then;    // its text after an edit in the page
  } cases[] = {
      {u"a", nullptr, 0, u"qzone", u"qzone!"},   // before the text's first character
      {u"a", nullptr, 3, u"oneqz", u"one!qz"},   // after its last
      {u"b", nullptr, 0, u"qztwo ", u"qztwo, "}, // a text followed by an element
      {u"b", u"x", 0, u"qz three", u"qz, three"}, // a text after an element, at its start
      {u"b", u"x", 6, u" threeqz", u" three!qz"}, // and at its end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.typed));
    Load(u"<body id=\"body\"><p id=\"a\">one</p><p id=\"b\">two <b id=\"x\">bold</b> three</p></body>");
    BuildAndWrite();
    CETreeNode* holder = NodeById(c.holder);
    const CETreeNode* before = c.after ? NodeById(c.after) : nullptr;
    const int index = before ? holder->IndexOfChild(before) + 1 : 0;
    const CETreeNode* text = holder->GetChild(index);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->type, CETreeNode::kText);
    const int at = text->m_contStart + c.at;
    view->SetSel(at, at);
    view->ReplaceSel(u"qz");
    tree.Shift(at, 2);
    // What the source-to-page update does with the run: the page's text node there takes it.
    const int runStart = before ? before->m_end + 1 : holder->m_contStart;
    const CETreeNode* next = before ? before->NextElementSibling() : holder->FirstElementChild();
    const int runEnd = next ? next->m_start : holder->m_contEnd + 1;
    const CString run = view->GetRangeText(runStart, runEnd);
    ASSERT_NE(run.Find(c.typed), -1) << U8(run);
    CComPtr<IHTMLDOMNode> page;
    if (before)
      CComQIPtr<IHTMLDOMNode>(ById(c.after).m_element)->get_nextSibling(&page);
    else
      CComQIPtr<IHTMLDOMNode>(ById(c.holder).m_element)->get_firstChild(&page);
    CComQIPtr<IHTMLDOMTextNode> data(page);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->put_data(CComBSTR(run)), S_OK);
    tree.TakeSourceRun(holder->m_idx, before ? before->m_idx : -1);
    EXPECT_EQ(U8(holder->GetChild(index)->GetContentText(*view)), U8(run));

    // An edit of that text in the page writes it anew.
    CString edited = run;
    edited.Replace(c.typed, c.then);
    ASSERT_EQ(data->put_data(CComBSTR(edited)), S_OK);
    const CString source = Text();
    int oldIndex = -1, newIndex = -1;
    ASSERT_EQ(Regenerate(ById(c.holder).m_element, oldIndex, newIndex), 1);
    CString expected = source;
    expected.Replace(c.typed, c.then);
    EXPECT_EQ(U8(Text()), U8(expected));
  }
}
