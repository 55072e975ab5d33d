/*
 * Creates the standard controls and implements the control calls that need more than one message
 * or some care with buffers and packed results. Each Create makes the registration call and then
 * leaves the window to CWnd::Create under the control's class name. Owner drawing runs the other
 * way: the parent's message reaches OnChildNotify, which hands the structure in lParam to the
 * virtual DrawItem or MeasureItem. Messages that are not about owner drawing go on to CWnd.
 */
#include "platform/mfc/ControlWnds.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

// The item drawing and measuring the parent reflects to an owner-drawn control's object.
template <typename Control>
BOOL DrawOrMeasure(Control& control, UINT message, LPARAM lParam) {
  // Callers let only WM_DRAWITEM and WM_MEASUREITEM through, so whatever is not the first is taken
  // as the second; a further message needs its own branch.
  if (message == WM_DRAWITEM) {
    control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  return TRUE;
}

}  // namespace

// The registration call runs before each creation, so it has to bear being repeated for every
// control.
BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  AfxRegisterStandardControls();
  return CWnd::Create(u"Button", caption, style, rect, parent, id);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // A button passes only drawing on; WM_MEASUREITEM goes to the base class with the rest.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  // `result` is the answer to the message and may be null; the TRUE returned below says that the
  // message was handled.
  if (result) *result = TRUE;
  return TRUE;
}

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  AfxRegisterStandardControls();
  return CWnd::Create(u"Static", text, style, rect, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  AfxRegisterStandardControls();
  return CWnd::Create(u"Edit", nullptr, style, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const {
  DWORD s = 0, e = 0;
  // The positions come back through 32-bit variables, so they are not cut to 16 bits as in the
  // packed result of the other GetSel.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int>(s);
  end = static_cast<int>(e);
}

// A start of 0 with an end of -1 selects all the text, and a start of -1 drops the selection. The
// last argument is ignored.
void CEdit::SetSel(int start, int end, BOOL) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
}

int CEdit::GetLine(int line, LPWSTR buffer, int maxLength) const {
  if (!buffer || maxLength <= 0) return 0;
  // EM_GETLINE reads the buffer's size from its first 16-bit character, hence the cap: a
  // `maxLength` of 70000 is passed as 65535.
  buffer[0] = static_cast<WCHAR>(std::min(maxLength, 0xFFFF));
  return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
}

int CEdit::GetLine(int line, LPWSTR buffer) const {
  // The caller has put the buffer's size in its first character.
  return static_cast<int>(SendMessage(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  AfxRegisterStandardControls();
  return CWnd::Create(u"ScrollBar", nullptr, style, rect, parent, id);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
  // ::SetScrollInfo returns the scroll position, which may well be 0, so success is judged by the
  // arguments alone.
  if (!info || !m_hWnd) return FALSE;
  ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
  return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const {
  if (!info) return FALSE;
  // Size and mask are filled in here, overwriting what the caller had in them.
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

// The highest position the thumb can reach, which a page size keeps below nMax. Range 0 to 99 with
// a page of 10 gives 99 - 9 = 90; with no page it gives 99. A page larger than the range would
// fall below nMin, so nMin is the floor. Without scroll information the answer is 0.
int CScrollBar::GetScrollLimit() const {
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  if (!::GetScrollInfo(m_hWnd, SB_CTL, &info)) return 0;
  return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  AfxRegisterStandardControls();
  return CWnd::Create(u"ListBox", nullptr, style, rect, parent, id);
}

// Asks for the length first, to size the string's buffer; a bad index gives a negative length
// (LB_ERR) and leaves `text` empty.
void CListBox::GetText(int index, CString& text) const {
  int length = GetTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length)));
  text.ReleaseBuffer(length);
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const {
  // The answer packs the item's index in the low word and the outside flag in the high word.
  auto result = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
  outside = HIWORD(result);
  return LOWORD(result);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM && message != WM_MEASUREITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  if (result) *result = TRUE;
  return DrawOrMeasure(*this, message, lParam);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  AfxRegisterStandardControls();
  return CWnd::Create(u"ComboBox", nullptr, style, rect, parent, id);
}

// Works as CListBox::GetText does, with the combo box's own messages; CB_ERR is the negative
// length.
void CComboBox::GetLBText(int index, CString& text) const {
  int length = GetLBTextLen(index);
  if (length < 0) {
    text.Empty();
    return;
  }
  SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.GetBuffer(length)));
  text.ReleaseBuffer(length);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_DRAWITEM && message != WM_MEASUREITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  if (result) *result = TRUE;
  return DrawOrMeasure(*this, message, lParam);
}
