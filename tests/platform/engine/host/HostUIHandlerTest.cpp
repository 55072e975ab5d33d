// The host's say in the view: its flags read as each page starts loading, its context
// menu in place of the view's default, its accelerators before the page's keys, and its drop
// target in place of the engine's.
#include <gtest/gtest.h>

#include "platform/com/ComBSTR.h"
#include "platform/com/DragDrop.h"
#include "platform/engine/dom/Document.h"
#include "platform/win/Keys.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

namespace {

// A host handler that answers as told and records what it was asked.
class UIHandler final : public CRefCounted, public IDocHostUIHandler {
 public:
  QV_IUNKNOWN_MEMBERS

  DWORD flags = 0;
  // By default the host shows the menu itself and leaves keys to the page; tests overwrite these
  // to try the other answer.
  HRESULT menuAnswer = S_OK, keyAnswer = S_FALSE;
  int hostInfoCalls = 0;
  struct Menu {
    DWORD id;
    POINT screen;
    std::string element;
  };
  std::vector<Menu> menus;
  std::vector<MSG> keys;
  // The drop target the host gives in place of the engine's (none: E_NOTIMPL), and the
  // engine's it was offered.
  IDropTarget* ownTarget = nullptr;
  CComPtr<IDropTarget> offered;

  // Notes the menu kind, the screen point and the id of the element under it. An object that is
  // not an element is recorded with an empty id.
  HRESULT ShowContextMenu(DWORD id, POINT* screen, IUnknown*, IDispatch* object) override {
    CComQIPtr<IHTMLElement> element(object);
    CComBSTR name;
    if (element) element->get_id(&name);
    menus.push_back({id, *screen, name ? Utf16ToUtf8(std::u16string(name.m_str, SysStringLen(name))) : ""});
    return menuAnswer;
  }
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override {
    ++hostInfoCalls;
    // Flags are added to what the caller has already set in the structure, not put in its place.
    info->dwFlags |= flags;
    return S_OK;
  }
  HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*, IOleInPlaceUIWindow*) override { return S_OK; }
  HRESULT HideUI() override { return S_OK; }
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG* msg, const GUID*, DWORD) override {
    // The whole message is copied, so the test can compare its fields after the call has returned.
    keys.push_back(*msg);
    return keyAnswer;
  }
  HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_INVALIDARG; }
  HRESULT GetDropTarget(IDropTarget* engineTarget, IDropTarget** target) override {
    // Kept before the answer is chosen, so the test can try the engine's own target whether or not
    // the host replaces it.
    offered = engineTarget;
    *target = ownTarget;
    if (!ownTarget) return E_NOTIMPL;
    // The pointer handed out carries a reference of its own, which the receiver has to release.
    ownTarget->AddRef();
    return S_OK;
  }
  HRESULT GetExternal(IDispatch** external) override {
    *external = nullptr;
    return S_FALSE;
  }
  HRESULT TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override {
    *out = nullptr;
    return S_FALSE;
  }
  HRESULT FilterDataObject(IDataObject*, IDataObject** out) override {
    *out = nullptr;
    return S_FALSE;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDocHostUIHandler) return E_NOINTERFACE;
    *ppv = static_cast<IDocHostUIHandler*>(this);
    AddRef();
    return S_OK;
  }
};

// Context menus the frame window was left to show, as screen points.
std::vector<POINT> g_parentMenus;  // test thread only
// The frame's former window procedure. SetUp fills it in for each test, and FrameProcedure needs
// it to pass messages on.
WNDPROC g_frameProcedure = nullptr;
// Stands in front of the frame's own procedure: it notes context menu messages and forwards
// everything, so the frame otherwise behaves as before.
LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The halves are read as signed shorts because screen coordinates can be negative on a monitor
  // left of or above the primary one.
  if (message == WM_CONTEXTMENU) g_parentMenus.push_back(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
  return CallWindowProcW(g_frameProcedure, window, message, wParam, lParam);
}

// The three targets stand one below another without overlap, so a point's y decides what is hit:
// text to 40, the image from 50 to 90, the link from 100.
constexpr const char* kHostUIHandlerPage =
    "<body style='margin:0'>"
    "<div id=text style='position:absolute;left:0;top:0;width:100px;height:40px'>text</div>"
    "<img id=pic style='position:absolute;left:0;top:50px;width:40px;height:40px'>"
    "<a href='x.html' style='position:absolute;left:0;top:100px'><span id=link>link</span></a>"
    "</body>";

// Gives each test its own host handler and view, joined before a page is opened. Members are
// destroyed in reverse order, so the page goes while the handler is still alive.
class HostUIHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    handler = new UIHandler;
    // Has to be set before the first Open, since the flags are asked for as a page starts loading.
    page.site.controlSite = static_cast<IDocHostUIHandler*>(handler.p);
    g_parentMenus.clear();
    // The call returns the procedure it replaces, which is what FrameProcedure forwards to.
    g_frameProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(page.top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProcedure)));
  }
  // The points are in the view's client coordinates. SendMessageW returns after the window has
  // handled the message, so the records can be checked straight away.
  void RightClick(POINT at) {
    SendMessageW(page.view->window(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(page.view->window(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }

  CComPtr<UIHandler> handler;
  ShownPage page;
};

}  // namespace

// Follows the flags over three loads: one with the first set, one after the host changed its mind,
// and one with no host handler.
TEST_F(HostUIHandler, TheHostFlagsAreReadOnceAsEachPageStartsLoading) {
  handler->flags = DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_DISABLE_HELP_MENU;
  std::u16string url = FileUrl(WritePage("host_ui_flags.html", kHostUIHandlerPage));
  ASSERT_NE(page.Open(url), nullptr);
  EXPECT_EQ(page.view->hostFlags(), DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_DISABLE_HELP_MENU);
  EXPECT_EQ(handler->hostInfoCalls, 1);

  // A change on the host's side shows with the next page, not before.
  handler->flags = DOCHOSTUIFLAG_DIALOG;
  // Makes the view turn to the host between two loads; this must not pick up the new flags.
  RightClick({10, 10});
  EXPECT_EQ(page.view->hostFlags(), DOCHOSTUIFLAG_THEME | DOCHOSTUIFLAG_DISABLE_HELP_MENU);
  ASSERT_NE(page.Open(u"about:blank"), nullptr);
  EXPECT_EQ(page.view->hostFlags(), DOCHOSTUIFLAG_DIALOG);
  EXPECT_EQ(handler->hostInfoCalls, 2);

  page.site.controlSite = nullptr;
  ASSERT_NE(page.Open(url), nullptr);
  // Without a handler the flags fall back to zero; the dialog flag of the page before must not
  // linger.
  EXPECT_EQ(page.view->hostFlags(), 0u);
}

TEST_F(HostUIHandler, ARightClickAsksTheHostAndOnlyAnUnhandledOneReachesTheFrame) {
  ASSERT_NE(page.Open(FileUrl(WritePage("host_ui_menu.html", kHostUIHandlerPage))), nullptr);
  POINT origin{0, 0};
  // The host is told screen points while the clicks are given in client points, so the checks add
  // this origin.
  ClientToScreen(page.view->window(), &origin);
  struct Case {
    const char* name;
    POINT at;
    HRESULT answer;
    DWORD kind;
    const char* element;
    bool frameMenu;
  } cases[] = {
      {"text, handled", {10, 10}, S_OK, CONTEXT_MENU_DEFAULT, "text", false},
      {"text, declined", {12, 14}, S_FALSE, CONTEXT_MENU_DEFAULT, "text", true},
      {"image", {10, 60}, S_OK, CONTEXT_MENU_IMAGE, "pic", false},
      {"inside a link", {5, 105}, S_OK, CONTEXT_MENU_ANCHOR, "link", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler->menus.clear();
    g_parentMenus.clear();
    handler->menuAnswer = c.answer;
    RightClick(c.at);
    // One request for the press and release together, not one for each.
    ASSERT_EQ(handler->menus.size(), 1u);
    EXPECT_EQ(handler->menus[0].id, c.kind);
    EXPECT_EQ(handler->menus[0].element, c.element);
    EXPECT_EQ(handler->menus[0].screen.x, origin.x + c.at.x);
    EXPECT_EQ(handler->menus[0].screen.y, origin.y + c.at.y);
    ASSERT_EQ(g_parentMenus.size(), c.frameMenu ? 1u : 0u);
    if (c.frameMenu) {
      EXPECT_EQ(g_parentMenus[0].y, origin.y + c.at.y);
    }
  }
  // A left click asks for no menu.
  handler->menus.clear();
  page.Press({10, 10});
  page.Release({10, 10});
  EXPECT_TRUE(handler->menus.empty());
}

// Sends the same key under both host answers. The host sees it once either way; S_OK keeps it from
// the page's onkeydown, and S_FALSE lets it through once.
TEST_F(HostUIHandler, KeysTheHostTakesAsAcceleratorsNeverReachThePage) {
  engine::Document* doc = page.Open(FileUrl(WritePage("host_ui_keys.html", kHostUIHandlerPage)));
  ASSERT_NE(doc, nullptr);
  int pageKeys = 0;
  doc->put_onkeydown(Handler::Of([&] { ++pageKeys; }));
  for (HRESULT answer : {S_OK, S_FALSE}) {
    SCOPED_TRACE(answer);
    handler->keys.clear();
    pageKeys = 0;
    handler->keyAnswer = answer;
    SendMessageW(page.view->window(), WM_KEYDOWN, 'C', 0x2E0001);
    ASSERT_EQ(handler->keys.size(), 1u);
    EXPECT_EQ(handler->keys[0].hwnd, page.view->window());
    EXPECT_EQ(handler->keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(handler->keys[0].wParam, WPARAM{'C'});
    // Message and parameters have to reach the host unaltered.
    EXPECT_EQ(handler->keys[0].lParam, LPARAM{0x2E0001});
    EXPECT_EQ(pageKeys, answer == S_OK ? 0 : 1);
  }
}

namespace {

// A drop target that takes copies; only its references matter here.
class HostDropTarget final : public CRefCounted, public IDropTarget {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Copy(effect); }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override { return Copy(effect); }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Copy(effect); }

 private:
  // Shared by the three calls that report an effect, so this target is easily told from the
  // engine's, which answers none.
  static HRESULT Copy(DWORD* effect) {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IUnknown && riid != IID_IDropTarget) return E_NOINTERFACE;
    *ppv = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
};

}  // namespace

TEST_F(HostUIHandler, TheViewTakesDropsThroughTheTargetTheHostGivesAndItsOwnRefusesThem) {
  CComPtr<HostDropTarget> own(new HostDropTarget);
  // Set before registration, because that is when the view asks the handler for a target.
  handler->ownTarget = own;
  page.view->setRegisteredAsDropTarget(true);
  // The window's registration holds the host's target; the engine's own offered one refuses.
  EXPECT_GT(own->RefCount(), 1u);
  ASSERT_NE(handler->offered, nullptr);
  // Starts as a copy so that the value none below must have been written by the target.
  DWORD effect = DROPEFFECT_COPY;
  EXPECT_EQ(handler->offered->DragEnter(nullptr, 0, POINTL{0, 0}, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  // A second registration is refused while the window has one, which shows that a target is in
  // place without asking which.
  EXPECT_EQ(RegisterDragDrop(page.view->window(), own), DRAGDROP_E_ALREADYREGISTERED);
  // Each page asks again; a host that gives none leaves the engine's own in place.
  handler->ownTarget = nullptr;
  ASSERT_NE(page.Open(u"about:blank"), nullptr);
  // Back to the test's own reference: the registration let go of the host's target when the new
  // page got none.
  EXPECT_EQ(own->RefCount(), 1u);
  // The window is still registered, so the host's target was replaced and not merely removed.
  EXPECT_EQ(RegisterDragDrop(page.view->window(), own), DRAGDROP_E_ALREADYREGISTERED);
  // Not taking drops: nothing is registered.
  page.view->setRegisteredAsDropTarget(false);
  // Revoking fails when there is nothing to revoke, which proves that the view had already
  // withdrawn its registration.
  EXPECT_EQ(RevokeDragDrop(page.view->window()), DRAGDROP_E_NOTREGISTERED);
}
