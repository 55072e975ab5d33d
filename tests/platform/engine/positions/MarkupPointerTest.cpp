// Markup pointers through the COM surface: contexts stepping right and left, text
// runs, scopes, character moves, comparisons, copies, markup positions.
#include <gtest/gtest.h>

#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// The page has one of each kind of item a pointer can pass: elements with scope, text, and three
// without scope (BR, the comment and the COMMENT element). A start or end tag and a character each
// count as one position, an item without scope as two. The content of BODY thus spans 15
// positions: 7 for P, 6 for the three without scope and 2 for de.
const char16_t* kMarkupPointerPage =
    u"<html><head></head><body id=body><p id=p>ab<b id=b>c</b></p><br><!--x--><comment id=m></comment>de</body></html>";

struct Step {
  MARKUP_CONTEXT_TYPE context;
  std::string what;  // tag name (upper case) or the text passed
  LONG cch;
  long advance;  // how far the markup position moves
};

// A step at the document's edge has no element, so null gives the empty string that the expected
// tables list for it.
std::string Name(IHTMLElement* e) { return e ? GetText<IHTMLElement>(e, &IHTMLElement::get_tagName) : ""; }

// Moves the pointer to the edge of the document in one direction and records each step. The
// pointer is left at that edge. The guard ends the loop if the edge is never reported.
std::vector<Step> Walk(IMarkupPointer* p, bool right) {
  std::vector<Step> steps;
  for (int guard = 0; guard < 100; ++guard) {
    LONG before = 0, after = 0;
    p->GetMarkupPosition(&before);
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    CComPtr<IHTMLElement> element;
    // The count works both ways: -1 going in sets no limit, and what comes out is the number of
    // characters passed. The buffer must therefore hold the longest run of the page.
    LONG cch = -1;
    OLECHAR text[64] = {};
    HRESULT hr = right ? p->Right(TRUE, &context, &element, &cch, text) : p->Left(TRUE, &context, &element, &cch, text);
    EXPECT_EQ(hr, S_OK);
    p->GetMarkupPosition(&after);
    // The string is built from the count, so the text need not be terminated.
    std::string what = context == CONTEXT_TYPE_Text ? Narrow(std::u16string(text, static_cast<size_t>(cch))) : Name(element);
    // For steps over tags the count is recorded as 0, whatever the call left in it. The advance is
    // signed, so it comes out negative when walking left.
    steps.push_back({context, what, context == CONTEXT_TYPE_Text ? cch : 0, after - before});
    // The check comes after the step is stored, so each table ends with a None step that moves by
    // 0.
    if (context == CONTEXT_TYPE_None) break;
  }
  return steps;
}

void ExpectSteps(const std::vector<Step>& got, const std::vector<Step>& want) {
  // A differing size leaves this function before the loop, which would otherwise index past the
  // end of got. The calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].context, want[i].context);
    EXPECT_EQ(got[i].what, want[i].what);
    EXPECT_EQ(got[i].cch, want[i].cch);
    EXPECT_EQ(got[i].advance, want[i].advance);
  }
}

}  // namespace

TEST(MarkupPointer, StepsRightThroughEveryKindOfItem) {
  auto doc = Load(kMarkupPointerPage);
  // The walk starts inside BODY, so HEAD is not met, but it runs on past the end tags of BODY and
  // HTML to the end of the document.
  auto p = PointerBy(doc, u"body", ELEM_ADJ_AfterBegin);
  ExpectSteps(Walk(p, true), {
                                 {CONTEXT_TYPE_EnterScope, "P", 0, 1},
                                 {CONTEXT_TYPE_Text, "ab", 2, 2},
                                 {CONTEXT_TYPE_EnterScope, "B", 0, 1},
                                 {CONTEXT_TYPE_Text, "c", 1, 1},
                                 {CONTEXT_TYPE_ExitScope, "B", 0, 1},
                                 {CONTEXT_TYPE_ExitScope, "P", 0, 1},
                                 {CONTEXT_TYPE_NoScope, "BR", 0, 2},
                                 {CONTEXT_TYPE_NoScope, "!", 0, 2},
                                 {CONTEXT_TYPE_NoScope, "COMMENT", 0, 2},
                                 {CONTEXT_TYPE_Text, "de", 2, 2},
                                 {CONTEXT_TYPE_ExitScope, "BODY", 0, 1},
                                 {CONTEXT_TYPE_ExitScope, "HTML", 0, 1},
                                 {CONTEXT_TYPE_None, "", 0, 0},
                             });
}

// Enter and exit follow the direction of travel, not the kind of tag. Going left, the end tag of B
// is met first and enters its scope, and its start tag leaves it. The empty HEAD gives an enter
// followed at once by an exit.
TEST(MarkupPointer, StepsLeftThroughEveryKindOfItem) {
  auto doc = Load(kMarkupPointerPage);
  auto p = PointerBy(doc, u"body", ELEM_ADJ_BeforeEnd);
  ExpectSteps(Walk(p, false), {
                                  {CONTEXT_TYPE_Text, "de", 2, -2},
                                  {CONTEXT_TYPE_NoScope, "COMMENT", 0, -2},
                                  {CONTEXT_TYPE_NoScope, "!", 0, -2},
                                  {CONTEXT_TYPE_NoScope, "BR", 0, -2},
                                  {CONTEXT_TYPE_EnterScope, "P", 0, -1},
                                  {CONTEXT_TYPE_EnterScope, "B", 0, -1},
                                  {CONTEXT_TYPE_Text, "c", 1, -1},
                                  {CONTEXT_TYPE_ExitScope, "B", 0, -1},
                                  {CONTEXT_TYPE_Text, "ab", 2, -2},
                                  {CONTEXT_TYPE_ExitScope, "P", 0, -1},
                                  {CONTEXT_TYPE_ExitScope, "BODY", 0, -1},
                                  {CONTEXT_TYPE_EnterScope, "HEAD", 0, -1},
                                  {CONTEXT_TYPE_ExitScope, "HEAD", 0, -1},
                                  {CONTEXT_TYPE_ExitScope, "HTML", 0, -1},
                                  {CONTEXT_TYPE_None, "", 0, 0},
                              });
}

TEST(MarkupPointer, PeekDoesNotMoveAndTextRunsCrossTextNodes) {
  auto doc = Load(u"<body><p id=p>ab</p></body>");
  Element* p = doc->elementById(u"p");
  Document::InsertNode(p, doc->createTextNode(u"cd"), nullptr);
  // The empty node in the middle must not end the run: four text nodes read as one run of six
  // characters.
  Document::InsertNode(p, doc->createTextNode(u""), nullptr);
  Document::InsertNode(p, doc->createTextNode(u"ef"), nullptr);
  auto ptr = PointerBy(doc, u"p", ELEM_ADJ_AfterBegin);

  MARKUP_CONTEXT_TYPE context;
  LONG cch = -1;
  OLECHAR text[8] = {};
  // With FALSE the call reports what lies ahead without moving. The element is not wanted here, so
  // null is passed for it.
  ASSERT_EQ(ptr->Right(FALSE, &context, nullptr, &cch, text), S_OK);
  EXPECT_EQ(context, CONTEXT_TYPE_Text);
  EXPECT_EQ(cch, 6);
  EXPECT_EQ(std::u16string(text, 6), u"abcdef");
  EXPECT_EQ(Marked(doc, {ptr}), "<p>|abcdef</p>");

  // A limited move passes at most that many characters, and never the run's end.
  cch = 3;
  ptr->Right(TRUE, &context, nullptr, &cch, text);
  EXPECT_EQ(cch, 3);
  EXPECT_EQ(std::u16string(text, 3), u"abc");
  cch = 10;
  // Ten are asked for but three are left, so the count comes back as 3. Passing no buffer still
  // moves the pointer.
  ptr->Right(TRUE, &context, nullptr, &cch, nullptr);
  EXPECT_EQ(cch, 3);
  EXPECT_EQ(Marked(doc, {ptr}), "<p>abcdef|</p>");
  // Left text comes in document order.
  cch = 4;
  // From offset 6 four characters back lead to offset 2, and the buffer reads cdef, not reversed.
  ptr->Left(TRUE, &context, nullptr, &cch, text);
  EXPECT_EQ(std::u16string(text, 4), u"cdef");
  EXPECT_EQ(Marked(doc, {ptr}), "<p>ab|cdef</p>");
  // A null count passes the whole run.
  ptr->Left(TRUE, &context, nullptr, nullptr, nullptr);
  EXPECT_EQ(Marked(doc, {ptr}), "<p>|abcdef</p>");
}

TEST(MarkupPointer, AdjacencyAndScope) {
  auto doc = Load(kMarkupPointerPage);
  // The scope is the element that directly holds the place. Just outside B that is P, just inside
  // it is B, and on either side of the COMMENT element it is BODY. Nothing in the loop changes the
  // page, so the rows can share it.
  struct Case {
    const char16_t* id;
    ELEMENT_ADJACENCY adj;
    const char* marked;
    const char* scope;
  } cases[] = {
      {u"b", ELEM_ADJ_BeforeBegin, "<p>ab|<b>c</b></p><br/><!/><comment/>de", "P"},
      {u"b", ELEM_ADJ_AfterBegin, "<p>ab<b>|c</b></p><br/><!/><comment/>de", "B"},
      {u"b", ELEM_ADJ_BeforeEnd, "<p>ab<b>c|</b></p><br/><!/><comment/>de", "B"},
      {u"b", ELEM_ADJ_AfterEnd, "<p>ab<b>c</b>|</p><br/><!/><comment/>de", "P"},
      {u"m", ELEM_ADJ_BeforeBegin, "<p>ab<b>c</b></p><br/><!/>|<comment/>de", "BODY"},
      {u"m", ELEM_ADJ_AfterEnd, "<p>ab<b>c</b></p><br/><!/><comment/>|de", "BODY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked);
    auto p = PointerBy(doc, c.id, c.adj);
    EXPECT_EQ(Marked(doc, {p}), c.marked);
    CComPtr<IHTMLElement> scope;
    ASSERT_EQ(p->CurrentScope(&scope), S_OK);
    EXPECT_EQ(Name(scope), c.scope);
  }
  // No inside for an element without scope; no scope at the document's start.
  auto p = NewPointer(doc);
  EXPECT_EQ(p->MoveAdjacentToElement(doc->elementById(u"m"), ELEM_ADJ_AfterBegin), E_INVALIDARG);
  CComPtr<IHTMLElement> scope;
  // The refused move has left the pointer at the start of the document, where there is no
  // enclosing element. That is a success with a null result, not an error.
  EXPECT_EQ(p->CurrentScope(&scope), S_OK);
  EXPECT_EQ(scope.p, nullptr);
  // An element outside the page gives no place.
  CComPtr<Element> loose = doc->createElement(u"span");
  EXPECT_EQ(p->MoveAdjacentToElement(loose, ELEM_ADJ_BeforeBegin), E_INVALIDARG);
}

TEST(MarkupPointer, MoveUnitPassesTagsUntilOneCharacter) {
  auto doc = Load(u"<body id=body><p>a</p><p><b>xy</b></p></body>");
  auto p = PointerBy(doc, u"body", ELEM_ADJ_AfterBegin);
  // The move passes the start tag of P and then the a, and stops right behind that character. It
  // does not run on to the next one; the tags in between are passed by the following call.
  EXPECT_EQ(p->MoveUnit(MOVEUNIT_NEXTCHAR), S_OK);
  EXPECT_EQ(Marked(doc, {p}), "<p>a|</p><p><b>xy</b></p>");
  EXPECT_EQ(p->MoveUnit(MOVEUNIT_NEXTCHAR), S_OK);
  EXPECT_EQ(Marked(doc, {p}), "<p>a</p><p><b>x|y</b></p>");
  // Back from inside BODY before its end tag: over two end tags and one character.
  auto q = PointerBy(doc, u"body", ELEM_ADJ_BeforeEnd);
  EXPECT_EQ(q->MoveUnit(MOVEUNIT_PREVCHAR), S_OK);
  EXPECT_EQ(Marked(doc, {q}), "<p>a</p><p><b>x|y</b></p>");
  // At the end of the document there is no character: the pointer stays.
  auto end = NewPointer(doc);
  end->MoveToContainer(Container(doc), FALSE);
  LONG before = 0, after = 0;
  end->GetMarkupPosition(&before);
  // The move fails as a whole, so the place is compared before and after to show that the pointer
  // has not gone part of the way.
  EXPECT_EQ(end->MoveUnit(MOVEUNIT_NEXTCHAR), E_FAIL);
  end->GetMarkupPosition(&after);
  EXPECT_EQ(before, after);
}

TEST(MarkupPointer, ComparisonsCopiesAndOwners) {
  auto doc = Load(u"<body><p id=p>abc</p></body>");
  auto a = PointerAt(doc, u"abc", 1);
  auto b = NewPointer(doc);
  ASSERT_EQ(b->MoveToPointer(a), S_OK);
  BOOL r = FALSE;
  a->IsEqualTo(b, &r);
  EXPECT_TRUE(r);
  a->IsLeftOf(b, &r);
  // The variable still holds TRUE from the call before, so a FALSE here has to come from this
  // call.
  EXPECT_FALSE(r);
  b->IsLeftOf(a, &r);
  EXPECT_FALSE(r);
  a->IsLeftOfOrEqualTo(b, &r);
  EXPECT_TRUE(r);
  // The copy is independent.
  b->MoveUnit(MOVEUNIT_NEXTCHAR);
  EXPECT_EQ(Marked(doc, {a}), "<p>a|bc</p>");
  // The copy now stands at offset 2 and the first pointer still at 1, so the strict comparisons
  // can succeed.
  a->IsLeftOf(b, &r);
  EXPECT_TRUE(r);
  b->IsRightOf(a, &r);
  EXPECT_TRUE(r);
  a->IsRightOfOrEqualTo(b, &r);
  EXPECT_FALSE(r);
  // The end of a text node and the gap after it are one place.
  auto c = PointerBy(doc, u"p", ELEM_ADJ_BeforeEnd);
  // One pointer is given by the end of P and the other by offset 3 of its text. They are reached
  // differently, but no character or tag lies between them, so they must compare as equal.
  auto d = PointerAt(doc, u"abc", 3);
  c->IsEqualTo(d, &r);
  EXPECT_TRUE(r);

  CComPtr<IHTMLDocument2> owner;
  ASSERT_EQ(a->OwningDoc(&owner), S_OK);
  // IsEqualObject compares the IUnknown of both sides, which is how COM defines identity; plain
  // interface pointers to one object may differ.
  EXPECT_TRUE(owner.IsEqualObject(static_cast<IHTMLDocument2*>(doc)));
  CComPtr<IMarkupContainer> container;
  ASSERT_EQ(a->GetContainer(&container), S_OK);
  CComPtr<IHTMLDocument2> containerDoc;
  container->OwningDoc(&containerDoc);
  EXPECT_TRUE(containerDoc.IsEqualObject(static_cast<IHTMLDocument2*>(doc)));
  // The services and the container share the document's identity.
  EXPECT_TRUE(CComPtr<IUnknown>(container).IsEqualObject(static_cast<IHTMLDocument2*>(doc)));

  // Pointers of two documents do not compare; unpositioned ones neither.
  auto other = Load(u"<body>x</body>");
  auto e = NewPointer(other);
  EXPECT_EQ(a->IsLeftOf(e, &r), E_INVALIDARG);
  CComPtr<IMarkupPointer> fresh;
  // A pointer made directly by the services has no place yet, unlike those NewPointer returns.
  Services(doc)->CreateMarkupPointer(&fresh);
  BOOL positioned = TRUE;
  fresh->IsPositioned(&positioned);
  EXPECT_FALSE(positioned);
  EXPECT_EQ(a->IsLeftOf(fresh, &r), E_UNEXPECTED);
  LONG pos = 0;
  // The variable starts at 0, so the -1 checked next shows that the failing call also writes its
  // result.
  EXPECT_EQ(fresh->GetMarkupPosition(&pos), E_UNEXPECTED);
  EXPECT_EQ(pos, -1);
}

TEST(MarkupPointer, PointersOutliveTheirDocument) {
  // Declared outside the block so that it lives on when the page's holder is released at the
  // block's end. The pointer must not keep the page alive by itself.
  CComPtr<IMarkupPointer> p;
  {
    auto doc = Load(u"<body><p>abc</p></body>");
    p = PointerAt(doc, u"abc", 1);
  }
  CComPtr<IHTMLDocument2> owner;
  EXPECT_EQ(p->OwningDoc(&owner), E_FAIL);
  BOOL r = FALSE;
  // Asking whether it is positioned still succeeds once the page is gone; the answer is simply no.
  EXPECT_EQ(p->IsPositioned(&r), S_OK);
  EXPECT_FALSE(r);
}

// The page's own caret and selection may stand at the page's own level (before its root
// element): they hold no reference to the page, which goes when its last holder lets it go
// instead of living on with everything in it.
TEST(MarkupPointer, ThePagesOwnCaretAndSelectionAtThePagesLevelLetThePageGo) {
  for (const bool caret : {true, false}) {
    SCOPED_TRACE(caret ? "caret" : "selection");
    // This pointer is the witness: it does not hold the page, so OwningDoc failing on it after the
    // block shows that the page really went.
    CComPtr<IMarkupPointer> p;
    {
      auto doc = Load(u"<body><p>abc</p></body>");
      p = PointerAt(doc, u"abc", 1);
      if (caret) {
        // The boundary's node is the document itself. A counted reference to it from the page's
        // own caret would close a cycle, and the page would never be released.
        PaintStateOf(doc).caret.moveTo(Boundary{doc.p, 0});
      } else {
        CComPtr<IMarkupPointer> start = PointerAt(doc, u"abc", 0);
        CComPtr<IHTMLDocument2> page(doc.p);
        CComQIPtr<IMarkupContainer> container(page);
        ASSERT_TRUE(container);
        // TRUE moves the pointer to the start of the container, which is the page's own level, in
        // front of the root element.
        ASSERT_EQ(start->MoveToContainer(container, TRUE), S_OK);
        CComPtr<IHTMLSelectionObject> selection;
        ASSERT_EQ(page->get_selection(&selection), S_OK);
        CComQIPtr<IMarkupServices> services(page);
        ASSERT_TRUE(services);
        CComPtr<IHTMLTxtRange> range;
        CComPtr<IDispatch> made;
        ASSERT_EQ(selection->createRange(&made), S_OK);
        range = CComQIPtr<IHTMLTxtRange>(made);
        ASSERT_TRUE(range);
        ASSERT_EQ(services->MoveRangeToPointers(start, p, range), S_OK);
        // Selecting makes the range the page's selection. The local smart pointers all go at the
        // end of this branch, so what the page itself keeps is left to hold it.
        ASSERT_EQ(range->select(), S_OK);
      }
    }
    CComPtr<IHTMLDocument2> owner;
    EXPECT_EQ(p->OwningDoc(&owner), E_FAIL);
  }
}

TEST(MarkupServices, CreateInsertAndRemoveElements) {
  auto doc = Load(u"<body><p id=p>abcdef<b>gh</b></p></body>");
  auto services = Services(doc);
  CComPtr<IHTMLElement> span;
  ASSERT_EQ(services->CreateElement(TAGID_SPAN, const_cast<OLECHAR*>(u"id='s' class=\"k\""), &span), S_OK);
  // The attributes were given with mixed quotes and come back in double quotes, so they were
  // parsed and not just carried along as a string.
  EXPECT_EQ(GetText<IHTMLElement>(span, &IHTMLElement::get_outerHTML), "<span id=\"s\" class=\"k\"></span>");
  CComPtr<IHTMLElement> other;
  EXPECT_EQ(services->CreateElement(TAGID_NULL, nullptr, &other), E_INVALIDARG);
  // The element takes in what lies between the pointers.
  auto start = PointerAt(doc, u"abcdef", 1), finish = PointerAt(doc, u"abcdef", 4);
  // Offsets 1 to 4 of abcdef enclose bcd. The text is split there: start stays in front of the new
  // element and finish ends up behind it.
  ASSERT_EQ(services->InsertElement(span, start, finish), S_OK);
  EXPECT_EQ(Marked(doc, {start, finish}), "<p>a|<span>bcd</span>|ef<b>gh</b></p>");
  // One that would cross a tag is refused and changes nothing.
  CComPtr<IHTMLElement> second;
  services->CreateElement(TAGID_SPAN, nullptr, &second);
  // The split has made ef a text node of its own, directly in P, while gh lies inside B. An
  // element from one to the other would have to cut through the start tag of B.
  auto a = PointerAt(doc, u"ef", 1), b = PointerAt(doc, u"gh", 1);
  EXPECT_EQ(services->InsertElement(second, a, b), E_INVALIDARG);
  EXPECT_EQ(services->InsertElement(span, a, a), E_INVALIDARG);  // already in the page
  EXPECT_EQ(Marked(doc, {}), "<p>a<span>bcd</span>ef<b>gh</b></p>");
  // Remove takes out everything between two pointers, keeping the cut ends.
  auto from = PointerAt(doc, u"bcd", 2), to = PointerAt(doc, u"gh", 1);
  // What goes is d, ef and g. SPAN and B both stay, as each is cut by one end of the range, and
  // they are not joined.
  EXPECT_EQ(services->Remove(to, from), S_OK);  // in either order
  EXPECT_EQ(Marked(doc, {}), "<p>a<span>bc</span><b>h</b></p>");
}

TEST(MarkupServices, ParseStringAndCopyReplaceTheWholePage) {
  // The whole content of the container is removed, the new page is parsed into a
  // container of its own and copied to where the old content began.
  auto doc = Load(u"<html><head><style>p { color: red }</style></head><body><p id=old>old</p></body></html>");
  auto services = Services(doc);
  CComPtr<IMarkupPointer> p1 = NewPointer(doc), p2 = NewPointer(doc), p3 = NewPointer(doc), p4 = NewPointer(doc);
  ASSERT_EQ(p2->MoveToContainer(Container(doc), FALSE), S_OK);
  // The first pointer was never moved and marks the start of the document, the second its end, so
  // this empties the page down to the root element.
  ASSERT_EQ(services->Remove(p1, p2), S_OK);
  EXPECT_EQ(doc->documentElement(), nullptr);
  CComPtr<IMarkupContainer> parsed;
  const char16_t* page =
      u"<!DOCTYPE html><html><head><style>b { color: blue }</style></head>"
      u"<body><p id=new>new <b id=b>x</b></p></body></html>";
  // The last two pointers were made for this document, but the call moves them to the start and
  // end of the new container, where they enclose the parsed page.
  ASSERT_EQ(services->ParseString(const_cast<OLECHAR*>(page), 0, &parsed, p3, p4), S_OK);
  ASSERT_NE(parsed.p, nullptr);
  EXPECT_FALSE(CComPtr<IUnknown>(parsed).IsEqualObject(static_cast<IHTMLDocument2*>(doc)));
  LONG a = -1, b = -1;
  p3->GetMarkupPosition(&a);
  p4->GetMarkupPosition(&b);
  EXPECT_EQ(a, 0);
  EXPECT_GT(b, a);
  // The first pointer has stayed at the place where the old content began and serves as the
  // target.
  ASSERT_EQ(services->Copy(p3, p4, p1), S_OK);
  EXPECT_EQ(Narrow(OuterHtml(doc)),
            "<!DOCTYPE html><html><head><style>b { color: blue }</style></head>"
            "<body><p id=\"new\">new <b id=\"b\">x</b></p></body></html>");
  ASSERT_NE(doc->body(), nullptr);
  EXPECT_EQ(doc->elementById(u"old"), nullptr);
  // The copy is the page's own: its style applies, its geometry is there.
  CComPtr<IHTMLCurrentStyle> current;
  // The new rule colours B blue, while the old one applied to P and was red, so blue shows that
  // the copied style sheet is in force.
  ASSERT_EQ(doc->elementById(u"b")->get_currentStyle(&current), S_OK);
  CComVariant color;
  current->getAttribute(CComBSTR(u"color"), 0, &color);
  EXPECT_EQ(Narrow(CString(color).str()), "blue");
  LONG width = 0;
  // A width above zero needs a layout of the new content, so the copied nodes have to be laid out
  // as part of this page.
  doc->elementById(u"new")->get_offsetWidth(&width);
  EXPECT_GT(width, 0);
}

TEST(MarkupServices, CopyPutsACopyAtTheTarget) {
  auto doc = Load(u"<body><p id=p>ab<b>cd</b>ef</p><div id=d>gh</div></body>");
  auto services = Services(doc);
  auto from = PointerAt(doc, u"ab", 1), to = PointerAt(doc, u"cd", 1), at = PointerAt(doc, u"gh", 1);
  // The range takes b and the c inside B. The copy gets a B of its own around c, the source stays
  // as it was, and the target pointer remains in front of what was put in.
  ASSERT_EQ(services->Copy(to, from, at), S_OK);  // in either order
  EXPECT_EQ(Marked(doc, {at}), "<p>ab<b>cd</b>ef</p><div>g|b<b>c</b>h</div>");
  // A second root element cannot go in beside the page's own.
  CComPtr<IMarkupContainer> parsed;
  CComPtr<IMarkupPointer> s = NewPointer(doc), f = NewPointer(doc), top = NewPointer(doc);
  services->ParseString(const_cast<OLECHAR*>(u"<p>x</p>"), 0, &parsed, s, f);
  // The new pointers enclose all of the parsed container, its root element included, and the
  // target stands at the page's own level, which already has a root.
  EXPECT_EQ(services->Copy(s, f, top), E_INVALIDARG);
  EXPECT_EQ(Marked(doc, {}), "<p>ab<b>cd</b>ef</p><div>gb<b>c</b>h</div>");
  // Pointers of another container cannot be the target.
  EXPECT_EQ(services->Copy(from, to, s), E_INVALIDARG);
}
