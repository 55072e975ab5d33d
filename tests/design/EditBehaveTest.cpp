// The edit behaviour on a design view showing a real page: attached to BODY with a target, it
// frames the target in solid red, its ancestors in dotted blue and its siblings in dotted green
// (pixels of the captured page window); its factory, painter answers and attach bookkeeping.
#include "platform/win/Input.h"
#include "tests/design/OverlayFixture.h"

using namespace designtest;

namespace {

class EditBehaveTest : public OverlayPage {};

// The strip one pixel either side of a rectangle's edge.
RECT LeftEdge(RECT r) { return RECT{r.left - 1, r.top + 2, r.left + 1, r.bottom - 2}; }
RECT BottomEdge(RECT r) { return RECT{r.left + 2, r.bottom - 1, r.right - 2, r.bottom + 1}; }

TEST_F(EditBehaveTest, FramesTargetRedAncestorsDottedBlueSiblingsDottedGreen) {
  Attach(El(u"target"));
  Keep("edit-behave-frames.png");
  OverlayPixels px(PageWindow());
  const RECT target = RectOf(El(u"target")), outer = RectOf(El(u"outer"));
  const RECT first = RectOf(El(u"first")), third = RectOf(El(u"third"));
  // Solid, two pixels wide: the whole left edge is red.
  EXPECT_GE(px.Count(kRed, LeftEdge(target)), 2 * (target.bottom - target.top - 4));
  // Dotted: a good part of the edge, never all of it, and nothing else there.
  const int outerWidth = outer.right - outer.left - 4;
  EXPECT_GT(px.Count(kBlue, BottomEdge(outer)), outerWidth / 4);
  EXPECT_LT(px.Count(kBlue, BottomEdge(outer)), outerWidth);
  EXPECT_EQ(px.Count(kRed, BottomEdge(outer)) + px.Count(kGreen, BottomEdge(outer)), 0);
  for (RECT sibling : {first, third}) {
    const int width = sibling.right - sibling.left - 4;
    EXPECT_GT(px.Count(kGreen, BottomEdge(sibling)), width / 4);
    EXPECT_LT(px.Count(kGreen, BottomEdge(sibling)), width);
  }
  // The HTML element is never framed: the view's left column stays clear below the top row.
  EXPECT_EQ(px.Count(kBlue, RECT{0, 10, 1, px.Height() - 20}), 0);
}

TEST_F(EditBehaveTest, AnOnlyChildHasNoGreenFrames) {
  Attach(El(u"lone"));
  OverlayPixels px(PageWindow());
  EXPECT_EQ(px.CountAll(kGreen), 0);
  EXPECT_GT(px.Count(kBlue, BottomEdge(RectOf(El(u"only")))), 10);
  EXPECT_GT(px.CountAll(kRed), 0);
}

TEST_F(EditBehaveTest, ElementsNotShownInTheBodyGetNoFramesAndNoBillboards) {
  CComPtr<IHTMLElement> html;
  Body()->get_parentElement(&html);
  CComPtr<IHTMLElementCollection> titles;
  Page()->getElementsByTagName(CComBSTR(u"title"), &titles);
  CComPtr<IDispatch> titleItem;
  titles->item(CComVariant(0), CComVariant(0), &titleItem);
  CComQIPtr<IHTMLElement> title(titleItem.p);
  CComPtr<IHTMLElementCollection> scripts;
  Page()->getElementsByTagName(CComBSTR(u"script"), &scripts);
  CComPtr<IDispatch> headScript, bodyScript;
  scripts->item(CComVariant(0), CComVariant(0), &headScript);
  scripts->item(CComVariant(1), CComVariant(0), &bodyScript);
  Attach(nullptr);
  struct Case {
    const char* what;
    IHTMLElement* target;
  } cases[] = {
      {"body", Body()},
      {"html", html},
      {"title in head", title},
      {"script in head", CComQIPtr<IHTMLElement>(headScript.p)},
      {"script in body", CComQIPtr<IHTMLElement>(bodyScript.p)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.target, nullptr) << c.what;
    Retarget(c.target);
    OverlayPixels px(PageWindow());
    EXPECT_EQ(px.CountAll(kRed) + px.CountAll(kBlue) + px.CountAll(kGreen), 0) << c.what;
    EXPECT_EQ(behave->GetBillboards().GetSize(), 0) << c.what;
  }
}

TEST_F(EditBehaveTest, RemovedBehaviourLeavesThePageClean) {
  Attach(El(u"target"));
  Detach();
  behave->InvalidateOverlay();  // kept site: still harmless after the removal
  ::InvalidateRect(PageWindow(), nullptr, FALSE);
  OverlayPixels px(PageWindow());
  EXPECT_EQ(px.CountAll(kRed) + px.CountAll(kBlue) + px.CountAll(kGreen), 0);
  EXPECT_EQ(behave->GetBillboards().GetSize(), 0);
  EXPECT_EQ(behave->GetBillboards().GetKeptElement(), nullptr);
}

TEST_F(EditBehaveTest, FactoryServesOnlyItsExactUrl) {
  struct Case {
    const char16_t* name;
    const char16_t* url;
    HRESULT expected;
  } cases[] = {
      {u"x", u"Quorvane_Edit_Behavior", S_OK},  // the name argument is not looked at
      {u"Quorvane_Edit_Behavior", u"Quorvane_Edit_Behavior", S_OK},
      {u"Quorvane_Edit_Behavior", u"quorvane_edit_behavior", E_NOINTERFACE},
      {u"Quorvane_Edit_Behavior", u"other", E_NOINTERFACE},
      {u"Quorvane_Edit_Behavior", u"Quorvane_2DEdit_Behavior", E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    CComBSTR name(c.name), url(c.url);
    IElementBehavior* found = reinterpret_cast<IElementBehavior*>(0x1);
    EXPECT_EQ(behave->FindBehavior(name, url, nullptr, &found), c.expected) << Utf16ToUtf8(c.url);
    if (c.expected == S_OK) {
      EXPECT_EQ(found, static_cast<IElementBehavior*>(behave.p));
      found->Release();
    } else {
      EXPECT_EQ(found, nullptr);
    }
  }
}

TEST_F(EditBehaveTest, PainterAndBehaviourAnswers) {
  HTML_PAINTER_INFO info{};
  info.rcExpand = RECT{3, 3, 3, 3};
  ASSERT_EQ(behave->GetPainterInfo(&info), S_OK);
  EXPECT_EQ(info.lFlags, 0x22);
  EXPECT_EQ(info.lZOrder, 8);
  EXPECT_EQ(info.rcExpand.left | info.rcExpand.top | info.rcExpand.right | info.rcExpand.bottom, 0);
  BOOL hit = FALSE;
  EXPECT_EQ(behave->HitTestPoint(POINT{1, 1}, &hit, nullptr), S_OK);
  EXPECT_EQ(hit, TRUE);
  LONG flags = 0;
  EXPECT_EQ(behave->GetEventInfoFlags(&flags), E_NOTIMPL);
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(behave->Init(nullptr), S_FALSE);
  EXPECT_EQ(behave->Notify(0, nullptr), S_OK);
  EXPECT_EQ(behave->Detach(), S_OK);
  // No event is handled, after the parameter checks.
  EXPECT_EQ(behave->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_POINTER);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(behave->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
  // Without a sizing bar neither sizing operation has anything to act on.
  EXPECT_EQ(behave->SetSizingTarget(El(u"target")), 1);
  EXPECT_EQ(behave->HideSizingWnd(), 1);
}

TEST_F(EditBehaveTest, EventPositionIsTheCursorInThePageWindow) {
  Attach(El(u"target"));
  POINT inPage{130, 70};
  POINT screen = inPage;
  ClientToScreen(PageWindow(), &screen);
  SetCursorPos(screen.x, screen.y);
  POINT got{-1, -1};
  behave->GetEventClientPos(got);
  EXPECT_EQ(got.x, inPage.x);
  EXPECT_EQ(got.y, inPage.y);
}

TEST_F(EditBehaveTest, AttachKeepsTheFirstBodyAndDetachRunsOnce) {
  Attach(El(u"target"));
  ASSERT_EQ(behave->IsAttached(), 1);
  behave->AttachToBody(El(u"outer"));  // already attached: the BODY stays
  EXPECT_TRUE(CElementPtr(behave->GetBody()).IsSameObject(Body()));
  ASSERT_GT(behave->GetBillboards().GetSize(), 0);
  behave->DetachFromBody();
  EXPECT_EQ(behave->IsAttached(), 0);
  EXPECT_EQ(behave->GetBody(), nullptr);
  EXPECT_EQ(behave->GetBillboards().GetSize(), 0);
  behave->DetachFromBody();  // the second call does nothing
  EXPECT_EQ(behave->IsAttached(), 0);
  behave->AttachToBody(Body());
  EXPECT_EQ(behave->IsAttached(), 1);
}

}  // namespace
