// The editing primitives of the source edit control: every change of the text that must keep
// the element tree in step goes through ReplaceSel or the two one-character deletions.
#include <string>

#include "foundation/IPageViews.h"
#include "foundation/IViewSync.h"
#include "platform/com/DataObject.h"
#include "platform/com/OleClipboard.h"
#include "platform/win/Clipboard.h"
#include "platform/imm/Imm.h"
#include "platform/win/GlobalMemory.h"
#include "source/RichAttr.h"
#include "source/RichSView.h"
#include "text/MLangConv.h"

namespace {

// The ANSI code page of CF_TEXT on the Japanese system the editor is made for.
constexpr UINT kEditAnsiCodePage = 932;

// The text of one clipboard format of the data object; FALSE when it does not offer it.
BOOL ReadClipboardText(IDataObject* data, UINT format, CString& text) {
  FORMATETC fe{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&fe, &medium))) return FALSE;
  BOOL ok = FALSE;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    const SIZE_T size = GlobalSize(medium.hGlobal);
    const void* p = GlobalLock(medium.hGlobal);
    if (p) {
      if (format == CF_UNICODETEXT) {
        const auto* chars = static_cast<const char16_t*>(p);
        size_t n = 0;
        while (n < size / 2 && chars[n]) ++n;
        text = CString(chars, static_cast<int>(n));
        ok = TRUE;
      } else {
        const auto* bytes = static_cast<const char*>(p);
        size_t n = 0;
        while (n < size && bytes[n]) ++n;
        CMLangConv conv;
        ok = conv.CreateMLang() && conv.DecodeFromCodePage(bytes, kEditAnsiCodePage, static_cast<UINT>(n), text);
      }
      GlobalUnlock(medium.hGlobal);
    }
  }
  ReleaseStgMedium(&medium);
  return ok;
}

}  // namespace

void CRichSView::RecordEdit(int first, int removed, int inserted) {
  if (inserted > CSourceEdits::kMaxChars)
    m_edits.RecordUnknown(GetTextLength());
  else
    m_edits.Record(first, removed, GetRangeText(first, first + inserted), GetTextLength());
}

void CRichSView::ReplaceSel(LPCWSTR text) {
  const CHARRANGE sel = Selection();
  const unsigned revision = m_textRevision;
  ++m_ownEdit;
  CRichEditCtrl::ReplaceSel(text, TRUE);
  --m_ownEdit;
  // The control may store a line break of the text (CR LF, LF) as one paragraph character,
  // so the inserted length is where the caret ended, not the length of the string.
  const int inserted = Selection().cpMin - sel.cpMin;
  RecordEdit(sel.cpMin, sel.cpMax - sel.cpMin, inserted);
  ShiftTreeForReplacement(sel.cpMin, sel.cpMax - sel.cpMin, inserted);
  FollowFindText(revision, sel.cpMin, sel.cpMax - sel.cpMin, inserted);
}

void CRichSView::InsertText(int pos, LPCWSTR text) {
  Select(pos, pos);
  ReplaceSel(text);
}

void CRichSView::InsertAtSelectionStart(LPCWSTR text) {
  const CHARRANGE sel = Selection();
  Select(sel.cpMin, sel.cpMin);
  ReplaceSel(text);
}

void CRichSView::ReplaceRange(int a, int b, LPCWSTR text) {
  Select(a, b);
  ReplaceSel(text);
}

void CRichSView::DeleteSelection() { ReplaceSel(u""); }

void CRichSView::DeleteBackward() {
  const CHARRANGE sel = Selection();
  if (sel.cpMin == sel.cpMax)
    DeleteCharBefore();
  else
    DeleteSelection();
}

void CRichSView::DeleteForward() {
  const CHARRANGE sel = Selection();
  if (sel.cpMin == sel.cpMax)
    DeleteCharAfter();
  else
    DeleteSelection();
}

void CRichSView::DeleteCharBefore() {
  const int s = Selection().cpMin;
  if (s <= 0) return;
  Select(s - 1, s);
  ++m_ownEdit;
  CRichEditCtrl::ReplaceSel(u"", TRUE);
  --m_ownEdit;
  RecordEdit(s - 1, 1, 0);
  ShiftTree(s - 1, -1);
}

void CRichSView::DeleteCharAfter() {
  const int s = Selection().cpMin;
  Select(s, s + 1);
  // At the end of the text the control clamps the range to nothing: nothing is deleted and
  // the tree must not move.
  if (Selection().cpMax <= s) {
    Select(s, s);
    return;
  }
  ++m_ownEdit;
  CRichEditCtrl::ReplaceSel(u"", TRUE);
  --m_ownEdit;
  RecordEdit(s, 1, 0);
  ShiftTree(s, -1);
}

void CRichSView::DeleteBeforeCaret(int n) {
  const int s = Selection().cpMin;
  Select(s - n < 0 ? 0 : s - n, s);
  ReplaceSel(u"");
}

void CRichSView::MoveCaretBack(int n) {
  const int s = Selection().cpMin;
  if (s > 0) Select(s - n, s - n);
}

void CRichSView::InsertTypedChar(WCHAR ch) {
  const char16_t text[2] = {ch, 0};
  ReplaceSel(text);
}

void CRichSView::AppendText(LPCWSTR text) { m_writePos = WriteTreeText(m_writePos, m_writePos, text); }

int CRichSView::WriteTreeText(int first, int end, LPCWSTR text) {
  Select(first, end);
  const CHARRANGE sel = Selection();  // as the control clamped it
  ++m_ownEdit;
  CRichEditCtrl::ReplaceSel(text, FALSE);
  --m_ownEdit;
  // A line break may be stored as one paragraph character: the caret tells what went in.
  const int after = Selection().cpMin;
  RecordEdit(sel.cpMin, sel.cpMax - sel.cpMin, after - sel.cpMin);
  return after;
}

void CRichSView::WriteTreeSteps(CRichFormatBatch& steps, int first, int end) {
  ++m_ownEdit;
  steps.SendWrites(GetSafeHwnd());
  --m_ownEdit;
  RecordEdit(first, 0, end - first);
}

void CRichSView::MoveWritePosToEnd() {
  Select(-1, -1);
  m_writePos = Selection().cpMin;
}

void CRichSView::Paste() {
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data)) || !data) return;
  CString text;
  if (ReadClipboardText(data, CF_UNICODETEXT, text) || ReadClipboardText(data, CF_TEXT, text)) ReplaceSel(text);
  data->Release();
}

BOOL CRichSView::Copy() {
  const CHARRANGE sel = Selection();
  if (sel.cpMin == sel.cpMax) return FALSE;
  // The control stores a paragraph break as CR; other programs expect CR LF.
  const CString stored = GetRangeText(sel.cpMin, sel.cpMax);
  CString text;
  for (int i = 0; i < stored.GetLength(); ++i) {
    text += stored[i];
    if (stored[i] == u'\r') text += u'\n';
  }
  const SIZE_T bytes = static_cast<SIZE_T>(text.GetLength() + 1) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) return FALSE;
  auto* chars = static_cast<char16_t*>(GlobalLock(block));
  for (int i = 0; i < text.GetLength(); ++i) chars[i] = text[i];
  chars[text.GetLength()] = 0;
  GlobalUnlock(block);
  if (!OpenClipboard(GetSafeHwnd())) {
    GlobalFree(block);
    return FALSE;
  }
  EmptyClipboard();
  const BOOL placed = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
  if (!placed) GlobalFree(block);
  CloseClipboard();
  return placed;
}

void CRichSView::OnImeStartComposition() {
  const CHARRANGE sel = Selection();
  m_compositionStart = sel.cpMin;
  m_compositionEnd = sel.cpMax;
}

void CRichSView::OnImeComposition(const MSG* msg) {
  if (!msg || msg->hwnd != GetSafeHwnd() || !(msg->lParam & GCS_RESULTSTR)) return;
  HIMC context = ImmGetContext(GetSafeHwnd());
  if (!context) return;
  const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  // Zero-filled and one character longer, so the result ends however much was copied.
  std::u16string result(bytes > 0 ? static_cast<size_t>(bytes) / sizeof(char16_t) + 1 : 1, u'\0');
  if (bytes > 0)
    ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
  ImmReleaseContext(GetSafeHwnd(), context);
  OnImeResult(reinterpret_cast<LPCWSTR>(result.c_str()));
}

void CRichSView::OnImeResult(LPCWSTR text) {
  int length = 0;
  while (text[length]) ++length;
  m_compositionResultLength = length;
  // The control inserts the result after this; its change notice numbers the edit. A result
  // with a line break may be stored otherwise than it reads, so its place counts as unknown.
  m_imeEdit = text_edit{m_compositionStart, m_compositionEnd - m_compositionStart, CString(text, length)};
  m_imeAnnounced = m_imeEdit.inserted.Find(u'\r') < 0 && m_imeEdit.inserted.Find(u'\n') < 0 ? 1 : 0;
  ShiftTreeForReplacement(m_compositionStart, m_compositionEnd - m_compositionStart, length);
  m_textChanged = 1;
  // Text typed through the input method is an edit like a typed character: without the mark
  // closing the window would not ask to save it.
  AnnounceEdit();
}

void CRichSView::OnTextChanged() {
  ++m_textRevision;
  if (!m_ownEdit) {
    if (m_imeAnnounced)
      m_edits.Record(m_imeEdit.first, m_imeEdit.removed, m_imeEdit.inserted, GetTextLength());
    else
      m_edits.RecordUnknown(GetTextLength());
    m_imeAnnounced = 0;
  }
  if (!m_textChanged) return;
  m_textChanged = 0;
  ReanalyseNodeAtCaret();
  // The re-sync queue serves the frame's own source edit only.
  const FrameRoles roles = GetFrameRoles();
  if (roles.views && roles.sync && roles.views->GetSourceEdit() == this) roles.sync->QueueSourceSelection();
}
