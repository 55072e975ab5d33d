// The document helper's events, drag of the design selection, view measures and page
// values, and the markup pointer's ranges, markers and view rectangle, on pages shown in
// the engine's view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/DOMNode.h"
#include "document/DesignDrag.h"
#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "element/ElementPtr.h"
#include "platform/com/DragDrop.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/win/Paint.h"
#include "tests/document/MarkupPtrTestUtil.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;
using namespace toolkittest;

namespace {

// A smaller fake than one with two boundaries: the selection is always the whole contents of one
// node, and moving the pointer to the caret does nothing.
struct HostView : IMainDesignView {
  HWND window = nullptr;
  IHTMLDocument2* document = nullptr;
  CComPtr<IHTMLDOMNode> node;  // the selection spans this node's contents
  HWND GetViewWindow() override { return window; }
  void GetShownDocument(IHTMLDocument2** out) override {
    *out = document;
    if (document) document->AddRef();
  }
  void MoveCaretToPointer(CMarkupPtr&) override {}
  // With no node set the range stays as it was passed.
  void CopySelectionTo(IHTMLDOMRange* range) override {
    if (node) range->selectNodeContents(node);
  }
};

// Answers at once with a preset result, without a real drag loop, and copies the data so that it
// can be examined after the drag. The effect is written even when the result is a cancel.
struct FakeRunner : IDesignDragRunner {
  HRESULT result = DRAGDROP_S_DROP;
  DWORD effect = DROPEFFECT_COPY;
  std::vector<DesignDragData> drags;
  HRESULT RunDrag(const DesignDragData& data, DWORD* chosen) override {
    drags.push_back(data);
    *chosen = effect;
    return result;
  }
};

class DesignViewServices : public ::testing::Test {
 protected:
  void Open(const std::string& html) {
    static int opened = 0;
    doc = page.Open(FileUrl(WritePage("design_view_services_" + std::to_string(++opened) + ".html", html)));
    ASSERT_NE(doc, nullptr);
    // This reference passes to the helper with Attach.
    Doc(doc)->AddRef();
    helper.Attach(static_cast<IUnknown*>(Doc(doc)));
    view.window = page.top;
    view.document = Doc(doc);
  }
  void SelectContentsOf(const char16_t* id) {
    // Taking the address of a CComPtr that still holds a node would lose that reference, so the
    // old node is released before the new one is asked for.
    view.node.Release();
    ById(doc, id)->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&view.node));
  }
  // Destroyed after helper and view, which are declared below it and hold pointers into the page.
  ShownPage page{400, 300};
  engine::Document* doc = nullptr;
  CDocHelper helper;
  HostView view;
};

// The DIV covers x from 20 to 120 and y from 30 to 80, so the press at 40,50 and the move to 60,70
// both fall on it. Its text is split over three nodes, and the paragraph after it must outlast a
// move.
constexpr const char* kDragPage =
    "<body style='margin:0'><div id=a style='position:absolute;left:20px;top:30px;width:100px;height:50px'>"
    "d<b>r</b>ag</div><p id=p>kept</p></body>";

// The drag runs inside the engine's dragstart; the runner stands in for the data object.
TEST_F(DesignViewServices, DragOfTheSelectionCarriesItsDataAndAMoveRemovesIt) {
  // Removal needs both a completed drop and the move effect. The cancelled case also reports a
  // move, so code that looked at the effect alone would empty the DIV there.
  struct Case {
    const char* what;
    HRESULT result;
    DWORD effect;
    const char* left;  // the DIV's text afterwards
  } cases[] = {
      {"a copy", DRAGDROP_S_DROP, DROPEFFECT_COPY, "drag"},
      {"a move", DRAGDROP_S_DROP, DROPEFFECT_MOVE, ""},
      {"a cancelled drag", DRAGDROP_S_CANCEL, DROPEFFECT_MOVE, "drag"},
  };
  for (const Case& c : cases) {
    Open(kDragPage);
    SelectContentsOf(u"a");
    FakeRunner runner;
    runner.result = c.result;
    runner.effect = c.effect;
    ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
    ScopedServiceOverride<IDesignDragRunner*> running(g_designDragRunner, &runner);
    // The handler captures locals by reference, which works because the mouse calls that raise the
    // event come later in the same round.
    ById(doc, u"a")->put_ondragstart(Handler::Of([&] {
      helper.SetEventReturnValue();
      helper.DragSelection(page.top);
    }));
    page.Press({40, 50});
    page.Move({60, 70}, true);
    page.Release({60, 70});
    // An assertion rather than an expectation, since drags[0] is read next.
    ASSERT_EQ(runner.drags.size(), 1u) << c.what;
    const DesignDragData& data = runner.drags[0];
    // The format is held as bytes, not wide characters, so it is compared as a narrow string. Only
    // its opening "Version:" is checked, not the offsets that follow.
    const std::string html(data.htmlFormat.begin(), data.htmlFormat.end());
    EXPECT_TRUE(html.starts_with("Version:")) << c.what;
    EXPECT_EQ(U8(data.text), "drag") << c.what;
    EXPECT_EQ(data.source, page.top) << c.what;
    CString text;
    ById(doc, u"a").GetInnerText(text);
    EXPECT_EQ(U8(text), c.left) << c.what;
    CString kept;
    ById(doc, u"p").GetInnerText(kept);
    EXPECT_EQ(U8(kept), "kept") << c.what;
  }
}

// Outside an engine event there are no engine bytes: the drag then carries no empty
// "HTML Format", and a selection without text carries no text.
TEST_F(DesignViewServices, ADragWithoutEngineDataOrTextCarriesNeither) {
  Open("<body><p id=p></p><p id=q>x</p></body>");
  SelectContentsOf(u"p");
  FakeRunner runner;
  ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
  ScopedServiceOverride<IDesignDragRunner*> running(g_designDragRunner, &runner);
  // Filled beforehand so that a failed call can be seen to leave the caller's bytes alone.
  std::vector<BYTE> bytes{1, 2};
  EXPECT_FALSE(helper.GetSelectionHtmlFormat(bytes));
  EXPECT_EQ(bytes.size(), 2u);
  // The drag still runs and names its source window; only the two data fields stay empty.
  helper.DragSelection(page.top);
  ASSERT_EQ(runner.drags.size(), 1u);
  EXPECT_TRUE(runner.drags[0].htmlFormat.empty());
  EXPECT_TRUE(runner.drags[0].text.IsEmpty());
  EXPECT_EQ(runner.drags[0].source, page.top);
}

// A data object exists only while a drag is starting: the same mouse sequence gives none in
// mousedown and one in dragstart. The position is in client coordinates, so it equals the point
// pressed, 40,50, not an offset within the DIV.
TEST_F(DesignViewServices, TheCurrentEventsPositionAndDataObject) {
  Open(kDragPage);
  POINT at{-1, -1};
  CComPtr<IDataObject> duringDown, duringDrag;
  ById(doc, u"a")->put_onmousedown(Handler::Of([&] {
    helper.GetEventClientPos(at);
    helper.QueryEventDataObject(&duringDown);
  }));
  ById(doc, u"a")->put_ondragstart(Handler::Of([&] { helper.GetEventDataObject(&duringDrag); }));
  page.Press({40, 50});
  page.Move({60, 70}, true);
  page.Release({60, 70});
  EXPECT_EQ(at.x, 40);
  EXPECT_EQ(at.y, 50);
  EXPECT_FALSE(duringDown);
  EXPECT_TRUE(duringDrag);
  POINT kept{7, 8};
  helper.GetEventClientPos(kept);  // no event: unchanged
  EXPECT_EQ(kept.x, 7);
  // Outside an event there is no data transfer to hand out, so the pointer stays null.
  CComPtr<IHTMLDataTransfer> transfer;
  helper.GetEventDataTransfer(&transfer);
  EXPECT_FALSE(transfer);
}

TEST_F(DesignViewServices, ViewSizeScrollBarStripsAndPageValues) {
  Open("<body style='margin:5px;border:3px solid black'><p id=p>x</p></body>");
  SIZE size{-1, -1};
  // Without a hosting view the size keeps the caller's values instead of becoming zero.
  helper.GetViewClientSize(size);  // no view hosts the page
  EXPECT_EQ(size.cx, -1);
  ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
  helper.GetViewClientSize(size);
  EXPECT_EQ(size.cx, 400);
  EXPECT_EQ(size.cy, 300);
  // The strip widths come from the system, so the edges are worked out from them. If w were 17, x
  // 383 would be the first hit and 382 a miss.
  const int w = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  // In the corner at 399,299 both strips overlap and the vertical one, 0, wins. A point beyond the
  // window, such as x 401, is no hit. On a miss the caller's which keeps its -1.
  struct Case {
    POINT at;
    BOOL hit;
    int which;
  } cases[] = {
      {{400 - w, 10}, TRUE, 0}, {{400 - w - 1, 10}, FALSE, -1}, {{399, 299}, TRUE, 0},
      {{10, 300 - h}, TRUE, 1}, {{10, 300 - h - 1}, FALSE, -1}, {{401, 10}, FALSE, -1},
  };
  for (const Case& c : cases) {
    int which = -1;
    EXPECT_EQ(helper.HitTestScrollBars(&c.at, &which), c.hit) << c.at.x << "," << c.at.y;
    EXPECT_EQ(which, c.which) << c.at.x << "," << c.at.y;
    // The caller may pass null when it needs only the yes or no.
    EXPECT_EQ(helper.HitTestScrollBars(&c.at, nullptr), c.hit);
  }
  POINT origin{-1, -1};
  helper.GetBodyClientOrigin(origin);
  // The engine gives the BODY an offset of 0, as layout engines do now: its border is left.
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 3);
  helper.SetBodyZoom(u"150%");
  CElementPtr body;
  helper.GetBody(body);
  CString zoom;
  body.GetInlineStyleValue(u"zoom", zoom);
  EXPECT_EQ(U8(zoom), "150%");
  // A change is laid out at once on request, not at the next question.
  ById(doc, u"p").SetStyleValue(u"width", u"50px");
  // Read while the width change is still pending, so the first Recalc must add exactly one layout.
  const uint64_t before = doc->layout().layoutCount();
  helper.Recalc(FALSE);
  EXPECT_EQ(doc->layout().layoutCount(), before + 1);
  helper.Recalc(FALSE);
  EXPECT_EQ(doc->layout().layoutCount(), before + 1);  // nothing left to lay out
  helper.Recalc(TRUE);
  EXPECT_EQ(doc->layout().layoutCount(), before + 2);  // forced: the whole page again
  CComPtr<IHTMLCaret> caret;
  EXPECT_TRUE(GetViewCaret(caret, &view));
  // The view is an argument here: null gives no caret even though a main view is registered.
  EXPECT_FALSE(GetViewCaret(caret, nullptr));
}

TEST_F(DesignViewServices, ElementsFromHtmlUnderPointsAndTheEnginesSelection) {
  Open("<body style='margin:0;height:290px'>"
       "<div id=a style='position:absolute;left:20px;top:30px;width:100px;height:50px'><span id=s>in</span></div>"
       "</body>");
  // Only the first element of the markup is made, so the P after the DIV is dropped. The line
  // break inside the DIV's tag checks that the tag name ends at any white space, and markup
  // without an element gives null.
  struct Html {
    const char16_t* html;
    const char* tag;
    const char* inner;
    const char* className;
  } fragments[] = {
      {u"<p class=lead>some <b>bold</b> text</p>", "P", "some <b>bold</b> text", "lead"},
      {u"<div\r\n id=x>a</div><p>b</p>", "DIV", "a", ""},
      {u"plain text", "", "", ""},
  };
  for (const Html& f : fragments) {
    CComPtr<IHTMLElement> made;
    helper.CreateElementFromHtml(f.html, &made);
    CElementPtr element(made.p);
    EXPECT_EQ(element.IsEmpty() ? "" : U8(element.GetTagName()), f.tag);
    // There is no element to ask further, and made is null here.
    if (element.IsEmpty()) continue;
    CString inner;
    element.GetInnerHtml(inner);
    CComBSTR classBstr;
    made->get_className(&classBstr);
    const CString className(static_cast<BSTR>(classBstr));
    EXPECT_EQ(U8(inner.MakeLower()), f.inner);
    EXPECT_EQ(U8(className), f.className);
    CComPtr<IHTMLElement> parent;
    made->get_parentElement(&parent);
    EXPECT_FALSE(parent);  // not in the page
  }
  // The innermost element is found, the SPAN and not the DIV around it. The second point lies
  // within the 290 pixel high BODY, yet it counts as nothing found.
  struct Point {
    POINT at;
    BOOL found;
    const char* id;
  } points[] = {{{25, 35}, TRUE, "s"}, {{300, 250}, FALSE, ""}};
  for (const Point& p : points) {
    CElementPtr found;
    EXPECT_EQ(helper.ElementAtPoint(&p.at, &found), p.found);
    EXPECT_EQ(found.IsEmpty() ? "" : U8(found.GetId()), p.id) << U8(found.GetTagName());
  }
  EXPECT_FALSE(helper.IsControlSelection());
  helper.EmptyEngineSelection();
}

TEST_F(DesignViewServices, PointersAtRangeEndsMarkersAndTextBetween) {
  Open("<body><p id=p>one <b id=b>two</b> three</p></body>");
  CComPtr<IHTMLDOMRange> range;
  helper.CreateRange(&range);
  CComPtr<IHTMLDOMNode> b;
  ById(doc, u"b")->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&b));
  // Selecting the node puts the range's ends outside the B's tags, which is why the pointers below
  // stand before its start tag and after its end tag.
  range->selectNode(b);
  CMarkupPtr start, end;
  start.Create(Doc(doc));
  end.Create(Doc(doc));
  start.MoveToDomRangeStart(range);
  end.MoveToDomRangeEnd(range);
  EXPECT_EQ(Around(start), "'one '|<B>");
  EXPECT_EQ(Around(end), "</B>|' three'");
  // Only characters count, not tags, and the direction does not matter: "two" gives 3 both ways.
  EXPECT_EQ(start.CountTextTo(end), 3);
  EXPECT_EQ(end.CountTextTo(start), 3);
  CMarkupPtr untouched(start);
  untouched.MoveToDomRangeStart(ById(doc, u"p").m_element);  // no range: stays
  EXPECT_EQ(Around(untouched), "'one '|<B>");

  // The start marker goes to the left of its pointer and the end marker to the right, so the two
  // enclose the B while both pointers stay between them.
  start.InsertMarkerLeft(u"m_Start");
  end.InsertMarkerRight(u"m_End");
  EXPECT_EQ(Around(start), "<COMMENT/>|<B>");
  EXPECT_EQ(Around(end), "</B>|<COMMENT/>");
  CElementPtr marker;
  helper.GetElementById(u"m_End", marker);
  EXPECT_FALSE(marker.IsEmpty());
  // The name is the part the two marker ids share before "_Start" and "_End". The markers go
  // together with what lies between them, leaving "one " and " three" and so two spaces in a row.
  helper.ExtractMarkedRange(u"m");
  CString html;
  ById(doc, u"p").GetInnerHtml(html);
  EXPECT_EQ(U8(html), "one  three");

  RECT rect{1, 2, 3, 4};
  start.GetViewClientRect(rect);  // no view hosts the page
  EXPECT_EQ(rect.left, 1);
  ScopedServiceOverride<IMainDesignView*> shown(g_mainDesignView, &view);
  // The rectangle is that of the view's whole client area, 400 by 300, not of the place where the
  // pointer stands.
  start.GetViewClientRect(rect);
  EXPECT_EQ(rect.right, 400);
  EXPECT_EQ(rect.bottom, 300);
  EXPECT_TRUE(start.IsInViewClientArea());
}

TEST_F(DesignViewServices, NodesMadeForARangeAndTextAppended) {
  Open("<body><p id=p>a<b>b</b></p><p id=q>c</p></body>");
  CComPtr<IHTMLDOMRange> range;
  helper.CreateRange(&range);
  CDOMNode node;
  node.CreateTextNodeForRange(ById(doc, u"p").m_element, u"x");  // not a range: unchanged
  EXPECT_TRUE(node.IsEmpty());
  // The node is made but not put into the page: the paragraph's markup checked below has no "made"
  // in it.
  node.CreateTextNodeForRange(range, u"made");
  ASSERT_FALSE(node.IsEmpty());
  EXPECT_TRUE(node.IsText());
  // Text is appended behind the last child: after the B's end tag in p, and after the text "c" in
  // q.
  struct Case {
    const char16_t* id;
    const char* html;
  } cases[] = {{u"p", "a<b>b</b>+"}, {u"q", "c+"}};
  for (const Case& c : cases) {
    CDOMNode(static_cast<IUnknown*>(ById(doc, c.id).m_element.p)).AppendText(u"+");
    CString html;
    ById(doc, c.id).GetInnerHtml(html);
    EXPECT_EQ(U8(html.MakeLower()), c.html);
  }
  // A text node itself grows.
  CComPtr<IHTMLDOMNode> q, text;
  ById(doc, u"q")->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&q));
  // The first child is still just "c", because the "+" went in as a text node of its own. So "!"
  // lands between them, giving "c!+" and not "c+!".
  q->get_firstChild(&text);
  CDOMNode(static_cast<IUnknown*>(text.p)).AppendText(u"!");
  CString inner;
  ById(doc, u"q").GetInnerText(inner);
  EXPECT_EQ(U8(inner), "c!+");
}

}  // namespace
