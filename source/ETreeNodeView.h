#pragma once
// CETreeNodeView: the source view's rich-edit control as the element tree writes and reads
// it. Offsets are the control's character indexes (a paragraph break is one character).
// The tree appends every piece at a write position, reads ranges of text, selects and
// replaces without undo, and sets paragraph start indents; it holds only the window
// handle, so the source view's own classes can hand theirs in.
//
// Threads: UI thread only, like the window it drives.
#include <functional>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CETreeNodeText;

class CETreeNodeView {
 public:
  explicit CETreeNodeView(HWND edit) : m_hwnd(edit) {}

  // Text [first, end); empty for an inverted or empty range. Offsets are clamped to the text.
  CString GetRangeText(int first, int end) const;
  int GetTextLength() const;
  void SetSel(int first, int end) const;
  void GetSel(int& first, int& end) const;
  // Replaces the selection; the text's line breaks become paragraph breaks.
  void ReplaceSel(LPCWSTR text) const;
  // Selects everything and replaces it with nothing.
  void ClearAll();

  int GetWritePos() const { return m_writePos; }
  void SetWritePos(int offset) { m_writePos = offset; }
  void MoveWritePosToEnd() { m_writePos = GetTextLength(); }
  // Inserts at the write position, which then lies after what the control inserted (so a
  // CR LF pair counts as the one paragraph break the control made of it).
  void AppendText(LPCWSTR text);
  // Appends the piece's text and hands the piece to the styling service with the offset
  // where it landed.
  void InsertStyledText(const CETreeNodeText& piece);
  // Start indent, in points, of the paragraph holding the write position.
  void SetStartIndent(int points) const;

  // Stops (1) or resumes (0) painting; resuming repaints the window.
  void FreezeRedraw(int freeze) const;
  // First visible line and selection, kept across a regeneration.
  void SaveViewState();
  void RestoreViewState() const;

  HWND m_hwnd = nullptr;
  // Turns a written piece's colour classes into character formats (the source view's display
  // styles); without it the text keeps the base format.
  std::function<void(CETreeNodeView& view, const CETreeNodeText& piece, int at)> m_applyStyled;

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  int m_writePos = 0;
  int m_savedFirstLine = 0;
  int m_savedSelFirst = 0;
  int m_savedSelEnd = 0;
};
