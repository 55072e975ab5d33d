#pragma once
// The class library's object over a "RICHEDIT50W" window: each member sends the message it
// names. The window class itself lives in platform/richedit; this header takes only its
// message and structure declarations, so the class library does not link the control.
#include "platform/mfc/Point.h"
#include "platform/mfc/Wnd.h"
#include "platform/richedit/RichEdit.h"

class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)

 public:
  // The class must be registered first (AfxInitRichEdit5); FALSE otherwise.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // ---- text and selection (character indexes count a paragraph break as one) ----
  void GetSel(CHARRANGE& range) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
  void GetSel(LONG& start, LONG& end) const;
  void SetSel(CHARRANGE& range) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
  void SetSel(LONG start, LONG end);
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
  }
  // The text of [start, end) into `buffer`, which holds end - start + 1 characters.
  LONG GetTextRange(LONG start, LONG end, LPWSTR buffer) const;
  LONG GetTextLength() const { return static_cast<LONG>(SendMessage(WM_GETTEXTLENGTH)); }
  // The length counted as `flags` say (GTL_ bits): without GTL_USECRLF, in character indexes.
  LONG GetTextLengthEx(DWORD flags, UINT codePage = 1200) const {
    GETTEXTLENGTHEX how{flags, codePage};
    return static_cast<LONG>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how)));
  }
  WORD GetSelectionType() const { return static_cast<WORD>(SendMessage(EM_SELECTIONTYPE)); }

  // ---- formats ----
  DWORD GetDefaultCharFormat(CHARFORMAT2& format) const;
  DWORD GetSelectionCharFormat(CHARFORMAT2& format) const;
  BOOL SetDefaultCharFormat(CHARFORMAT2& format);
  BOOL SetSelectionCharFormat(CHARFORMAT2& format);
  DWORD GetParaFormat(PARAFORMAT2& format) const;
  BOOL SetParaFormat(PARAFORMAT2& format);
  COLORREF SetBackgroundColor(BOOL systemColor, COLORREF color) {
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(systemColor), static_cast<LPARAM>(color)));
  }

  // ---- lines, positions and scrolling ----
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  LONG LineFromChar(LONG index) const { return static_cast<LONG>(SendMessage(EM_EXLINEFROMCHAR, 0, index)); }
  int LineIndex(int line = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line))); }
  int GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }
  void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
  CPoint PosFromChar(UINT index) const;
  int CharFromPos(CPoint point) const;

  // ---- behaviour ----
  DWORD GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }
  DWORD SetEventMask(DWORD mask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask))); }
  UINT GetOptions() const { return static_cast<UINT>(SendMessage(EM_GETOPTIONS)); }
  void SetOptions(WORD operation, DWORD flags) { SendMessage(EM_SETOPTIONS, operation, static_cast<LPARAM>(flags)); }
  BOOL SetOLECallback(IRichEditOleCallback* callback) {
    return static_cast<BOOL>(SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(callback)));
  }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly))); }
  void HideSelection(BOOL hide, BOOL) { SendMessage(EM_HIDESELECTION, static_cast<WPARAM>(hide)); }
  void LimitText(LONG limit = 0) { SendMessage(EM_EXLIMITTEXT, 0, limit); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Clear() { SendMessage(WM_CLEAR); }

  // ---- streaming and printing ----
  LONG StreamIn(int format, EDITSTREAM& stream) {
    return static_cast<LONG>(SendMessage(EM_STREAMIN, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream)));
  }
  LONG StreamOut(int format, EDITSTREAM& stream) {
    return static_cast<LONG>(SendMessage(EM_STREAMOUT, static_cast<WPARAM>(format), reinterpret_cast<LPARAM>(&stream)));
  }
  // Null frees what earlier calls kept.
  LONG FormatRange(FORMATRANGE* range, BOOL display = TRUE) {
    return static_cast<LONG>(SendMessage(EM_FORMATRANGE, static_cast<WPARAM>(display), reinterpret_cast<LPARAM>(range)));
  }
  BOOL SetTargetDevice(HDC dc, LONG lineWidth) {
    return static_cast<BOOL>(SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(dc), lineWidth));
  }
};
