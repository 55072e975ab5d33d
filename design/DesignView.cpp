// The design view's hosting of the engine: creation, download control, navigation and the
// wait for a page to be ready.
#include "design/DesignView.h"
#include "design/TableBehaviors.h"

#include "foundation/AppNotify.h"
#include "foundation/AsyncProc.h"
#include "foundation/Settings.h"
#include "design/WaitHandlerForDesignView.h"
#include "design/IQuickStylePanel.h"
#include "design/IGridOverlay.h"
#include "design/ISizingBar.h"
#include "design/EditBehave.h"
#include "design/ProcessSelectDrag.h"
#include "design/WebControlSite.h"
#include "document/DocHelper.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/mfc/FrameWnd.h"

IMPLEMENT_DYNCREATE(CDesignView, CHtmlView)

BEGIN_MESSAGE_MAP(CDesignView, CHtmlView)
  // ---- hosting (DesignView.cpp) ----
  ON_WM_CREATE()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
  ON_WM_SETFOCUS()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
END_MESSAGE_MAP()

CDesignView::CDesignView()
    : m_selectDrag(std::make_unique<CProcessSelectDrag>(this)) {}

CDesignView::~CDesignView() {
  // A view destroyed without its window (a test's) still leaves the slots.
  if (g_mainDesignView.Get() == this) g_mainDesignView.Set(nullptr);
  if (g_designViewSelection.Get() == this) g_designViewSelection.Set(nullptr);
}

void CDesignView::GiveRoles(const FrameRoles& roles) {
  m_roles = roles;
  if (!GetSafeHwnd() || m_rolePartsMade) return;
  m_rolePartsMade = true;
  // The quick-style panel, hidden until the mouse rests on a billboard.
  if (QuickStylePanelMaker make = g_quickStylePanelMaker.Get()) m_billWnd = make(this, m_roles);
  if (m_billWnd) m_selectDrag->GetEditBehave()->SetBillWnd(m_billWnd.get());
  // The sizing bar, hidden until the mouse rests on the selected element's border.
  if (SizingBarMaker make = g_sizingBarMaker.Get()) m_sizingWnd = make(this, m_roles);
  m_selectDrag->GetEditBehave()->SetSizingWnd(m_sizingWnd.get());
  // The grid overlay's buttons, hidden until a guide cell or a grid item is selected.
  CreateGridOverlay();
}

int CDesignView::OnCreate(LPCREATESTRUCT cs) {
  if (CHtmlView::OnCreate(cs) == -1) return -1;
  // The settings' combined flags replace the constructed ones; they act from the next page on.
  m_dwDownloadControl = static_cast<DWORD>(GetSettings().GetDownloadControlFlags());
  CreateBehaviorObject();
  // The engine's host questions are answered by the view's own control site.
  m_controlSite = new CWebControlSite(this);
  m_controlSite->AddRef();
  m_controlSite->designView = 1;
  SetControlSite(static_cast<IDocHostUIHandler*>(m_controlSite));
  // The toolkits reach the own selection of the design view that has a window; the first one
  // made keeps the slots (a second view, as tests make, leaves them).
  if (!g_mainDesignView.Get()) g_mainDesignView.Set(this);
  if (!g_designViewSelection.Get()) g_designViewSelection.Set(this);
  return 0;
}

BOOL CDesignView::OnAmbientProperty(COleControlSite* site, DISPID id, VARIANT* value) {
  if (id == DISPID_AMBIENT_DLCONTROL) {
    if (!value) return FALSE;
    value->vt = VT_I4;
    value->lVal = static_cast<LONG>(m_dwDownloadControl);
    return TRUE;
  }
  m_dwDownloadControl |= kDesignViewLockedDownload;
  return CHtmlView::OnAmbientProperty(site, id, value);
}

void CDesignView::OnInitialUpdate() {
  CHtmlView::OnInitialUpdate();
  SetSilent(TRUE);
}

LRESULT CDesignView::OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam) {
  CHtmlView::OnInitialUpdateMessage(wParam, lParam);
  StartPageReadyWait();
  return 0;
}

void CDesignView::OnDocumentComplete(LPCWSTR url) {
  CHtmlView::OnDocumentComplete(url);
  SetRegisterAsDropTarget(FALSE);
  // Every change of the new page from now on is known to the edits that hand them on.
  TakePageMutations();
  // What waits for the page (the update of the source view after an open) goes on at once.
  CAsyncProc::PollWaitsOn(this);
}

void CDesignView::OnSetFocus(CWnd* oldWnd) {
  try {
    CHtmlView::OnSetFocus(oldWnd);
  } catch (...) {
    // Taking the focus is never worth ending the editor for.
  }
}

void CDesignView::OnPaint() { ValidateRect(nullptr); }

void CDesignView::OnDestroy() {
  // The behaviour may outlive the view in the engine's hands; it must not reach the panel.
  m_selectDrag->GetEditBehave()->SetBillWnd(nullptr);
  m_selectDrag->GetEditBehave()->SetSizingWnd(nullptr);
  DestroyGridOverlay();
  if (g_mainDesignView.Get() == this) g_mainDesignView.Set(nullptr);
  if (g_designViewSelection.Get() == this) g_designViewSelection.Set(nullptr);
  if (m_controlSite) {
    SetControlSite(nullptr);
    m_controlSite->DetachView();
    m_controlSite->Release();
    m_controlSite = nullptr;
  }
  CHtmlView::OnDestroy();
}

void CDesignView::Navigate(LPCWSTR url) { Navigate2(url, 0, nullptr, nullptr, nullptr, 0); }

void CDesignView::GetDocument2(IHTMLDocument2** document) const {
  if (!document) return;
  *document = nullptr;
  CComPtr<IDispatch> dispatch;
  dispatch.p = GetHtmlDocument();  // takes the reference GetHtmlDocument gives
  if (dispatch) dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(document));
}

int CDesignView::IsActiveView() const {
  CFrameWnd* frame = GetParentFrame();
  CView* active = frame ? frame->GetActiveView() : nullptr;
  return active && active->GetSafeHwnd() == m_hWnd ? 1 : 0;
}

void CDesignView::SaveScrollPosition() {
  CDocHelper doc;
  IHTMLDocument2* document = nullptr;
  GetDocument2(&document);
  doc.Attach(document);
  if (doc.IsEmpty()) return;
  int left = 0, top = 0;
  doc.GetScrollPos(left, top);
  m_savedScrollLeft = left;
  m_savedScrollTop = top;
}

void CDesignView::RestoreScrollPosition() {
  CDocHelper doc;
  IHTMLDocument2* document = nullptr;
  GetDocument2(&document);
  doc.Attach(document);
  if (doc.IsEmpty()) return;
  doc.ScrollTo(m_savedScrollLeft, m_savedScrollTop);
}

void CDesignView::StartPageReadyWait() {
  CComPtr<CWaitHandlerForDesignView> wait(new CWaitHandlerForDesignView);
  wait->SetTarget(static_cast<CWnd*>(this));
  wait->Start();
}

void CDesignView::PostDocumentReady() {
  CWnd* parent = GetParentFrame();
  if (parent && parent->GetSafeHwnd())
    parent->PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_DESIGN_PAGE_READY), 0);
}

int CDesignView::IsBodyComplete() const {
  CDocHelper doc;
  IHTMLDocument2* document = nullptr;
  GetDocument2(&document);
  doc.Attach(document);
  return doc.IsBodyReadyStateComplete() ? 1 : 0;
}
