// The document's selection and its edit services.
#include <gtest/gtest.h>

#include "platform/engine/positions/EditServices.h"
#include "platform/engine/positions/MarkupState.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Exercises one document's selection from both sides: it is set through the edit services, a text
// range's select or a DOM range, and read back through the selection object's type and a newly
// created range. The document holds the shared state, so the helpers fetch their interface from it
// on each call and see what any earlier route left there. Designers are registered through the
// edit services interface, while events are sent with a static call that is given only the
// document.
CComPtr<IHTMLEditServices> Edit(Document* doc) {
  CComQIPtr<IServiceProvider> sp(static_cast<IHTMLDocument2*>(doc));
  CComPtr<IHTMLEditServices> edit;
  EXPECT_EQ(sp->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, reinterpret_cast<void**>(&edit)), S_OK);
  return edit;
}

// "None" is the answer for a caret as well as for no selection, so a test that must tell the two
// apart reads selectionType() from the markup state.
std::string Type(Document* doc) {
  CComPtr<IHTMLSelectionObject> sel;
  doc->get_selection(&sel);
  return GetText<IHTMLSelectionObject>(sel, &IHTMLSelectionObject::get_type);
}

// A designer that records its id for each event before it is handled. The log is held by reference
// and shared, so the order of ids in it is the order in which designers were asked, and it must
// outlive the last event sent.
struct Designer : CRefCounted, IHTMLEditDesigner {
  QV_IUNKNOWN_MEMBERS
  Designer(std::vector<int>& log, int id, bool handles) : log(log), id(id), handles(handles) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    // Both accepted ids get the same pointer, so the object keeps one COM identity.
    if (riid != IID_IUnknown && riid != IID_IHTMLEditDesigner) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLEditDesigner*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT PreHandleEvent(DISPID, IHTMLEventObj*) override {
    log.push_back(id);
    // S_OK claims the event and S_FALSE passes it on to the next designer.
    return handles ? S_OK : S_FALSE;
  }
  HRESULT PostHandleEvent(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT TranslateAccelerator(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostEditorEventNotify(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  std::vector<int>& log;
  int id;
  bool handles;
};

}  // namespace

TEST(Selection, SelectRangeSetsTheTypeAndEmptyClearsIt) {
  auto doc = Load(u"<body><p>ab<img id=i>cd</p></body>");
  EXPECT_EQ(Type(doc), "None");
  auto edit = Edit(doc);
  // One character into each text: the span runs from after "a" to after "c", and the picture
  // between adds no text, hence "bc".
  auto a = PointerAt(doc, u"ab", 1), b = PointerAt(doc, u"cd", 1);
  ASSERT_EQ(edit->SelectRange(a, b, SELECTION_TYPE_Text), S_OK);
  EXPECT_EQ(Type(doc), "Text");
  CComPtr<IHTMLSelectionObject> sel;
  doc->get_selection(&sel);
  CComPtr<IDispatch> range;
  ASSERT_EQ(sel->createRange(&range), S_OK);
  CComQIPtr<IHTMLTxtRange> text(range);
  ASSERT_NE(text.p, nullptr);
  EXPECT_EQ(GetText<IHTMLTxtRange>(text, &IHTMLTxtRange::get_text), "bc");
  // The selection is live: text typed before it moves it along.
  static_cast<TextNode*>(FindText(doc, u"ab"))->replaceText(0, 0, u"ZZ");
  CComPtr<IDispatch> again;
  sel->createRange(&again);
  EXPECT_EQ(GetText<IHTMLTxtRange>(CComQIPtr<IHTMLTxtRange>(again), &IHTMLTxtRange::get_text), "bc");

  auto before = PointerBy(doc, u"i", ELEM_ADJ_BeforeBegin), after = PointerBy(doc, u"i", ELEM_ADJ_AfterEnd);
  ASSERT_EQ(edit->SelectRange(before, after, SELECTION_TYPE_Control), S_OK);
  EXPECT_EQ(Type(doc), "Control");
  // Both ends at one place make a caret, which replaces the control selection and reads as "None".
  ASSERT_EQ(edit->SelectRange(a, a, SELECTION_TYPE_Caret), S_OK);
  EXPECT_EQ(Type(doc), "None");
  // Selects text again so that empty() has something to clear.
  edit->SelectRange(a, b, SELECTION_TYPE_Text);
  ASSERT_EQ(sel->empty(), S_OK);
  EXPECT_EQ(Type(doc), "None");
  // A text range's select makes the selection too.
  CComPtr<IDispatch> none;
  // Asked after empty(), createRange still has to give a text range, or there would be nothing to
  // call select on.
  sel->createRange(&none);
  CComQIPtr<IHTMLTxtRange>(none)->select();
  EXPECT_EQ(Type(doc), "Text");
}

TEST(Selection, DesignersSeeEventsLatestFirst) {
  auto doc = Load(u"<body>x</body>");
  auto edit = Edit(doc);
  std::vector<int> log;
  CComPtr<Designer> first(new Designer(log, 1, false)), second(new Designer(log, 2, false)), third(new Designer(log, 3, true));
  edit->AddDesigner(first);
  edit->AddDesigner(second);
  // Neither designer handles the event, so both are asked and the result is S_FALSE.
  EXPECT_EQ(EditServices::PreHandleEvent(doc, 1, nullptr), S_FALSE);
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
  log.clear();
  edit->AddDesigner(third);
  EXPECT_EQ(EditServices::PreHandleEvent(doc, 1, nullptr), S_OK);  // the handler stops the chain
  EXPECT_EQ(log, (std::vector<int>{3}));
  EXPECT_EQ(edit->RemoveDesigner(third), S_OK);
  EXPECT_EQ(edit->RemoveDesigner(third), E_INVALIDARG);
  // Adding one again does not make it see events twice.
  edit->AddDesigner(first);
  log.clear();
  EditServices::PreHandleEvent(doc, 1, nullptr);
  // Adding the first designer again moved it to the latest place: the order was 2, 1 and is now 1,
  // 2.
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

namespace {

// Returned as IDispatch because the kind of range follows the selection: text range or control
// range. Callers query for the one they expect.
CComPtr<IDispatch> SelectedRange(Document* doc) {
  CComPtr<IHTMLSelectionObject> sel;
  doc->get_selection(&sel);
  CComPtr<IDispatch> range;
  EXPECT_EQ(sel->createRange(&range), S_OK);
  return range;
}

// A selection that gives no text range yields a marker text, so a comparison fails with a readable
// message.
std::string SelectedText(Document* doc) {
  CComQIPtr<IHTMLTxtRange> text(SelectedRange(doc));
  return text ? GetText<IHTMLTxtRange>(text, &IHTMLTxtRange::get_text) : "(no text range)";
}

}  // namespace

TEST(Selection, GetSelectionAddsADomRangeOnlyToAnEmptySelection) {
  auto doc = Load(u"<body><p>abcd</p><p>efgh</p></body>");
  CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(doc));
  CComPtr<IHTMLDOMRange> first, second;
  ranges->createRange(&first);
  ranges->createRange(&second);
  // Offsets 1 to 3 in "abcd" cover "bc".
  first->setStart(FindText(doc, u"abcd"), 1);
  first->setEnd(FindText(doc, u"abcd"), 3);
  second->selectNodeContents(FindText(doc, u"efgh"));
  CComPtr<IHTMLSelection> selection;
  ASSERT_EQ(doc->getSelection(&selection), S_OK);
  ASSERT_EQ(selection->addRange(first), S_OK);
  EXPECT_EQ(Type(doc), "Text");
  EXPECT_EQ(SelectedText(doc), "bc");
  selection->addRange(second);  // the selection holds a range already
  EXPECT_EQ(SelectedText(doc), "bc");
  ASSERT_EQ(selection->removeAllRanges(), S_OK);
  EXPECT_EQ(Type(doc), "None");
  // The same range that was ignored above is taken now, which shows that the existing selection
  // was the reason.
  selection->addRange(second);
  EXPECT_EQ(SelectedText(doc), "efgh");
  // Clearing and adding makes any range the selection; a collapsed one is a caret.
  selection->removeAllRanges();
  // Collapses to the end, offset 3, after "c".
  first->collapse(VARIANT_FALSE);
  selection->addRange(first);
  EXPECT_EQ(Type(doc), "None");
  EXPECT_EQ(doc->markupState().selectionType(), SELECTION_TYPE_Caret);
  // Ranges of another page, and things that are not ranges, are not taken.
  auto other = Load(u"<body>x</body>");
  CComQIPtr<IDocumentRange> otherRanges(static_cast<IHTMLDocument2*>(other));
  CComPtr<IHTMLDOMRange> far;
  otherRanges->createRange(&far);
  // The caret must go first, or the next range would be ignored because of it and not because of
  // its page.
  selection->removeAllRanges();
  // A range of another page is ignored with S_OK, while an object that is no range fails with
  // E_INVALIDARG.
  EXPECT_EQ(selection->addRange(far), S_OK);
  EXPECT_EQ(doc->markupState().selectionType(), SELECTION_TYPE_None);
  EXPECT_EQ(selection->addRange(static_cast<IHTMLDOMNode*>(doc->body())), E_INVALIDARG);
}

TEST(Selection, AControlSelectionGivesAControlRangeWithOneElementSegment) {
  auto doc = Load(u"<body><p>ab<img id=i>cd</p></body>");
  auto before = PointerBy(doc, u"i", ELEM_ADJ_BeforeBegin), after = PointerBy(doc, u"i", ELEM_ADJ_AfterEnd);
  ASSERT_EQ(Edit(doc)->SelectRange(before, after, SELECTION_TYPE_Control), S_OK);
  CComQIPtr<IHTMLControlRange> control(SelectedRange(doc));
  ASSERT_NE(control.p, nullptr);
  IUnknown* img = static_cast<IHTMLDOMNode*>(doc->elementById(u"i"));
  LONG length = 0;
  control->get_length(&length);
  EXPECT_EQ(length, 1);
  CComPtr<IHTMLElement> item;
  ASSERT_EQ(control->item(0, &item), S_OK);
  // Compares COM identity, so pointers to different interfaces of one element count as equal.
  EXPECT_TRUE(item.IsEqualObject(img));
  EXPECT_EQ(control->item(1, &item), E_INVALIDARG);

  CComQIPtr<ISegmentList> segments(control);
  ASSERT_NE(segments.p, nullptr);
  CComPtr<ISegmentListIterator> it;
  ASSERT_EQ(segments->CreateIterator(&it), S_OK);
  // The answer is in the success code: S_FALSE while a segment remains, S_OK once past the last.
  // Both pass a SUCCEEDED check, so the exact value is compared.
  EXPECT_EQ(it->IsDone(), S_FALSE);
  CComPtr<ISegment> segment;
  ASSERT_EQ(it->Current(&segment), S_OK);
  CComQIPtr<IElementSegment> elementSegment(segment);
  ASSERT_NE(elementSegment.p, nullptr);
  CComPtr<IHTMLElement> element;
  ASSERT_EQ(elementSegment->GetElement(&element), S_OK);
  EXPECT_TRUE(element.IsEqualObject(img));
  auto s = NewPointer(doc), e = NewPointer(doc);
  // The segment moves pointers the caller already made; they land just around the picture, as the
  // marks show.
  ASSERT_EQ(segment->GetPointers(s, e), S_OK);
  EXPECT_EQ(Marked(doc, {s, e}), "<p>ab|<img/>|cd</p>");
  it->Advance();
  EXPECT_EQ(it->IsDone(), S_OK);
  CComPtr<ISegment> past;
  EXPECT_EQ(it->Current(&past), E_FAIL);
  // An iterator that has run out can be started again.
  it->First();
  EXPECT_EQ(it->IsDone(), S_FALSE);
}
