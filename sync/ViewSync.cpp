// The synchronisation unit: its queues, the one route of a key, and what it reports to the
// frame.
#include "sync/ViewSync.h"

#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "foundation/EditKeys.h"
#include "foundation/QuorvaneAppWindows.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "sync/Delayer.h"
#include "sync/UpdateLocA.h"
#include "sync/UpdateLocA2.h"

namespace {

// A letter or digit pressed with Ctrl is a command, not typing; of those only cut and paste
// change the text. Copy, undo and redo queued as edits would mark the views out of step and,
// once their colours came, make one more undo step that drops what redo would bring back.
// With Alt as well the keys type characters on some layouts, so they stay edits.
bool IsShortcutWithoutEdit(UINT key) {
  if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_MENU) < 0) return false;
  return key >= '0' && key <= 'Z' && key != 'X' && key != 'V';
}

}  // namespace

CViewSync::CViewSync(CViewSyncLinks links)
    : m_links(std::move(links)),
      m_designQueue(std::make_unique<CUpdateLocA>(*this)),
      m_sourceQueue(std::make_unique<CUpdateLocA2>(*this)),
      m_designToSource(std::make_unique<CDelayer>([this] { SyncDesignToSourcePartial(); })),
      m_sourceToDesign(std::make_unique<CDelayer>([this] { SyncSourceToDesignPartial(); })),
      m_road(std::make_unique<CEditRoad>(*this, m_links.road)) {
  // What the element tree asks of the views around it.
  CETreeServices& services = m_links.tree.m_services;
  services.keptProlog = [this] {
    // The page's text before its html element, as the design view read it.
    CDesignView* view = GetDesignView();
    return view ? view->GetPrologText() : CString();
  };
  services.readsInPageMode = [this](const CString& prolog) {
    CDesignView* view = GetDesignView();
    return !view || view->ReadsInPageMode(prolog);
  };
  services.sourceView = [this] { return SourceTreeView(); };
}

CViewSync::~CViewSync() {
  // The tree and the source edit may outlive the unit: they must not call back into it.
  m_links.tree.m_services.keptProlog = nullptr;
  m_links.tree.m_services.readsInPageMode = nullptr;
  m_links.tree.m_services.sourceView = nullptr;
  ObserveSourceText(nullptr);
}

void CViewSync::ObserveSourceText(HWND window) {
  if (m_observedWindow == window) return;
  if (m_observedWindow) RichEditSetTextObserver(m_observedWindow, nullptr);
  m_observedWindow = window;
  if (window) RichEditSetTextObserver(window, &m_textChanges);
}

void CViewSync::SetViews(CDesignView* design, CRichSView* source) {
  m_designView = design;
  m_sourceEdit = source;
  ObserveSourceText(source ? source->GetSafeHwnd() : nullptr);
  // Neither queue may hold a view that is going.
  m_sourceQueue->SetView(source);
  if (!source) {
    m_treeView.reset();
    m_treeViewWindow = nullptr;
  }
}

CETreeNodeView* CViewSync::SourceTreeView() {
  CRichSView* edit = GetSourceEdit();
  if (!edit || !edit->GetSafeHwnd()) return nullptr;
  if (!m_treeView || m_treeViewWindow != edit->GetSafeHwnd()) {
    m_treeView = std::make_unique<CETreeNodeView>(edit);
    m_treeViewWindow = edit->GetSafeHwnd();
  }
  return m_treeView.get();
}

CUpdateLocA& CViewSync::GetDesignUpdateQueue() { return *m_designQueue; }

CUpdateLocA2& CViewSync::GetSourceUpdateQueue() {
  m_sourceQueue->SetView(GetSourceEdit());
  return *m_sourceQueue;
}

CRichSView* CViewSync::AttachSourceEdit() {
  CRichSView* edit = GetSourceEdit();
  if (!edit || !edit->GetSafeHwnd()) return nullptr;
  m_sourceQueue->SetView(edit);
  return edit;
}

// ---- Keys ---------------------------------------------------------------------------------

void CViewSync::OnInputSeen(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return;
  const UINT key = static_cast<UINT>(msg->wParam);
  if (IsShortcutWithoutEdit(key)) return;
  if (CRichSView* edit = GetSourceEdit(); edit && msg->hwnd == edit->GetSafeHwnd()) {
    if (AttachSourceEdit()) m_sourceQueue->OnKey(key);
    return;
  }
  CDesignView* view = GetDesignView();
  if (!view || !(msg->hwnd == view->GetSafeHwnd() || ::IsChild(view->GetSafeHwnd(), msg->hwnd))) return;
  // The view's own window and the page's hand their keys with what they edit as they get them.
  if (IsDesignPageWindow(msg->hwnd) || !IsEditKey(key)) return;
  CElementPtr common;
  const bool chosen = view->GetKeyPlace(common);
  m_designQueue->OnKey(key, common, chosen);
}

void CViewSync::OnDesignKey(UINT key, const CElementPtr& common, bool chosen) {
  if (IsShortcutWithoutEdit(key)) return;
  m_designQueue->OnKey(key, common, chosen);
}

bool CViewSync::OnDesignTimer(const MSG* msg, const CElemLoc* start, const CElemLoc* end) {
  return msg && m_designQueue->FlushOnTimer(*msg, start, end);
}

void CViewSync::QueueDesignCaret() { m_designQueue->QueueNow(); }

void CViewSync::QueueSourceSelection() {
  if (AttachSourceEdit()) m_sourceQueue->QueueSelectionAndColour();
}

// ---- State ----------------------------------------------------------------------------------

void CViewSync::SetSyncStateDesignChanged() {
  if (m_links.designChanged) m_links.designChanged();
}

void CViewSync::SetSyncStateSourceChanged() {
  if (m_links.sourceChanged) m_links.sourceChanged();
}

// ---- Selections -----------------------------------------------------------------------------

void CViewSync::OnDesignElementSelected(const CElementPtr& element) {
  if (element.IsEmpty()) return;
  SelectElementInSource(element.m_element);
  if (m_hooks.designElementSelected) m_hooks.designElementSelected(element);
}

void CViewSync::SelectElementInSource(IHTMLElement* element) {
  CRichSView* edit = GetSourceEdit();
  if (!edit || !element) return;
  CETreeImpl& tree = m_links.tree;
  const int index = tree.IndexOfElement(element);
  CETreeNodeView* source = SourceTreeView();
  if (index >= 0 && source) tree.SelectNodeInSource(*source, index);
}

void CViewSync::CommitEdit(const CEditCommit& edit) { m_road->Commit(edit); }

void CViewSync::OnDelayedDesignToSource() { m_designToSource->Request(); }

void CViewSync::OnDelayedSourceToDesign() { m_sourceToDesign->Request(); }
