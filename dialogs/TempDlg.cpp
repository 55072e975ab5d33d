/*
 * Moves markup between the page, a one-piece edit control and a scratch list, whose texts are the
 * only store. Capturing fills the piece from the design or source view, appending copies it behind
 * a separator at the end of the list, and taking cuts it out again by the caret's line. Inserting
 * writes the piece to the source first and then commits the edit, so that the design view follows.
 * The line helpers at the top must count line ends alike, since a line number from one is used as
 * an index into the other's result.
 */
#include "dialogs/TempDlg.h"

#include <vector>

#include "foundation/IFullUpdates.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/win/Controls.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "text/ElemLoc.h"

namespace {

// The list's lines as the user sees them: split at CR LF (a lone CR or LF ends a line too).
std::vector<CString> SplitLines(const CString& text) {
  // Starts with one line, so an empty text gives one empty line and a text that ends in a break
  // gives an empty last line: "a", CR LF gives "a" and "".
  std::vector<CString> lines(1);
  for (int i = 0; i < text.GetLength(); ++i) {
    const WCHAR ch = text[i];
    if (ch == u'\r' || ch == u'\n') {
      if (ch == u'\r' && i + 1 < text.GetLength() && text[i + 1] == u'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  return lines;
}

// The line that holds the character index.
int LineOfIndex(const CString& text, int index) {
  int line = 0;
  for (int i = 0; i < index && i < text.GetLength(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.GetLength() && text[i + 1] == u'\n') ++i;
    if (text[i] == u'\r' || text[i] == u'\n') ++line;
  }
  return line;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTempDlg, CBitDialog)
  ON_BN_CLICKED(kInsert, OnInsert)
  ON_BN_CLICKED(kClose, OnClose)
  ON_BN_CLICKED(kCapture, OnCapture)
  ON_BN_CLICKED(kAppend, OnAppendSnippet)
  ON_BN_CLICKED(kTake, OnTakeSnippet)
END_MESSAGE_MAP()

BOOL CTempDlg::OnInitDialog() {
  CBitDialog::OnInitDialog();
  // Buttons follow the right edge; the piece stretches across, the list down to the bottom.
  static constexpr struct {
    int id;
    int anchors;
  } kAnchors[] = {{kInsert, 4}, {kClose, 4}, {kCapture, 4}, {kAppend, 4}, {kTake, 4}, {kPiece, 5}, {kList, 15}};
  for (int i = 0; i < 7; ++i) m_anchors[i].SubclassAndAnchor(kAnchors[i].id, this, kAnchors[i].anchors);
  strip.DisableAction();
  return TRUE;
}

CString CTempDlg::ControlText(int id) const {
  CString text;
  if (CWnd* control = GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

CString CTempDlg::BreakAfterTags(const CString& text) {
  CString out = text;
  // Breaks after the character itself, without parsing: "<b>x</b>" becomes the lines "<b>" and
  // "x</b>", followed by a break.
  out.Replace(u">", u">\r\n");
  return out;
}

// Six dashes after the apostrophe are enough, anywhere in the line, so a separator the user has
// shortened or indented still divides pieces.
BOOL CTempDlg::IsSeparatorLine(const CString& line) { return line.Find(u"'------") >= 0 ? TRUE : FALSE; }

CString CTempDlg::PieceAroundLine(const CString& list, int line) {
  const std::vector<CString> lines = SplitLines(list);
  const int count = static_cast<int>(lines.size());
  if (line < 0 || line >= count || IsSeparatorLine(lines[static_cast<size_t>(line)])) return CString();
  int upper = 0;
  for (int i = line; i >= 0; --i)
    if (IsSeparatorLine(lines[static_cast<size_t>(i)])) {
      upper = i;
      break;
    }
  int lower = count;
  for (int i = line; i < count; ++i)
    if (IsSeparatorLine(lines[static_cast<size_t>(i)])) {
      lower = i;
      break;
    }
  CString piece;
  for (int i = upper + 1; i < lower; ++i) {
    if (i > upper + 1) piece += u"\r\n";
    piece += lines[static_cast<size_t>(i)];
  }
  return piece;
}

void CTempDlg::OnCapture() {
  IPageViews* frame = m_roles.views;
  if (!frame) return;
  CString text;
  CDesignView* view = frame->GetDesignView();
  CComPtr<IHTMLElement> selected;
  // The design selection counts only while that view is the active one; otherwise, or with no
  // element selected there, the element at the source selection is taken.
  if (frame->IsDesignViewActive() && view && view->GetSelectedElement(&selected) && selected) {
    CElementPtr(selected.p).GetStructureHtml(text);
  } else {
    CRichSView* edit = frame->GetSourceEdit();
    CETreeImpl* tree = frame->GetElementTree();
    CElemLoc loc;
    if (!edit || !tree || edit->GetSelectionLoc(loc, 1) != 1 || !loc.element) return;
    CETreeNode* node = tree->FindNode(loc.element);
    if (!node) return;
    text = node->GetTagOutline(CETreeNodeView(edit->GetSafeHwnd()));
  }
  if (CWnd* piece = GetDlgItem(kPiece)) piece->SetWindowText(BreakAfterTags(text).GetString());
}

void CTempDlg::OnAppendSnippet() {
  CWnd* list = GetDlgItem(kList);
  if (!list) return;
  const int end = list->GetWindowTextLength();
  // EM_REPLACESEL overwrites what is selected, so the caret is put behind the last character first
  // and the list is only added to. The second replacement continues where the first left the
  // caret.
  list->SendMessage(EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
  list->SendMessage(EM_SCROLLCARET);
  const CString separator = CString(u"\r\n") + kSeparator + u"\r\n";
  list->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(separator.GetString()));
  const CString piece = ControlText(kPiece);
  list->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(piece.GetString()));
}

void CTempDlg::OnTakeSnippet() {
  CWnd* list = GetDlgItem(kList);
  CWnd* piece = GetDlgItem(kPiece);
  if (!list || !piece) return;
  DWORD start = 0, end = 0;
  // Only the start of the selection picks the line. On a separator line the result is empty, which
  // clears the piece.
  list->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const CString text = ControlText(kList);
  piece->SetWindowText(PieceAroundLine(text, LineOfIndex(text, static_cast<int>(start))).GetString());
}

void CTempDlg::OnInsert() {
  IFullUpdates* updates = m_roles.updates;
  CRichSView* edit = m_roles.views ? m_roles.views->GetSourceEdit() : nullptr;
  if (!edit || !updates || !m_roles.pageEdits) return;
  // The design view is rebuilt from the source: design edits that have not reached the
  // source yet would be lost, so the user is told to carry them over first.
  if (updates->GetSyncState() == 1) {
    updates->CheckInSync();
    return;
  }
  // The text must be in the source before the commit below, which reports an edit already made.
  edit->ReplaceSel(ControlText(kPiece).GetString());
  // The design page is rebuilt from the source after the refresh delay; the insertion is one
  // undo step.
  m_roles.pageEdits->CommitEdit(CEditCommit{false, CEditCommit::Follow::WholeQueued, nullptr, u"定型文の挿入"});
  OnOK();
}

void CTempDlg::OnClose() { OnOK(); }
