/*
 * Turns member calls into rich edit messages, packing the arguments into structures whose address
 * travels in a message parameter. The structures can live on the stack because SendMessage returns
 * only after the control has handled the message. The format members fill in the structure's size
 * themselves, so the setters also write to their argument.
 */
#include "platform/mfc/RichEditCtrl.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(RICHEDIT_CLASSW, nullptr, style, rect, parent, id);
}

void CRichEditCtrl::GetSel(LONG& start, LONG& end) const {
  // Zeroed first, so both results are defined even if the message leaves the range untouched.
  CHARRANGE range{0, 0};
  GetSel(range);
  start = range.cpMin;
  end = range.cpMax;
}

void CRichEditCtrl::SetSel(LONG start, LONG end) {
  CHARRANGE range{start, end};
  SetSel(range);
}

LONG CRichEditCtrl::GetTextRange(LONG start, LONG end, LPWSTR buffer) const {
  // The message carries no buffer size, so room for the terminator is up to the caller: 5 to 9
  // needs five characters.
  TEXTRANGEW range{{start, end}, buffer};
  return static_cast<LONG>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT2& format) const {
  // The size tells the control which version of the structure it was given.
  format.cbSize = sizeof format;
  return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& format) const {
  format.cbSize = sizeof format;
  return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT2& format) {
  format.cbSize = sizeof format;
  return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT2& format) {
  format.cbSize = sizeof format;
  return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2& format) const {
  format.cbSize = sizeof format;
  return static_cast<DWORD>(SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT2& format) {
  format.cbSize = sizeof format;
  return static_cast<BOOL>(SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)));
}

CPoint CRichEditCtrl::PosFromChar(UINT index) const {
  POINTL point{0, 0};
  // Rich edit takes the output point in wParam and the index in lParam; a plain edit control
  // instead packs 16-bit coordinates into the result.
  SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), static_cast<LPARAM>(index));
  return CPoint(static_cast<int>(point.x), static_cast<int>(point.y));
}

int CRichEditCtrl::CharFromPos(CPoint point) const {
  POINTL p{point.x, point.y};
  return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)));
}
