#pragma once
// The edit field's state and what its two files share: Controls_Edit.cpp (lines, wrapping,
// measuring, changes, the clipboard, painting and the caret's moves) and
// Controls_Edit_Messages.cpp (the window procedure). Private to the control.
//
// Threads: a field's state is touched only by the thread that owns its window.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Window.h"

namespace controls::edit {

constexpr char16_t kStateProperty[] = u"QvEditState";
constexpr int kMarginX = 3;
constexpr int kMarginY = 2;

struct EditState {
  size_t anchor = 0;  // the selection runs from anchor to caret
  size_t caret = 0;
  size_t limit = 30000;
  bool focused = false;
  bool modified = false;
  // One level of undo, as the platform's field keeps: the text and selection before the last
  // change; undoing swaps them with the present, so a second undo redoes.
  bool canUndo = false;
  std::u16string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  bool typing = false;  // the last change was typing at the caret: the next keystroke joins it
  size_t firstLine = 0;  // the first line shown (multi-line)
  int scrollX = 0;       // pixels scrolled to the left
  char16_t passwordChar = u'*';
  bool dragging = false;
};

inline EditState* StateOf(HWND hwnd) { return static_cast<EditState*>(GetPropW(hwnd, kStateProperty)); }

inline DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
inline bool Multi(HWND hwnd) { return (Style(hwnd) & ES_MULTILINE) != 0; }
inline void Clamp(EditState& s, size_t length) {
  s.anchor = std::min(s.anchor, length);
  s.caret = std::min(s.caret, length);
}

inline size_t SelStart(const EditState& s) { return std::min(s.anchor, s.caret); }
inline size_t SelEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// A DC of the field with its font, for measuring.
class MeasureDc {
 public:
  explicit MeasureDc(HWND hwnd) : m_hwnd(hwnd), dc(GetDC(hwnd)) {
    if (dc) m_old = SelectObject(dc, StoredFont(hwnd));
  }
  ~MeasureDc() {
    if (!dc) return;
    SelectObject(dc, m_old);
    ReleaseDC(m_hwnd, dc);
  }
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;
  int Width(const char16_t* text, size_t count) const {
    SIZE size{0, 0};
    if (dc && count) GetTextExtentPoint32W(dc, text, static_cast<int>(count), &size);
    return size.cx;
  }
  int LineHeight() const {
    TEXTMETRICW metrics{};
    return dc && GetTextMetricsW(dc, &metrics) && metrics.tmHeight > 0 ? metrics.tmHeight : 16;
  }

 private:
  HWND m_hwnd;
  HGDIOBJ m_old = nullptr;

 public:
  HDC dc;
};

// ---- lines ----

// The line of `index` among the starts of lines.
size_t LineOf(const std::vector<size_t>& starts, size_t index);
// The end of a line, before its line break; a wrapped line runs on to where the next begins.
size_t LineEnd(const std::u16string& text, const std::vector<size_t>& starts, size_t line);
// The start of every line as the field shows them: one line for a single-line field, the
// hard lines of a multi-line one, wrapped at the field's width when it wraps.
std::vector<size_t> Lines(HWND hwnd, const std::u16string& text);
// The lines of `lineHeight` the text area shows.
int VisibleLines(HWND hwnd, int lineHeight);
// The client area less the margins, where the text is drawn.
RECT TextArea(HWND hwnd);

// ---- scrolling, the caret and positions ----

// The vertical scroll bar, when the field has one: the lines in view among all of them.
void UpdateBar(HWND hwnd, const EditState& s);
// Scrolls so that the caret is in view.
void ScrollToCaret(HWND hwnd, EditState& s);
void ScrollLines(HWND hwnd, EditState& s, int lines);
// The character index nearest a point of the client area.
size_t IndexFromPoint(HWND hwnd, EditState& s, POINT p);
// The top left of a character's cell in client coordinates (the end of the text for an index
// beyond it).
POINT PosFromChar(HWND hwnd, EditState& s, size_t index);
// Moves the caret for a navigation key; false for keys that do not move it.
bool MoveCaret(HWND hwnd, EditState& s, UINT key, bool control);

// ---- changes and the clipboard ----

// Replaces the selection with `insert` (cut to the limit) and tells the parent. `typing`
// joins the change to a run of typed characters for undo.
void Replace(HWND hwnd, EditState& s, std::u16string insert, bool typing = false);
void Undo(HWND hwnd, EditState& s);
void Copy(HWND hwnd, EditState& s);
void Paste(HWND hwnd, EditState& s);
// Whether a typed character goes into the field: digits only with ES_NUMBER, otherwise no
// control character but a tab in a multi-line field.
bool Typable(HWND hwnd, char16_t ch);
// Letters, digits, the underscore and every character beyond ASCII but the ideographic space.
bool IsWordChar(char16_t ch);

void Paint(HWND hwnd);

}  // namespace controls::edit
