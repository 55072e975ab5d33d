/*
 * Checks the document helper, the DOM node wrapper and the markup pointer against small pages
 * parsed by the engine. A test loads or creates its own document, binds a wrapper to it and
 * compares the ids, texts, return codes or markup positions it reports; many also call an empty
 * wrapper to pin down its fallback. Tests of points, lines and computed styles need a page with a
 * text measurer and a viewport, because their results come from layout. Two tests register a fake
 * design view in the shared g_mainDesignView for the length of a block.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/element/ToolkitTestUtil.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

using namespace toolkittest;

namespace {

// Goes through IUnknown because element and node are separate COM interfaces of the same object.
CDOMNode DocumentToolkitNodeOf(const CElementPtr& e) { return CDOMNode(static_cast<IUnknown*>(e.m_element.p)); }

// Text comes back in single quotes, so a text node reading BR cannot be confused with a BR
// element. The null test has to come first, since the later calls ask about a real node; a comment
// node is described as an exclamation mark.
std::string Describe(IHTMLDOMNode* node) {
  CDOMNode n(node);
  if (!n.m_node) return "-";
  if (n.IsText()) return "'" + U8(n.GetTextData()) + "'";
  return U8(n.GetRawTagName());
}

// ---- Document helper ----------------------------------------------------------------------------

TEST(DocHelper, AttachConsumesTheReferenceAndEmptiesOnFailure) {
  auto doc = LoadFixture("article.html");
  CDocHelper helper;
  IHTMLDocument2* given = Doc(doc);
  // Attach uses up the reference it is given, so the test adds one and doc keeps its own.
  given->AddRef();
  EXPECT_EQ(helper.Attach(given), S_OK);
  EXPECT_FALSE(helper.IsEmpty());
  // Null is answered with 1 and also drops the document attached before; the old one is not kept.
  EXPECT_EQ(helper.Attach(nullptr), 1);
  EXPECT_TRUE(helper.IsEmpty());
  CElementPtr p = ByTag(doc, u"p");
  IHTMLElement* notADocument = p.m_element;
  // An element is a valid COM object but no document. The attach must fail and leave the helper
  // empty, and the reference is handed over here as well.
  notADocument->AddRef();
  EXPECT_NE(helper.Attach(notADocument), S_OK);
  EXPECT_TRUE(helper.IsEmpty());
  helper.AttachFromElement(p.m_element);
  // Repeating the call for the same element must leave the helper attached.
  helper.AttachFromElement(p.m_element);
  EXPECT_FALSE(helper.IsEmpty());
  CDocHelper fromElement;
  p.GetDocument(&fromElement.m_document);
  // Compares object identity, since two interface pointers to one COM object need not be equal.
  EXPECT_TRUE(engine_com::SameObject(fromElement.m_document, helper.m_document));
}

TEST(DocHelper, PartsOfThePageAndTheirCounts) {
  auto doc = LoadFixture("article.html");
  CDocHelper helper;
  // Assigning to the smart pointer adds a reference by itself, so no AddRef is needed here, unlike
  // with Attach.
  helper.m_document = Doc(doc);
  CElementPtr head, html, body, missing;
  EXPECT_EQ(helper.GetHead(head), 0);
  EXPECT_EQ(helper.GetHtmlElement(html), 0);
  EXPECT_EQ(helper.GetBody(body), S_OK);
  EXPECT_EQ(head.IsTag(u"head"), 1);
  EXPECT_EQ(html.IsTag(u"html"), 1);
  EXPECT_EQ(body.GetId(), u"top");
  CHtmlStr headHtml;
  helper.GetHeadOuterHtml(headHtml);
  EXPECT_EQ(headHtml.GetText().Find(u'\n'), -1);
  EXPECT_EQ(headHtml.GetText().Find(u'\t'), -1);
  // "&amp;" in the title counts as one character.
  EXPECT_EQ(helper.GetHeadCharCount(), headHtml.GetLength() - 4);
  CElementPtrA paragraphs;
  EXPECT_EQ(helper.GetElementsByTagName(u"p", paragraphs), 0);
  EXPECT_EQ(paragraphs.GetSize(), 4);
  // Starts out holding the head, so the check proves that a failed lookup clears the result.
  CElementPtr kept = head;
  helper.GetElementById(u"nothing", kept);
  EXPECT_TRUE(kept.IsEmpty());
  CDocHelper none;
  // The opposite case: a helper without a document returns early and leaves the caller's element
  // as it was.
  CElementPtr untouched = head;
  none.GetElementById(u"top", untouched);
  EXPECT_EQ(untouched.IsTag(u"head"), 1);
  EXPECT_EQ(none.GetHead(missing), 1);
  EXPECT_EQ(none.GetBodyCharCount(), 0);

  CComPtr<IHTMLDOMRange> range;
  helper.CreateRange(&range);
  ASSERT_TRUE(range);
  VARIANT_BOOL collapsed = VARIANT_FALSE;
  range->get_collapsed(&collapsed);
  EXPECT_EQ(collapsed, VARIANT_TRUE);
  CComPtr<IHTMLDOMNode> text;
  helper.CreateTextNode(u"", &text);
  EXPECT_TRUE(CDOMNode(text.p).IsEmptyText());
}

// A created document that has parsed nothing has no head element, and GetHead reports this with 1
// and an empty result.
TEST(DocHelper, HeadlessDocumentGivesNoHead) {
  auto doc = engine::Document::Create();
  CDocHelper helper;
  helper.m_document = Doc(doc);
  CElementPtr head;
  EXPECT_EQ(helper.GetHead(head), 1);
  EXPECT_TRUE(head.IsEmpty());
}

// ---- DOM node wrapper ---------------------------------------------------------------------------

TEST(DOMNode, WalksInDocumentOrder) {
  auto doc = LoadHtml(u"<body><div id=d><p id=p>a<b>b</b></p><!--c--><i id=i>x</i></div><p id=last>z</p></body>");
  CDOMNode p = DocumentToolkitNodeOf(ById(doc, u"p"));
  std::string order;
  CDOMNode current = p;
  while (current.m_node) {
    order += Describe(current) + " ";
    // A new pointer for each step: when the walk runs out of nodes it stays null, current becomes
    // empty and the loop ends.
    CComPtr<IHTMLDOMNode> next;
    current.GetNextInDocument(&next);
    current = static_cast<IUnknown*>(next.p);
  }
  // One step passes a whole subtree; at the end of a parent the walk climbs.
  EXPECT_EQ(order, "P ! I P ");
  CComPtr<IHTMLDOMNode> prev;
  DocumentToolkitNodeOf(ById(doc, u"i")).GetPrevInDocument(&prev);
  EXPECT_EQ(Describe(prev), "!");
  CComPtr<IHTMLDOMNode> none;
  // The last paragraph has no following sibling and neither do its ancestors, so climbing finds
  // nothing.
  DocumentToolkitNodeOf(ById(doc, u"last")).GetNextInDocument(&none);
  EXPECT_EQ(Describe(none), "-");
}

// The answers for no node are not uniform: the kind test says 0, the emptiness and parent tests
// say 1, the index is -1 and IsTextInHead gives 2.
TEST(DOMNode, EmptyWrapperAndKinds) {
  CDOMNode empty;
  EXPECT_EQ(empty.IsText(), 0);
  EXPECT_EQ(empty.IsEmptyText(), 1);
  EXPECT_EQ(empty.IsEmptyContent(), 1);
  EXPECT_EQ(empty.HasNoParent(), 1);
  EXPECT_EQ(empty.IsTextInHead(), 2);
  EXPECT_EQ(empty.FindIndexInParent(), -1);
  EXPECT_EQ(empty.GetChildCount(), 0);
  EXPECT_TRUE(empty.GetValue().IsEmpty());

  auto doc = LoadHtml(u"<body><span id=a>  </span><span id=b>\u00a0</span><span id=c><span></span></span>"
                      u"<span id=e><br></span><b id=f></b><p id=g>br</p><BR id=h></body>");
  // Plain blanks, a no-break space and a BR all count as content. A span holding only an empty
  // span is empty, yet the childless B element is not reported as empty, so having no children is
  // not the criterion.
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"a")).IsEmptyContent(), 0);
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"b")).IsEmptyContent(), 0);
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"c")).IsEmptyContent(), 1);
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"e")).IsEmptyContent(), 0);
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"f")).IsEmptyContent(), 0);
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"h")).IsBr(), 1);
  CComPtr<IHTMLDOMNode> text;
  DocumentToolkitNodeOf(ById(doc, u"g")).GetChildAt(0, &text);
  // The kind of node decides, not its text: this text node spells br but is no BR element.
  EXPECT_EQ(CDOMNode(text.p).IsBr(), 0);
  EXPECT_EQ(CDOMNode(text.p).IsText(), 1);
  // #g has earlier siblings in the body, while its text is an only child and therefore both first
  // and last.
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"g")).IsFirstInParent(), 0);
  EXPECT_EQ(CDOMNode(text.p).IsFirstInParent(), 1);
  EXPECT_EQ(CDOMNode(text.p).IsLastInParent(), 1);
  EXPECT_EQ(CDOMNode(text.p).IsInBody(), 1);
}

// The searches cross element borders, so the page mixes nested text, elements without text and a
// comment between possible hits.
TEST(DOMNode, TextAndBrSearches) {
  auto doc = LoadHtml(u"<body><p id=p><b id=b>one</b></p><img id=img><b id=nb>two</b>"
                      u"<p id=q>three<i id=ei></i></p><span id=s></span><!--x--><br id=br></body>");
  CComPtr<IHTMLDOMNode> leaf;
  DocumentToolkitNodeOf(ById(doc, u"p")).GetFirstLeaf(&leaf);
  // The descent from #p stops at the B element and does not go on to the text inside it.
  EXPECT_EQ(CDOMNode(leaf.p).GetId(), u"b");
  CComPtr<IHTMLDOMNode> next;
  DocumentToolkitNodeOf(ById(doc, u"img")).GetNextTextNode(&next);
  EXPECT_EQ(Describe(next), "'two'");
  CComPtr<IHTMLDOMNode> prev;
  DocumentToolkitNodeOf(ById(doc, u"q")).GetPrevTextNode(&prev);
  EXPECT_EQ(Describe(prev), "'three'");
  CComPtr<IHTMLDOMNode> prevAcross;
  // IMG has no content, so the same search has to go back into #p.
  DocumentToolkitNodeOf(ById(doc, u"img")).GetPrevTextNode(&prevAcross);
  EXPECT_EQ(Describe(prevAcross), "'one'");
  CComPtr<IHTMLDOMNode> textOrBr;
  // Neither the empty span nor the comment is a hit, so the search ends at the BR.
  DocumentToolkitNodeOf(ById(doc, u"s")).GetNextTextOrBr(&textOrBr);
  EXPECT_EQ(CDOMNode(textOrBr.p).GetId(), u"br");
  CElementPtr sibling;
  DocumentToolkitNodeOf(ById(doc, u"nb")).GetPrevElementSibling(sibling);
  EXPECT_EQ(sibling.GetId(), u"img");
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"q")).GetTextLength(), 5);
  // For an element the boundary length is the number of child nodes, here the text and the I; the
  // text length above counts the five characters.
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"q")).GetBoundaryLength(), 2);
  EXPECT_EQ(DocumentToolkitNodeOf(ById(doc, u"q")).FindIndexInParent(), 3);
  CElementPtrA below;
  DocumentToolkitNodeOf(ByTag(doc, u"body")).CollectDescendantElements(below);
  // Eight elements carry an id; the comment is collected as the ninth.
  EXPECT_EQ(below.GetSize(), 9);
}

// ---- Markup pointer ------------------------------------------------------------------------------

TEST(MarkupPtr, CopiesAreSecondPointersAndComparisonsAreStrict) {
  auto doc = LoadHtml(u"<body><p id=p>ab<b id=b>c</b></p></body>");
  CMarkupPtr a;
  ASSERT_EQ(a.CreateForElement(ById(doc, u"p").m_element), S_OK);
  a->MoveAdjacentToElement(ById(doc, u"p").m_element, ELEM_ADJ_AfterBegin);
  CMarkupPtr copy(a);
  ASSERT_FALSE(copy.IsEmpty());
  // The copy is a pointer object of its own at the same place, which is why moving it later leaves
  // a where it was.
  EXPECT_NE(copy.m_pointer.p, a.m_pointer.p);
  EXPECT_EQ(copy.GetMarkupPosition(), a.GetMarkupPosition());
  // Equal positions are left of each other in neither direction.
  EXPECT_FALSE(copy.IsLeftOf(a));
  EXPECT_FALSE(a.IsLeftOf(copy));
  copy.MoveRight(1);
  EXPECT_TRUE(a.IsLeftOf(copy));
  const LONG position = copy.GetMarkupPosition();
  CMarkupPtr other;
  other.CreateInSameDocument(a);
  // A pointer created from another one shares its document but not its place: it starts at 0. The
  // position number then carries the place across.
  EXPECT_EQ(other.GetMarkupPosition(), 0);
  other.MoveToMarkupPosition(position);
  EXPECT_EQ(other.GetMarkupPosition(), position);
}

// Three pointers surround the start and end tags of #b: before its start tag, just after it, and
// behind its end tag. Only the middle one lies within the element, although the outer two touch
// it.
TEST(MarkupPtr, ElementExtentTests) {
  auto doc = LoadHtml(u"<body><p id=p>ab<b id=b>c</b>d</p></body>");
  CElementPtr b = ById(doc, u"b");
  CMarkupPtr before, inside, after;
  before.CreateForElement(b.m_element);
  before->MoveAdjacentToElement(b.m_element, ELEM_ADJ_BeforeBegin);
  // CopyFrom gives inside its own pointer, so the move that follows does not disturb before.
  inside.CopyFrom(before);
  inside->MoveAdjacentToElement(b.m_element, ELEM_ADJ_AfterBegin);
  after.CopyFrom(before);
  after->MoveAdjacentToElement(b.m_element, ELEM_ADJ_AfterEnd);
  EXPECT_FALSE(before.IsWithinElement(b.m_element));
  EXPECT_TRUE(inside.IsWithinElement(b.m_element));
  EXPECT_FALSE(after.IsWithinElement(b.m_element));
  EXPECT_TRUE(before.IsAtOrBeforeElementStart(b.m_element));
  EXPECT_TRUE(after.IsAtOrAfterElementEnd(b.m_element));
  EXPECT_TRUE(before.IsElementRightBefore(after) == FALSE);
  CElementPtr p = ById(doc, u"p");
  CElementPtr child;
  p.FindChildContaining(inside, child);
  EXPECT_EQ(child.GetId(), u"b");
  CElementPtr firstAfter;
  p.FindFirstChildAfter(before, firstAfter);
  // An element that begins exactly at the pointer already counts as after it; the search for the
  // last child before a pointer treats its end the same way.
  EXPECT_EQ(firstAfter.GetId(), u"b");
  CElementPtr lastBefore;
  p.FindLastChildBefore(after, lastBefore);
  EXPECT_EQ(lastBefore.GetId(), u"b");
  EXPECT_TRUE(inside.IsInBody());
  CElementPtr common;
  common.SetCommonScope(inside.m_pointer, before.m_pointer);
  // One pointer is inside B and the other directly in P, so the innermost element around both is
  // P.
  EXPECT_EQ(common.GetId(), u"p");
}

TEST(MarkupPtr, CharacterStepsPassTags) {
  auto doc = LoadHtml(u"<body><p id=p>a<br>b</p><p id=q><b>c</b></p></body>");
  CMarkupPtr p;
  p.CreateForElement(ById(doc, u"p").m_element);
  p->MoveAdjacentToElement(ById(doc, u"q").m_element, ELEM_ADJ_BeforeBegin);  // after the first P
  p.StepCharRight();  // into Q and B, then over "c"
  // Measures the run of text directly left of the pointer, which is the single letter within B.
  EXPECT_EQ(p.GetTextLengthLeft(), 1);
  CString left;
  p.GetTextLeft(left);
  EXPECT_EQ(left, u"c");
  CMarkupPtr q;
  q.CopyFrom(p);
  q->MoveAdjacentToElement(ById(doc, u"p").m_element, ELEM_ADJ_BeforeEnd);  // after "b"
  q.StepCharLeft();
  q.StepCharLeft();  // over "b", then the BR costs nothing: over "a"
  EXPECT_TRUE(q.IsAtScopeBegin());
  CMarkupPtr start;
  start.CreateInSameDocument(q);
  start.StepCharLeft();  // at the document start: nothing
  EXPECT_EQ(start.GetMarkupPosition(), 0);
  EXPECT_EQ(q.LeaveTagsLeft(), 1);
  CString description;
  // The pointer now stands left of the BODY start tag, so what lies to its right is the entry into
  // a scope.
  EXPECT_EQ(q.DescribeRight(description), CONTEXT_TYPE_EnterScope);
  EXPECT_EQ(U8(description), "{(2)<BODY>}");  // out of P and BODY through their start tags
}

// PRE keeps the line break and the tab as characters of the text. The second step takes both
// together with the visible y, three characters in one call, and the third passes the BR to take
// z.
TEST(MarkupPtr, SimpleRightStepPassesControlCharactersUntilAVisibleOne) {
  auto doc = LoadHtml(u"<body><pre id=p><b>x</b>\n\ty<br>z</pre></body>");
  CMarkupPtr p;
  p.Create(Doc(doc));
  p->MoveAdjacentToElement(ById(doc, u"p").m_element, ELEM_ADJ_AfterBegin);
  CString left;
  const char* expected[] = {"x", "\n\ty", "z"};  // the run left of the pointer after each step
  for (const char* run : expected) {
    p.StepCharRightSimple();
    p.GetTextLeft(left);
    EXPECT_EQ(U8(left), run);
  }
  const LONG end = p.GetMarkupPosition();
  p.StepCharsRightSimple(2);  // nothing more to pass inside the page's text
  // Only a lower bound is checked: the pointer may still pass closing tags, but it must not go
  // back.
  EXPECT_GE(p.GetMarkupPosition(), end);
  EXPECT_EQ(p.GetContextRight(), CONTEXT_TYPE_None);
}

// The count stops at the first non-blank or at the given maximum. #p has two blanks and a no-break
// space: a maximum of 2 gives 2, while 5 gives 3, so the no-break space counts as well.
TEST(MarkupPtr, BlanksAheadAndNonBlankMoves) {
  auto doc = LoadHtml(u"<body><p id=p>  \u00a0x</p><p id=q>a b c</p><p id=r>\t  y</p></body>");
  struct Row {
    const char16_t* id;
    int maximum;
    int blanks;
  } rows[] = {{u"p", 2, 2}, {u"p", 5, 3}, {u"r", 2, 2}};
  for (const Row& row : rows) {
    CMarkupPtr p;
    p.CreateForElement(ById(doc, row.id).m_element);
    p->MoveAdjacentToElement(ById(doc, row.id).m_element, ELEM_ADJ_AfterBegin);
    EXPECT_EQ(p.CountSpacesAhead(row.maximum), row.blanks) << U8(row.id);
  }
  CMarkupPtr letter;
  letter.CreateForElement(ById(doc, u"q").m_element);
  letter->MoveAdjacentToElement(ById(doc, u"q").m_element, ELEM_ADJ_AfterBegin);
  const LONG start = letter.GetMarkupPosition();
  EXPECT_EQ(letter.CountSpacesAhead(2), 0);
  // Counting looks ahead without moving the pointer.
  EXPECT_EQ(letter.GetMarkupPosition(), start);
  for (int n : {2, 3, 4}) {
    CMarkupPtr m(letter);
    const int result = m.MoveRightNonBlank(n);
    // Blanks are passed but not counted. In "a b c" two letters end at offset 3 and three letters
    // at offset 5; a fourth does not exist, so the call returns 1 and the pointer stays at the
    // start.
    const LONG expected = n == 2 ? start + 3 : n == 3 ? start + 5 : start;
    EXPECT_EQ(result, n == 4 ? 1 : 0) << n;
    EXPECT_EQ(m.GetMarkupPosition(), expected) << n;
  }
}

TEST(MarkupPtr, SelectionEndGoesThroughTheRegisteredDesignView) {
  struct FakeView : IMainDesignView {
    int calls = 0;
    void MoveCaretToPointer(CMarkupPtr& pointer) override {
      ++calls;
      // Moves to a place the pointer could not have reached by itself, which makes the redirected
      // call visible.
      pointer.MoveToBodyEnd();
    }
  } view;
  auto doc = LoadHtml(u"<body><p>x</p></body>");
  CMarkupPtr p;
  EXPECT_EQ(p.MoveToSelectionEnd(Doc(doc)), 0);  // no design view: created, not moved
  EXPECT_EQ(p.GetMarkupPosition(), 0);
  {
    ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
    EXPECT_EQ(p.MoveToSelectionEnd(Doc(doc)), 0);
  }
  // The call made before the registration did not reach the view.
  EXPECT_EQ(view.calls, 1);
  EXPECT_TRUE(p.IsAtScopeEnd());
}

TEST(DocHelper, DesignSelectionIsCopiedThroughTheRegisteredDesignView) {
  struct FakeView : IMainDesignView {
    int calls = 0;
    void MoveCaretToPointer(CMarkupPtr&) override {}
    void CopySelectionTo(IHTMLDOMRange* range) override {
      ++calls;
      range->selectNodeContents(node);
    }
    // Not counted here; the smart pointer p in the test holds the reference while the view is
    // used.
    IDispatch* node = nullptr;
  } view;
  auto doc = LoadHtml(u"<body><p id=p>sel</p></body>");
  CComPtr<IHTMLDOMNode> p;
  ById(doc, u"p")->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&p));
  view.node = p;
  CDocHelper helper;
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  Doc(doc)->AddRef();
  CComPtr<IHTMLDOMRange> range;
  helper.CreateRange(&range);
  helper.CopyDesignSelectionTo(range);  // no design view: the range stays
  CComBSTR text;
  range->toString(&text);
  EXPECT_EQ(text.Length(), 0u);
  {
    ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
    helper.CopyDesignSelectionTo(range);
    // A null range is not passed to the view, so of the three calls only one arrives.
    helper.CopyDesignSelectionTo(nullptr);
  }
  EXPECT_EQ(view.calls, 1);
  CComBSTR selected;
  range->toString(&selected);
  EXPECT_EQ(U8(CString(static_cast<BSTR>(selected))), "sel");
}

// A page laid out with the fixed-metric measurer: 8 px per narrow character, lines 16 px.
CComPtr<engine::Document> LoadLaidOut(std::u16string_view html) {
  // Fixed metrics make the expected offsets independent of installed fonts, so the tables below
  // can be worked out by hand.
  auto doc = LoadHtml(html);
  doc->layout().setTextMeasurer(engine::CreateFixedMetricMeasurer());
  doc->layout().setViewportSize(800, 600);
  return doc;
}

// A pointer just inside the element, moved right over that many characters of its text.
CMarkupPtr PointerIn(engine::Document* doc, const char16_t* id, LONG chars) {
  CMarkupPtr p;
  p.Create(Doc(doc));
  p->MoveAdjacentToElement(ById(doc, id).m_element, ELEM_ADJ_AfterBegin);
  if (chars) p.MoveRight(chars);
  return p;
}

// Gives expected places as an element and a character count, so a table need not know how many
// positions the tags take up.
LONG PositionIn(engine::Document* doc, const char16_t* id, LONG chars) { return PointerIn(doc, id, chars).GetMarkupPosition(); }

// Two lines in #p: "aaaa bbbb " (offsets 0-9) and "cccc dd" (10-17); one line "yyzz" in #q.
constexpr char16_t kLines[] =
    u"<body style='margin:0'><div id=p style='width:80px'>aaaa bbbb cccc dd</div>"
    u"<div id=q><b id=b>yy</b><i id=i>zz</i></div></body>";

// Points map to 8 px characters and 16 px lines. At y 36 the third line is hit; x 12 is halfway
// between the gaps at 8 and 16, and the left one is expected. x 28 is 12 px into the I, which
// starts at 16, with the same result.
TEST(MarkupPtr, MoveToPointPlacesThePointerUnderThePoint) {
  auto doc = LoadLaidOut(kLines);
  struct Row {
    LONG x, y;
    const char16_t* id;
    LONG chars;
  } rows[] = {
      {19, 5, u"p", 2},    // nearest the gap after two characters
      {3, 20, u"p", 10},   // the start of the second line
      {300, 20, u"p", 17}, // after the end of a line: the line's end
      {12, 36, u"b", 1},   // inside the B of the third line
      {28, 36, u"i", 1},   // inside the I
  };
  for (const Row& row : rows) {
    CMarkupPtr p;
    p.Create(Doc(doc));
    p.MoveToPoint(row.x, row.y);
    EXPECT_EQ(p.GetMarkupPosition(), PositionIn(doc, row.id, row.chars)) << row.x << "," << row.y;
  }
  CMarkupPtr empty;
  empty.MoveToPoint(19, 5);
  EXPECT_TRUE(empty.IsEmpty());
}

// A line move keeps x, not the character count. Offset 16 is six characters into the second line,
// x 48, but "yyzz" is only 32 px wide, so the pointer lands at its end.
TEST(MarkupPtr, LineMovesKeepTheHorizontalPlace) {
  auto doc = LoadLaidOut(kLines);
  struct Row {
    const char16_t* fromId;
    LONG fromChars;
    bool down;
    const char16_t* toId;
    LONG toChars;
  } rows[] = {
      {u"p", 2, true, u"p", 12},   // down a line at the same x
      {u"p", 12, false, u"p", 2},  // and back up
      {u"p", 0, false, u"p", 0},   // no line above: stays
      {u"p", 3, true, u"p", 13},
      {u"p", 16, true, u"i", 2},   // x 48 is past the end of "yyzz": the line's end
      {u"i", 1, false, u"p", 13},  // x 24
      {u"b", 1, true, u"b", 1},    // no line below: stays
  };
  for (const Row& row : rows) {
    CMarkupPtr p = PointerIn(doc, row.fromId, row.fromChars);
    // MoveCaretRight is the move one line down and MoveCaretLeft the move one line up; neither is
    // a character step, as the first row shows by going from offset 2 to 12.
    if (row.down)
      p.MoveCaretRight();
    else
      p.MoveCaretLeft();
    EXPECT_EQ(p.GetMarkupPosition(), PositionIn(doc, row.toId, row.toChars))
        << U8(CString(row.fromId)) << " " << row.fromChars << (row.down ? " down" : " up");
  }
  CMarkupPtr empty;
  // Without a pointer both line moves do nothing and create none.
  empty.MoveLineDown();
  empty.MoveLineUp();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(MarkupPtr, LineMovesInABoxAwayFromTheViewEdge) {
  // The line information measures x from the flow box; the move must read it the same way.
  auto doc = LoadLaidOut(u"<body style='margin:0'><div style='margin-left:40px'>"
                         u"<div id=p style='width:80px'>aaaa bbbb cccc dd</div></div></body>");
  // Offset 2 is at x 16 in the box but 56 in the view. Taking 56 as a distance from the box would
  // end seven characters into the second line, at offset 17.
  CMarkupPtr p = PointerIn(doc, u"p", 2);
  p.MoveLineDown();
  EXPECT_EQ(p.GetMarkupPosition(), PositionIn(doc, u"p", 12));
}

TEST(MarkupPtr, LineMoveNeverRestsBetweenTwoTags) {
  // At x 16 the middle line offers only the place between the end tag of I and the start
  // tag of U; a line move goes on by one character in its own direction.
  auto doc = LoadLaidOut(u"<body style='margin:0'><div id=top>aaaa</div>"
                         u"<div id=row><i style='display:inline-block;width:16px;height:16px'></i>"
                         u"<u style='display:inline-block;width:16px;height:16px'></u></div>"
                         u"<div id=bottom>kkkk</div></body>");
  CMarkupPtr down = PointerIn(doc, u"top", 2);
  down.MoveLineDown();
  // From the gap between the two tags, one more character to the right leaves the row and passes
  // the first k. The upward move goes left instead and passes the last a of the top line, ending
  // at offset 3.
  EXPECT_EQ(down.GetMarkupPosition(), PositionIn(doc, u"bottom", 1));
  CMarkupPtr up = PointerIn(doc, u"bottom", 2);
  up.MoveLineUp();
  EXPECT_EQ(up.GetMarkupPosition(), PositionIn(doc, u"top", 3));
}

TEST(MarkupPtr, ComputedStyleAndFontSizeAtThePointer) {
  auto doc = LoadLaidOut(u"<head><style>body { font-size: 12pt }</style></head><body><p id=a>x</p>"
                         u"<p id=b style='font-size: 12.5pt'>y<b id=c style='font-size: 15pt'>z</b></p></body>");
  struct Row {
    const char16_t* id;
    int points;
  } rows[] = {{u"a", 12}, {u"b", 12}, {u"c", 15}};
  // #a inherits its 12 points from the body; in #b the half point of 12.5 is dropped, not rounded
  // up.
  for (const Row& row : rows) EXPECT_EQ(PointerIn(doc, row.id, 0).GetFontSizePt(), row.points) << U8(CString(row.id));
  CMarkupPtr p = PointerIn(doc, u"c", 0);
  CComPtr<IHTMLComputedStyle> computed;
  p.GetComputedStyle(&computed);
  ASSERT_TRUE(computed);
  LONG weight = 0;
  computed->get_fontWeight(&weight);
  // 700 comes from the default bold of the B element, since the page sets no weight.
  EXPECT_EQ(weight, 700);
  CMarkupPtr empty;
  // An empty pointer reports size 0 and leaves the style result null.
  EXPECT_EQ(empty.GetFontSizePt(), 0);
  CComPtr<IHTMLComputedStyle> none;
  empty.GetComputedStyle(&none);
  EXPECT_FALSE(none);
}

}  // namespace
