// The main frame keeps the design view and the source view in step: the synchronisation
// state with its status-bar signal, the full and partial updates in both directions, the
// re-sync steps the queues call, the pending attribute, the check that refuses the CSS
// window while the views differ, and the routing of undo and redo to the source pane.
#include <filesystem>

#include "app/foundation/AppNotify.h"
#include "app/foundation/AsyncProc.h"
#include "app/foundation/HtmlFile.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "app/foundation/Settings.h"
#include "app/SyoriChu.h"
#include "design/DesignView.h"
#include "source/PartialUpdate.h"
#include "source/PartialUpdateS2D.h"
#include "design/UpdateLocA.h"
#include "source/UpdateLocA2.h"
#include "document/DOMNode.h"
#include "element/ElementPtr.h"
#include "platform/base/Utf.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "source/SView.h"
#include "text/HtmlStr.h"

namespace {

// Counts what the source text would need escaped to stand as text in the page (a bare "&",
// "<" and ">"), and decodes its character references for the design DOM.
int CountEscapesAndDecode(CString& text) {
  CHtmlStr escaped(text.GetString());
  int count = escaped.EscapeBareAmpersands();
  count += escaped.EscapeAngleBrackets();
  CHtmlStr decoder;
  text = decoder.DecodeEntities(text.GetString());
  return count;
}

}  // namespace

// What the synchronisation keeps beside the frame, made on first use.
struct CMainFrame::CSyncParts {
  // The tree reaches the source text through this view of the edit control's window.
  std::unique_ptr<CETreeNodeView> treeView;
  HWND treeViewWindow = nullptr;
  // The source edit control and the design view hold no queue of their own yet.
  CUpdateLocA designQueue;
  CUpdateLocA2 sourceQueue;
  CSyoriChu syoriChu;
  // The attribute text written into the element's start tag at the next full update.
  CElementPtr pendingElement;
  CString pendingText;
};

void CMainFrame::CSyncPartsDeleter::operator()(CSyncParts* parts) const { delete parts; }

CMainFrame::CSyncParts& CMainFrame::SyncParts() {
  if (m_syncParts) return *m_syncParts;
  m_syncParts.reset(new CSyncParts);
  // What the element tree asks of the program around it.
  CETreeServices& services = GetElementTree()->m_services;
  services.keptProlog = [this] {
    // The page's text before its html element, as the design view read it.
    CString text;
    if (CDesignView* view = GetDesignView()) view->GetSourceText(text);
    CString lower = text;
    lower.MakeLower();
    const int html = lower.Find(u"<html");
    return html > 0 ? text.Left(html) : CString();
  };
  services.sourceView = [this]() -> CETreeNodeView* {
    CRichSView* edit = GetSourceEdit();
    if (!edit || !edit->GetSafeHwnd()) return nullptr;
    CSyncParts& parts = *m_syncParts;
    if (!parts.treeView || parts.treeViewWindow != edit->GetSafeHwnd()) {
      parts.treeView = std::make_unique<CETreeNodeView>(edit);
      parts.treeViewWindow = edit->GetSafeHwnd();
    }
    return parts.treeView.get();
  };
  return *m_syncParts;
}

CUpdateLocA& CMainFrame::GetDesignUpdateQueue() { return SyncParts().designQueue; }

CUpdateLocA2& CMainFrame::GetSourceUpdateQueue() {
  CSyncParts& parts = SyncParts();
  parts.sourceQueue.SetView(GetSourceEdit());
  return parts.sourceQueue;
}

CRichSView* CMainFrame::GetSourceEdit() const {
  if (!m_wndSplitter.GetSafeHwnd()) return nullptr;
  int row = 0;
  int col = 0;
  GetSourcePaneCell(row, col);
  auto* pane = dynamic_cast<CSView*>(m_wndSplitter.GetPane(row, col));
  return pane ? &pane->GetRichSView() : nullptr;
}

CRichSView* CMainFrame::AttachSourceEdit() {
  CRichSView* edit = GetSourceEdit();
  if (!edit || !edit->GetSafeHwnd()) return nullptr;
  SyncParts().sourceQueue.SetView(edit);
  return edit;
}

void CMainFrame::OnInputSeen(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return;
  const UINT key = static_cast<UINT>(msg->wParam);
  if (CRichSView* edit = GetSourceEdit(); edit && msg->hwnd == edit->GetSafeHwnd()) {
    if (AttachSourceEdit()) GetSourceUpdateQueue().OnKey(key);
    return;
  }
  CDesignView* view = GetDesignView();
  if (view && (msg->hwnd == view->GetSafeHwnd() || ::IsChild(view->GetSafeHwnd(), msg->hwnd)))
    GetDesignUpdateQueue().OnKey(key);
}

// ---- State and signal ------------------------------------------------------------------------

void CMainFrame::ShowSyncSignal(int icon) {
  CMyStatusBar* bar = GetStatusBar();
  if (!bar || !bar->GetSafeHwnd()) return;
  switch (icon) {
    case 0: bar->ShowSignal0(); break;
    case 1: bar->ShowSignal1(); break;
    case 2: bar->ShowSignal2(); break;
    case 3: bar->ShowSignal3(); break;
    case 4: bar->ShowSignal4(); break;
    default: break;  // the bar has no such icon
  }
}

void CMainFrame::SetSyncStateInSync() {
  m_syncState = 0;
  ShowSyncSignal(0);
}

void CMainFrame::SetSyncStateDesignChanged() {
  m_syncState = 1;
  ShowSyncSignal(1);
}

void CMainFrame::SetSyncStateSourceChanged() {
  m_syncState = 2;
  ShowSyncSignal(2);
}

// Icon 3 (yellow) belongs to no state; a restored source shows the red cross, icon 4.
void CMainFrame::SetSyncStateUndone() {
  m_syncState = 3;
  ShowSyncSignal(4);
}

void CMainFrame::SetSyncSignalYellow() { ShowSyncSignal(3); }

bool CMainFrame::CheckInSync() {
  if (m_syncState <= 0) return true;
  LPCWSTR button = m_syncState == 1 ? u"[↓]" : m_syncState == 2 ? u"[↑]" : u"[↑]あるいは[↓]";
  CString text(u"ウィンドウ間の同期が取れていません(信号が赤)！！\r\n\u3000ツールバーの");
  text += button;
  text += u"ボタンを押してください！";
  AfxMessageBox(text, MB_OK | MB_ICONERROR);
  return false;
}

// ---- Services for the views, queues and commands ----------------------------------------------

void CMainFrame::SetModifiedAndRefresh(IHTMLElement* element) {
  SetModified();
  // A failed regeneration leaves the source out of date, so the signal must say so.
  if (!element || !UpdateSourceOfElement(element)) SetSyncStateDesignChanged();
}

int CMainFrame::UpdateSourceOfElement(IHTMLElement* element) {
  if (!element || !AttachSourceEdit()) return 0;
  int newIndex = -1;
  int oldIndex = -1;
  if (!CPartialUpdate().UpdateSourceOfElement(element, newIndex, oldIndex)) return 0;
  AnalysisAfterElementUpdate(newIndex, oldIndex);
  GetElementTree()->RefreshXmlMode();
  return 1;
}

int CMainFrame::UpdateDesignTextNode(IHTMLDOMNode* node, CETreeNode* treeNode) {
  if (!node || !treeNode) return 0;
  CComPtr<IHTMLDOMNode> parent;
  node->get_parentNode(&parent);
  CRichSView* edit = GetSourceEdit();
  if (!parent || !edit) return 0;
  CString text = treeNode->GetSourceText(CETreeNodeView(edit->GetSafeHwnd()));
  const int escapes = CountEscapesAndDecode(text);
  CComVariant value(text.GetString());
  const HRESULT hr = node->put_nodeValue(value);
  return escapes == 0 && SUCCEEDED(hr) ? 1 : 0;
}

int CMainFrame::UpdateDesignFromSourceNodes(int a, int b) {
  CRichSView* edit = GetSourceEdit();
  if (!edit) return 0;
  CETreeImpl& tree = *GetElementTree();
  CElementPtr element;
  tree.ElementOfIndex(a, element);
  CETreeNode* node = tree.GetNode(a);
  if (!element || !node) return 0;
  const CETreeNodeView view(edit->GetSafeHwnd());
  CString text;
  node->GetChildRangeSource(b, view, text);
  const int escapes = CountEscapesAndDecode(text);
  CElementPtr child;
  if (b >= 0) tree.ElementOfIndex(b, child);
  // The run after the child (or at the start of the content) becomes the source's text.
  CDOMNode(static_cast<IUnknown*>(element.m_element.p)).ReplaceTextAfter(child.m_element.p, text);
  tree.ReanalyseNodeRange(view, a, b);
  return escapes == 0 ? 1 : 0;
}

void CMainFrame::SelectElementInSource(IHTMLElement* element) {
  CRichSView* edit = GetSourceEdit();
  if (!edit || !element) return;
  CETreeImpl& tree = *GetElementTree();
  const int index = tree.IndexOfElement(element);
  if (index >= 0) tree.SelectNodeInSource(CETreeNodeView(edit->GetSafeHwnd()), index);
}

void CMainFrame::ScheduleRoundTripUpdate() { SyncParts().syoriChu.Show(0); }

void CMainFrame::ScheduleDesignRefresh() { SyncParts().syoriChu.Show(1); }

void CMainFrame::SaveDesignScroll() {
  if (CDesignView* view = GetDesignView()) view->SaveScrollPosition();
}

void CMainFrame::RestoreDesignScroll() {
  if (CDesignView* view = GetDesignView()) view->RestoreScrollPosition();
}

void CMainFrame::SaveSourceView() {
  if (CRichSView* edit = GetSourceEdit()) edit->SaveViewState();
}

void CMainFrame::RestoreSourceView() {
  if (CRichSView* edit = GetSourceEdit()) edit->RestoreViewState();
}

CString CMainFrame::UseDefaultDoctypeIfBlank(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  if (!trimmed.IsEmpty()) return text;
  return GetSettings().GetDefaultDoctype();
}

// ---- Pending attribute --------------------------------------------------------------------------

void CMainFrame::InsertAttributeIntoSource(IHTMLElement* element, LPCWSTR name, LPCWSTR value) {
  CHtmlStr quoted(value);
  quoted.TrimAllBlanks();
  quoted.EnsureQuoted();
  CSyncParts& parts = SyncParts();
  parts.pendingElement = element;
  parts.pendingText = CString(name) + u"=" + quoted.GetText() + u" ";
}

void CMainFrame::WritePendingAttribute(CRichSView* sourceEdit) {
  CSyncParts& parts = SyncParts();
  if (!sourceEdit || !parts.pendingElement || parts.pendingText.IsEmpty()) return;
  if (CETreeNode* node = GetElementTree()->FindNode(parts.pendingElement.m_element)) {
    // Just before the ">" of the start tag; the edit shifts the tree's offsets.
    const int at = node->m_contStart - 1;
    sourceEdit->SetSel(at, at);
    sourceEdit->ReplaceSel(parts.pendingText);
  }
  parts.pendingElement = static_cast<IHTMLElement*>(nullptr);
  parts.pendingText.Empty();
}

// ---- Full updates -----------------------------------------------------------------------------

void CMainFrame::OnUpdateAllDesignToSource() {
  CWaitCursor wait;
  SetSyncStateDesignChanged();
  SaveDesignScroll();
  SaveSourceView();
  CDesignView* view = GetDesignView();
  CRichSView* edit = AttachSourceEdit();
  CComPtr<IHTMLDocument2> document;
  GetDesignDocument(&document);
  if (!view || !edit || !document) return;
  view->EnsureUtf8Charset();
  view->RemoveBogusEndTagElements();
  CETreeImpl& tree = *GetElementTree();
  tree.RefreshXmlMode();
  tree.BuildFromDocument(document);
  CETreeNodeView* treeView = tree.m_services.sourceView();
  edit->FreezeRedraw(TRUE);
  tree.WriteSource(*treeView);
  edit->FreezeRedraw(FALSE);
  // The tree's node indexes are new: the tips analyse their texts afresh.
  edit->PostClearTipCache();
  WritePendingAttribute(edit);
  PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_CONFIRM_EDIT_PANE), 0);
  AnalysisAfterFullUpdate();
  SetSyncStateInSync();
  RestoreDesignScroll();
  RestoreSourceView();
  // A rewritten source starts a new undo history, and its places are new.
  ClearCaretHistories();
  edit->ResetUndoSnapshots();
  JournalUndoFolder(edit->GetUndoStore().GetFolder());
  edit->TakeUndoSnapshot(u"全更新");
  ReloadCssSheets();
}

void CMainFrame::OnUpdateAllSourceToDesign() {
  AfxGetApp()->DoWaitCursor(1);
  SaveDesignScroll();
  SaveSourceView();
  HideTableBar();
  Reset2DPositioning();
  const BOOL written = WriteDesignWorkingCopy();
  AfxGetApp()->DoWaitCursor(-1);
  // Without a working copy the design page stays as it is, and so does the state.
  if (written) ReloadDesignForSourceUpdate();
}

BOOL CMainFrame::WriteDesignWorkingCopy() {
  CRichSView* edit = GetSourceEdit();
  if (!edit) return FALSE;
  CHtmlStr text(edit->GetRangeText(0, edit->GetTextLength()).GetString());
  text.RemoveControlCharsAroundTagsKeepingPreformatted();
  if (m_strDesignWorkingPath.IsEmpty()) {
    // No document path yet: the working copy lives in the temporary folder.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("(~-~)quorvane-back~" + std::to_string(::getpid()) + ".htm");
    m_strDesignWorkingPath = Utf8ToUtf16(path.string()).c_str();
  }
  // UTF-8 with a byte-order mark: the mark decides the charset whatever the page declares.
  // Written as every whole file is, so a failed write leaves the previous copy.
  const CString marked = CString(u"\uFEFF") + text.GetText();
  if (!CHtmlFile().WriteTextFile(m_strDesignWorkingPath, marked, GetMLangConv(), u"utf-8")) return FALSE;
  AddWorkingCopy(m_strDesignWorkingPath);
  return TRUE;
}

void CMainFrame::ReloadDesignForSourceUpdate() {
  CDesignView* view = GetDesignView();
  if (!view) return;
  view->Navigate(m_strDesignWorkingPath);
  // Once the page is complete the wait runs the full design-to-source update, which also
  // brings the state back to "in step".
  auto* wait = new WaitDesignLoad;
  if (!wait->Run(view)) delete wait;
}

// ---- Partial updates ----------------------------------------------------------------------------

void CMainFrame::OnPartialDesignToSource() {
  // The design view's own selection is not built yet; the page's selection stands for it.
  CComPtr<IHTMLDocument2> document;
  GetDesignDocument(&document);
  if (!document) return;
  CComPtr<IHTMLSelectionObject> selection;
  document->get_selection(&selection);
  CComPtr<IDispatch> dispatch;
  if (selection) selection->createRange(&dispatch);
  CComQIPtr<IHTMLTxtRange> range(dispatch.p);
  CComPtr<IHTMLElement> container;
  if (range) range->parentElement(&container);
  if (!container) return;
  UpdateSourceOfElement(container);
  TakeSourceSnapshot(u"文字編集(D)");
}

void CMainFrame::OnPartialSourceToDesign() {
  CRichSView* edit = AttachSourceEdit();
  if (!edit) return;
  edit->SaveViewState();
  LONG start = 0;
  LONG end = 0;
  edit->GetSel(start, end);
  int newIndex = -1;
  int oldIndex = -1;
  if (!CPartialUpdateS2D().ReplaceElementFromSource(start, end, newIndex, oldIndex)) return;
  AnalysisAfterElementUpdate(newIndex, oldIndex);
  edit->RestoreViewState();
}

// ---- Undo and redo ------------------------------------------------------------------------------

void CMainFrame::TakeSourceSnapshot(LPCWSTR label) {
  if (CRichSView* edit = GetSourceEdit()) edit->TakeUndoSnapshot(label);
}

void CMainFrame::RouteToSourcePane(LPCWSTR refusal) {
  if (!IsDesignViewActive()) return;
  AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
  ActivateSourcePane();
}

void CMainFrame::OnEditUndo() {
  RouteToSourcePane(u"元に戻せるのはソースウィンドウ（下）のみです！ ");
  CRichSView* edit = GetSourceEdit();
  if (edit && edit->Undo()) SetSyncStateUndone();
}

void CMainFrame::OnEditRedo() {
  RouteToSourcePane(u"やり直しできるのはソースウィンドウ（下）のみです！ ");
  CRichSView* edit = GetSourceEdit();
  if (edit && edit->Redo()) SetSyncStateUndone();
}

void CMainFrame::OnUpdateEditUndo(CCmdUI* cmdUI) {
  CRichSView* edit = GetSourceEdit();
  cmdUI->Enable(edit && edit->CanUndo());
}

void CMainFrame::OnUpdateEditRedo(CCmdUI* cmdUI) {
  CRichSView* edit = GetSourceEdit();
  cmdUI->Enable(edit && edit->CanRedo());
}

// ---- Command states -----------------------------------------------------------------------------

void CMainFrame::OnUpdateSyncCommand(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

// The CSS window's command is always offered: it tells the user when the views are out of step.
void CMainFrame::OnUpdateOpenCssWindow(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }
