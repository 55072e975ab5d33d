// The main frame's share of keeping the design view and the source view in step: it makes
// the synchronisation unit (the queues, partial updates and delayers), and keeps the
// synchronisation state with its status-bar signal, the full updates in both directions, the
// check that refuses the CSS window while the views differ, and the routing of undo and redo
// to the source pane.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AppNotify.h"
#include "foundation/AsyncProc.h"
#include "foundation/HtmlFile.h"
#include "app/CaretOutsideTag.h"
#include "app/MainFrame.h"
#include "app/MainFrame_OpenState.h"
#include "app/MyStatusBar.h"
#include "foundation/Settings.h"
#include "app/SyoriChu.h"
#include "app/ToolBars.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "panels/Assists.h"
#include "platform/base/Utf.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "source/SView.h"
#include "sync/UpdateLocA.h"
#include "text/HtmlStr.h"

// What the full updates keep beside the frame, made on first use.
struct CMainFrame::CSyncParts {
  CSyoriChu syoriChu;
  // Where the source view's caret stood before the full update under way: its offset, its
  // distance from the end of the text and the text around it (kCaretContext characters either
  // side, `caretContextBefore` of them before it). The update writes the text before the caret
  // anew, which may be shorter or longer than it was; the compatibility META, for one, comes
  // back only once the page is ready.
  int savedCaret = -1;
  int savedCaretFromEnd = 0;
  int caretContextBefore = 0;
  CString caretContext;
};

namespace {

constexpr int kCaretContext = 32;

// The number of characters in the control, in its own offsets (one per paragraph break).
int SourceTextEnd(const CRichSView& edit) { return static_cast<int>(edit.GetTextLengthEx(GTL_NUMCHARS)); }

CString TextAroundCaret(const CRichSView& edit, int caret, int* before) {
  const int from = std::max(0, caret - kCaretContext);
  if (before) *before = caret - from;
  return edit.GetRangeText(from, caret + kCaretContext);
}

// A text without its line breaks, with the offset each of its characters had.
struct BreaklessText {
  std::u16string text;
  std::vector<int> offsets;
};

BreaklessText WithoutBreaks(const CString& text, int from = 0, int to = -1) {
  BreaklessText result;
  const int end = to < 0 ? text.GetLength() : to;
  for (int i = from; i < end; ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') continue;
    result.text += text[i];
    result.offsets.push_back(i);
  }
  return result;
}

// The caret's place between `before` and `after` (either may be empty), the one nearest `near`
// within a few thousand characters; -1 when there is none. The update writes its own line
// breaks around tags, so they are not compared.
int FindCaretBetween(const CRichSView& edit, const BreaklessText& before, const BreaklessText& after, int near) {
  constexpr int kReach = 4096;
  const int from = std::max(0, near - kReach);
  const CString window = edit.GetRangeText(from, near + kReach);
  const BreaklessText text = WithoutBreaks(window);
  const std::u16string context = before.text + after.text;
  if (context.empty()) return -1;
  int best = -1;
  for (size_t i = text.text.find(context); i != std::u16string::npos; i = text.text.find(context, i + 1)) {
    const size_t caret = i + before.text.size();
    // The caret stands at the first character after it (after a line break the update put
    // there), or after the last character before it.
    const int here = after.text.empty() ? text.offsets[caret - 1] + 1 : text.offsets[caret];
    if (best < 0 || std::abs(from + here - near) < std::abs(best - near)) best = from + here;
  }
  return best;
}

// The caret's place whose surrounding text is `context` (`before` characters of it before the
// caret), the one nearest `near` within a few thousand characters; -1 when there is none.
int FindExactContext(const CRichSView& edit, const CString& context, int before, int near) {
  constexpr int kReach = 4096;
  const int from = std::max(0, near - kReach);
  const CString window = edit.GetRangeText(from, near + kReach);
  const int target = near - from;
  int best = -1;
  for (int i = context.IsEmpty() ? -1 : window.Find(context); i >= 0; i = window.Find(context, i + 1)) {
    const int caretHere = i + before;
    if (best < 0 || std::abs(caretHere - target) < std::abs(best - target)) best = caretHere;
  }
  return best < 0 ? -1 : from + best;
}

// The same, looked for as it stands, then without line breaks as a whole, by the text after
// the caret and by the text before it.
int FindCaretContext(const CRichSView& edit, const CString& context, int before, int near) {
  if (const int exact = FindExactContext(edit, context, before, near); exact >= 0) return exact;
  const BreaklessText head = WithoutBreaks(context, 0, before);
  const BreaklessText tail = WithoutBreaks(context, before);
  const BreaklessText none;
  for (const auto& [left, right] : {std::pair{&head, &tail}, std::pair{&none, &tail}, std::pair{&head, &none}}) {
    const int at = FindCaretBetween(edit, *left, *right, near);
    if (at >= 0) return at;
  }
  return -1;
}

}  // namespace

void CMainFrame::CSyncPartsDeleter::operator()(CSyncParts* parts) const { delete parts; }

CMainFrame::CSyncParts& CMainFrame::SyncParts() {
  if (!m_syncParts) m_syncParts.reset(new CSyncParts);
  return *m_syncParts;
}

void CMainFrame::MakeViewSync() {
  m_viewSync = std::make_unique<CViewSync>(CViewSyncLinks{
      *m_eTree,
      [this] { SetSyncStateDesignChanged(); },
      [this] { SetSyncStateSourceChanged(); },
      CEditRoadLinks{
          this,
          [this] { OnUpdateAllDesignToSource(); },
          [this] { ScheduleDesignRefresh(); },
          [this] { ScheduleRoundTripUpdate(); },
          [this] { return IsDesignViewActive(); },
      },
  });
  // The analysis and CSS windows follow the design selection.
  CViewSync::Hooks& hooks = m_viewSync->GetHooks();
  hooks.designElementSelected = [this](const CElementPtr& element) {
    UpdateCssWindowForElement(element.m_element);
    SyncAnalysisTreeSelection(element);
    RefreshEditPanelFor(element.m_element);
  };
}

void CMainFrame::OnEditCommitted(const CEditOutcome& outcome) {
  // The journal's text holds the edit before the mark offers it back.
  JournalTextChanges(outcome.textChanges);
  if (outcome.modified)
    MarkModified(outcome.designKeysWaiting, outcome.designProlog ? &*outcome.designProlog : nullptr);
  // The analysis window's tree follows the regenerated elements.
  for (const CEditOutcome::Regenerated& node : outcome.regenerated)
    AnalysisAfterElementUpdate(node.newIndex, node.oldIndex);
}

CRichSView* CMainFrame::GetSourceEdit() const {
  if (!m_wndSplitter.GetSafeHwnd()) return nullptr;
  int row = 0;
  int col = 0;
  GetSourcePaneCell(row, col);
  auto* pane = dynamic_cast<CSView*>(m_wndSplitter.GetPane(row, col));
  return pane ? &pane->GetRichSView() : nullptr;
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

// Icon 3 (grey) belongs to no state; a restored source shows the pink turning arrow, icon 4.
void CMainFrame::SetSyncStateUndone() {
  m_syncState = 3;
  ShowSyncSignal(4);
}

void CMainFrame::SetSyncSignalYellow() { ShowSyncSignal(3); }

bool CMainFrame::CheckInSync() {
  if (m_syncState <= 0) return true;
  LPCWSTR button = m_syncState == 1 ? u"[↓]" : m_syncState == 2 ? u"[↑]" : u"[↑]あるいは[↓]";
  // The colour of the state's icon in the status bar.
  LPCWSTR colour = m_syncState == 1 ? u"オレンジ" : m_syncState == 2 ? u"青" : u"ピンク";
  CString text(u"ウィンドウ間の同期が取れていません(信号が");
  text += colour;
  text += u")！！\r\n\u3000ツールバーの";
  text += button;
  text += u"ボタンを押してください！";
  AfxMessageBox(text, MB_OK | MB_ICONERROR);
  return false;
}

// ---- Services for the views, queues and commands ----------------------------------------------

void CMainFrame::ScheduleRoundTripUpdate() { SyncParts().syoriChu.Show(0); }

void CMainFrame::ScheduleDesignRefresh() { SyncParts().syoriChu.Show(1); }

void CMainFrame::SaveDesignScroll() {
  if (CDesignView* view = GetDesignView()) view->SaveScrollPosition();
}

void CMainFrame::RestoreDesignScroll() {
  if (CDesignView* view = GetDesignView()) view->RestoreScrollPosition();
}

void CMainFrame::SaveSourceView() {
  CRichSView* edit = GetSourceEdit();
  if (!edit) return;
  edit->SaveViewState();
  CSyncParts& parts = SyncParts();
  CHARRANGE selection{0, 0};
  edit->GetSel(selection);
  parts.savedCaret = selection.cpMin;
  parts.savedCaretFromEnd = SourceTextEnd(*edit) - selection.cpMin;
  parts.caretContext = TextAroundCaret(*edit, selection.cpMin, &parts.caretContextBefore);
}

void CMainFrame::RestoreSourceView() {
  CRichSView* edit = GetSourceEdit();
  if (!edit) return;
  CSyncParts& parts = SyncParts();
  if (m_openInProgress) {
    // A page just opened keeps nothing of the page before it (the blank start page, or the
    // page the user had open): its offset would put the caret, and what the insertion
    // commands write there, anywhere in the new page, in its head or before its DOCTYPE. The
    // source shows its top with the caret where the body's content begins, where the design
    // view's caret stands.
    parts.savedCaret = -1;
    edit->LineScroll(-edit->GetFirstVisibleLine());
    const int body = BodyContentStartInSource();
    edit->SetSel(body, body);
    return;
  }
  edit->RestoreViewState();
  const int caret = parts.savedCaret;
  parts.savedCaret = -1;
  if (caret < 0 || parts.caretContext.IsEmpty()) return;
  // The caret goes back to the same text, not merely the same offset: the update may have
  // written the text before it shorter or longer (or the text after it). Typing held during
  // the update lands there, not at the end of a shorter text or inside the DOCTYPE of a longer
  // one. The text around it is looked for near its offset, then near its distance from the
  // end; the nearest place wins, and where it is found nowhere the offset stands.
  const int end = SourceTextEnd(*edit);
  // After an edit the update writes its own line breaks around what was inserted: the text is
  // then also looked for without them.
  const bool edited = m_viewSync->GetEditRoad().AwaitsFollowUp();
  const auto find = [&](int near) {
    return edited ? FindCaretContext(*edit, parts.caretContext, parts.caretContextBefore, near)
                  : FindExactContext(*edit, parts.caretContext, parts.caretContextBefore, near);
  };
  const int at = find(std::min(caret, end));
  const int found = at >= 0 ? at : find(std::max(0, end - parts.savedCaretFromEnd));
  if (found < 0) {
    // Nothing around it was found: the update wrote that stretch anew (an insertion the
    // parser rearranged). The offset stands, but never inside a tag, where the next insertion
    // would break the page's markup.
    const int kept = std::min(caret, end);
    const int outside = CaretOutsideTag(*GetElementTree(), CETreeNodeView(edit->GetSafeHwnd()), kept);
    if (outside != kept) edit->SetSel(outside, outside);
    return;
  }
  if (found == caret) return;
  // The view follows by as many lines, so the caret keeps its place in the window.
  edit->LineScroll(edit->LineFromChar(found) - edit->LineFromChar(std::min(caret, end)));
  edit->SetSel(found, found);
}

int CMainFrame::BodyContentStartInSource() const {
  CComPtr<IHTMLDocument2> document;
  CComPtr<IHTMLElement> body;
  if (GetDesignDocument(&document) != 0 || !document || FAILED(document->get_body(&body)) || !body) return 0;
  const CETreeNode* node = GetElementTree()->FindNode(body);
  return node ? std::max(0, static_cast<int>(node->m_contStart)) : 0;
}

CString CMainFrame::UseDefaultDoctypeIfBlank(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  if (!trimmed.IsEmpty()) return text;
  return GetSettings().GetDefaultDoctype();
}

// ---- Full updates -----------------------------------------------------------------------------

namespace {

// The command came from the user: the tool bar's button (which names itself), an accelerator
// key, or the menu (which posts it, so the loop retrieved it).
bool IsUserCommand(const MSG& command) {
  if (command.lParam != 0 || HIWORD(command.wParam) == 1) return true;
  const CWinThread* thread = AfxGetThread();
  return thread && thread->m_msgCur.message == WM_COMMAND && thread->m_msgCur.hwnd == command.hwnd &&
         thread->m_msgCur.wParam == command.wParam;
}

}  // namespace

void CMainFrame::OnUpdateAllDesignToSource() {
  // The update that a page's open asks for as a command, or the user with the [↓] button, may
  // take its time: a large page goes on in slices. A direct caller, or the program's own
  // command, reads the result when the call returns.
  const MSG* current = AfxGetCurrentMessage();
  if (current && current->hwnd == m_hWnd && current->message == WM_COMMAND &&
      LOWORD(current->wParam) == command::kUpdateAllDesignToSource && (m_openInProgress || IsUserCommand(*current))) {
    StartFullUpdateInSlices();
    return;
  }
  // An update under way is replaced by this one, from the page as it is now.
  EndUpdateSlices();
  CWaitCursor wait;
  CComPtr<IHTMLDocument2> document;
  CRichSView* edit = PrepareFullUpdate(&document);
  if (!edit) return;
  CETreeImpl& tree = *GetElementTree();
  tree.BuildFromDocument(document);
  CETreeNodeView* treeView = tree.m_services.sourceView();
  edit->FreezeRedraw(TRUE);
  if (!OpenSlices().ShowOpenedText(tree, *treeView, document)) tree.WriteSource(*treeView);
  CompleteFullUpdate(edit);
}

CRichSView* CMainFrame::PrepareFullUpdate(IHTMLDocument2** document) {
  SetSyncStateDesignChanged();
  SaveDesignScroll();
  SaveSourceView();
  CDesignView* view = GetDesignView();
  CRichSView* edit = m_viewSync->AttachSourceEdit();
  GetDesignDocument(document);
  if (!view || !edit || !*document) {
    // Without its page or its source view a page being opened never reaches the source: its
    // open ends here, and what was typed meanwhile goes to the views as they are.
    EndOpenProgress();
    return nullptr;
  }
  view->EnsureUtf8Charset();
  view->RemoveBogusEndTagElements();
  GetElementTree()->RefreshXmlMode();
  // A kill while the source is half written finds the page (a full update given up, in
  // slices, keeps it standing in until the next one: the page is still the newer).
  if (!m_journalFullUpdate) JournalRewriteFromPage(true);
  m_journalFullUpdate = true;
  return edit;
}

// After the whole source was written, its redraw still frozen.
void CMainFrame::CompleteFullUpdate(CRichSView* edit) {
  if (m_journalFullUpdate) JournalRewriteFromPage(false);
  m_journalFullUpdate = false;
  edit->FreezeRedraw(FALSE);
  // The tree's node indexes are new: the tips analyse their texts afresh.
  edit->PostClearTipCache();
  PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_CONFIRM_EDIT_PANE), 0);
  AnalysisAfterFullUpdate();
  SetSyncStateInSync();
  RestoreDesignScroll();
  RestoreSourceView();
  // The follow-up of an edit keeps the history, with the edit's step; so does a reload that
  // left the source text standing (a round trip's second update may come after another update
  // took the edit's follow-up: the text is the one the history ends with). Any other rewritten
  // source starts a new undo history, and its places are new.
  const bool sourceKept = std::exchange(OpenSlices().sourceKept, false);
  if (!m_viewSync->GetEditRoad().OnWholeSourceWritten(*edit, m_openInProgress) && !sourceKept) {
    ClearCaretHistories();
    m_viewSync->GetEditRoad().ResetHistory();
    JournalUndoFolder(m_viewSync->GetEditRoad().GetUndoStore().GetFolder());
    m_viewSync->GetEditRoad().BeginHistory();
  }
  ReloadCssSheets();
}

void CMainFrame::OnUpdateAllSourceToDesign() {
  // The design page is made from the source text, which must be whole.
  FinishFullUpdateNow();
  AfxGetApp()->DoWaitCursor(1);
  SaveDesignScroll();
  SaveSourceView();
  // The tables' behaviours go with the page they are on; table editing comes back once the
  // reloaded page is ready.
  m_resumeTableEditing = IsTableEditing();
  HideTableBar();
  Reset2DPositioning();
  const BOOL written = WriteDesignWorkingCopy();
  AfxGetApp()->DoWaitCursor(-1);
  // Without a working copy the design page stays as it is, and so does the state.
  if (!written) {
    ResumeTableEditing();
    return;
  }
  // The update that follows the reload ties the reloaded page to the source text it was made
  // from, as it stands, instead of writing the source again from the page.
  if (CRichSView* edit = GetSourceEdit()) {
    COpenSlices& slices = OpenSlices();
    slices.openedText = edit->GetRangeText(0, edit->GetTextLength());
    slices.keepOpenedText = true;
    slices.openedTextIsSource = true;
    slices.openedOver.Release();
    GetDesignDocument(&slices.openedOver);
  }
  ReloadDesignForSourceUpdate();
}

BOOL CMainFrame::WriteDesignWorkingCopy() {
  FinishFullUpdateNow();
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
  if (!CHtmlFile().WriteOwnTextFile(m_strDesignWorkingPath, marked, GetMLangConv(), u"utf-8")) return FALSE;
  AddWorkingCopy(m_strDesignWorkingPath);
  return TRUE;
}

void CMainFrame::BeginDesignLoad(CDesignView& view, LPCWSTR url) {
  ++m_designLoads;
  if (m_syncParts) m_syncParts->syoriChu.Cancel();
  view.Navigate(url);
}

std::function<bool()> CMainFrame::LoadOvertaken() const {
  const HWND self = m_hWnd;
  const unsigned load = m_designLoads;
  return [this, self, load] { return CWnd::FromHandlePermanent(self) == this && m_designLoads != load; };
}

void CMainFrame::ReloadDesignForSourceUpdate() {
  CDesignView* view = GetDesignView();
  if (!view) return;
  BeginDesignLoad(*view, m_strDesignWorkingPath);
  // Once the page is complete the wait runs the full design-to-source update, which also
  // brings the state back to "in step".
  auto* wait = new WaitDesignLoad(LoadOvertaken());
  if (!wait->Run(view)) delete wait;
}

// ---- Partial updates ----------------------------------------------------------------------------

void CMainFrame::OnPartialDesignToSource() {
  CComPtr<IHTMLDocument2> document;
  GetDesignDocument(&document);
  m_viewSync->PartialDesignToSource(document);
}

void CMainFrame::OnPartialSourceToDesign() { m_viewSync->PartialSourceToDesign(); }

void CMainFrame::OnDelayedDesignToSource() { m_viewSync->OnDelayedDesignToSource(); }

void CMainFrame::OnDelayedSourceToDesign() { m_viewSync->OnDelayedSourceToDesign(); }

// ---- Undo and redo ------------------------------------------------------------------------------

void CMainFrame::RouteToSourcePane(LPCWSTR refusal) {
  if (!IsDesignViewActive()) return;
  AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
  ActivateSourcePane();
}

namespace {

// One undo or redo step that the user sees. The newest snapshot is taken after the last edit,
// so at depth 0 the store reads back the text the control already shows (and a redo the one
// just restored): such a step changes nothing and the next one is taken, until the text
// changes or no snapshot is left. TRUE when any snapshot was read back.
BOOL StepToOtherText(CEditRoad& road, CRichSView& edit, BOOL (CEditRoad::*step)()) {
  const CString before = edit.GetRangeText(0, edit.GetTextLength());
  BOOL restored = FALSE;
  while ((road.*step)()) {
    restored = TRUE;
    if (edit.GetRangeText(0, edit.GetTextLength()) != before) break;
  }
  return restored;
}

}  // namespace

void CMainFrame::RecordOpenPanelEdits() {
  // An open panel that changed the page records its step only when it hides: hidden first, its
  // edit is in the history before the undo or redo moves through it.
  if (CAssists* assists = m_toolBars ? m_toolBars->GetAssists() : nullptr) assists->HideAll();
}

void CMainFrame::RecordQueuedDesignKeys() {
  // Left queued, the run would reach the source after the step, and write the design page's
  // text over what the user types in the source meanwhile (the refusal's box makes that wait
  // as long as the user takes to close it).
  CUpdateLocA& queue = m_viewSync->GetDesignUpdateQueue();
  if (queue.GetSize() > 0) queue.OnTimerFired();
}

void CMainFrame::OnEditUndo() {
  RouteToSourcePane(u"元に戻せるのはソースウィンドウ（下）のみです！ ");
  RecordQueuedDesignKeys();
  RecordOpenPanelEdits();
  CRichSView* edit = GetSourceEdit();
  if (edit && StepToOtherText(m_viewSync->GetEditRoad(), *edit, &CEditRoad::Undo)) SetSyncStateUndone();
}

void CMainFrame::OnEditRedo() {
  RouteToSourcePane(u"やり直しできるのはソースウィンドウ（下）のみです！ ");
  RecordQueuedDesignKeys();
  RecordOpenPanelEdits();
  CRichSView* edit = GetSourceEdit();
  if (edit && StepToOtherText(m_viewSync->GetEditRoad(), *edit, &CEditRoad::Redo)) SetSyncStateUndone();
}

void CMainFrame::OnUpdateEditUndo(CCmdUI* cmdUI) {
  CRichSView* edit = GetSourceEdit();
  cmdUI->Enable(edit && m_viewSync->GetEditRoad().CanUndo());
}

void CMainFrame::OnUpdateEditRedo(CCmdUI* cmdUI) {
  CRichSView* edit = GetSourceEdit();
  cmdUI->Enable(edit && m_viewSync->GetEditRoad().CanRedo());
}

// ---- Command states -----------------------------------------------------------------------------

void CMainFrame::OnUpdateSyncCommand(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

// The CSS window's command is always offered: it tells the user when the views are out of step.
void CMainFrame::OnUpdateOpenCssWindow(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }
