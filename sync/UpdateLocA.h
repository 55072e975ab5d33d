#pragma once
// CUpdateLocA: the design view's re-sync queue, owned by the synchronisation unit. Editing keys
// queue the design element around the own selection; one second after the last of them the
// queued elements go to the edit road as one run, which regenerates their source text, takes
// one undo step and requests the design-to-source selection sync. An edit that cannot be queued marks
// the design as changed and leaves the full update to the user.
//
// Threads: UI thread only (keys, the timer and the flush all run in the message loop).
#include "element/ElementPtr.h"
#include "platform/mfc/Array.h"
#include "platform/win/WinTypes.h"

class CElemLoc;
class CViewSync;

class CUpdateLoc {
 public:
  CElementPtr element;
};

class CUpdateLocA {
 public:
  // The delay after the last key before the queue is flushed.
  static constexpr UINT kDelay = 1000;

  explicit CUpdateLocA(CViewSync& sync) : m_sync(sync) {}
  ~CUpdateLocA();
  CUpdateLocA(const CUpdateLocA&) = delete;
  CUpdateLocA& operator=(const CUpdateLocA&) = delete;

  // A WM_KEYDOWN of the design page that edits text, before the editing layer handles it, with
  // what it edits as the view read it: the element holding the own selection (`common`, null
  // when none) and whether an element is chosen.
  void OnKey(UINT key, const CElementPtr& common, bool chosen);
  // After an input-method result was inserted at the own selection.
  void QueueNow();
  // Appends the element around the own selection, `common` (its parent for Enter); 1 when
  // appended.
  int QueueCaretElement(CElementPtr common, const UINT* key);
  // Arms the flush on the design view's window. The timer's id is the queue itself, which is
  // how the timer procedure finds the queue it flushes.
  void StartTimer();
  static void OnTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
  // Hands the queued places to the edit road as one run; the source selection follows the
  // design selection `start`..`end` when given (both or neither), else the design view's.
  void OnTimerFired(const CElemLoc* start = nullptr, const CElemLoc* end = nullptr);
  // The flush, when `msg` is the flush's timer message (which is then done): the design view
  // hands it with its selection before the message reaches the timer procedure.
  bool FlushOnTimer(const MSG& msg, const CElemLoc* start, const CElemLoc* end);
  // Removes every entry that holds the same page object as the element.
  void RemoveElement(IHTMLElement* element);
  void MarkDesignChanged();

  INT_PTR GetSize() const { return m_locs.GetSize(); }
  IHTMLElement* GetElementAt(INT_PTR i) const { return m_locs.GetAt(i).element; }

 private:
  UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }
  // Kills the flush's timer on the window it was armed on.
  void KillOwnTimer();

  CViewSync& m_sync;
  CArray<CUpdateLoc> m_locs;
  // The window the flush was last armed on, null while not armed: the timer must not outlive
  // the queue.
  HWND m_timerWindow = nullptr;
};
