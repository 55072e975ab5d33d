// The element behaviour base: found by its exact name, attached to an element of a shown page
// where it hears the element's events, a painter that draws nothing, its argument checks, and
// the scroll-bar drag arithmetic.
#include <gtest/gtest.h>

#include "design/Behave.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

namespace {

// A behaviour that counts the events reaching its Invoke, as derived behaviours handle them.
class CountingBehave final : public CBehave {
 public:
  static CComPtr<CountingBehave> Make() { return CComPtr<CountingBehave>(new CountingBehave); }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* e,
                 UINT* arg) override {
    // The base runs first and its answer goes back unchanged. DISP_E_MEMBERNOTFOUND is what it
    // gives for an event that passed its argument checks and was left to the derived class, so
    // calls with bad parameters are not counted.
    HRESULT hr = CBehave::Invoke(id, riid, lcid, flags, params, result, e, arg);
    if (hr == DISP_E_MEMBERNOTFOUND) {
      ids.push_back(id);
      POINT p;
      // The position has to be read inside the call: once the event is over, GetEventClientPos
      // gives (0, 0). Both lists grow together, so points[i] belongs to ids[i].
      GetEventClientPos(p);
      points.push_back(p);
    }
    return hr;
  }
  std::vector<DISPID> ids;
  std::vector<POINT> points;
};

// The box covers x 10 to 109 and y 10 to 69, so the presses at (30, 30), (20, 20) and (30, 20) all
// land on it. The 3000px block makes the page taller than its window, which the scroll drag needs.
constexpr const char* kBehavePage =
    "<body style='margin:0'>"
    "<div id=box style='position:absolute;left:10px;top:10px;width:100px;height:60px'>box</div>"
    "<div style='height:3000px;width:10px'></div></body>";

// Each test gets a freshly opened page. A document that fails to open is a fatal failure in SetUp,
// so the test body, which uses doc unchecked, does not run.
class Behave : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = page.Open(FileUrl(WritePage("behave.html", kBehavePage)));
    ASSERT_NE(doc, nullptr);
  }
  IHTMLElement* Box() { return doc->elementById(u"box"); }

  // addBehavior with the behaviour as the factory, as the 2-D edit panel does.
  HRESULT Attach(CBehave* behave, const char16_t* name, LONG* cookie) {
    // CBehave reaches IUnknown through more than one interface, so a direct cast would be
    // ambiguous; going by way of IElementBehaviorFactory picks one.
    CComVariant factory(static_cast<IUnknown*>(static_cast<IElementBehaviorFactory*>(behave)));
    CComBSTR url(name);
    return Box()->addBehavior(url, &factory, cookie);
  }

  // Members are destroyed in reverse order, so doc lets go of the document before the page that
  // opened it goes.
  ShownPage page;
  CComPtr<engine::Document> doc;
};

TEST_F(Behave, FactoryServesOnlyItsExactName) {
  CComPtr<CBehave> behave = CBehave::Create();
  struct Case {
    const char16_t* url;
    HRESULT expected;
  } cases[] = {
      {u"Quorvane_2DEdit_Behavior", S_OK},
      {u"quorvane_2dedit_behavior", E_NOINTERFACE},  // other letter case is refused
      {u"Quorvane_2DEdit_Behavior ", E_NOINTERFACE},
      {u"", E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    CComBSTR url(c.url);
    // The pointer starts as a non-null dummy, so the null check after a refusal passes only if
    // FindBehavior itself cleared the out value.
    IElementBehavior* found = reinterpret_cast<IElementBehavior*>(0x1);
    EXPECT_EQ(behave->FindBehavior(url, url, nullptr, &found), c.expected);
    if (c.expected == S_OK) {
      EXPECT_EQ(found, static_cast<IElementBehavior*>(behave.p));
      // A successful FindBehavior hands out a reference of its own, which must be given back here
      // or the behaviour would never be freed.
      found->Release();
    } else {
      EXPECT_EQ(found, nullptr);
    }
  }
  IElementBehavior* found = nullptr;
  EXPECT_EQ(behave->FindBehavior(nullptr, nullptr, nullptr, &found), E_NOINTERFACE);
}

TEST_F(Behave, AttachedBehaviourHearsTheElementsEventsUntilRemoved) {
  CComPtr<CountingBehave> behave = CountingBehave::Make();
  LONG cookie = 0;
  ASSERT_EQ(Attach(behave, kBehave2DEditName, &cookie), S_OK);
  EXPECT_NE(behave->GetEventCookie(), 0u);
  page.Press({30, 30});
  page.Release({30, 30});
  // The whole list is compared, so an extra event fails as well as a missing one. It is an ASSERT
  // because points[0] is read next and must exist.
  ASSERT_EQ(behave->ids, (std::vector<DISPID>{DISPID_EVMETH_ONMOUSEDOWN, DISPID_EVMETH_ONMOUSEUP, DISPID_EVMETH_ONCLICK}));
  // These are client coordinates of the page, not of the element: relative to the box at (10, 10),
  // the same press would read (20, 20).
  EXPECT_EQ(behave->points[0].x, 30);
  EXPECT_EQ(behave->points[0].y, 30);
  // Other letter case finds no behaviour: the engine refuses the attachment.
  LONG other = 0;
  // A separate cookie is passed so that the first one stays intact for removeBehavior below.
  EXPECT_NE(Attach(behave, u"QUORVANE_2DEDIT_BEHAVIOR", &other), S_OK);

  VARIANT_BOOL removed = VARIANT_FALSE;
  ASSERT_EQ(Box()->removeBehavior(cookie, &removed), S_OK);
  EXPECT_EQ(removed, VARIANT_TRUE);
  behave->ids.clear();
  page.Press({30, 30});
  EXPECT_TRUE(behave->ids.empty());
  // Outside an event there is no current event: the position reads as (0, 0).
  POINT p{-1, -1};
  behave->GetEventClientPos(p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

TEST_F(Behave, PainterIsTransparentHitTestedAtTheWindowTopAndDrawsNothing) {
  CComPtr<CBehave> behave = CBehave::Create();
  HTML_PAINTER_INFO info{};
  // The fields start with values that differ from the expected ones, so the checks show that
  // GetPainterInfo writes them: untouched, the four edges would add up to 20.
  info.lFlags = -1;
  info.rcExpand = RECT{5, 5, 5, 5};
  ASSERT_EQ(behave->GetPainterInfo(&info), S_OK);
  EXPECT_EQ(info.lFlags, 0x22);
  EXPECT_EQ(info.lZOrder, 8);
  EXPECT_EQ(info.rcExpand.left + info.rcExpand.top + info.rcExpand.right + info.rcExpand.bottom, 0);
  BOOL hit = FALSE;
  LONG part = 0;
  EXPECT_EQ(behave->HitTestPoint(POINT{1, 1}, &hit, &part), E_NOTIMPL);
  LONG flags = 0;
  EXPECT_EQ(behave->GetEventInfoFlags(&flags), E_NOTIMPL);
  EXPECT_EQ(behave->SetCursor(0), E_NOTIMPL);
  // Attached, it leaves the page's pixels as they were.
  COLORREF before = page.Pixel(50, 50);
  LONG cookie = 0;
  ASSERT_EQ(Attach(behave, kBehave2DEditName, &cookie), S_OK);
  EXPECT_EQ(page.Pixel(50, 50), before);
}

TEST_F(Behave, InvokeChecksItsParametersBeforeAnythingElse) {
  CComPtr<CBehave> behave = CBehave::Create();
  EXPECT_EQ(behave->Invoke(DISPID_EVMETH_ONCLICK, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            E_POINTER);
  DISPID named = 1;
  CComVariant argument(1);
  // One argument, and that one named. The call below also passes an id that is no event used here,
  // and still gets the named-argument error, so the arguments are judged before the id.
  DISPPARAMS withNamed{&argument, &named, 1, 1};
  EXPECT_EQ(behave->Invoke(0x7fffffff, IID_NULL, 0, DISPATCH_METHOD, &withNamed, nullptr, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(behave->Invoke(DISPID_EVMETH_ONCLICK, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
}

TEST_F(Behave, InitWithoutSiteAndDetachWithoutElementAreQuiet) {
  CComPtr<CBehave> behave = CBehave::Create();
  EXPECT_EQ(behave->Init(nullptr), S_FALSE);
  EXPECT_EQ(behave->Detach(), S_OK);
  EXPECT_EQ(behave->IsShiftDown(), 0);
  EXPECT_EQ(behave->IsCtrlDown(), 0);
  int axis = -1;
  // With no element there is no bar to report, and the out value must stay as the caller set it.
  EXPECT_EQ(behave->IsOnScrollBar(&axis), 0);
  EXPECT_EQ(axis, -1);
  behave->DragScrollBar();  // no document: nothing happens
}

TEST_F(Behave, ABehaviourThatIsNotTheViewsOwnLeavesTheDragsOfItsElementAlone) {
  CComPtr<CBehave> behave = CBehave::Create();
  LONG cookie = 0;
  ASSERT_EQ(Attach(behave, kBehave2DEditName, &cookie), S_OK);
  CComPtr<IHTMLEditHost> host;
  ASSERT_EQ(behave->QueryInterface(IID_IHTMLEditHost, reinterpret_cast<void**>(&host)), S_OK);
  EXPECT_EQ(host->SnapRect(Box(), nullptr, ELEMENT_CORNER_NONE), E_POINTER);
  // No frame and no design view own it: the element goes where the pointer takes it.
  VARIANT_BOOL done = VARIANT_FALSE;
  doc->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, CComVariant(true), &done);
  // The pointer goes from (20, 20) to (45, 37), which is 25 right and 17 down. The box started at
  // (10, 10), so it must end at exactly (35, 27); any snapping would show as a difference.
  page.Press({20, 20});
  page.Move({30, 30}, true);
  page.Move({45, 37}, true);
  page.Release({45, 37});
  LONG left = 0, top = 0;
  Box()->get_offsetLeft(&left);
  Box()->get_offsetTop(&top);
  EXPECT_EQ(left, 35);
  EXPECT_EQ(top, 27);
}

// The expected place is the starting scroll plus the mouse's travel times scroll size over client
// size, held between 0 and the full scroll size, not the scroll size less the client's. Axis 0
// works on y and axis 1 on x; the other coordinate keeps its starting value.
TEST(BehaveScrollDrag, PositionFollowsTheMouseScaledAndStaysInRange) {
  // In the second case the mouse travels 33, so 33 * 1000 / 100 = 330, plus 100 gives 430. In the
  // horizontal case 50 * 400 / 200 = 100, plus 10 gives 110, while y stays 20 although the mouse
  // moved 80 down. In the last case the travel of 4,000,000,000 is already too big for 32 bits;
  // its product with the scroll size, 8e18, still fits in signed 64.
  struct Case {
    const char* what;
    int axis;
    POINT start, current, startScroll;
    SIZE scroll, client;
    POINT expected;
  } cases[] = {
      {"one client height moves one scroll height", 0, {5, 10}, {5, 110}, {0, 0}, {0, 1000}, {200, 100}, {0, 1000}},
      {"half of it, truncated", 0, {5, 10}, {5, 43}, {0, 100}, {0, 1000}, {200, 100}, {0, 430}},
      {"above the start by more than the client height stops at 0", 0, {5, 300}, {5, 100}, {0, 500}, {0, 1000},
       {200, 100}, {0, 0}},
      {"past the end stops at the scroll height", 0, {5, 0}, {5, 500}, {0, 900}, {0, 1000}, {200, 100}, {0, 1000}},
      {"horizontal axis moves left only", 1, {0, 0}, {50, 80}, {10, 20}, {400, 1000}, {200, 100}, {110, 20}},
      {"an axis whose scroll size is 0 stays at 0", 1, {0, 0}, {50, 0}, {0, 0}, {0, 1000}, {200, 100}, {0, 0}},
      {"a negative scroll size counts as 0", 0, {0, 0}, {0, 50}, {0, 0}, {0, -5}, {200, 100}, {0, 0}},
      {"an empty client area moves nothing", 0, {0, 0}, {0, 50}, {0, 30}, {0, 1000}, {200, 0}, {0, 30}},
      {"a far move does not overflow", 0, {0, -2000000000}, {0, 2000000000}, {0, 0}, {0, 2000000000}, {1, 1},
       {0, 2000000000}},
  };
  for (const Case& c : cases) {
    POINT got = ScrollBarDragPosition(c.axis, c.start, c.current, c.startScroll, c.scroll, c.client);
    EXPECT_EQ(got.x, c.expected.x) << c.what;
    EXPECT_EQ(got.y, c.expected.y) << c.what;
  }
}

TEST_F(Behave, ScrollBarDragUnderCaptureScrollsThePage) {
  // A behaviour that starts the drag on a press and follows moves while it runs.
  class DragBehave final : public CBehave {
   public:
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* e,
                   UINT* arg) override {
      HRESULT hr = CBehave::Invoke(id, riid, lcid, flags, params, result, e, arg);
      // Whatever the base rejected or handled itself is passed on; only events it left open may
      // drive the drag.
      if (hr != DISP_E_MEMBERNOTFOUND) return hr;
      if (id == DISPID_EVMETH_ONMOUSEDOWN) BeginScrollBarDrag(0);
      // Moves without a drag running are ignored, so hovering does not scroll.
      if (id == DISPID_EVMETH_ONMOUSEMOVE && IsScrollDragActive()) DragScrollBar();
      if (id == DISPID_EVMETH_ONMOUSEUP) {
        ReleaseMouse();
        EndScrollDrag();
      }
      return S_OK;
    }
  };
  CComPtr<DragBehave> behave(new DragBehave);
  LONG cookie = 0;
  ASSERT_EQ(Attach(behave, kBehave2DEditName, &cookie), S_OK);
  page.Press({30, 20});
  EXPECT_EQ(behave->IsScrollDragActive(), 1);
  page.Move({30, 50}, true);  // 30 of 300 client pixels: a tenth of the scroll height
  LONG top = 0;
  CComPtr<IHTMLElement> html;
  doc->get_documentElement(&html);
  html->get_scrollTop(&top);
  CComPtr<IHTMLElement> body;
  doc->get_body(&body);
  LONG bodyTop = 0;
  body->get_scrollTop(&bodyTop);
  // Whether the root element or the body scrolls depends on the document's mode, and the other one
  // reads 0, so the larger value is the page's scroll.
  LONG scrolled = std::max(top, bodyTop);
  // A tenth of roughly 3000 is about 300; the margin of 50 either way leaves room for the exact
  // window and page heights.
  EXPECT_GT(scrolled, 250);
  EXPECT_LT(scrolled, 350);
  page.Release({30, 50});
  EXPECT_EQ(behave->IsScrollDragActive(), 0);
}

TEST(BehaveCursorArray, DestroysTheCursorsItHolds) {
  CCursorArray cursors;
  // A null handle still counts as an entry, and the array is destroyed with it inside when the
  // test ends. An index past the end gives null.
  cursors.Add(nullptr);
  EXPECT_EQ(cursors.GetSize(), 1u);
  EXPECT_EQ(cursors.GetAt(5), nullptr);
}

}  // namespace
