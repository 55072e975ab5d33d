// The style commands whose value comes from the decorative line, image line, background image
// and font name panels, and the columns button that only opens its panel. A choice in one of
// these panels runs its command at once; the command reads the panel's value, lets the design
// view apply it to the selection and updates the source of the element that changed. Also the
// 2-D Edit window, shown while dragging of positioned elements is on.
#include <algorithm>

#include "app/DlgWrap.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "panels/2DEdit.h"
#include "platform/mfc/CmdUI.h"
#include "panels/TB_BillConf.h"
#include "panels/TB_Fontname.h"
#include "panels/TB_Preview.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "resources/CommandIds.h"

void CMainFrame::OnDecoratedUnderline() {
  // One declaration: the property before the first colon, the value after it.
  const CString declaration = GetPanelParameter(command::kDecoratedUnderline);
  const int colon = declaration.Find(u':');
  if (colon <= 0) return;
  CString property = declaration.Left(colon);
  CString value = declaration.Mid(colon + 1);
  property.Trim();
  value.Trim();
  m_viewSync->ApplyStyleChange(StyleChange{property, value, nullptr, StyleChange::Reach::Inline, true});
}

BOOL CMainFrame::OnImageBackgroundCommand(UINT id) {
  // The background panel has no value until its preview showed a choice; an empty value
  // would wipe the selection's own background.
  const CString value = GetPanelParameter(static_cast<int>(id));
  if (value.IsEmpty()) return TRUE;
  m_viewSync->ApplyStyleChange(StyleChange{u"background", value, nullptr, StyleChange::Reach::Inline, true});
  return TRUE;
}

void CMainFrame::OnFontName() {
  CString name;
  if (GetLastCommandLParam() != 0) {
    name = GetPanelParameter(command::kFontName);
  } else {
    // From a menu or a key: the same list in a small dialog. Cancelling it changes nothing,
    // the document's mark included.
    CDlgWrap<CTB_Fontname> dialog;
    if (dialog.DoModal() != IDOK) return;
    dialog.Panel().GetParameter(name);
  }
  if (name.IsEmpty()) return;
  m_viewSync->ApplyStyleChange(StyleChange{u"font-family", name, nullptr, StyleChange::Reach::Inline, true});
}

bool CMainFrame::GetCaptionOptions(int& selected, int& parent, int& siblings) const {
  auto* panel = dynamic_cast<CTB_BillConf*>(GetAssistPanel(command::kElementCaptions));
  if (!panel || !panel->GetSafeHwnd()) return false;
  selected = panel->IsSwitchOn(CTB_BillConf::IDC_SELECTED);
  parent = panel->IsSwitchOn(CTB_BillConf::IDC_PARENT);
  siblings = panel->IsSwitchOn(CTB_BillConf::IDC_SIBLINGS);
  return true;
}

void CMainFrame::OnPreview() {
  if (auto* panel = dynamic_cast<CTB_Preview*>(GetAssistPanel(command::kPreview))) panel->ReloadActivePreview();
}

// ---- the 2-D Edit window ------------------------------------------------------------------------

void CMainFrame::C2DEditDeleter::operator()(C2DEdit* window) const {
  if (window && window->GetSafeHwnd()) window->DestroyWindow();
  delete window;
}

C2DEdit* CMainFrame::Get2DEdit() {
  if (!m_2DEdit) {
    std::unique_ptr<C2DEdit, C2DEditDeleter> window(new C2DEdit(this, Roles()));
    if (!window->Create(C2DEdit::IDD, this)) return nullptr;
    // First placed at the frame's right edge, below its bars, so that the page stays in sight.
    RECT frame{}, own{};
    GetWindowRect(&frame);
    window->GetWindowRect(&own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    const int left = std::max<int>(0, std::min<int>(frame.right, ::GetSystemMetrics(SM_CXSCREEN)) - width);
    const int top = std::max<int>(0, std::min<int>(frame.top + 140, ::GetSystemMetrics(SM_CYSCREEN) - height));
    window->MoveWindow(left, top, width, height);
    m_2DEdit = std::move(window);
  }
  return m_2DEdit.get();
}

void CMainFrame::Hide2DEdit() const {
  if (!m_2DEdit || !m_2DEdit->GetSafeHwnd()) return;
  m_2DEdit->ShowWindow(SW_HIDE);
  // Drags no longer reach the window once dragging is off.
  m_2DEdit->AttachBehavior(nullptr);
  m_2DEdit->SetTracking(0);
}

void CMainFrame::On2DPositioning() {
  CComPtr<IHTMLDocument2> document;
  if (GetDesignDocument(&document) != 0) return;
  VARIANT_BOOL done = VARIANT_FALSE;
  document->execCommand(CComBSTR(u"LiveResize"), VARIANT_FALSE, CComVariant(true), &done);
  VARIANT_BOOL state = VARIANT_FALSE;
  document->queryCommandState(CComBSTR(u"2D-Position"), &state);
  const bool turnOn = state != VARIANT_TRUE;
  if (!turnOn) {
    Hide2DEdit();
  } else if (C2DEdit* window = Get2DEdit()) {
    window->ShowWindow(SW_SHOW);
    window->SetTracking(1);
    CComPtr<IHTMLElement> element;
    if (CDesignView* view = GetDesignView()) {
      view->GetSelectedElement(&element);
      if (!element) view->GetSelectionStartElement(&element);
    }
    window->AttachBehavior(element);
    window->UpdateFromElement(element);
  }
  document->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, CComVariant(turnOn), &done);
}

void CMainFrame::OnUpdate2DPositioning(CCmdUI* cmdUI) {
  VARIANT_BOOL state = VARIANT_FALSE;
  CComPtr<IHTMLDocument2> document;
  if (GetDesignDocument(&document) == 0) document->queryCommandState(CComBSTR(u"2D-Position"), &state);
  cmdUI->Enable(TRUE);
  cmdUI->SetCheck(state == VARIANT_TRUE ? 1 : 0);
}

void CMainFrame::RefreshEditPanelFor(IHTMLElement* element) {
  if (!m_2DEdit || !m_2DEdit->GetSafeHwnd()) return;
  // While dragging is on, the element the window follows carries the behaviour its drags
  // reach the window through.
  if (m_2DEdit->GetTracking()) m_2DEdit->AttachBehavior(element);
  m_2DEdit->UpdateFromElement(element);
}

void CMainFrame::Adjust2DDragRect(IHTMLElement* element, RECT* rect) {
  if (m_2DEdit && m_2DEdit->GetSafeHwnd() && rect) m_2DEdit->AdjustDragRect(element, *rect);
}
