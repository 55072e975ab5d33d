#pragma once
// CETreeNodeView: the source view's rich-edit control as the element tree writes and reads
// it. Offsets are the control's character indexes (a paragraph break is one character).
// The tree appends every piece at a write position, reads ranges of text, selects and
// replaces without undo, and sets paragraph start indents. Bound to the source edit control,
// every write goes through the control's WriteTreeText, which numbers it as a known edit for
// the completion and tip workers, and each written piece is formatted by the display styles of
// its colour classes; bound to a bare window handle, the text keeps the control's format.
//
// Threads: UI thread only, like the window it drives.
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CClassStyleMemo;
class CETreeNodeText;
class CRichAttrs;
class CRichFormatBatch;
class CRichSView;

class CETreeNodeView {
 public:
  explicit CETreeNodeView(HWND edit);
  explicit CETreeNodeView(CRichSView* control);
  ~CETreeNodeView();
  CETreeNodeView(const CETreeNodeView&) = delete;
  CETreeNodeView& operator=(const CETreeNodeView&) = delete;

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
  void SetWritePos(int offset);
  void MoveWritePosToEnd() { m_writePos = GetTextLength(); }
  // Inserts at the write position, which then lies after what the control inserted (so a
  // CR LF pair counts as the one paragraph break the control made of it).
  void AppendText(LPCWSTR text);
  // Appends the piece's text and formats its colour-class ranges where it landed.
  void InsertStyledText(const CETreeNodeText& piece);
  // The display style of BODY becomes the control's default format (the base of what follows).
  void ApplyBaseStyle() const;
  // The text is about to be written to `paragraphs` lines: the control makes room for them at
  // once instead of growing its paragraph store on the way.
  void ReserveParagraphs(int paragraphs) const;
  // Start indent, in points, of the paragraph holding the write position.
  void SetStartIndent(int points);
  // Start indent, in points, of the paragraph holding the offset (the selection moves there).
  int GetStartIndent(int offset) const;

  // Bound to the source edit control, the pieces written between BeginBatch and EndBatch
  // reach it in runs of many steps, each run one message, instead of several messages a
  // piece; the text, its formats and the offsets come out the same. Only the write position
  // may be read meanwhile.
  void BeginBatch();
  void EndBatch();

  // Stops (1) or resumes (0) painting; resuming repaints the window.
  void FreezeRedraw(int freeze) const;
  // First visible line and selection, kept across a regeneration.
  void SaveViewState();
  void RestoreViewState() const;
  // Text of `change` characters more (or fewer) now stands before what began at `from`: the
  // saved selection's ends from there on move with that text.
  void ShiftSavedSelection(int from, int change);

  HWND m_hwnd = nullptr;
  CRichSView* m_control = nullptr;

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  // Sends the steps collected so far.
  void FlushBatch();
  // In a batch, the start indent last asked for goes in as a step: before the paragraph
  // holding the write position may split (its text is about to take a break), or may no
  // longer hold it.
  void AddPendingIndent();
  // The memo's attributes of the colour class (an interned name) in the tag context.
  // `slot` is the tag's TagSlot, or kNoSlot for a tag not kept.
  const CRichAttrs& AttrsOf(const CString& className, const CString& tag, size_t slot);
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  // The tag's index among the tag names met in the batch.
  size_t TagSlot(const CString& tag);

  std::unique_ptr<CRichFormatBatch> m_batch;  // while a batch is open
  std::unique_ptr<CClassStyleMemo> m_styles;  // the same
  // The attributes each colour class had in the tags it was asked for with: a page's ranges
  // are the same few classes in a few dozen tags, and finding a pair in the memo costs a key
  // made and hashed for every range. Found by the interned name's address among the few
  // dozen classes the analysers know, then by the tag's slot.
  struct CRecentAttrs {
    const CString* className;
    std::vector<const CRichAttrs*> bySlot;  // null: not asked for yet
  };
  std::vector<CRecentAttrs> m_recentAttrs;  // while a batch is open
  std::vector<std::u16string> m_tags;       // the tag names of the slots, the same
  size_t m_lastTag = 0;                     // the slot last found
  int m_batchStart = 0;                       // where the unsent steps begin to write
  // In a batch, the start indent (points) the paragraph at the write position is to take; -1
  // when none is waiting. Nearly every node of a page sets the indent of the line it begins
  // on, several nodes the same line: only the last setting before the line ends counts.
  int m_pendingIndent = -1;

  int m_writePos = 0;
  int m_savedFirstLine = 0;
  int m_savedSelFirst = 0;
  int m_savedSelEnd = 0;
};
