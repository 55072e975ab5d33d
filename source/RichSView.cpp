#include "source/RichSView.h"

#include "foundation/AppNotify.h"
#include "foundation/IFrameWindow.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win/Input.h"
#include "resources/CommandIds.h"
#include "source/BinderArray2.h"
#include "source/ColThread.h"
#include "source/KeyTh.h"
#include "source/RichSPrint.h"
#include "source/TipCache.h"
#include "source/TipWinThread2.h"
#include "source/IRichSViewHost.h"
#include "source/SLog.h"
#include "text/HtmlStr.h"

IMPLEMENT_DYNAMIC(CRichSView, CRichEditCtrl)

namespace {

// Change, scroll, drag-drop-done, clipboard-format, selection-change and link notices.
constexpr DWORD kEventMask = ENM_CHANGE | ENM_SCROLL | ENM_DRAGDROPDONE | ENM_CLIPFORMAT | ENM_SELCHANGE | ENM_LINK;

bool ControlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

CRichSView::CRichSView() = default;

CRichSView::~CRichSView() {
  StopCompletionThread();
  StopTipThread();
  StopColourThread();
  DestroyPrintCopy();
}

void CRichSView::InitControl() {
  SetEventMask(kEventMask);
  SetOptions(ECOOP_OR, ECO_SAVESEL | ECO_NOHIDESEL);
  InstallDragDrop();
}

BOOL CRichSView::PreTranslateMessage(MSG* msg) {
  switch (msg->message) {
    case WM_MOUSEWHEEL:
      // The wheel belongs to the completion pop-up while it is open.
      return ReportMouseToCompletion(msg);
    case WM_CHAR: {
      // The control never sees a character: the program inserts it itself, so the tree
      // shifts with it. Characters of keys nobody handles (Esc, Ctrl+letters) are dropped.
      const WCHAR ch = static_cast<WCHAR>(msg->wParam);
      if (ch < 0x20 && ch != u'\t' && ch != u'\r') return TRUE;
      AnnounceEdit();
      // Without a completion thread the job would only be built to be freed again; building
      // it reads the source of the node at the caret, which may be the whole page.
      if (m_completionThread) PostTypedChar(msg);
      InsertTypedChar(ch);
      ReanalyseNodeAtCaret();
      return TRUE;
    }
    case WM_IME_COMPOSITION:
      // The control inserts the result string itself, after the tree has made room for it.
      OnImeComposition(msg);
      return CRichEditCtrl::PreTranslateMessage(msg);
    case WM_IME_STARTCOMPOSITION:
      OnImeStartComposition();
      return CRichEditCtrl::PreTranslateMessage(msg);
    default:
      break;
  }
  OnKeyMessage(msg);
  // A press in the text closes the completion list.
  if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN)
    ReportMouseToCompletion(msg);
  switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_RBUTTONDOWN:
      if (OnCompletionKey(msg)) return TRUE;
      if (HandleEditKey(msg)) return TRUE;
      // Likewise a cursor packet without a tip thread.
      if (msg->message == WM_MOUSEMOVE && m_tipThread) RequestTipAtCursor();
      if (msg->message == WM_LBUTTONDOWN || (msg->message == WM_MOUSEMOVE && (msg->wParam & MK_LBUTTON)))
        PostSelectionSync();
      if (msg->message == WM_RBUTTONDOWN) ShowContextMenu();
      break;
    default:
      break;
  }
  return CRichEditCtrl::PreTranslateMessage(msg);
}

void CRichSView::OnKeyMessage(const MSG* msg) {
  CSLog* history = m_host ? m_host->GetCaretHistory() : nullptr;
  if (!history) return;
  const bool arrow = msg->message == WM_KEYDOWN && (msg->wParam == VK_LEFT || msg->wParam == VK_UP ||
                                                    msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN);
  if (msg->message != WM_LBUTTONDOWN && !arrow) return;
  // The press records where the caret was before the control moves it; an arrow key lets
  // the history record where the caret went at its next look.
  if (arrow)
    history->MarkMoved();
  else
    history->RecordNow();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

BOOL CRichSView::HandleEditKey(const MSG* msg) {
  if (msg->message != WM_KEYDOWN) return FALSE;
  switch (msg->wParam) {
    case VK_BACK:
      AnnounceEdit();
      DeleteBackward();
      ReanalyseNodeAtCaret();
      return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // The control moves the caret first; the design view follows at code 66.
      PostSelectionSync();
      return FALSE;
    case VK_DELETE:
      AnnounceEdit();
      DeleteForward();
      ReanalyseNodeAtCaret();
      return TRUE;
    case VK_F1:
      return TRUE;
    default:
      break;
  }
  if (!ControlDown()) return FALSE;
  switch (msg->wParam) {
    case 'A':
      // The whole text, as the system's edit controls select it.
      Select(0, -1);
      return TRUE;
    case 'C':
      Copy();
      return TRUE;
    case 'X':
      // Cut deletes only what reached the clipboard: with nothing selected, or when the
      // clipboard cannot take it, the text stays.
      if (!Copy()) return TRUE;
      AnnounceEdit();
      DeleteForward();
      ReanalyseNodeAtCaret();
      return TRUE;
    case 'V':
      AnnounceEdit();
      Paste();
      ReanalyseNodeAtCaret();
      return TRUE;
    case 'Z':
    case 'R':
      // The frame's undo and redo, as its menu sends them.
      if (IFrameWindow* frame = GetFrameRoles().window; frame && frame->GetFrameWnd()->GetSafeHwnd())
        frame->GetFrameWnd()->SendMessage(WM_COMMAND, msg->wParam == 'Z' ? command::kEditUndo : command::kEditRedo);
      return TRUE;
    default:
      return FALSE;
  }
}

void CRichSView::PostSelectionSync() {
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_APP_NOTIFY, APN_SELECT_IN_DESIGN, 0);
}

void CRichSView::AnnounceEdit() {
  if (m_host) m_host->CommitTyping();
}

CHARRANGE CRichSView::Selection() const {
  CHARRANGE range{0, 0};
  GetSel(range);
  return range;
}

void CRichSView::Select(int a, int b) {
  CHARRANGE range{a, b};
  SetSel(range);
}

int CRichSView::GetSelectionStart() const { return Selection().cpMin; }
