// The design view's input: keys, characters, the mouse wheel and input-method results of the
// page become edits of the page before the engine sees them.
#include <vector>

#include "foundation/AppNotify.h"
#include "foundation/EditKeys.h"
#include "foundation/IFrameWindow.h"
#include "foundation/IPageEdits.h"
#include "foundation/IViewSync.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "document/DOMNode.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/imm/Imm.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"

namespace {

// A key typed on the page: the design queue carries it to the source and takes the run's undo
// step; the road marks the document. The engine repaints only what the caret and the
// highlight ask for, so the text the key moved (the rest of the line, the lines below) is
// painted again here. The commit of a typed character (`withCaret`) also carries the caret it
// left to the source view: the view's selection, the place the frame's design view has just
// recorded in its history (measured again here).
void CommitTyping(CDesignView& view, bool withCaret = false) {
  view.RepaintPage();
  IViewSync* sync = view.Roles().sync;
  if (!sync) return;
  CEditCommit commit{true, CEditCommit::Follow::Typing, nullptr, u""};
  commit.prolog = view.PrologToCarry();
  const CPageMutations heard = view.TakePageMutations();
  commit.pageMutations = &heard;
  CElemLoc start, end;
  if (withCaret && view.IsFramesView() && view.GetSelection(start, end) == 0) {
    commit.designStart = &start;
    commit.designEnd = &end;
  }
  sync->CommitEdit(commit);
}

// A key at the own selection changed the text of the element there: the element tree's
// analysis of that element's source is built afresh before anything reads it.
void ReanalyseAndCommitTyping(CDesignView& view) {
  if (IPageEdits* edits = view.Roles().pageEdits) edits->ReanalyseSelectedElement();
  CommitTyping(view);
}

// A chosen element was removed from its parent: the parent's source is regenerated once and
// the removal is one undo step.
void CommitElementRemoval(CDesignView& view, IHTMLElement* parent) {
  IViewSync* sync = view.Roles().sync;
  if (!sync) return;
  CEditCommit commit{true, CEditCommit::Follow::Element, parent, u"文字削除(Design)"};
  const CPageMutations heard = view.TakePageMutations();
  commit.pageMutations = &heard;
  sync->CommitEdit(commit);
}

// The frame's command, as its menu sends it.
void FrameCommand(const CDesignView& view, UINT id) {
  if (IFrameWindow* frame = view.Roles().window; frame && frame->GetFrameWnd()->GetSafeHwnd())
    frame->GetFrameWnd()->SendMessage(WM_COMMAND, id, 0);
}

bool IsCtrlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Select all, as a browser's editing mode does it: the whole content of BODY becomes the own
// selection (a chosen element gives way to it), and the source view selects the same text.
void SelectWholeBody(CDesignView& view) {
  CComPtr<IHTMLDocument2> document;
  view.GetDocument2(&document);
  CComPtr<IHTMLElement> body;
  if (document) document->get_body(&body);
  CComQIPtr<IHTMLDOMNode> bodyNode(body.p);
  if (!bodyNode) return;
  DRange whole;
  whole.CreateForView(&view);
  if (whole.IsEmpty()) return;
  whole.SelectNodeContents(bodyNode);
  view.ClearSelectedElement();
  view.SetSelectionRangeNotify(whole);
}

}  // namespace

BOOL CDesignView::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  // Only the view's window and the engine's window showing the page: panels and dialogs made
  // as children of the view keep their own keys and characters.
  engine::DocumentView* page = GetDocumentView();
  if (msg->hwnd != GetSafeHwnd() && !(page && msg->hwnd == page->window())) return CHtmlView::PreTranslateMessage(msg);
  // The design queue's flush is a timer of this window: its run goes to the edit road with the
  // selection read here, so that the road need not come back to the view for it.
  if (msg->message == WM_TIMER && msg->lParam && msg->hwnd == GetSafeHwnd()) {
    if (IViewSync* sync = m_roles.sync) {
      CElemLoc start, end;
      const bool located = GetSelection(start, end) == 0;
      if (sync->OnDesignTimer(msg, located ? &start : nullptr, located ? &end : nullptr)) return TRUE;
    }
  }
  // The view takes most input before the page's window sees it, and a large page still being
  // made in pieces would refuse it (no caret on it yet): the rest of the page is made first,
  // as the page's window does for the input it gets.
  if (page && engine::DocumentView::finishesPieces(msg->message)) page->finishPieces();
  // The key reaches its re-sync queue before anything changes the page.
  if (msg->message == WM_KEYDOWN) HandKeyToSync(static_cast<UINT>(msg->wParam));
  CProcessSelectDrag* controller = m_selectDrag.get();
  controller->PreTranslateIme(msg);
  switch (msg->message) {
    case WM_MOUSEWHEEL:
      controller->OnMouseWheel(msg);
      return TRUE;
    case WM_CHAR: {
      const WCHAR character = static_cast<WCHAR>(msg->wParam);
      ShowCaretAtSelection();
      if (GetSelectedElement(nullptr))
        InsertChar(character);
      else
        InsertCharAtCaret(character);
      // A control character inserts nothing and changes nothing.
      const bool typed = character >= 0x20 && character != 0x7F;
      CComPtr<IHTMLDOMRange> range;
      GetSelectionRange(&range);
      // A typed character's commit carries the caret to the source itself.
      if (range) SetSelectionRange(range, typed ? 0 : 1);
      controller->PlaceImeWindow();
      if (typed) CommitTyping(*this, true);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN: {
      if (RouteToTables(msg)) return TRUE;
      if (OnKeyDown(msg)) return TRUE;
      const int handled = controller->HandleMessage(msg);
      SetTableCursor(msg);
      UpdateGridOverlay();
      if (handled) return TRUE;
      break;
    }
    case WM_LBUTTONDBLCLK:
      if (controller->OnDoubleClick(msg->pt)) return TRUE;
      break;
    case WM_IME_COMPOSITION:
      if (OnImeComposition(msg)) return TRUE;
      break;
    default:
      break;
  }
  return CHtmlView::PreTranslateMessage(msg);
}

void CDesignView::RemoveSelectedElement(IHTMLElement* selected) {
  CElementPtr element(selected);
  const CString tag = element.GetTagName();
  // The page's root and BODY stay: without them nothing could be typed any more.
  if (tag == u"HTML" || tag == u"BODY") return;
  CWaitCursor wait;
  CComPtr<IHTMLElement> parent;
  selected->get_parentElement(&parent);
  CComPtr<IHTMLElement> neighbour;
  element.GetNeighbours(&neighbour);
  // Texts on both sides of it become one, as the parent's source reads back.
  CDOMNode(static_cast<IUnknown*>(selected)).RemoveJoiningTexts();
  if (neighbour)
    SelectElement(neighbour);
  else
    ClearSelectedElement();
  CommitElementRemoval(*this, parent);
}

int CDesignView::OnKeyDown(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return 0;
  switch (msg->wParam) {
    case VK_BACK: {
      // A chosen element goes whole, as with Delete; otherwise the character before the caret.
      CComPtr<IHTMLElement> selected;
      if (GetSelectedElement(&selected)) {
        RemoveSelectedElement(selected);
      } else if (m_selectDrag->Backspace()) {
        ReanalyseAndCommitTyping(*this);
      }
      return 1;
    }
    case VK_RETURN:
      // A key that found no place changed nothing: no commit, and the page stays unmodified.
      if (InsertLineBreak()) ReanalyseAndCommitTyping(*this);
      return 1;
    case VK_DELETE: {
      CComPtr<IHTMLElement> selected;
      if (GetSelectedElement(&selected)) {
        RemoveSelectedElement(selected);
      } else if (m_selectDrag->DeleteForward()) {
        ReanalyseAndCommitTyping(*this);
      }
      return 1;
    }
    case 'A':
      if (!IsCtrlDown()) return 0;
      SelectWholeBody(*this);
      return 1;
    case 'C':
      if (!IsCtrlDown()) return 0;
      FrameCommand(*this, command::kEditCopy);
      return 1;
    case 'V':
      if (!IsCtrlDown()) return 0;
      // The command commits its own edit with its regeneration and undo step.
      FrameCommand(*this, command::kEditPaste);
      return 1;
    case 'X':
      if (!IsCtrlDown()) return 0;
      FrameCommand(*this, command::kEditCut);
      return 1;
    case 'Z':
      if (!IsCtrlDown()) return 0;
      FrameCommand(*this, command::kEditUndo);
      return 1;
    case 'R':
      if (!IsCtrlDown()) return 0;
      FrameCommand(*this, command::kEditRedo);
      return 1;
    case VK_F1:
      m_selectDrag->HideEngineCaret();
      return 1;
    default:
      return 0;
  }
}

void CDesignView::InsertChar(WCHAR character) {
  CComPtr<IHTMLElement> selected;
  if (!GetSelectedElement(&selected)) return;
  CElementPtr element(selected.p);
  if (!element.IsHtml5TagName()) return;
  if (character < 0x20 || character == 0x7F) return;
  const WCHAR text[2] = {character, 0};
  element.AppendText(text);
  ClearSelectedElement();
  m_selectDrag->PlaceCaretAtEndOfElement(selected);
}

void CDesignView::InsertCharAtCaret(WCHAR character) { m_selectDrag->InsertChar(character); }

void CDesignView::ShowCaretAtSelection() {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document) return;
  CMarkupPtr start;
  if (start.Create(document) != 0 || start.IsEmpty()) return;
  GetSelectionPointers(start, nullptr);
  CComPtr<IHTMLCaret> caret;
  CMarkupPtr::ShowEngineCaret(caret, start);
}

int CDesignView::OnImeComposition(const MSG* msg) {
  if (!msg || msg->message != WM_IME_COMPOSITION || !(msg->lParam & GCS_RESULTSTR)) return 0;
  // The view's window and the engine's window inside it are the design view's; a result
  // meant for any other window is left alone.
  HWND own = GetSafeHwnd();
  if (!own || (msg->hwnd != own && !::IsChild(own, msg->hwnd))) return 0;
  HIMC context = ::ImmGetContext(msg->hwnd);
  if (!context) return 0;
  const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  std::vector<char16_t> buffer(bytes > 0 ? static_cast<size_t>(bytes) / sizeof(char16_t) + 1 : 1, u'\0');
  if (bytes > 0) ::ImmGetCompositionStringW(context, GCS_RESULTSTR, buffer.data(), static_cast<DWORD>(bytes));
  ::ImmReleaseContext(msg->hwnd, context);
  InsertTextAtSelection(buffer.data());
  QueueCaretForSync();
  CommitTyping(*this);
  return 1;
}

void CDesignView::InsertTextAtSelection(LPCWSTR text, IHTMLElement** element) {
  if (element) *element = nullptr;
  m_selectDrag->InsertText(text);
  // The caret shows behind what went in.
  m_selectDrag->sel.Show();
  if (!element) return;
  CElementPtr at;
  m_selectDrag->GetCaretElement(at);
  if (!at.IsEmpty()) {
    *element = at.m_element;
    (*element)->AddRef();
  }
}

void CDesignView::InsertHtmlAtSelection(LPCWSTR html, IHTMLElement** element) {
  m_selectDrag->PasteHtmlAtSelection(html, element);
}

bool CDesignView::InsertLineBreak() { return m_selectDrag->InsertLineBreak(); }

void CDesignView::InsertLineBreakHtml() { m_selectDrag->InsertHtml(u"<br>"); }

bool CDesignView::GetKeyPlace(CElementPtr& common) {
  m_selectDrag->GetCommonAncestorElement(common);
  return GetSelectedElement(nullptr) != 0;
}

void CDesignView::HandKeyToSync(UINT key) {
  // Read before the view handles the key: Backspace or Delete removes the chosen element.
  IViewSync* sync = m_roles.sync;
  if (!sync || !IsEditKey(key)) return;
  CElementPtr common;
  const bool chosen = GetKeyPlace(common);
  // A character typed while an element is chosen goes into that element's text: the element
  // is what the key changes, wherever the text selection was left.
  CComPtr<IHTMLElement> selected;
  if (chosen && key != VK_RETURN && GetSelectedElement(&selected)) common = CElementPtr(selected.p);
  sync->OnDesignKey(key, common, chosen);
}

void CDesignView::QueueCaretForSync() {
  if (IViewSync* sync = m_roles.sync) sync->QueueDesignCaret();
}

void CDesignView::OnPanelArrowKey(UINT key) {
  if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) m_selectDrag->NavigateElement(key);
}

LRESULT CDesignView::OnAppMessage(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case APN_ARROW_KEY:
      OnPanelArrowKey(LOWORD(lParam));
      break;
    case APN_DESIGN_DRAG_START:
      OnDragStartNotify();
      break;
    default:
      // 5, 24 and the input-method notice need nothing here.
      break;
  }
  return 0;
}
