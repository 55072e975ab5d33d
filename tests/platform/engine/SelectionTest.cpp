// The document's selection and its edit services.
#include <gtest/gtest.h>

#include "MarkupTestUtil.h"
#include "platform/engine/EditServices.h"

using namespace engine;
using namespace enginetest;
using namespace markuptest;

namespace {

// The first test drives the selection through SelectRange, the selection object and a text range,
// and reads the resulting type back after each step. The second registers designers and sends
// events through EditServices to see who is called and in what order. Both get the edit services
// by asking the document as a service provider.
CComPtr<IHTMLEditServices> Edit(Document* doc) {
  CComQIPtr<IServiceProvider> sp(static_cast<IHTMLDocument2*>(doc));
  CComPtr<IHTMLEditServices> edit;
  EXPECT_EQ(sp->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, reinterpret_cast<void**>(&edit)), S_OK);
  return edit;
}

// Fetches the selection object anew for each call, so the answer reflects the document's state
// now.
std::string Type(Document* doc) {
  CComPtr<IHTMLSelectionObject> sel;
  doc->get_selection(&sel);
  return GetText<IHTMLSelectionObject>(sel, &IHTMLSelectionObject::get_type);
}

// Writes its id to a log shared by reference, so the order of the entries is the order of the
// calls. The handles flag decides whether it answers S_OK, which ends the chain, or S_FALSE, which
// passes the event on.
struct Designer : CRefCounted, IHTMLEditDesigner {
  QV_IUNKNOWN_MEMBERS
  Designer(std::vector<int>& log, int id, bool handles) : log(log), id(id), handles(handles) {}
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IHTMLEditDesigner) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLEditDesigner*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT PreHandleEvent(DISPID, IHTMLEventObj*) override {
    log.push_back(id);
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
  // One pointer stands between a and b, the other between c and d, so the range holds b, the image
  // and c. The image adds nothing to the text, which reads bc.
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
  // A new range is made from the selection, so this checks that the selection itself moved and not
  // just the earlier range.
  CComPtr<IDispatch> again;
  sel->createRange(&again);
  EXPECT_EQ(GetText<IHTMLTxtRange>(CComQIPtr<IHTMLTxtRange>(again), &IHTMLTxtRange::get_text), "bc");

  auto before = PointerBy(doc, u"i", ELEM_ADJ_BeforeBegin), after = PointerBy(doc, u"i", ELEM_ADJ_AfterEnd);
  ASSERT_EQ(edit->SelectRange(before, after, SELECTION_TYPE_Control), S_OK);
  EXPECT_EQ(Type(doc), "Control");
  // A caret has both ends at one pointer and reports None, like no selection at all.
  ASSERT_EQ(edit->SelectRange(a, a, SELECTION_TYPE_Caret), S_OK);
  EXPECT_EQ(Type(doc), "None");
  // Selects text again so that empty() has something to clear.
  edit->SelectRange(a, b, SELECTION_TYPE_Text);
  ASSERT_EQ(sel->empty(), S_OK);
  EXPECT_EQ(Type(doc), "None");
  // A text range's select makes the selection too.
  CComPtr<IDispatch> none;
  // An empty selection still gives a text range.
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
  EXPECT_EQ(EditServices::PreHandleEvent(doc, 1, nullptr), S_FALSE);
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
  // Cleared between events, so each expected list holds the calls of one event.
  log.clear();
  edit->AddDesigner(third);
  EXPECT_EQ(EditServices::PreHandleEvent(doc, 1, nullptr), S_OK);  // the handler stops the chain
  EXPECT_EQ(log, (std::vector<int>{3}));
  EXPECT_EQ(edit->RemoveDesigner(third), S_OK);
  // The first removal took it out, so a second finds nothing to remove.
  EXPECT_EQ(edit->RemoveDesigner(third), E_INVALIDARG);
  // Adding one again does not make it see events twice.
  edit->AddDesigner(first);
  log.clear();
  EditServices::PreHandleEvent(doc, 1, nullptr);
  // Adding the first again also makes it the latest, so it is now called before the second: 1, 2
  // instead of 2, 1.
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}
