// Lookups over a real page and the removal of the design view's temporary markers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/positions/EditServices.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

// Marker pair M is complete in #p while N has only its start in #q, so one fixture shows both
// outcomes of the pair lookup. The two anchors named there make the choice among duplicates
// visible.
constexpr char16_t kDocumentMarkersPage[] =
    u"<html><head><style>p{}</style></head><body>"
    u"<p id=p>a<span id=M_Start></span>b<b>c</b>d<span id=M_End></span>e</p>"
    u"<p id=q>f<span id=Quorvane_CursorLikeSpan></span>g<span id=N_Start></span>h</p>"
    u"<a id=l1 href='#there'>1</a><a id=l2 href='other.html#there'>2</a><a id=l3>3</a>"
    u"<a id=l4 href='#missing'>4</a><a id=first name=there>t1</a><a id=second name=there>t2</a>"
    u"<i id=e12>12</i><i id=e-3>-3</i></body></html>";

struct DocumentMarkersPage {
  CComPtr<engine::Document> doc = LoadHtml(kDocumentMarkersPage);
  CDocHelper helper;
  DocumentMarkersPage() {
    // Attach takes over one reference, so one is added first and doc keeps its own.
    Doc(doc)->AddRef();
    helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  }
  std::string Inner(const char16_t* id) const {
    CString html;
    ById(doc, id).GetInnerHtml(html);
    return U8(html);
  }
};

// Extracting range M takes the two markers and all between them, b to d, and leaves ae; removing
// only the markers keeps that content. N has no end marker, so its extraction changes nothing in
// #q.
TEST(DocumentMarkers, MarkerEditsLeaveTheExpectedPage) {
  struct Case {
    const char* what;
    std::function<void(const CDocHelper&)> edit;
    const char16_t* id;
    const char* html;
  } cases[] = {
      {"marked range with both markers", [](const CDocHelper& h) { h.ExtractMarkedRange(u"M"); }, u"p", "ae"},
      {"marked range with one marker", [](const CDocHelper& h) { h.ExtractMarkedRange(u"N"); }, u"q",
       "f<span id=\"Quorvane_CursorLikeSpan\"></span>g<span id=\"N_Start\"></span>h"},
      {"markers only", [](const CDocHelper& h) { h.RemoveStartEndMarkers(u"M"); }, u"p", "ab<b>c</b>de"},
      {"cursor-like span", [](const CDocHelper& h) { h.RemoveCursorLikeSpan(); }, u"q",
       "fg<span id=\"N_Start\"></span>h"},
      {"cursor-like span colour", [](const CDocHelper& h) { h.SetCursorLikeSpanColor(u"yellow"); }, u"q",
       "f<span id=\"Quorvane_CursorLikeSpan\" style=\"background-color: yellow\"></span>g"
       "<span id=\"N_Start\"></span>h"},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh page: the first one deletes the M markers that the third one needs.
    DocumentMarkersPage page;
    c.edit(page.helper);
    EXPECT_EQ(page.Inner(c.id), c.html) << c.what;
  }
}

// Of the two anchors named there, the earlier in the page wins. A link gives no target when its
// address has a file before the hash, when it has no address, or when no anchor carries the name.
TEST(DocumentMarkers, LinkTargetsAndNumberedIds) {
  DocumentMarkersPage page;
  struct Case {
    const char16_t* link;
    const char* target;
  } cases[] = {{u"l1", "first"}, {u"l2", ""}, {u"l3", ""}, {u"l4", ""}};
  for (const Case& c : cases) {
    // Declared inside the loop, so the target found for l1 cannot stand in for a miss in a later
    // row.
    CElementPtr target;
    page.helper.FindAnchorTarget(ById(page.doc, c.link), target);
    EXPECT_EQ(U8(target.GetId()), c.target) << U8(CString(c.link));
  }
  CElementPtr numbered;
  page.helper.GetElementByNumberedId(12, numbered);
  EXPECT_EQ(U8(numbered.GetId()), "e12");
  // The sign becomes part of the id, so -3 looks up e-3.
  page.helper.GetElementByNumberedId(-3, numbered);
  EXPECT_EQ(U8(numbered.GetId()), "e-3");
}

// Decoding drops tags and resolves entities. Encoding escapes the special characters and drops the
// line break.
TEST(DocumentMarkers, TextConversionsAndStyleElements) {
  DocumentMarkersPage page;
  CString text;
  EXPECT_EQ(U8(page.helper.DecodeHtmlText(text, u"a&amp;<b>b</b>")), "a&b");
  CString html;
  EXPECT_EQ(U8(page.helper.EncodeHtmlText(html, u"x<y\nz&")), "x&lt;yz&amp;");
  // Without a document the output string keeps its earlier value, and that is what comes back.
  CDocHelper none;
  CString untouched(u"same");
  EXPECT_EQ(U8(none.EncodeHtmlText(untouched, u"<")), "same");
  EXPECT_FALSE(none.IsAttached());
  EXPECT_TRUE(page.helper.IsAttached());

  CElementPtrA styles;
  page.helper.CollectStyleElements(styles);
  ASSERT_EQ(styles.GetSize(), 1);
  EXPECT_EQ(U8(styles[0].GetTagName()), "STYLE");
}

}  // namespace

namespace {

// A designer that records each event offered to it and lets it pass on.
struct CountingDesigner : CRefCounted, IHTMLEditDesigner {
  QV_IUNKNOWN_MEMBERS
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IHTMLEditDesigner) return E_NOINTERFACE;
    *ppv = static_cast<IHTMLEditDesigner*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT PreHandleEvent(DISPID, IHTMLEventObj*) override {
    ++offered;
    return S_FALSE;
  }
  HRESULT PostHandleEvent(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT TranslateAccelerator(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostEditorEventNotify(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  int offered = 0;
};

// Two adds register one designer: the single event counts once, and a single removal stops the
// count.
TEST(EditDesigners, AddedOnceAndRemoved) {
  CComPtr<engine::Document> doc = LoadHtml(u"<body><p>x</p></body>");
  CDocHelper helper;
  Doc(doc)->AddRef();
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  // This pointer holds its own reference, so the counter can still be read after the removal.
  CComPtr<CountingDesigner> designer(new CountingDesigner);
  helper.AddEditDesigner(designer);
  helper.AddEditDesigner(designer);
  engine::EditServices::PreHandleEvent(doc, 1, nullptr);
  EXPECT_EQ(designer->offered, 1);
  helper.RemoveEditDesigner(designer);
  engine::EditServices::PreHandleEvent(doc, 1, nullptr);
  EXPECT_EQ(designer->offered, 1);
}

}  // namespace
