// Dragging out of the design page: a move takes the dragged selection or element out of the
// page, a copy or a drop nowhere leaves the page as it was, markers included.
#include "foundation/DataObjReader.h"
#include "platform/com/DragDrop.h"
#include "platform/com/RefCounted.h"
#include "tests/design/DesignInputFixture.h"

using namespace designtest;

namespace {

// A drop target over a window that answers one effect and keeps the HTML it was given.
class FixedTarget final : public CRefCounted, public IDropTarget {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit FixedTarget(DWORD effect) : m_effect(effect) {}
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Answer(effect); }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override { return Answer(effect); }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    CDataObjReader reader;
    reader.Attach(data, FALSE);
    reader.GetHtmlFormatFragment(dropped);
    return Answer(effect);
  }
  CString dropped;

 private:
  HRESULT Answer(DWORD* effect) {
    *effect = m_effect;
    return S_OK;
  }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  DWORD m_effect;
};

class DesignDrag : public DesignViewPage {
 protected:
  // A window beside the page that takes drops with the effect; the pointer rests on it.
  CComPtr<FixedTarget> DropWindow(DWORD effect) {
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = u"QvDesignDragTarget";
      return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    m_target = ::CreateWindowExW(0, u"QvDesignDragTarget", u"target", WS_POPUP | WS_VISIBLE, 700, 500, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    CComPtr<FixedTarget> target(new FixedTarget(effect));
    EXPECT_EQ(::RegisterDragDrop(m_target, target), S_OK);
    InjectMouseMove(POINT{750, 550});
    PumpPending();
    return target;
  }
  // The button is down when the drag starts and comes up over the pointer's place, as the
  // drag loop will see it.
  void HoldAndReleaseButton(POINT at) {
    InjectMouseButton(MouseButton::Left, true, at);
    PumpPending();
    InjectMouseButton(MouseButton::Left, false, at);
  }
  void TearDown() override {
    if (m_target) {
      ::RevokeDragDrop(m_target);
      ::DestroyWindow(m_target);
    }
    DesignViewPage::TearDown();
  }
  HWND m_target = nullptr;
};

TEST_F(DesignDrag, AMovedSelectionLeavesThePageAndACopiedOneStays) {
  struct Case {
    DWORD effect;
    const char* expected;
  } cases[] = {{DROPEFFECT_MOVE, "af"}, {DROPEFFECT_COPY, "abcdef"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    Show("<p id=p>abcdef</p>");
    CComPtr<FixedTarget> target = DropWindow(c.effect);
    SelectSpan(TextOf(u"p"), 1, TextOf(u"p"), 5);
    HoldAndReleaseButton(POINT{750, 550});
    view->DragSelection();
    EXPECT_EQ(Utf16ToUtf8(target->dropped.str()), "bcde");
    EXPECT_EQ(InnerUtf8(u"p"), c.expected) << "no markers are left either";
    ::RevokeDragDrop(m_target);
    ::DestroyWindow(m_target);
    m_target = nullptr;
  }
}

TEST_F(DesignDrag, ADropNowhereLeavesThePageAsItWas) {
  Show("<p id=p>abcdef</p>");
  SelectSpan(TextOf(u"p"), 1, TextOf(u"p"), 5);
  HoldAndReleaseButton(POINT{639, 479});  // the frame's corner: no drop target
  view->DragSelection();
  EXPECT_EQ(InnerUtf8(u"p"), "abcdef");
}

TEST_F(DesignDrag, AMovedElementLeavesThePageButBodyIsNeverDragged) {
  Show("<div id=box><p id=a>a</p><p id=b>b</p></div>");
  CComPtr<FixedTarget> target = DropWindow(DROPEFFECT_MOVE);
  HoldAndReleaseButton(POINT{750, 550});
  view->DragElement(El(u"a"));
  EXPECT_EQ(InnerUtf8(u"box"), "<p id=\"b\">b</p>");
  CComPtr<IHTMLElement> body;
  Page()->get_body(&body);
  view->DragElement(body);
  body.Release();
  Page()->get_body(&body);
  EXPECT_TRUE(body);
  EXPECT_NE(InnerUtf8(u"box").find("b"), std::string::npos);
}

}  // namespace
