#pragma once
// CRichSView: the rich-text window of the source pane that shows and edits the page's HTML.
// The control never handles typing itself: PreTranslateMessage routes characters, Backspace,
// Delete and the clipboard and undo keys through the program's own code, so that each change
// of the text shifts the element tree's offsets at the edit position. Every change that must
// keep the tree in step goes through ReplaceSel or the two one-character deletions; the tree's
// own writes (it keeps its offsets itself) go through WriteTreeText, and a snapshot streamed
// in leaves the tree to the next full update. Both kinds are numbered as known edits.
//
// Positions are the control's character indexes: a paragraph break counts one character.
//
// The pane view CSView holds this control by value and creates its window; the main frame
// reaches it through CSView::GetRichSView and calls InitControl once after the splitter
// exists.
//
// Threads: UI thread only; its colouring, completion and tip threads (StartColourThread,
// StartCompletionThread, StartTipThread) get copies of text in heap records and answer through
// the frame's queue. The tip analysis cache is the one structure the tip thread reaches in
// this object, always under its lock (TipContextAt, ClearTipCache). The view numbers its
// edits (CSourceEdits, UI thread only) and each completion job and cursor packet of the
// view's own text carries the edits its worker has not had yet, so that the worker's analyses
// follow them instead of comparing whole texts. A large node text (BODY is the whole page)
// goes to a worker once; afterwards the records only name it, and the worker keeps it up to
// date through the edits (CSourcePieces; the view keeps a twin of what each worker holds).
#include <memory>

#include "design/InterDropTarget.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DragDrop.h"
#include "platform/mfc/RichEditCtrl.h"
#include "platform/mfc/String.h"
#include "source/SourceEdits.h"
#include "source/SourcePieces.h"

class CBinderArray2;
class CColJob;
class CColThread;
class CKeyPop;
class CKeyTh;
class CTipWinThread2;
struct CTipCache;
class CETreeImpl;
class CRichFormatBatch;
class CETreeNode;
class CElemLoc;
class CElementPtr;
class CHtmlStr;
class CPasteAttrA;
class CRichSPrint;
struct key_job;
struct print_setup;
class IRichSViewHost;
class CMenu;

class CRichSView : public CRichEditCtrl, public ISourceDropEdit {
  DECLARE_DYNAMIC(CRichSView)

 public:
  CRichSView();
  ~CRichSView() override;

  // ---- set-up ----
  // Event mask, options; once, after the window exists.
  void InitControl();
  // The owner of the modified mark (may be null).
  void SetHost(IRichSViewHost* host) { m_host = host; }
  IRichSViewHost* GetHost() const { return m_host; }
  // The element tree whose offsets follow the text, handed over by the control's maker (may
  // be null: the control then edits its text alone).
  void SetElementTree(CETreeImpl* tree) { m_tree = tree; }
  CETreeImpl* Tree() const { return m_tree; }

  // ---- message routing ----
  BOOL PreTranslateMessage(MSG* msg) override;
  // Backspace, Delete, F1 and the Ctrl keys of editing; TRUE swallows the key.
  BOOL HandleEditKey(const MSG* msg);
  // A left button press records the caret in the history, an arrow key marks it moved.
  void OnKeyMessage(const MSG* msg);
  // Posts WM_APP_NOTIFY code 66 to the pane, which then asks the design view to follow.
  void PostSelectionSync();

  // ---- editing primitives ----
  // Replaces the selection by the text and shifts the tree by the change in length, taken
  // from the control (a line break of the text may become one paragraph character).
  void ReplaceSel(LPCWSTR text) override;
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
  // The element tree's one way to change the text: [first, end) replaced by the text without
  // undo and without shifting the tree (which keeps its own offsets), recorded as a known edit
  // for the completion and tip workers. Answers where the inserted text ends.
  int WriteTreeText(int first, int end, LPCWSTR text);
  // The same for a batch of writing steps that together insert [first, end) of the text as it
  // then stands (and replace nothing), sent in one message.
  void WriteTreeSteps(CRichFormatBatch& steps, int first, int end);
  // The numbered edits the workers' records carry.
  CSourceEdits& GetSourceEdits() { return m_edits; }
  void MoveWritePosToEnd();
  int GetWritePos() const { return m_writePos; }
  void SetWritePos(int pos) { m_writePos = pos; }
  // Replaces what precedes the html element's start tag.
  void ReplaceProlog(LPCWSTR text);
  void Paste();
  // The selection's text as CF_UNICODETEXT on the clipboard; FALSE when nothing was copied.
  BOOL Copy();

  // ---- input-method results ----
  // The selection when a composition starts.
  void OnImeStartComposition();
  // WM_IME_COMPOSITION on its way to the control: a result string addressed to this window is
  // read from the input context and handed to OnImeResult; anything else passes untouched.
  void OnImeComposition(const MSG* msg);
  // The control is about to insert the result: shift the tree by the change in length.
  void OnImeResult(LPCWSTR text);
  // EN_CHANGE from the pane: follows up an inserted composition result (the node at the caret
  // analysed again, the document modified, the place queued for the design view). A change
  // not made through the editing primitives or announced by the input method counts as an
  // edit whose place is not known.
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
  // The tree's node of that index, or null.
  CETreeNode* NodeOfIndex(int index) const;
  // The source text of the tree's node of that index; "" without one.
  CString GetNodeSource(int index);
  // The design element of the tree's node of that index (the tree's answer; 0 without a tree).
  int ElementOfIndex(int index, CElementPtr& element);

  // Counts the text's changes the control told of: a caller that kept the count sees whether
  // the text changed since.
  unsigned GetTextRevision() const { return m_textRevision; }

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

  // ---- printing (RichSView_Print.cpp) ----
  // The print dialog, then the text (or the selection) with its colours on the chosen
  // printer; the printer chosen and the margins of PageSetup stay for the next print.
  // False when the print the user asked for could not be made (the printer refused the job).
  bool Print();
  void PageSetup();
  // The hidden copy laid out for the printer: created at the control's size, filled with the
  // whole text as RTF, destroyed after the job. FALSE when it could not be made or filled.
  BOOL CreatePrintCopy();
  BOOL CopyToPrintCopy();
  // The copy's text (or the part selected in this control) on the printer DC's pages within
  // the margins; 1 when every page was printed, else the job is aborted and 0 returned.
  int PrintToDC(CRichSPrint& copy, HDC dc, BOOL selectionOnly);
  void DestroyPrintCopy();

  // ---- source locations and worker requests (RichSView_Locations.cpp, RichSView_Requests.cpp) ----
  // The innermost element node holding pos, where pos lies in it (1 start tag, 2 content,
  // 3 end tag, 4 outside; 0 without a node) and its index (-1 without a node).
  CETreeNode* NodeAtOffset(int pos, int& code, int& index) const;
  CETreeNode* NodeAtCaret(int& code, int& index) const;
  // The node at pos: loc's text offset = pos's offset in the node;
  // the node's index, or -1 outside every node.
  int NodeContextAt(int pos, CElemLoc& loc) const;
  int NodeContextAtCaret(CElemLoc& loc) const;
  // The design elements of the nodes at the selection's ends; 1 when both exist, else -1.
  int GetSelectionElements(CElementPtr& first, CElementPtr& last) const;
  // A character index as a design location (element, visible characters and blank units, or
  // after a child that child and the count from its end; -2 inside the start tag, -3 inside
  // the end tag): 1, or 0 when it cannot be mapped.
  int LocOfOffset(int pos, CElemLoc& loc) const;
  int GetSelectionLoc(CElemLoc& loc, int first) const;
  // Both ends; an end in HEAD gets text offset 0. 1, or -1 when either end fails.
  int GetSelectionLocs(CElemLoc& start, CElemLoc& end) const;
  // A design location as a character index: 1, or 0 when its node is gone.
  int OffsetOfLoc(const CElemLoc& loc, int& pos) const;
  // Selects [a, b) of the two locations; 0, leaving the selection, when either fails.
  int SetSelection(const CElemLoc& start, const CElemLoc& end);
  // The source selection carried to the design view's own selection (RichSView_DesignSelection.cpp).
  void sel_design_view();

  // Completion: every key press goes to the completion thread (code 16); while the pop-up is
  // active its navigation keys go there only (TRUE swallows them).
  BOOL OnCompletionKey(const MSG* m);
  void PostKeyRecord(const MSG* m);
  BOOL IsCompletionNavKey(const MSG* m) const;
  // A typed character: "&" code 53, a completion job for < > blank = : . # / ( in a node,
  // any other character code 17.
  void PostTypedChar(const MSG* m);
  // Node index and caret offset in the node at the selection start; 0 without a node.
  int GetCompletionContext(int& index, int& offset) const;
  // Builds the completion job of a typed character at the caret, with the edits the
  // completion thread has not had and the node's text as `twin` (what the thread holds) says
  // it must travel; null without a node.
  key_job* BuildCompletionJob(WCHAR typed, CSourcePieces& twin);
  void SetCompletionActive(int flag) { m_completionActive = flag; }
  // Tips: a cursor packet for the character under the mouse (code 11).
  void RequestTipAtCursor();
  // A cursor packet carrying its own text, which is no piece of the view's text (no edits go
  // with it); -1: nothing under the cursor.
  void PostCursorPacket(int index, const CString& text, int offset);
  // Colouring: a job for one node's start tag (kind -2), end tag (-3) or content run after a
  // child (any other kind >= 0), sent when there is something to colour (code 54).
  void RequestColour(int node, int child, int kind);
  int FillColourJob(CColJob& job, int node, int child, int kind) const;
  void PostColourJob(CColJob* job);
  // Starts the colouring thread, whose results (code 55) go to `resultWnd`; FALSE when it
  // runs already or cannot start. Until it runs no colouring job is sent.
  BOOL StartColourThread(HWND resultWnd);
  // Tells the thread to end and waits for it; the jobs still queued on either side are
  // freed. The destructor does it too.
  void StopColourThread();
  BOOL IsColourThreadRunning() const { return m_colourWorker ? TRUE : FALSE; }
  // A result of the colouring thread (owned from the call on): its styled text formats the
  // text of its place, found again in the tree, unless a composition is open, the place is
  // gone or its text changed since (a newer job follows). 1 when it was applied.
  int ApplyColourResult(CColJob* job);
  // An input-method composition string is pending in the control.
  BOOL IsComposing() const;
  // ---- completion and tips: threads, pop-up and tip cache (RichSView_Completion.cpp,
  // RichSView_Tips.cpp) ----
  // Starts the completion thread, whose candidates and relayed keys go to `frame`; FALSE when
  // it runs already or cannot start. Until it runs nothing is posted for completion.
  BOOL StartCompletionThread(HWND frame);
  // Tells the thread to end and waits for it; the records still queued on either side are
  // freed. The destructor does it too.
  void StopCompletionThread();
  BOOL IsCompletionThreadRunning() const { return m_keyWorker ? TRUE : FALSE; }
  // The tip thread, likewise; its tips go to `frame`.
  BOOL StartTipThread(HWND frame);
  void StopTipThread();
  BOOL IsTipThreadRunning() const { return m_tipWorker ? TRUE : FALSE; }
  // Asks the tip thread to forget its analyses (code 65): node indexes changed.
  void PostClearTipCache();
  // The tip analysis cache, serialised: the tip thread and the UI thread both use it. The
  // context code at the offset of the key's text, with the token, the attribute or property
  // name and value and the tag name there; 0 without a context.
  // With followed edits (see PostCursorPacket) the text is the piece of the view's text from
  // `start` after them, or the held text `piece` names; 0 when that text is not held.
  // Such a text is analysed up to kTipReach characters past the offset at first, and further
  // only when the answer there could still change with the text behind.
  int TipContextAt(int key, const CString& text, int offset, CString& token, CString& name,
                   CString& value, CString& tagName, const CTextEditRun& edits = CTextEditRun(),
                   int start = -1, const piece_ref& piece = piece_ref());
  static constexpr int kTipReach = 1 << 12;
  // Hands a packet's edits and the text it hands over to the tip analysis cache (under its
  // lock): the stamp of the held text the packet stands for, 0 when it stands for its own
  // text, -1 when it names a held text the cache cannot give it.
  long long ReceiveTipRecord(const CTextEditRun& edits, int start, const CString& text, const piece_ref& piece);
  void ClearTipCache();
  // The completion pop-up that mouse presses and the wheel are reported to (may be null).
  void SetCompletionPopup(CKeyPop* popup) { m_completionPopup = popup; }
  CKeyPop* GetCompletionPopup() const { return m_completionPopup; }
  int IsCompletionActive() const { return m_completionActive; }
  // A mouse press or wheel message while the pop-up may be open (code 20); TRUE when the
  // pop-up took the wheel, so that the text does not scroll.
  BOOL ReportMouseToCompletion(const MSG* msg);

 private:
  std::unique_ptr<CBinderArray2> m_completion;
  std::unique_ptr<CKeyTh> m_keyWorker;
  std::unique_ptr<CTipWinThread2> m_tipWorker;
  std::unique_ptr<CTipCache> m_tipCache;
  HWND m_workerFrame = nullptr;
  CKeyPop* m_completionPopup = nullptr;

 public:
  // The worker threads' ids; 0 until the threads run, and then nothing is sent (each record
  // is freed at once).
  // A receiver other than the one a twin stands for holds none of its texts (0 sends nothing,
  // and the receiver that comes back after it is still the one the twin knows).
  void SetWorkerThreads(DWORD completion, DWORD tip, DWORD colour) {
    m_completionThread = completion;
    m_tipThread = tip;
    m_colourThread = colour;
    const DWORD ids[CSourceEdits::kReceivers] = {completion, tip};
    for (int r = 0; r < CSourceEdits::kReceivers; ++r) {
      if (ids[r] == 0 || ids[r] == m_heldFor[r]) continue;
      m_heldBy[r].Clear();
      m_heldFor[r] = ids[r];
    }
  }

  // ---- context menu and value commands (RichSView_ContextMenu.cpp) ----
  // The right button's menu at the mouse: the text-selection pop-up of the context menus
  // with the shared sub-menus, and two items about the design selection when they apply; the
  // chosen command goes to the main frame.
  void ShowContextMenu();
  void TrackContextMenu(POINT point);
  // "アンカー参照先を表示" when the design selection lies in a link with an href.
  void AddAnchorItem(CMenu& menu);
  // "スタイルを吸引し、クラス名に置き換える" when its element has a style of its own.
  void AddStyleToClassItem(CMenu& menu);
  // Command 152: the innermost colour of the attribute value at the caret, replaced by the
  // colour chosen in the colour chooser as "rgb(r,g,b)"; nothing elsewhere or when cancelled.
  void OnChangeColour();
  // [a, b] (both included) of the innermost colour that holds the caret in a CSS value; 0
  // when the caret stands in no colour.
  int FindColourAreaAtCaret(int& a, int& b);
  // After a full rendering: the META that names the document mode (the setting
  // DefaultBrowserMode) written right after the TITLE element, unless the page has one. The
  // user may be typing meanwhile: the selection, the first visible text, a pending input-method
  // composition and the saved view state stay with the text they were at. 1 when written.
  int InsertCompatibilityMeta();
  int HasCompatibilityMeta() const;

  // ---- drag and drop and clipboard (RichSView_DragDrop.cpp) ----
  // Installs the control's own rich-edit callback (clipboard data and drags) and registers
  // its drop target in place of the window's; once, after the window exists.
  void InstallDragDrop();
  // A drag of the selected text, run by the callback: the text is moved or copied with the
  // editing primitives, and one undo snapshot "DnD" is taken whatever happened.
  void RunOwnDrag(class CRichEditOleCallback& callback);
  class CRichEditOleCallback* GetOleCallback() const;
  // Set by the drop target when a drop lands in this control; read after the drag.
  void ClearDroppedInSource() { m_droppedInSource = 0; }
  void SetDroppedInSource() override { m_droppedInSource = 1; }
  FrameRoles GetFrameRoles() const override;
  int IsDroppedInSource() const { return m_droppedInSource; }
  void BeginOwnDrag();
  void EndOwnDrag();
  int IsOwnDragging() const { return m_ownDrag; }
  // The caret lies strictly inside the range being dragged.
  BOOL IsCaretInOwnDrag() const;
  // What the drop target registered on this control asks of it.
  HWND GetDropWindow() const override { return m_hWnd; }
  void ScrollLinesForDrop(int lines) override { LineScroll(lines); }
  BOOL IsDropOnOwnDrag() const override { return IsOwnDragging() && IsCaretInOwnDrag(); }
  void MoveCaretToPoint(POINT point) override;
  // Selects [a, b) and gives it a background colour, or the automatic background.
  void HighlightRange(int a, int b, COLORREF colour);
  void HighlightRange(int a, int b);

 private:
  void ShiftTree(int pos, int delta);
  // The tree follows `removed` characters at `first` replaced by `inserted` ones.
  void ShiftTreeForReplacement(int first, int removed, int inserted);
  void ReanalyseNodeAtCaret();
  // Before an editing key or an input-method result changes the text: the document is marked,
  // and an edit still waiting for the page to follow keeps the text it wrote as its own step.
  void AnnounceEdit();
  CHARRANGE Selection() const;
  void Select(int a, int b);

  IRichSViewHost* m_host = nullptr;
  CETreeImpl* m_tree = nullptr;
  int m_savedCaret = 0;
  int m_savedFirstLine = 0;
  int m_writePos = 0;
  int m_compositionStart = 0;
  int m_compositionEnd = 0;
  int m_compositionResultLength = 0;
  int m_textChanged = 0;
  // Counts the changes the control told of (EN_CHANGE).
  unsigned m_textRevision = 0;
  // The text FindText searches (a paragraph end as one character), read at m_findRevision and
  // carried along the view's own replacements since: a run of finds, marks and replacements
  // over a large page reads it once instead of at every hit.
  // A change nobody told of is still seen when it changed the length (WM_GETTEXTLENGTH).
  mutable std::unique_ptr<CHtmlStr> m_findText;
  mutable unsigned m_findRevision = 0;
  mutable LONG m_findWindowLength = -1;
  // After a replacement the control told of as the only change since `revision`: the text
  // FindText keeps takes the same replacement.
  void FollowFindText(unsigned revision, int first, int removed, int inserted);
  // The numbered edits and what each worker has not had of them; edits being made by the
  // primitives (their EN_CHANGE is told already) and the announced input-method result.
  CSourceEdits m_edits;
  // What each worker holds of the large node texts (CSourceEdits::Receiver order).
  CSourcePieces m_heldBy[CSourceEdits::kReceivers]{CSourcePieces(false), CSourcePieces(false)};
  DWORD m_heldFor[CSourceEdits::kReceivers] = {};  // the thread each twin stands for
  // The node's source for a record that brings `run` to the receiver (its twin given):
  // whole in `text`, or, when large, handed over into a slot once and then only named.
  // A text handed over travels shared: the one read for the other worker when the edits
  // since can bring it to the node's text, else one read now.
  // A worker that reads only the first `need` characters (not -1) and holds no text of the
  // node gets those in the record when they are few.
  void ShareNodeText(int receiver, CSourcePieces& twin, const CTextEditRun& run, const CETreeNode& node,
                     CString& text, piece_ref& piece, int need = -1);
  // The last large text read for a worker, kept until every worker was handed it (one bit
  // per CSourceEdits::Receiver in m_sharedWith). UI thread; the workers' references only read
  // the text.
  shared_piece m_shared;
  int m_sharedWith = 0;
  int m_ownEdit = 0;
  int m_imeAnnounced = 0;
  text_edit m_imeEdit;
  // Numbers the edit the control just made (the inserted characters read back from it).
  void RecordEdit(int first, int removed, int inserted);

  // ---- source locations and worker requests: members ----
  // Posts a WM_APP_NOTIFY thread message; FALSE when it could not be posted.
  static BOOL PostToThread(DWORD thread, UINT code, LPARAM lParam);
  int m_completionActive = 0;
  DWORD m_completionThread = 0;
  DWORD m_tipThread = 0;
  DWORD m_colourThread = 0;
  std::unique_ptr<CColThread> m_colourWorker;
  HWND m_colourResultWnd = nullptr;

  // ---- printing: members ----
  print_setup& PrintSetup();
  std::unique_ptr<print_setup> m_printSetup;
  std::unique_ptr<CRichSPrint> m_printCopy;

  // ---- drag and drop and clipboard: members ----
  CComPtr<IRichEditOleCallback> m_oleCallback;
  CComPtr<IDropTarget> m_dropTarget;
  int m_droppedInSource = 0;
  int m_ownDrag = 0;
  CHARRANGE m_dragRange{0, 0};
};
