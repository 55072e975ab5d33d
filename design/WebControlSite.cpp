/*
 * Answers the engine's host calls for a design view, chiefly with a context menu and a drop target
 * of the program's own. The methods share the view pointer and the drop target. The target goes on
 * the view's window only while designView is set and the view is still attached. Once DetachView
 * has run, the site still answers every call, but without a view.
 */
#include "design/WebControlSite.h"

#include "foundation/ContextMenu.h"
#include "foundation/PulldownMenu.h"
#include "design/DesignView.h"
#include "design/InterDropTarget.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/DragDrop.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MenuHandle.h"
#include "resources/CommandIds.h"

namespace {

// The pop-up of the context menu resource that the design view shows.
constexpr int kTextSelectPopup = 3;

}  // namespace

CWebControlSite::CWebControlSite(CDesignView* view) : m_view(view), dropTarget(new CInterDropTarget(view)) {
  dropTarget->AddRef();
}

// Revoke may run a second time here, after DetachView. It comes before Release, which gives up the
// reference taken in the constructor.
CWebControlSite::~CWebControlSite() {
  dropTarget->Revoke();
  dropTarget->Release();
}

HRESULT CWebControlSite::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Both interface bases derive from IUnknown, so IUnknown is always answered through the same
  // base; COM compares objects by that pointer.
  if (riid == IID_IUnknown || riid == IID_IDocHostUIHandler)
    *ppv = static_cast<IDocHostUIHandler*>(this);
  else if (riid == IID_IServiceProvider)
    *ppv = static_cast<IServiceProvider*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

HWND CWebControlSite::GetDesignViewWindow() const {
  return designView && m_view ? m_view->GetSafeHwnd() : nullptr;
}

// Clearing the pointer also makes GetDesignViewWindow return null, so a later GetDropTarget cannot
// register the target on the dying window again.
void CWebControlSite::DetachView() {
  dropTarget->Revoke();
  m_view = nullptr;
}

// ---- IDocHostUIHandler ----------------------------------------------------------------------

HRESULT CWebControlSite::ShowContextMenu(DWORD id, POINT* screenPoint, IUnknown*, IDispatch* object) {
  ShowOwnContextMenu(id, screenPoint, object);
  // Whatever the place (text, image, form control), the engine's own menu never shows.
  return S_OK;
}

int CWebControlSite::ShowOwnContextMenu(DWORD, POINT* screenPoint, IDispatch*) {
  IBarsAndPanels* bars = m_view ? m_view->Roles().bars : nullptr;
  CPulldownMenu menus;
  if (!menus.LoadWithImages(IDR_CONTEXT_MENUS, bars)) return 0;
  CMenu menu;
  menu.Attach(::GetSubMenu(menus.m_hMenu, kTextSelectPopup));
  // A missing pop-up ends here, before RemoveMenu could take an entry out of the resource.
  if (!menu.m_hMenu) return 0;
  // The pop-up is ours now; the rest of the resource goes with `menus`.
  menus.RemoveMenu(kTextSelectPopup, MF_BYPOSITION);
  AddEditSubMenus(menu, bars);
  AddDecorationSubMenu(menu);

  CComPtr<IHTMLDocument2> document;
  if (m_view) m_view->GetDocument2(&document);
  if (document) {
    CDocHelper helper;
    // Detach hands the reference over to the helper, so document is null from here on.
    helper.Attach(document.Detach());
    CElementPtr element;
    helper.GetSelectionScopeElement(element);
    // With no element enclosing the selection, the one at its start decides which extra items
    // appear.
    if (element.IsEmpty()) helper.GetElementAtSelectionStart(element);
    if (!element.IsEmpty()) {
      CElementPtr anchor;
      // An anchor that only names a place has no target to show, so it gets no item.
      if (element.GetEnclosingAnchor(anchor) && !anchor.IsEmpty() && anchor.AnchorHasHref())
        menu.AppendMenu(MF_STRING, command::kShowAnchorTarget, u"アンカー参照先を表示");
      CString style;
      element.GetStyleText(style);
      style.Trim();
      if (!style.IsEmpty()) menu.AppendMenu(MF_STRING, command::kStyleToClass, u"スタイルを吸引し、クラス名に置き換える");
    }
  }
  const POINT at = screenPoint ? *screenPoint : POINT{0, 0};
  const RECT place{at.x, at.y, at.x, at.y};
  // The main frame owns the menu, so the chosen command takes its command routing.
  TrackPopupMenuNearRect(menu, &place, AfxGetMainWnd());
  menu.DestroyMenu();
  return 0;
}

HRESULT CWebControlSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  // The flags are added to those already in the structure; its other fields stay as the engine
  // filled them.
  info->dwFlags |= DOCHOSTUIFLAG_DISABLE_HELP_MENU | DOCHOSTUIFLAG_OPENNEWWIN | DOCHOSTUIFLAG_THEME;
  return S_OK;
}

int CWebControlSite::TranslateAcceleratorHook(MSG*, const GUID*, DWORD) { return TRUE; }

// S_FALSE tells the engine that the host did not take the key, so it goes on to process it. An
// override of the hook that returns 0 gives S_OK, which keeps the key from the engine.
HRESULT CWebControlSite::TranslateAccelerator(MSG* msg, const GUID* group, DWORD command) {
  return TranslateAcceleratorHook(msg, group, command) ? S_FALSE : S_OK;
}

HRESULT CWebControlSite::GetDropTarget(IDropTarget*, IDropTarget** target) {
  if (!target) return E_POINTER;
  *target = dropTarget;
  // This reference belongs to the caller and is separate from the site's own.
  dropTarget->AddRef();
  if (HWND window = GetDesignViewWindow()) dropTarget->Register(window);
  return S_OK;
}

HRESULT CWebControlSite::GetExternal(IDispatch** external) {
  if (external) *external = nullptr;
  return S_FALSE;
}

HRESULT CWebControlSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) {
  if (translated) *translated = nullptr;
  return S_FALSE;
}

HRESULT CWebControlSite::FilterDataObject(IDataObject*, IDataObject** filtered) {
  if (filtered) *filtered = nullptr;
  return S_FALSE;
}

// ---- IServiceProvider ----------------------------------------------------------------------------

HRESULT CWebControlSite::QueryService(REFGUID, REFIID, void**) { return E_NOINTERFACE; }
