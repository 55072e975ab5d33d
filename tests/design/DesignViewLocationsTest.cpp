// The design view's places as location records and elements as character offsets: what the
// source view carries across, so that both views point at the same place.
#include "document/MarkupPtr.h"
#include "tests/design/DesignInputFixture.h"
#include "text/ElemLoc.h"

using namespace designtest;

namespace {

class DesignLocations : public DesignViewPage {
 protected:
  static CString Tag(const CComPtr<IUnknown>& element) {
    CComQIPtr<IHTMLElement> e(element.p);
    return e ? CElementPtr(e.p).GetTagName() : CString();
  }
  bool Is(const CComPtr<IUnknown>& element, const char16_t* id) const {
    return CElementPtr(El(id)).IsSameObject(element) != 0;
  }
  // Types a marker at the own selection and answers #p's inner HTML, with the selected text
  // after it in brackets: where the selection went and what it held. Typing goes in before
  // the selection and keeps it.
  std::string MarkCaret(const char16_t* id) {
    CComPtr<IHTMLDOMRange> range;
    view->GetSelectionRange(&range);
    CComBSTR selected;
    if (range) range->toString(&selected);
    Type(u"|");
    return InnerUtf8(id) + " [" + Utf16ToUtf8(selected.m_str ? selected.m_str : u"") + "]";
  }
};

TEST_F(DesignLocations, ACaretInsideAWordGivesAnEndOneCharacterAfterTheStart) {
  Show("<p id=p>abcd</p>");
  CaretAt(TextOf(u"p"), 2);
  CElemLoc start, end;
  ASSERT_EQ(view->GetSelection(start, end), 0);
  EXPECT_TRUE(Is(start.element, u"p"));
  EXPECT_TRUE(Is(end.element, u"p"));
  EXPECT_EQ(start.visible, 2);
  EXPECT_EQ(end.visible, start.visible + 1);
  EXPECT_FALSE(start.element2);
}

TEST_F(DesignLocations, ASelectionBeginningBeforeABoldTagStartsInsideTheBold) {
  Show("<p id=p>xy<b id=b>cd</b></p>");
  SelectSpan(Node(u"p"), 1, TextOf(u"b"), 1);
  CElemLoc start, end;
  ASSERT_EQ(view->GetSelection(start, end), 0);
  EXPECT_TRUE(Is(start.element, u"b"));
  EXPECT_EQ(start.visible, 0);
  EXPECT_TRUE(Is(end.element, u"b"));
  EXPECT_EQ(end.visible, 1);
}

TEST_F(DesignLocations, APlaceAfterAnImageIsCountedFromTheImage) {
  Show("<p id=p>ab<img id=i src=x.png>cd</p>");
  CComPtr<IHTMLDOMNode> cd;
  Node(u"i")->get_nextSibling(&cd);
  CaretAt(cd, 1);
  CElemLoc start, end;
  ASSERT_EQ(view->GetSelection(start, end), 0);
  EXPECT_TRUE(Is(start.element, u"p"));
  EXPECT_TRUE(Is(start.element2, u"i"));
  EXPECT_EQ(start.visible2, 1);
}

// The answer is kept while neither the page nor the selection changes: a change of either,
// even one that leaves the caret's own text node and offset as they were, gives a new one.
TEST_F(DesignLocations, TheAnswerFollowsEveryChangeOfThePageOrOfTheSelection) {
  Show("<p id=p>abcd</p><p id=q>xy</p>");
  CaretAt(TextOf(u"p"), 2);
  CElemLoc start, end;
  ASSERT_EQ(view->GetSelection(start, end), 0);
  EXPECT_TRUE(Is(start.element, u"p"));
  EXPECT_EQ(start.visible, 2);
  // An element put in before the caret's text: the place is now counted from it.
  El(u"p")->insertAdjacentHTML(CComBSTR(u"afterBegin"), CComBSTR(u"<b id=b>zz</b>"));
  ASSERT_EQ(view->GetSelection(start, end), 0);
  EXPECT_TRUE(Is(start.element2, u"b"));
  EXPECT_EQ(start.visible2, 2);
  // The caret moved to the other paragraph.
  CaretAt(TextOf(u"q"), 1);
  ASSERT_EQ(view->GetSelection(start, end), 0);
  EXPECT_TRUE(Is(start.element, u"q"));
  EXPECT_EQ(start.visible, 1);
  EXPECT_FALSE(start.element2);
}

TEST_F(DesignLocations, BlanksChangeOnlyTheBlankCount) {
  struct Case {
    const char* page;
    LONG offset;  // before the second letter
    int blanks;
  } cases[] = {{"<p id=p>a  b</p>", 3, 2}, {"<p id=p>a b</p>", 2, 1}, {"<p id=p>a&nbsp;b</p>", 2, 1}};
  int firstCount = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Show(c.page);
    CaretAt(TextOf(u"p"), c.offset);
    CElemLoc start, end;
    ASSERT_EQ(view->GetSelection(start, end), 0);
    if (firstCount < 0) firstCount = start.visible;
    EXPECT_EQ(start.visible, firstCount);
    EXPECT_EQ(start.blanks, c.blanks);
  }
}

TEST_F(DesignLocations, RecordsOfTheSelectionSelectTheSamePlaceAgain) {
  struct Case {
    const char* page;
    const char16_t* in;  // the id of the element whose first text holds the caret
    bool after;          // the caret is in the text after that element instead
    LONG offset;
    const char* expected;  // #p after typing "|" where the records point
  } cases[] = {
      {"<p id=p>abcd</p>", u"p", false, 2, "ab|cd [c]"},
      {"<p id=p>x<b id=b>cd</b>y</p>", u"b", false, 1, "x<b id=\"b\">c|d</b>y [d]"},
      {"<p id=p>a  b</p>", u"p", false, 3, "a  |b [b]"},
      {"<p id=p>日本語です</p>", u"p", false, 3, "日本語|です [で]"},
      {"<p id=p>x<b id=b>cd</b>yz</p>", u"b", true, 1, "x<b id=\"b\">cd</b>y|z [z]"},
      {"<p id=p>x<b id=b>cd</b>y  zw</p>", u"b", true, 3, "x<b id=\"b\">cd</b>y  |zw [z]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Show(c.page);
    CComPtr<IHTMLDOMNode> text = TextOf(c.in);
    if (c.after) {
      text.Release();
      Node(c.in)->get_nextSibling(&text);
    }
    CaretAt(text, c.offset);
    CElemLoc start, end;
    ASSERT_EQ(view->GetSelection(start, end), 0);
    CaretAt(TextOf(u"p"), 0);  // elsewhere
    // A caret comes back as the one character after it.
    view->SelectLocRange(start, start);
    EXPECT_EQ(MarkCaret(u"p"), c.expected);
  }
}

TEST_F(DesignLocations, APlaceInsideATagWithNoTextBetweenSelectsTheElement) {
  Show("<p id=p>ab<b id=b>cd</b></p>");
  CElemLoc start, end;
  start.element = static_cast<IUnknown*>(El(u"b"));
  start.visible = -1;
  end = start;
  view->SelectLocRange(start, end);
  CComPtr<IHTMLElement> selected;
  ASSERT_EQ(view->GetSelectedElement(&selected), 1);
  EXPECT_TRUE(CElementPtr(selected.p).IsSameObject(El(u"b")));
}

TEST_F(DesignLocations, PlacesInTheHeadSelectNothing) {
  Show("<html><head><title id=t>title</title><meta id=m charset=\"utf-8\"></head><body><p id=p>ab</p></body></html>");
  CaretAt(TextOf(u"p"), 1);
  CElemLoc start, end;
  start.element = static_cast<IUnknown*>(El(u"t"));
  start.visible = 1;
  end.element = static_cast<IUnknown*>(El(u"m"));
  EXPECT_EQ(view->IsEditableLocation(start), 0);
  EXPECT_EQ(view->IsEditableLocation(end), 0);
  view->SelectLocRange(start, end);
  EXPECT_EQ(view->GetSelectedElement(nullptr), 0);
  EXPECT_EQ(MarkCaret(u"p"), "a|b []");  // the own selection stayed
  // Without an element nothing happens either.
  view->SelectLocRange(CElemLoc(), CElemLoc());
  EXPECT_EQ(view->GetSelectedElement(nullptr), 0);
}

TEST_F(DesignLocations, RestoreLocRangeSelectsTheSpanThroughATextRange) {
  Show("<p id=p>abcdef</p>");
  CElemLoc start, end;
  start.element = static_cast<IUnknown*>(El(u"p"));
  start.visible = 1;
  end = start;
  end.visible = 3;
  view->RestoreLocRange(start, end);
  EXPECT_EQ(MarkCaret(u"p"), "a|bcdef [bc]");
}

TEST_F(DesignLocations, ElementsAreMeasuredInCountedCharactersFromTheDocumentStart) {
  Show("<p id=p>ab<b id=b>cd</b></p>");
  int start = 0, end = 0;
  view->GetElementCharSpan(El(u"b"), start, end);
  EXPECT_EQ(end - start, 15);  // '<b id="b">' without its blank, "cd" and "</b>"
  int pStart = 0, pEnd = 0;
  view->GetElementCharSpan(El(u"p"), pStart, pEnd);
  EXPECT_EQ(start - pStart, 11);  // '<p id="p">' without its blank, and "ab"
  EXPECT_EQ(pEnd, end + 4);       // "</p>"
  // Offsets and pointers agree: the pointer at the b element's offset stands where it begins.
  CMarkupPtr pointer;
  view->PointerAtCharOffset(pointer, start, 0);
  ASSERT_FALSE(pointer.IsEmpty());
  EXPECT_EQ(view->CharOffsetOfPosition(pointer.GetMarkupPosition()), start);
  EXPECT_EQ(view->CharOffsetOfPosition(0), 0);
}

TEST(DesignLocationsNoPage, WithoutADocumentNothingIsMeasured) {
  StartUp();
  CDesignView* view = static_cast<CDesignView*>(RUNTIME_CLASS(CDesignView)->CreateObject());
  int start = 0, end = 0;
  view->GetElementCharSpan(nullptr, start, end);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(end, -2);
  CElemLoc a, b;
  EXPECT_EQ(view->GetSelection(a, b), -2);
  CComPtr<IHTMLElement> caret;
  view->GetCaretElement(&caret);
  EXPECT_FALSE(caret);
  delete view;
}

}  // namespace
