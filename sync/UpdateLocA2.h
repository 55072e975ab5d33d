#pragma once
// CUpdateLocA2: the source edit control's re-sync queue, owned by the synchronisation unit.
// Editing keys queue the element-tree places of the selection, one entry per design text run,
// and the places to recolour; one second after the last key the queued runs are re-rendered
// in the design view and the places are recoloured, each on a timer of the source edit's window. An edit that is not
// confined to one design text run marks the source as changed and leaves the full update to
// the user.
//
// Threads: UI thread only; the only hand-off is the colouring job the source edit posts.
#include "platform/com/ComPtr.h"
#include "platform/mfc/Array.h"
#include "platform/win/WinTypes.h"
#include "source/UpdateLocA3.h"

class CElemLoc;
class CElementPtr;
class CRichSView;
class CViewSync;
struct IHTMLDOMNode;

class CUpdateLoc2 {
 public:
  int node = -1;   // the element-tree node that holds the place
  int child = -1;  // the child node after which the text run begins; -1: the run before the first
  CComPtr<IHTMLDOMNode> domNode;  // the design text run, may be null
};

class CUpdateLocA2 {
 public:
  static constexpr UINT kDelay = 1000;

  explicit CUpdateLocA2(CViewSync& sync) : m_sync(sync) {}
  ~CUpdateLocA2();
  CUpdateLocA2(const CUpdateLocA2&) = delete;
  CUpdateLocA2& operator=(const CUpdateLocA2&) = delete;

  // The unit binds the queue to the source edit of the moment.
  void SetView(CRichSView* view) { m_view = view; }
  // WM_KEYDOWN, before the key changes the text; 1 when the selection was queued for
  // re-rendering.
  int OnKey(UINT key);
  // Backspace or Delete at a caret in a text run would take a character outside the run (a
  // tag's '<' or '>'), before the key changes the text.
  bool TakesMarkupBesideCaret(UINT key);
  // Undo or redo replaced the whole text: the queued places point into the text before it,
  // and carried now they would put text the source never held into the page.
  void Discard();
  // After a cut or paste in the source view.
  void QueueSelectionNow();
  // After the text changed outside the key path; answers the arming of the colour timer.
  int QueueSelectionAndColour();
  int QueueSelection();
  void QueueColourRanges(const CElemLoc& start, const CElemLoc& end);
  int QueueLocPair(const CElemLoc& start, const CElemLoc& end);
  void LocToEntry(const CElemLoc& loc, CUpdateLoc2& entry);
  static void LocToColourEntry(const CElemLoc& loc, CUpdateLoc3& entry);
  // The timers' ids are made of the queue's address, which is how their procedures find the
  // queue they flush.
  int StartSyncTimer();
  int StartColourTimer();
  static void OnSyncTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
  static void OnColourTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
  void Flush();
  void FlushColour();
  // Removes the first entry and every other entry of the same design text run; 1 when one went.
  int DropSameNode();
  void MarkSourceChanged();
  void RequestColour(const CUpdateLoc3& entry);
  void ElementOfIndex(int index, CElementPtr& element);

  INT_PTR GetSize() const { return m_locs.GetSize(); }
  const CUpdateLoc2& GetAt(INT_PTR i) const { return m_locs.GetAt(i); }
  const CUpdateLocA3& GetColourQueue() const { return m_colour; }

 private:
  UINT_PTR SyncTimerId() const { return reinterpret_cast<UINT_PTR>(this); }
  UINT_PTR ColourTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 1; }
  // A timer is killed on the window it was armed on, which need not be the source edit of now.
  void KillOwnTimer(HWND& window, UINT_PTR id);
  int StartOwnTimer(HWND& window, UINT_PTR id, TIMERPROC proc);

  CViewSync& m_sync;
  CArray<CUpdateLoc2> m_locs;
  CUpdateLocA3 m_colour;
  CRichSView* m_view = nullptr;  // not owned
  // The windows the two timers were last armed on (null while not armed): they must not outlive
  // the queue.
  HWND m_syncTimerWindow = nullptr;
  HWND m_colourTimerWindow = nullptr;
};
