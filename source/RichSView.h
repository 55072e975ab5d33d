#pragma once
// CRichSView: the rich-text window of the source pane that shows and edits the page's HTML.
// The control never handles typing itself: PreTranslateMessage routes characters, Backspace,
// Delete and the clipboard and undo keys through the program's own code, so that each change
// of the text shifts the element tree's offsets at the edit position. Every change that must
// keep the tree in step goes through ReplaceSel or the two one-character deletions; wholesale
// writes (AppendText while the tree writes the whole text, streaming a snapshot in) leave the
// tree to the next full update.
//
// Positions are the control's character indexes: a paragraph break counts one character.
//
// The pane view CSView holds this control by value and creates its window; the main frame
// reaches it through CSView::GetRichSView and calls InitControl once after the splitter
// exists.
//
// Threads: UI thread only.
#include "platform/mfc/RichEditCtrl.h"
#include "platform/mfc/String.h"

class CETreeImpl;
class CPasteAttrA;
class IRichSViewHost;

class CRichSView : public CRichEditCtrl {
  DECLARE_DYNAMIC(CRichSView)

 public:
  CRichSView();
  ~CRichSView() override;

  // ---- set-up ----
  // Event mask, options; once, after the window exists.
  void InitControl();
  // The owner of the element tree and the modified mark (may be null).
  void SetHost(IRichSViewHost* host) { m_host = host; }
  IRichSViewHost* GetHost() const { return m_host; }

  // ---- message routing ----
  BOOL PreTranslateMessage(MSG* msg) override;
  // Backspace, Delete, F1 and the Ctrl keys of editing; TRUE swallows the key.
  BOOL HandleEditKey(const MSG* msg);
  // Posts WM_APP_NOTIFY code 66 to the pane, which then asks the design view to follow.
  void PostSelectionSync();

  // ---- editing primitives ----
  // Replaces the selection by the text and shifts the tree by the change in length, taken
  // from the control (a line break of the text may become one paragraph character).
  void ReplaceSel(LPCWSTR text);
  void InsertText(int pos, LPCWSTR text);
  void InsertAtSelectionStart(LPCWSTR text);
  void ReplaceRange(int a, int b, LPCWSTR text);
  void DeleteSelection();
  void DeleteBackward();
  void DeleteForward();
  void DeleteCharBefore();
  void DeleteCharAfter();
  void DeleteBeforeCaret(int n);
  void MoveCaretBack(int n);
  // One typed character; control characters other than Tab and CR are dropped.
  void InsertTypedChar(WCHAR ch);
  // Inserts at the write position without undo and without shifting the tree.
  void AppendText(LPCWSTR text);
  void MoveWritePosToEnd();
  int GetWritePos() const { return m_writePos; }
  void SetWritePos(int pos) { m_writePos = pos; }
  void Paste();
  // The selection's text as CF_UNICODETEXT on the clipboard; FALSE when nothing was copied.
  BOOL Copy();

  // ---- input-method results ----
  // The selection when a composition starts.
  void OnImeStartComposition();
  // The control is about to insert the result: shift the tree by the change in length.
  void OnImeResult(LPCWSTR text);
  // EN_CHANGE from the pane: follows up an inserted composition result.
  void OnTextChanged();
  // EN_SELCHANGE: the design view follows only through code 66, so nothing happens here.
  void OnSelChange() {}

  // ---- reading and colouring ----
  CString GetRangeText(int a, int b) const;
  void ColourRange(int a, int b, COLORREF textColour, COLORREF backColour);
  void ApplyStyledRanges(CPasteAttrA& ranges);
  void InsertStyledText(CPasteAttrA& ranges);
  int FindText(LPCWSTR what, BOOL matchCase, BOOL wholeWord, int from) const;
  int GetSelectionFontHeight() const;
  CPoint GetCaretPoint() const;
  int CharIndexFromPoint(int x, int y);
  int GetSelectionStart() const;

  // ---- view state ----
  void SaveViewState();
  void RestoreViewState();
  void FreezeRedraw(BOOL flag);

  // ---- files ----
  // The text's UTF-16 code units, no byte-order mark; FALSE when the file cannot be written.
  BOOL WriteTextFile(LPCWSTR path, LPCWSTR text);
  // The whole text as RTF to a file, and back (replacing the whole text); FALSE on failure.
  BOOL StreamOutToFile(LPCWSTR path);
  BOOL StreamInFromFile(LPCWSTR path);

 private:
  void ShiftTree(int pos, int delta);
  void EditFollowUp();
  CHARRANGE Selection() const;
  void Select(int a, int b);

  IRichSViewHost* m_host = nullptr;
  int m_savedCaret = 0;
  int m_savedFirstLine = 0;
  int m_writePos = 0;
  int m_compositionStart = 0;
  int m_compositionEnd = 0;
  int m_compositionResultLength = 0;
  int m_textChanged = 0;
};
