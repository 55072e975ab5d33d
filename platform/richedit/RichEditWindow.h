#pragma once
// The state of one "RICHEDIT50W" window and the operations its message handlers share.
// Private to the control.
//
// Threads: a window's state is touched only by the thread that owns the window.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/richedit/RichEdit.h"
#include "platform/richedit/RichMeasure.h"
#include "platform/richedit/RichText.h"

namespace richedit {

// Pixels between the client edge and the text.
constexpr int kInsetX = 2;
constexpr int kInsetY = 1;

struct Window {
  explicit Window(HWND h);
  ~Window();

  HWND hwnd;
  CRichText text;
  std::unique_ptr<CRichMeasure> measure;  // the screen's
  LONG anchor = 0;  // the selection runs from anchor to caret
  LONG caret = 0;
  int scrollY = 0;  // pixels of text above the client area
  DWORD eventMask = 0;
  DWORD options = 0;
  IRichEditOleCallback* callback = nullptr;  // holds one reference
  bool hideSelection = false;
  bool focused = false;
  COLORREF background = 0;
  bool systemBackground = true;
  int insertionFormat = -1;  // set on an empty selection; dropped when the selection moves
  int preferredX = -1;       // the column up and down keep, in pixels
  bool wholeInvalidated = false;  // by Invalidate since the last paint
  // Painting is off (WM_SETREDRAW): a run of writes neither follows the caret nor places it,
  // for the view is put where it is to be when painting resumes (the caret is placed then).
  bool frozen = false;
  LONG targetWidth = 0;      // twips; 0 wraps at the window, -1 does not wrap
  // Mouse tracking.
  bool selecting = false;
  bool dragPending = false;
  POINT downPoint{0, 0};
  LONG wordAnchorFrom = -1;  // the word a double-click selected, kept while dragging
  LONG wordAnchorTo = -1;

  LONG SelMin() const { return std::min(anchor, caret); }
  LONG SelMax() const { return std::max(anchor, caret); }
  bool ReadOnly() const;
  RECT Client() const;
  // Re-wraps at the current width when it changed.
  void UpdateLayout();

  // ---- changes that neither repaint, scroll nor notify ----
  // Sets the selection, clamped; true when it moved (which drops the insertion format).
  bool SetSelection(LONG newAnchor, LONG newCaret);
  // Replaces the selection with `text` in the insertion format and moves the caret after it.
  void ReplaceText(std::u16string_view insert);

  // ---- changes that notify ----
  // Sets the selection, clamped; scrolls the caret into view when asked; EN_SELCHANGE.
  void Select(LONG newAnchor, LONG newCaret, bool scroll);
  // Replaces the selection with `text` and moves the caret after it; EN_CHANGE.
  void ReplaceSelection(std::u16string_view insert);
  // Replaces everything and puts the caret at the start; EN_CHANGE.
  void SetAll(std::u16string_view text);
  void NotifyChange();
  void NotifySelChange();
  // EN_MSGFILTER for key and mouse messages the mask asks for; true when the parent ate it.
  bool Filtered(UINT message, WPARAM wParam, LPARAM lParam);
  // Sets the scroll position (clamped) and repaints; EN_VSCROLL when `user`.
  void ScrollTo(int y, bool user);
  void ScrollCaretIntoView();
  // Puts the system caret where the caret stands, when the window has the focus.
  void PlaceCaret();
  void Invalidate();
  // Whether the whole view waits for a repaint already.
  bool WholeRepaintDue() const;
  // Invalidates the band of the view the paragraphs of [from, to] take, and everything below
  // it when the change moves the text (`moves`: heights may have changed); nothing when the
  // range lies wholly below the view, or wholly above it without moving the text.
  void InvalidateRange(LONG from, LONG to, bool moves);
  // With WS_VSCROLL: the frame's bar shows the text's height and the scroll position (the
  // height estimated from what is laid out, so a long text is not laid out for it).
  void UpdateScrollBar();
  // WM_VSCROLL from that bar.
  void VScroll(WORD code);

  // ---- geometry (client pixels) ----
  POINT PosFromChar(LONG cp, int* lineHeight = nullptr);
  LONG CharFromPos(POINT point);
  LONG LineFromChar(LONG cp);
  // The first character of `line`, or -1 past the last line.
  LONG LineIndex(LONG line);
  LONG FirstVisibleLine();
  // The top of `line` in the text's pixels; lines out of range answer the nearest line's.
  int LineTop(LONG line);
  // The range of the word (or run of spaces or of punctuation) around `cp`.
  void WordAt(LONG cp, LONG& from, LONG& to);

  // ---- formats ----
  RichCharFormat SelectionBaseFormat() const;
  // The same as an index into the text's formats.
  int SelectionBaseFormatIndex() const;
};

Window* WindowOf(HWND hwnd);

// What the messages on formats, the selection and the clipboard do (RichEditWindow.cpp).
LRESULT SetCharFormat(Window& w, WPARAM which, const CHARFORMAT2W* cf);
LRESULT GetCharFormat(Window& w, WPARAM which, CHARFORMAT2W* cf);
LRESULT SetParaFormat(Window& w, const PARAFORMAT2* pf);
LRESULT GetParaFormat(Window& w, PARAFORMAT2* pf);
LRESULT SetRangeFormats(Window& w, size_t count, const RICHFORMATSTEP* steps);
LRESULT SetRangeFormatsAtCaret(Window& w, const RICHFORMATSATCARET* at);
LRESULT WriteSteps(Window& w, size_t count, const RICHWRITESTEP* steps);
// Reads the ends EM_SETSEL and EM_EXSETSEL are given into a range of the text.
void ReadSelectionEnds(const Window& w, LONG& from, LONG& to);
// WM_GETTEXT's text: every break as CR LF.
std::u16string WithCrLf(const CRichText& text);
LRESULT CopySelection(Window& w);
// WM_SETFONT: the font's face, size and weight become the default format.
void SetFontAsDefault(Window& w, HFONT font);

LRESULT Paint(Window& w);
LRESULT KeyDown(Window& w, WPARAM key);
LRESULT Mouse(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StreamOut(Window& w, WPARAM format, EDITSTREAM* stream);
LRESULT CopyContent(Window& w, std::unique_ptr<CRichText>* out);
LRESULT StreamIn(Window& w, WPARAM format, EDITSTREAM* stream);
LRESULT FormatRange(Window& w, BOOL render, const FORMATRANGE* range);
// Draws one laid-out line at (left, top) on `dc` with its runs, back colours, underlines and
// the selection [selFrom, selTo) of paragraph offsets; shared by the screen and printing.
void DrawParagraphLine(HDC dc, const RichParagraph& p, const RichLine& line, CRichMeasure& measure,
                       int left, int top, LONG selFrom, LONG selTo, const CRichText& text);

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace richedit
