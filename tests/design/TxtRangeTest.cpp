// The text-range wrapper on a real page: creation and its failures, placing between markup
// pointers, text, span and containment tests, the HTML with the tags that enclose a span, and
// the placing and changing operations, as a table of spans.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "design/DRange.h"
#include "design/TxtRange.h"
#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

CComPtr<engine::Document> TxtRangeLoadPage(const char* name) {
  std::ifstream in(std::string(QV_FIXTURES) + "/design/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return LoadHtml(engine::Document::DecodePage(bytes.str()));
}

// A markup pointer next to the element with the id.
CMarkupPtr At(engine::Document* page, const char16_t* id, ELEMENT_ADJACENCY where) {
  CMarkupPtr pointer;
  pointer.Create(Doc(page));
  pointer->MoveAdjacentToElement(ById(page, id), where);
  return pointer;
}

class TxtRangeTest : public ::testing::Test {
 protected:
  CComPtr<engine::Document> page = TxtRangeLoadPage("text-range-page.html");
};

TEST_F(TxtRangeTest, CreationGivesACollapsedRangeAtBodyStartAndFailuresLeaveTheWrapperEmpty) {
  CTxtRange range;
  ASSERT_EQ(0, range.CreateForDocument(Doc(page)));
  ASSERT_FALSE(range.IsEmpty());
  EXPECT_EQ(0, range.IsNotCollapsed());
  CMarkupPtr bodyStart;
  bodyStart.Create(Doc(page));
  bodyStart.MoveToBodyStart();
  EXPECT_EQ(1, range.ContainsPointer(bodyStart));

  // A null document empties a wrapper that held a range.
  EXPECT_EQ(1, range.CreateForDocument(nullptr));
  EXPECT_TRUE(range.IsEmpty());

  // A frameset page has no body element to make a range on.
  CComPtr<engine::Document> frames =
      LoadHtml(u"<html><frameset cols='50%,50%'><frame src='a.html'><frame src='b.html'></frameset></html>");
  ASSERT_EQ(0, range.CreateForDocument(Doc(page)));
  EXPECT_EQ(1, range.CreateForDocument(Doc(frames)));
  EXPECT_TRUE(range.IsEmpty());

  EXPECT_EQ(1, range.CreateForView(nullptr));
  EXPECT_EQ(1, range.CreateForPointer(nullptr));
  EXPECT_EQ(1, range.CreateForElement(nullptr));
  EXPECT_TRUE(range.IsEmpty());
  ASSERT_EQ(0, range.CreateForElement(ById(page, u"p2")));
  EXPECT_FALSE(range.IsEmpty());
}

TEST_F(TxtRangeTest, TheDocumentStaysTheCallersOnEveryPath) {
  IHTMLDocument2* document = Doc(page);
  document->AddRef();
  const ULONG before = document->Release();
  {
    CTxtRange range;
    range.CreateForDocument(document);
    CString text;
    range.GetSpanText(document, &text);
    CString html, start, end;
    range.GetHtmlAndContext(document, html, start, end);
  }
  document->AddRef();
  EXPECT_EQ(before, document->Release());
}

TEST_F(TxtRangeTest, MoveToPointersRefusesANullEndAndCreatesOnAnEmptyWrapper) {
  CMarkupPtr start = At(page, u"b1", ELEM_ADJ_AfterBegin);
  CMarkupPtr end = At(page, u"b1", ELEM_ADJ_BeforeEnd);
  CTxtRange range;
  EXPECT_EQ(1, range.MoveToPointers(start, nullptr));
  EXPECT_TRUE(range.IsEmpty());
  ASSERT_EQ(S_OK, range.MoveToPointers(start, end));
  CString text;
  range.GetText(text);
  EXPECT_EQ(u"bold deep", text.str());

  // A refused move leaves the range where it was.
  EXPECT_EQ(1, range.MoveToPointers(nullptr, end));
  range.GetText(text);
  EXPECT_EQ(u"bold deep", text.str());
}

// Spans between pointers next to elements: their text, whether they span something, their HTML's
// enclosing tags.
struct SpanCase {
  const char16_t* startId;
  ELEMENT_ADJACENCY startWhere;
  const char16_t* endId;
  ELEMENT_ADJACENCY endWhere;
  const char16_t* text;
  int spans;
  const char16_t* startTags;
  const char16_t* endTags;
};

TEST_F(TxtRangeTest, SpanTextAndEnclosingTags) {
  const SpanCase cases[] = {
      // Both ends in the italic element inside the bold one inside the paragraph.
      {u"i1", ELEM_ADJ_AfterBegin, u"i1", ELEM_ADJ_BeforeEnd, u"deep", 1, u"<p id=\"p1\"><b id=\"b1\"><i id=\"i1\">", u"</i></b></p>"},
      {u"b1", ELEM_ADJ_AfterBegin, u"b1", ELEM_ADJ_BeforeEnd, u"bold deep", 1, u"<p id=\"p1\"><b id=\"b1\">", u"</b></p>"},
      // Ends in two paragraphs: only the division around both counts, though both ends have a
      // paragraph of the same name around them.
      {u"p2", ELEM_ADJ_AfterBegin, u"p3", ELEM_ADJ_BeforeEnd, u"First\r\nSecond", 1, u"<div id=\"d1\">", u"</div>"},
      // Ends directly in BODY.
      {u"p2", ELEM_ADJ_BeforeBegin, u"p4", ELEM_ADJ_AfterEnd, nullptr, 1, u"", u""},
      {u"em1", ELEM_ADJ_AfterBegin, u"em1", ELEM_ADJ_BeforeEnd, u"強調", 1, u"<p id=\"p4\"><em id=\"em1\">", u"</em></p>"},
      // Collapsed: nothing spanned and no text.
      {u"empty", ELEM_ADJ_AfterBegin, u"empty", ELEM_ADJ_BeforeEnd, u"", 0, u"<p id=\"empty\">", u"</p>"},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(std::u16string(c.startId) + u".." + c.endId));
    CMarkupPtr start = At(page, c.startId, c.startWhere);
    CMarkupPtr end = At(page, c.endId, c.endWhere);
    CTxtRange range;
    ASSERT_EQ(0, range.CreateForDocument(Doc(page)));
    ASSERT_EQ(S_OK, range.MoveToPointers(start, end));
    EXPECT_EQ(c.spans, range.IsNotCollapsed());
    EXPECT_EQ(c.spans, range.GetSpanText(Doc(page), nullptr));
    CString text(u"stale");
    EXPECT_EQ(c.spans, range.GetSpanText(Doc(page), &text));
    if (c.text) EXPECT_EQ(c.text, text.str());
    CString html, startTags, endTags;
    range.GetHtmlAndContext(Doc(page), html, startTags, endTags);
    EXPECT_EQ(c.startTags, startTags.MakeLower().str());
    EXPECT_EQ(c.endTags, endTags.MakeLower().str());
    EXPECT_EQ(c.spans == 1, !html.IsEmpty()) << Utf16ToUtf8(html.str());
  }
}

TEST_F(TxtRangeTest, ContainsPointerIncludesBothEnds) {
  CMarkupPtr start = At(page, u"b1", ELEM_ADJ_AfterBegin);
  CMarkupPtr end = At(page, u"b1", ELEM_ADJ_BeforeEnd);
  CTxtRange range;
  ASSERT_EQ(S_OK, range.MoveToPointers(start, end));
  struct {
    const char16_t* id;
    ELEMENT_ADJACENCY where;
    int inside;
  } const points[] = {
      {u"b1", ELEM_ADJ_AfterBegin, 1}, {u"b1", ELEM_ADJ_BeforeEnd, 1}, {u"i1", ELEM_ADJ_AfterBegin, 1},
      {u"b1", ELEM_ADJ_BeforeBegin, 0}, {u"p2", ELEM_ADJ_AfterBegin, 0}, {u"p1", ELEM_ADJ_AfterBegin, 0},
  };
  for (const auto& point : points) {
    CMarkupPtr pointer = At(page, point.id, point.where);
    EXPECT_EQ(point.inside, range.ContainsPointer(static_cast<IMarkupPointer2*>(pointer)))
        << Utf16ToUtf8(point.id) << " " << point.where;
  }
  EXPECT_EQ(0, range.ContainsPointer(nullptr));
}

TEST_F(TxtRangeTest, ElementContentFindMoveExtendAndEquality) {
  CTxtRange range, other;
  EXPECT_EQ(1, range.MoveToElementContent(nullptr));
  ASSERT_EQ(S_OK, range.MoveToElementContent(ById(page, u"p4")));
  CString text;
  range.GetText(text);
  EXPECT_EQ(u"日本語の強調です。", text.str());
  ASSERT_EQ(S_OK, other.MoveToElementContent(ById(page, u"p4")));
  EXPECT_EQ(1, range.IsEqual(other));

  // findText searches from the range onwards and takes the found text.
  ASSERT_EQ(0, range.CreateForDocument(Doc(page)));
  EXPECT_EQ(1, range.FindText(u"Second"));
  range.GetText(text);
  EXPECT_EQ(u"Second", text.str());
  EXPECT_EQ(0, range.IsEqual(other));
  EXPECT_EQ(0, range.FindText(u"nowhere on the page"));

  // A collapsed range at the body start widened to its first character.
  ASSERT_EQ(0, range.CreateForDocument(Doc(page)));
  range.ExtendToText();
  range.GetText(text);
  EXPECT_EQ(u"H", text.str());
  EXPECT_EQ(S_OK, range.MoveByCharacters(1));
  EXPECT_EQ(0, range.IsNotCollapsed());
}

TEST_F(TxtRangeTest, ClearTextRemovesTheTextAndJoinsTheNodesLeft) {
  CTxtRange range;
  ASSERT_EQ(S_OK, range.MoveToElementContent(ById(page, u"i1")));
  range.ClearText();
  CComBSTR html;
  ById(page, u"p1")->get_innerHTML(&html);
  EXPECT_EQ(CString(u"Hello <b id=\"b1\">bold <i id=\"i1\"></i></b> world"), CString(html.m_str));

  CTxtRange empty;
  empty.ClearText();  // nothing held: nothing happens
}

// The design view's own selection as the document toolkit sees it.
class FakeDesignView : public IMainDesignView {
 public:
  void MoveCaretToPointer(CMarkupPtr&) override {}
  void CopySelectionTo(IHTMLDOMRange* range) override {
    if (selection) range->setStart(start, startOffset), range->setEnd(end, endOffset);
  }
  void SetSelectionRange(IHTMLDOMRange* range, int notify) override {
    DRange(static_cast<IUnknown*>(range)).ToString(shown);
    notified = notify;
  }
  bool selection = true;
  IDispatch* start = nullptr;
  IDispatch* end = nullptr;
  LONG startOffset = 0, endOffset = 0;
  CString shown;
  int notified = -1;
};

TEST_F(TxtRangeTest, DesignSelectionIsReadAndWrittenThroughTheView) {
  FakeDesignView view;
  ScopedServiceOverride<IMainDesignView*> registered(g_mainDesignView, &view);
  CComQIPtr<IHTMLDOMNode> paragraph(ById(page, u"p2").m_element.p);
  CComPtr<IHTMLDOMNode> text;
  paragraph->get_firstChild(&text);
  view.start = view.end = text;
  view.startOffset = 1;
  view.endOffset = 4;

  CTxtRange range;
  EXPECT_EQ(1, range.MoveToDesignSelection(Doc(page)));  // nothing held yet
  ASSERT_EQ(0, range.CreateForDocument(Doc(page)));
  EXPECT_EQ(1, range.MoveToDesignSelection(nullptr));
  EXPECT_EQ(0, range.MoveToDesignSelection(Doc(page)));
  CString selected;
  range.GetText(selected);
  EXPECT_EQ(u"irs", selected.str());

  range.SelectInDesignView(Doc(page));
  EXPECT_EQ(1, view.notified);
  EXPECT_EQ(u"irs", view.shown.str());
}

TEST(TxtRangeTags, EndTagsStopAtBody) {
  CStrArray path;  // innermost first
  for (const char16_t* name : {u"b", u"p", u"BODY", u"html"}) path.Add(name);
  EXPECT_EQ(u"</b></p>", CTxtRange::MakeEndTags(path).str());
  CStrArray none;
  EXPECT_EQ(u"", CTxtRange::MakeEndTags(none).str());
}

}  // namespace
